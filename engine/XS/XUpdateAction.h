// XUpdateAction: brings the matrix of a transform core up to date. Every
// container class does nothing under it (no children or cores are
// visited), except the transform cores: they keep the standard transform
// methods, which rebuild Matrix when the transform's changed bit is set and
// then go on with the matrix-core method, which does nothing here. The
// scene applies it to each matrix core on a proxy's or camera's path before
// multiplying the path.
#pragma once

#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXUpdateAction.h"

ZYM_DECLARE_CLASS(XUpdateAction);

class XUpdateAction : public IXUpdateAction, public XActionBase {
  ZYM_CLASS_EX(XUpdateAction, XActionClass);

 public:
  XUpdateAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  // Both do nothing and return 0.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }
};
