/*
 * Builds the scene subtree of a custom resource and takes part in its pooling. Create turns a
 * loaded descriptor into a named root group that carries the instance's transform and at most one
 * graph child, then appends that group to the node of the requested scene. GetGraph and SetGraph
 * work on that single child and assert that the root exists, so Create has to come first. The
 * final release hands the object back to its descriptor, and two static counters follow the
 * objects constructed and the instances in use.
 */
#include "Xrm/XCustomInstance.h"

#include <cstdio>

#include "XS/XCloneAction.h"
#include "XS/XShader.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"

uint32_t XCustomInstance::g_uInstanceCount = 0;
uint32_t XCustomInstance::g_uActiveInstanceCount = 0;

XCustomInstance::~XCustomInstance() {
  ZYM_ASSERT(!IsUsed());
  --g_uInstanceCount;
}

ZRESULT XCustomInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_Custom);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  SetDescriptor(pDescriptor);
  XCustomDescriptor* pCustom = static_cast<XCustomDescriptor*>(pDescriptor);

  ZymPtr<XNode> pGraph(pCustom->GetCustomGraph());
  if ((pCustom->GetFlags() & XCustomDescriptor::kFlag_OwnCopy) && pGraph) {
    // Nodes, cores and geometry are copied; shaders and what only they
    // reach stay shared between the copies.
    ZymPtr<XCloneAction> pClone(ZymCreate<XCloneAction>());
    pClone->SetScope(kCloneScopeAll);
    pClone->AddExclusionClass(&XShader::c_class);
    pClone->Apply(pGraph.Get());
    XContainer* pCopy = pClone->GetClone();
    ZYM_ASSERT(pCopy != nullptr && pCopy->GetClass()->IsA(&XNode::c_class));
    pGraph = static_cast<XNode*>(pCopy);
    m_bOwnCopy = true;
  } else {
    // Also reached when a copy was asked for but the descriptor has no graph; the flag is then
    // still true although nothing was cloned.
    m_bOwnCopy = (pCustom->GetFlags() & XCustomDescriptor::kFlag_OwnCopy) != 0;
  }

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  char name[64];
  // The buffer takes 63 characters plus the terminator. "Instance-" uses 9 of them, so a resource
  // ID longer than 54 characters is cut in the group's name.
  std::snprintf(name, sizeof(name), "Instance-%s", pDescriptor->GetResourceID());
  pRoot->SetName(XString(name));

  pTransform->SetScale(GetScale());
  pTransform->SetTranslate(GetPosition());
  pTransform->SetRotate(GetOrientation());
  pRoot->SetCore(pTransform.Get());
  // Without a graph the group stays empty: child arrays hold no null entries.
  if (pGraph) pRoot->GetChildren().Append(pGraph.Get());
  SetRoot(pRoot.Get());

  SceneNode(scene)->GetChildren().Append(pRoot.Get());
  StoreVisibility(true);
  SetParent(nullptr);
  ++g_uActiveInstanceCount;
  return ZYM_OK;
}

XNode* XCustomInstance::GetGraph() {
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  const ZymMF<XNode*>& children = pRoot->GetChildren();
  ZYM_ASSERT(children.GetCount() <= 1);
  return children.GetCount() == 0 ? nullptr : children[0];
}

ZRESULT XCustomInstance::SetGraph(XNode* pGraph) {
  XGroup* pRoot = GetRoot();
  ZYM_ASSERT(pRoot != nullptr);
  ZymMF<XNode*>& children = pRoot->GetChildren();
  // Emptied before the append because GetGraph asserts that the root has at most one child.
  // Passing null leaves the group empty.
  if (children.GetCount() > 0) children.Remove(0, children.GetCount());
  if (pGraph) children.Append(pGraph);
  return ZYM_OK;
}

ZRESULT XCustomInstance::OnFinalRelease() {
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  // The counter is static, so lowering it after DeleteInstance touches no member of an object the
  // descriptor has already taken back.
  --g_uActiveInstanceCount;
  return r;
}
