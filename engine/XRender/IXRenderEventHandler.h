// Told by the render manager before and after it closes and reopens the
// display, with the display settings of the change.
#pragma once

#include "XBase/IUnknown.h"
#include "XSOGLES/DisplaySettings.h"

ZYM_DECLARE_GUID(IID_IXRenderEventHandler);

class IXRenderEventHandler : public IXTypedObject {
 public:
  virtual ZRESULT OnDisplayChanging(const XRender::DisplaySettings& settings) = 0;
  virtual ZRESULT OnDisplayChanged(const XRender::DisplaySettings& settings) = 0;

 protected:
  ~IXRenderEventHandler() = default;
};
