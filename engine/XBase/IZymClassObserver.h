// Observer of class initialisation, registered with the class manager.
#pragma once

#include "XBase/IUnknown.h"

ZYM_DECLARE_GUID(IID_IZymClassObserver);

class IZymClassObserver : public IUnknown {
 public:
  // Event 0: a class was initialised.
  virtual void UpdateNewClass(const ZymClass* pClass) = 0;
  // Event 1: a class was removed (nothing raises it).
  virtual void UpdateRemoveClass(const ZymClass* pClass) = 0;

 protected:
  ~IZymClassObserver() = default;
};
