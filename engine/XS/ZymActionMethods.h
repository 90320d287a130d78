// The standard per-class methods of the scene-graph actions. The base action
// XAction binds them to the scene-graph classes (the "XAction_Methods"
// record), so every action walks a graph by these rules unless its own
// table binds something else:
//
// - groups hand over to their core, or else to their children;
// - cores decide which children of the group that holds them are visited;
// - shapes visit their shader, then their geometry;
// - shaders visit their attributes and texture stages;
// - transforms rebuild their matrix when it has changed, then run the
//   action's XMatrix method.
//
// Every method takes the action and a container and returns a 32-bit
// result: negative stops the walk of the remaining siblings and is passed
// up, 0 or more goes on. Derived actions bind these methods in their own
// tables too (the cull-sort binds ZymActionChildSelector, ZymActionDetail,
// ...), and call ZymActionDispatchChildren / ZymActionDispatchAs from their
// own methods.
//
// The rotation builder and the transform update (ZymBuildRotationMatrix,
// ZymUpdateTransform) are declared with XTransform.
#pragma once

#include <cstdint>

#include "XBase/ZymClass.h"
#include "XCtr/XAction.h"
#include "XCtr/XActionBase.h"
#include "XMath/XMatrix4.h"
#include "XS/XTransform.h"

class XContainer;
class XInteriorNode;
class XDetailSwitch;

// Dispatches each child of the node in order (null entries are passed
// over) and returns the first negative result, or 0. A null node is an
// invariant violation.
int32_t ZymActionDispatchChildren(XActionBase* pAction, XInteriorNode* pNode);

// Runs on the container the method that the action binds to the container
// class pClass (normally a base class of the container's class): the
// "inherited method". It lets an action's own row for the base class run
// after a derived class's pre-processing.
inline int32_t ZymActionDispatchAs(XActionBase* pAction, const ZymClass* pClass, XContainer* pContainer) {
  return pAction->m_pMethodArray[pClass->GetId()](pAction, pContainer);
}

// Dispatches a container when it is set: its method's result, 0 for null.
inline int32_t ZymActionDispatchIfSet(XActionBase* pAction, XContainer* pContainer) {
  return pContainer ? pAction->Dispatch(pContainer) : 0;
}

// Walking structure.
int32_t ZymActionInteriorNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionGroup(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionCore(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionSwitch(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionTraversalMask(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionChildSelector(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionContainerSelector(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionPlatformSelector(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionBinSelector(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionBinModifier(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionExternalReference(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionDisplayList(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionSceneFunc(XActionBase* pAction, XContainer* pContainer);

// Level of detail. ZymActionDetail visits the child of the current parent
// numbered by Detail (rounded down, negative counted as 0, limited to the
// last child). ZymDoDetailSwitch first, in the dynamic mode, sets Detail to
// the index of the first Range entry at or beyond the eye depth of Center
// under the model-view matrix (visiting nothing when there is none), then
// runs the action's XDetail method.
int32_t ZymActionDetail(XActionBase* pAction, XContainer* pContainer);
int32_t ZymDoDetailSwitch(XActionBase* pAction, XDetailSwitch* pSwitch, const XMatrix4& modelView);

// Shapes, shaders and textures.
int32_t ZymActionShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionSkin(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionSimpleShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiTexShader(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiTexFont(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiTexFontPage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionTextureMap(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionTextureStage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiTextureStage(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionMultiTexCoordSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionIndexedGeoSet(XActionBase* pAction, XContainer* pContainer);
// Rebuilds the texture matrix of an XTexturePlacement2D when its changed
// bit is set and returns 0; returns 1 and changes nothing otherwise. The
// base table does not bind it.
int32_t ZymActionTexturePlacement2D(XActionBase* pAction, XContainer* pContainer);

// Transforms: rebuild Matrix when the changed bit is set (clearing it),
// then run the action's XMatrix method.
int32_t ZymActionTransform(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionPivotTransform(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionJointTransform(XActionBase* pAction, XContainer* pContainer);
int32_t ZymActionViewPlaneAlignTransform(XActionBase* pAction, XContainer* pContainer);

// s = sine, c = cosine of the angle, from the standard library.
void fsincos(float angle, float& s, float& c);
