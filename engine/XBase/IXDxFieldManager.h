// The dynamic-field manager: allocates named dynamic fields once per
// process and finds them by name.
#pragma once

#include "XBase/IXDxFieldDescriptor.h"

ZYM_DECLARE_GUID(IID_IXDxFieldManager);

// Descriptors are returned without an added reference; the manager keeps
// one for as long as it lives.
class IXDxFieldManager : public IUnknown {
 public:
  // The first field whose name equals pName regardless of letter case.
  virtual IXDxFieldDescriptor* FindDescriptorByName(const char* pName) = 0;
  // Fields are never removed: returns 0x80004001.
  virtual ZRESULT RemoveDescriptorByName(const char* pName) = 0;
  virtual uint32_t GetDxFieldCount() = 0;
  // An index at or past the count is an invariant violation.
  virtual IXDxFieldDescriptor* GetDescriptorAtIndex(uint32_t index) = 0;
  // Allocate a field; null when a field of that name exists already.
  virtual IXDxBoolDescriptor* AllocBool(const char* pName) = 0;
  virtual IXDxInt32Descriptor* AllocInt32(const char* pName) = 0;
  virtual IXDxUint32Descriptor* AllocUint32(const char* pName) = 0;
  virtual IXDxRefDescriptor* AllocRef(const char* pName) = 0;
  virtual ZymClass* GetClass() = 0;

 protected:
  ~IXDxFieldManager() = default;
};
