// A display mode of a screen (size, depth, refresh). This platform lists
// no modes, so no object of the engine implements it; the screen operations
// that take one answer not implemented.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IXDisplayMode);

class IXDisplayMode : public IUnknown {
 protected:
  ~IXDisplayMode() = default;
};
