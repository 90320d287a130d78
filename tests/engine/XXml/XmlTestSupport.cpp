/*
 * Gives the XML tests a running engine, an in-memory stream with adjustable faults, a recording
 * input hook, archive helpers, temporary files and classes to serialise. A global GoogleTest
 * environment starts the engine before the first test and shuts it down after the last.
 * WriteArchive and ReadArchive create a fresh writer or reader by class id, attach a TestStream to
 * it and check afterwards that no reference to the stream is left. The test classes write and read
 * their fields under the same names in the same order, and keep counts or statuses for the tests
 * to inspect.
 */
#include "XmlTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#include "XBase/PrimitiveTypeInfo.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XXml/IXXmlObjectOutputStream.h"
#include "XXml/XXmlObjectIn.h"
#include "XXml/XXmlObjectOut.h"
#include "XXml/XXmlUnit.h"
#include "engine/XBase/LogTestSupport.h"

using namespace XBase;

// The test classes belong to the XML unit of this program.
ZYM_DEFINE_CLASS(XmlTestNode, XmlTestNode, XXml, kCategory_Object, 0x5B0E7A21, 0x3C94, 0x4D12, 0x9F6A, 0x7E21C8B04D01);
ZYM_INTERFACE_MAP(XmlTestNode, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS(XmlTestAll, XmlTestAll, XXml, kCategory_Object, 0x5B0E7A21, 0x3C94, 0x4D12, 0x9F6A, 0x7E21C8B04D02);
ZYM_INTERFACE_MAP(XmlTestAll, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS(XmlTestWide, XmlTestWide, XXml, kCategory_Object, 0x5B0E7A21, 0x3C94, 0x4D12, 0x9F6A, 0x7E21C8B04D03);
ZYM_INTERFACE_MAP(XmlTestWide, ZYM_INTERFACE(IXSerializable));
ZYM_DEFINE_CLASS(XmlTestPlain, XmlTestPlain, XXml, kCategory_Object, 0x5B0E7A21, 0x3C94, 0x4D12, 0x9F6A,
                 0x7E21C8B04D04);
// The only one of the four classes whose map leaves out IXSerializable.
ZYM_INTERFACE_MAP(XmlTestPlain, ZYM_INTERFACE(IXTypedObject));

namespace xmltest {

namespace {

const _GUID l_guidColor = ZYM_GUID(0x2E7A90C1, 0x64B8, 0x4F3D, 0x8A15, 0x0C93D7E25F01);
const _GUID l_guidMixed = ZYM_GUID(0x2E7A90C1, 0x64B8, 0x4F3D, 0x8A15, 0x0C93D7E25F02);

// The third value is the byte offset: four floats of 4 bytes at 0, 4, 8 and 12 fill the 16 bytes
// given in l_colorInfo.
const ValueTypeFieldData l_colorFields[] = {
    {"r", 0, 0, &Float32TypeInfo::c_class},
    {"g", 0, 4, &Float32TypeInfo::c_class},
    {"b", 0, 8, &Float32TypeInfo::c_class},
    {"a", 0, 12, &Float32TypeInfo::c_class},
};
// The number before the field table is its length, 4 here and 2 in l_mixedInfo, and has to change
// along with the table.
const ValueTypeInfoData l_colorInfo = {
    "TestColor", ZymTypeFlags(kTypeKind_Value, 29), 16, &l_guidColor, &g_XXmlUnit, 4, 0, 4, l_colorFields};
// The int16 takes bytes 0 and 1 and the float starts at 4, so bytes 2 and 3 of the 8 are padding
// that belongs to no field.
const ValueTypeFieldData l_mixedFields[] = {
    {"i", 0, 0, &Int16TypeInfo::c_class},
    {"f", 0, 4, &Float32TypeInfo::c_class},
};
const ValueTypeInfoData l_mixedInfo = {
    "TestMixed", ZymTypeFlags(kTypeKind_Value, 30), 8, &l_guidMixed, &g_XXmlUnit, 4, 0, 2, l_mixedFields};

class XmlEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    XBaseStartup();
    XXmlStartup();
    // The test classes name the XML unit as theirs, so they are registered after XXmlStartup, and
    // before ZymInitialize.
    ZymClassManager::RegisterClass(XmlTestNode_GetRegistrationClass());
    ZymClassManager::RegisterClass(XmlTestAll_GetRegistrationClass());
    ZymClassManager::RegisterClass(XmlTestWide_GetRegistrationClass());
    ZymClassManager::RegisterClass(XmlTestPlain_GetRegistrationClass());
    StdoutCapture quiet;
    // A fatal failure here makes GoogleTest skip the tests, which could not work without the
    // engine.
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  }
  void TearDown() override {
    StdoutCapture quiet;
    ZymCleanup();
  }
};

// Runs during static initialisation, so linking this code in is enough and main needs no call.
// GoogleTest owns the environment and deletes it.
testing::Environment* const l_environment = testing::AddGlobalTestEnvironment(new XmlEnvironment);

// Announces the size under the same name before the elements, the order in which ReadVector asks
// for them. An empty vector passes a count of 0 with a data pointer that may be null.
template <class T>
ZRESULT WriteVector(IXObjectOutputStream* pStream, const std::vector<T>& values, const char* pName) {
  ZRESULT r = pStream->WriteArraySize((uint32_t)values.size(), pName);
  if (r < 0) return r;
  return pStream->Write(values.data(), (uint32_t)values.size(), pName);
}

// The count comes from the document, so it is checked before any memory is set aside for it; a
// count over the limit gives ZYM_E_FAIL and leaves values as it was.
template <class T>
ZRESULT ReadVector(IXObjectInputStream* pStream, std::vector<T>& values, const char* pName) {
  uint32_t count = 0;
  ZRESULT r = pStream->ReadArraySize(count, pName);
  if (r < 0) return r;
  if (count > kMaxTestArray) return ZYM_E_FAIL;
  // Empty strings share one buffer with a bounded count.
  if (std::is_same_v<T, XString> && count > kMaxTestStrings) return ZYM_E_FAIL;
  values.assign(count, T());
  return pStream->Read(values.data(), count, pName);
}

// Returns from the enclosing function on a negative status only, so the 1 of a suppressed default
// lets the caller go on. The do-while makes it a single statement, which a for without braces can
// take as its body. Inside a lambda it leaves just the lambda.
#define XML_TEST_CHECK(expr) \
  do {                       \
    ZRESULT r_ = (expr);     \
    if (r_ < 0) return r_;   \
  } while (false)

}  // namespace

XBase::ValueTypeInfo g_ColorType(&l_colorInfo);
XBase::ValueTypeInfo g_MixedType(&l_mixedInfo);

// The index is the enum value and nullptr ends the table. The shared kTestMode does not reach the
// XML, where the value 2 reads Fast.
const char* const g_ModeNames[] = {"kTestModeOff", "kTestModeSlow", "kTestModeFast", nullptr};

// ---- Test stream

ZRESULT TestStream::QueryInterface(const _GUID& iid, void** ppv) {
  if (iid == IID_IUnknown || iid == IID_IXSequentialStream || iid == IID_IXStream) {
    *ppv = this;
    // The caller gets a reference of its own to release; the archive helpers later expect the
    // count to be back at zero.
    AddRef();
    return ZYM_OK;
  }
  *ppv = nullptr;
  return ZYM_E_NOINTERFACE;
}

// Serves the bytes from the current position and notes the number of calls, the largest request
// and the largest delivery. m_nReadLimit caps a single read: 10 bytes with a limit of 4 arrive as
// 4, 4 and 2, and the next call gives 0 bytes and ZYM_E_ENDOFSTREAM.
ZRESULT TestStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  ++m_nReads;
  if (count > m_nLargestRequest) m_nLargestRequest = count;
  // Set before the failure exit below, so a failed call reports 0 bytes and not whatever the
  // caller had in the variable.
  if (pDone) *pDone = 0;
  // Calls count from 1, and 0 turns the fault off. With 3, the first two calls work and the third
  // and all later ones fail.
  if (m_nFailAtRead != 0 && m_nReads >= m_nFailAtRead) return m_failStatus;
  uint32_t available = (uint32_t)m_data.size() - m_nPosition;
  uint32_t n = count < available ? count : available;
  if (m_nReadLimit != 0 && n > m_nReadLimit) n = m_nReadLimit;
  std::memcpy(pBuffer, m_data.data() + m_nPosition, n);
  m_nPosition += n;
  if (n > m_nLargestRead) m_nLargestRead = n;
  if (pDone) *pDone = n;
  if (n == 0) return ZYM_E_ENDOFSTREAM;
  // Delivers the last bytes together with the end status, so a reader that drops its data on any
  // status but ZYM_OK would lose them.
  if (m_bEndWithData && m_nPosition == m_data.size()) return ZYM_E_ENDOFSTREAM;
  return ZYM_OK;
}

// Overwrites from the current position and grows the string only past its end: 4 bytes written at
// position 3 of 5 make it 7 long.
ZRESULT TestStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (m_nPosition + count > m_data.size()) m_data.resize(m_nPosition + count);
  std::memcpy(&m_data[m_nPosition], pBuffer, count);
  m_nPosition += count;
  if (pDone) *pDone = count;
  return ZYM_OK;
}

// The old position is reported even if the move is then refused. An origin other than kXSeekSet or
// kXSeekCur counts from the end. The sum is made in 64 bits, so a target below zero is seen as
// negative and does not wrap. The end itself is allowed: with 10 bytes and the position at 8,
// kXSeekCur with 2 lands on 10, while 3 gives ZYM_E_SEEKRANGE and stays at 8.
ZRESULT TestStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  ++m_nSeeks;
  if (pPrevious) *pPrevious = m_nPosition;
  int64_t base = origin == kXSeekSet ? 0 : origin == kXSeekCur ? m_nPosition : (int64_t)m_data.size();
  int64_t target = base + offset;
  if (target < 0 || target > (int64_t)m_data.size()) return ZYM_E_SEEKRANGE;
  m_nPosition = (uint32_t)target;
  return ZYM_OK;
}

ZRESULT TestStream::SetSize(uint32_t size) {
  m_data.resize(size);
  return ZYM_OK;
}

ZRESULT TestStream::Stat(XStreamStats* pStats) {
  pStats->m_nSize = (uint32_t)m_data.size();
  pStats->m_pName = "TestStream";
  pStats->m_nKind = 2;
  return ZYM_OK;
}

// ---- Hook

ZRESULT RecordingHook::RecordInstance(uint32_t, IXSerializable*) {
  // Both record calls add to the same counter, so it tells how many came in but not of which kind.
  ++m_nRecordCalls;
  return ZYM_OK;
}
ZRESULT RecordingHook::RecordReference(uint32_t, uint32_t) {
  ++m_nRecordCalls;
  return ZYM_OK;
}
ZRESULT RecordingHook::HandleUnknownFieldEvent(IXSerializable* pObject, const char* pName, const char* pValue) {
  // An event and its object are added together, so the same index fits both lists. Name and value
  // must not be null, as they are appended to a std::string.
  m_events.push_back(std::string("unknown ") + pName + "=" + pValue);
  m_objects.push_back(pObject);
  return ZYM_OK;
}
ZRESULT RecordingHook::HandleMissingFieldEvent(IXSerializable* pObject, const char* pName) {
  m_events.push_back(std::string("missing ") + pName);
  m_objects.push_back(pObject);
  return ZYM_OK;
}

// ---- Suite

void XmlSuite::SetUpTestSuite() {}

void XmlSuite::SetUp() {
  // The counters are static and shared by all nodes, so counts would otherwise run on from one
  // test to the next.
  XmlTestNode::s_nReads = 0;
  XmlTestNode::s_nWrites = 0;
}

// ---- Archives

std::string WriteArchive(IXSerializable* pRoot, const char* pName, bool bSuppressDefaults) {
  TestStream stream("");
  {
    ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XXmlObjectOut));
    EXPECT_NE(created.Get(), nullptr);
    // EXPECT_NE does not stop the function, and ASSERT_NE cannot be used where a value is
    // returned, so the null case needs its own way out.
    if (!created) return std::string();
    IXXmlObjectOutputStream* pWriter = nullptr;
    EXPECT_EQ(created->QueryInterface(IID_IXXmlObjectOutputStream, reinterpret_cast<void**>(&pWriter)), ZYM_OK);
    ZymPtr<IXXmlObjectOutputStream> writer;
    // Takes over the reference that QueryInterface returned, so the smart pointer releases it at
    // the end of the block.
    writer.Attach(pWriter);
    EXPECT_EQ(writer->AttachStream(&stream), ZYM_OK);
    writer->SetSuppressDefaults(bSuppressDefaults);
    EXPECT_EQ(writer->WriteObject(pRoot, pName), ZYM_OK);
  }
  // The writer is gone by now, so a count above zero means it left behind a reference to a stream
  // that lives on this function's stack.
  EXPECT_EQ(stream.m_nRefCount, 0u);
  return stream.m_data;
}

// Reads one root from pStream if that is given, else from document. The reader's status is
// returned and not checked, so it is up to the caller to judge it.
ReadResult ReadArchive(const std::string& document, IXSerializable** ppRoot, IXObjectInputHook* pHook,
                       TestStream* pStream) {
  ReadResult result;
  TestStream local(document);
  TestStream* pSource = pStream ? pStream : &local;
  {
    ZymPtr<IUnknown> created(ZymInternalCreateInstance(CLSID_XXmlObjectIn));
    EXPECT_NE(created.Get(), nullptr);
    if (!created) return result;
    IXObjectInputStream* pReader = nullptr;
    EXPECT_EQ(created->QueryInterface(IID_IXObjectInputStream, reinterpret_cast<void**>(&pReader)), ZYM_OK);
    ZymPtr<IXObjectInputStream> reader;
    reader.Attach(pReader);
    reader->SetHook(pHook);
    EXPECT_EQ(reader->AttachStream(pSource), ZYM_OK);
    // Starts right before the read, so the log holds what was printed by it and not by the set-up.
    StdoutCapture capture;
    result.m_status = reader->ReadObject(ppRoot, nullptr);
    result.m_log = capture.Take();
  }
  // Holds for a stream passed in as well, so the caller must not keep counted references to it
  // during the call.
  EXPECT_EQ(pSource->m_nRefCount, 0u);
  return result;
}

// ---- Files and tools

TempFile::TempFile(const std::string& text, const char* pName) {
  const char* pBase = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in place,
  // hence the writable copy with its own closing zero below.
  std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/xxmltest.XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  // Makes a new folder for this object, so files with the same pName do not collide. On failure
  // m_dir stays empty, which the destructor takes as nothing to delete.
  if (mkdtemp(buffer.data())) m_dir = buffer.data();
  EXPECT_FALSE(m_dir.empty()) << "no temporary folder";
  m_path = m_dir + "/" + pName;
  std::ofstream out(m_path, std::ios::binary);
  // The local stream closes when the constructor ends, so the file is complete before a test opens
  // it.
  out.write(text.data(), (std::streamsize)text.size());
}

TempFile::~TempFile() {
  // Quoted because the path starts with TMPDIR, which may hold spaces or quotes.
  if (!m_dir.empty()) RunCommand("rm -rf " + Quote(m_dir));
}

bool HaveTool(const char* pName) { return RunCommand(std::string("command -v ") + pName + " >/dev/null 2>&1") == 0; }

// Returns the exit code of the shell, or -1 if the pipe could not be opened or the shell did not
// exit normally. Output is added to what pOutput already holds, and only standard output is
// caught.
int RunCommand(const std::string& command, std::string* pOutput) {
  std::FILE* pPipe = popen(command.c_str(), "r");
  if (!pPipe) return -1;
  char buffer[4096];
  size_t n;
  // Reads to the end even without pOutput: a command still printing when pclose shuts the pipe
  // could be stopped by SIGPIPE and give a false result.
  while ((n = std::fread(buffer, 1, sizeof(buffer), pPipe)) > 0)
    if (pOutput) pOutput->append(buffer, n);
  int status = pclose(pPipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Inside single quotes the shell takes everything literally but the quote itself. So each one
// closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace xmltest

using namespace xmltest;

// ---- Test classes

ZRESULT XmlTestNode::Write(IXObjectOutputStream* pStream) {
  // The writer walks the objects twice, so a node in an archive adds 2 here.
  ++s_nWrites;
  // An empty name and a zero value are marked as defaults the writer may leave out. References
  // carry no such mark, so null ones are written too.
  XML_TEST_CHECK(pStream->Write(m_name, "Name", m_name.IsEmpty()));
  XML_TEST_CHECK(pStream->Write(m_nValue, "Value", m_nValue == 0));
  XML_TEST_CHECK(pStream->WriteObject(m_pLeft, "Left"));
  XML_TEST_CHECK(pStream->WriteObject(m_pRight, "Right"));
  XML_TEST_CHECK(pStream->WriteArraySize((uint32_t)m_items.size(), "Item"));
  for (ZymPtr<IXSerializable>& item : m_items) XML_TEST_CHECK(pStream->WriteObject(item, "Item"));
  return ZYM_OK;
}

ZRESULT XmlTestNode::Read(IXObjectInputStream* pStream) {
  ++s_nReads;
  XML_TEST_CHECK(pStream->Read(m_name, "Name"));
  XML_TEST_CHECK(pStream->Read(m_nValue, "Value"));
  IXSerializable* p = nullptr;
  XML_TEST_CHECK(pStream->ReadObject(&p, "Left"));
  m_pLeft.Attach(p);
  // Cleared again, so that a read that succeeds without setting p cannot hand Left's pointer to
  // m_pRight as a second owner.
  p = nullptr;
  XML_TEST_CHECK(pStream->ReadObject(&p, "Right"));
  m_pRight.Attach(p);
  uint32_t count = 0;
  XML_TEST_CHECK(pStream->ReadArraySize(count, "Item"));
  if (count > kMaxTestArray) return ZYM_E_FAIL;
  std::vector<IXSerializable*> items(count, nullptr);
  // The status is held back until the loop has attached the pointers. Returning at once on failure
  // would lose the references already handed out; slots that were not filled stay null.
  ZRESULT r = pStream->ReadObjects(items.data(), count, "Item");
  m_items.clear();
  for (IXSerializable* pItem : items) {
    ZymPtr<IXSerializable> held;
    held.Attach(pItem);
    m_items.push_back(held);
  }
  return r;
}

// Names and order have to match XmlTestAll::Read. Single values are marked as defaults when zero
// or empty; structs and arrays carry no such mark.
ZRESULT XmlTestAll::Write(IXObjectOutputStream* s) {
  s->Write(m_bFlag, "Flag", !m_bFlag);
  s->Write(m_s8, "S8", m_s8 == 0);
  s->Write(m_u8, "U8", m_u8 == 0);
  s->Write(m_s16, "S16", m_s16 == 0);
  s->Write(m_u16, "U16", m_u16 == 0);
  s->Write(m_s32, "S32", m_s32 == 0);
  s->Write(m_u32, "U32", m_u32 == 0);
  s->Write(m_f, "F", m_f == 0);
  s->Write(m_d, "D", m_d == 0);
  s->Write(m_str, "Str", m_str.IsEmpty());
  s->Write(m_guid, "Guid", m_guid == _GUID{});
  s->WriteEnum(m_nMode, g_ModeNames, "Mode", m_nMode == 0);
  XML_TEST_CHECK(g_ColorType.Write(s, &m_color, "Color", 1, nullptr));
  XML_TEST_CHECK(g_MixedType.Write(s, &m_mixed, "Mixed", 1, nullptr));
  // The length is fixed, so no size is announced, and Read asks for three without looking one up.
  XML_TEST_CHECK(s->Write(m_bools, 3, "Bools"));
  XML_TEST_CHECK(WriteVector(s, m_s8s, "S8s"));
  XML_TEST_CHECK(WriteVector(s, m_u8s, "U8s"));
  XML_TEST_CHECK(WriteVector(s, m_s16s, "S16s"));
  XML_TEST_CHECK(WriteVector(s, m_u16s, "U16s"));
  XML_TEST_CHECK(WriteVector(s, m_s32s, "S32s"));
  XML_TEST_CHECK(WriteVector(s, m_u32s, "U32s"));
  XML_TEST_CHECK(WriteVector(s, m_fs, "Fs"));
  XML_TEST_CHECK(WriteVector(s, m_ds, "Ds"));
  XML_TEST_CHECK(WriteVector(s, m_strs, "Strs"));
  XML_TEST_CHECK(WriteVector(s, m_guids, "Guids"));
  // WriteVector calls the plain Write, which would put out enum values as numbers, so size and
  // names are written by separate calls here.
  XML_TEST_CHECK(s->WriteArraySize((uint32_t)m_modes.size(), "Modes"));
  XML_TEST_CHECK(s->WriteEnums(m_modes.data(), (uint32_t)m_modes.size(), g_ModeNames, "Modes"));
  XML_TEST_CHECK(s->WriteArraySize((uint32_t)m_colors.size(), "Colors"));
  XML_TEST_CHECK(g_ColorType.Write(s, m_colors.data(), "Colors", (uint32_t)m_colors.size(), nullptr));
  XML_TEST_CHECK(s->WriteArraySize((uint32_t)m_blob.size(), "Blob"));
  XML_TEST_CHECK(s->WriteBytes(m_blob.data(), (uint32_t)m_blob.size(), "Blob"));
  XML_TEST_CHECK(s->WriteObject(m_pChild, "Child"));
  return ZYM_OK;
}

ZRESULT XmlTestAll::Read(IXObjectInputStream* s) {
  // The lambda gives XML_TEST_CHECK something to return from, so the status of the first failing
  // read is stored in m_nReadStatus before Read passes it on.
  m_nReadStatus = [&]() -> ZRESULT {
    XML_TEST_CHECK(s->Read(m_bFlag, "Flag"));
    XML_TEST_CHECK(s->Read(m_s8, "S8"));
    XML_TEST_CHECK(s->Read(m_u8, "U8"));
    XML_TEST_CHECK(s->Read(m_s16, "S16"));
    XML_TEST_CHECK(s->Read(m_u16, "U16"));
    XML_TEST_CHECK(s->Read(m_s32, "S32"));
    XML_TEST_CHECK(s->Read(m_u32, "U32"));
    XML_TEST_CHECK(s->Read(m_f, "F"));
    XML_TEST_CHECK(s->Read(m_d, "D"));
    XML_TEST_CHECK(s->Read(m_str, "Str"));
    XML_TEST_CHECK(s->Read(m_guid, "Guid"));
    XML_TEST_CHECK(s->ReadEnum(m_nMode, g_ModeNames, "Mode"));
    XML_TEST_CHECK(g_ColorType.Read(s, &m_color, "Color", 1, nullptr));
    XML_TEST_CHECK(g_MixedType.Read(s, &m_mixed, "Mixed", 1, nullptr));
    XML_TEST_CHECK(s->Read(m_bools, 3, "Bools"));
    XML_TEST_CHECK(ReadVector(s, m_s8s, "S8s"));
    XML_TEST_CHECK(ReadVector(s, m_u8s, "U8s"));
    XML_TEST_CHECK(ReadVector(s, m_s16s, "S16s"));
    XML_TEST_CHECK(ReadVector(s, m_u16s, "U16s"));
    XML_TEST_CHECK(ReadVector(s, m_s32s, "S32s"));
    XML_TEST_CHECK(ReadVector(s, m_u32s, "U32s"));
    XML_TEST_CHECK(ReadVector(s, m_fs, "Fs"));
    XML_TEST_CHECK(ReadVector(s, m_ds, "Ds"));
    XML_TEST_CHECK(ReadVector(s, m_strs, "Strs"));
    XML_TEST_CHECK(ReadVector(s, m_guids, "Guids"));
    uint32_t count = 0;
    XML_TEST_CHECK(s->ReadArraySize(count, "Modes"));
    // Reused for three arrays, so the limit is tested anew after each ReadArraySize and before the
    // vector is sized.
    if (count > kMaxTestArray) return ZYM_E_FAIL;
    m_modes.assign(count, 0);
    XML_TEST_CHECK(s->ReadEnum(m_modes.data(), count, g_ModeNames, "Modes"));
    XML_TEST_CHECK(s->ReadArraySize(count, "Colors"));
    if (count > kMaxTestArray) return ZYM_E_FAIL;
    m_colors.assign(count, Color{});
    XML_TEST_CHECK(g_ColorType.Read(s, m_colors.data(), "Colors", count, nullptr));
    XML_TEST_CHECK(s->ReadArraySize(count, "Blob"));
    if (count > kMaxTestArray) return ZYM_E_FAIL;
    m_blob.assign(count, 0);
    XML_TEST_CHECK(s->ReadBytes(m_blob.data(), count, "Blob"));
    IXSerializable* p = nullptr;
    XML_TEST_CHECK(s->ReadObject(&p, "Child"));
    m_pChild.Attach(p);
    return ZYM_OK;
  }();
  return m_nReadStatus;
}

ZRESULT XmlTestWide::Write(IXObjectOutputStream* s) {
  s->Write(m_nBefore, "Before", false);
  // Kept and not acted on yet, so After is written even if this field is refused and a test can
  // see what follows it.
  m_nWriteStatus = s->Write(m_nWide, "Wide", m_nWide == 0);
  s->Write(m_nAfter, "After", false);
  // A suppressed default gives 1, which is turned into ZYM_OK here; only a negative status is
  // passed on.
  return m_nWriteStatus < 0 ? m_nWriteStatus : ZYM_OK;
}

// Stops at the first failure, unlike Write: if Wide cannot be read, m_nAfter keeps its old value.
ZRESULT XmlTestWide::Read(IXObjectInputStream* s) {
  XML_TEST_CHECK(s->Read(m_nBefore, "Before"));
  XML_TEST_CHECK(s->Read(m_nWide, "Wide"));
  XML_TEST_CHECK(s->Read(m_nAfter, "After"));
  return ZYM_OK;
}
