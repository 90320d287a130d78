/*
 * Places the scene-graph subtree of one instance and passes its matrix on to child instances. The
 * three vector setters meet in ApplyVector, which stores the vector and then either sets one part
 * of the root's transform or has UpdateInternalMatrix rewrite the whole matrix and push it to the
 * children. Each child has a link at the same index as its entry in the child list, so both lists
 * change together. Visibility, scene changes and release work on nodes supplied by the graphical
 * resource manager, which must exist by then.
 */
#include "Xrm/XGraphBasedInstance.h"

#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XSceneCamera.h"
#include "XS/XSearchAction.h"
#include "Xrm/XGraphicalResourceManager.h"

uint32_t XGraphBasedInstance::c_uInstanceCount = 0;
XGatherSceneAction* XGraphBasedInstance::c_pGatherSceneAction = nullptr;

namespace {

const char* DescriptorName(IXResourceInstance* pInstance) {
  IXBaseResourceDescriptor* pDescriptor = pInstance ? pInstance->GetDescriptor() : nullptr;
  return pDescriptor ? pDescriptor->GetName() : "";
}

// The position of the node among the children, or -1.
int IndexOf(XInteriorNode* pParent, XNode* pChild) {
  const ZymMF<XNode*>& children = pParent->GetChildren();
  for (uint32_t i = 0; i < children.GetCount(); ++i)
    if (children[i] == pChild) return (int)i;
  return -1;
}

// Compares bit patterns, not values: 0.0f and -0.0f count as different, while a NaN matches the
// same NaN. A match means that storing the vector again would change nothing.
bool SameBits(const XVector3& a, const XVector3& b) { return std::memcmp(&a, &b, sizeof(XVector3)) == 0; }

}  // namespace

XGraphBasedInstance::XGraphBasedInstance() {
  // The count is tested before it is raised, so the instance that takes it from 0 to 1 creates the
  // action. The static is a plain pointer, hence the explicit reference.
  if (c_uInstanceCount == 0) {
    c_pGatherSceneAction = ZymCreate<XGatherSceneAction>();
    c_pGatherSceneAction->AddRef();
  }
  ++c_uInstanceCount;
}

XGraphBasedInstance::~XGraphBasedInstance() {
  if (--c_uInstanceCount == 0) {
    c_pGatherSceneAction->Release();
    c_pGatherSceneAction = nullptr;
  }
}

XInteriorNode* XGraphBasedInstance::SceneNode(unsigned char scene) {
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  return pManager->GetSceneNode(scene);
}

XTransform* XGraphBasedInstance::GetTransformCore() const {
  ZYM_ASSERT(m_pRoot);
  XCore* pCore = m_pRoot->GetCore();
  ZYM_ASSERT(pCore != nullptr && pCore->GetClass()->IsA(XTransform_GetRegistrationClass()));
  return static_cast<XTransform*>(pCore);
}

RotateOrder XGraphBasedInstance::GetRotateOrder() {
  return m_pRoot ? GetTransformCore()->GetRotateOrder() : kRotateOrderXYZ;
}

ZRESULT XGraphBasedInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  XResourceInstance::Create(pDescriptor, scene, bRealtime);
  // An instance reused from a pool may still carry the false that SetMatrix left behind.
  m_bVectorsValid = true;
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::InternalSetPosition(const XVector3& v) {
  GetTransformCore()->SetTranslate(v);
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::InternalSetOrientation(const XVector3& v) {
  GetTransformCore()->SetRotate(v);
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::InternalSetScale(const XVector3& v) {
  GetTransformCore()->SetScale(v);
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::InternalSetMatrix(const XMatrix43& m) {
  XTransform* pTransform = GetTransformCore();
  pTransform->SetMatrix(m);
  // The traversal keeps a matrix whose changed bit is clear.
  pTransform->SetContainerFlags((uint8_t)(pTransform->GetContainerFlags() & ~kContainerFlag_Changed));
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::GetMatrix(XMatrix43& out) {
  XTransform* pTransform = GetTransformCore();
  ZymUpdateTransform(pTransform);
  out = pTransform->GetMatrix();
  return ZYM_OK;
}

// An unchanged vector returns early unless bForce is set. UpdateInternalMatrix and
// UpdateChildMatrix depend on that force: they hand a child its own stored vector back after
// changing its cumulative matrix, and the child must still recompute.
ZRESULT XGraphBasedInstance::ApplyVector(VectorKind kind, const XVector3& v, bool bForce) {
  const XVector3& stored = kind == kPosition ? GetPosition() : kind == kOrientation ? GetOrientation() : GetScale();
  // After SetMatrix the stored vectors no longer tell what the transform holds, so even an equal
  // vector is applied.
  if (m_bVectorsValid && !bForce && SameBits(stored, v)) return ZYM_OK;
  XVector3 value = v;  // v may be the stored vector itself
  switch (kind) {
    case kPosition:
      StorePosition(value);
      break;
    case kOrientation:
      StoreOrientation(value);
      break;
    case kScale:
      StoreScale(value);
      break;
  }
  // With neither parent nor children, the transform can build its matrix from its own parts, so
  // setting one part is enough. Otherwise the parent's matrix has to be combined in or children
  // have to be told.
  if (!GetParent() && GetNumChildren() == 0) {
    switch (kind) {
      case kPosition:
        return InternalSetPosition(value);
      case kOrientation:
        return InternalSetOrientation(value);
      case kScale:
        return InternalSetScale(value);
    }
  }
  return UpdateInternalMatrix();
}

ZRESULT XGraphBasedInstance::SetPosition(const XVector3& v, bool bForce) { return ApplyVector(kPosition, v, bForce); }
ZRESULT XGraphBasedInstance::SetOrientation(const XVector3& v, bool bForce) {
  return ApplyVector(kOrientation, v, bForce);
}
ZRESULT XGraphBasedInstance::SetScale(const XVector3& v, bool bForce) { return ApplyVector(kScale, v, bForce); }

// A child without a proxy gets rootMatrix as the caller chose it. For the others the proxy yields
// the named node's matrix, which the accumulation flags then filter: value 1 keeps the position, 2
// the rotation, 4 the scale.
void XGraphBasedInstance::ChildMatrix(unsigned int index, const XMatrix43& rootMatrix, XMatrix43& out) {
  const ChildLink& link = m_links[index];
  if (!link.m_pProxy) {
    out = rootMatrix;
    return;
  }
  XMatrix43* pMatrix = nullptr;
  link.m_pScene->UpdateProxy(link.m_pProxy.Get(), m_pRoot.Get(), &pMatrix);
  out = pMatrix ? *pMatrix : XMatrix43::Identity;
  uint8_t flags = GetAccumulationFlags();
  if (!(flags & 1)) out.m41 = out.m42 = out.m43 = 0.0f;
  if (!(flags & 2)) {
    static_cast<XMatrix3&>(out) = XMatrix3::Identity;
  }
  if (!(flags & 4)) {
    // Unit axes: divide each row (the image of a unit axis) by its length.
    float lx = std::sqrt(out.m11 * out.m11 + out.m12 * out.m12 + out.m13 * out.m13);
    float ly = std::sqrt(out.m21 * out.m21 + out.m22 * out.m22 + out.m23 * out.m23);
    float lz = std::sqrt(out.m31 * out.m31 + out.m32 * out.m32 + out.m33 * out.m33);
    // A row (0, 3, 0) has length 3 and is multiplied by 1/3, giving (0, 1, 0). A row of length 0
    // is multiplied by 1, which avoids dividing by zero.
    out.PreScale(lx != 0.0f ? 1.0f / lx : 1.0f, ly != 0.0f ? 1.0f / ly : 1.0f, lz != 0.0f ? 1.0f / lz : 1.0f);
  }
}

ZRESULT XGraphBasedInstance::UpdateInternalMatrix() {
  bool bAnyAtRoot = false;
  for (const ChildLink& link : m_links)
    if (!link.m_pProxy) bAnyAtRoot = true;
  XMatrix43 world;
  ComputeWorldMatrix(world);
  // The root must hold the new matrix before the loop, because the proxies in ChildMatrix take
  // their node's matrix from this subtree.
  ZRESULT r = InternalSetMatrix(world);
  XMatrix43 rootMatrix = world;
  if (GetAccumulationFlags() != 7 && bAnyAtRoot) ComputeChildMatrix(rootMatrix);
  for (unsigned i = 0; i < GetNumChildren(); ++i) {
    XMatrix43 handed;
    ChildMatrix(i, rootMatrix, handed);
    IXResourceInstance* pChild = GetChild(i);
    pChild->SetCumulativeMatrix(handed);
    // The scale is unchanged; the forced call is what makes the child recompute. A child of this
    // class has a parent, so it rewrites its whole matrix and continues down to its own children.
    pChild->SetScale(pChild->GetScale(), true);
  }
  return r;
}

void XGraphBasedInstance::UpdateChildMatrix(unsigned int index) {
  ZYM_ASSERT(index < GetNumChildren());
  XMatrix43 rootMatrix;
  if (!m_links[index].m_pProxy) {
    // Without a parent, the matrix is read from the transform instead of being rebuilt from the
    // vectors, so one given through SetMatrix reaches the children at the root.
    if (!GetParent())
      GetMatrix(rootMatrix);
    else if (GetAccumulationFlags() == 7)
      ComputeWorldMatrix(rootMatrix);
    else
      ComputeChildMatrix(rootMatrix);
  }
  XMatrix43 handed;
  ChildMatrix(index, rootMatrix, handed);
  IXResourceInstance* pChild = GetChild(index);
  pChild->SetCumulativeMatrix(handed);
  pChild->SetPosition(pChild->GetPosition(), true);
}

ZRESULT XGraphBasedInstance::SetMatrix(const XMatrix43& m) {
  m_bVectorsValid = false;
  ZRESULT r = InternalSetMatrix(m);
  for (unsigned i = 0; i < GetNumChildren(); ++i) UpdateChildMatrix(i);
  return r;
}

ZRESULT XGraphBasedInstance::AppendChild(IXResourceInstance* pChild, const char* pNodeName) {
  ZYM_ASSERT(pChild != nullptr && pChild->GetParent() == nullptr);
  ChildLink link;
  if (pNodeName && pNodeName[0]) {
    ZymPtr<XSearchAction> pSearch(ZymCreate<XSearchAction>());
    pSearch->SetName(pNodeName);
    if (pSearch->Apply(m_pRoot.Get()) != ZYM_OK || !pSearch->GetNode()) return ZYM_E_FAIL;
    XNode* pNode = pSearch->GetNode();
    ZYM_ASSERT(pNode->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
    link.m_pScene = ZymCreate<XScene>();
    link.m_pProxy = ZymCreate<XProxy>();
    link.m_pNode = static_cast<XInteriorNode*>(pNode);
    link.m_pNode->GetChildren().Append(link.m_pProxy.Get());
    c_pGatherSceneAction->SetScene(link.m_pScene.Get());
    // The proxy is already under its node when the gather walks the subtree for the scene that
    // UpdateProxy later uses.
    c_pGatherSceneAction->Apply(m_pRoot.Get());
    // The action is shared by all instances, so it must not keep this link's scene.
    c_pGatherSceneAction->SetScene(nullptr);
  }
  m_links.push_back(std::move(link));
  std::vector<IXResourceInstance*>& children = Children();
  // Grows by half: capacity 4 becomes 6. At capacity 0 or 1 the half rounds away, and size + 1
  // still makes room for the new entry.
  if (children.size() == children.capacity())
    children.reserve(std::max(children.capacity() * 3 / 2, children.size() + 1));
  children.push_back(pChild);
  pChild->SetParent(this);
  // Has to come last: it indexes both the links and the children, and the child takes the full
  // matrix path in ApplyVector because its parent is already set.
  UpdateChildMatrix((unsigned)children.size() - 1);
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::RemoveChild(IXResourceInstance* pChild) {
  std::vector<IXResourceInstance*>& children = Children();
  size_t index = 0;
  while (index < children.size() && children[index] != pChild) ++index;
  if (index == children.size()) {
    g_Global_LogContext.Error() << "The child could not be found when removing " << DescriptorName(pChild) << " from "
                                << DescriptorName(this) << "\r\n";
    ZYM_ASSERT(!"removing an instance that is not a child");
    return ZYM_E_FAIL;
  }
  ChildLink& link = m_links[index];
  if (link.m_pNode) {
    int at = IndexOf(link.m_pNode.Get(), link.m_pProxy.Get());
    ZYM_ASSERT(at >= 0);
    link.m_pNode->GetChildren().Remove((uint32_t)at, 1);
  }
  children.erase(children.begin() + (std::ptrdiff_t)index);
  m_links.erase(m_links.begin() + (std::ptrdiff_t)index);
  pChild->SetParent(nullptr);
  // With no parent and the last child gone, ApplyVector goes back to setting single parts. The
  // whole-matrix writes bypassed those parts, so all three are restored from the stored vectors;
  // otherwise the next change would combine with old values.
  if (!GetParent() && children.empty()) {
    XTransform* pTransform = GetTransformCore();
    pTransform->SetTranslate(GetPosition());
    pTransform->SetRotate(GetOrientation());
    pTransform->SetScale(GetScale());
  }
  return ZYM_OK;
}

void XGraphBasedInstance::CreateInvisBin() {
  if (m_pInvisible) return;
  m_pInvisible = ZymCreate<XBinSelector>();
  m_pInvisible->SetOpaqueBin((uint8_t)XGraphicalResourceManager::kInvisBin);
  m_pInvisible->SetTransparentBin((uint8_t)XGraphicalResourceManager::kInvisBin);
}

ZRESULT XGraphBasedInstance::InternalSetVisibility(bool bVisible) {
  ZymPtr<XInteriorNode> pNode(SceneNode(GetSceneIndex()));
  CreateInvisBin();
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  // An unsorted scene keeps the root in place and flips its inactive bit, so the root holds its
  // position among the children. The swap used for sorted scenes appends at the end.
  if (!pManager->IsSceneSorted(GetSceneIndex())) {
    uint8_t flags = m_pRoot->GetContainerFlags();
    m_pRoot->SetContainerFlags(bVisible ? (uint8_t)(flags & ~kContainerFlag_Inactive)
                                        : (uint8_t)(flags | kContainerFlag_Inactive));
    return ZYM_OK;
  }
  ZymMF<XNode*>& children = pNode->GetChildren();
  ZymMF<XNode*>& chain = m_pInvisible->GetChildren();
  if (!bVisible) {
    // Hiding twice fails here, since the root is then under the selector and no longer a direct
    // child of the scene's node.
    int at = IndexOf(pNode.Get(), m_pRoot.Get());
    if (at < 0) return ZYM_E_FAIL;
    children.Remove((uint32_t)at, 1);
    children.Append(m_pInvisible.Get());
    if (chain.GetCount() != 0) chain.Remove(0, chain.GetCount());
    chain.Append(m_pRoot.Get());
    return ZYM_OK;
  }
  int at = IndexOf(pNode.Get(), m_pInvisible.Get());
  if (at < 0) return ZYM_E_FAIL;
  children.Remove((uint32_t)at, 1);
  children.Append(m_pRoot.Get());
  // An empty chain marks the instance as shown; OnFinalRelease tests this to decide which node to
  // take out of the scene.
  if (chain.GetCount() != 0) chain.Remove(0, chain.GetCount());
  return ZYM_OK;
}

ZRESULT XGraphBasedInstance::SetSceneIndex(unsigned char scene) {
  XInteriorNode* pCurrent = SceneNode(GetSceneIndex());
  XInteriorNode* pNew = SceneNode(scene);
  int at = IndexOf(pCurrent, m_pRoot.Get());
  if (at < 0) return ZYM_E_FAIL;
  ZymPtr<XGroup> pRoot(m_pRoot);
  pCurrent->GetChildren().Remove((uint32_t)at, 1);
  pNew->GetChildren().Append(pRoot.Get());
  StoreSceneIndex(scene);
  return ZYM_OK;
}

void XGraphBasedInstance::SetSceneOrder(unsigned int position) {
  XInteriorNode* pNode = SceneNode(GetSceneIndex());
  ZymMF<XNode*>& children = pNode->GetChildren();
  ZYM_ASSERT(position < children.GetCount());
  if (children[position] == m_pRoot.Get()) return;
  int at = IndexOf(pNode, m_pRoot.Get());
  ZYM_ASSERT(at >= 0);
  ZymPtr<XGroup> pRoot(m_pRoot);
  // With children A, R, B, C and position 2, removing R gives A, B, C and inserting at 2 gives A,
  // B, R, C, so the position counts in the final list.
  children.Remove((uint32_t)at, 1);
  XNode* pInsert = pRoot.Get();
  children.Insert(&pInsert, position, 1);
}

XSceneCamera* XGraphBasedInstance::FindCamera(const char* pName) {
  ZymPtr<XSearchAction> pSearch(ZymCreate<XSearchAction>());
  pSearch->SetName(pName);
  if (pSearch->Apply(m_pRoot.Get()) != ZYM_OK || !pSearch->GetNode()) return nullptr;
  XNode* pNode = pSearch->GetNode();
  ZYM_ASSERT(pNode->GetClass()->IsA(XSceneCamera_GetRegistrationClass()));
  return static_cast<XSceneCamera*>(pNode);
}

XNode* XGraphBasedInstance::FindNode(const char* pName) {
  ZymPtr<XSearchAction> pSearch(ZymCreate<XSearchAction>());
  pSearch->SetName(pName);
  if (pSearch->Apply(m_pRoot.Get()) != ZYM_OK) return nullptr;
  return pSearch->GetNode();
}

ZRESULT XGraphBasedInstance::OnFinalRelease() {
  ZRESULT r = XResourceInstance::OnFinalRelease();
  XInteriorNode* pNode = SceneNode(GetSceneIndex());
  XNode* pEntry = m_pRoot.Get();
  if (m_pInvisible && m_pInvisible->GetChildren().GetCount() != 0 && m_pInvisible->GetChildren()[0])
    pEntry = m_pInvisible.Get();
  int at = IndexOf(pNode, pEntry);
  if (at < 0) {
    g_Global_LogContext.Error() << "Could not find resource under root node when deleting " << DescriptorName(this)
                                << "\r\n";
    ZYM_ASSERT(!"an instance's subtree is missing from its scene");
  } else {
    pNode->GetChildren().Remove((uint32_t)at, 1);
  }
  m_pRoot = nullptr;
  m_pInvisible = nullptr;
  return r;
}

// The vectors are stored directly, not through ApplyVector, so no matrix is computed or pushed.
// The transform is passed in, so the root need not be set yet.
void XGraphBasedInstance::ResetPlacement(XTransform* pTransform) {
  StoreVisibility(true);
  StorePosition({0.0f, 0.0f, 0.0f});
  StoreOrientation({0.0f, 0.0f, 0.0f});
  StoreScale({1.0f, 1.0f, 1.0f});
  SetParent(nullptr);
  pTransform->SetTranslate(GetPosition());
  pTransform->SetRotate(GetOrientation());
  pTransform->SetScale(GetScale());
}
