/*
 * Lets an entity draw part of a scene itself by hanging a node that points back to it into the
 * scene graph. Creating a "CustomDraw" instance must run InstanceCustomResources, which parks the
 * new group in the static slot c_pGroup; AddCustomDraw empties the slot before the creation and
 * collects the group right after it. While a frame is drawn, the dispatch table of render target 0
 * leads to DrawCustom, which goes from the node to its entity and calls the virtual Draw. The
 * resource callbacks therefore have to be registered before the first AddCustomDraw, and the
 * constructor's binding is paired with the one CleanUp takes away.
 */
#include "visuals/CustomDraw.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XRender/IXRenderManager.h"
#include "XS/IXDrawAction.h"
#include "XS/XInteriorNode.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XSOGLES/XOglDrawAction.h"
#include "XSOGLES/XStateManager.h"
#include "Xrm/GRM.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XCustomInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(CustomDraw, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x81E83D6D, 0x45DC,
                      0x4FC2, 0xB1D0, 0xBBF29F7F52EC);
ZYM_INTERFACE_MAP(CustomDraw, ZYM_INTERFACE(IXSerializable));

XGroup* CustomDraw::c_pGroup = nullptr;

namespace {

// The dispatch table of render target 0's draw action, or null.
IXActionDispatchTable* MainDrawTable() {
  IXRenderManager* pManager = ZymGetRenderManager();
  IXDrawAction* pAction = pManager ? pManager->GetRenderTargetDrawAction(0) : nullptr;
  return pAction ? pAction->GetDispatchTable() : nullptr;
}

// Fills the hand-over slot (a reference is added), releasing what it held.
void SetHandOver(XGroup*& slot, XGroup* pGroup) {
  // The new group gains its reference before the old one loses its own, so handing over the group
  // already in the slot cannot destroy it.
  if (pGroup) pGroup->AddRef();
  if (slot) slot->Release();
  slot = pGroup;
}

}  // namespace

CustomDraw::CustomDraw() { AddRenderingHook(); }

CustomDraw::~CustomDraw() = default;

void CustomDraw::RegisterResourceCallbacks(XGraphicalResourceManager* pGrm) {
  if (!pGrm) return;
  pGrm->RegisterCustomInitCallback(XString("CustomDrawCreate"), &CustomDraw::CreateCustomResources);
  pGrm->RegisterCustomInitInstanceCallback(XString("CustomDrawInstance"), &CustomDraw::InstanceCustomResources);
}

int CustomDraw::CreateCustomResources(XCustomDescriptor* pDescriptor) {
  if (!pDescriptor) return ZYM_E_POINTER;
  ZymPtr<XInteriorNode> pNode(ZymFromPrimaryInterface<XInteriorNode>(ZymInternalCreateInstance(CLSID_XInteriorNode)));
  if (!pNode) return ZYM_E_FAIL;
  pDescriptor->SetCustomGraph(pNode.Get());
  return ZYM_OK;
}

int CustomDraw::InstanceCustomResources(XCustomInstance* pInstance) {
  if (!pInstance) return ZYM_E_POINTER;
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  if (!pTransform || !pGroup) return ZYM_E_FAIL;
  // Each setter marks the transform changed.
  pTransform->SetScale(XVector3{1.0f, 1.0f, 1.0f});
  pTransform->SetTranslate(XVector3{0.0f, 0.0f, 0.0f});
  // The slot's own reference keeps the group alive after the local pointer is gone, until
  // AddCustomDraw takes it over.
  SetHandOver(c_pGroup, pGroup.Get());
  pInstance->SetGraph(pGroup.Get());
  pGroup->SetCore(pTransform.Get());
  return ZYM_OK;
}

void CustomDraw::AddRenderingHook() {
  if (IXActionDispatchTable* pTable = MainDrawTable())
    pTable->BindMethod(XCustomDraw_GetRegistrationClass(), &CustomDraw::DrawCustom, 0);
}

int32_t CustomDraw::DrawCustom(XActionBase* pAction, XContainer* pNode) {
  if (!pAction) return 0;
  // An empty shape draws nothing, but its method loads the node's pending
  // transform and runs the clean-up the previous shape left.
  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  if (pShape) pAction->Dispatch(pShape.Get());
  if (XStateManager* pStates = XOglDrawAction::From(pAction)->GetStateManager()) {
    pStates->InvalidateTextureStage(0);
    pStates->ApplyDefaultTextureStage(0);
  }
  XCustomDraw* pCustom = static_cast<XCustomDraw*>(pNode);
  TaskObject* pTask = pCustom ? pCustom->GetTask() : nullptr;
  // The class test has to precede the cast, because the node only knows its owner as a TaskObject.
  // A node detached by RemoveCustomDraw has a null task and ends here without drawing.
  if (pTask && pTask->GetClass()->IsA(&CustomDraw::c_class)) static_cast<CustomDraw*>(pTask)->Draw(pAction, pCustom);
  return 0;
}

XCustomDraw* CustomDraw::AddCustomDraw(ZymPtr<IXResourceInstance>& instance, unsigned char scene, uint32_t userId) {
  // A group left by an earlier instance is never taken for this one.
  SetHandOver(c_pGroup, nullptr);
  const char* pName = "CustomDraw";
  ZRESULT r = GRM::CreateInstance(pName, instance, scene, false);
  // The slot's reference moves to the local pointer without a new AddRef, so each path below owes
  // exactly one Release: the failure branch, or the line after m_pGroup has taken the group.
  XGroup* pGroup = c_pGroup;
  c_pGroup = nullptr;
  // A creation that succeeds but leaves the slot empty also counts as a failure, since the node
  // would have no group to hang in.
  if (ZYM_FAILED(r) || !instance || !pGroup) {
    g_PlobsVAZ_LogContext.Error().PrintF("CustomDraw: no \"CustomDraw\" instance with its group in scene %u\n",
                                         (unsigned)scene);
    if (pGroup) pGroup->Release();
    instance = nullptr;
    return nullptr;
  }
  m_pGroup = pGroup;
  pGroup->Release();
  ZymPtr<XCustomDraw> pNode(ZymFromPrimaryInterface<XCustomDraw>(ZymInternalCreateInstance(CLSID_XCustomDraw)));
  if (!pNode) return nullptr;
  pNode->SetTask(this);
  pNode->SetUserId(userId);
  // The group's child list keeps the node alive from here on, which is why a plain pointer can be
  // returned after pNode goes out of scope.
  m_pGroup->GetChildren().Append(pNode.Get());
  // Static mode makes the node keep the huge sphere set below instead of having its bounds worked
  // out.
  pNode->SetBoundMode(kUpdateModeStatic);
  const XBoundBox everywhere = {-1e8f, -1e8f, -1e8f, 1e8f, 1e8f, 1e8f};
  XBoundSphere bounds;
  bounds.MakeFrom(everywhere);
  pNode->SetBounds(bounds);
  return pNode.Get();
}

void CustomDraw::RemoveCustomDraw(XCustomDraw* pNode) {
  if (pNode) pNode->SetTask(nullptr);
}

void CustomDraw::Draw(XActionBase*, XCustomDraw*) {}

int32_t CustomDraw::GetUpdateType() { return 4; }

void CustomDraw::Initialize() {}

void CustomDraw::CleanUp() {
  if (IXActionDispatchTable* pTable = MainDrawTable())
    pTable->UnbindMethod(XCustomDraw_GetRegistrationClass(), &CustomDraw::DrawCustom);
}
