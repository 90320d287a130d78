// Loading a whole archive from a file (with and without the read-ahead
// buffer) and from memory, and the messages of failed loads.
#include <gtest/gtest.h>
#include <string>

#include "ArchiveTestSupport.h"
#include "StorageTestSupport.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XFile.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymLoadObject.h"

namespace {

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
    ASSERT_EQ(ZYM_OK, file.Open(path.c_str(), kXStreamWrite | kXStreamCreate));
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, file.Write(bytes.data(), (uint32_t)bytes.size(), &done));
    ASSERT_EQ(bytes.size(), done);
    file.Close();
  }
  TempDir m_dir;
};

const ZymConfigVar kNoBuffering[] = {{"ZYM.FileBuffering", "0"}, {nullptr, nullptr}};
const ZymConfigVar* NoBuffering(int) { return kNoBuffering; }

TEST_F(LoadObjectTest, LoadsAFileWithAndWithoutTheReadAheadBuffer) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root", "file", 3));
  pOriginal->Add(ZymCreate<TestArchiveNode>("child", "file", 4));
  pOriginal->m_children.push_back(ZymCreate<TestArchiveProbe>());
  pOriginal->m_children.back()->AddRef();
  std::string path = m_dir.Path("graph.zym");
  WriteThroughEngine(path, WriteArchive(pOriginal));

  // The probe notes whether a buffered stream exists while it is read.
  uint32_t buffersBefore = XBufferedStream::c_class.GetLiveCount();
  uint32_t buffersWhileReading = 0;
  TestArchiveProbe::s_readScript = {[&](TestArchiveProbe*, IXObjectInputStream*) {
    buffersWhileReading = XBufferedStream::c_class.GetLiveCount();
    return ZYM_OK;
  }};
  for (bool bBuffered : {true, false}) {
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
    pRead->Release();
    EXPECT_EQ(buffersBefore, XBufferedStream::c_class.GetLiveCount());
  }
}

TEST_F(LoadObjectTest, MissingFilesReportUnlessSuppressed) {
  std::string path = m_dir.Path("missing.zym");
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
  ZymSuppressFileOpenWarnings(false);
}

TEST_F(LoadObjectTest, BrokenFilesFailWithTheirName) {
  ZymPtr<TestArchiveNode> pOriginal(ZymCreate<TestArchiveNode>("root"));
  std::string archive = WriteArchive(pOriginal);
  std::string path = m_dir.Path("broken.zym");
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
  // The bytes were copied: changing them now changes nothing.
  archive.assign(archive.size(), 'x');
  ASSERT_NE(nullptr, AsValues(pRead));
  EXPECT_TRUE(*pOriginal == *AsValues(pRead));
  pRead->Release();

  StdoutCapture out;
  EXPECT_EQ(ZYM_E_FAIL, ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(archive.data()), 64, &pRead));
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
  EXPECT_EQ(ZYM_OK, pReader->QueryInterface(IID_IXObjectInputStream, &pv));
  EXPECT_EQ(pReader, pv);
  pReader->Release();
  EXPECT_EQ(0u, pReader->Release());
}

}  // namespace
