// The host file storage and its streams over real files in a temporary
// folder, and the process-wide default storage.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LogTestSupport.h"
#include "StorageTestSupport.h"
#include "XBase/XAutoInit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XDefaultIPhoneStorage.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XIPhoneStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymPtr.h"

namespace {

// The observers are plain function pointers without a context argument, so what they record has to
// live in globals. The paths are copied into strings and stay valid after the callback returns.
std::vector<std::string> g_opened;
std::vector<std::string> g_closed;
void RecordOpen(const char* pPath) { g_opened.push_back(pPath); }
void RecordClose(const char* pPath) { g_closed.push_back(pPath); }

// Gives each test its own temporary folder and empty observer logs, so that paths and counts can
// be compared exactly.
class HostStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    g_opened.clear();
    g_closed.clear();
  }
  // A host storage whose base path is given as it is.
  ZymPtr<IXStorage> Storage(const std::string& base) {
    ZymPtr<IXStorage> p(ZymCreate<XIPhoneStorage>(base.c_str()));
    // From here on an open through this storage is reported with its final path, which is how the
    // tests see what the base and the name were joined to.
    p->SetObservers(&RecordOpen, &RecordClose);
    return p;
  }
  TempDir m_dir;
};

TEST_F(HostStorageTest, BuildsTheFilePathFromBaseAndName) {
  const std::string T = m_dir.Path();
  WriteFile(T + "/data/a/b.txt", "ab");
  WriteFile(T + "/data/c.txt", "c");
  struct Case {
    std::string base;
    std::string name;
    uint32_t mode;
    std::string opened;
  } cases[] = {
      // Runs of backslashes become one slash.
      {T + "/data", "a\\\\b.txt", kXStreamRead, T + "/data/a/b.txt"},
      {T + "\\data", "a\\b.txt", kXStreamRead, T + "/data/a/b.txt"},
      // No separator is added after a trailing slash, backslash or colon.
      {T + "/data/", "c.txt", kXStreamRead, T + "/data/c.txt"},
      {T + "/data\\", "c.txt", kXStreamRead, T + "/data/c.txt"},
      // Forward slashes are kept as they are.
      {T + "/data", "a//b.txt", kXStreamRead, T + "/data/a//b.txt"},
      // An empty base adds nothing.
      {"", T + "/data/c.txt", kXStreamRead, T + "/data/c.txt"},
      // A writing open takes the name as the whole path.
      {T + "/elsewhere", T + "/data/w.bin", kXStreamWrite, T + "/data/w.bin"},
      {T + "/elsewhere", T + "\\data\\w2.bin", kXStreamWrite, T + "/data/w2.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " + " + c.name);
    g_opened.clear();
    ZymPtr<IXStorage> pStorage = Storage(c.base);
    ZymPtr<IXStream> pStream;
    ASSERT_EQ(ZYM_OK, pStorage->OpenStream(c.name.c_str(), c.mode, &pStream));
    ASSERT_TRUE(pStream);
    // One open must give one report, so a failed first try under another path may not show up here
    // either.
    ASSERT_EQ(1u, g_opened.size());
    EXPECT_EQ(c.opened, g_opened[0]);
  }
  EXPECT_EQ("ab", ReadFile(T + "/data/a/b.txt"));
  EXPECT_TRUE(FileExists(T + "/data/w.bin"));
  // A writing open must not create its storage's base folder, since the base plays no part in it.
  EXPECT_FALSE(FileExists(T + "/elsewhere"));
}

// A read finds a file asked for in another case of its name, as a Mac's
// disk does: the exact name first, then the folder's match; the folders on
// the way are not matched, and a write never renames.
TEST_F(HostStorageTest, ReadsFindTheFileUnderAnotherCaseOfItsName) {
  const std::string T = m_dir.Path();
  WriteFile(T + "/Cust/Balls/Small/ball001.tga", "lower");
  WriteFile(T + "/Cust/Balls/Small/Ball002.tga", "upper");
  WriteFile(T + "/Cust/Balls/Small/ball003.tga", "exact lower");
  // Differs from the file above by case alone, so the test needs a disk that tells cases apart;
  // otherwise this write would replace the other file's bytes.
  WriteFile(T + "/Cust/Balls/Small/BALL003.tga", "exact upper");
  struct Case {
    const char* name;
    // The last two rows fail for different reasons: ball004 exists in no spelling, while the
    // lower-case folder names have a file behind them but are not matched.
    const char* opened;  // below T, empty when the open fails
    const char* bytes;
  } cases[] = {
      {"Cust/Balls/Small/ball001.tga", "/Cust/Balls/Small/ball001.tga", "lower"},
      {"Cust/Balls/Small/Ball001.tga", "/Cust/Balls/Small/ball001.tga", "lower"},
      {"Cust/Balls/Small/ball002.tga", "/Cust/Balls/Small/Ball002.tga", "upper"},
      {"Cust/Balls/Small/BALL002.TGA", "/Cust/Balls/Small/Ball002.tga", "upper"},
      // Both spellings on disk: each exact name opens its own file.
      {"Cust/Balls/Small/ball003.tga", "/Cust/Balls/Small/ball003.tga", "exact lower"},
      {"Cust/Balls/Small/BALL003.tga", "/Cust/Balls/Small/BALL003.tga", "exact upper"},
      {"Cust/Balls/Small/ball004.tga", "", ""},
      {"cust/balls/small/ball001.tga", "", ""},
  };
  ZymPtr<IXStorage> pStorage = Storage(T);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_opened.clear();
    ZymPtr<IXStream> pStream;
    const ZRESULT r = pStorage->OpenStream(c.name, kXStreamRead, &pStream);
    if (!*c.opened) {
      EXPECT_LT(r, 0);
      EXPECT_FALSE(pStream);
      continue;
    }
    ASSERT_EQ(ZYM_OK, r);
    ASSERT_TRUE(pStream);
    ASSERT_EQ(1u, g_opened.size());
    // The reported path carries the spelling found on disk, not the one asked for: Ball001.tga is
    // reported as ball001.tga.
    EXPECT_EQ(T + c.opened, g_opened[0]);
    EXPECT_EQ(c.bytes, ReadAll(pStream.Get()));
  }
  ZymPtr<IXStream> pWritten;
  // The name is given as a full path because a writing open ignores the base. A matching
  // ball001.tga is already there, and a new file must appear beside it.
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream((T + "/Cust/Balls/Small/BALL001.tga").c_str(), kXStreamWrite, &pWritten));
  // Drops the last reference, which closes the file before the folder is looked at.
  pWritten = nullptr;
  EXPECT_EQ("lower", ReadFile(T + "/Cust/Balls/Small/ball001.tga"));
  EXPECT_TRUE(FileExists(T + "/Cust/Balls/Small/BALL001.tga"));
}

TEST_F(HostStorageTest, SubStorageTakesItsPathAsBase) {
  const std::string T = m_dir.Path();
  WriteFile(T + "/data/sub/f.txt", "sub");
  ZymPtr<IXStorage> pRoot = Storage("");
  struct Case {
    std::string base;
    std::string name;
    uint32_t mode;
    // Relative to the sub-storage. Each row ends at the same file: base T with "data/sub" and then
    // "f.txt" gives T/data/sub/f.txt.
    std::string file;
  } cases[] = {
      {"", T + "/data", kXStreamRead, "sub/f.txt"},
      {"", T + "\\data\\", kXStreamRead, "sub/f.txt"},
      {T, "data", kXStreamRead, "sub/f.txt"},
      {T, "data/sub", kXStreamRead, "f.txt"},
      // Mode 2 alone takes the name as the whole path; other modes append.
      {T + "/nowhere", T + "/data", kXStreamWrite, "sub/f.txt"},
      {T + "/data", "sub", kXStreamRead | kXStreamWrite, "f.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " + " + c.name);
    // A new parent for each row, because the base path is fixed when the storage is created.
    ZymPtr<IXStorage> pParent = Storage(c.base);
    ZymPtr<IXStorage> pSub;
    ASSERT_EQ(ZYM_OK, pParent->OpenStorage(c.name.c_str(), c.mode, &pSub));
    ASSERT_TRUE(pSub);
    // Observers are not passed on to the sub-storage.
    g_opened.clear();
    ZymPtr<IXStream> pStream;
    // The parent has observers, so a report during this open would mean that the sub-storage had
    // inherited them.
    ASSERT_EQ(ZYM_OK, pSub->OpenStream(c.file.c_str(), kXStreamRead, &pStream));
    EXPECT_TRUE(g_opened.empty());
    EXPECT_EQ("sub", ReadAll(pStream));
  }
}

TEST_F(HostStorageTest, ModesChooseTheCModeString) {
  // Observed through behaviour: r reads an existing file, w creates or
  // empties, a creates or appends; "rab" opens for reading only.
  struct Case {
    uint32_t mode;
    // When set, the file holds "abc" before the open; otherwise nothing is on disk.
    bool exists;
    // When false, the open must fail with ZYM_E_FILENOTOPEN and leave the disk as it was.
    bool opens;
    // Append alone is not readable, but read with append is. Read takes precedence there, so that
    // row also fails on a missing file.
    bool readable;
    bool writable;
    // Compared for each row that opens. Read with write leaves "abc", so the write bit neither
    // empties the file nor permits writing when read is set too.
    std::string after;  // file contents after writing "XY" (when writable)
  } cases[] = {
      {kXStreamRead, true, true, true, false, "abc"},
      {kXStreamRead, false, false, false, false, ""},
      {kXStreamWrite, true, true, false, true, "XY"},
      {kXStreamWrite, false, true, false, true, "XY"},
      {kXStreamAppend, true, true, false, true, "abcXY"},
      {kXStreamAppend, false, true, false, true, "XY"},
      {kXStreamRead | kXStreamAppend, true, true, true, false, "abc"},
      {kXStreamRead | kXStreamAppend, false, false, false, false, ""},
      {kXStreamRead | kXStreamWrite, true, true, true, false, "abc"},
      // No read, write or append bit: the C mode "b" opens nothing.
      {0, true, false, false, false, "abc"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.exists ? " existing" : " missing"));
    // A numbered name for each row, m0.bin, m1.bin and so on, so that no row finds a file left by
    // an earlier one.
    std::string path = m_dir.Path("m" + std::to_string(n++) + ".bin");
    if (c.exists) WriteFile(path, "abc");
    ZymPtr<IXStorage> pStorage = Storage("");
    ZymPtr<IXStream> pStream;
    ZRESULT r = pStorage->CreateStream(path.c_str(), c.mode, &pStream);
    if (!c.opens) {
      EXPECT_EQ(ZYM_E_FILENOTOPEN, r);
      EXPECT_FALSE(pStream);
      // A failed open must neither create a missing file nor remove an existing one.
      EXPECT_EQ(c.exists, FileExists(path));
      continue;
    }
    ASSERT_EQ(ZYM_OK, r);
    char buf[8] = {};
    // 99 is more than the buffer can take, so a Read that never sets the count is caught.
    uint32_t done = 99;
    ZRESULT rr = pStream->Read(buf, 8, &done);
    if (c.readable) {
      EXPECT_EQ(ZYM_OK, rr);
      EXPECT_EQ("abc", std::string(buf, done));
    } else {
      // The count is checked but not the result code, so the test does not fix which code a read
      // from a write-only stream returns.
      EXPECT_EQ(0u, done);
    }
    done = 99;
    // Tried on read-only streams too, where it must fail and, by the check of the contents below,
    // leave the file alone.
    ZRESULT rw = pStream->Write("XY", 2, &done);
    if (c.writable) {
      EXPECT_EQ(ZYM_OK, rw);
      EXPECT_EQ(2u, done);
    } else {
      // A write that puts nothing into the file is a failure.
      EXPECT_LT(rw, 0);
      EXPECT_EQ(0u, done);
    }
    // Closes the file, so that bytes still held in the C library's buffer reach the disk before it
    // is read back.
    pStream = nullptr;
    EXPECT_EQ(c.after, ReadFile(path));
  }
}

TEST_F(HostStorageTest, OpenStreamDropsTheCreateBit) {
  std::string path = m_dir.Path("created.bin");
  ZymPtr<IXStorage> pStorage = Storage("");
  ZymPtr<IXStream> pStream;
  // Write with create is an ordinary write; create alone opens nothing.
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamWrite | kXStreamCreate, &pStream));
  ASSERT_EQ(ZYM_OK, pStream->Write("hello", 5, nullptr));
  pStream = nullptr;
  EXPECT_EQ("hello", ReadFile(path));
  // With the create bit dropped nothing is left of the mode, so this fails like mode 0, and the
  // file written above keeps its contents.
  EXPECT_EQ(ZYM_E_FILENOTOPEN, pStorage->OpenStream(path.c_str(), kXStreamCreate, &pStream));
  EXPECT_EQ("hello", ReadFile(path));
}

TEST_F(HostStorageTest, OpenFailureIsReportedAndLeavesNoStream) {
  LoggingScope logging;
  std::string path = m_dir.Path("missing.bin");
  ZymPtr<IXStorage> pStorage = Storage("");
  // A non-null marker in a raw pointer: the null check below then proves that the failing open
  // clears the output itself. A smart pointer would try to release the marker.
  IXStream* pStream = Sentinel<IXStream>();
  StdoutCapture capture;
  EXPECT_EQ(ZYM_E_FILENOTOPEN, pStorage->OpenStream(path.c_str(), kXStreamRead, &pStream));
  std::string out = capture.Take();
  EXPECT_EQ(nullptr, pStream);
  EXPECT_NE(std::string::npos, out.find("Opening " + path + "\n")) << out;
  // The mode is printed as a number; 1 is kXStreamRead.
  EXPECT_NE(std::string::npos, out.find("Unable to open file! (" + path + ") mode = 1")) << out;
  // The open observer hears of successful opens, not of attempts.
  EXPECT_TRUE(g_opened.empty());
}

TEST_F(HostStorageTest, ReadsStopAtTheEndOfTheFile) {
  std::string path = m_dir.Path("fourteen.bin");
  WriteFile(path, "0123456789ABCD");
  ZymPtr<IXStorage> pStorage = Storage("");
  ZymPtr<IXStream> pStream;
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamRead, &pStream));
  // Leaves 14 - 10 = 4 bytes, fewer than the 10 asked for next.
  ASSERT_EQ(ZYM_OK, pStream->Seek(10, kXSeekSet, nullptr));
  char buf[10];
  uint32_t done = 99;
  // A short read is not an error; the next read finds the end.
  EXPECT_EQ(ZYM_OK, pStream->Read(buf, 10, &done));
  EXPECT_EQ(4u, done);
  EXPECT_EQ("ABCD", std::string(buf, done));
  done = 99;
  // The end is reported when a read gets no bytes at all, so a reading loop must use the count of
  // a short read before it looks for this code.
  EXPECT_EQ(ZYM_E_ENDOFSTREAM, pStream->Read(buf, 10, &done));
  EXPECT_EQ(0u, done);
  // Asking for nothing is never the end.
  done = 99;
  EXPECT_EQ(ZYM_OK, pStream->Read(buf, 0, &done));
  EXPECT_EQ(0u, done);
  // The position followed the short read.
  uint32_t pos = 0;
  // A seek by 0 from the current position moves nothing and reports where the stream stands: 10 +
  // 4 = 14.
  EXPECT_EQ(ZYM_OK, pStream->Seek(0, kXSeekCur, &pos));
  EXPECT_EQ(14u, pos);
}

TEST_F(HostStorageTest, SeekReportsThePreviousPositionAndRefusesBadTargets) {
  std::string path = m_dir.Path("seek.bin");
  WriteFile(path, "0123456789");
  ZymPtr<IXStorage> pStorage = Storage("");
  ZymPtr<IXStream> pStream;
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamRead, &pStream));
  char buf[4];
  // Puts the position at 3, which differs from both the start and the size, so the first seek
  // below can tell them apart.
  ASSERT_EQ(ZYM_OK, pStream->Read(buf, 3, nullptr));

  uint32_t prev = 99;
  // From the end: previous is the position before the seek, not the size.
  EXPECT_EQ(ZYM_OK, pStream->Seek(0, kXSeekEnd, &prev));
  EXPECT_EQ(3u, prev);
  // Starts from the end at 10 and goes to 6. The read of four bytes then gives "6789" and stands
  // at 10 again.
  EXPECT_EQ(ZYM_OK, pStream->Seek(-4, kXSeekCur, &prev));
  EXPECT_EQ(10u, prev);
  uint32_t done = 0;
  ASSERT_EQ(ZYM_OK, pStream->Read(buf, 4, &done));
  EXPECT_EQ("6789", std::string(buf, done));
  // Goes to 8, where two bytes are left, so the read of four gives "89".
  EXPECT_EQ(ZYM_OK, pStream->Seek(-2, kXSeekEnd, &prev));
  EXPECT_EQ(10u, prev);
  ASSERT_EQ(ZYM_OK, pStream->Read(buf, 4, &done));
  EXPECT_EQ("89", std::string(buf, done));

  // An unknown origin does not move.
  EXPECT_EQ(ZYM_OK, pStream->Seek(2, kXSeekSet, nullptr));
  // 3 is none of the three origins. The previous position is still reported: prev held 10 before
  // this call and 2 after it.
  EXPECT_EQ(ZYM_E_SEEKORIGIN, pStream->Seek(5, 3, &prev));
  EXPECT_EQ(2u, prev);
  // A target before the start is refused and the position is kept.
  EXPECT_EQ(ZYM_E_SEEKRANGE, pStream->Seek(-5, kXSeekSet, &prev));
  // From 2 this would be -1. The seek by 0 that follows shows that the position is still 2.
  EXPECT_EQ(ZYM_E_SEEKRANGE, pStream->Seek(-3, kXSeekCur, &prev));
  EXPECT_EQ(ZYM_OK, pStream->Seek(0, kXSeekCur, &prev));
  EXPECT_EQ(2u, prev);
  ASSERT_EQ(ZYM_OK, pStream->Read(buf, 1, &done));
  EXPECT_EQ('2', buf[0]);

  // Stat gives the length and leaves the position.
  XStreamStats stats = {0, "x", 0};
  EXPECT_EQ(ZYM_OK, pStream->Stat(&stats));
  EXPECT_EQ(10u, stats.m_nSize);
  EXPECT_EQ(nullptr, stats.m_pName);
  EXPECT_EQ(2u, stats.m_nKind);
  ASSERT_EQ(ZYM_OK, pStream->Read(buf, 1, &done));
  EXPECT_EQ('3', buf[0]);
  // Reports success but does not change the length, as the second Stat shows: still 10, not 1. A
  // caller cannot use it to cut a file.
  EXPECT_EQ(ZYM_OK, pStream->SetSize(1));
  EXPECT_EQ(ZYM_OK, pStream->Stat(&stats));
  EXPECT_EQ(10u, stats.m_nSize);
}

TEST_F(HostStorageTest, WritingSeekingAndAppending) {
  std::string path = m_dir.Path("write.bin");
  ZymPtr<IXStorage> pStorage = Storage("");
  {
    ZymPtr<IXStream> pStream;
    ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamWrite, &pStream));
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, pStream->Write("0123456789", 10, &done));
    EXPECT_EQ(10u, done);
    uint32_t prev = 0;
    // Back over written bytes, overwrite, and the size counts them all.
    ASSERT_EQ(ZYM_OK, pStream->Seek(4, kXSeekSet, &prev));
    EXPECT_EQ(10u, prev);
    ASSERT_EQ(ZYM_OK, pStream->Write("xy", 2, nullptr));
    XStreamStats stats;
    ASSERT_EQ(ZYM_OK, pStream->Stat(&stats));
    EXPECT_EQ(10u, stats.m_nSize);
    ASSERT_EQ(ZYM_OK, pStream->Seek(0, kXSeekCur, &prev));
    EXPECT_EQ(6u, prev);
  }
  // The stream went out of scope with the block above, so the file is closed and complete when it
  // is read.
  EXPECT_EQ("0123xy6789", ReadFile(path));
  {
    ZymPtr<IXStream> pStream;
    // Append keeps the existing bytes and adds at the end, where a plain write open would have
    // emptied the file first.
    ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamAppend, &pStream));
    ASSERT_EQ(ZYM_OK, pStream->Write("!", 1, nullptr));
  }
  EXPECT_EQ("0123xy6789!", ReadFile(path));
}

TEST_F(HostStorageTest, ShortWriteIsAFailure) {
  // A Linux device that takes an open but fails writes for lack of space. Systems without it skip
  // the test.
  if (!FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  ZymPtr<IXStorage> pStorage = Storage("");
  ZymPtr<IXStream> pStream;
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream("/dev/full", kXStreamWrite, &pStream));
  // Larger than any C library buffer, so the device refuses it at once.
  std::vector<char> bytes(1 << 20, 'z');
  // Larger than the number of bytes offered, so the comparison below fails if Write leaves the
  // count unset.
  uint32_t done = 0xFFFFFFFF;
  EXPECT_EQ(ZYM_E_FAIL, pStream->Write(bytes.data(), (uint32_t)bytes.size(), &done));
  EXPECT_LT(done, (uint32_t)bytes.size());
}

TEST_F(HostStorageTest, StreamKeepsItsStorageAndTellsTheCloseObserver) {
  std::string path = m_dir.Path("keep.bin");
  WriteFile(path, "kept");
  ZymPtr<IXStorage> pStorage = Storage("");
  ZymPtr<IXStream> pStream;
  ASSERT_EQ(ZYM_OK, pStorage->OpenStream(path.c_str(), kXStreamRead, &pStream));
  ASSERT_EQ(std::vector<std::string>{path}, g_opened);
  // The reference count is read through the concrete class, so the interface pointer is cast down.
  // The raw pointer holds no reference and must not be used once the storage is gone.
  XIPhoneStorage* pRaw = static_cast<XIPhoneStorage*>(pStorage.Get());
  // One reference is held by pStorage and one by the open stream.
  EXPECT_EQ(2u, pRaw->GetRefCount());
  pStorage = nullptr;
  // The storage lives on inside the stream, and the stream still reads.
  EXPECT_EQ("kept", ReadAll(pStream));
  // Dropping the storage pointer must not close the file; that waits for the stream's own last
  // reference.
  EXPECT_TRUE(g_closed.empty());
  pStream = nullptr;
  EXPECT_EQ(std::vector<std::string>{path}, g_closed);
}

TEST_F(HostStorageTest, ReopeningClosesTheFirstFile) {
  std::string a = m_dir.Path("a.bin"), b = m_dir.Path("b.bin");
  WriteFile(a, "A");
  WriteFile(b, "B");
  // Used without a storage, so the observers are handed to Open directly.
  ZymPtr<XIPhoneStream> pStream(ZymCreate<XIPhoneStream>());
  ASSERT_EQ(ZYM_OK, pStream->Open(a.c_str(), kXStreamRead, &RecordOpen, &RecordClose));
  ASSERT_EQ(ZYM_OK, pStream->Open(b.c_str(), kXStreamRead, &RecordOpen, &RecordClose));
  EXPECT_EQ((std::vector<std::string>{a, b}), g_opened);
  // The second Open closed a and reported it. Without that the first file would stay open with
  // nothing left to close it.
  EXPECT_EQ(std::vector<std::string>{a}, g_closed);
  EXPECT_EQ("B", ReadAll(pStream));
  pStream->Close();
  EXPECT_FALSE(pStream->IsOpen());
  // Each file is reported as closed once, in the order in which they were closed.
  EXPECT_EQ((std::vector<std::string>{a, b}), g_closed);
}

TEST_F(HostStorageTest, OperationsTheHostStorageDoesNotOffer) {
  ZymPtr<XIPhoneStorage> pStorage(ZymCreate<XIPhoneStorage>(m_dir.Path().c_str()));
  IXStorage* pOut = Sentinel<IXStorage>();
  // Success with a null result: callers have to test the pointer, not just the returned code.
  // EnumElements behaves the same way.
  EXPECT_EQ(ZYM_OK, pStorage->CreateStorage("x", kXStreamWrite, &pOut));
  EXPECT_EQ(nullptr, pOut);
  IXStorageEnum* pEnum = Sentinel<IXStorageEnum>();
  EXPECT_EQ(ZYM_OK, pStorage->EnumElements(&pEnum));
  EXPECT_EQ(nullptr, pEnum);
  // Stat returns ZYM_OK without filling in the size, so 7 must still be there. The size cannot be
  // relied on after this call.
  XStreamStats stats = {7, "untouched", 9};
  EXPECT_EQ(ZYM_OK, pStorage->Stat(&stats));
  EXPECT_EQ(7u, stats.m_nSize);
  XString mapped;
  EXPECT_EQ(ZYM_E_NOTIMPL, pStorage->EnableLafMode(true));
  EXPECT_EQ(ZYM_E_NOTIMPL, pStorage->SetLafStream("x"));
  EXPECT_EQ(ZYM_E_NOTIMPL, pStorage->InsertMappedPath("p", "t", nullptr));
  EXPECT_EQ(ZYM_E_NOTIMPL, pStorage->RemoveMappedPath("p"));
  EXPECT_EQ(ZYM_E_NOTIMPL, pStorage->MapPath("p:/x", &mapped, nullptr));
  // Reports "/" although the storage was created on the temporary folder, so this is not the base
  // that opens are joined to. UseDisc does not change it either.
  EXPECT_STREQ("/", pStorage->GetBasePath());
  pStorage->UseDisc(true);
  EXPECT_STREQ("/", pStorage->GetBasePath());
  EXPECT_FALSE(pStorage->IsMappingEnabled());
  void* pv = nullptr;
  ASSERT_EQ(ZYM_OK, pStorage->QueryInterface(IID_IXStorage, &pv));
  // A successful QueryInterface hands out a reference of its own, which has to be given back or
  // the storage would never be freed.
  static_cast<IXStorage*>(pv)->Release();
  EXPECT_EQ(ZYM_E_NOINTERFACE, pStorage->QueryInterface(IID_IXStream, &pv));
}

// The default storage is process-wide; every test leaves it cleared.
class DefaultStorageTest : public testing::Test {
 protected:
  // Clears what an earlier test or other code in the process may have left. Clearing again in
  // TearDown stops the default from keeping a test's storage.
  void SetUp() override { ZymSetDefaultStorage(nullptr); }
  void TearDown() override { ZymSetDefaultStorage(nullptr); }
};

TEST_F(DefaultStorageTest, FirstUseCreatesTheDefaultHostInstanceOnce) {
  // GetInstance merely looks the instance up. It does not create one, so it can be used here to
  // see whether one is alive.
  ASSERT_EQ(nullptr, XDefaultIPhoneStorage::GetInstance());
  IXStorage* p1 = ZymGetDefaultStorage();
  IXStorage* p2 = ZymGetDefaultStorage();
  ASSERT_NE(nullptr, p1);
  EXPECT_EQ(p1, p2);
  XDefaultIPhoneStorage* pHost = XDefaultIPhoneStorage::GetInstance();
  ASSERT_NE(nullptr, pHost);
  // Both sides are compared as IXStorage pointers, since a base class pointer need not have the
  // same address as the whole object.
  EXPECT_EQ(static_cast<IXStorage*>(pHost), p1);
  // The default storage holds the only reference; clearing it ends the
  // host instance, and the next use makes a new one.
  EXPECT_EQ(1u, pHost->GetRefCount());
  ZymSetDefaultStorage(nullptr);
  EXPECT_EQ(nullptr, XDefaultIPhoneStorage::GetInstance());
  EXPECT_NE(nullptr, ZymGetDefaultStorage());
  EXPECT_NE(nullptr, XDefaultIPhoneStorage::GetInstance());
}

TEST_F(DefaultStorageTest, TakesALivingHostInstance) {
  // Made before the default is first asked for. ZymGetDefaultStorage must adopt it, because
  // creating a second host instance ends the process.
  ZymPtr<XDefaultIPhoneStorage> pHost(ZymCreate<XDefaultIPhoneStorage>());
  IXStorage* pDefault = ZymGetDefaultStorage();
  EXPECT_EQ(static_cast<IXStorage*>(pHost.Get()), pDefault);
  // One reference for pHost and one for the default; clearing the default gives back the latter,
  // and the instance lives on.
  EXPECT_EQ(2u, pHost->GetRefCount());
  ZymSetDefaultStorage(nullptr);
  EXPECT_EQ(1u, pHost->GetRefCount());
}

TEST_F(DefaultStorageTest, SetHoldsAReference) {
  // Lives on the stack with its count starting at 0, so the default must be cleared before the
  // test returns or it would point at a dead object.
  ScriptedStorage storage;
  ZymSetDefaultStorage(&storage);
  EXPECT_EQ(1u, storage.m_nRefs);
  EXPECT_EQ(&storage, ZymGetDefaultStorage());
  // Setting the same storage again must leave the count at 1: any reference taken for the new
  // value is balanced by the release of the old one.
  ZymSetDefaultStorage(&storage);
  EXPECT_EQ(1u, storage.m_nRefs);
  ZymSetDefaultStorage(nullptr);
  EXPECT_EQ(0u, storage.m_nRefs);
}

TEST_F(DefaultStorageTest, DefaultHostStorageOpensFromTheRoot) {
  TempDir dir;
  WriteFile(dir.Path("root.txt"), "root");
  ZymPtr<IXStream> pStream;
  // A full path works here without a base folder having been set up.
  ASSERT_EQ(ZYM_OK, ZymGetDefaultStorage()->OpenStream(dir.Path("root.txt").c_str(), kXStreamRead, &pStream));
  EXPECT_EQ("root", ReadAll(pStream));
}

TEST_F(DefaultStorageTest, StorageModuleCleanupReleasesTheDefaultStorage) {
  const XAutoInit* pModule = nullptr;
  // Modules form a linked list on their unit, and the search goes by name because the position in
  // the list is not fixed here.
  for (const XAutoInit* p = g_XBaseUnit.m_pModules; p; p = p->m_pNext) {
    if (strcmp(p->m_pName, "Storage") == 0) pModule = p;
  }
  ASSERT_NE(nullptr, pModule);
  EXPECT_EQ(&g_XBaseUnit, pModule->m_pUnit);
  EXPECT_EQ(10, pModule->m_nPriority);
  // The module has no init step, since the default storage is created on first use. Its cleanup is
  // all that it adds to the unit.
  EXPECT_EQ(nullptr, pModule->m_pInit);
  ASSERT_NE(nullptr, pModule->m_pCleanup);
  ScriptedStorage storage;
  ZymSetDefaultStorage(&storage);
  // Called directly instead of shutting down the whole unit, so that this module's effect is seen
  // alone.
  EXPECT_EQ(ZYM_OK, pModule->m_pCleanup());
  EXPECT_EQ(0u, storage.m_nRefs);
  // Afterwards the default host instance serves again.
  IXStorage* pDefault = ZymGetDefaultStorage();
  EXPECT_EQ(static_cast<IXStorage*>(XDefaultIPhoneStorage::GetInstance()), pDefault);
}

TEST(DefaultStorageDeathTest, SecondHostInstanceIsABrokenInvariant) {
  // The statement runs in a child process, so the instances made there do not reach the other
  // tests. Neither is released, so the first is still alive when the second is created. The empty
  // pattern accepts any error output.
  EXPECT_DEATH(
      {
        ZymCreate<XDefaultIPhoneStorage>();
        ZymCreate<XDefaultIPhoneStorage>();
      },
      "");
}

TEST(FileOpenWarningsTest, SuppressionCounts) {
  // The count is shared by the whole process, so the test stops here if something left it above
  // zero.
  ASSERT_FALSE(ZymAreFileOpenWarningsSuppressed());
  ZymSuppressFileOpenWarnings(true);
  ZymSuppressFileOpenWarnings(true);
  EXPECT_TRUE(ZymAreFileOpenWarningsSuppressed());
  // Lowers the count from 2 to 1, so warnings stay off. Each call with true needs its own call
  // with false, which lets nested users suppress independently.
  ZymSuppressFileOpenWarnings(false);
  EXPECT_TRUE(ZymAreFileOpenWarningsSuppressed());
  ZymSuppressFileOpenWarnings(false);
  EXPECT_FALSE(ZymAreFileOpenWarningsSuppressed());
}

}  // namespace
