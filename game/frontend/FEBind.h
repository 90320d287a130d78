// FE::Bind: builds the front end's deferred callbacks (one pool record each)
// and hands back the only reference. When the pool has no record left the
// result is empty, and the pool has logged it; a window slot given an empty
// callback simply queues nothing.
#pragma once

#include <type_traits>

#include "frontend/CallbackPool.h"
#include "frontend/GenericCallback.h"

namespace FE {

namespace detail {

template <class C>
constexpr void CheckFitsRecord() {
  static_assert(sizeof(C) <= CallbackPool::kRecordSize, "a callback must fit one pool record");
  static_assert(alignof(C) <= CallbackPool::kRecordAlign, "a callback must fit a pool record's alignment");
}

template <class C>
ZymPtr<FrontEndCallback> Finish(C* pCallback,
                                typename std::remove_reference_t<decltype(pCallback->m_pObject)> pObject) {
  if (!pCallback) return {};
  pCallback->m_pObject = pObject;
  return ZymPtr<FrontEndCallback>(pCallback);
}

}  // namespace detail

template <class T>
ZymPtr<FrontEndCallback> Bind(void (T::*member)(), std::type_identity_t<T>* pObject) {
  using C = GenericCallback::ZeroParam<T>;
  detail::CheckFitsRecord<C>();
  return detail::Finish(new C(member), pObject);
}

template <class T>
ZymPtr<FrontEndCallback> Bind(void (T::*member)(const char*), std::type_identity_t<T>* pObject) {
  using C = GenericCallback::ParamId<T>;
  detail::CheckFitsRecord<C>();
  return detail::Finish(new C(member), pObject);
}

template <class T, class P>
ZymPtr<FrontEndCallback> Bind(void (T::*member)(P), std::type_identity_t<T>* pObject,
                              std::type_identity_t<P> argument) {
  using C = GenericCallback::OneParam<T, P>;
  detail::CheckFitsRecord<C>();
  return detail::Finish(new C(member, argument), pObject);
}

template <class T, class P1, class P2>
ZymPtr<FrontEndCallback> Bind(void (T::*member)(P1, P2), std::type_identity_t<T>* pObject,
                              std::type_identity_t<P1> first, std::type_identity_t<P2> second) {
  using C = GenericCallback::TwoParam<T, P1, P2>;
  detail::CheckFitsRecord<C>();
  return detail::Finish(new C(member, first, second), pObject);
}

// A twin over two callbacks: the first runs, then the second.
inline ZymPtr<FrontEndCallback> Bind(const ZymPtr<FrontEndCallback>& pFirst, ZymPtr<FrontEndCallback> pSecond) {
  using C = GenericCallback::TwinCallback;
  detail::CheckFitsRecord<C>();
  return ZymPtr<FrontEndCallback>(new C(pFirst, pSecond));
}

}  // namespace FE
