/*
 * Manages the scenes, instance pools and update lists of the graphical resources. The constructor
 * builds a bin selector with one interior node for each scene and sizes the pools from the
 * settings; Initialise then lays out the sort bins on the cull-sort action, after which
 * descriptors can be looked up and instances created. Update flushes the resource sections and
 * walks the registered instances, putting off any unregistering until the walk is over. Cleanup
 * unloads, checks for instances still taken and empties the pools; the destructor runs it before
 * logging the statistics.
 */
#include "Xrm/XGraphicalResourceManager.h"

#include <algorithm>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "XBase/ZymConfig.h"
#include "XS/IXCullSortAction.h"
#include "XS/XInteriorNode.h"
#include "Xrm/XInstancePool.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_SINGLETON_CLASS(XGraphicalResourceManager, XGraphicalResourceManager, Xrm, kCategory_Singleton, 0xD22C035C,
                           0xEE5A, 0x42E1, 0xB2BF, 0x3362943DBE5B);
ZYM_INTERFACE_MAP(XGraphicalResourceManager, ZYM_INTERFACE(IXGraphicalResourceManager), ZYM_INTERFACE(IXTypedObject));

XGraphicalResourceManager* XGraphicalResourceManager::c_pInstance = nullptr;
ZymPtr<XBinSelector> XGraphicalResourceManager::c_pSceneRoots[kMaxScenes];

namespace {

XGraphicalResourceManager::ClockFn g_pClock = &ZymGetSystemTime;

// The settings that size the pools, by resource type.
const char* const kPoolSettings[kResourceDescriptorType_Base] = {
    "GRM.MaxBitmaps",      "GRM.MaxMeshes", "GRM.MaxCustom", "GRM.MaxSpriteSets",
    "GRM.MaxParticleSets", "GRM.MaxText",   "GRM.MaxNulls",
};

// The peak-count lines written at destruction, by resource type.
const char* const kPeakLabels[kResourceDescriptorType_Base] = {
    "GRM: Max Bitmaps        = ", "GRM: Max Meshes         = ", "GRM: Max Custom Meshes  = ",
    "GRM: Max Sprite Sets    = ", "GRM: Max Particle Sets  = ", "GRM: Max Text Resources = ",
    "GRM: Max Nulls          = ",
};

void CheckType(ResourceDescriptorTypeEnum type) { ZYM_ASSERT(type < kResourceDescriptorType_Base); }

}  // namespace

XGraphicalResourceManager::ClockFn XGraphicalResourceManager::SetClock(ClockFn pClock) {
  ClockFn pOld = g_pClock;
  g_pClock = pClock ? pClock : &ZymGetSystemTime;
  return pOld;
}

XGraphicalResourceManager* ZymGetGrm() { return ZymGetSingleton<XGraphicalResourceManager>(); }

XGraphicalResourceManager::XGraphicalResourceManager() {
  ZYM_ASSERT(c_pInstance == nullptr);
  c_pInstance = this;
  XResourceTable::ClearSections();

  for (unsigned s = 0; s < kMaxScenes; ++s) {
    ZymPtr<XInteriorNode> pNode(ZymCreate<XInteriorNode>());
    char name[32];
    std::snprintf(name, sizeof(name), "Scene Bin %u", s);
    pNode->SetName(XString(name));
    c_pSceneRoots[s] = ZymCreate<XBinSelector>();
    XBinSelector* pRoot = c_pSceneRoots[s].Get();
    // The selector's children become exactly the scene's node.
    ZymMF<XNode*>& children = pRoot->GetChildren();
    if (children.GetCount() != 0) children.Remove(0, children.GetCount());
    children.Append(pNode.Get());
    // Scene s has the bin pair 2s and 2s + 1: scene 3 puts opaque geometry in bin 6 and
    // transparent geometry in bin 7. Initialise and EnableSceneSorting assume the same pairing.
    pRoot->SetOpaqueBin((uint8_t)(2 * s));
    pRoot->SetTransparentBin((uint8_t)(2 * s + 1));
    m_bSceneCulling[s] = 1;
  }

  SetBundleNames(nullptr, nullptr, false);
  XResourceTable::ClearStatistics();
  SetSceneRenderRange(0, kMaxScenes - 1);

  // SetMaxInstances refuses to run once the manager is initialised, so the settings are read here.
  // A setting that cannot be read leaves its pool's size as it is.
  for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type) {
    uint32_t value = 0;
    if (ZymGetInternalConfigVar(kPoolSettings[type], &value) >= 0)
      SetMaxInstances((ResourceDescriptorTypeEnum)type, (unsigned short)value);
  }
}

XGraphicalResourceManager::~XGraphicalResourceManager() {
  // Cleanup sets the pools to size 0, so the sizes for the closing log lines are taken first.
  unsigned short sizes[kResourceDescriptorType_Base];
  for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type)
    sizes[type] = GetMaxInstances((ResourceDescriptorTypeEnum)type);
  Cleanup();

  uint32_t searches = g_uTotalCacheHits + g_uTotalCacheMisses;
  uint32_t average = g_uAvailableResourceHashMisses ? g_uTotalHashMissLength / g_uAvailableResourceHashMisses : 0;
  // 30 hits and 10 misses give 75 percent; with no searches at all the rate is given as 100, which
  // avoids dividing by zero.
  float hitPercent = searches ? (float)g_uTotalCacheHits * 100.0f / (float)searches : 100.0f;
  g_Global_LogContext.Message() << "GRM: Number of resource searches : " << searches << "\n";
  g_Global_LogContext.Message() << "GRM: Number of resource hash misses : " << g_uAvailableResourceHashMisses
                                << "( max resources = " << g_uMaxAvailableResources << ")\n";
  g_Global_LogContext.Message() << "GRM: Longest resource hash miss : " << g_uLongestResourceHashMiss << "\n";
  g_Global_LogContext.Message() << "GRM: Average hash miss length : " << average << "\n";
  g_Global_LogContext.Message() << "GRM: Cache Hit Percentage : " << hitPercent << "%\n";
  for (unsigned type = 0; type < kResourceDescriptorType_Base; ++type)
    g_Global_LogContext.Message() << kPeakLabels[type] << m_nPeak[type] << "\t(Set to " << sizes[type] << ")"
                                  << "\r\n";

  // The scene roots have to outlast Cleanup, because a graph-based instance released there looks
  // up its scene's node through c_pInstance.
  for (unsigned s = 0; s < kMaxScenes; ++s) c_pSceneRoots[s] = nullptr;
  c_pInstance = nullptr;
}

ZRESULT XGraphicalResourceManager::Initialise(IXCullSortAction* pCullSort) {
  ZYM_ASSERT(pCullSort != nullptr);
  if (IsInitialised()) {
    // A second call keeps what lives: the pools with their sizes and taken
    // instances, the loaded resources the instances point at, and the
    // update lists they are registered in. A full Cleanup would size the
    // pools to 0 (the settings are read only at construction, so they
    // would stay empty) and stop on every live instance. Only the sections
    // already marked for unloading that are empty go now; then the bins
    // are laid out again on the given action.
    ZRESULT r = FlushSections();
    if (r < 0) return r;
  }
  m_nFlags |= kFlagInitialised;
  m_table.SetInitialised(true);
  m_pCullSort = pCullSort;
  pCullSort->SetBinCount(kBinCount);
  pCullSort->SetDefaultBin(kGeomClassOpaque, 0);
  pCullSort->SetDefaultBin(kGeomClassTransparent, 1);
  // Even bins take opaque geometry sorted by key, odd bins transparent geometry from back to
  // front, matching the pairs set in the constructor. A repeat call also overwrites the modes that
  // EnableSceneSorting set.
  for (unsigned bin = 0; bin < kInvisBin; ++bin)
    pCullSort->SetBinSortMode(bin, (bin & 1) ? kBinSortBackToFront : kBinSortKey);
  // XGraphBasedInstance hides a subtree in a sorted scene by sending it to this bin, so whatever
  // lands here has to be dropped.
  pCullSort->SetBinSortMode(kInvisBin, kBinSortDropped);
  return ZYM_OK;
}

ZRESULT XGraphicalResourceManager::ReInitialise() { return IsInitialised() ? ZYM_E_NOTIMPL : ZYM_E_FAIL; }

// Unloads and checks first, then tears down the lists and pools. Without an earlier Initialise the
// unloading and the instance checks are skipped, but the lists and pools are still cleared.
ZRESULT XGraphicalResourceManager::Cleanup() {
  if (IsInitialised()) {
    // The flush goes by these marks, so each section is marked before it runs.
    for (unsigned s = 0; s < XResourceTable::kMaxSections; ++s) DeleteWhenEmpty((uint8_t)s, true);
    FlushSections();
    // The particle-set pool is not part of the check.
    static const ResourceDescriptorTypeEnum kChecked[] = {
        kResourceDescriptorType_Bitmap,    kResourceDescriptorType_Mesh, kResourceDescriptorType_Custom,
        kResourceDescriptorType_SpriteSet, kResourceDescriptorType_Text, kResourceDescriptorType_Null,
    };
    // Taken instances are the size minus the free ones: a pool of 64 with 61 free adds 3. Any
    // remainder is logged by descriptor before the asserts further down stop on it.
    unsigned allocated = 0;
    for (ResourceDescriptorTypeEnum type : kChecked)
      allocated += (unsigned)(GetMaxInstances(type) - GetFreeInstances(type));
    if (allocated != 0) {
      g_Global_LogContext.Error()
          << "Some graphical instances were not freed before the Graphical Resource Manager was released:\n";
      unsigned cursor = 0;
      IXBaseResourceDescriptor* pDescriptor = nullptr;
      while (m_table.GetNextResource(cursor, pDescriptor)) {
        if (pDescriptor->GetInstanceCount() != 0)
          g_Global_LogContext.Error() << "  (" << pDescriptor->GetInstanceCount() << ") " << pDescriptor->GetName()
                                      << "\n";
      }
      FlushSections();
    }
    for (ResourceDescriptorTypeEnum type : kChecked) ZYM_ASSERT(GetMaxInstances(type) == GetFreeInstances(type));
    for (unsigned s = 0; s < XResourceTable::kMaxSections; ++s)
      ZYM_ASSERT(XResourceTable::c_uSectionInstanceCount[s] == 0);
  }
  // SetMaxInstances asserts that the manager is not initialised, so the flag has to go before the
  // pools are sized to 0.
  m_nFlags &= (uint8_t)~kFlagInitialised;
  m_table.SetInitialised(false);
  ClearResourceLists();
  // The update lists hold plain pointers, so an entry left here would point at an instance whose
  // pool is about to be emptied.
  ZYM_ASSERT(m_normal.empty());
  ZYM_ASSERT(m_pending.empty());
  ZYM_ASSERT(m_realtime.empty());
  static const ResourceDescriptorTypeEnum kOrder[] = {
      kResourceDescriptorType_Bitmap,      kResourceDescriptorType_Mesh, kResourceDescriptorType_Custom,
      kResourceDescriptorType_SpriteSet,   kResourceDescriptorType_Text, kResourceDescriptorType_Null,
      kResourceDescriptorType_ParticleSet,
  };
  for (ResourceDescriptorTypeEnum type : kOrder) SetMaxInstances(type, 0);
  return ZYM_OK;
}

ZRESULT XGraphicalResourceManager::RegisterScene(const XString& name, unsigned char scene) {
  if (scene >= kMaxScenes) {
    g_Global_LogContext.Error() << "ERROR! Couldn't register scene '" << name.c_str() << "': scene number "
                                << (unsigned)scene << " is not below " << kMaxScenes << ".\n";
    return ZYM_E_FAIL;
  }
  return m_registry.RegisterScene(name, scene);
}

IXBaseResourceDescriptor* XGraphicalResourceManager::GetResourceDescriptor(const char* const& pName) {
  ZYM_ASSERT(IsInitialised());
  return m_registry.FindDescriptor(pName);
}

ZRESULT XGraphicalResourceManager::SetMaxInstances(ResourceDescriptorTypeEnum type, unsigned short count) {
  CheckType(type);
  ZYM_ASSERT(!IsInitialised());
  XInstancePoolBase* pPool = XInstancePoolBase::GetPool(type);
  if (pPool) {
    ZYM_ASSERT(pPool->GetNumAllocated() == 0);
    pPool->SetSize(count);
  }
  return ZYM_OK;
}

unsigned short XGraphicalResourceManager::GetMaxInstances(ResourceDescriptorTypeEnum type) {
  CheckType(type);
  XInstancePoolBase* pPool = XInstancePoolBase::GetPool(type);
  return pPool ? pPool->GetSize() : 0;
}

unsigned short XGraphicalResourceManager::GetFreeInstances(ResourceDescriptorTypeEnum type) {
  CheckType(type);
  XInstancePoolBase* pPool = XInstancePoolBase::GetPool(type);
  return pPool ? pPool->GetAvailable() : 0;
}

unsigned short XGraphicalResourceManager::GetPeakInstances(ResourceDescriptorTypeEnum type) {
  CheckType(type);
  return m_nPeak[type];
}

ZRESULT XGraphicalResourceManager::CreateInstance(const char* const& pName, ZymPtr<IXResourceInstance>& out,
                                                  unsigned char scene, bool bRealtime) {
  ZYM_ASSERT(IsInitialised());
  IXBaseResourceDescriptor* pDescriptor = m_registry.FindDescriptor(pName);
  if (!pDescriptor) return ZYM_E_FAIL;
  ZRESULT r = pDescriptor->CreateInstance(out, scene, bRealtime);
  ResourceDescriptorTypeEnum type = pDescriptor->GetType();
  // The peak is raised after the attempt, whether or not it succeeded: with a peak of 5 and 4
  // instances now taken it stays 5. Types from kResourceDescriptorType_Base up have no slot in the
  // peak table.
  if (type < kResourceDescriptorType_Base) {
    XInstancePoolBase* pPool = XInstancePoolBase::GetPool(type);
    if (pPool) m_nPeak[type] = std::max(m_nPeak[type], pPool->GetNumAllocated());
  }
  return r;
}

XContainer* XGraphicalResourceManager::GetSceneRoot(const unsigned char& scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  return c_pSceneRoots[scene].Get();
}

// The constructor made the scene's node the sole child of the selector. Instances hang under that
// node, not under the selector, so child 0 must stay in place.
XInteriorNode* XGraphicalResourceManager::GetSceneNode(unsigned char scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  XBinSelector* pRoot = c_pSceneRoots[scene].Get();
  ZYM_ASSERT(pRoot != nullptr && pRoot->GetChildren().GetCount() != 0);
  XNode* pNode = pRoot->GetChildren()[0];
  ZYM_ASSERT(pNode != nullptr && pNode->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
  return static_cast<XInteriorNode*>(pNode);
}

ZRESULT XGraphicalResourceManager::SetSceneBin(unsigned char scene, unsigned char opaqueBin,
                                               unsigned char transparentBin) {
  ZYM_ASSERT(scene < kMaxScenes);
  ZYM_ASSERT(opaqueBin < kBinCount && transparentBin < kBinCount);
  c_pSceneRoots[scene]->SetOpaqueBin(opaqueBin);
  c_pSceneRoots[scene]->SetTransparentBin(transparentBin);
  return ZYM_OK;
}

ZRESULT XGraphicalResourceManager::GetSceneBin(unsigned char scene, unsigned char& opaqueBin,
                                               unsigned char& transparentBin) {
  ZYM_ASSERT(scene < kMaxScenes);
  opaqueBin = c_pSceneRoots[scene]->GetOpaqueBin();
  transparentBin = c_pSceneRoots[scene]->GetTransparentBin();
  return ZYM_OK;
}

ZRESULT XGraphicalResourceManager::SetSceneCulling(unsigned char scene, bool bCull) {
  ZYM_ASSERT(scene < kMaxScenes);
  m_bSceneCulling[scene] = bCull ? 1 : 0;
  return ZYM_OK;
}

bool XGraphicalResourceManager::GetSceneCulling(unsigned char scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  return m_bSceneCulling[scene] != 0;
}

// Scene 2 uses bins 4 and 5. Sorted, opaque geometry goes to 4 and transparent to 5; unsorted,
// both go to 4, so the two classes are not split. Initialise must have supplied the action first.
ZRESULT XGraphicalResourceManager::EnableSceneSorting(unsigned char scene, bool bOn) {
  ZYM_ASSERT(scene < kMaxScenes);
  ZYM_ASSERT(m_pCullSort != nullptr);
  unsigned even = 2u * scene;
  if (bOn) {
    SetSceneBin(scene, (unsigned char)even, (unsigned char)(even + 1));
    m_pCullSort->SetBinSortMode(even, kBinSortKey);
    m_pCullSort->SetBinSortMode(even + 1, kBinSortBackToFront);
  } else {
    SetSceneBin(scene, (unsigned char)even, (unsigned char)even);
    m_pCullSort->SetBinSortMode(even, kBinSortNone);
    m_pCullSort->SetBinSortMode(even + 1, kBinSortNone);
  }
  return ZYM_OK;
}

bool XGraphicalResourceManager::IsSceneSorted(unsigned char scene) {
  ZYM_ASSERT(scene < kMaxScenes);
  ZYM_ASSERT(m_pCullSort != nullptr);
  return m_pCullSort->GetBinSortMode(2u * scene) != kBinSortNone;
}

ZRESULT XGraphicalResourceManager::SetSceneRenderRange(unsigned char first, unsigned char last) {
  // Both ends are inclusive scene numbers; an end out of range leaves the old range in force.
  if (first >= kMaxScenes || last >= kMaxScenes) return ZYM_E_FAIL;
  m_nFirstRenderedScene = first;
  m_nLastRenderedScene = last;
  return ZYM_OK;
}

// Realtime instances go to their own list whatever the pause state. Others are kept in the pending
// list while paused and join the normal list at the first update after it. The lists are not
// searched for duplicates, so an instance registered twice is updated twice per pass.
ZRESULT XGraphicalResourceManager::RegisterForUpdate(IXResourceInstance* pInstance) {
  ZYM_ASSERT(pInstance != nullptr);
  ZYM_ASSERT(!IsUpdating());
  if (pInstance->GetRealtime())
    m_realtime.push_back(pInstance);
  else if (IsPaused())
    m_pending.push_back(pInstance);
  else
    m_normal.push_back(pInstance);
  return ZYM_OK;
}

// Overwrites the found entry with the last one and shortens the list, so nothing is shifted but
// the order changes: removing B from A, B, C, D leaves A, D, C.
bool XGraphicalResourceManager::RemoveFrom(std::vector<IXResourceInstance*>& list, IXResourceInstance* pInstance) {
  auto it = std::find(list.begin(), list.end(), pInstance);
  if (it == list.end()) return false;
  *it = list.back();
  list.pop_back();
  return true;
}

ZRESULT XGraphicalResourceManager::UnregisterForUpdate(IXResourceInstance* pInstance) {
  // During a pass the lists must keep their entries in place, so the request is queued and
  // reported as success. The instance stays listed and can still be updated in this pass, so it
  // has to live until Update has worked off the queue.
  if (IsUpdating()) {
    m_deferred.push_back(pInstance);
    return ZYM_OK;
  }
  if (RemoveFrom(m_normal, pInstance) || RemoveFrom(m_pending, pInstance) || RemoveFrom(m_realtime, pInstance))
    return ZYM_OK;
  IXBaseResourceDescriptor* pDescriptor = pInstance ? pInstance->GetDescriptor() : nullptr;
  g_Global_LogContext.Error() << "The specified instance could not be found when unregistering for update from "
                              << (pDescriptor ? pDescriptor->GetName() : "") << "\r\n";
  ZYM_ASSERT(!"unregistering an instance that is not registered for update");
  return ZYM_E_FAIL;
}

// Returns true when the state was already the requested one.
bool XGraphicalResourceManager::Pause(bool bPause) {
  bool bWas = IsPaused();
  if (bPause)
    m_nFlags |= kFlagPaused;
  else
    m_nFlags &= (uint8_t)~kFlagPaused;
  return bWas == bPause;
}

ZRESULT XGraphicalResourceManager::Update(float seconds) {
  ZYM_ASSERT(!IsUpdating());
  if (!IsInitialised()) return ZYM_OK;
  // Set before FlushSections, so an instance that unregisters while a section is being unloaded is
  // queued as well.
  m_nFlags |= kFlagUpdating;
  FlushSections();
  UpdateInstances(seconds);
  // Cleared before the queue is worked off; otherwise UnregisterForUpdate would queue each
  // instance again.
  m_nFlags &= (uint8_t)~kFlagUpdating;
  // The list may not change under its own walk: take it first.
  std::vector<IXResourceInstance*> deferred;
  deferred.swap(m_deferred);
  for (IXResourceInstance* pInstance : deferred) UnregisterForUpdate(pInstance);
  return ZYM_OK;
}

// Realtime instances advance by measured clock time and run even when paused; the others advance
// by the seconds the caller gives. A failing instance does not end the walk, and the last failure
// is the one returned.
ZRESULT XGraphicalResourceManager::UpdateInstances(float seconds) {
  uint32_t now = g_pClock();
  // The first pass has nothing to measure from, so it takes a realtime step of 0.
  if (!m_bHaveLastUpdate) {
    m_bHaveLastUpdate = true;
    m_nLastUpdateMs = now;
  }
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
  // is 32 ms. The cap keeps a long stall from becoming one huge step.
  uint32_t delta = std::min<uint32_t>(now - m_nLastUpdateMs, kMaxRealtimeStepMs);
  m_nLastUpdateMs = now;

  ZRESULT result = ZYM_OK;
  // Instances may register others while updating is refused, so the lists
  // keep their length during the walks; index loops stay valid regardless.
  for (size_t i = 0; i < m_realtime.size(); ++i) {
    ZRESULT r = m_realtime[i]->Update((float)delta / 1000.0f);
    if (r < 0) result = r;
  }
  if (!IsPaused()) {
    m_normal.insert(m_normal.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    for (size_t i = 0; i < m_normal.size(); ++i) {
      ZRESULT r = m_normal[i]->Update(seconds);
      if (r < 0) result = r;
    }
  } else {
    // While paused, the pending instances still get their updates; those already in the normal
    // list stand still.
    for (size_t i = 0; i < m_pending.size(); ++i) {
      ZRESULT r = m_pending[i]->Update(seconds);
      if (r < 0) result = r;
    }
  }
  return result;
}
