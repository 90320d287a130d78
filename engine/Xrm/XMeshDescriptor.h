// The mesh resource: a named, possibly animated model held in a bundle. The
// descriptor owns the model's graph set (the geometry graph and, for an
// animated model, its clip library, animation flags and paper-clip
// library) and keeps the pool of mesh instances as a class-wide member.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XS/IXGraphSet.h"
#include "XS/XNode.h"
#include "XSAnim/IXAnimClipLibrary.h"
#include "XSAnim/XAnimInfo.h"
#include "XSAnim/XExpandedAnimInfo.h"
#include "XSAnim/XPaperClipLibrary.h"
#include "Xrm/XBaseResourceDescriptor.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XMeshInstance.h"

ZYM_DECLARE_CLASS(XMeshDescriptor);

// Graph-set items of a mesh besides the clip and paper-clip libraries.
ZYM_DECLARE_GUID(GUID_GeometryGraph);
ZYM_DECLARE_GUID(GUID_AnimInfo);
ZYM_DECLARE_GUID(GUID_ExpandedAnimInfo);

// Bits of XMeshDescriptor's Flags.
enum MeshDescriptorFlags : uint16_t {
  kMeshFlag_ColorOverride = 0x0001,
  kMeshFlag_InstanceShaders = 0x0002,
  kMeshFlag_ViewPlaneAlign = 0x0010,
};

class XMeshDescriptor : public XBaseResourceDescriptor {
  ZYM_CLASS(XMeshDescriptor);

 public:
  typedef int (*InitCallback)(IXGraphSet*);

  // Live mesh descriptors.
  static uint32_t c_uDescriptorCount;
  static XInstancePool<XMeshInstance> c_pool;

  XMeshDescriptor() { ++c_uDescriptorCount; }
  ~XMeshDescriptor() override { --c_uDescriptorCount; }

  // Writes the fields Read reads, in the same order. A model that animates
  // through a complete paper-clip library is written without its clip
  // library, root node and plain animation flags; the descriptor itself
  // keeps all of them.
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  // Fails on a stream error and on references of the wrong class.
  ZRESULT Read(IXObjectInputStream* pStream) override;

  ResourceDescriptorTypeEnum GetType() override { return kResourceDescriptorType_Mesh; }
  const char* GetTypeName() override { return "Mesh"; }
  ZRESULT Initialize(IXBaseResourceDescriptor* pExisting) override;
  ZRESULT Load() override;
  // 0x80004005 with a message when the descriptor has not loaded; runs the
  // init callback otherwise.
  ZRESULT PostLoad() override;
  ZRESULT UnLoad() override;
  ZRESULT CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) override;
  ZRESULT DeleteInstance(IXResourceInstance* pInstance) override;
  int GetFirstInstance() override;
  IXResourceInstance* GetNextInstance(int& index) override;

  static ZRESULT SetMaxInstances(unsigned short count);
  static unsigned short GetMaxInstances() { return c_pool.GetSize(); }
  static unsigned short GetNumAllocatedInstances() { return c_pool.GetNumAllocated(); }
  // Adds one to the counter of the resource of every instance in use.
  static void UpdateUsageArray(uint32_t* pCounters, uint32_t count);

  IXAnimClipLibrary* GetClipLibrary();
  XPaperClipLibrary* GetPaperClipLibrary() const { return m_pPaperClipLibrary.Get(); }
  bool GetHasAnimatedPlacement() const;
  bool GetHasAnimatedColor() const;
  bool GetHasAnimatedAlpha() const;
  void SetHasAnimatedPlacement(bool bValue);

  uint16_t GetFlags() const { return m_nFlags; }
  void SetFlags(uint16_t flags) { m_nFlags = flags; }
  IXGraphSet* GetGraphSet() const { return m_pGraphSet.Get(); }
  // Takes the graph set and finds the root node and animation data in it.
  ZRESULT SetGraphSet(IXGraphSet* pSet);
  XNode* GetRootNode() const { return m_pRootNode.Get(); }
  int32_t GetInitCallbackNameIndex() const { return m_nInitCallbackNameIndex; }
  void SetInitCallbackNameIndex(int32_t index) { m_nInitCallbackNameIndex = index; }
  void SetSourceName(const char* pName) { m_pSourceName = pName; }
  void SetStoredSceneIndex(uint8_t scene) { SetSceneIndex(scene); }
  XAnimInfo* GetAnimInfo() const { return m_pAnimInfo.Get(); }
  XExpandedAnimInfo* GetExpandedAnimInfo() const { return m_pExpandedAnimInfo.Get(); }

 private:
  void InitializePaperClipLibrary();
  void InitializeAnimInfoPointer();
  // The graph set without its clip library, as written for paper-clip
  // models.
  IXGraphSet* StrippedGraphSet();

  const char* m_pSourceName = nullptr;
  uint16_t m_nFlags = 0;
  ZymPtr<IXGraphSet> m_pGraphSet;
  InitCallback m_pInitCallback = nullptr;
  int32_t m_nInitCallbackNameIndex = -1;
  ZymPtr<XNode> m_pRootNode;
  ZymPtr<XAnimInfo> m_pAnimInfo;
  ZymPtr<XExpandedAnimInfo> m_pExpandedAnimInfo;
  ZymPtr<XPaperClipLibrary> m_pPaperClipLibrary;
  ZymPtr<IXGraphSet> m_pStrippedSet;
};
