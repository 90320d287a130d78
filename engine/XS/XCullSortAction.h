// XCullSortAction: turns the scene graphs of one frame into a display list.
// Each Apply walks one scene root under the current camera, following
// transforms, skeletons, detail switches and bin selectors, and files every
// shape it reaches into a numbered bin together with the model-view matrix
// and the projection it is drawn with. GetResult then sorts each bin by its
// mode and writes the flat list (per bin: its preparation scene function,
// its shapes each preceded by their projection and matrix entries where
// these change, its clean-up scene function) that the draw action runs.
//
// A frame: SetTime, Reset, then per scene SetCullMode, SetCamera, Apply on
// the root, and finally GetResult. In the steady state a frame allocates
// nothing: shape entries come from a bump allocator, matrix and projection
// entries from chunked pools, and everything is rewound by Reset while the
// memory is kept.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XMemoryPool.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XCtr/XAction.h"
#include "XMath/XMatrix4.h"
#include "XMath/XPlane.h"
#include "XS/IXCamera.h"
#include "XS/IXCullSortAction.h"
#include "XS/XMatrixEntry.h"
#include "XS/XProjectionMatrixEntry.h"
#include "XS/XSceneFunc.h"

class XNode;

// A pool of containers of class T built in place in chunks of N: entries
// are handed out in order, Rewind starts again at the first chunk, chunks
// are only added (when every one is in use) and freed with the pool. The
// entries carry the container id of their class; they are not counted and
// not entered in the class's instance list.
template <class T, uint32_t N>
class XContainerEntryPool {
 public:
  XContainerEntryPool() = default;
  ~XContainerEntryPool();
  XContainerEntryPool(const XContainerEntryPool&) = delete;
  XContainerEntryPool& operator=(const XContainerEntryPool&) = delete;

  // Makes sure a first chunk exists and is current.
  void Init();
  // The next entry, moving to the next chunk (allocated if needed) when the
  // current one is full.
  T* Take();
  // Back to the first chunk with no entry used; chunks stay.
  void Rewind();
  // Writes the container id into the entries of every chunk, stopping at
  // the first entry that already holds it.
  void UpdateContainerIds(uint16_t id);

  uint32_t GetChunkCount() const;
  // The chunk entries are taken from (0 for the first).
  uint32_t GetCurrentChunkIndex() const;
  uint32_t GetUsedInChunk() const { return m_nUsed; }

 private:
  struct Chunk {
    Chunk* m_pNext;
    T* Entries() { return reinterpret_cast<T*>(reinterpret_cast<char*>(this) + kEntryOffset); }
  };
  static constexpr size_t kEntryOffset = (sizeof(Chunk) + alignof(T) - 1) / alignof(T) * alignof(T);
  static Chunk* NewChunk();

  Chunk* m_pFirst = nullptr;
  Chunk* m_pCurrent = nullptr;
  uint32_t m_nUsed = 0;
};

ZYM_DECLARE_CLASS(XCullSortAction);

class XCullSortAction : public IXCullSortAction, public XActionBase {
  ZYM_CLASS_EX(XCullSortAction, XActionClass);

 public:
  // One filed shape.
  struct ShapeEntry {
    uint32_t m_nKey;
    // The eye-space z of the shape's bound centre (bins sorted by depth).
    float m_fDepth;
    XNode* m_pShape;
    // Index into the matrix entries of the frame.
    uint16_t m_nMatrixIndex;
    // Index into the projection entries of the frame (6 bits).
    uint8_t m_nProjectionIndex;
    // Its place among its bin's entries as filed: shapes of equal key or
    // depth keep the scene's order, so that a flat scene (the front end's
    // boxes and the rows in them, all at one depth) is drawn as it is
    // built, parent before child, whatever the number of shapes.
    uint32_t m_nFiled;

    static bool Compare(const ShapeEntry* a, const ShapeEntry* b);
    static bool CompareZ_BF(const ShapeEntry* a, const ShapeEntry* b);
    static bool CompareZ_FB(const ShapeEntry* a, const ShapeEntry* b);
  };

  // One bin: its entries in filing order (sorted by GetResult) and its
  // sort mode.
  struct ShapeBin {
    std::vector<ShapeEntry*> m_entries;
    BinSortEnum m_eSortMode = kBinSortKey;
  };

  // A pair of default bins saved by a bin selector or modifier.
  struct BinSelectorEntry {
    uint8_t m_nDefaultBins[2];
  };

  static constexpr uint32_t kMatrixChunkSize = 512;
  static constexpr uint32_t kProjectionChunkSize = 32;
  // Projection indices are 6 bits wide.
  static constexpr uint32_t kMaxProjections = 64;

  XCullSortAction();
  ~XCullSortAction() override;

  // IXAction
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // IXCullSortAction
  ZRESULT Initialize(unsigned count) override;
  ZRESULT SetCamera(IXCamera* pCamera, unsigned index) override;
  IXCamera* GetCamera(unsigned index) override;
  ZRESULT SetDisplayListType(DisplayListTypeEnum type) override;
  DisplayListTypeEnum GetDisplayListType() override;
  XContainer* GetResult() override;
  ZRESULT Reset() override;
  ZRESULT SetBinCount(unsigned count) override;
  unsigned GetBinCount() override { return (unsigned)m_bins.size(); }
  ZRESULT SetBinSortMode(unsigned bin, BinSortEnum mode) override;
  BinSortEnum GetBinSortMode(unsigned bin) override;
  ZRESULT SetDefaultBin(GeomClassEnum geomClass, unsigned bin) override;
  ZRESULT SetCullMode(bool bCull) override;
  bool GetCullMode() override { return m_bCullMode; }
  unsigned GetDefaultBin(GeomClassEnum geomClass) override;
  ZRESULT SetTime(float time) override;
  float GetTime() override { return m_fTime; }
  ZRESULT SetScenePrepCallback(unsigned bin, XSceneFunc* pFunc) override;
  ZRESULT SetSceneCleanupCallback(unsigned bin, XSceneFunc* pFunc) override;
  int32_t Contains(const XBoundSphere* pBounds) override;

  // Files a node into a bin with the current matrix, projection and sort
  // key; a dropped bin discards it.
  void AddShape(uint32_t bin, XNode* pNode);
  // Rewrites the container id of every pool entry after the class ids
  // changed.
  void UpdateProxyContainerIds();
  // Whether a bin exists and discards its shapes.
  bool IsDroppedBin(uint32_t bin) const;

  // Read by the tests and the per-class methods.
  const XPlane* GetFrustumPlanes() const { return m_planes; }
  uint32_t GetMatrixEntryCount() const { return (uint32_t)m_matrixEntries.size(); }
  uint32_t GetProjectionEntryCount() const { return (uint32_t)m_projectionEntries.size(); }
  const XContainerEntryPool<XMatrixEntry, kMatrixChunkSize>& GetMatrixPool() const { return m_matrixPool; }
  const XContainerEntryPool<XProjectionMatrixEntry, kProjectionChunkSize>& GetProjectionPool() const {
    return m_projectionPool;
  }

  // The walk state (the per-class methods of this action change it).
  float m_fTime = 0.0f;
  uint32_t m_nPlaneMask = 0;
  uint32_t m_nMatrixGeneration = 0;
  uint32_t m_nEmittedGeneration = 0xFFFFFFFFu;
  const XMatrix4* m_pCurrentMatrix = nullptr;
  XMatrixEntry* m_pCurrentMatrixEntry = nullptr;
  bool m_bFrustumSymmetric = false;
  bool m_bCullMode = true;
  bool m_bUpdateSkeletons = true;
  bool m_bSecondGroupFlag = true;
  uint32_t m_nCurrentSortKey = 0;
  // The two default bins, indexed by GeomClassEnum.
  uint8_t m_nDefaultBins[2] = {1, 2};
  std::vector<BinSelectorEntry> m_binSelectorStack;
  uint32_t m_nInsideDroppedBin = 0;

 private:
  // The planes of the projection: left, right, top, bottom, near, far.
  void ExtractPlanes(const XMatrix4& projection);
  void SortBins();
  XContainer* BuildFilteredList();

  // Left, right, top, bottom, near, far.
  XPlane m_planes[6] = {};
  DisplayListTypeEnum m_eDisplayListType = kDisplayListFiltered;
  ZymPtr<IXCamera> m_pCamera;
  ZymPtr<XContainer> m_pDisplayList;
  XContainerEntryPool<XMatrixEntry, kMatrixChunkSize> m_matrixPool;
  XContainerEntryPool<XProjectionMatrixEntry, kProjectionChunkSize> m_projectionPool;
  XMemoryPool m_shapeEntryPool;
  std::vector<XMatrixEntry*> m_matrixEntries;
  std::vector<XProjectionMatrixEntry*> m_projectionEntries;
  uint32_t m_nCurrentProjectionIndex = 0;
  bool m_bFinished = false;
  std::vector<ShapeBin> m_bins;
  ZymRefArray<XSceneFunc> m_scenePrepCallbacks;
  ZymRefArray<XSceneFunc> m_sceneCleanupCallbacks;
};

// The per-class methods of the cull-sort action.
int32_t ZymCullSortDetailSwitch(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortMatrix(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortInteriorNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortGroup(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortBone(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortBinSelector(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortBinModifier(XActionBase* pAction, XContainer* pContainer);
int32_t ZymCullSortSkin(XActionBase* pAction, XContainer* pContainer);
