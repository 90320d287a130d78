// Loading a whole archive from a file (with and without the read-ahead
// buffer) and from memory, and the messages of failed loads.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "ArchiveTestSupport.h"
#include "StorageTestSupport.h"
#include "XBase/XBinaryObjectIn.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XFile.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLoadObject.h"

namespace {

// Storage and config overrides outlive a single test, and a failed ASSERT returns before a test's
// own resets. The fixture therefore clears both at the end, and the storage also at the start.
class LoadObjectTest : public ArchiveSuite {
 protected:
  void SetUp() override {
    ArchiveSuite::SetUp();
    ZymSetDefaultStorage(nullptr);
  }
  void TearDown() override {
    ZymSetConfigVarsOverride(nullptr);
    ZymSetDefaultStorage(nullptr);
    ArchiveSuite::TearDown();
  }
  // Writes an archive through the engine's own file object.
  void WriteThroughEngine(const std::string& path, const std::string& bytes) {
    XFile file;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(ZYM_OK, file.Open(path.c_str(), kXStreamWrite | kXStreamCreate));
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, file.Write(bytes.data(), (uint32_t)bytes.size(), &done));
    // The result code alone does not show that the whole archive was taken, so the written count
    // is compared as well.
    ASSERT_EQ(bytes.size(), done);
    file.Close();
  }
  TempDir m_dir;
};

// The list carries no count; the pair of nulls marks its end.
const ZymConfigVar kNoBuffering[] = {{"ZYM.FileBuffering", "0"}, {nullptr, nullptr}};
const ZymConfigVar* NoBuffering(int) { return kNoBuffering; }

TEST_F(LoadObjectTest, LoadsAFileWithAndWithoutTheReadAheadBuffer) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root", "file", 3));
  pOriginal->Add(ZymCreate<TestArchiveNode>("child", "file", 4));
  pOriginal->m_children.push_back(ZymCreate<TestArchiveProbe>());
  // The probe goes straight into m_children instead of through Add, so the list's reference is
  // taken by hand.
  pOriginal->m_children.back()->AddRef();
  std::string path = m_dir.Path("graph.zym");
  WriteThroughEngine(path, WriteArchive(pOriginal));

  // The probe notes whether a buffered stream exists while it is read.
  uint32_t buffersBefore = XBufferedStream::c_class.GetLiveCount();
  uint32_t buffersWhileReading = 0;
  // Runs in the middle of a load, because the buffer's lifetime ends with it: once the load is
  // over the live count is back at buffersBefore.
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream*) {
    buffersWhileReading = XBufferedStream::c_class.GetLiveCount();
    return ZYM_OK;
  }};
  for (bool bBuffered : {true, false}) {
    // With a null override the default settings hold, and under them one buffered stream is
    // expected. NoBuffering sets ZYM.FileBuffering to "0", and then none may appear.
    ZymSetConfigVarsOverride(bBuffered ? nullptr : &NoBuffering);
    IXSerializable* pRead = nullptr;
    StdoutCapture out;
    ASSERT_EQ(ZYM_OK, ZymLoadObject(path.c_str(), &pRead));
    EXPECT_EQ(std::string::npos, out.Take().find("ZymLoadObject"));
    EXPECT_EQ(buffersBefore + (bBuffered ? 1 : 0), buffersWhileReading);
    std::string why;
    ASSERT_NE(nullptr, AsNode(pRead));
    EXPECT_STREQ("root", AsNode(pRead)->m_id.c_str());
    ASSERT_EQ(2u, AsNode(pRead)->m_children.size());
    EXPECT_STREQ("child", AsNode(pRead)->Child(0)->m_id.c_str());
    EXPECT_EQ(&TestArchiveProbe::c_class, AsNode(pRead)->m_children[1]->GetClass());
    // The caller owns one reference to the loaded root and must give it back.
    pRead->Release();
    EXPECT_EQ(buffersBefore, XBufferedStream::c_class.GetLiveCount());
  }
}

// A stream over bytes that counts the reads reaching it.
class CountingFileStream final : public IXStream {
 public:
  explicit CountingFileStream(std::string bytes) : m_bytes(std::move(bytes)) {}
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  // Returns the count before the increment, so the first call gives 0. Release returns the count
  // after the decrement and deletes nothing, as the stream is a local of the test.
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void* p, uint32_t n, uint32_t* pDone) override {
    ++m_nReads;
    // Seek may leave the position past the end, where the plain unsigned subtraction would wrap to
    // a huge count. Near the end the read is short but still succeeds: with 10 bytes, position 8
    // and a request for 4, left is 2 and 2 bytes are copied.
    uint32_t left = m_nPos < m_bytes.size() ? (uint32_t)m_bytes.size() - m_nPos : 0;
    uint32_t m = n < left ? n : left;
    std::memcpy(p, m_bytes.data() + m_nPos, m);
    m_nPos += m;
    if (pDone) *pDone = m;
    return ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_nPos;
    // A negative offset works through unsigned wrap-around: position 10 with offset -4 gives 6.
    if (origin == kXSeekCur) m_nPos += (uint32_t)offset;
    if (origin == kXSeekSet) m_nPos = (uint32_t)offset;
    if (origin == kXSeekEnd) m_nPos = (uint32_t)m_bytes.size() + (uint32_t)offset;
    return ZYM_OK;
  }
  ZRESULT SetSize(uint32_t) override { return ZYM_E_NOTIMPL; }
  ZRESULT Stat(XStreamStats* pStats) override {
    pStats->m_nSize = (uint32_t)m_bytes.size();
    pStats->m_pName = nullptr;
    pStats->m_nKind = 0;
    return ZYM_OK;
  }
  std::string m_bytes;
  uint32_t m_nPos = 0;
  uint32_t m_nReads = 0;
  uint32_t m_nRefs = 0;
};

// Without the read-ahead layer too, a file reaches the file stream in a few
// large reads, not one read per value.
TEST_F(LoadObjectTest, AFileIsReadInBlocksWithoutTheReadAheadBuffer) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root", "file", 1));
  for (int i = 0; i < 3000; ++i) pOriginal->Add(ZymCreate<TestArchiveNode>("child", i % 2 ? "a" : "b", i));
  std::string archive = WriteArchive(pOriginal);
  CountingFileStream stream(archive);
  ScriptedStorage storage(ZYM_OK, &stream);
  // The load gets the counting stream through the default storage, so the test writes no file
  // named graph.zym.
  ZymSetDefaultStorage(&storage);
  ZymSetConfigVarsOverride(&NoBuffering);
  IXSerializable* pRead = nullptr;
  {
    StdoutCapture quiet;
    ASSERT_EQ(ZYM_OK, ZymLoadObject("graph.zym", &pRead));
  }
  ASSERT_NE(nullptr, AsNode(pRead));
  EXPECT_EQ(3000u, AsNode(pRead)->m_children.size());
  pRead->Release();
  // The storage is a local of this test, so it is taken out of use before it goes away.
  ZymSetDefaultStorage(nullptr);
  // The division counts full blocks; the 3 allows for the partial last block and two further
  // reads. An archive of two and a half blocks may take 2 + 3 = 5 reads.
  EXPECT_LE(stream.m_nReads, (uint32_t)(archive.size() / XBinaryObjectIn::kInputBlockSize) + 3);
  // The count started at 0, so the load has released every reference it took.
  EXPECT_EQ(0u, stream.m_nRefs);
}

TEST_F(LoadObjectTest, MissingFilesReportUnlessSuppressed) {
  std::string path = m_dir.Path("missing.zym");
  // Starts as a non-null value that is never dereferenced, so the null check below proves that a
  // failed load clears the result.
  IXSerializable* pRead = reinterpret_cast<IXSerializable*>(this);
  {
    StdoutCapture out;
    EXPECT_EQ(ZYM_E_FILENOTOPEN, ZymLoadObject(path.c_str(), &pRead));
    EXPECT_NE(std::string::npos, out.Take().find("ZymLoadObject: failed to open file '" + path + "'!\n"));
  }
  EXPECT_EQ(nullptr, pRead);
  ZymSuppressFileOpenWarnings(true);
  {
    StdoutCapture out;
    EXPECT_EQ(ZYM_E_FILENOTOPEN, ZymLoadObject(path.c_str(), &pRead));
    EXPECT_EQ(std::string::npos, out.Take().find("ZymLoadObject"));
  }
  // Suppression stays on until it is switched off, and would hide the message from later tests.
  ZymSuppressFileOpenWarnings(false);
}

TEST_F(LoadObjectTest, BrokenFilesFailWithTheirName) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root"));
  std::string archive = WriteArchive(pOriginal);
  std::string path = m_dir.Path("broken.zym");
  // Dropping the last three bytes leaves a file that opens normally but ends inside the object
  // data, so the error must come from reading and not from opening.
  WriteFile(path, archive.substr(0, archive.size() - 3));
  IXSerializable* pRead = nullptr;
  StdoutCapture out;
  EXPECT_EQ(ZYM_E_ENDOFSTREAM, ZymLoadObject(path.c_str(), &pRead));
  EXPECT_EQ(nullptr, pRead);
  EXPECT_NE(std::string::npos, out.Take().find("ZymLoadObject: ReadObject failed on file '" + path + "'!\n"));
}

TEST_F(LoadObjectTest, LoadsFromMemory) {
  ZymPtr<TestArchiveValues> pOriginal(ZymCreate<TestArchiveValues>(9));
  std::string archive = WriteArchive(pOriginal);
  IXSerializable* pRead = nullptr;
  {
    StdoutCapture quiet;
    ASSERT_EQ(ZYM_OK,
              ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(archive.data()), (uint32_t)archive.size(), &pRead));
  }
  // Nothing loaded refers to the bytes: changing them now changes nothing.
  archive.assign(archive.size(), 'x');
  ASSERT_NE(nullptr, AsValues(pRead));
  // Compares by value, after the source bytes have been overwritten.
  EXPECT_TRUE(*pOriginal == *AsValues(pRead));
  pRead->Release();

  StdoutCapture out;
  // The bytes are all 'x' by now, so the load stops at the magic. Two messages are expected, one
  // for the cause and one from the entry point.
  EXPECT_EQ(ZYM_E_FAIL, ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(archive.data()), 64, &pRead));
  // pRead still held the address released above, so null here means the failed call reset it.
  EXPECT_EQ(nullptr, pRead);
  std::string text = out.Take();
  EXPECT_NE(std::string::npos, text.find("Bad magic!\n")) << text;
  EXPECT_NE(std::string::npos, text.find("ZymLoadObjectFromMemory: ReadObject failed!\n")) << text;
}

TEST_F(LoadObjectTest, CreatesReadersByClass) {
  IXObjectInputStream* pReader = ZymCreateBinaryObjectInputStream();
  ASSERT_NE(nullptr, pReader);
  // A new object: nobody holds it yet.
  EXPECT_EQ(0u, pReader->AddRef());
  void* pv = nullptr;
  // A successful query adds a reference. The count goes 1 after AddRef, 2 here, then 1 and 0
  // through the two releases.
  EXPECT_EQ(ZYM_OK, pReader->QueryInterface(IID_IXObjectInputStream, &pv));
  EXPECT_EQ(pReader, pv);
  pReader->Release();
  EXPECT_EQ(0u, pReader->Release());
}

}  // namespace
