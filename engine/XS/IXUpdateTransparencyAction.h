// The interface of the transparency classification action: works out, for
// every shader, geo-set, font, font page and shape it passes, whether it
// draws opaque, blended or cut-out, and gives shapes their own shader
// variants where a shared shader's setting differs from theirs.
#pragma once

#include "XCtr/IXAction.h"

class IXGraphFilterContext;

ZYM_DECLARE_GUID(IID_IXUpdateTransparencyAction);

class IXUpdateTransparencyAction : public IXAction {
 public:
  // The graph-filter context, stored and returned only; keeps a reference.
  // Returns 0.
  virtual ZRESULT SetContext(IXGraphFilterContext* pContext) = 0;
  // The context (no reference added).
  virtual IXGraphFilterContext* GetContext() = 0;
  // With force on, every setting the walk writes is 1 (blended). Returns 0.
  virtual ZRESULT SetForceTransparency(bool bForce) = 0;
  virtual bool GetForceTransparency() = 0;

 protected:
  ~IXUpdateTransparencyAction() = default;
};
