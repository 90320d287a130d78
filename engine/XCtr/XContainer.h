// The container: the engine's serialisable data object. Scene-graph nodes,
// shaders, geometry, images and game records are containers. A container
// class writes no serialisation code of its own: its class object
// (XContainerClass) lists one field descriptor per persistent member, and
// the container layer writes, reads, clones and compares containers by
// walking those descriptors. Every container carries its class's container
// id (in the object root's second word) and a byte of flags (the top byte
// of the dynamic-field word).
//
// Declaring a container class:
//
//   // XFoo.h
//   ZYM_DECLARE_CLASS(XFoo);
//   class XFoo : public XContainer {
//     ZYM_CONTAINER(XFoo);
//    public:
//     explicit XFoo(uint32_t id = c_class.GetId()) : XContainer(id) {}
//     int32_t GetCount() const { return m_nCount; }
//     void SetCount(int32_t n) { m_nCount = n; }
//    private:
//     int32_t m_nCount = 5;
//   };
//
//   // XFoo.cpp (fields: see XCtr/XContainerFields.h)
//   ZYM_DEFINE_CONTAINER(XFoo, XContainer, XGame, 0, 0x..., 0x..., 0x..., 0x..., 0x...);
//   ZYM_CONTAINER_FIELDS(XFoo,
//       ZYM_FIELD(Count, m_nCount, XSFInt32Descriptor, 0x08, nullptr, GetCount, SetCount, 5));
//
// The constructor takes the container id so that each class's factory (and
// ZymCreate<XFoo>()) builds the object with its own class's id; derived
// classes pass it on to their base.
#pragma once

#include <type_traits>

#include "XBase/IXSerializable.h"
#include "XBase/ZymObject.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XFieldDescriptor.h"

ZYM_DECLARE_CLASS(XContainer);

// Container flag bits. 0x01, 0x04 and 0x08 are persistent: archives store
// them and cloning copies them; the others are run-time state.
enum XContainerFlagBits : uint8_t {
  kContainerFlag_Constant = 0x01,
  kContainerFlag_Changed = 0x02,
  kContainerFlag_Inactive = 0x04,
  kContainerFlag_Persistent = 0x0D,
};

// The sub-type of fields that reference a XContainer.
ZYM_DECLARE_SUBTYPE(XContainer);

class XContainer : public IXSerializable, public ZymObjectBase {
 public:
  static const TypeInfoData c_typeinfodata;
  static XContainerClass c_class;
  static const _ZYM_INTMAP_ENTRY* _GetEntries();
  static IUnknown* CreateInstance_();
  // The init hook of the plain container class.
  static ZRESULT InitClass(ZymClass* pClass);

  // Reference count 0, the given container id, flags 0x02 (changed).
  explicit XContainer(uint32_t containerId);
  ~XContainer() override;

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return ZymObjectAddRef(this); }
  uint32_t Release() override { return ZymObjectRelease(this); }
  ZymClass* GetClass() override { return &c_class; }
  IUnknown* GetUnknown() override { return ZymPrimaryInterface(this, _GetEntries()); }

  // The "CTNR" record: the tag, the persistent flags, two zero bytes, then
  // the fields of the class and of each base class below XContainer, most
  // derived class first. Write writes every part even when the stream
  // refuses one and returns the first failure; Read stops at the first part
  // that fails and returns its status, so that a short or broken record is
  // never taken for a complete one.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  // Copies the source's fields (obsolete fields excepted) and persistent
  // flags into this container; both must be of the same class.
  void Clone(const XContainer* pSource);
  // A new container of this container's class holding a clone of it, with
  // reference count 0.
  XContainer* CreateClone() const;

  uint16_t GetContainerId() const { return m_nWord2; }
  void SetContainerId(uint16_t id) { m_nWord2 = id; }
  uint8_t GetContainerFlags() const { return GetFlagsByte(); }
  void SetContainerFlags(uint8_t flags) { SetFlagsByte(flags); }
  XContainerClass* GetContainerClass() const;

  // The factory every container class uses: constructs a T with its class's
  // id, enters it in the class's live list, returns it with count 0.
  template <class T>
  static IUnknown* CreateInstanceOf() {
    T* p = ZymCreate<T>();
    if (!p) return nullptr;
    // A class whose constructor does not pass its own class's id on would
    // be dispatched as another class.
    ZYM_ASSERT(p->GetContainerId() == T::c_class.GetId());
    return p->GetUnknown();
  }
};

// In the body of a container class: its class object, factory, init hook
// and GetClass. Counting, interfaces, Write and Read are XContainer's.
#define ZYM_CONTAINER(Class)                         \
 public:                                             \
  static const TypeInfoData c_typeinfodata;          \
  static XContainerClass c_class;                    \
  static IUnknown* CreateInstance_();                \
  static ZRESULT InitClass(ZymClass* pClass);        \
  ZymClass* GetClass() override { return &c_class; } \
                                                     \
 private:

// In the source of a container class: GUID, registration record, class
// object (category 2, init hook Class::InitClass), registration accessor and
// factory. The init hook is defined by ZYM_CONTAINER_FIELDS.
#define ZYM_DEFINE_CONTAINER(Class, Base, UnitName, Version, ...)                                                      \
  ZYM_DEFINE_GUID(CLSID_##Class, __VA_ARGS__);                                                                         \
  static_assert(std::is_base_of_v<Base, Class>, #Class " must derive from " #Base);                                    \
  static_assert(sizeof(Class) < 0x10000, "class too large for its registration record");                               \
  const TypeInfoData Class::c_typeinfodata = {#Class,                                                                  \
                                              0,                                                                       \
                                              (uint16_t)sizeof(Class),                                                 \
                                              &CLSID_##Class,                                                          \
                                              &g_##UnitName##Unit,                                                     \
                                              (uint8_t)alignof(Class),                                                 \
                                              (uint8_t)(Version)};                                                     \
  XContainerClass Class::c_class(&Class::c_typeinfodata, &Base::c_class, &Class::CreateInstance_, kCategory_Container, \
                                 &Class::InitClass);                                                                   \
  ZymClass* Class##_GetRegistrationClass() { return &Class::c_class; }                                                 \
  IUnknown* Class::CreateInstance_() { return XContainer::CreateInstanceOf<Class>(); }                                 \
  static_assert(true, "")
