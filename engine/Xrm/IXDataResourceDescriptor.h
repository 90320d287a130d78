// The interface of a data resource descriptor: one named, typed value of
// the data resource manager with its section, flags and update hooks.
// Descriptors count their references in 32 bits; AddRef and Release return
// the count after the change.
#pragma once

#include <cstdint>

#include "XBase/IUnknown.h"

class UpdateHookInfo;
class XResourceDetails;

// The kinds of data resource.
enum DataResourceTypeEnum : uint32_t {
  kDataResourceType_Int32 = 0,
  kDataResourceType_Uint32 = 1,
  kDataResourceType_Float32 = 2,
  kDataResourceType_Vector = 3,
  kDataResourceType_String = 4,
  kDataResourceType_Container = 5,
  kDataResourceType_StringTable = 6,
  kDataResourceType_Color = 7,
  // The answer for a missing resource.
  kDataResourceType_Undefined = 8,
};

class IXDataResourceDescriptor : public IUnknown {
 public:
  // Destroys the descriptor; called by the last Release.
  virtual void OnFinalRelease() = 0;
  virtual DataResourceTypeEnum GetResourceType() = 0;
  virtual const char* GetResourceTypeName() = 0;
  virtual const char* GetResourceID() = 0;
  virtual uint8_t GetSection() = 0;
  virtual uint32_t GetFlags() = 0;
  virtual void SetResourceID(const char* pName) = 0;
  virtual void SetSection(uint8_t section) = 0;
  virtual void SetFlags(uint32_t flags) = 0;
  // Appends the hook at the end of the list; 0.
  virtual ZRESULT AddUpdateHook(UpdateHookInfo* pHook) = 0;
  // Unlinks the hook; one that is not in the list is an invariant
  // violation.
  virtual ZRESULT RemoveUpdateHook(UpdateHookInfo* pHook) = 0;
  // Calls every hook in order; the last negative result, else 0.
  virtual int32_t NotifyChanges() = 0;
  virtual XResourceDetails* GetResourceDetails() = 0;

 protected:
  ~IXDataResourceDescriptor() = default;
};
