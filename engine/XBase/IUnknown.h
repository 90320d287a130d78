// The identity interface every engine object answers, and the typed-object
// interface that gives an object's class.
#pragma once

#include "XBase/ZymBase.h"

class ZymClass;

ZYM_DECLARE_GUID(IID_IUnknown);
ZYM_DECLARE_GUID(IID_IXTypedObject);

// Reference counts are 16 bits wide: AddRef returns the count before the
// increment and Release the count after the decrement.
class IUnknown {
 public:
  virtual ZRESULT QueryInterface(const _GUID& iid, void** ppv) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;
};

class IXTypedObject : public IUnknown {
 public:
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXTypedObject() = default;
};
