#include "Xrm/XMeshInstance.h"

#include <cstdio>

#include "XCtr/XAction.h"
#include "XS/XChildSelector.h"
#include "XS/XCloneAction.h"
#include "XS/XConstColorSet.h"
#include "XS/XGeoSet.h"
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
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshDescriptor.h"

uint32_t XMeshInstance::c_uInstanceCount = 0;
uint32_t XMeshInstance::c_uActiveInstanceCount = 0;

namespace {

// Bit of the root group's flags that holds the animation clock.
constexpr uint8_t kHoldAnimClock = 0x20;

bool IsA(XContainer* p, ZymClass* pClass) { return p->GetClass()->IsA(pClass); }

// The instance whose selectors are being collected.
XMeshInstance* l_pInstance = nullptr;

}  // namespace

XMeshInstance::~XMeshInstance() {
  ZYM_ASSERT(!IsUsed());
  --c_uInstanceCount;
}

bool XMeshInstance::AnimClonePredicate(XContainer* pContainer, bool bIncluded, void* pData) {
  if (bIncluded) return true;
  const XMeshInstance* pThis = static_cast<const XMeshInstance*>(pData);
  bool bShape = IsA(pContainer, XShape_GetRegistrationClass());
  if (pThis->m_bColorOverride && (bShape || IsA(pContainer, XGeoSet_GetRegistrationClass()))) return true;
  if ((pThis->m_bAnimatedColor || pThis->m_bAnimatedAlpha) &&
      (bShape || IsA(pContainer, XGeoSet_GetRegistrationClass()) ||
       IsA(pContainer, XConstColorSet_GetRegistrationClass())))
    return true;
  bool bShading =
      bShape || IsA(pContainer, XShader_GetRegistrationClass()) || IsA(pContainer, XTextureMap_GetRegistrationClass());
  if (pThis->m_bInstanceShaders && bShading) return true;
  if (pThis->m_bAnimatedPlacement && (bShading || IsA(pContainer, XTextureGen_GetRegistrationClass()))) return true;
  return IsA(pContainer, XSkinShape_GetRegistrationClass());
}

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
  m_pAnimInstance = nullptr;
  m_pScheduler = nullptr;
  m_pClipLibrary = pMesh->GetClipLibrary();

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform;
  if (pMesh->GetFlags() & kMeshFlag_ViewPlaneAlign)
    pTransform = ZymCreate<XViewPlaneAlignTransform>();
  else
    pTransform = ZymCreate<XTransform>();
  char name[256];
  std::snprintf(name, sizeof(name), "Instance-%s", pDescriptor->GetResourceID());
  pRoot->SetName(XString(name));
  StoreScale({1.0f, 1.0f, 1.0f});
  StorePosition({0.0f, 0.0f, 0.0f});
  StoreOrientation({0.0f, 0.0f, 0.0f});
  pTransform->SetScale(GetScale());
  pTransform->SetTranslate(GetPosition());
  pTransform->SetRotate(GetOrientation());
  pRoot->SetCore(pTransform.Get());

  XNode* pModel = pMesh->GetRootNode();
  m_selectors.SetSize(0);
  InitializeChildSelectors(pModel);
  // An instance that changes its model gets a copy of what it changes.
  m_bOwnCopy = m_pClipLibrary || m_bColorOverride || m_bInstanceShaders || m_selectors.GetSize() != 0;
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
  SceneNode(scene)->GetChildren().Append(pRoot.Get());
  StoreVisibility(true);
  SetParent(nullptr);
  ++c_uActiveInstanceCount;
  return ZYM_OK;
}

int32_t XMeshInstance::FindSelectorCallback(XActionBase* pAction, XContainer* pContainer) {
  XGroup* pGroup = static_cast<XGroup*>(pContainer);
  XCore* pCore = pGroup->GetCore();
  if (pCore && IsA(pCore, XChildSelector_GetRegistrationClass()) && pGroup->GetName().c_str()[0] != '$') {
    ZYM_ASSERT(l_pInstance != nullptr);
    l_pInstance->m_selectors.push_back(pGroup);
  }
  return ZymActionGroup(pAction, pGroup);
}

void XMeshInstance::InitializeChildSelectors(XNode* pRoot) {
  ZYM_ASSERT(pRoot != nullptr);
  ZymPtr<XAction> pAction(ZymCreate<XAction>());
  pAction->GetDispatchTable()->BindMethod(XGroup_GetRegistrationClass(), &FindSelectorCallback,
                                          DispatchTable::kBindingInherited);
  l_pInstance = this;
  pAction->Apply(pRoot);
  l_pInstance = nullptr;
}

ZRESULT XMeshInstance::Update(float seconds) {
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  bool bHold = (pRoot->GetContainerFlags() & kHoldAnimClock) != 0;
  if (!bHold) m_fAnimClock += seconds;
  if (m_pScheduler) {
    m_pScheduler->SetGlobalTime(m_fAnimClock);
    if (!bHold) m_pScheduler->Update();
  }
  for (unsigned i = 0; i < (unsigned)Children().size(); ++i) UpdateChildMatrix(i);
  float remaining = -1.0f;
  if (m_bRegistered && m_pScheduler && m_pScheduler->GetTimeToFinish(remaining) && remaining == 0.0f) {
    XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
    if (pManager) pManager->UnregisterForUpdate(this);
    m_bRegistered = false;
  }
  return ZYM_OK;
}

uint8_t XMeshInstance::GetSectionID() {
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  return pDescriptor->GetSectionID();
}

ZRESULT XMeshInstance::QueryNodeTransform(const char* pName, XMatrix43& out) {
  if (!pName) return ZYM_E_FAIL;
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  ZymPtr<XSearchAction> pSearch(ZymCreate<XSearchAction>());
  pSearch->SetName(pName);
  if (pSearch->Apply(pRoot) != ZYM_OK || !pSearch->GetNode()) return ZYM_E_FAIL;
  XNode* pNode = pSearch->GetNode();
  ZYM_ASSERT(pNode->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
  XInteriorNode* pInterior = static_cast<XInteriorNode*>(pNode);

  ZymPtr<XScene> pScene(ZymCreate<XScene>());
  ZymPtr<XProxy> pProxy(ZymCreate<XProxy>());
  ZymPtr<XGatherSceneAction> pGather(ZymCreate<XGatherSceneAction>());
  pInterior->GetChildren().Append(pProxy.Get());
  pGather->SetScene(pScene.Get());
  pGather->Apply(pRoot);
  pGather->SetScene(nullptr);
  XMatrix43* pMatrix = nullptr;
  pScene->UpdateProxy(pProxy.Get(), pRoot, &pMatrix);
  out = pMatrix ? *pMatrix : XMatrix43::Identity;

  ZymMF<XNode*>& children = pInterior->GetChildren();
  for (uint32_t i = children.GetCount(); i-- > 0;) {
    if (children[i] == pProxy.Get()) {
      children.Remove(i, 1);
      return ZYM_OK;
    }
  }
  return ZYM_E_FAIL;
}

ZRESULT XMeshInstance::PlayAnim(unsigned int clip, unsigned int& id, float durationScale, float delay, float blend,
                                bool bLoop, bool bManualWeight) {
  ZYM_ASSERT(m_pClipLibrary && m_pAnimInstance && m_pScheduler);
  ZYM_ASSERT(clip < GetNumAnims());
  id = m_pScheduler->AddAnim(clip, bLoop, false, delay, 1.0f / durationScale, blend, bManualWeight);
  if (id == 0xFFFFFFFFu) return ZYM_E_FAIL;
  if (!m_bRegistered) {
    XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
    ZYM_ASSERT(pManager != nullptr);
    ZRESULT r = pManager->RegisterForUpdate(this);
    ZYM_ASSERT(r >= 0);
    if (r < 0) return ZYM_E_FAIL;
    m_bRegistered = true;
    // The first pose is applied before the next frame.
    Update(0.0f);
  }
  return ZYM_OK;
}

ZRESULT XMeshInstance::StopAnim(unsigned int id) {
  ZYM_ASSERT(m_pScheduler);
  m_pScheduler->Stop(id);
  return ZYM_OK;
}

bool XMeshInstance::QueryAnimComplete(unsigned int id) {
  ZYM_ASSERT(m_pScheduler);
  return !m_pScheduler->IsQueued(id);
}

ZRESULT XMeshInstance::OnFinalRelease() {
  if (m_bRegistered) {
    XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
    if (pManager) pManager->UnregisterForUpdate(this);
    m_bRegistered = false;
  }
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  m_bOwnCopy = false;
  m_selectors.SetSize(0);
  m_pAnimInstance = nullptr;
  m_pScheduler = nullptr;
  m_pClipLibrary = nullptr;
  --c_uActiveInstanceCount;
  return r;
}

unsigned int XMeshInstance::GetNumAnims() {
  return m_pClipLibrary ? m_pClipLibrary->GetLibraryInfo().m_nClipCount : 0u;
}

ZRESULT XMeshInstance::GetAnimIndex(const char* pName, unsigned int& index) {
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
  ZYM_ASSERT(m_pClipLibrary && index < GetNumAnims());
  return m_pClipLibrary->GetClipInfo(index).m_name.c_str();
}

float XMeshInstance::QueryAnimLength(unsigned int index) {
  ZYM_ASSERT(m_pClipLibrary && index < GetNumAnims());
  return m_pClipLibrary->GetClipInfo(index).m_fDuration;
}
