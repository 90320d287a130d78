// The interface of the texture optimiser, an action that walks a graph and
// changes nothing: no texture matching is supported.
#pragma once

#include "XS/IXGraphFilterAction.h"

ZYM_DECLARE_GUID(IID_IXOptimizeTexturesAction);

// How textures would be matched.
enum TextureMatchModeEnum : uint32_t {
  kTextureMatchModeNone = 0,
};

class IXOptimizeTexturesAction : public IXGraphFilterAction {
 public:
  // Not supported: 0x80004001.
  virtual ZRESULT SetMatchMode(TextureMatchModeEnum mode) = 0;

 protected:
  ~IXOptimizeTexturesAction() = default;
};
