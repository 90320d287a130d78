// XGatherSceneAction: walks a graph from its root and registers every
// scene camera and proxy node in a scene, together with the matrix cores
// (matrices and transforms) on the way down from the root, outermost
// first. Shapes are not entered. The render manager gathers its cameras
// this way, and resource instances find where attached children sit.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XAction.h"
#include "XS/IXGatherSceneAction.h"
#include "XS/IXScene.h"

class XMatrix;

ZYM_DECLARE_CLASS(XGatherSceneAction);

class XGatherSceneAction : public IXGatherSceneAction, public XActionBase {
  ZYM_CLASS_EX(XGatherSceneAction, XActionClass);

 public:
  XGatherSceneAction() = default;

  // IXAction. Start empties the matrix path and remembers the root.
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  // IXGatherSceneAction
  ZRESULT SetScene(IXScene* pScene) override;
  IXScene* GetScene() override { return m_pScene.Get(); }

  // The walk state, kept by the per-class methods.
  XContainer* m_pRoot = nullptr;
  ZymPtr<IXScene> m_pScene;
  std::vector<XMatrix*> m_matrixPath;
};

// The per-class methods of the gathering.
int32_t ZymGatherSceneMatrix(XActionBase* pAction, XContainer* pContainer);
int32_t ZymGatherSceneCamera(XActionBase* pAction, XContainer* pContainer);
int32_t ZymGatherSceneProxy(XActionBase* pAction, XContainer* pContainer);
