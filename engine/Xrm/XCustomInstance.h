// The instance of a custom resource: a graph-based instance whose root
// group "Instance-<resource name>" holds, under its transform, the graph
// the game supplied to the descriptor, shared or as a private copy.
// Custom instances are not updated per frame.
#pragma once

#include "Xrm/XGraphBasedInstance.h"

class XNode;

class XCustomInstance : public XGraphBasedInstance {
 public:
  // Constructed custom instances, and those currently created.
  static uint32_t g_uInstanceCount;
  static uint32_t g_uActiveInstanceCount;

  XCustomInstance() { ++g_uInstanceCount; }
  // The instance must be free.
  ~XCustomInstance() override;

  uint32_t GetResourceType() override { return kResourceDescriptorType_Custom; }
  const char* GetResourceTypeName() override { return "XCustomInstance"; }
  // Takes (or copies) the descriptor's graph and hangs it with the root in
  // the scene's node.
  ZRESULT Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) override;
  ZRESULT Update(float) override { return ZYM_OK; }
  // Takes the subtree out of its scene and gives the instance back to the
  // descriptor's pool.
  ZRESULT OnFinalRelease() override;

  // The graph under the root (null when there is none); the root holds at
  // most one.
  XNode* GetGraph();
  // Replaces whatever the root holds by the graph.
  ZRESULT SetGraph(XNode* pGraph);
  // Whether the instance shows a private copy of the graph.
  bool IsOwnCopy() const { return m_bOwnCopy; }

 private:
  bool m_bOwnCopy = false;
};
