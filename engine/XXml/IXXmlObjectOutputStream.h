// The XML archive's object output stream: the object output stream plus the
// switch that leaves out values their writers mark as defaults.
#pragma once

#include "XBase/IXObjectOutputStream.h"

ZYM_DECLARE_GUID(IID_IXXmlObjectOutputStream);

class IXXmlObjectOutputStream : public IXObjectOutputStream {
 public:
  // While on (the initial state), a single value written with its default
  // flag set produces no line and the write returns 1.
  virtual ZRESULT SetSuppressDefaults(bool bSuppress) = 0;

 protected:
  ~IXXmlObjectOutputStream() = default;
};
