// XBoundAction: computes the bounding volumes of a scene graph bottom up.
// Each node's sphere goes to its Bounds, each geometry's box to its
// BoundBox, and the volume of the whole graph stays in the action (GetSphere,
// GetBox). A node or geometry whose bound mode is static is answered from
// its stored volume without walking below it; the freeze mode makes the walk
// set the bound mode of what it computed to static, so that later walks
// reuse it. With propagate volume on, the volume the walk brings into a node
// is merged into (or, for a frozen shape, taken as) the node's volume.
//
// A group's Bounds is in its parent's space: a matrix core transforms the
// volume of the group's children by its matrix.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XS/IXBoundAction.h"

ZYM_DECLARE_CLASS(XBoundAction);

class XBoundAction : public IXBoundAction, public XActionBase {
  ZYM_CLASS_EX(XBoundAction, XActionClass);

 public:
  int32_t Apply(XContainer* pContainer) override;
  // Empties the sphere and the box, takes over the propagate-volume
  // setting for the walk and forgets the current parent. Returns 0.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // The context is only kept (a counted reference).
  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }

  ZRESULT SetFreezeMode(unsigned mode) override;
  unsigned GetFreezeMode() override { return m_nFreezeMode; }
  const XBoundSphere* GetSphere() override { return &m_Sphere; }
  ZRESULT SetSphere(const XBoundSphere* pSphere) override;
  const XBoundBox* GetBox() override { return &m_Box; }
  ZRESULT SetBox(const XBoundBox* pBox) override;
  ZRESULT TransformAndSetSphere(const XBoundSphere* pSphere, const XMatrix43* pMatrix) override;
  ZRESULT SetPropagateVolume(bool bPropagate) override;

  // Whether the walk in progress propagates the incoming volume (taken from
  // the propagate-volume setting by Start; a skeleton walk switches it on
  // for its duration).
  bool IsPropagating() const { return m_bPropagating; }
  void SetPropagating(bool bPropagating) { m_bPropagating = bPropagating; }

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  XBoundSphere m_Sphere = XBoundSphere::Empty;
  XBoundBox m_Box = XBoundBox::Empty;
  bool m_bPropagateVolume = false;
  bool m_bPropagating = false;
  uint32_t m_nFreezeMode = 0;
};

// The per-class methods of the bound action (its "XBoundAction_Methods"
// record); the pAction they are given must be an XBoundAction. Each leaves
// its volume in the action's sphere and box.
int32_t ZymBoundShape(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundInteriorNode(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundInterleavedGeoSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundCoord3sSet_4fScale(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundCoord3sSet_1uScale(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundCoord3fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundCoord4fSet(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundGroup(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundCore(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundMatrix(XActionBase* pAction, XContainer* pContainer);
int32_t ZymBoundSkin(XActionBase* pAction, XContainer* pContainer);
