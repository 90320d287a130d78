/*
 * Walks a scene graph on behalf of an action: a method takes one container, dispatches the
 * containers it refers to, and the action's method table picks the method for each of those. A
 * group with a core stores itself in the action's m_pParentNode and dispatches the core, whose
 * method reads that pointer to learn whose children to visit. A negative result travels up and
 * ends the walk, except in the methods that drop the results of their parts. Transforms bring
 * their matrix up to date before the action's XMatrix method runs. Work meant for a base class
 * goes back through the table, so a derived action's own rows still apply.
 */
#include "XS/ZymActionMethods.h"

#include <cmath>

#include "XCtr/XActionMethodEntry.h"
#include "XS/XBinModifier.h"
#include "XS/XBinSelector.h"
#include "XS/XChildSelector.h"
#include "XS/XContainerSelector.h"
#include "XS/XCore.h"
#include "XS/XDetail.h"
#include "XS/XDetailSwitch.h"
#include "XS/XDisplayList.h"
#include "XS/XExternalReference.h"
#include "XS/XGeoSet.h"
#include "XS/XGroup.h"
#include "XS/XIndexedGeoSet.h"
#include "XS/XInteriorNode.h"
#include "XS/XJointTransform.h"
#include "XS/XMatrix.h"
#include "XS/XMultiShader.h"
#include "XS/XMultiTexCoordSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XMultiTexShader.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XPivotTransform.h"
#include "XS/XPlatformSelector.h"
#include "XS/XSceneFunc.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XSkin.h"
#include "XS/XSwitch.h"
#include "XS/XTextureMap.h"
#include "XS/XTexturePlacement2D.h"
#include "XS/XTextureStage.h"
#include "XS/XTraversalMask.h"
#include "XS/XViewPlaneAlignTransform.h"

// The standard table. Transforms are bound strongly: an ordinary row of a
// derived action for one of them (or for a base class such as XCore) leaves
// the matrix rebuild in force, and the derived action's XMatrix method runs
// after it.
ZYM_ACTION_METHODS(XAction, ZYM_ACTION_METHOD(XSceneFunc, ZymActionSceneFunc),
                   ZYM_ACTION_METHOD(XInteriorNode, ZymActionInteriorNode), ZYM_ACTION_METHOD(XGroup, ZymActionGroup),
                   ZYM_ACTION_METHOD(XCore, ZymActionCore), ZYM_ACTION_METHOD(XSwitch, ZymActionSwitch),
                   ZYM_ACTION_METHOD(XDetail, ZymActionDetail),
                   ZYM_ACTION_METHOD(XTraversalMask, ZymActionTraversalMask), ZYM_ACTION_METHOD(XShape, ZymActionShape),
                   ZYM_ACTION_METHOD(XSkin, ZymActionSkin), ZYM_ACTION_METHOD(XSimpleShader, ZymActionSimpleShader),
                   ZYM_ACTION_METHOD(XMultiShader, ZymActionMultiShader),
                   ZYM_ACTION_METHOD(XMultiTexShader, ZymActionMultiTexShader),
                   ZYM_ACTION_METHOD(XMultiTexFont, ZymActionMultiTexFont),
                   ZYM_ACTION_METHOD(XMultiTexFontPage, ZymActionMultiTexFontPage),
                   ZYM_ACTION_METHOD(XTextureMap, ZymActionTextureMap), ZYM_ACTION_METHOD(XGeoSet, ZymActionGeoSet),
                   ZYM_ACTION_METHOD(XIndexedGeoSet, ZymActionIndexedGeoSet),
                   ZYM_ACTION_METHOD(XMultiTextureStage, ZymActionMultiTextureStage),
                   ZYM_ACTION_METHOD(XTextureStage, ZymActionTextureStage),
                   ZYM_ACTION_METHOD(XMultiTexCoordSet, ZymActionMultiTexCoordSet),
                   ZYM_ACTION_METHOD(XDisplayList, ZymActionDisplayList),
                   ZYM_ACTION_METHOD(XExternalReference, ZymActionExternalReference),
                   ZYM_ACTION_METHOD(XBinSelector, ZymActionBinSelector),
                   ZYM_ACTION_METHOD(XBinModifier, ZymActionBinModifier),
                   ZYM_ACTION_METHOD(XPlatformSelector, ZymActionPlatformSelector),
                   ZYM_ACTION_METHOD(XContainerSelector, ZymActionContainerSelector),
                   ZYM_ACTION_METHOD_STRONG(XTransform, ZymActionTransform),
                   ZYM_ACTION_METHOD_STRONG(XPivotTransform, ZymActionPivotTransform),
                   ZYM_ACTION_METHOD_STRONG(XJointTransform, ZymActionJointTransform),
                   ZYM_ACTION_METHOD_STRONG(XViewPlaneAlignTransform, ZymActionViewPlaneAlignTransform));

namespace {

// The interior node a core works on: the group whose core is being
// dispatched (null when the core was reached some other way).
XInteriorNode* CurrentParent(XActionBase* pAction) { return static_cast<XInteriorNode*>(pAction->m_pParentNode); }

// Dispatches each element of a container array in order, passing over null
// entries. With bStop, the first negative result ends the walk and is
// returned; without, results are ignored and 0 is returned.
template <class T>
int32_t DispatchEach(XActionBase* pAction, const ZymMF<T>& array, bool bStop) {
  // The count is read on every step: a method may edit the array (copy on
  // write), and elements must never be read past its current end.
  for (uint32_t i = 0; i < array.GetCount(); ++i) {
    XContainer* p = static_cast<XContainer*>(array[i]);
    if (!p) continue;
    int32_t r = pAction->Dispatch(p);
    if (bStop && r < 0) return r;
  }
  // Positive results are not passed up: a finished walk gives 0, as does an empty array.
  return 0;
}

// Dispatches the first element of a container array when there is one.
template <class T>
int32_t DispatchFirst(XActionBase* pAction, const ZymMF<T>& array) {
  // Only element 0 counts. When it is null the result is 0 and later elements are not tried in its
  // place.
  if (array.GetCount() == 0) return 0;
  return ZymActionDispatchIfSet(pAction, static_cast<XContainer*>(array[0]));
}

// Dispatches child `index` of the node when it exists and is set.
int32_t DispatchChild(XActionBase* pAction, XInteriorNode* pNode, uint32_t index) {
  const ZymMF<XNode*>& children = pNode->GetChildren();
  // An index past the last child is not an error: with three children, index 3 visits nothing and
  // gives 0, so the walk goes on with the siblings.
  if (index >= children.GetCount()) return 0;
  return ZymActionDispatchIfSet(pAction, children[index]);
}

// The transform rules: rebuild the matrix when it has changed, then the
// action's XMatrix method.
int32_t UpdateAndRunMatrix(XActionBase* pAction, XContainer* pContainer) {
  // The update has to come first, because the XMatrix method is meant to see the current matrix.
  // The cast is unchecked, so only XTransform classes may be bound to the methods that call this.
  ZymUpdateTransform(static_cast<XTransform*>(pContainer));
  return ZymActionDispatchAs(pAction, &XMatrix::c_class, pContainer);
}

}  // namespace

int32_t ZymActionDispatchChildren(XActionBase* pAction, XInteriorNode* pNode) {
  ZYM_ASSERT(pNode != nullptr);
  // The loop holds on to pNode's own child array and not to m_pParentNode, so groups further down
  // may change that pointer without disturbing this walk.
  return DispatchEach(pAction, pNode->GetChildren(), true);
}

// Walking structure.

int32_t ZymActionInteriorNode(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchChildren(pAction, static_cast<XInteriorNode*>(pContainer));
}

int32_t ZymActionGroup(XActionBase* pAction, XContainer* pContainer) {
  XGroup* pGroup = static_cast<XGroup*>(pContainer);
  XCore* pCore = pGroup->GetCore();
  if (!pCore) return ZymActionDispatchChildren(pAction, pGroup);
  // A core gets no parent argument, so the group must be recorded before the dispatch. Nested
  // groups overwrite the pointer and it is not put back here, so a core method has to read it
  // before it dispatches any child.
  pAction->m_pParentNode = pGroup;
  return pAction->Dispatch(pCore);
}

// The plain core: visits all children of the group that holds it, or nothing when there is no
// current parent.
int32_t ZymActionCore(XActionBase* pAction, XContainer*) {
  XInteriorNode* pParent = CurrentParent(pAction);
  return pParent ? ZymActionDispatchChildren(pAction, pParent) : 0;
}

int32_t ZymActionSwitch(XActionBase* pAction, XContainer*) {
  // Every child, whatever ChildMask holds.
  XInteriorNode* pParent = CurrentParent(pAction);
  return pParent ? ZymActionDispatchChildren(pAction, pParent) : 0;
}

int32_t ZymActionTraversalMask(XActionBase* pAction, XContainer* pContainer) {
  XTraversalMask* pMask = static_cast<XTraversalMask*>(pContainer);
  // One common bit is enough. A node mask of 6 against action bits 2 gives 2 and the children are
  // visited; against action bits 1 it gives 0 and they are skipped. Skipping returns 0, so
  // siblings are still walked. A node mask of 0 hides the children from every action.
  if ((pMask->GetMask() & pAction->m_nMaskBits) == 0) return 0;
  XInteriorNode* pParent = CurrentParent(pAction);
  return pParent ? ZymActionDispatchChildren(pAction, pParent) : 0;
}

int32_t ZymActionChildSelector(XActionBase* pAction, XContainer* pContainer) {
  XInteriorNode* pParent = CurrentParent(pAction);
  if (!pParent) return 0;
  // The selected number goes through the range check of DispatchChild, so a selection without a
  // matching child simply shows nothing.
  return DispatchChild(pAction, pParent, static_cast<XChildSelector*>(pContainer)->GetSelectedChild());
}

int32_t ZymActionContainerSelector(XActionBase* pAction, XContainer* pContainer) {
  XContainerSelector* pSelector = static_cast<XContainerSelector*>(pContainer);
  const ZymMF<XContainer*>& choices = pSelector->GetChoices();
  uint32_t index = pSelector->GetCurrentChoice();
  // Stricter than the child selector: an index outside Choices, or a null choice, breaks an
  // invariant here and does not mean "visit nothing".
  ZYM_ASSERT(index < choices.GetCount());
  XContainer* pChoice = choices[index];
  ZYM_ASSERT(pChoice != nullptr);
  return pAction->Dispatch(pChoice);
}

int32_t ZymActionPlatformSelector(XActionBase* pAction, XContainer* pContainer) {
  XPlatformSelector* pSelector = static_cast<XPlatformSelector*>(pContainer);
  // Platform is tested as a set of bits, so one selector can name several platforms; with no
  // matching bit the children are skipped and the walk goes on.
  if ((pSelector->GetPlatform() & XPlatformSelector::kThisPlatform) == 0) return 0;
  // Runs the action's XInteriorNode row, which in the standard table walks the children directly
  // without looking for a core.
  return ZymActionDispatchAs(pAction, &XInteriorNode::c_class, pContainer);
}

int32_t ZymActionBinSelector(XActionBase* pAction, XContainer* pContainer) {
  // Asks the table for the XGroup method instead of calling ZymActionGroup, so an action that
  // binds its own group method gets it for bin selectors too.
  return ZymActionDispatchAs(pAction, &XGroup::c_class, pContainer);
}

int32_t ZymActionBinModifier(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchAs(pAction, &XGroup::c_class, pContainer);
}

int32_t ZymActionExternalReference(XActionBase* pAction, XContainer* pContainer) {
  // A reference whose target is not resolved gives 0 and counts as an empty subtree.
  return ZymActionDispatchIfSet(pAction, static_cast<XExternalReference*>(pContainer)->GetResolvedTarget());
}

int32_t ZymActionDisplayList(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  // A display list walks a child array of its own, so neither a core nor m_pParentNode plays a
  // part.
  return DispatchEach(pAction, static_cast<XDisplayList*>(pContainer)->GetChildren(), true);
}

int32_t ZymActionSceneFunc(XActionBase* pAction, XContainer* pContainer) {
  XSceneFunc* pFunc = static_cast<XSceneFunc*>(pContainer);
  // A scene function read from an archive has no function until code sets
  // one.
  if (XSceneFunction pfn = pFunc->GetFunction()) pfn(pAction, pFunc);
  // The function cannot stop the walk: the result is 0 whether or not one was set.
  return 0;
}

// Level of detail.

int32_t ZymActionDetail(XActionBase* pAction, XContainer* pContainer) {
  XInteriorNode* pParent = CurrentParent(pAction);
  if (!pParent) return 0;
  uint32_t count = pParent->GetChildren().GetCount();
  // Must come before count - 1 is formed below, since the unsigned subtraction would wrap for an
  // empty group.
  if (count == 0) return 0;
  // Compared before converting, so that NaN, negative and huge values all
  // land on a child.
  float detail = static_cast<XDetail*>(pContainer)->GetDetail();
  uint32_t index = 0;
  // With three children, 1.7 gives child 1, 5.0 gives child 2 and -1.0 gives child 0. NaN fails
  // both comparisons and keeps index 0. Only values from 0 up to below count - 1 reach the
  // conversion, where an out-of-range float would be undefined behaviour.
  if (detail >= (float)(count - 1))
    index = count - 1;
  else if (detail >= 0.0f)
    index = (uint32_t)std::floor(detail);
  return DispatchChild(pAction, pParent, index);
}

int32_t ZymDoDetailSwitch(XActionBase* pAction, XDetailSwitch* pSwitch, const XMatrix4& m) {
  // In any other mode Detail is used as it already stands, and the matrix is not read.
  if (pSwitch->GetDetailMode() == kDetailModeDynamic) {
    // The eye looks down -z: the distance in front of it is the negated
    // eye-space z of the centre.
    const XVector3& c = pSwitch->GetCenter();
    // Only the z component of the transformed centre is needed. Vectors are rows here, so it comes
    // from the third column, with m43 as the translation.
    float d = -(c.x * m.m13 + c.y * m.m23 + c.z * m.m33 + m.m43);
    // Written as a negated test so that NaN becomes 0 as well as depths behind the eye.
    if (!(d > 0.0f)) d = 0.0f;
    const ZymMF<float>& range = pSwitch->GetRange();
    uint32_t count = range.GetCount();
    // With ranges 10, 30, 100, a depth of 25 stops at i = 1, and so does exactly 30, because the
    // limit is inclusive. A depth of 120 runs off the end: nothing is visited and Detail keeps its
    // old value. An empty Range ends the same way.
    uint32_t i = 0;
    while (i < count && !(d <= range[i])) ++i;
    if (i == count) return 0;
    pSwitch->SetDetail((float)i);
  }
  // Naming XDetail explicitly runs the action's method for that class on the switch, whatever
  // method is bound to the switch's own class.
  return ZymActionDispatchAs(pAction, &XDetail::c_class, pSwitch);
}

// Shapes, shaders and textures.

int32_t ZymActionShape(XActionBase* pAction, XContainer* pContainer) {
  XShape* pShape = static_cast<XShape*>(pContainer);
  // The shader's result is dropped, so the geometry is visited even after a negative one; only the
  // geometry's result is returned.
  ZymActionDispatchIfSet(pAction, pShape->GetShader());
  return ZymActionDispatchIfSet(pAction, pShape->GetGeometry());
}

int32_t ZymActionSkin(XActionBase* pAction, XContainer* pContainer) {
  // The skeleton goes before the children, and a negative result from it keeps them from being
  // visited.
  int32_t r = ZymActionDispatchIfSet(pAction, static_cast<XSkin*>(pContainer)->GetSkeleton());
  if (r < 0) return r;
  return ZymActionDispatchAs(pAction, &XInteriorNode::c_class, pContainer);
}

int32_t ZymActionSimpleShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XSimpleShader* pShader = static_cast<XSimpleShader*>(pContainer);
  int32_t r = DispatchEach(pAction, pShader->GetAttributes(), true);
  if (r < 0) return r;
  // Only the first texture stage is dispatched from here, and only once all attributes have passed
  // without a negative result.
  r = DispatchFirst(pAction, pShader->GetTextureStages());
  // A positive result of the stage is turned into 0; only a negative one is passed up.
  return r < 0 ? r : 0;
}

int32_t ZymActionMultiShader(XActionBase* pAction, XContainer* pContainer) {
  // Of the shader list only the first entry is visited; an empty list gives 0.
  int32_t r = DispatchFirst(pAction, static_cast<XMultiShader*>(pContainer)->GetShaders());
  return r < 0 ? r : 0;
}

int32_t ZymActionMultiTexShader(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XMultiTexShader* pShader = static_cast<XMultiTexShader*>(pContainer);
  int32_t r = DispatchEach(pAction, pShader->GetAttributes(), true);
  if (r < 0) return r;
  // The layers are visited in order, each being optional. A negative result from layer 1 keeps
  // layer 2 from being visited.
  r = ZymActionDispatchIfSet(pAction, pShader->GetLayer1());
  if (r < 0) return r;
  r = ZymActionDispatchIfSet(pAction, pShader->GetLayer2());
  return r < 0 ? r : 0;
}

int32_t ZymActionMultiTexFont(XActionBase* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XMultiTexFont* pFont = static_cast<XMultiTexFont*>(pContainer);
  int32_t r = DispatchEach(pAction, pFont->GetAttributes(), true);
  if (r < 0) return r;
  // Pages follow the attributes, and the first negative page result ends the list.
  return DispatchEach(pAction, pFont->GetFontPages(), true);
}

int32_t ZymActionMultiTexFontPage(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchIfSet(pAction, static_cast<XMultiTexFontPage*>(pContainer)->GetTexture());
}

int32_t ZymActionTextureMap(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchIfSet(pAction, static_cast<XTextureMap*>(pContainer)->GetTexture());
}

int32_t ZymActionTextureStage(XActionBase* pAction, XContainer* pContainer) {
  return ZymActionDispatchIfSet(pAction, static_cast<XTextureStage*>(pContainer)->GetTextureGen());
}

int32_t ZymActionMultiTextureStage(XActionBase* pAction, XContainer* pContainer) {
  // Results are ignored on purpose of the false argument: a negative stage does not keep later
  // stages from being visited, and the method returns 0.
  return DispatchEach(pAction, static_cast<XMultiTextureStage*>(pContainer)->GetTextureStages(), false);
}

int32_t ZymActionMultiTexCoordSet(XActionBase* pAction, XContainer* pContainer) {
  return DispatchEach(pAction, static_cast<XMultiTexCoordSet*>(pContainer)->GetTexCoordSets(), false);
}

int32_t ZymActionGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XGeoSet* pGeoSet = static_cast<XGeoSet*>(pContainer);
  // The component sets are visited in this fixed order. Missing sets are passed over and results
  // are dropped, so no set can hide another or stop the walk.
  ZymActionDispatchIfSet(pAction, pGeoSet->GetCoordSet());
  ZymActionDispatchIfSet(pAction, pGeoSet->GetColorSet());
  ZymActionDispatchIfSet(pAction, pGeoSet->GetNormalSet());
  ZymActionDispatchIfSet(pAction, pGeoSet->GetTexCoordSet());
  ZymActionDispatchIfSet(pAction, pGeoSet->GetWeightSet());
  return 0;
}

int32_t ZymActionIndexedGeoSet(XActionBase* pAction, XContainer* pContainer) {
  XIndexArray* pIndexSet = static_cast<XIndexedGeoSet*>(pContainer)->GetIndexSet();
  // Without indices the vertex sets are not visited either.
  if (!pIndexSet) return 0;
  // Indices go before the vertex sets, and unlike those sets they can stop the visit with a
  // negative result.
  int32_t r = pAction->Dispatch(pIndexSet);
  if (r < 0) return r;
  // A direct call, not a table lookup: the standard vertex-set walk runs here even when the action
  // binds its own XGeoSet method.
  return ZymActionGeoSet(pAction, pContainer);
}

int32_t ZymActionTexturePlacement2D(XActionBase*, XContainer* pContainer) {
  XTexturePlacement2D* pPlacement = static_cast<XTexturePlacement2D*>(pContainer);
  // The result tells the caller whether a rebuild took place. Neither value is negative, so
  // neither stops a walk.
  if (!(pPlacement->GetContainerFlags() & kContainerFlag_Changed)) return 1;
  pPlacement->UpdateMatrix();
  return 0;
}

// Transforms. ZymUpdateTransform builds each matrix by the rule of the
// transform's class (plain and view-plane aligned, pivot, joint).

int32_t ZymActionTransform(XActionBase* pAction, XContainer* pContainer) {
  // The transform methods share these steps; what differs per class is the rule ZymUpdateTransform
  // applies when it builds the matrix.
  return UpdateAndRunMatrix(pAction, pContainer);
}

int32_t ZymActionPivotTransform(XActionBase* pAction, XContainer* pContainer) {
  return UpdateAndRunMatrix(pAction, pContainer);
}

int32_t ZymActionJointTransform(XActionBase* pAction, XContainer* pContainer) {
  return UpdateAndRunMatrix(pAction, pContainer);
}

int32_t ZymActionViewPlaneAlignTransform(XActionBase* pAction, XContainer* pContainer) {
  return UpdateAndRunMatrix(pAction, pContainer);
}

// The angle is in radians, as std::sin and std::cos take it.
void fsincos(float angle, float& s, float& c) {
  s = std::sin(angle);
  c = std::cos(angle);
}
