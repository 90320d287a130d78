// A dynamic field: a named value that any engine object can carry beyond
// the fields its class declares. The typed descriptors add the accessors
// for their value type. Objects are passed by their object root.
#pragma once

#include "XBase/IUnknown.h"

class TypeInfo;
class Zym_IdObjectRootBase;

ZYM_DECLARE_GUID(IID_IXDxFieldDescriptor);
ZYM_DECLARE_GUID(IID_IXDxBoolDescriptor);
ZYM_DECLARE_GUID(IID_IXDxInt32Descriptor);
ZYM_DECLARE_GUID(IID_IXDxUint32Descriptor);
ZYM_DECLARE_GUID(IID_IXDxRefDescriptor);

class IXDxFieldDescriptor : public IUnknown {
 public:
  virtual const char* GetName() = 0;
  // Number of fields allocated before this one.
  virtual uint32_t GetIndex() = 0;
  virtual TypeInfo* GetType() = 0;
  // Sets the field of pDest to its value in pSource.
  virtual ZRESULT CopyField(Zym_IdObjectRootBase* pDest, Zym_IdObjectRootBase* pSource,
                            IXDxFieldDescriptor* pCaller) = 0;
  // Whether the field has the same value in both objects.
  virtual bool Compare(Zym_IdObjectRootBase* pA, Zym_IdObjectRootBase* pB) = 0;
  virtual uint32_t GetSize() = 0;
  // True while the object's data block does not reach the field (a stored
  // zero is not default).
  virtual bool IsDefault(Zym_IdObjectRootBase* pObject) = 0;

 protected:
  ~IXDxFieldDescriptor() = default;
};

// Get gives the default (false, 0 or null) for an object without a value.
class IXDxBoolDescriptor : public IXDxFieldDescriptor {
 public:
  virtual void Set(Zym_IdObjectRootBase* pObject, bool value) = 0;
  virtual bool Get(Zym_IdObjectRootBase* pObject) = 0;

 protected:
  ~IXDxBoolDescriptor() = default;
};

class IXDxInt32Descriptor : public IXDxFieldDescriptor {
 public:
  virtual void Set(Zym_IdObjectRootBase* pObject, int32_t value) = 0;
  virtual int32_t Get(Zym_IdObjectRootBase* pObject) = 0;

 protected:
  ~IXDxInt32Descriptor() = default;
};

class IXDxUint32Descriptor : public IXDxFieldDescriptor {
 public:
  virtual void Set(Zym_IdObjectRootBase* pObject, uint32_t value) = 0;
  virtual uint32_t Get(Zym_IdObjectRootBase* pObject) = 0;

 protected:
  ~IXDxUint32Descriptor() = default;
};

// A counted reference: the field holds one reference to its object. Get
// adds none.
class IXDxRefDescriptor : public IXDxFieldDescriptor {
 public:
  virtual void Set(Zym_IdObjectRootBase* pObject, IUnknown* pValue) = 0;
  virtual IUnknown* Get(Zym_IdObjectRootBase* pObject) = 0;

 protected:
  ~IXDxRefDescriptor() = default;
};
