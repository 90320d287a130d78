// The custom resource: a named resource whose graph the game builds at run
// time. The bundle holds only the flags, the scene and the positions of
// the init callback, the instance callback and the custom data in the
// bundle string tables; Load resolves them, PostLoad runs the init
// callback, which hands the graph over through SetCustomGraph. Instances
// show that graph (shared, or a private copy with flag bit 0) under a
// transform in their scene; the instance callback may then adjust them.
#pragma once

#include "XBase/ZymPtr.h"
#include "XS/XNode.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XCustomInstance.h"
#include "Xrm/XInstancePool.h"

ZYM_DECLARE_CLASS(XCustomDescriptor);

class XCustomDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XCustomDescriptor);

 public:
  using InitCallback = int (*)(XCustomDescriptor*);
  using InitInstanceCallback = int (*)(XCustomInstance*);

  // Flags bit: every instance gets its own copy of the graph.
  static constexpr uint16_t kFlag_OwnCopy = 0x0001;

  static XInstancePool<XCustomInstance> c_pool;

  XCustomDescriptor() = default;
  ~XCustomDescriptor() override = default;

  // After the base fields: "Flags" (u16), "SceneIndex" (u8),
  // "InitCallbackIndex", "InitInstCallbackIndex", "CustomDataIndex" (s32).
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Custom; }
  const char* GetTypeName() override { return "Custom"; }
  // Resolves the callbacks and the custom data through the manager (no
  // look-up for an index of -1) and maps the scene; the descriptor must not
  // be loaded. A look-up the manager refuses is returned and leaves the
  // descriptor unloaded.
  ZRESULT Load() override;
  // Runs the init callback (its answer is ignored); 0x80004005 with a
  // message when the descriptor has not loaded.
  ZRESULT PostLoad() override;
  // Releases the custom graph; the descriptor must be loaded.
  ZRESULT UnLoad() override;
  // Takes over the callbacks, custom data and scene of the descriptor
  // already known under the name, then loads (keeping that scene).
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  // 0x80004005 with a message when the pool is empty; otherwise the
  // instance callback's answer when there is one.
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  // Replaces the graph the instances show; returns it.
  XNode* SetCustomGraph(XNode* pGraph) {
    m_pCustomGraph = pGraph;
    return pGraph;
  }
  XNode* GetCustomGraph() const { return m_pCustomGraph.Get(); }
  uint16_t GetFlags() const { return m_Flags; }
  void SetFlags(uint16_t flags) { m_Flags = flags; }
  void* GetCustomData() const { return m_pCustomData; }
  InitCallback GetInitCallback() const { return m_pInitCallback; }
  InitInstanceCallback GetInitInstanceCallback() const { return m_pInitInstCallback; }
  int32_t GetInitCallbackIndex() const { return m_InitCallbackIndex; }
  int32_t GetInitInstCallbackIndex() const { return m_InitInstCallbackIndex; }
  int32_t GetCustomDataIndex() const { return m_CustomDataIndex; }
  void SetInitCallbackIndex(int32_t index) { m_InitCallbackIndex = index; }
  void SetInitInstCallbackIndex(int32_t index) { m_InitInstCallbackIndex = index; }
  void SetCustomDataIndex(int32_t index) { m_CustomDataIndex = index; }
  // The position in the bundle string tables' scene names before Load.
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }

 private:
  InitCallback m_pInitCallback = nullptr;
  InitInstanceCallback m_pInitInstCallback = nullptr;
  int32_t m_InitCallbackIndex = -1;
  int32_t m_InitInstCallbackIndex = -1;
  int32_t m_CustomDataIndex = -1;
  ZymPtr<XNode> m_pCustomGraph;
  uint16_t m_Flags = 0;
  void* m_pCustomData = nullptr;
};
