// The interface of the actions that prepare graphs and can be chained in a
// graph filter (bound, clone, texture and attribute preparation,
// transparency, multi-index sets): the common action operations, then the
// filter context that the action keeps.
#pragma once

#include "XCtr/IXAction.h"
#include "XS/IXGraphFilterContext.h"

ZYM_DECLARE_GUID(IID_IXGraphFilterAction);

class IXGraphFilterAction : public IXAction {
 public:
  // Keeps the context (a counted reference; null allowed). Returns 0.
  virtual ZRESULT SetContext(IXGraphFilterContext* pContext) = 0;
  // The context kept (no reference added), or null.
  virtual IXGraphFilterContext* GetContext() = 0;

 protected:
  ~IXGraphFilterAction() = default;
};
