/*
 * Turns a scene graph into a flat display list of shapes, with the matrices and projections they
 * need written before them. Start takes the camera's matrices, the per-class methods walk the
 * graph while they keep the current matrix, default bins and plane mask, and AddShape files each
 * shape in a bin. Once Finish has run, GetResult sorts the bins and writes the list. Several
 * traversals can add to the same bins until Reset empties them. Methods that change traversal
 * state put it back before they return, so that siblings see the state of their parent.
 */
#include "XS/XCullSortAction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "XBase/ZymClassManager.h"
#include "XBase/ZymMemory.h"
#include "XCtr/XContainerEvents.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XBone.h"
#include "XS/XChildSelector.h"
#include "XS/XCore.h"
#include "XS/XDetail.h"
#include "XS/XDetailSwitch.h"
#include "XS/XDisplayList.h"
#include "XS/XGeometry.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XMatrix.h"
#include "XS/XNode.h"
#include "XS/XPlatformSelector.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSkin.h"
#include "XS/XSwitch.h"
#include "XS/XTransform.h"
#include "XS/XUnfilteredDisplayList.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XCullSortAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0xD85FB7E0, 0xD2DE, 0x436E, 0xBE28, 0xCAB7EEE6C4B5);
ZYM_INTERFACE_MAP(XCullSortAction, ZYM_INTERFACE(IXCullSortAction), ZYM_INTERFACE(IXAction),
                  ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XCullSortAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XChildSelector, ZymActionChildSelector),
                   ZYM_ACTION_METHOD(XSwitch, ZymActionSwitch), ZYM_ACTION_METHOD(XDetail, ZymActionDetail),
                   ZYM_ACTION_METHOD(XNode, ZymActionContinue), ZYM_ACTION_METHOD(XGeometry, ZymActionContinue),
                   ZYM_ACTION_METHOD(XPlatformSelector, ZymActionPlatformSelector),
                   ZYM_ACTION_METHOD(XDetailSwitch, ZymCullSortDetailSwitch),
                   ZYM_ACTION_METHOD(XMatrix, ZymCullSortMatrix),
                   ZYM_ACTION_METHOD(XInteriorNode, ZymCullSortInteriorNode),
                   ZYM_ACTION_METHOD(XGroup, ZymCullSortGroup), ZYM_ACTION_METHOD(XShape, ZymCullSortShape),
                   ZYM_ACTION_METHOD(XBone, ZymCullSortBone), ZYM_ACTION_METHOD(XBinSelector, ZymCullSortBinSelector),
                   ZYM_ACTION_METHOD(XBinModifier, ZymCullSortBinModifier), ZYM_ACTION_METHOD(XSkin, ZymCullSortSkin));

// ---- Entry pools

template <class T, uint32_t N>
XContainerEntryPool<T, N>::~XContainerEntryPool() {
  // The entries were built by placement new inside raw memory, so their destructors are run by
  // hand before the chunk is freed. NewChunk builds all N of them, used or not.
  while (m_pFirst) {
    Chunk* pNext = m_pFirst->m_pNext;
    T* pEntries = m_pFirst->Entries();
    for (uint32_t i = 0; i < N; ++i) pEntries[i].~T();
    zyMemFree(m_pFirst);
    m_pFirst = pNext;
  }
}

template <class T, uint32_t N>
typename XContainerEntryPool<T, N>::Chunk* XContainerEntryPool<T, N>::NewChunk() {
  void* pMemory = zyMemAlloc(kEntryOffset + sizeof(T) * N, nullptr);
  if (!pMemory) {
    zyMemOutOfResource(kOutOfMemory);
    return nullptr;
  }
  Chunk* pChunk = static_cast<Chunk*>(pMemory);
  pChunk->m_pNext = nullptr;
  T* pEntries = pChunk->Entries();
  // Built in place with the class's current id; the class-specific
  // allocator of engine objects is bypassed on purpose.
  for (uint32_t i = 0; i < N; ++i) ::new (static_cast<void*>(&pEntries[i])) T(T::c_class.GetId());
  return pChunk;
}

template <class T, uint32_t N>
void XContainerEntryPool<T, N>::Init() {
  // A second call keeps the chunks already there and just starts again at the first entry.
  if (!m_pFirst) m_pFirst = NewChunk();
  ZYM_ASSERT(m_pFirst != nullptr);
  m_pCurrent = m_pFirst;
  m_nUsed = 0;
}

// Hands out the next entry and moves to the next chunk after N of them, allocating it if there is
// none. Chunks do not move, so pointers handed out earlier stay valid. An entry may still hold the
// values of an earlier use: the caller sets what it needs.
template <class T, uint32_t N>
T* XContainerEntryPool<T, N>::Take() {
  if (!m_pCurrent) Init();
  if (m_nUsed == N) {
    if (!m_pCurrent->m_pNext) m_pCurrent->m_pNext = NewChunk();
    ZYM_ASSERT(m_pCurrent->m_pNext != nullptr);
    m_pCurrent = m_pCurrent->m_pNext;
    m_nUsed = 0;
  }
  return &m_pCurrent->Entries()[m_nUsed++];
}

template <class T, uint32_t N>
void XContainerEntryPool<T, N>::Rewind() {
  // Chunks and entries are kept for reuse, so the next Take returns the first entry again and its
  // new user overwrites it. Pointers taken before this call must no longer be relied on.
  m_pCurrent = m_pFirst;
  m_nUsed = 0;
}

template <class T, uint32_t N>
void XContainerEntryPool<T, N>::UpdateContainerIds(uint16_t id) {
  for (Chunk* pChunk = m_pFirst; pChunk; pChunk = pChunk->m_pNext) {
    T* pEntries = pChunk->Entries();
    for (uint32_t i = 0; i < N; ++i) {
      // New chunks are appended with the id current at that time, so the oldest ids are at the
      // front. If an entry there has the new id already, the ones behind it have it too.
      if (pEntries[i].GetContainerId() == id) return;
      pEntries[i].SetContainerId(id);
    }
  }
}

template <class T, uint32_t N>
uint32_t XContainerEntryPool<T, N>::GetChunkCount() const {
  uint32_t count = 0;
  for (const Chunk* pChunk = m_pFirst; pChunk; pChunk = pChunk->m_pNext) ++count;
  return count;
}

template <class T, uint32_t N>
uint32_t XContainerEntryPool<T, N>::GetCurrentChunkIndex() const {
  uint32_t index = 0;
  for (const Chunk* pChunk = m_pFirst; pChunk && pChunk != m_pCurrent; pChunk = pChunk->m_pNext) ++index;
  return index;
}

// The pool's members are defined in this source file, so each entry type and chunk size in use
// needs an explicit instantiation here.
template class XContainerEntryPool<XMatrixEntry, XCullSortAction::kMatrixChunkSize>;
template class XContainerEntryPool<XProjectionMatrixEntry, XCullSortAction::kProjectionChunkSize>;

// ---- Container id changes

namespace {

// Keeps the ids in the pools of every live cull-sort action in step with
// the class table: a new container class can renumber the classes.
class CullSortEventHelper : public sigslot::has_slots<sigslot::single_threaded> {
 public:
  void OnNewContainer(unsigned int) { UpdateAll(); }
  void OnContainerIdsChanged() { UpdateAll(); }

 private:
  static void UpdateAll() {
    // Goes through the live instances of the action class. The list holds root-base pointers,
    // hence the cast in two steps through XActionBase.
    for (Zym_IdObjectRootBase* p = XCullSortAction::c_class.GetFirstInstance(); p; p = ZymClass::GetNextInstance(p))
      static_cast<XCullSortAction*>(static_cast<XActionBase*>(p))->UpdateProxyContainerIds();
  }
};

// Lives until the process exits, like the connection it holds.
CullSortEventHelper* l_pEventHelper = nullptr;

void ConnectEventHelper() {
  if (!l_pEventHelper) l_pEventHelper = new CullSortEventHelper;
  // The container unit's clean-up drops every receiver; a later action
  // connects the helper again.
  if (l_pEventHelper->senders().empty()) {
    XContainerEvents& events = XContainerEvents::GetInstance();
    events.NewContainerSignal.connect(l_pEventHelper, &CullSortEventHelper::OnNewContainer);
    events.ContainerIdChangedSignal.connect(l_pEventHelper, &CullSortEventHelper::OnContainerIdsChanged);
  }
}

// Whether a depth sorts before another in ascending order; a NaN depth
// (a broken bound) sorts last, so that the order stays a strict weak one.
bool DepthLess(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

}  // namespace

// The pool entries carry the class id they were built with, and a renumbering of the classes would
// leave them with a stale one.
void XCullSortAction::UpdateProxyContainerIds() {
  m_matrixPool.UpdateContainerIds(XMatrixEntry::c_class.GetId());
  m_projectionPool.UpdateContainerIds(XProjectionMatrixEntry::c_class.GetId());
}

// ---- Shape entries

bool XCullSortAction::ShapeEntry::Compare(const ShapeEntry* a, const ShapeEntry* b) {
  // Equal keys fall back on the filing number. std::sort is not stable, and this keeps such shapes
  // in the order in which the traversal met them.
  if (a->m_nKey != b->m_nKey) return a->m_nKey < b->m_nKey;
  return a->m_nFiled < b->m_nFiled;
}

// Ascending view-space z: a shape at -10 comes before one at -2, which is back to front where the
// view looks along negative z. Equal depths, or two NaN depths, fall through to the filing order.
bool XCullSortAction::ShapeEntry::CompareZ_BF(const ShapeEntry* a, const ShapeEntry* b) {
  if (DepthLess(a->m_fDepth, b->m_fDepth)) return true;
  if (DepthLess(b->m_fDepth, a->m_fDepth)) return false;
  return a->m_nFiled < b->m_nFiled;
}

bool XCullSortAction::ShapeEntry::CompareZ_FB(const ShapeEntry* a, const ShapeEntry* b) {
  const bool bNanA = std::isnan(a->m_fDepth);
  const bool bNanB = std::isnan(b->m_fDepth);
  // With exactly one NaN, a comes first if b is the NaN one. The descending order cannot be had by
  // swapping the arguments of the ascending test, as that would put NaN depths first.
  if (bNanA != bNanB) return bNanB;
  if (!bNanA && a->m_fDepth != b->m_fDepth) return a->m_fDepth > b->m_fDepth;
  return a->m_nFiled < b->m_nFiled;
}

// ---- Construction

XCullSortAction::XCullSortAction() {
  // The classes are initialised before the pools below build their entries, because each entry
  // takes its id from its class.
  ZymClassManager::InitClass(&XDisplayList::c_class);
  ZymClassManager::InitClass(&XMatrixEntry::c_class);
  ZymClassManager::InitClass(&XProjectionMatrixEntry::c_class);
  ConnectEventHelper();

  m_pDisplayList = ZymCreate<XDisplayList>();
  // The bins start as 0 front to back, 1 by key and 2 back to front. The callback arrays have one
  // slot per bin and must be resized along with the bins.
  m_bins.resize(3);
  m_bins[0].m_eSortMode = kBinSortFrontToBack;
  m_bins[1].m_eSortMode = kBinSortKey;
  m_bins[2].m_eSortMode = kBinSortBackToFront;
  for (ShapeBin& bin : m_bins) bin.m_entries.reserve(64);
  m_scenePrepCallbacks.SetSize(3);
  m_sceneCleanupCallbacks.SetSize(3);
  m_matrixPool.Init();
  m_projectionPool.Init();
}

XCullSortAction::~XCullSortAction() = default;

// ---- Common action operations

int32_t XCullSortAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

// Sets the state of one traversal and leaves the results of earlier ones alone, so that several
// scenes can be gathered before GetResult. A camera must have been set.
int32_t XCullSortAction::Start(XContainer*) {
  ZYM_ASSERT(m_pCamera.Get() != nullptr);
  m_nInsideDroppedBin = 0;
  m_bUpdateSkeletons = true;
  m_bSecondGroupFlag = true;
  // A pointer into the camera and not a copy: the camera must outlive the traversal and keep its
  // view unchanged during it.
  m_pCurrentMatrix = &m_pCamera->GetView();
  m_nPlaneMask = m_bCullMode ? 0xFFFFFFFFu : 0u;
  m_nMatrixGeneration = 0;
  // Differs from the generation above on purpose: the first shape of this traversal then files a
  // matrix entry of its own and does not share the last one of an earlier traversal.
  m_nEmittedGeneration = 0xFFFFFFFFu;
  m_pCurrentMatrixEntry = nullptr;

  const XMatrix4& projection = m_pCamera->GetProjection();
  ExtractPlanes(projection);
  m_bFrustumSymmetric = m_pCamera->GetFrustum().IsSymmetric();

  // One entry per distinct projection of the frame, found by the exact
  // bytes of the matrix.
  uint32_t index = 0;
  // Two traversals with the same projection share one index; a third with another projection gets
  // index 1. As bytes are compared, 0.0 and -0.0 count as different, which costs an extra entry
  // but does no harm to the drawing.
  for (; index < m_projectionEntries.size(); ++index)
    if (std::memcmp(&m_projectionEntries[index]->GetMatrix(), &projection, sizeof(XMatrix4)) == 0) break;
  if (index == m_projectionEntries.size()) {
    // The shape entries keep 6 bits of the index: a 65th projection would
    // draw its shapes with another scene's projection.
    ZYM_ASSERT(index < kMaxProjections);
    XProjectionMatrixEntry* pEntry = m_projectionPool.Take();
    pEntry->SetMatrix(projection);
    m_projectionEntries.push_back(pEntry);
  }
  m_nCurrentProjectionIndex = index;
  return 0;
}

int32_t XCullSortAction::Finish(XContainer*) {
  // This is what makes the next GetResult sort the bins and build the list.
  m_bFinished = true;
  return 0;
}

ZRESULT XCullSortAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XCullSortAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

// ---- Configuration

ZRESULT XCullSortAction::Initialize(unsigned count) {
  if (m_eDisplayListType == kDisplayListFiltered) {
    XDisplayList* pList = static_cast<XDisplayList*>(m_pDisplayList.Get());
    pList->GetChildren().Edit(2 * count, kZymEditMF_Discard);
  } else {
    ZYM_ASSERT(m_eDisplayListType == kDisplayListUnfiltered);
  }
  return ZYM_OK;
}

ZRESULT XCullSortAction::SetCamera(IXCamera* pCamera, unsigned index) {
  ZYM_ASSERT(index == 0);
  m_pCamera = pCamera;
  return ZYM_OK;
}

IXCamera* XCullSortAction::GetCamera(unsigned index) {
  ZYM_ASSERT(index == 0);
  return m_pCamera.Get();
}

ZRESULT XCullSortAction::SetDisplayListType(DisplayListTypeEnum type) {
  // Asking for the current type keeps the list object; a change of type replaces it, and callers
  // have to fetch the new one.
  if (type != m_eDisplayListType) {
    if (type == kDisplayListFiltered)
      m_pDisplayList = ZymCreate<XDisplayList>();
    else
      m_pDisplayList = ZymCreate<XUnfilteredDisplayList>();
    m_eDisplayListType = type;
  }
  return ZYM_OK;
}

// Only the filtered list is ever built, so that is what is reported.
DisplayListTypeEnum XCullSortAction::GetDisplayListType() { return kDisplayListFiltered; }

// Bins, prep callbacks and cleanup callbacks are resized together because the list builder indexes
// them with the same number. The default bins are not adjusted: a default that is now beyond the
// last bin makes AddShape leave its shapes out.
ZRESULT XCullSortAction::SetBinCount(unsigned count) {
  m_bins.resize(count);
  m_scenePrepCallbacks.SetSize(count);
  m_sceneCleanupCallbacks.SetSize(count);
  for (ShapeBin& bin : m_bins) bin.m_entries.reserve(16);
  return ZYM_OK;
}

ZRESULT XCullSortAction::SetBinSortMode(unsigned bin, BinSortEnum mode) {
  ZYM_ASSERT(bin < m_bins.size());
  m_bins[bin].m_eSortMode = mode;
  return ZYM_OK;
}

BinSortEnum XCullSortAction::GetBinSortMode(unsigned bin) {
  ZYM_ASSERT(bin < m_bins.size());
  return m_bins[bin].m_eSortMode;
}

ZRESULT XCullSortAction::SetDefaultBin(GeomClassEnum geomClass, unsigned bin) {
  ZYM_ASSERT(geomClass <= kGeomClassTransparent);
  ZYM_ASSERT(bin < m_bins.size());
  // Default bins are kept in 8 bits, so the bins from 0 to 255 can be chosen.
  m_nDefaultBins[geomClass] = (uint8_t)bin;
  return ZYM_OK;
}

ZRESULT XCullSortAction::SetCullMode(bool bCull) {
  // Takes effect at the next Start, which derives the initial plane mask from it.
  m_bCullMode = bCull;
  return ZYM_OK;
}

unsigned XCullSortAction::GetDefaultBin(GeomClassEnum geomClass) {
  ZYM_ASSERT(geomClass <= kGeomClassTransparent);
  return m_nDefaultBins[geomClass];
}

ZRESULT XCullSortAction::SetTime(float time) {
  m_fTime = time;
  return ZYM_OK;
}

ZRESULT XCullSortAction::SetScenePrepCallback(unsigned bin, XSceneFunc* pFunc) {
  ZYM_ASSERT(bin < m_scenePrepCallbacks.GetCount());
  m_scenePrepCallbacks.Assign(bin, pFunc);
  return ZYM_OK;
}

ZRESULT XCullSortAction::SetSceneCleanupCallback(unsigned bin, XSceneFunc* pFunc) {
  ZYM_ASSERT(bin < m_sceneCleanupCallbacks.GetCount());
  m_sceneCleanupCallbacks.Assign(bin, pFunc);
  return ZYM_OK;
}

// ---- Frustum

void XCullSortAction::ExtractPlanes(const XMatrix4& projection) {
  const float* m = &projection.m11;
  // Row r, column c is m[4r + c]; each plane combines the fourth column
  // with one of the first three.
  static const struct {
    int column;
    float sign;
  } kPlanes[6] = {{0, 1.0f}, {0, -1.0f}, {1, -1.0f}, {1, 1.0f}, {2, 1.0f}, {2, -1.0f}};
  for (int i = 0; i < 6; ++i) {
    int c = kPlanes[i].column;
    float s = kPlanes[i].sign;
    XPlane& p = m_planes[i];
    // Relies on the sixteen floats of the matrix lying row after row without gaps from m11.
    p.a = m[3] + s * m[c];
    p.b = m[7] + s * m[4 + c];
    p.c = m[11] + s * m[8 + c];
    p.d = m[15] + s * m[12 + c];
    p.Normalize();
  }
}

// Every bound counts as wholly inside: nothing below is tested any more
// and no node is culled by its bounds.
int32_t XCullSortAction::Contains(const XBoundSphere*) {
  m_nPlaneMask = 0;
  return 2;
}

// ---- Filing

bool XCullSortAction::IsDroppedBin(uint32_t bin) const {
  // A number beyond the configured bins is not reported as dropped, although AddShape leaves its
  // shapes out as well.
  return bin < m_bins.size() && m_bins[bin].m_eSortMode == kBinSortDropped;
}

// Files a shape with the indices of its matrix and projection, its sort key and its depth. The
// matrix entry is created here, at the first shape that needs it, so matrices without shapes below
// them take no entry.
void XCullSortAction::AddShape(uint32_t bin, XNode* pNode) {
  // A bin number from data beyond the configured bins has nowhere to go:
  // the shape is left out like one of a dropped bin.
  if (bin >= m_bins.size()) return;
  ShapeBin& shapeBin = m_bins[bin];
  if (shapeBin.m_eSortMode == kBinSortDropped) return;

  // Either six bits, as many as there are frustum planes, or none when bounds are no longer being
  // tested.
  uint16_t clip = m_nPlaneMask != 0 ? 0x3F : 0;
  if (m_nMatrixGeneration != m_nEmittedGeneration) {
    XMatrixEntry* pEntry = m_matrixPool.Take();
    pEntry->SetMatrix(*m_pCurrentMatrix);
    pEntry->SetFrustumIntersectionMask(clip);
    m_matrixEntries.push_back(pEntry);
    m_pCurrentMatrixEntry = pEntry;
    m_nEmittedGeneration = m_nMatrixGeneration;
  } else if (m_pCurrentMatrixEntry) {
    // Shapes under one matrix share its entry, so the entry gathers the union of their masks: one
    // shape with 0 and another with 0x3F leave 0x3F.
    m_pCurrentMatrixEntry->SetFrustumIntersectionMask(m_pCurrentMatrixEntry->GetFrustumIntersectionMask() | clip);
  }

  // Plain pool memory with no constructor run, so each member is assigned below; a member added to
  // ShapeEntry needs its assignment here too.
  ShapeEntry* pEntry = static_cast<ShapeEntry*>(m_shapeEntryPool.Malloc(sizeof(ShapeEntry)));
  if (!pEntry) {
    zyMemOutOfResource(kOutOfMemory);
    return;
  }
  switch (shapeBin.m_eSortMode) {
    case kBinSortKey:
      pEntry->m_fDepth = 0.0f;
      break;
    case kBinSortBackToFront:
    case kBinSortFrontToBack: {
      XMatrix43 m;
      // The depth is the z of the bound's centre after the current matrix, which starts as the
      // camera's view. The size of the bound plays no part in the order.
      m.SetFromMatrix(*m_pCurrentMatrix);
      const XBoundSphere& bounds = pNode->GetBounds();
      XVector3 centre = {bounds.x, bounds.y, bounds.z};
      XVector3 eye;
      eye.Transform(centre, m);
      pEntry->m_fDepth = eye.z;
      break;
    }
    default:
      // Not read for unsorted bins.
      pEntry->m_fDepth = 0.0f;
      break;
  }
  // The entries keep 16 bits of the matrix index.
  ZYM_ASSERT(m_matrixEntries.size() - 1 <= 0xFFFF);
  // The last entry belongs to the current matrix: it was either added above or shared because the
  // generation had not changed.
  pEntry->m_nMatrixIndex = (uint16_t)(m_matrixEntries.size() - 1);
  pEntry->m_nProjectionIndex = (uint8_t)(m_nCurrentProjectionIndex % kMaxProjections);
  pEntry->m_pShape = pNode;
  pEntry->m_nKey = m_nCurrentSortKey;
  // The position within this bin, which serves as the tie-breaker of the sort.
  pEntry->m_nFiled = (uint32_t)shapeBin.m_entries.size();
  shapeBin.m_entries.push_back(pEntry);
}

// ---- Result

ZRESULT XCullSortAction::Reset() {
  m_matrixPool.Rewind();
  m_projectionPool.Rewind();
  m_matrixEntries.clear();
  m_projectionEntries.clear();
  m_shapeEntryPool.Reset();
  for (ShapeBin& bin : m_bins) bin.m_entries.clear();
  m_bFinished = false;
  m_nCurrentSortKey = 0;
  return ZYM_OK;
}

void XCullSortAction::SortBins() {
  for (ShapeBin& bin : m_bins) {
    std::vector<ShapeEntry*>& entries = bin.m_entries;
    switch (bin.m_eSortMode) {
      case kBinSortKey:
        std::sort(entries.begin(), entries.end(), &ShapeEntry::Compare);
        break;
      case kBinSortBackToFront:
        std::sort(entries.begin(), entries.end(), &ShapeEntry::CompareZ_BF);
        break;
      case kBinSortFrontToBack:
        std::sort(entries.begin(), entries.end(), &ShapeEntry::CompareZ_FB);
        break;
      // Shapes of an unsorted bin stay in filing order.
      case kBinSortNone:
      case kBinSortDropped:
        break;
      default:
        ZYM_ASSERT(!"unknown bin sort mode");
    }
  }
}

XContainer* XCullSortAction::GetResult() {
  // The builder clears the flag, so a second call without a new traversal returns the list as it
  // was built.
  if (!m_bFinished) return m_pDisplayList.Get();
  SortBins();
  ZYM_ASSERT(m_eDisplayListType == kDisplayListFiltered);
  return BuildFilteredList();
}

XContainer* XCullSortAction::BuildFilteredList() {
  size_t capacity = 0;
  // An upper bound: a shape writes at most a projection, a matrix and itself, and a bin at most
  // two callbacks. Three bins with 10 shapes in total reserve 4 * 10 + 3 * 2 = 46 slots.
  for (const ShapeBin& bin : m_bins) capacity += 4 * bin.m_entries.size() + 2;
  ZYM_ASSERT(capacity <= 0x1FFFFFFF);

  XContainer* pContainer = m_pDisplayList.Get();
  ZYM_ASSERT(pContainer != nullptr && pContainer->GetClass() == &XDisplayList::c_class);
  XDisplayList* pList = static_cast<XDisplayList*>(pContainer);
  void** pOut = pList->GetChildren().Edit((uint32_t)capacity, kZymEditMF_Discard);

  size_t written = 0;
  auto write = [&](XContainer* p) {
    ZYM_ASSERT(written < capacity);
    // Plain pointers are stored without taking a reference, so the shapes and pool entries must
    // stay alive for as long as the list is used.
    pOut[written++] = p;
  };
  // Unset until the first shape; kept from one bin to the next.
  uint32_t previousProjection = 0xFFFFFFFFu;
  uint32_t previousMatrix = 0xFFFFFFFFu;
  for (uint32_t b = 0; b < m_bins.size(); ++b) {
    // Written even if the bin holds no shapes, as is the cleanup callback below.
    if (XSceneFunc* pPrep = m_scenePrepCallbacks[b]) write(pPrep);
    for (const ShapeEntry* pEntry : m_bins[b].m_entries) {
      uint32_t projection = pEntry->m_nProjectionIndex;
      uint32_t matrix = pEntry->m_nMatrixIndex;
      ZYM_ASSERT(projection < m_projectionEntries.size());
      ZYM_ASSERT(matrix < m_matrixEntries.size());
      if (projection != previousProjection) {
        write(m_projectionEntries[projection]);
        previousProjection = projection;
      }
      if (matrix != previousMatrix) {
        write(m_matrixEntries[matrix]);
        previousMatrix = matrix;
      }
      write(pEntry->m_pShape);
    }
    if (XSceneFunc* pCleanup = m_sceneCleanupCallbacks[b]) write(pCleanup);
  }
  // Cuts the array from the reserved capacity to the entries written, this time without the
  // discard flag because the contents must survive.
  pList->GetChildren().Edit((uint32_t)written, 0);
  m_bFinished = false;
  return pList;
}

// ---- Per-class methods

namespace {

XCullSortAction* CullSort(XActionBase* pAction) { return static_cast<XCullSortAction*>(pAction); }

// The method the action binds to the class's base class.
int32_t RunInherited(XActionBase* pAction, const ZymClass& cls, XContainer* pContainer) {
  // The class is passed in by the caller and not read from the container. For a container of a
  // derived class, its own base could lead straight back to the calling method.
  return ZymActionDispatchAs(pAction, cls.GetBase(), pContainer);
}

}  // namespace

int32_t ZymCullSortGroup(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  XGroup* pGroup = static_cast<XGroup*>(pContainer);
  uint8_t flags = pGroup->GetContainerFlags();
  if (flags & kContainerFlag_Inactive) return 0;

  // Saved before Contains, which clears the mask in the action; the saved value is put back for
  // the group's siblings.
  uint32_t planeMask = a->m_nPlaneMask;
  if (planeMask != 0 && a->Contains(&pGroup->GetBounds()) == 0) return 0;

  bool bUpdateSkeletons = a->m_bUpdateSkeletons;
  bool bSecondGroupFlag = a->m_bSecondGroupFlag;
  // The two container flags can switch a setting off for the subtree but not on again, so a nested
  // group cannot undo what a group above it has switched off.
  if (flags & 0x20) a->m_bUpdateSkeletons = false;
  if (flags & 0x40) a->m_bSecondGroupFlag = false;

  int32_t r;
  if (XCore* pCore = pGroup->GetCore()) {
    // Set directly before the dispatch, as a core does not know its group and the matrix method
    // takes the children from here.
    a->m_pParentNode = pGroup;
    r = a->Dispatch(pCore);
  } else {
    r = ZymActionDispatchChildren(a, pGroup);
  }

  a->m_nPlaneMask = planeMask;
  a->m_bUpdateSkeletons = bUpdateSkeletons;
  a->m_bSecondGroupFlag = bSecondGroupFlag;
  return r;
}

int32_t ZymCullSortInteriorNode(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchChildren(pAction, static_cast<XInteriorNode*>(pContainer));
}

// Applies the matrix core to the children of its group. The local matrix is the left factor, so
// with row vectors a point goes through it first and through the parent's matrix next. The class
// test for view alignment is exact, so a class derived from XViewPlaneAlignTransform would not be
// aligned.
int32_t ZymCullSortMatrix(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  XMatrix* pMatrix = static_cast<XMatrix*>(pContainer);
  XMatrix4 current;
  current.Multiply(pMatrix->GetMatrix(), *a->m_pCurrentMatrix);
  if (pMatrix->GetClass() == &XViewPlaneAlignTransform::c_class) {
    // Keep the position, drop the rotation: the subtree faces the view.
    const XVector3& scale = static_cast<XTransform*>(pMatrix)->GetScale();
    current.m11 = scale.x;
    current.m12 = 0.0f;
    current.m13 = 0.0f;
    current.m21 = 0.0f;
    current.m22 = scale.y;
    current.m23 = 0.0f;
    current.m31 = 0.0f;
    current.m32 = 0.0f;
    current.m33 = scale.z;
  }
  const XMatrix4* pPrevious = a->m_pCurrentMatrix;
  // Points at a local variable, so it has to be put back before this method returns.
  a->m_pCurrentMatrix = &current;
  ++a->m_nMatrixGeneration;

  // The group that holds this core; none when the core is walked alone.
  XContainer* pParent = a->m_pParentNode;
  int32_t r = pParent ? ZymActionDispatchChildren(a, static_cast<XInteriorNode*>(pParent)) : 0;

  // The second step of the generation separates the shapes that follow from the subtree's entry. A
  // shape before, inside and after the subtree sees generations 0, 1 and 2 and gets three matrix
  // entries, although the first and the last have equal contents.
  a->m_pCurrentMatrix = pPrevious;
  ++a->m_nMatrixGeneration;
  return r;
}

int32_t ZymCullSortShape(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  uint32_t bin;
  // After the shift, 1 means the transparent default bin and 3 means bin 0 whatever bin selectors
  // are in force; the remaining values count as opaque.
  switch ((pShape->GetFlags() & XShape::kTransparencyMask) >> 1) {
    case 1:
      bin = a->m_nDefaultBins[kGeomClassTransparent];
      break;
    case 3:
      bin = 0;
      break;
    default:
      bin = a->m_nDefaultBins[kGeomClassOpaque];
      break;
  }
  // Shapes filed here share key 0, so in a key-sorted bin the filing number decides and they keep
  // the order of the traversal.
  a->m_nCurrentSortKey = 0;
  a->AddShape(bin, pShape);
  return 0;
}

// Replaces the default bins for the subtree and restores them afterwards. If the new opaque bin is
// a dropped one, the marker makes selectors and modifiers further down leave the bins alone, so
// they cannot bring their shapes back into a drawn bin.
int32_t ZymCullSortBinSelector(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  if (a->m_nInsideDroppedBin) return RunInherited(pAction, XBinSelector::c_class, pContainer);

  XBinSelector* pSelector = static_cast<XBinSelector*>(pContainer);
  XCullSortAction::BinSelectorEntry saved = {{a->m_nDefaultBins[0], a->m_nDefaultBins[1]}};
  a->m_binSelectorStack.push_back(saved);
  a->m_nDefaultBins[kGeomClassOpaque] = pSelector->GetOpaqueBin();
  a->m_nDefaultBins[kGeomClassTransparent] = pSelector->GetTransparentBin();

  int32_t r;
  if (a->IsDroppedBin(a->m_nDefaultBins[kGeomClassOpaque])) {
    a->m_nInsideDroppedBin = 1;
    r = RunInherited(pAction, XBinSelector::c_class, pContainer);
    // Zero is the value on entry, since the method returns early when the marker is set.
    a->m_nInsideDroppedBin = 0;
  } else {
    r = RunInherited(pAction, XBinSelector::c_class, pContainer);
  }

  // Nested selectors and modifiers pop what they push, so the top is this call's own entry. It is
  // read before the pop, which ends the life of the reference.
  const XCullSortAction::BinSelectorEntry& top = a->m_binSelectorStack.back();
  a->m_nDefaultBins[0] = top.m_nDefaultBins[0];
  a->m_nDefaultBins[1] = top.m_nDefaultBins[1];
  a->m_binSelectorStack.pop_back();
  return r;
}

// Shifts the default bins for the subtree, relative to those in force, so nested modifiers add up.
// A result beyond the configured bins makes AddShape leave the shapes out.
int32_t ZymCullSortBinModifier(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  if (a->m_nInsideDroppedBin) return RunInherited(pAction, XBinModifier::c_class, pContainer);

  XBinModifier* pModifier = static_cast<XBinModifier*>(pContainer);
  XCullSortAction::BinSelectorEntry saved = {{a->m_nDefaultBins[0], a->m_nDefaultBins[1]}};
  a->m_binSelectorStack.push_back(saved);
  // Bin numbers are 8 bits wide: the sums wrap.
  a->m_nDefaultBins[kGeomClassOpaque] = (uint8_t)(a->m_nDefaultBins[kGeomClassOpaque] + pModifier->GetOpaqueModifier());
  // For example, a sum of 257 is stored as 1.
  a->m_nDefaultBins[kGeomClassTransparent] =
      (uint8_t)(a->m_nDefaultBins[kGeomClassTransparent] + pModifier->GetTransparentModifier());

  int32_t r = RunInherited(pAction, XBinModifier::c_class, pContainer);

  const XCullSortAction::BinSelectorEntry& top = a->m_binSelectorStack.back();
  a->m_nDefaultBins[0] = top.m_nDefaultBins[0];
  a->m_nDefaultBins[1] = top.m_nDefaultBins[1];
  a->m_binSelectorStack.pop_back();
  return r;
}

// Walks the skeleton before the children, so that the bones have their transforms for this
// traversal by the time the skin's shapes are filed. Below a group that has switched the updates
// off, the bones keep the transforms they had.
int32_t ZymCullSortSkin(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  XSkin* pSkin = static_cast<XSkin*>(pContainer);
  if (XNode* pSkeleton = pSkin->GetSkeleton(); pSkeleton && a->m_bUpdateSkeletons) {
    uint32_t planeMask = a->m_nPlaneMask;
    // No bounds are tested in the skeleton, since a bone that was skipped would keep an old
    // transform while the skin still needs it.
    a->m_nPlaneMask = 0;
    a->Dispatch(pSkeleton);
    a->m_nPlaneMask = planeMask;
  }
  return ZymActionDispatchChildren(a, pSkin);
}

int32_t ZymCullSortBone(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  XBone* pBone = static_cast<XBone*>(pContainer);
  XMatrix4 transform;
  // The current matrix is not replaced for the children: a child bone multiplies its own pose by
  // the same matrix, so poses are relative to the space around the skeleton and not to the parent
  // bone.
  transform.Multiply(pBone->GetPoseMatrix(), *a->m_pCurrentMatrix);
  pBone->SetTransform(transform);
  return ZymActionDispatchChildren(a, pBone);
}

int32_t ZymCullSortDetailSwitch(XActionBase* pAction, XContainer* pContainer) {
  XCullSortAction* a = CullSort(pAction);
  // The current matrix goes along so that the choice of detail can take the place of the object in
  // the view into account.
  return ZymDoDetailSwitch(a, static_cast<XDetailSwitch*>(pContainer), *a->m_pCurrentMatrix);
}
