// The interface of the transparency set-up: decides for each simple shader
// whether it draws opaque, blended or alpha-tested, adds the render
// attributes that this needs and records the result in the shader's flags.
#pragma once

#include "XS/IXGraphFilterAction.h"

ZYM_DECLARE_GUID(IID_IXInitTransparencyAction);

class IXInitTransparencyAction : public IXGraphFilterAction {
 protected:
  ~IXInitTransparencyAction() = default;
};
