// The null resource: a named placeholder without drawing data. Its
// instances are graph-based instances whose subtree is only a group with a
// transform, used as positioned anchors in a scene to which other instances
// attach or whose transform the game drives directly. The descriptor keeps
// the pool of null instances as a class-wide member.
#pragma once

#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XNullInstance.h"

ZYM_DECLARE_CLASS(XNullDescriptor);

class XNullDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XNullDescriptor);

 public:
  // Live null descriptors.
  static uint32_t c_uDescriptorCount;
  static XInstancePool<XNullInstance> c_pool;

  XNullDescriptor() { ++c_uDescriptorCount; }
  ~XNullDescriptor() override { --c_uDescriptorCount; }

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Null; }
  const char* GetTypeName() override { return "Null"; }
  // Translates the stored scene position into the registered scene.
  ZRESULT Load() override;
  // 0x80004005 with a message when the descriptor has not loaded.
  ZRESULT PostLoad() override;
  ZRESULT UnLoad() override;
  // Takes over the scene of the descriptor already known under the name.
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  // 0x80004005 with a message when the pool is empty or the scene (after
  // 255 became the descriptor's own) is not one of the manager's scenes.
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }
};
