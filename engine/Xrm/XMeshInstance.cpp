/*
 * Builds one playable, placeable copy of a mesh in a scene and runs its animation until release.
 * Create copies the descriptor's settings into flags, hangs a root group in the scene, and puts
 * either the shared model or a partial clone under it. The mode flag it sets then decides whether
 * each clip call goes to the paper-clip player or to the scheduler and its animation instance.
 * Playing or weighting a clip puts the object on the manager's update list, and Update advances
 * the clock that drives either player. OnFinalRelease undoes this and empties the object, since it
 * is pooled and Create will run on it again.
 */
#include "Xrm/XMeshInstance.h"

#include <cstdio>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XAction.h"
#include "XS/XChildSelector.h"
#include "XS/XCloneAction.h"
#include "XS/XConstColorSet.h"
#include "XS/XGeoSet.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XSearchAction.h"
#include "XS/XShader.h"
#include "XS/XShape.h"
#include "XS/XSkinShape.h"
#include "XS/XTextureGen.h"
#include "XS/XTextureMap.h"
#include "XS/XViewPlaneAlignTransform.h"
#include "XS/ZymActionMethods.h"
#include "XSAnim/XAnimInstance.h"
#include "XSAnim/XAnimScheduler.h"
#include "XSAnim/XPaperClipInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshDescriptor.h"

// The first counter follows construction and destruction, the second Create and OnFinalRelease.
// With 10 objects constructed and 3 of them created, the counters read 10 and 3, and 7 objects are
// idle.
uint32_t XMeshInstance::c_uInstanceCount = 0;
uint32_t XMeshInstance::c_uActiveInstanceCount = 0;

namespace {

// Bit of the root group's flags that holds the animation clock.
constexpr uint8_t kHoldAnimClock = 0x20;

bool IsA(XContainer* p, ZymClass* pClass) { return p->GetClass()->IsA(pClass); }

// The instance whose selectors are being collected.
XMeshInstance* l_pInstance = nullptr;
// The colour set being installed in a model's geo-sets.
XConstColorSet* l_pColorSet = nullptr;

// The id PlayAnim reports for a clip that was not scheduled.
constexpr unsigned int kNoAnimId = 0xFFFFFFFFu;

}  // namespace

XMeshInstance::~XMeshInstance() {
  ZYM_ASSERT(!IsUsed());
  --c_uInstanceCount;
}

// Answers for one container at a time while Create clones the model. It reads the flags of the
// instance, so Create must set them before it applies the clone action. What gets false here stays
// shared with other instances, and a write to it would show in all of them. Example: with only
// m_bInstanceShaders set, a shape, shader or texture map is copied, while a plain geo-set falls
// through every test and stays shared.
bool XMeshInstance::AnimClonePredicate(XContainer* pContainer, bool bIncluded, void* pData) {
  if (bIncluded) return true;
  const XMeshInstance* pThis = static_cast<const XMeshInstance*>(pData);
  bool bShape = IsA(pContainer, XShape_GetRegistrationClass());
  if (pThis->m_bColorOverride && (bShape || IsA(pContainer, XGeoSet_GetRegistrationClass()))) return true;
  // Animated colour or alpha needs the constant colour sets copied too. The override case above
  // can leave them shared, because InstallColorSet replaces the geo-sets' colour set with a new
  // one.
  if ((pThis->m_bAnimatedColor || pThis->m_bAnimatedAlpha) &&
      (bShape || IsA(pContainer, XGeoSet_GetRegistrationClass()) ||
       IsA(pContainer, XConstColorSet_GetRegistrationClass())))
    return true;
  bool bShading =
      bShape || IsA(pContainer, XShader_GetRegistrationClass()) || IsA(pContainer, XTextureMap_GetRegistrationClass());
  if (pThis->m_bInstanceShaders && bShading) return true;
  // Placement animation adds texture generators to the shading containers.
  if (pThis->m_bAnimatedPlacement && (bShading || IsA(pContainer, XTextureGen_GetRegistrationClass()))) return true;
  // Skin shapes are copied whatever the flags say.
  return IsA(pContainer, XSkinShape_GetRegistrationClass());
}

// The order of steps matters: the flags come first because the clone predicate reads them, the
// root exists before the paper-clip player that hangs its figure there, and the clone exists
// before the colour set, the animation and the selectors are tied to it. A failure of the base
// class returns before anything is counted or attached here.
ZRESULT XMeshInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_Mesh);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  XMeshDescriptor* pMesh = static_cast<XMeshDescriptor*>(pDescriptor);
  ZYM_ASSERT(pMesh->GetRootNode() != nullptr);

  m_bColorOverride = (pMesh->GetFlags() & kMeshFlag_ColorOverride) != 0;
  m_bInstanceShaders = (pMesh->GetFlags() & kMeshFlag_InstanceShaders) != 0;
  m_bAnimatedAlpha = pMesh->GetHasAnimatedAlpha();
  m_bAnimatedColor = pMesh->GetHasAnimatedColor();
  m_bAnimatedPlacement = pMesh->GetHasAnimatedPlacement();
  m_fAnimClock = 0.0f;
  m_bRegistered = false;
  m_bPaperMode = false;
  // What an earlier use of this pooled object left.
  m_pAnimInstance = nullptr;
  m_pScheduler = nullptr;
  m_pPaperClipInstance = nullptr;
  m_pColorSet = nullptr;
  m_pClipLibrary = pMesh->GetClipLibrary();
  m_pPaperClipLibrary = pMesh->GetPaperClipLibrary();

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform;
  if (pMesh->GetFlags() & kMeshFlag_ViewPlaneAlign)
    pTransform = ZymCreate<XViewPlaneAlignTransform>();
  else
    pTransform = ZymCreate<XTransform>();
  // An identifier too long for the buffer is cut, so the name holds at most 255 characters and
  // stays terminated.
  char name[256];
  std::snprintf(name, sizeof(name), "Instance-%s", pDescriptor->GetResourceID());
  pRoot->SetName(XString(name));
  StoreScale({1.0f, 1.0f, 1.0f});
  StorePosition({0.0f, 0.0f, 0.0f});
  StoreOrientation({0.0f, 0.0f, 0.0f});
  // The transform is filled from the stored values just set, so that both start out in agreement:
  // unit scale, at the origin, unrotated.
  pTransform->SetScale(GetScale());
  pTransform->SetTranslate(GetPosition());
  pTransform->SetRotate(GetOrientation());
  pRoot->SetCore(pTransform.Get());

  XNode* pModel = pMesh->GetRootNode();
  // This first collection runs on the shared model and serves to find out whether it has any
  // selectors, since even one of them calls for an own copy. The list is filled again from the
  // clone further down.
  m_selectors.SetSize(0);
  InitializeChildSelectors(pModel);

  // A complete paper-clip library is played by a player whose figure hangs
  // under the root. A library whose data the player refuses (it says why
  // in the log) leaves the instance to the scheduler.
  if (m_pPaperClipLibrary && m_pPaperClipLibrary->GetStatus() == kPaperLib_Complete) {
    ZymPtr<XPaperClipInstance> pPlayer(ZymCreate<XPaperClipInstance>());
    // Paper mode is switched on only after the player has accepted the library, so m_bPaperMode
    // implies a working player and library for the rest of the use.
    if (pPlayer->Initialize(m_pPaperClipLibrary.Get(), pRoot.Get()) >= 0) {
      m_pPaperClipInstance = pPlayer.Get();
      m_bPaperMode = true;
    } else {
      g_Global_LogContext.Error() << "Mesh " << pDescriptor->GetResourceID() << " cannot play its paper clips\r\n";
    }
  }
  // An instance that changes its model gets a copy of what it changes.
  m_bOwnCopy = m_pClipLibrary || m_bColorOverride || m_bInstanceShaders || m_selectors.GetSize() != 0;
  // Declared outside the block so that the clone stays referenced until the root's child list
  // takes it; pModel is only a plain pointer.
  ZymPtr<XNode> pCopy;
  if (m_bOwnCopy) {
    ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
    pClone->SetScope(kCloneScopeNodes);
    pClone->SetPredicateFunction(&AnimClonePredicate, this);
    pClone->Apply(pModel);
    XContainer* pResult = pClone->GetClone();
    ZYM_ASSERT(pResult != nullptr && IsA(pResult, XNode_GetRegistrationClass()));
    pCopy = static_cast<XNode*>(pResult);
    pModel = pCopy.Get();
    if (m_bColorOverride) InstallColorSet(pModel);
    // This depends on the clip library alone, so an instance in paper mode also gets a scheduler
    // if its model has clips. Update returns before reaching it in that mode. The animation is
    // attached to the clone, never to the descriptor's model, so instances can play different
    // clips at once.
    if (m_pClipLibrary) {
      ZymPtr<XAnimInstance> pAnim(ZymCreate<XAnimInstance>());
      ZymPtr<XAnimScheduler> pScheduler(ZymCreate<XAnimScheduler>());
      ZRESULT rAnim = pAnim->Initialize(m_pClipLibrary.Get());
      ZYM_ASSERT(rAnim >= 0);
      rAnim = pAnim->Attach(pModel);
      ZYM_ASSERT(rAnim >= 0);
      rAnim = pScheduler->Initialize(pAnim.Get());
      ZYM_ASSERT(rAnim >= 0);
      m_pAnimInstance = pAnim.Get();
      m_pScheduler = pScheduler.Get();
    }
    // The selectors the instance switches are those of its own copy.
    m_selectors.SetSize(0);
    InitializeChildSelectors(pModel);
  }
  pRoot->GetChildren().Append(pModel);
  SetRoot(pRoot.Get());

  SetDescriptor(pDescriptor);
  // The root enters the scene once its transform and model are complete.
  SceneNode(scene)->GetChildren().Append(pRoot.Get());
  StoreVisibility(true);
  SetParent(nullptr);
  ++c_uActiveInstanceCount;
  return ZYM_OK;
}

// A group whose name begins with "$" is left out of the list, but it goes on to ZymActionGroup
// like the others, so selectors nested below it are still found. An outer selector comes before
// those inside it.
int32_t XMeshInstance::FindSelectorCallback(XActionBase* pAction, XContainer* pContainer) {
  XGroup* pGroup = static_cast<XGroup*>(pContainer);
  XCore* pCore = pGroup->GetCore();
  if (pCore && IsA(pCore, XChildSelector_GetRegistrationClass()) && pGroup->GetName().c_str()[0] != '$') {
    ZYM_ASSERT(l_pInstance != nullptr);
    l_pInstance->m_selectors.push_back(pGroup);
  }
  return ZymActionGroup(pAction, pGroup);
}

// Appends to the list without emptying it, so a caller that collects again must set the size to 0
// first, or old entries remain.
void XMeshInstance::InitializeChildSelectors(XNode* pRoot) {
  ZYM_ASSERT(pRoot != nullptr);
  ZymPtr<XAction> pAction(ZymCreate<XAction>());
  pAction->GetDispatchTable()->BindMethod(XGroup_GetRegistrationClass(), &FindSelectorCallback,
                                          DispatchTable::kBindingInherited);
  // The callback is static and gets no user data, so the target instance reaches it through this
  // file-wide pointer. It is set only while the action runs, which means two collections must not
  // overlap.
  l_pInstance = this;
  pAction->Apply(pRoot);
  l_pInstance = nullptr;
}

// The clock adds up the seconds passed in. With the hold flag set it keeps its value: the
// paper-clip player is then given the same time again, and the scheduler is told the time but not
// updated.
ZRESULT XMeshInstance::Update(float seconds) {
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  bool bHold = (pRoot->GetContainerFlags() & kHoldAnimClock) != 0;
  if (!bHold) m_fAnimClock += seconds;
  if (m_bPaperMode) {
    ZYM_ASSERT(m_pPaperClipInstance);
    return m_pPaperClipInstance->Update(m_fAnimClock);
  }
  if (m_pScheduler) {
    m_pScheduler->SetGlobalTime(m_fAnimClock);
    if (!bHold) m_pScheduler->Update();
  }
  for (unsigned i = 0; i < (unsigned)Children().size(); ++i) UpdateChildMatrix(i);
  // The instance leaves the update list when the scheduler reports exactly 0 seconds to go. The
  // start value of -1 cannot pass for finished, and a clip with time left keeps the instance
  // listed. The next PlayAnim registers it again.
  float remaining = -1.0f;
  if (m_bRegistered && m_pScheduler && m_pScheduler->GetTimeToFinish(remaining) && remaining == 0.0f) {
    XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
    if (pManager) pManager->UnregisterForUpdate(this);
    m_bRegistered = false;
  }
  return ZYM_OK;
}

// Finds the matrix by hanging a temporary proxy under the node and letting a scene gathered from
// the root place it. The node may belong to a model shared by several instances, so the proxy must
// be gone again before the method returns.
ZRESULT XMeshInstance::QueryNodeTransform(const char* pName, XMatrix43& out) {
  if (!pName) return ZYM_E_FAIL;
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  ZymPtr<XSearchAction> pSearch(ZymCreate<XSearchAction>());
  pSearch->SetName(pName);
  if (pSearch->Apply(pRoot) != ZYM_OK || !pSearch->GetNode()) return ZYM_E_FAIL;
  XNode* pNode = pSearch->GetNode();
  // The proxy is added as a child, so the named node has to be one that can have children.
  ZYM_ASSERT(pNode->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
  XInteriorNode* pInterior = static_cast<XInteriorNode*>(pNode);

  ZymPtr<XScene> pScene(ZymCreate<XScene>());
  ZymPtr<XProxy> pProxy(ZymCreate<XProxy>());
  ZymPtr<XGatherSceneAction> pGather(ZymCreate<XGatherSceneAction>());
  pInterior->GetChildren().Append(pProxy.Get());
  pGather->SetScene(pScene.Get());
  pGather->Apply(pRoot);
  pGather->SetScene(nullptr);
  // Starts as null so that a proxy the scene gives no matrix for yields the identity.
  XMatrix43* pMatrix = nullptr;
  pScene->UpdateProxy(pProxy.Get(), pRoot, &pMatrix);
  out = pMatrix ? *pMatrix : XMatrix43::Identity;

  ZymMF<XNode*>& children = pInterior->GetChildren();
  // Searches from the end, where the proxy was appended. The index is lowered after the test, so 3
  // children are tried as 2, 1, 0 and an empty list ends the loop without the unsigned index
  // wrapping.
  for (uint32_t i = children.GetCount(); i-- > 0;) {
    if (children[i] == pProxy.Get()) {
      children.Remove(i, 1);
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

void XMeshInstance::AssertAnimComponents() const {
  if (m_bPaperMode)
    ZYM_ASSERT(m_pPaperClipLibrary && m_pPaperClipInstance);
  else
    ZYM_ASSERT(m_pClipLibrary && m_pAnimInstance && m_pScheduler);
}

// Returns true only when this call did the registering. PlayAnim uses that to pose a newly listed
// instance at once with a zero time step, which applies the pose without moving the clock; one
// already listed waits for its next regular update.
bool XMeshInstance::Register() {
  if (m_bRegistered) return false;
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  ZRESULT r = pManager->RegisterForUpdate(this);
  ZYM_ASSERT(r >= 0);
  m_bRegistered = true;
  return true;
}

ZRESULT XMeshInstance::PlayAnim(unsigned int clip, unsigned int& id, float durationScale, float delay, float blend,
                                bool bLoop, bool bManualWeight) {
  AssertAnimComponents();
  ZYM_ASSERT(clip < GetNumAnims());
  if (m_bPaperMode) {
    m_pPaperClipInstance->SetCurrentAnim(clip, bLoop);
    m_pPaperClipInstance->SetCurrentTime(0.0f);
    m_pPaperClipInstance->SetTimeScale(1.0f / durationScale);
  } else {
    id = m_pScheduler->AddAnim(clip, bLoop, false, delay, 1.0f / durationScale, blend, bManualWeight);
    // A refused clip returns before Register, so it does not put an idle instance on the update
    // list.
    if (id == kNoAnimId) return ZYM_E_FAIL;
  }
  // The first pose is applied before the next frame.
  if (Register()) Update(0.0f);
  return ZYM_OK;
}

ZRESULT XMeshInstance::PlayAnim(const char* pName, unsigned int& id, float durationScale, float delay, float blend,
                                bool bLoop, bool bManualWeight) {
  AssertAnimComponents();
  unsigned int clip = 0;
  ZRESULT r = GetAnimIndex(pName, clip);
  if (r < 0) {
    id = kNoAnimId;
    return r;
  }
  return PlayAnim(clip, id, durationScale, delay, blend, bLoop, bManualWeight);
}

// The paper-clip player has a single current clip, so the id matters only to the scheduler. The
// result is success even if the scheduler knows no such id.
ZRESULT XMeshInstance::StopAnim(unsigned int id) {
  AssertAnimComponents();
  if (m_bPaperMode)
    m_pPaperClipInstance->StopAnim();
  else
    m_pScheduler->Stop(id);
  return ZYM_OK;
}

ZRESULT XMeshInstance::SetAnimLooping(unsigned int id, bool bLoop) {
  AssertAnimComponents();
  if (m_bPaperMode) {
    m_pPaperClipInstance->SetAnimLooping(bLoop);
    return ZYM_OK;
  }
  return m_pScheduler->SetAnimationLooping(id, bLoop) ? ZYM_OK : ZYM_E_FAIL;
}

bool XMeshInstance::QueryAnimComplete(unsigned int id) {
  AssertAnimComponents();
  if (m_bPaperMode) {
    bool bPlaying = false;
    m_pPaperClipInstance->IsPlaying(bPlaying);
    return !bPlaying;
  }
  // An id that is not in the scheduler's queue counts as complete, whether its clip ran out or was
  // stopped.
  return !m_pScheduler->IsQueued(id);
}

ZRESULT XMeshInstance::SetAnimTimeWeight(unsigned int clip, float time, float weight) {
  AssertAnimComponents();
  ZYM_ASSERT(clip < GetNumAnims());
  if (m_bPaperMode) {
    // The player shows the clip's frame at that time and stops advancing.
    m_pPaperClipInstance->SetCurrentAnim(clip, false);
    m_pPaperClipInstance->SetUpdateAnim(false);
    m_pPaperClipInstance->SetCurrentTime(time);
  } else {
    // The clip stands still at that time.
    m_pAnimInstance->SetClipOffsetScale(clip, time, 0.0f);
    m_pAnimInstance->SetClipWeight(clip, weight);
  }
  // No update follows here, unlike in PlayAnim, so a caller can set the times and weights of
  // several clips and have them take effect together at the next update.
  Register();
  return ZYM_OK;
}

ZRESULT XMeshInstance::SetAnimTimeWeight(const char* pName, float time, float weight) {
  AssertAnimComponents();
  unsigned int clip = 0;
  if (GetAnimIndex(pName, clip) < 0) return ZYM_E_FAIL;
  return SetAnimTimeWeight(clip, time, weight);
}

ZRESULT XMeshInstance::SetAnimWeight(unsigned int clip, float weight) {
  AssertAnimComponents();
  // Paper mode has no blending, so the weight is ignored and the clip index is not checked either.
  if (!m_bPaperMode) {
    ZYM_ASSERT(clip < GetNumAnims());
    m_pAnimInstance->SetClipWeight(clip, weight);
  }
  Register();
  return ZYM_OK;
}

ZRESULT XMeshInstance::OnFinalRelease() {
  // Leaving the update list comes first, so that the manager does not go on updating an object
  // that is back in the pool.
  if (m_bRegistered) {
    XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
    if (pManager) pManager->UnregisterForUpdate(this);
    m_bRegistered = false;
  }
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  // The object is reused rather than destroyed, so its references have to be dropped by hand;
  // otherwise an idle object would keep the libraries, players and colour set alive.
  m_bOwnCopy = false;
  m_bPaperMode = false;
  m_selectors.SetSize(0);
  m_pAnimInstance = nullptr;
  m_pScheduler = nullptr;
  m_pClipLibrary = nullptr;
  m_pPaperClipInstance = nullptr;
  m_pPaperClipLibrary = nullptr;
  m_pColorSet = nullptr;
  --c_uActiveInstanceCount;
  return r;
}

unsigned int XMeshInstance::GetNumAnims() {
  if (m_bPaperMode) return m_pPaperClipLibrary->GetPaperClips().GetCount();
  return m_pClipLibrary ? m_pClipLibrary->GetLibraryInfo().m_nClipCount : 0u;
}

// The index is a position in the library of the current mode, so the same name can have different
// indices in the two libraries. The mode does not change between Create and OnFinalRelease, so an
// index found in that time stays with the right library.
ZRESULT XMeshInstance::GetAnimIndex(const char* pName, unsigned int& index) {
  if (m_bPaperMode) {
    ZYM_ASSERT(pName != nullptr);
    const ZymMF<XPaperClip*>& clips = m_pPaperClipLibrary->GetPaperClips();
    for (uint32_t i = 0; i < clips.GetCount(); ++i) {
      if (std::strcmp(clips[i]->GetName().c_str(), pName) == 0) {
        index = i;
        return ZYM_OK;
      }
    }
    index = 0;
    return ZYM_E_FAIL;
  }
  if (!m_pClipLibrary) return ZYM_E_FAIL;
  ZYM_ASSERT(pName != nullptr);
  unsigned int count = GetNumAnims();
  for (unsigned int i = 0; i < count; ++i) {
    if (m_pClipLibrary->GetClipInfo(i).m_name == pName) {
      index = i;
      return ZYM_OK;
    }
  }
  index = 0;
  return ZYM_E_FAIL;
}

const char* XMeshInstance::GetAnimName(unsigned int index) {
  if (m_bPaperMode) {
    ZYM_ASSERT(index < GetNumAnims());
    return m_pPaperClipLibrary->GetPaperClips()[index]->GetName().c_str();
  }
  ZYM_ASSERT(m_pClipLibrary && index < GetNumAnims());
  return m_pClipLibrary->GetClipInfo(index).m_name.c_str();
}

float XMeshInstance::QueryAnimLength(unsigned int index) {
  if (m_bPaperMode) {
    const ZymMF<XPaperClip*>& clips = m_pPaperClipLibrary->GetPaperClips();
    if (index >= clips.GetCount()) {
      g_Global_LogContext.Message() << "QueryAnimLength: Invalid clip index"
                                    << "\r\n";
      return 0.0f;
    }
    // The length is the frame count times the time per frame: 30 frames of 0.04 seconds give 1.2
    // seconds.
    return (float)clips[index]->GetNumFrames() * m_pPaperClipLibrary->GetFrameTimeLength();
  }
  ZYM_ASSERT(m_pClipLibrary && index < GetNumAnims());
  return m_pClipLibrary->GetClipInfo(index).m_fDuration;
}

float XMeshInstance::QueryAnimLength(const char* pName) {
  unsigned int index = 0;
  if (GetAnimIndex(pName, index) < 0) {
    IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
    // The null checks serve an instance without a clip library, where GetAnimIndex fails before it
    // looks at the name.
    g_Global_LogContext.Error() << "Anim not found: " << (pName ? pName : "") << " is not part of mesh "
                                << (pDescriptor ? pDescriptor->GetResourceID() : "") << "\r\n";
    ZYM_ASSERT(!"QueryAnimLength of a clip the mesh does not have");
    return 0.0f;
  }
  return QueryAnimLength(index);
}

// Must run on the clone, because it alters the geo-sets it visits. All of them receive the same
// colour set, so one later SetColor recolours the whole model. As with the selectors, the static
// callbacks find that set through a file-wide pointer that is valid only during Apply.
void XMeshInstance::InstallColorSet(XNode* pRoot) {
  m_pColorSet = ZymCreate<XConstColorSet>();
  ZymPtr<XAction> pAction(ZymCreate<XAction>());
  IXActionDispatchTable* pTable = pAction->GetDispatchTable();
  pTable->BindMethod(XGeoSet_GetRegistrationClass(), &ZymReplaceColorGeoSet, DispatchTable::kBindingInherited);
  pTable->BindMethod(XInterleavedGeoSet_GetRegistrationClass(), &ZymReplaceColorInterleavedGeoSet,
                     DispatchTable::kBindingInherited);
  l_pColorSet = m_pColorSet.Get();
  pAction->Apply(pRoot);
  l_pColorSet = nullptr;
}

int32_t XMeshInstance::ZymReplaceColorGeoSet(XActionBase*, XContainer* pContainer) {
  ZYM_ASSERT(l_pColorSet != nullptr);
  XGeoSet* pGeoSet = static_cast<XGeoSet*>(pContainer);
  pGeoSet->SetColorSet(l_pColorSet);
  // Clears just the constant flag and keeps the others, since the colour of this geo-set can now
  // change at run time.
  pGeoSet->SetContainerFlags((uint8_t)(pGeoSet->GetContainerFlags() & ~kContainerFlag_Constant));
  return 0;
}

int32_t XMeshInstance::ZymReplaceColorInterleavedGeoSet(XActionBase* pAction, XContainer* pContainer) {
  // The interleaved records keep their own colours; the separate colour
  // set named by the geo-set takes their place.
  return ZymReplaceColorGeoSet(pAction, pContainer);
}

ZRESULT XMeshInstance::SetColor(const XColor4f* pColor) {
  ZYM_ASSERT(m_pColorSet);
  m_pColorSet->SetColor(pColor);
  return ZYM_OK;
}

// The pointer refers into the colour set rather than to a copy, so it must not be kept past the
// release of the instance.
const XColor4f* XMeshInstance::GetColor() {
  ZYM_ASSERT(m_pColorSet);
  return &m_pColorSet->GetColor();
}

int XMeshInstance::GetPaperNodeID(const char* pName) {
  // No node has a null name.
  if (!m_bPaperMode || !pName) return -1;
  ZYM_ASSERT(m_pPaperClipInstance);
  return m_pPaperClipInstance->GetPaperNodeID(pName);
}

// The -1 of a failed GetPaperNodeID arrives here as 4294967295, which is beyond any node count, so
// its result can be passed on unchecked and ends in a failure code.
ZRESULT XMeshInstance::GetPaperNodeMatrix(unsigned int node, XMatrix43& out) {
  if (!m_bPaperMode) return ZYM_E_FAIL;
  ZYM_ASSERT(m_pPaperClipInstance && m_pPaperClipLibrary);
  // An index from a failed name lookup (-1) names no node.
  if (node >= m_pPaperClipLibrary->GetPaperNodes().GetCount()) return ZYM_E_FAIL;
  return m_pPaperClipInstance->GetPaperNodeMatrix((int)node, out);
}

XSimpleShader* XMeshInstance::GetPaperAnimShader() {
  ZYM_ASSERT(m_bPaperMode && m_pPaperClipInstance);
  return m_pPaperClipInstance->GetShader();
}

ZRESULT XMeshInstance::SetPaperAnimShader(XSimpleShader* pShader) {
  ZYM_ASSERT(m_bPaperMode && m_pPaperClipInstance);
  return m_pPaperClipInstance->SetShader(pShader);
}
