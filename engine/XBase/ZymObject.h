// The object root every engine object derives from, interface maps with the
// shared QueryInterface body, and the macros that give a class its class
// object, factory, reference counting and interface map:
//
//   // XFoo.h
//   ZYM_DECLARE_CLASS(XFoo);
//   class XFoo : public IXFoo, public ZymObjectBase {
//     ZYM_CLASS(XFoo);
//    public:
//     ...
//   };
//
//   // XFoo.cpp
//   ZYM_DEFINE_CLASS(XFoo, XFoo, XBase, kCategory_Object, 0x..., 0x..., 0x..., 0x..., 0x...);
//   ZYM_INTERFACE_MAP(XFoo, ZYM_INTERFACE(IXFoo));
#pragma once

#include <utility>

#include "XBase/ZymClass.h"
#include "XBase/ZymEvents.h"

// Base of every engine object: reference count, a second 16-bit word (the
// container id of containers), the dynamic-field word and the links of the
// class's live-instance list.
class Zym_IdObjectRootBase {
 public:
  Zym_IdObjectRootBase() = default;
  // A copy is a new object: it starts uncounted and unlisted.
  Zym_IdObjectRootBase(const Zym_IdObjectRootBase&) : m_nDxWord(0x02000000) {}
  Zym_IdObjectRootBase& operator=(const Zym_IdObjectRootBase&) { return *this; }
  virtual ~Zym_IdObjectRootBase();

  // Supplied by ZYM_CLASS: the object's class and its primary interface.
  virtual ZymClass* GetClass() = 0;
  virtual IUnknown* GetUnknown() = 0;

  uint16_t GetRefCount() const { return m_nRefCount; }
  uint32_t GetDynamicFieldId() const { return m_nDxWord & 0x00FFFFFF; }
  void SetDynamicFieldId(uint32_t id) { m_nDxWord = (m_nDxWord & 0xFF000000) | (id & 0x00FFFFFF); }
  uint8_t GetFlagsByte() const { return (uint8_t)(m_nDxWord >> 24); }
  void SetFlagsByte(uint8_t flags) { m_nDxWord = (m_nDxWord & 0x00FFFFFF) | ((uint32_t)flags << 24); }

  // Engine objects live in the engine's small block pool (larger ones on
  // the engine allocator). The tagged form returns null when memory runs
  // out. Deletion goes through the virtual destructor, which hands over the
  // object's own size, and the pool needs that size back.
  static void* operator new(size_t size);
  static void* operator new(size_t size, int* pTag) noexcept;
  static void operator delete(void* p, size_t size);

  uint16_t m_nRefCount = 0;
  uint16_t m_nWord2 = 0;
  uint32_t m_nDxWord = 0x02000000;
  Zym_IdObjectRootBase* m_pNextInstance = nullptr;
  Zym_IdObjectRootBase* m_pPrevInstance = nullptr;
};
typedef Zym_IdObjectRootBase ZymObjectBase;

inline void ZymClass::RegisterInstance(Zym_IdObjectRootBase* pRoot) {
  pRoot->m_pNextInstance = m_pFirstInstance;
  pRoot->m_pPrevInstance = nullptr;
  if (m_pFirstInstance) m_pFirstInstance->m_pPrevInstance = pRoot;
  m_pFirstInstance = pRoot;
  if (c_nCreateEventId < 0 || g_pZymEventSink) LogCreate(pRoot);
}

inline void ZymClass::UnregisterInstance(Zym_IdObjectRootBase* pRoot) {
  if (c_nDisposeEventId < 0 || g_pZymEventSink) LogDispose(pRoot);
  if (pRoot->m_pPrevInstance) {
    pRoot->m_pPrevInstance->m_pNextInstance = pRoot->m_pNextInstance;
  } else {
    // An object that is not first in the list has a predecessor.
    ZYM_ASSERT(m_pFirstInstance == pRoot);
    m_pFirstInstance = pRoot->m_pNextInstance;
  }
  if (pRoot->m_pNextInstance) pRoot->m_pNextInstance->m_pPrevInstance = pRoot->m_pPrevInstance;
  pRoot->m_pNextInstance = nullptr;
  pRoot->m_pPrevInstance = nullptr;
}

// Called by the root's destructor for objects with dynamic fields; installed
// by the dynamic-field manager.
extern void (*g_pZymReleaseDynamicFields)(Zym_IdObjectRootBase* pObject);

// Interface map entry. Kind 0 ends the map, 1 is an offset entry; any other
// value is a ZymIntMapFn called with the entry's data word.
typedef ZRESULT (*ZymIntMapFn)(void* pObject, const _GUID& iid, void** ppv, uintptr_t data);
struct _ZYM_INTMAP_ENTRY {
  const _GUID* piid;
  uintptr_t dw;
  uintptr_t pFunc;
};
// Data of a chaining entry: the offset of the embedded part and its map.
struct _ZYM_CHAINDATA {
  intptr_t offset;
  const _ZYM_INTMAP_ENTRY* (*pGetEntries)();
};

ZRESULT ZymInternalQueryInterface(void* pObject, const _ZYM_INTMAP_ENTRY* pEntries, const _GUID& iid, void** ppv);
ZRESULT _ZYM_Chain(void* pObject, const _GUID& iid, void** ppv, uintptr_t data);

inline IUnknown* ZymPrimaryInterface(void* pObject, const _ZYM_INTMAP_ENTRY* pEntries) {
  return reinterpret_cast<IUnknown*>(static_cast<char*>(pObject) + pEntries[0].dw);
}

// The object of class T whose primary interface is p (null stays null).
template <class T>
T* ZymFromPrimaryInterface(IUnknown* p) {
  return p ? reinterpret_cast<T*>(reinterpret_cast<char*>(p) - T::_GetEntries()[0].dw) : nullptr;
}

// The class GUID of class T.
#define CLSID_OF(T) (*T::c_typeinfodata.m_pGuid)

// Byte offset of interface I inside an object of class T (I must be an
// unambiguous base of T).
template <class T, class I>
uintptr_t ZymInterfaceOffset() {
  constexpr uintptr_t kProbe = 0x10000;
  return reinterpret_cast<uintptr_t>(static_cast<I*>(reinterpret_cast<T*>(kProbe))) - kProbe;
}
// The same through an intermediate base V, for interfaces reachable twice.
template <class T, class I, class V>
uintptr_t ZymInterfaceOffsetVia() {
  constexpr uintptr_t kProbe = 0x10000;
  return reinterpret_cast<uintptr_t>(static_cast<I*>(static_cast<V*>(reinterpret_cast<T*>(kProbe)))) - kProbe;
}
template <class T, class B>
const _ZYM_CHAINDATA c_ZymChainData = {(intptr_t)ZymInterfaceOffset<T, B>(), &B::_GetEntries};

// Reference counting of the generated object code.
uint32_t ZymObjectAddRef(Zym_IdObjectRootBase* pRoot);
uint32_t ZymObjectRelease(Zym_IdObjectRootBase* pRoot);
uint32_t ZymObjectReleaseNoDestroy(Zym_IdObjectRootBase* pRoot);
// Unregisters and destroys an object whatever its count (explicit clean-up
// of objects that are never destroyed by their last release).
void ZymDestroyObject(Zym_IdObjectRootBase* pRoot);

// Allocates and constructs an object of class T with count 0 and enters it
// in its class's live list; null when memory runs out.
template <class T, class... Args>
T* ZymCreate(Args&&... args) {
  T* p = new (static_cast<int*>(nullptr)) T(std::forward<Args>(args)...);
  if (!p) return nullptr;
  ZymClass* pClass = p->GetClass();
  pClass->RegisterInstance(p);
  pClass->IncrementLiveCount();
  return p;
}

// Namespace-scope declarations of a class: the class itself, its class GUID
// and its registration accessor.
#define ZYM_DECLARE_CLASS(Class)   \
  class Class;                     \
  ZYM_DECLARE_GUID(CLSID_##Class); \
  ZymClass* Class##_GetRegistrationClass()

#define ZYM_CLASS_COMMON_(Class, ClassObject)                        \
 public:                                                             \
  static const TypeInfoData c_typeinfodata;                          \
  static ClassObject c_class;                                        \
  static const _ZYM_INTMAP_ENTRY* _GetEntries();                     \
  static IUnknown* CreateInstance_();                                \
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {    \
    return ZymInternalQueryInterface(this, _GetEntries(), iid, ppv); \
  }                                                                  \
  uint32_t AddRef() override { return ZymObjectAddRef(this); }       \
  ZymClass* GetClass() override { return &c_class; }                 \
  IUnknown* GetUnknown() override { return ZymPrimaryInterface(this, _GetEntries()); }

// In the class body: class object, factory, counting and interface lookup.
// The last Release destroys the object.
#define ZYM_CLASS_EX(Class, ClassObject)                         \
  ZYM_CLASS_COMMON_(Class, ClassObject)                          \
  uint32_t Release() override { return ZymObjectRelease(this); } \
                                                                 \
 private:
#define ZYM_CLASS(Class) ZYM_CLASS_EX(Class, ZymClass)

// The same for objects that are counted but never destroyed by their last
// Release; their owner destroys them with ZymDestroyObject.
#define ZYM_CLASS_NODESTROY(Class)                                        \
  ZYM_CLASS_COMMON_(Class, ZymClass)                                      \
  uint32_t Release() override { return ZymObjectReleaseNoDestroy(this); } \
                                                                          \
 private:

#define ZYM_DEFINE_CLASS_IMPL_(Class, ClassObject, Base, UnitName, Category, Version, InitHook, Factory, ...) \
  ZYM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);                                                                \
  static_assert(sizeof(Class) < 0x10000, "class too large for its registration record");                      \
  const TypeInfoData Class::c_typeinfodata = {#Class,                                                         \
                                              0,                                                              \
                                              (uint16_t)sizeof(Class),                                        \
                                              &CLSID_##Class,                                                 \
                                              &g_##UnitName##Unit,                                            \
                                              (uint8_t)alignof(Class),                                        \
                                              (uint8_t)(Version)};                                            \
  ClassObject Class::c_class(&Class::c_typeinfodata, &Base::c_class, Factory, Category, InitHook);            \
  ZymClass* Class##_GetRegistrationClass() { return &Class::c_class; }                                        \
  static_assert(true, "")

// In the source file: GUID, registration record, class object, accessor and
// factory of a class created through its class object. Base is the class
// itself for a root class.
#define ZYM_DEFINE_CLASS_FULL(Class, ClassObject, Base, UnitName, Category, Version, InitHook, ...)                \
  IUnknown* Class::CreateInstance_() {                                                                             \
    Class* p = ZymCreate<Class>();                                                                                 \
    return p ? p->GetUnknown() : nullptr;                                                                          \
  }                                                                                                                \
  ZYM_DEFINE_CLASS_IMPL_(Class, ClassObject, Base, UnitName, Category, Version, InitHook, &Class::CreateInstance_, \
                         __VA_ARGS__)
#define ZYM_DEFINE_CLASS(Class, Base, UnitName, Category, ...) \
  ZYM_DEFINE_CLASS_FULL(Class, ZymClass, Base, UnitName, Category, 0, nullptr, __VA_ARGS__)

// A class that is never created through its class object (abstract, or
// built with constructor arguments).
#define ZYM_DEFINE_ABSTRACT_CLASS_FULL(Class, ClassObject, Base, UnitName, Category, Version, InitHook, ...) \
  IUnknown* Class::CreateInstance_() { return nullptr; }                                                     \
  ZYM_DEFINE_CLASS_IMPL_(Class, ClassObject, Base, UnitName, Category, Version, InitHook, nullptr, __VA_ARGS__)
#define ZYM_DEFINE_ABSTRACT_CLASS(Class, Base, UnitName, Category, ...) \
  ZYM_DEFINE_ABSTRACT_CLASS_FULL(Class, ZymClass, Base, UnitName, Category, 0, nullptr, __VA_ARGS__)

// Interface map entries, used inside ZYM_INTERFACE_MAP.
#define ZYM_INTERFACE(I) \
  _ZYM_INTMAP_ENTRY { &IID_##I, ZymInterfaceOffset<ZymThisClass, I>(), 1 }
#define ZYM_INTERFACE_VIA(I, Via) \
  _ZYM_INTMAP_ENTRY { &IID_##I, ZymInterfaceOffsetVia<ZymThisClass, I, Via>(), 1 }
#define ZYM_INTERFACE_AS(iid, I) \
  _ZYM_INTMAP_ENTRY { &(iid), ZymInterfaceOffset<ZymThisClass, I>(), 1 }
#define ZYM_INTERFACE_FUNC(piid, Fn, Data) \
  _ZYM_INTMAP_ENTRY { (piid), (uintptr_t)(Data), reinterpret_cast<uintptr_t>(static_cast<ZymIntMapFn>(Fn)) }
#define ZYM_INTERFACE_CHAIN(Base)                                              \
  _ZYM_INTMAP_ENTRY {                                                          \
    nullptr, reinterpret_cast<uintptr_t>(&c_ZymChainData<ZymThisClass, Base>), \
        reinterpret_cast<uintptr_t>(static_cast<ZymIntMapFn>(&_ZYM_Chain))     \
  }

// The interface map of a class; the first entry must be an offset entry and
// also answers IID_IUnknown.
#define ZYM_INTERFACE_MAP(Class, ...)                                                             \
  const _ZYM_INTMAP_ENTRY* Class::_GetEntries() {                                                 \
    using ZymThisClass = Class;                                                                   \
    static const _ZYM_INTMAP_ENTRY s_entries[] = {__VA_ARGS__, _ZYM_INTMAP_ENTRY{nullptr, 0, 0}}; \
    return s_entries;                                                                             \
  }                                                                                               \
  static_assert(true, "")
