// XOptimizeTexturesAction: an empty shell. Its method table binds nothing,
// so applying it runs the standard walk and changes nothing; texture
// matching is not supported.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXOptimizeTexturesAction.h"

ZYM_DECLARE_CLASS(XOptimizeTexturesAction);

class XOptimizeTexturesAction : public IXOptimizeTexturesAction, public XActionBase {
  ZYM_CLASS_EX(XOptimizeTexturesAction, XActionClass);

 public:
  XOptimizeTexturesAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer*) override { return 0; }
  int32_t Finish(XContainer*) override { return 0; }
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetMatchMode(TextureMatchModeEnum) override { return ZYM_E_NOTIMPL; }

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
};
