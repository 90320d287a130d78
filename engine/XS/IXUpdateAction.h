// The interface of the update action, which brings the matrix of a
// transform core up to date; it adds nothing to the common action
// operations.
#pragma once

#include "XCtr/IXAction.h"

ZYM_DECLARE_GUID(IID_IXUpdateAction);

class IXUpdateAction : public IXAction {
 protected:
  ~IXUpdateAction() = default;
};
