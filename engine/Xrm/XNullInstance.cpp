/*
 * Builds and releases the small subtree of a null instance: a named group with a transform, hung
 * under a scene's node. Create runs on an instance taken from the descriptor's pool, and
 * OnFinalRelease hands it back there, so one object can serve many lives.
 */
#include "Xrm/XNullInstance.h"

#include <cstdio>

#include "Xrm/XGraphicalResourceManager.h"

uint32_t XNullInstance::g_uInstanceCount = 0;
uint32_t XNullInstance::g_uActiveInstanceCount = 0;

XNullInstance::~XNullInstance() {
  ZYM_ASSERT(!IsUsed());
  --g_uInstanceCount;
}

ZRESULT XNullInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_Null);
  ZYM_ASSERT(pDescriptor->IsLoaded());

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  char name[256];
  // Longer names are cut: the prefix takes 9 of the 255 usable characters, which leaves 246 for
  // the resource ID.
  std::snprintf(name, sizeof(name), "Instance-%s", pDescriptor->GetResourceID());
  pRoot->SetName(XString(name));

  StoreScale({1.0f, 1.0f, 1.0f});
  StorePosition({0.0f, 0.0f, 0.0f});
  StoreOrientation({0.0f, 0.0f, 0.0f});
  pTransform->SetScale(GetScale());
  pTransform->SetTranslate(GetPosition());
  pTransform->SetRotate(GetOrientation());
  pRoot->SetCore(pTransform.Get());
  SetRoot(pRoot.Get());

  // OnFinalRelease finds its way back to the pool through this pointer.
  SetDescriptor(pDescriptor);
  SceneNode(scene)->GetChildren().Append(pRoot.Get());
  StoreVisibility(true);
  SetParent(nullptr);
  ++g_uActiveInstanceCount;
  return ZYM_OK;
}

XTransform* XNullInstance::GetTransform() {
  XTransform* pTransform = GetTransformCore();
  // Only the changed bit is masked out; the other container flags keep their values.
  pTransform->SetContainerFlags((uint8_t)(pTransform->GetContainerFlags() & ~kContainerFlag_Changed));
  return pTransform;
}

ZRESULT XNullInstance::OnFinalRelease() {
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  // Read after the base release, which therefore has to leave the descriptor set.
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  --g_uActiveInstanceCount;
  return r;
}
