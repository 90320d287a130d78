// The interface of the draw action, which executes display lists through a
// render context. Only what the rest of the back end needs of it is declared
// here: its identity as an action. The drawing operations come with the
// draw action.
#pragma once

#include "XCtr/IXAction.h"

ZYM_DECLARE_GUID(IID_IXDrawAction);

class IXDrawAction : public IXAction {
 protected:
  ~IXDrawAction() = default;
};
