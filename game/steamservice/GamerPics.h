// GamerPics: four engine object references for gamer pictures. They start
// empty, nothing fills them, and they are released at exit.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/ZymPtr.h"

class IUnknown;

class GamerPics {
 public:
  static constexpr int kCount = 4;
  static ZymPtr<IUnknown> m_GamerPics[kCount];
};
