// XOptimizeAttributesAction: tidies the render attributes of simple
// shaders. For each attribute of a shader, in order: with make-all-const on
// it is marked constant (0x01); it is removed when its class is or derives
// from a prune class, or when it equals a prune instance (the compare
// action finds no difference); otherwise a constant attribute is replaced
// by the scene resource manager's shared copy, so equal constant
// attributes end up as one instance.
//
// Start fetches the resource manager singleton and creates a compare
// action, and empties the prune instances (the prune classes stay); Finish
// releases both.
#pragma once

#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXCompareGraphsAction.h"
#include "XS/IXDrawAction.h"
#include "XS/IXOptimizeAttributesAction.h"
#include "XS/IXResourceManager.h"
#include "XS/XAttribute.h"

class XSimpleShader;

ZYM_DECLARE_CLASS(XOptimizeAttributesAction);

class XOptimizeAttributesAction : public IXOptimizeAttributesAction, public XActionBase {
  ZYM_CLASS_EX(XOptimizeAttributesAction, XActionClass);

 public:
  XOptimizeAttributesAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetMakeAllConstFlag(bool bOn) override;
  ZRESULT AddPruneClass(const ZymClass* pClass) override;
  // Warns when a prune class already covers the instance's class, and keeps
  // it anyway.
  ZRESULT AddPruneInstance(XAttribute* pAttribute) override;
  ZRESULT SetDrawAction(IXDrawAction* pDrawAction) override;

  uint32_t GetPruneInstanceCount() const { return (uint32_t)m_pruneInstances.size(); }

  // The work on one shader.
  void OptimizeShader(XSimpleShader* pShader);

 private:
  bool IsPruned(XAttribute* pAttribute);

  std::vector<const ZymClass*> m_pruneClasses;
  std::vector<ZymPtr<XAttribute>> m_pruneInstances;
  ZymPtr<IXGraphFilterContext> m_pContext;
  ZymPtr<IXDrawAction> m_pDrawAction;
  ZymPtr<IXResourceManager> m_pResourceManager;
  ZymPtr<IXCompareGraphsAction> m_pCompareAction;
  bool m_bMakeAllConst = false;
};

int32_t ZymOptimizeAttributesSimpleShader(XActionBase* pAction, XContainer* pContainer);
