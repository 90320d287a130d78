// Shared pieces of the XML archive tests: the engine started once per test
// program with the XML unit and the test classes, small serialisable test
// classes covering every kind of field, an in-memory byte stream with read
// limits and injected failures, a hook that records its events, and helpers
// that write and read archives and run outside tools on files.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXSerializable.h"
#include "XBase/IXStream.h"
#include "XBase/ValueTypeInfo.h"
#include "XBase/XString.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

namespace xmltest {

// ---- Value types of the test classes

struct Color {
  float r, g, b, a;
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
// An Int16 and a Float32: two types with a gap between them.
struct Mixed {
  int16_t i;
  float f;
  bool operator==(const Mixed& o) const { return i == o.i && f == o.f; }
};
extern XBase::ValueTypeInfo g_ColorType;
extern XBase::ValueTypeInfo g_MixedType;

// Names of the test enumeration: the common prefix "kTestMode" is left out
// in the document.
extern const char* const g_ModeNames[];

// Arrays the test classes read back are bounded, as any reader of outside
// data must be.
constexpr uint32_t kMaxTestArray = 100000;
constexpr uint32_t kMaxTestStrings = 1000;

}  // namespace xmltest

ZYM_DECLARE_CLASS(XmlTestNode);
ZYM_DECLARE_CLASS(XmlTestAll);
ZYM_DECLARE_CLASS(XmlTestWide);
ZYM_DECLARE_CLASS(XmlTestPlain);

// A node of an object graph: a name, a number, two references and a list
// of references. Counts the Read calls of all nodes.
class XmlTestNode : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(XmlTestNode);

 public:
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  XString m_name;
  int32_t m_nValue = 0;
  ZymPtr<IXSerializable> m_pLeft;
  ZymPtr<IXSerializable> m_pRight;
  std::vector<ZymPtr<IXSerializable>> m_items;

  static inline int s_nReads = 0;
  static inline int s_nWrites = 0;
};

// Every kind of field: each primitive type alone and as an array, two value
// types alone and as arrays, an enumeration, a byte block and a reference.
// Single values are written with their default flag when they hold the
// default of a new object.
class XmlTestAll : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(XmlTestAll);

 public:
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  bool m_bFlag = false;
  int8_t m_s8 = 0;
  uint8_t m_u8 = 0;
  int16_t m_s16 = 0;
  uint16_t m_u16 = 0;
  int32_t m_s32 = 0;
  uint32_t m_u32 = 0;
  float m_f = 0;
  double m_d = 0;
  XString m_str;
  _GUID m_guid = {};
  uint32_t m_nMode = 0;
  xmltest::Color m_color = {};
  xmltest::Mixed m_mixed = {};

  // Not the reader's fallback value, so that values left alone show.
  bool m_bools[3] = {true, true, true};
  std::vector<int8_t> m_s8s;
  std::vector<uint8_t> m_u8s;
  std::vector<int16_t> m_s16s;
  std::vector<uint16_t> m_u16s;
  std::vector<int32_t> m_s32s;
  std::vector<uint32_t> m_u32s;
  std::vector<float> m_fs;
  std::vector<double> m_ds;
  std::vector<XString> m_strs;
  std::vector<_GUID> m_guids;
  std::vector<uint32_t> m_modes;
  std::vector<xmltest::Color> m_colors;
  std::vector<uint8_t> m_blob;
  ZymPtr<IXSerializable> m_pChild;

  // The status of the last Read.
  ZRESULT m_nReadStatus = 1;
};

// A 64-bit field, which the document has no form for.
class XmlTestWide : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(XmlTestWide);

 public:
  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  int32_t m_nBefore = 0;
  int64_t m_nWide = 0;
  int32_t m_nAfter = 0;
  ZRESULT m_nWriteStatus = 1;
};

// A class that is not serialisable and is not destroyed by its last
// release, as a hostile document might name one.
class XmlTestPlain : public IXTypedObject, public ZymObjectBase {
  ZYM_CLASS_NODESTROY(XmlTestPlain);
};

namespace xmltest {

// Starts the engine with the base and XML units and the test classes (once
// per program) and clears the Read counters.
class XmlSuite : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
};

// A seekable stream over bytes with a plain reference count. Each read
// delivers at most the read limit (0: no limit); at the end a read reports
// the end of the stream with the last bytes or none (see
// m_bEndWithData). Reads fail with m_failStatus from read number
// m_nFailAtRead on (counting from 1; 0: never).
class TestStream final : public IXStream {
 public:
  explicit TestStream(std::string data) : m_data(std::move(data)) {}

  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override;
  uint32_t AddRef() override { return m_nRefCount++; }
  uint32_t Release() override { return --m_nRefCount; }
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  std::string m_data;
  uint32_t m_nPosition = 0;
  uint32_t m_nRefCount = 0;
  uint32_t m_nReadLimit = 0;
  bool m_bEndWithData = false;
  uint32_t m_nFailAtRead = 0;
  ZRESULT m_failStatus = ZYM_E_FAIL;
  uint32_t m_nReads = 0;
  uint32_t m_nSeeks = 0;
  uint32_t m_nLargestRead = 0;
  uint32_t m_nLargestRequest = 0;
};

// A hook that records its events as "unknown NAME=VALUE" and
// "missing NAME" lines.
class RecordingHook : public IXObjectInputHook {
 public:
  ZRESULT RecordInstance(uint32_t, IXSerializable*) override;
  ZRESULT RecordReference(uint32_t, uint32_t) override;
  ZRESULT HandleUnknownFieldEvent(IXSerializable* pObject, const char* pName, const char* pValue) override;
  ZRESULT HandleMissingFieldEvent(IXSerializable* pObject, const char* pName) override;

  std::vector<std::string> m_events;
  std::vector<IXSerializable*> m_objects;
  int m_nRecordCalls = 0;
};

// Writes an archive of the graph under root with a writer created by class
// and returns the document.
std::string WriteArchive(IXSerializable* pRoot, const char* pName = "Root", bool bSuppressDefaults = true);

// Reads a document with a reader created by class. The root lands in
// *ppRoot; *pLog receives what the engine printed meanwhile.
struct ReadResult {
  ZRESULT m_status = 0;
  std::string m_log;
};
ReadResult ReadArchive(const std::string& document, IXSerializable** ppRoot, IXObjectInputHook* pHook = nullptr,
                       TestStream* pStream = nullptr);

// The object of class T behind a serialisable pointer (null when it is of
// another class).
template <class T>
T* As(IXSerializable* p) {
  if (!p || p->GetClass() != &T::c_class) return nullptr;
  return static_cast<T*>(p);
}

// Writes text to a new file in a temporary folder that goes with the
// object.
class TempFile {
 public:
  explicit TempFile(const std::string& text, const char* pName = "archive.xml");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_dir;
  std::string m_path;
};

bool HaveTool(const char* pName);
// Runs a shell command; its standard output lands in *pOutput. Returns the
// exit status (-1 when it could not run).
int RunCommand(const std::string& command, std::string* pOutput = nullptr);
std::string Quote(const std::string& text);

}  // namespace xmltest
