// Recording fakes of the object streams for the type tests: every call is
// kept with its operation, value type, count, field name and pointer. The
// output fake can be told to fail one call; the input fake fills the arrays
// it is asked for with 1, 2, 3, ... and can act as a tagged stream.
#pragma once

#include <string>
#include <vector>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/XString.h"

// Test doubles that log stream calls instead of encoding or decoding data. The recorded methods of
// both fakes go through Record in the shared base, which appends one StreamCall and picks the
// returned status, so a test runs the code under test and then inspects m_calls in order. A
// planned failure must be set before the call it targets. On the input side one running counter
// supplies the values for numeric, bool and string array reads and for single numeric reads, so
// the results depend on the order of the reads.
struct StreamCall {
  std::string m_op;    // "Write", "Write1" (single form), "WriteObject", "Read", "ReadObjects", ...
  std::string m_type;  // "bool", "s8", "u8", ... "f32", "f64", "str", "guid"; empty for others
  // Holds the flags for BeginSection, and 0 for EndSection and ReadArraySize.
  uint32_t m_nCount;
  std::string m_name;
  // Borrowed address, kept for comparison; the record does not keep the memory behind it alive.
  // Null for the single-form writes.
  const void* m_pData;
  // Converted to an unsigned integer: an s8 of -1 is kept as 2^64-1 and an f32 of 2.5 as 2. Stays
  // 0 for strings and GUIDs.
  unsigned long long m_nValue;  // the value of a single-form write
};

class FakeStreamBase {
 public:
  std::vector<StreamCall> m_calls;
  // The call with this index (0 = first) fails with m_failStatus.
  int m_nFailAt = -1;
  // Array reads test for r >= 0, so a non-negative status set here would still let them fill the
  // array.
  ZRESULT m_failStatus = ZYM_E_ENDOFSTREAM;

 protected:
  ZRESULT Record(const char* op, const char* type, uint32_t count, const char* name, const void* p,
                 unsigned long long value = 0) {
    // Initialised by position, so the field order of StreamCall must match. A null name is
    // replaced because std::string cannot be built from a null pointer.
    m_calls.push_back({op, type, count, name ? name : "<null>", p, value});
    // The call is already stored, so a failing call is logged too and size() - 1 is its index.
    // With m_nFailAt = 2 the third recorded call fails and the fourth succeeds again; -1 matches
    // no index.
    return (int)m_calls.size() - 1 == m_nFailAt ? m_failStatus : ZYM_OK;
  }
};

class FakeOutputStream : public IXObjectOutputStream, public FakeStreamBase {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  // No reference counting: Release never deletes, so the test owns the fake and may keep it on the
  // stack.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  // Not recorded, so it does not shift the indexes that m_nFailAt counts.
  ZRESULT AttachStream(IXStream*) override { return ZYM_OK; }
  ZRESULT BeginSection(const char* n, uint32_t flags) override { return Record("BeginSection", "", flags, n, nullptr); }
  ZRESULT EndSection(const char* n) override { return Record("EndSection", "", 0, n, nullptr); }
  ZRESULT WriteObject(IXSerializable* p, const char* n) override { return Record("WriteObject", "", 1, n, p); }
  ZRESULT WriteObjects(IXSerializable* const* pp, uint32_t c, const char* n) override {
    return Record("WriteObjects", "", c, n, pp);
  }
// Generates the single and array overloads for one type. A macro is used since a member template
// cannot override virtual functions. The unnamed bool argument is not logged.
#define FAKE_WRITE_(T, tag)                                             \
  ZRESULT Write(T v, const char* n, bool) override {                    \
    return Record("Write1", tag, 1, n, nullptr, (unsigned long long)v); \
  }                                                                     \
  ZRESULT Write(const T* p, uint32_t c, const char* n) override { return Record("Write", tag, c, n, p); }
  FAKE_WRITE_(bool, "bool")
  FAKE_WRITE_(int8_t, "s8")
  FAKE_WRITE_(uint8_t, "u8")
  FAKE_WRITE_(int16_t, "s16")
  FAKE_WRITE_(uint16_t, "u16")
  FAKE_WRITE_(int32_t, "s32")
  FAKE_WRITE_(uint32_t, "u32")
  FAKE_WRITE_(int64_t, "s64")
  FAKE_WRITE_(uint64_t, "u64")
  FAKE_WRITE_(float, "f32")
  FAKE_WRITE_(double, "f64")
#undef FAKE_WRITE_
  ZRESULT Write(const XString&, const char* n, bool) override { return Record("Write1", "str", 1, n, nullptr); }
  ZRESULT Write(const XString* p, uint32_t c, const char* n) override { return Record("Write", "str", c, n, p); }
  ZRESULT Write(const _GUID&, const char* n, bool) override { return Record("Write1", "guid", 1, n, nullptr); }
  ZRESULT Write(const _GUID* p, uint32_t c, const char* n) override { return Record("Write", "guid", c, n, p); }
  // The value is logged, but the table of names and the bool are dropped.
  ZRESULT WriteEnum(uint32_t v, const char* const*, const char* n, bool) override {
    return Record("WriteEnum", "u32", 1, n, nullptr, v);
  }
  ZRESULT WriteEnums(const uint32_t* p, uint32_t c, const char* const*, const char* n) override {
    return Record("WriteEnums", "u32", c, n, p);
  }
  ZRESULT WriteBytes(const uint8_t* p, uint32_t c, const char* n) override { return Record("WriteBytes", "", c, n, p); }
  ZRESULT WriteObjectTag(const uint8_t* p, uint32_t c, const char* n) override {
    return Record("WriteObjectTag", "", c, n, p);
  }
  ZRESULT WriteArraySize(uint32_t c, const char* n) override { return Record("WriteArraySize", "", c, n, nullptr); }
};

class FakeInputStream : public IXObjectInputStream, public FakeStreamBase {
 public:
  bool m_bTagged = false;
  // The next value the array reads store.
  int m_nNext = 1;

  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRESULT AttachStream(IXStream*) override { return ZYM_OK; }
  ZRESULT BeginSection(const char* n, uint32_t flags) override { return Record("BeginSection", "", flags, n, nullptr); }
  ZRESULT EndSection(const char* n) override { return Record("EndSection", "", 0, n, nullptr); }
  // Logs the address of the caller's pointer and leaves the pointer itself unchanged, even on
  // success.
  ZRESULT ReadObject(IXSerializable** pp, const char* n) override { return Record("ReadObject", "", 1, n, pp); }
  ZRESULT ReadObjects(IXSerializable** pp, uint32_t c, const char* n) override {
    return Record("ReadObjects", "", c, n, pp);
  }
  // Logged under its own operation name so that a test can tell it from the IXSerializable
  // overload.
  ZRESULT ReadObject(void** pp, const _GUID&, const char* n) override { return Record("ReadObjectIf", "", 1, n, pp); }
  ZRESULT RegisterValidation(IUnknown*, XValidationCallback, int32_t) override { return ZYM_OK; }
  // Always yields true and does not advance m_nNext, unlike the bool array read.
  ZRESULT Read(bool& v, const char* n) override {
    v = true;
    return Record("Read1", "bool", 1, n, &v);
  }
// The array form records first and, on failure, leaves both the array and m_nNext untouched. The
// single form stores its value and advances the counter before Record, so even a failing call
// changes v. From m_nNext = 1, an array read of 3 gives 1, 2, 3 and a following single read gives
// 4.
#define FAKE_READ_(T, tag)                                    \
  ZRESULT Read(T* p, uint32_t c, const char* n) override {    \
    ZRESULT r = Record("Read", tag, c, n, p);                 \
    if (p && r >= 0)                                          \
      for (uint32_t i = 0; i < c; ++i) p[i] = (T)(m_nNext++); \
    return r;                                                 \
  }                                                           \
  ZRESULT Read(T& v, const char* n) override {                \
    v = (T)(m_nNext++);                                       \
    return Record("Read1", tag, 1, n, &v);                    \
  }
  FAKE_READ_(int8_t, "s8")
  FAKE_READ_(uint8_t, "u8")
  FAKE_READ_(int16_t, "s16")
  FAKE_READ_(uint16_t, "u16")
  FAKE_READ_(int32_t, "s32")
  FAKE_READ_(uint32_t, "u32")
  FAKE_READ_(int64_t, "s64")
  FAKE_READ_(uint64_t, "u64")
  FAKE_READ_(float, "f32")
  FAKE_READ_(double, "f64")
#undef FAKE_READ_
  ZRESULT Read(bool* p, uint32_t c, const char* n) override {
    ZRESULT r = Record("Read", "bool", c, n, p);
    // The low bit of the counter decides, so a fresh fake gives true, false, true; each element
    // uses up one counter value.
    if (p && r >= 0)
      for (uint32_t i = 0; i < c; ++i) p[i] = ((m_nNext++) & 1) != 0;
    return r;
  }
  ZRESULT Read(XString* p, uint32_t c, const char* n) override {
    ZRESULT r = Record("Read", "str", c, n, p);
    // Each string is built from the next counter value, so neighbouring elements come from
    // different numbers.
    if (p && r >= 0)
      for (uint32_t i = 0; i < c; ++i) p[i] = XString(m_nNext++);
    return r;
  }
  // Only logged: the GUIDs keep what the caller had in them, as do the buffers of ReadEnum and
  // ReadBytes.
  ZRESULT Read(_GUID* p, uint32_t c, const char* n) override { return Record("Read", "guid", c, n, p); }
  ZRESULT ReadEnum(uint32_t* p, uint32_t c, const char* const*, const char* n) override {
    return Record("ReadEnum", "u32", c, n, p);
  }
  // Neither stores a value nor logs the address of the target, unlike the single numeric reads.
  ZRESULT Read(XString&, const char* n) override { return Record("Read1", "str", 1, n, nullptr); }
  ZRESULT Read(_GUID&, const char* n) override { return Record("Read1", "guid", 1, n, nullptr); }
  ZRESULT ReadEnum(uint32_t&, const char* const*, const char* n) override {
    return Record("ReadEnum1", "u32", 1, n, nullptr);
  }
  ZRESULT ReadBytes(uint8_t* p, uint32_t c, const char* n) override { return Record("ReadBytes", "", c, n, p); }
  ZRESULT ReadObjectTag(const uint8_t* p, uint32_t c, const char* n) override {
    return Record("ReadObjectTag", "", c, n, p);
  }
  // Leaves c as the caller set it, so code that sizes an array from it sees its own initial value.
  ZRESULT ReadArraySize(uint32_t& c, const char* n) override { return Record("ReadArraySize", "", 0, n, &c); }
  ZRESULT SetHook(IXObjectInputHook*) override { return ZYM_OK; }
  ZRESULT SetResolver(IXTypeResolver*) override { return ZYM_OK; }
  // m_bTagged changes just this answer; the reads of the fake behave the same either way.
  bool IsTagged() override { return m_bTagged; }
  uint8_t GetTypeVersion(const ZymClass*) override { return 0; }
};
