// ClsInfo: the class information a generic screen push takes: the class
// identifier of the screen class T, by which its descriptor makes the
// screen.
#pragma once

#include "XBase/ZymObject.h"

template <class T>
struct ClsInfo {
  static const _GUID& GetClassId() { return CLSID_OF(T); }
};
