// A zip archive mounted in place of the folder it lies in: paths under the
// folder open the entries named by their rest, the search-path storage
// finds loose files before it, and as the last storage searched it reports
// what it cannot open.
#include <gtest/gtest.h>

#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipMount.h"
#include "ZipTestSupport.h"
#include "engine/XBase/LogTestSupport.h"

using namespace ziptest;

namespace {

class ZipMountTest : public testing::Test {
 protected:
  void SetUp() override {
    StartZipUnit();
    if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    // Two entries, one of them stored with a backslash.
    WriteText(m_dir / "make.py",
              "import sys, zipfile\n"
              "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
              "    z.writestr('Levels/PC/England/Hole1.qap', b'packed hole' * 100)\n"
              "    z.writestr('Levels\\\\PC\\\\Other.qap', b'other')\n");
    ASSERT_TRUE(Shell("python3 " + Quote(m_dir / "make.py") + " " + Quote(m_dir / "Data.zip")));
    IXStorage* p = nullptr;
    ASSERT_EQ(ZYM_OK, XZipMount::Mount((m_dir / "Data.zip").c_str(), &p));
    m_mount.Attach(p);
  }

  std::string Read(IXStorage* pStorage, const std::string& path, ZRESULT* pStatus) {
    ZymPtr<IXStream> stream;
    *pStatus = pStorage->OpenStream(path.c_str(), kXStreamRead, &stream);
    std::vector<uint8_t> bytes;
    if (*pStatus >= 0) {
      EXPECT_EQ(ZYM_E_ENDOFSTREAM, ReadAll(stream, 4096, &bytes));
    }
    return std::string(bytes.begin(), bytes.end());
  }

  std::string Packed() const {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "packed hole";
    return text;
  }

  TempDir m_dir;
  ZymPtr<IXStorage> m_mount;
};

TEST_F(ZipMountTest, PathsUnderTheArchivesFolderOpenItsEntries) {
  EXPECT_STREQ((m_dir.Path() + "/").c_str(), static_cast<XZipMount*>(m_mount.Get())->GetFolder().c_str());
  const std::string folder = m_dir.Path();
  struct Case {
    std::string path;
    const char* want;  // null: the open fails
  };
  const std::string packed = Packed();
  const Case cases[] = {
      {folder + "/Levels/PC/England/Hole1.qap", packed.c_str()},
      // Slashes of either kind and doubled, any case: as the archive and
      // the path mapping take them.
      {folder + "//levels\\PC/ENGLAND//hole1.QAP", packed.c_str()},
      {folder + "/Levels/PC/Other.qap", "other"},
      {folder + "/Levels/PC/Missing.qap", nullptr},
      // The entry's name alone, or under another folder, is not the file.
      {"Levels/PC/England/Hole1.qap", nullptr},
      {"/elsewhere/Levels/PC/England/Hole1.qap", nullptr},
      {folder + "x/Levels/PC/England/Hole1.qap", nullptr},
      {folder + "/", nullptr},
      {folder, nullptr},
  };
  StdoutCapture quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ZRESULT r = ZYM_OK;
    const std::string got = Read(m_mount, c.path, &r);
    if (c.want) {
      EXPECT_EQ(ZYM_OK, r);
      EXPECT_EQ(c.want, got);
    } else {
      EXPECT_EQ(ZYM_E_FAIL, r);
    }
  }
  // Read-only.
  ZymPtr<IXStream> stream;
  EXPECT_EQ(ZYM_E_NOTIMPL, m_mount->OpenStream((folder + "/Levels/PC/Other.qap").c_str(), kXStreamWrite, &stream));
  EXPECT_EQ(ZYM_E_NOTIMPL, m_mount->CreateStream((folder + "/new.txt").c_str(), kXStreamWrite, &stream));
  EXPECT_EQ(nullptr, stream.Get());
}

TEST_F(ZipMountTest, BehindTheHostsFilesALooseFileWinsAndAMissingOneIsReportedOnce) {
  ZymPtr<XMultiStorage> search(ZymCreate<XMultiStorage>());
  ASSERT_EQ(ZYM_OK, search->AddStorage(ZymGetDefaultStorage()));
  ASSERT_EQ(ZYM_OK, search->AddStorage(m_mount));
  const std::string hole = m_dir.Path() + "/Levels/PC/England/Hole1.qap";
  LoggingScope logging;
  ZRESULT r = ZYM_E_FAIL;
  {
    StdoutCapture capture;
    EXPECT_EQ(Packed(), Read(search, hole, &r));
    EXPECT_EQ(ZYM_OK, r);
    // The host's miss before the archive is not reported.
    EXPECT_EQ(std::string::npos, capture.Take().find("Unable to open file!"));
  }
  ASSERT_TRUE(Shell("mkdir -p " + Quote(m_dir.Path() + "/Levels/PC/England")));
  WriteText(hole, "loose hole");
  {
    StdoutCapture quiet;
    EXPECT_EQ("loose hole", Read(search, hole, &r));
    EXPECT_EQ(ZYM_OK, r);
  }
  // In neither: the archive, searched last, reports it, once.
  const std::string missing = m_dir.Path() + "/Levels/PC/Missing.qap";
  StdoutCapture capture;
  Read(search, missing, &r);
  EXPECT_LT(r, 0);
  const std::string out = capture.Take();
  const std::string line = "Unable to open file! (" + missing + ") mode = 1";
  const size_t at = out.find(line);
  EXPECT_NE(std::string::npos, at) << out;
  EXPECT_EQ(std::string::npos, out.find(line, at + 1)) << out;
}

TEST_F(ZipMountTest, OnlyAnArchiveMounts) {
  StdoutCapture quiet;
  IXStorage* p = reinterpret_cast<IXStorage*>(0x1);
  EXPECT_LT(XZipMount::Mount((m_dir / "missing.zip").c_str(), &p), 0);
  EXPECT_EQ(nullptr, p);
  p = reinterpret_cast<IXStorage*>(0x1);
  EXPECT_LT(XZipMount::Mount((m_dir / "make.py").c_str(), &p), 0);
  EXPECT_EQ(nullptr, p);
  EXPECT_EQ(ZYM_E_POINTER, XZipMount::Mount(nullptr, &p));
}

}  // namespace
