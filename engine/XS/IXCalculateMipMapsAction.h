// The interface of the mip-map action: builds the full mip chain of every
// image it reaches, each level halved from the one before.
#pragma once

#include "XS/IXGraphFilterAction.h"

ZYM_DECLARE_GUID(IID_IXCalculateMipMapsAction);

class IXCalculateMipMapsAction : public IXGraphFilterAction {
 public:
  // With it on, images whose level count is already complete are built
  // again. Returns 0.
  virtual ZRESULT SetForceRecalculation(bool bForce) = 0;
  virtual bool GetForceRecalculation() = 0;

 protected:
  ~IXCalculateMipMapsAction() = default;
};
