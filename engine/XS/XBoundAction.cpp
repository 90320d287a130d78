#include "XS/XBoundAction.h"

#include "XS/XCoord3fSet.h"
#include "XS/XCoord3sSet_1uScale.h"
#include "XS/XCoord3sSet_4fScale.h"
#include "XS/XCoord4fSet.h"
#include "XS/XCore.h"
#include "XS/XGeoSet.h"
#include "XS/XGroup.h"
#include "XS/XInteriorNode.h"
#include "XS/XInterleavedGeoSet.h"
#include "XS/XMatrix.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSkin.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"

ZYM_DEFINE_CLASS_FULL(XBoundAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0xE485FC77, 0xD29A, 0x4FEB, 0xA712, 0x3A9DF45662AC);
ZYM_INTERFACE_MAP(XBoundAction, ZYM_INTERFACE(IXBoundAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

// Every other class takes the standard methods: transforms rebuild their
// matrix and then reach ZymBoundMatrix; switches, selectors, details and
// traversal masks are cores, so a group's volume covers all its children.
ZYM_ACTION_METHODS(XBoundAction, ZYM_ACTION_METHOD(XShape, ZymBoundShape),
                   ZYM_ACTION_METHOD(XInteriorNode, ZymBoundInteriorNode), ZYM_ACTION_METHOD(XGeoSet, ZymBoundGeoSet),
                   ZYM_ACTION_METHOD(XInterleavedGeoSet, ZymBoundInterleavedGeoSet),
                   ZYM_ACTION_METHOD(XCoord3sSet_4fScale, ZymBoundCoord3sSet_4fScale),
                   ZYM_ACTION_METHOD(XCoord3sSet_1uScale, ZymBoundCoord3sSet_1uScale),
                   ZYM_ACTION_METHOD(XCoord3fSet, ZymBoundCoord3fSet),
                   ZYM_ACTION_METHOD(XCoord4fSet, ZymBoundCoord4fSet), ZYM_ACTION_METHOD(XGroup, ZymBoundGroup),
                   ZYM_ACTION_METHOD(XCore, ZymBoundCore), ZYM_ACTION_METHOD(XMatrix, ZymBoundMatrix),
                   ZYM_ACTION_METHOD(XSkin, ZymBoundSkin));

int32_t XBoundAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

int32_t XBoundAction::Start(XContainer*) {
  m_Sphere = XBoundSphere::Empty;
  m_Box = XBoundBox::Empty;
  m_bPropagating = m_bPropagateVolume;
  // No group of an earlier walk (which may be gone by now) stands as the
  // parent of a core that this walk reaches without one.
  m_pParentNode = nullptr;
  return 0;
}

int32_t XBoundAction::Finish(XContainer*) { return 0; }

ZRESULT XBoundAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XBoundAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XBoundAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XBoundAction::SetFreezeMode(unsigned mode) {
  m_nFreezeMode = mode;
  return ZYM_OK;
}

ZRESULT XBoundAction::SetSphere(const XBoundSphere* pSphere) {
  m_Sphere = *pSphere;
  m_Box.MakeFrom(m_Sphere);
  return ZYM_OK;
}

ZRESULT XBoundAction::SetBox(const XBoundBox* pBox) {
  m_Box = *pBox;
  m_Sphere.MakeFrom(m_Box);
  return ZYM_OK;
}

ZRESULT XBoundAction::TransformAndSetSphere(const XBoundSphere* pSphere, const XMatrix43* pMatrix) {
  m_Sphere.Transform(*pMatrix, *pSphere);
  return ZYM_OK;
}

ZRESULT XBoundAction::SetPropagateVolume(bool bPropagate) {
  m_bPropagateVolume = bPropagate;
  return ZYM_OK;
}

namespace {

XBoundAction* BoundAction(XActionBase* pAction) { return static_cast<XBoundAction*>(pAction); }

// Sets the action's box from a coordinate set's points.
int32_t SetBoxFrom(XActionBase* pAction, const XBoundBox& box) {
  BoundAction(pAction)->SetBox(&box);
  return 0;
}

// The interior-node rule: the stored sphere of a static node, otherwise the
// sphere round the children's spheres (and, when propagating, the incoming
// one), stored in Bounds. A negative child result is returned at once,
// leaving Bounds and the bound mode as they were.
int32_t BoundInteriorNode(XBoundAction* pBound, XInteriorNode* pNode) {
  if (pNode->GetBoundMode() == kUpdateModeStatic) {
    pBound->SetSphere(&pNode->GetBounds());
    return 0;
  }
  XBoundSphere accumulated = pBound->IsPropagating() ? *pBound->GetSphere() : XBoundSphere::Empty;
  const ZymMF<XNode*>& children = pNode->GetChildren();
  for (uint32_t i = 0; i < children.GetCount(); ++i) {
    XNode* pChild = children[i];
    if (!pChild) continue;
    int32_t r = pBound->Dispatch(pChild);
    if (r < 0) return r;
    accumulated.MakeFrom(accumulated, *pBound->GetSphere());
  }
  pNode->SetBounds(accumulated);
  pBound->SetSphere(&accumulated);
  if (pBound->GetFreezeMode() & IXBoundAction::kFreezeInteriorNodes) pNode->SetBoundMode(kUpdateModeStatic);
  return 0;
}

// The interior-node rule applied to the group whose core is being walked
// (nothing when the core was reached without one).
int32_t BoundCurrentParent(XBoundAction* pBound) {
  XInteriorNode* pParent = static_cast<XInteriorNode*>(pBound->m_pParentNode);
  return pParent ? BoundInteriorNode(pBound, pParent) : 0;
}

}  // namespace

// Coordinate sets.

int32_t ZymBoundCoord3fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  const ZymMF<XCoord3f>& coord = static_cast<XCoord3fSet*>(pContainer)->GetCoord();
  XBoundBox box;
  box.MakeFrom(coord.GetData(), coord.GetCount());
  return SetBoxFrom(pAction, box);
}

int32_t ZymBoundCoord4fSet(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // The stored positions, not the skinned ones.
  const ZymMF<XCoord4f>& coord = static_cast<XCoord4fSet*>(pContainer)->GetCoord();
  XBoundBox box;
  box.MakeFrom(coord.GetData(), coord.GetCount());
  return SetBoxFrom(pAction, box);
}

int32_t ZymBoundCoord3sSet_4fScale(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XCoord3sSet_4fScale* pSet = static_cast<XCoord3sSet_4fScale*>(pContainer);
  const ZymMF<XVector3s>& coord = pSet->GetCoord();
  XBoundBox box;
  box.MakeFrom(coord.GetData(), coord.GetCount(), pSet->GetScale());
  return SetBoxFrom(pAction, box);
}

int32_t ZymBoundCoord3sSet_1uScale(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XCoord3sSet_1uScale* pSet = static_cast<XCoord3sSet_1uScale*>(pContainer);
  const ZymMF<XVector3s>& coord = pSet->GetCoord();
  XBoundBox box;
  box.MakeFrom(coord.GetData(), coord.GetCount(), pSet->GetFractionalBits());
  return SetBoxFrom(pAction, box);
}

// Geometry.

int32_t ZymBoundGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XBoundAction* pBound = BoundAction(pAction);
  XGeoSet* pGeoSet = static_cast<XGeoSet*>(pContainer);
  if (pGeoSet->GetBoundMode() == kUpdateModeStatic) {
    pBound->SetBox(&pGeoSet->GetBoundBox());
    return 0;
  }
  ZymActionDispatchIfSet(pAction, pGeoSet->GetCoordSet());
  pGeoSet->SetBoundBox(*pBound->GetBox());
  if (pBound->GetFreezeMode() & IXBoundAction::kFreezeGeometry) pGeoSet->SetBoundMode(kUpdateModeStatic);
  return 0;
}

int32_t ZymBoundInterleavedGeoSet(XActionBase*, XContainer* pContainer) {
  // The records are not read: the box is a fixed large one, frozen.
  static const XBoundBox kLargeBox = {-10000.0f, -10000.0f, -10000.0f, 10000.0f, 10000.0f, 10000.0f};
  XInterleavedGeoSet* pGeoSet = static_cast<XInterleavedGeoSet*>(pContainer);
  pGeoSet->SetBoundMode(kUpdateModeStatic);
  pGeoSet->SetBoundBox(kLargeBox);
  return 0;
}

// Nodes.

int32_t ZymBoundShape(XActionBase* pAction, XContainer* pContainer) {
  XBoundAction* pBound = BoundAction(pAction);
  XShape* pShape = static_cast<XShape*>(pContainer);
  if (pShape->GetBoundMode() == kUpdateModeStatic) {
    if (pBound->IsPropagating()) pShape->SetBounds(*pBound->GetSphere());
    pBound->SetSphere(&pShape->GetBounds());
    return 0;
  }
  pBound->SetSphere(&XBoundSphere::Empty);
  ZymActionDispatchIfSet(pAction, pShape->GetGeometry());
  pShape->SetBounds(*pBound->GetSphere());
  if (pBound->GetFreezeMode() & IXBoundAction::kFreezeShapes) pShape->SetBoundMode(kUpdateModeStatic);
  return 0;
}

int32_t ZymBoundInteriorNode(XActionBase* pAction, XContainer* pContainer) {
  return BoundInteriorNode(BoundAction(pAction), static_cast<XInteriorNode*>(pContainer));
}

int32_t ZymBoundGroup(XActionBase* pAction, XContainer* pContainer) {
  XBoundAction* pBound = BoundAction(pAction);
  XGroup* pGroup = static_cast<XGroup*>(pContainer);
  if (pGroup->GetBoundMode() == kUpdateModeStatic) {
    pBound->SetSphere(&pGroup->GetBounds());
    if (!pBound->IsPropagating()) return 0;
    // The incoming volume still reaches the children: walk them as a
    // dynamic interior node for the moment.
    pGroup->SetBoundMode(kUpdateModeDynamic);
    int32_t r = ZymActionDispatchAs(pAction, &XInteriorNode::c_class, pGroup);
    pGroup->SetBoundMode(kUpdateModeStatic);
    return r;
  }
  XCore* pCore = pGroup->GetCore();
  if (!pCore) return BoundInteriorNode(pBound, pGroup);
  pBound->m_pParentNode = pGroup;
  pBound->Dispatch(pCore);
  pGroup->SetBounds(*pBound->GetSphere());
  if (pBound->GetFreezeMode() & IXBoundAction::kFreezeInteriorNodes) pGroup->SetBoundMode(kUpdateModeStatic);
  return 0;
}

int32_t ZymBoundCore(XActionBase* pAction, XContainer*) { return BoundCurrentParent(BoundAction(pAction)); }

int32_t ZymBoundMatrix(XActionBase* pAction, XContainer* pContainer) {
  XBoundAction* pBound = BoundAction(pAction);
  int32_t r = BoundCurrentParent(pBound);
  if (r < 0) return r;
  pBound->TransformAndSetSphere(pBound->GetSphere(), &static_cast<XMatrix*>(pContainer)->GetMatrix());
  return 0;
}

int32_t ZymBoundSkin(XActionBase* pAction, XContainer* pContainer) {
  XBoundAction* pBound = BoundAction(pAction);
  XSkin* pSkin = static_cast<XSkin*>(pContainer);
  int32_t r = BoundInteriorNode(pBound, pSkin);
  if (r < 0) return r;
  XNode* pSkeleton = pSkin->GetSkeleton();
  if (!pSkeleton) return 0;
  ZYM_ASSERT(pSkeleton->GetClass()->IsA(&XInteriorNode::c_class));
  if (pSkeleton->GetBoundMode() != kUpdateModeDynamic) return 0;
  // The skeleton's nodes get bounds seeded from a zero sphere, and are
  // frozen; the skin's own volume is what the walk returns.
  const XBoundSphere saved = *pBound->GetSphere();
  const unsigned savedFreeze = pBound->GetFreezeMode();
  const bool savedPropagating = pBound->IsPropagating();
  pBound->SetFreezeMode(savedFreeze | IXBoundAction::kFreezeInteriorNodes);
  pBound->SetSphere(&XBoundSphere::Zero);
  pBound->SetPropagating(true);
  pBound->Dispatch(pSkeleton);
  pBound->SetSphere(&saved);
  pBound->SetPropagating(savedPropagating);
  pBound->SetFreezeMode(savedFreeze);
  return 0;
}
