// The object input stream: the typed operations through which an object
// reads its fields back from an archive, and the hook that watches a
// reader. A tagged stream finds values by name; an untagged one hands them
// out in the order they were written. Array reads with a null destination
// consume the values without storing them.
#pragma once

#include "XBase/IUnknown.h"

class IXStream;
class IXSerializable;
class IXObjectInputStream;
class IXTypeResolver;
class XString;

ZYM_DECLARE_GUID(IID_IXObjectInputStream);

// Called for every registered object once the whole archive has been read.
typedef int (*XValidationCallback)(IUnknown* pObject, IXObjectInputStream* pStream);

// Observer of an input stream, held without a reference.
class IXObjectInputHook {
 public:
  virtual ZRESULT RecordInstance(uint32_t number, IXSerializable* pObject) = 0;
  virtual ZRESULT RecordReference(uint32_t from, uint32_t to) = 0;
  virtual ZRESULT HandleUnknownFieldEvent(IXSerializable* pObject, const char* pName, const char* pValue) = 0;
  virtual ZRESULT HandleMissingFieldEvent(IXSerializable* pObject, const char* pName) = 0;

 protected:
  ~IXObjectInputHook() = default;
};

class IXObjectInputStream : public IUnknown {
 public:
  virtual ZRESULT AttachStream(IXStream* pStream) = 0;
  virtual ZRESULT BeginSection(const char* pName, uint32_t flags) = 0;
  virtual ZRESULT EndSection(const char* pName) = 0;
  // Stores the object read in the slot with a reference of its own and
  // releases what the slot held; a null slot consumes the reference.
  virtual ZRESULT ReadObject(IXSerializable** ppSlot, const char* pName) = 0;
  virtual ZRESULT ReadObjects(IXSerializable** ppSlots, uint32_t count, const char* pName) = 0;
  // Reads a reference and stores the object's interface iid in the slot.
  virtual ZRESULT ReadObject(void** ppSlot, const _GUID& iid, const char* pName) = 0;
  virtual ZRESULT RegisterValidation(IUnknown* pObject, XValidationCallback pCallback, int32_t priority) = 0;

  virtual ZRESULT Read(bool& value, const char* pName) = 0;
  virtual ZRESULT Read(bool* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(int8_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(uint8_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(int16_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(uint16_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(int32_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(uint32_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(int64_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(uint64_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(float* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(double* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(XString* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Read(_GUID* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT ReadEnum(uint32_t* pValues, uint32_t count, const char* const* ppNames, const char* pName) = 0;
  virtual ZRESULT Read(int8_t& value, const char* pName) = 0;
  virtual ZRESULT Read(uint8_t& value, const char* pName) = 0;
  virtual ZRESULT Read(int16_t& value, const char* pName) = 0;
  virtual ZRESULT Read(uint16_t& value, const char* pName) = 0;
  virtual ZRESULT Read(int32_t& value, const char* pName) = 0;
  virtual ZRESULT Read(uint32_t& value, const char* pName) = 0;
  virtual ZRESULT Read(int64_t& value, const char* pName) = 0;
  virtual ZRESULT Read(uint64_t& value, const char* pName) = 0;
  virtual ZRESULT Read(float& value, const char* pName) = 0;
  virtual ZRESULT Read(double& value, const char* pName) = 0;
  virtual ZRESULT Read(XString& value, const char* pName) = 0;
  virtual ZRESULT Read(_GUID& value, const char* pName) = 0;
  virtual ZRESULT ReadEnum(uint32_t& value, const char* const* ppNames, const char* pName) = 0;
  virtual ZRESULT ReadBytes(uint8_t* pBytes, uint32_t count, const char* pName) = 0;
  // Reads length bytes and fails unless they equal the expected tag.
  virtual ZRESULT ReadObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) = 0;
  virtual ZRESULT ReadArraySize(uint32_t& count, const char* pName) = 0;
  virtual ZRESULT SetHook(IXObjectInputHook* pHook) = 0;
  virtual ZRESULT SetResolver(IXTypeResolver* pResolver) = 0;
  // Whether values are found by name rather than by position.
  virtual bool IsTagged() = 0;
  // The version of class pClass that wrote the data being read.
  virtual uint8_t GetTypeVersion(const ZymClass* pClass) = 0;

 protected:
  ~IXObjectInputStream() = default;
};
