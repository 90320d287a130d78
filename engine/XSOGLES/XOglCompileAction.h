// XOglCompileAction: a graph action that prepares OpenGL data ahead of
// drawing. It walks a graph (the standard walk for everything but shapes,
// skinned shapes, geometry and sprite sets), hands every shape's geometry to
// the geometry method when geometry compilation is on, and passes over
// skinned shapes and sprite sets. Compiling geometry is not provided on
// this platform: reaching the geometry method is an invariant violation, so
// nothing applies the action (the render manager only creates it and hands
// it the draw action).
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXDrawAction.h"
#include "XS/IXGraphFilterContext.h"
#include "XSOGLES/IXOglApiResourceManager.h"
#include "XSOGLES/IXOglCompileAction.h"

ZYM_DECLARE_CLASS(XOglCompileAction);

class XOglCompileAction : public IXOglCompileAction, public XActionBase {
  ZYM_CLASS_EX(XOglCompileAction, XActionClass);

 public:
  XOglCompileAction() = default;
  ~XOglCompileAction() override = default;

  // A draw action must be set (invariant). Start, the method for the
  // container's class, Finish; the method's result, or Start's when
  // negative.
  int32_t Apply(XContainer* pContainer) override;
  // Takes the API resource manager; 0.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }
  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetCompileGeometry(bool bOn) override;
  bool GetCompileGeometry() override { return m_bCompileGeometry != 0; }
  ZRESULT SetCompileShaders(bool bOn) override;
  bool GetCompileShaders() override { return m_bCompileShaders != 0; }
  ZRESULT SetDrawAction(IXDrawAction* pAction) override;
  IXDrawAction* GetDrawAction() override { return m_pDrawAction.Get(); }

  // The resource manager taken by the last Start (no reference added).
  IXOglApiResourceManager* GetResourceManager() const { return m_pResourceManager.Get(); }

 private:
  ZymPtr<IXOglApiResourceManager> m_pResourceManager;
  ZymPtr<IXDrawAction> m_pDrawAction;
  ZymPtr<IXGraphFilterContext> m_pContext;
  uint8_t m_bCompileShaders = 0;
  uint8_t m_bCompileGeometry = 1;
};

// The methods of the compile action.
// A shape: its geometry goes through the action when geometry compilation
// is on and the shape has one; else 0.
int32_t ZymOglCompileShape(XActionBase* pAction, XContainer* pContainer);
// Geometry compilation is not provided: an invariant violation.
int32_t ZymOglCompileGeometry(XActionBase* pAction, XContainer* pContainer);
