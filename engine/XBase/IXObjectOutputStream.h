// The object output stream: the typed operations through which an object
// writes its fields to an archive. Every operation names its field; the
// single-value forms carry a flag that callers set when the value equals its
// default, the array forms a pointer to the elements and their count (which
// the stream does not record: callers that need it write it first with
// WriteArraySize).
#pragma once

#include "XBase/IUnknown.h"

class IXStream;
class IXSerializable;
class XString;

ZYM_DECLARE_GUID(IID_IXObjectOutputStream);

class IXObjectOutputStream : public IUnknown {
 public:
  virtual ZRESULT AttachStream(IXStream* pStream) = 0;
  virtual ZRESULT BeginSection(const char* pName, uint32_t flags) = 0;
  virtual ZRESULT EndSection(const char* pName) = 0;
  virtual ZRESULT WriteObject(IXSerializable* pObject, const char* pName) = 0;
  virtual ZRESULT WriteObjects(IXSerializable* const* ppObjects, uint32_t count, const char* pName) = 0;

  virtual ZRESULT Write(bool value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const bool* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(int8_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(uint8_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const int8_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const uint8_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(int16_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(uint16_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const int16_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const uint16_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(int32_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(uint32_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const int32_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const uint32_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(int64_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(uint64_t value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const int64_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const uint64_t* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(float value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const float* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(double value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const double* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const XString& value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const XString* pValues, uint32_t count, const char* pName) = 0;
  virtual ZRESULT Write(const _GUID& value, const char* pName, bool bDefault) = 0;
  virtual ZRESULT Write(const _GUID* pValues, uint32_t count, const char* pName) = 0;

  // Enumerations: the value (an index into the null-terminated table of
  // value names) and the table, which text archives use to name the value.
  virtual ZRESULT WriteEnum(uint32_t value, const char* const* ppNames, const char* pName, bool bDefault) = 0;
  virtual ZRESULT WriteEnums(const uint32_t* pValues, uint32_t count, const char* const* ppNames,
                             const char* pName) = 0;
  virtual ZRESULT WriteBytes(const uint8_t* pBytes, uint32_t count, const char* pName) = 0;
  // A short byte string that marks the start of an object's data ("CTNR").
  virtual ZRESULT WriteObjectTag(const uint8_t* pTag, uint32_t length, const char* pName) = 0;
  virtual ZRESULT WriteArraySize(uint32_t count, const char* pName) = 0;

 protected:
  ~IXObjectOutputStream() = default;
};
