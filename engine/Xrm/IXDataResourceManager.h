// The data resource manager interface: named, typed values (integers,
// floats, vectors, strings, containers, string tables, colours) added by
// code or from data banks, read back by name and kind, renamed, deleted and
// watched through update hooks.
#pragma once

#include "XBase/IUnknown.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/IXDataResourceDescriptor.h"
#include "Xrm/UpdateHookInfo.h"

// Declares the contract through which callers store, read, watch and save named values without
// seeing the manager class. Adding, table registration and querying each have one overload per
// kind, in the order of DataResourceTypeEnum from 0 to 7, so a new kind needs all three. Names
// select the resource and the static type of the value selects the overload. The types declared
// here appear only as pointers, so their headers are not needed.
class IXObjectInputStream;
class IXObjectOutputStream;
class XContainer;
class XStringTable;
struct XIntDataTableDescriptor;
struct XUintDataTableDescriptor;
struct XFloatDataTableDescriptor;
struct XVectorDataTableDescriptor;
struct XStringDataTableDescriptor;
struct XContainerDataTableDescriptor;
struct XStringTableDataTableDescriptor;
struct XColorDataTableDescriptor;

ZYM_DECLARE_GUID(IID_IXDataResourceManager);

// AddResource flags; other bits are the caller's and are stored.
enum : uint32_t {
  // Single bits, to be combined with or: overwriting while keeping the section is 0x1 | 0x4 = 0x5.
  kADR_Overwrite = 0x1,
  kADR_KeepSection = 0x4,
  kADR_MoveSection = 0x8,
  kADR_ShareContainer = 0x10,
};

// SaveBank format flags.
enum : uint8_t {
  kDRMBankBinary = 0x20,
  kDRMBankText = 0x40,
};

class IXDataResourceManager : public IXTypedObject {
 public:
  // Load error levels.
  enum LoadInfoEnum : uint32_t {
    // The values are not contiguous: 2 has no enumerator, so do not step through the levels by
    // counting.
    kLoadInfo_None = 0,
    kLoadInfo_Failed = 1,
    kLoadInfo_UnknownClass = 3,
    kLoadInfo_MissingField = 4,
    kLoadInfo_UnknownField = 5,
  };

  virtual ZRESULT Initialize() = 0;
  virtual ZRESULT ReInitialize() = 0;
  virtual ZRESULT Cleanup() = 0;
  // The argument's type picks the kind: a plain 0 goes to the signed overload, while a double such
  // as 1.0 is ambiguous between the numeric ones and needs an f suffix or a cast. A bare nullptr
  // is ambiguous too, between the string, container and string table overloads.
  virtual ZRESULT AddResource(const char* const& pName, int32_t value, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, uint32_t value, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, float value, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, const XVector3& value, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, const char* pValue, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, XContainer* pValue, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, XStringTable* pValue, uint8_t section, uint32_t flags) = 0;
  virtual ZRESULT AddResource(const char* const& pName, const XColor4ub& value, uint8_t section, uint32_t flags) = 0;
  // The pointer carries no length, so count must not exceed the number of records in the table.
  virtual ZRESULT RegisterResources(const XIntDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XUintDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XFloatDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XVectorDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XStringDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XContainerDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XStringTableDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT RegisterResources(const XColorDataTableDescriptor* pTable, uint32_t count) = 0;
  virtual ZRESULT DeleteResource(const char* const& pName) = 0;
  virtual ZRESULT RenameResource(const char* const& pOldName, const char* const& pNewName) = 0;
  virtual ZRESULT ListAllResources() = 0;
  virtual uint32_t GetNumDataElements() = 0;
  // The cursor belongs to the caller and is passed by reference, so one walk must hand in the same
  // variable on every call.
  virtual bool GetNextDataElement(uint32_t& position, ZymPtr<IXDataResourceDescriptor>& out) = 0;
  virtual ZRESULT Update(float time) = 0;
  // Yields a descriptor, unlike the graphical manager's method of the same name, which yields a
  // pooled instance.
  virtual ZRESULT CreateInstance(const char* const& pName, ZymPtr<IXDataResourceDescriptor>& out) = 0;
  // Keep the pointer in out for as long as the callback is wanted: dropping the last reference to
  // the hook unregisters it. The user data is held as a plain pointer and must live as long as the
  // hook.
  virtual ZRESULT RegisterUpdateHook(const char* const& pName, DataResourceUpdateFn pCallback, void* pUserData,
                                     ZymPtr<UpdateHookInfo>& out) = 0;
  // The variable must have exactly the kind's type, since a non-const reference does not convert:
  // a uint32_t cannot receive a signed value.
  virtual ZRESULT QueryResource(const char* const& pName, int32_t& value) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, uint32_t& value) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, float& value) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, XVector3& value) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, const char*& pValue) = 0;
  // Hands out a plain pointer rather than a ZymPtr, so the caller's variable does not keep the
  // container alive.
  virtual ZRESULT QueryResource(const char* const& pName, const XContainer*& pValue) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, const XStringTable*& pValue) = 0;
  virtual ZRESULT QueryResource(const char* const& pName, XColor4ub& value) = 0;
  // The type can come back as kDataResourceType_Undefined, for which there is no QueryResource
  // overload.
  virtual ZRESULT QueryResourceType(const char* const& pName, DataResourceTypeEnum& type) = 0;
  virtual ZRESULT SaveBank(const char* pFile, uint8_t section, uint8_t formatFlags) = 0;
  virtual ZRESULT SaveBank(IXObjectOutputStream* pStream, uint8_t section) = 0;
  // The flags are 8 bits wide here but 32 in AddResource, so a bit above 0x80 is lost on the way
  // in.
  virtual ZRESULT LoadBank(const char* pFile, uint8_t section, uint8_t flags) = 0;
  // The data is not const, so the signature does not promise that the buffer stays unchanged.
  virtual ZRESULT LoadBankFromMemory(uint8_t* pData, uint32_t size, uint8_t section, uint8_t flags) = 0;
  virtual ZRESULT SaveFlaggedData(IXObjectOutputStream* pStream, uint32_t mask) = 0;
  virtual ZRESULT LoadData(IXObjectInputStream* pStream) = 0;
  virtual ZRESULT ClearBank(uint8_t section) = 0;
  virtual uint32_t GetLoadError() = 0;
  virtual const char* GetLoadErrorString() = 0;

 protected:
  // Protected and not virtual: deleting through this interface does not compile, and lifetime goes
  // through the reference count.
  ~IXDataResourceManager() = default;
};
