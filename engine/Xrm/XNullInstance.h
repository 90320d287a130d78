// The instance of a null resource: a graph-based instance whose subtree is
// the root group "Instance-<resource name>" with its transform and nothing
// else. Null instances are not updated per frame.
#pragma once

#include "Xrm/XGraphBasedInstance.h"

class XNullInstance : public XGraphBasedInstance {
 public:
  // Constructed null instances, and those currently created.
  static uint32_t g_uInstanceCount;
  static uint32_t g_uActiveInstanceCount;

  XNullInstance() { ++g_uInstanceCount; }
  // The instance must be free.
  ~XNullInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_Null; }
  const char* GetResourceTypeName() override { return "XNullInstance"; }
  // Builds the root and its transform and hangs it in the scene's node.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  // 0x80004001: null instances have nothing to advance.
  ZRESULT Update(float) override { return ZYM_E_NOTIMPL; }
  // Takes the subtree out of its scene and gives the instance back to the
  // descriptor's pool.
  ZRESULT OnFinalRelease() override;

  // The root's transform with its changed bit cleared, so that a matrix the
  // caller writes stays in force.
  virtual XTransform* GetTransform();
};
