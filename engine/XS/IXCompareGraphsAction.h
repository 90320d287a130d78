// The interface of the compare action: decides, field by field, whether a
// container graph equals a reference graph. Apply returns 0 when they are
// equal and 1 when they differ.
#pragma once

#include "XCtr/IXAction.h"

class XContainer;

ZYM_DECLARE_GUID(IID_IXCompareGraphsAction);

// How referenced containers are compared.
enum ComparisonModeEnum : uint32_t {
  // Referenced containers are compared recursively.
  kComparisonModeDeep = 0,
  // References must be the same containers.
  kComparisonModeIdentical = 1,
  // Any other value: array elements are compared recursively, single
  // references must be the same containers.
};

class IXCompareGraphsAction : public IXAction {
 public:
  // The reference graph (a counted reference). Must be set before the
  // action is applied.
  virtual ZRESULT SetComparisonGraph(XContainer* pGraph) = 0;
  virtual ZRESULT SetComparisonMode(ComparisonModeEnum mode) = 0;
  virtual ComparisonModeEnum GetComparisonMode() = 0;

 protected:
  ~IXCompareGraphsAction() = default;
};
