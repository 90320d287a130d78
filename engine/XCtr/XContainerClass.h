// The class object of container classes. It owns the field descriptors
// that the class declares, keeps the flattened list of all fields of the
// class and its bases (root class first), and gives the class its container
// id: a small dense number (0 to 1023, the low 10 bits of the class flags)
// that every instance carries, so that per-class tables (action methods,
// render attribute ids) are plain arrays indexed by it. Container-binding
// records may pin classes to fixed ids; renumbering raises
// XContainerEvents::ContainerIdChangedSignal, and every newly initialised
// container class raises XContainerEvents::NewContainerSignal.
#pragma once

#include <vector>

#include "XBase/ZymClass.h"

class XFieldDescriptor;
struct XComponentData;

ZYM_DECLARE_GUID(CLSID_XContainerClass);
ZymClass* XContainerClass_GetRegistrationClass();

// One entry of a container-binding table: the class with this GUID must
// have this container id. A table ends with a null GUID pointer; the data of
// a binding record (category 12, init function
// XContainerClass::RefreshContainerBindings) points at its table.
struct XContainerBindingEntry {
  const _GUID* m_pClassGuid;
  uint32_t m_nId;
};

class XContainerClass : public ZymClass {
 public:
  // The class object of this class-object class (category 4, no factory).
  static const TypeInfoData c_typeinfodata;
  static ZymClass c_class;

  // Container ids fit in the 10-bit id field of the class flags.
  static constexpr uint32_t kMaxContainerIds = 1024;

  XContainerClass(const TypeInfoData* pInfo, ZymClass* pBase, ZymFactoryFn pFactory, ComponentCategoryEnum category,
                  ZymClassInitFn pInitHook);
  ~XContainerClass() override;

  ZymClass* GetClass() override { return &c_class; }
  // The number of fields the class declares itself.
  uint32_t GetFieldCount() const override;
  // The class publisher answers no requests.
  ZRESULT HandleRequest(const char* pRequest, IXStream* pOutput) override;

  // Appends a descriptor to the class's own fields; the class owns it.
  // Called by the descriptors' Initialize from the class's init hook.
  ZRESULT AddFieldDescriptor(XFieldDescriptor* pDescriptor);
  // The class's own descriptor at index, or null past the end.
  const XFieldDescriptor* GetFieldDescriptor(uint32_t index) const;
  // All fields of the class and its bases, root class first; a field's
  // index here is its field id.
  uint32_t GetEnumFieldCount() const { return (uint32_t)m_enumDescriptors.size(); }
  const XFieldDescriptor* GetEnumField(uint32_t index) const;
  // The class, from this one towards the root, that declares the field
  // with this id; null if none.
  const XContainerClass* GetEnumFieldClass(uint32_t fieldId) const;
  // The base class as a container class, or null at the root container
  // class.
  XContainerClass* GetContainerBase() const;

  // Completes a container class's initialisation: gives it a container id
  // and builds its field list. Every container class's init hook calls it
  // after registering its descriptors.
  static ZRESULT OnClassInit(ZymClass* pClass);
  // Gives the class the first free id (or a new one) and applies the
  // binding records; returns the class's id.
  static uint32_t AssignContainerId(XContainerClass* pClass);
  // Changes the class's id and the id stored in each live instance of
  // exactly this class.
  void SetNewContainerId(uint32_t id);
  // Moves classes to the ids their binding records ask for.
  static void UpdateContainerBindings();
  // The init function of container-binding records.
  static void RefreshContainerBindings(XComponentData* pRecord);
  // 0 and the id of the registered container class with the GUID, or
  // 0x80004005 (id unchanged).
  static ZRESULT GetContainerIdFromClsId(const _GUID& clsid, uint32_t& id);
  // The class under the id, null for a free id; an id past the end of the
  // id array is an invariant violation.
  static XContainerClass* GetClassFromId(uint32_t id);
  // The length of the id array: every container id is below it.
  static uint32_t GetContainerIdCount();

  ZRESULT BuildEnumFieldDescArray();
  // Deletes the class's own descriptors.
  void Cleanup();

  // The container class list, newest first.
  static XContainerClass* GetFirst() { return c_pFirst; }
  XContainerClass* GetNextContainerClass() const { return m_pNextContainerClass; }

  // The "XContainer" module of the container unit.
  static ZRESULT ClassInit();
  static ZRESULT ClassCleanup();

  class EventHelper;

 private:
  std::vector<XFieldDescriptor*> m_ownDescriptors;
  std::vector<const XFieldDescriptor*> m_enumDescriptors;
  XContainerClass* m_pNextContainerClass = nullptr;

  static XContainerClass* c_pFirst;
};
