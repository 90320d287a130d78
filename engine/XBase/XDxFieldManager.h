// The dynamic-field manager singleton. Every allocated field has a fixed
// offset in a per-object data block; an object that gets a value for any
// field receives a block of its own, found through the container id kept in
// bits 0 to 15 of its root's dynamic-field word (0: no block). Blocks grow
// as fields further out are set and are freed when the object dies.
#pragma once

#include <vector>

#include "XBase/IXDxFieldManager.h"
#include "XBase/ZymRefArray.h"
#include "XBase/ZymSingletonClass.h"

ZYM_DECLARE_CLASS(XDxFieldManager);

// The data block of one object.
struct ContainerDxFieldData {
  uint8_t* m_pData = nullptr;
  uint32_t m_nSize = 0;
  // The object the block belongs to, so that a manager that goes away
  // before its objects can tell them they have no block any more.
  Zym_IdObjectRootBase* m_pOwner = nullptr;
};

class XDxFieldManager : public IXDxFieldManager, public ZymObjectBase {
  ZYM_CLASS_EX(XDxFieldManager, ZymSingletonClass);

 public:
  // Most objects that can hold a block at once (the id has 16 bits).
  static constexpr uint32_t kMaxContainerId = 0xFFFF;

  XDxFieldManager();
  ~XDxFieldManager() override;

  // The live manager, null when there is none.
  static XDxFieldManager* c_pInstance;

  IXDxFieldDescriptor* FindDescriptorByName(const char* pName) override;
  ZRESULT RemoveDescriptorByName(const char* pName) override;
  uint32_t GetDxFieldCount() override { return m_descriptors.GetCount(); }
  IXDxFieldDescriptor* GetDescriptorAtIndex(uint32_t index) override;
  IXDxBoolDescriptor* AllocBool(const char* pName) override;
  IXDxInt32Descriptor* AllocInt32(const char* pName) override;
  IXDxUint32Descriptor* AllocUint32(const char* pName) override;
  IXDxRefDescriptor* AllocRef(const char* pName) override;

  // The object's block grown to at least size bytes, giving the object a
  // block first when it has none.
  uint8_t* EditCtrDxFieldData(Zym_IdObjectRootBase* pObject, uint32_t size);
  // The object's block when it holds at least size bytes, else null; never
  // allocates.
  const uint8_t* ReadCtrDxFieldData(Zym_IdObjectRootBase* pObject, uint32_t size) const;
  // Releases the object's references, frees its block and recycles its id.
  void InternalDestroyContainer(Zym_IdObjectRootBase* pObject);
  // The object root's clean-up: does nothing while no manager exists.
  static void DoDestroyContainer(Zym_IdObjectRootBase* pObject);

  // Bytes a complete block needs.
  uint32_t GetBlockSize() const { return m_nBlockSize; }
  // Entries of the container table, the permanent entry 0 included.
  uint32_t GetContainerTableSize() const { return (uint32_t)m_table.size(); }
  static uint32_t GetContainerId(const Zym_IdObjectRootBase* pObject) { return pObject->GetDynamicFieldId() & 0xFFFF; }

 private:
  // A table entry: the record of a live id, or, for a released id, the next
  // released id (0 ends the free list).
  union Slot {
    ContainerDxFieldData* m_pData;
    uint32_t m_nNextFree;
  };

  template <class D>
  D* Alloc(const char* pName, TypeInfo* pType);
  uint32_t NewContainerId();
  static void Grow(ContainerDxFieldData* pRecord, uint32_t size);

  ZymRefArray<IXDxFieldDescriptor> m_descriptors;
  uint32_t m_nBlockSize = 0;
  std::vector<Slot> m_table;
  uint32_t m_nFirstFree = 0;
};
