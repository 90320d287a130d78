// Helpers that turn a container class's data members and accessor member
// functions into the plain offsets and function pointers of field-info
// records, so that one descriptor type serves every container class.
#pragma once

#include <bit>
#include <cstddef>
#include <type_traits>

#include "XBase/ZymBase.h"

class XContainer;

// The class and value type of a data member pointer.
template <class M>
struct ZymMemberData;
template <class C, class T>
struct ZymMemberData<T C::*> {
  using Class = C;
  using Type = T;
};

// The class, result and argument of an accessor member function.
template <class F>
struct ZymMemberFn;
template <class C, class R>
struct ZymMemberFn<R (C::*)() const> {
  using Class = C;
  using Result = R;
  static constexpr bool kConst = true;
};
template <class C, class R>
struct ZymMemberFn<R (C::*)() const noexcept> : ZymMemberFn<R (C::*)() const> {};
template <class C, class R>
struct ZymMemberFn<R (C::*)()> {
  using Class = C;
  using Result = R;
  static constexpr bool kConst = false;
};
template <class C, class R>
struct ZymMemberFn<R (C::*)() noexcept> : ZymMemberFn<R (C::*)()> {};
template <class C, class R, class A>
struct ZymMemberFn<R (C::*)(A)> {
  using Class = C;
  using Result = R;
  using Arg = A;
};
template <class C, class R, class A>
struct ZymMemberFn<R (C::*)(A) noexcept> : ZymMemberFn<R (C::*)(A)> {};

// The byte offset of a data member in its class. A pointer to data member
// holds that offset (the Itanium C++ ABI that g++ and clang++ follow).
template <class C, class T>
uint16_t ZymFieldOffset(T C::*pMember) {
  static_assert(sizeof(pMember) == sizeof(ptrdiff_t), "data member pointers are plain offsets");
  ptrdiff_t offset = std::bit_cast<ptrdiff_t>(pMember);
  ZYM_ASSERT(offset >= 0 && offset < 0x10000);
  return (uint16_t)offset;
}

// Converts between a field's stored form and an accessor's type: a cast
// where the language has one (numbers, enumerations, class pointers), else
// the same bits (function pointers held as untyped pointers).
template <class To, class From>
To ZymFieldCast(const From& value) {
  if constexpr (requires { static_cast<To>(value); }) {
    return static_cast<To>(value);
  } else {
    static_assert(sizeof(To) == sizeof(From), "no conversion between the accessor's and the field's type");
    return std::bit_cast<To>(value);
  }
}

// Calls a getter member function on a container and converts its result to
// V.
template <auto Getter, class V>
V ZymCallGetter(const XContainer* pContainer) {
  using F = ZymMemberFn<decltype(Getter)>;
  using C = typename F::Class;
  const C* p = static_cast<const C*>(pContainer);
  if constexpr (F::kConst)
    return ZymFieldCast<V>((p->*Getter)());
  else
    return ZymFieldCast<V>((const_cast<C*>(p)->*Getter)());
}

// Calls a setter member function on a container with a value converted to
// its argument type.
template <auto Setter, class V>
void ZymCallSetter(XContainer* pContainer, V value) {
  using F = ZymMemberFn<decltype(Setter)>;
  using A = std::remove_cvref_t<typename F::Arg>;
  (static_cast<typename F::Class*>(pContainer)->*Setter)(ZymFieldCast<A>(value));
}

// Whether the class's XContainer part starts at the object's address, so
// that a stored XContainer pointer is also a pointer to the class.
template <class T>
bool ZymIsContainerAtStart() {
  constexpr uintptr_t kProbe = 0x10000;
  return reinterpret_cast<uintptr_t>(static_cast<XContainer*>(reinterpret_cast<T*>(kProbe))) == kProbe;
}
