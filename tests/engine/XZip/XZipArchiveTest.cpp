// Zip archives written by common tools (Info-ZIP zip at several levels,
// Python's zipfile) open as storages and every entry reads back byte-exact
// whether read a byte at a time, in small pieces or in one read; names are
// found whole, ignoring case and with "\" taken as "/"; the storage, stream
// and enumerator operations answer as a read-only storage does.
#include <gtest/gtest.h>
#include <map>

#include "XBase/Vezed.h"
#include "XBase/XMultiStorage.h"
#include "XBase/ZymDefaultStorage.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipStream.h"
#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

// Makes archives of the files in a source folder with Python's zipfile:
//   mixed <src> <out.zip>   deflated (several levels) and stored entries,
//                           names with backslashes, a comment that holds
//                           the end-record signature (which Python's own
//                           reader then takes for the record)
//   plain <src> <out.zip>   the same without the comment
//   stream <src>            the same written to standard output (a pipe:
//                           data descriptors follow the entries)
//   empty <out.zip>         no entries
//   names <src> <out.zip>   long, near-duplicate and case-twin names
//   toolong <src> <out.zip> one name of 1023 characters
const char* const kPythonScript = R"PY(
import os, sys, zipfile

def rd(src, name):
    with open(os.path.join(src, name), 'rb') as f:
        return f.read()

D, S = zipfile.ZIP_DEFLATED, zipfile.ZIP_STORED

def mixed(z, src):
    z.writestr('Readme.TXT', rd(src, 'readme.txt'), compress_type=D, compresslevel=9)
    z.writestr('Maps\\Level1\\Hole.TXT', rd(src, 'long.txt'), compress_type=D, compresslevel=6)
    z.writestr('Data/Random.bin', rd(src, 'random.bin'), compress_type=S)
    z.writestr('Data/Empty.txt', rd(src, 'empty.txt'), compress_type=D)
    z.writestr('Data/EmptyStored.txt', rd(src, 'empty.txt'), compress_type=S)
    z.writestr('one.bin', rd(src, 'one.bin'), compress_type=D, compresslevel=1)
    z.writestr('Data\\Mixed.bin', rd(src, 'mixed.bin'), compress_type=D, compresslevel=1)

def comment(z):
    z.comment = b'Course pack PK\x05\x06 is not a record'

mode = sys.argv[1]
if mode == 'mixed':
    with zipfile.ZipFile(sys.argv[3], 'w') as z:
        mixed(z, sys.argv[2])
        comment(z)
elif mode == 'plain':
    with zipfile.ZipFile(sys.argv[3], 'w') as z:
        mixed(z, sys.argv[2])
elif mode == 'stream':
    with zipfile.ZipFile(sys.stdout.buffer, 'w') as z:
        mixed(z, sys.argv[2])
        comment(z)
elif mode == 'empty':
    with zipfile.ZipFile(sys.argv[2], 'w') as z:
        pass
elif mode == 'names':
    src = sys.argv[2]
    with zipfile.ZipFile(sys.argv[3], 'w') as z:
        z.writestr('A' * 1022, rd(src, 'one.bin'), compress_type=D)
        z.writestr('N' * 255, rd(src, 'readme.txt'), compress_type=D)
        z.writestr('M' * 300, rd(src, 'one.bin'), compress_type=D)
        z.writestr('dup.txt', rd(src, 'readme.txt'), compress_type=D)
        z.writestr('DUP.TXT', rd(src, 'one.bin'), compress_type=D)
        z.writestr('abc.txt', rd(src, 'long.txt'), compress_type=S)
elif mode == 'toolong':
    with zipfile.ZipFile(sys.argv[3], 'w') as z:
        z.writestr('B' * 1023, rd(sys.argv[2], 'one.bin'), compress_type=D)
)PY";

struct Source {
  const char* m_pPath;  // in the source folder
  std::vector<uint8_t> m_bytes;
};

// The source folder shared by the tests and the archives made from it.
class ZipToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    StartZipUnit();
    s_pDir = new TempDir();
    const TempDir& d = *s_pDir;
    ASSERT_TRUE(Shell("mkdir -p " + Quote(d / "src/Data/Sub")));
    std::vector<uint8_t> mixed = RandomBytes(60000, 7);
    std::vector<uint8_t> text = TextBytes(140000, 8);
    mixed.insert(mixed.end(), text.begin(), text.end());
    s_sources = {
        {"readme.txt", TextBytes(5000, 1)},
        {"random.bin", RandomBytes(100000, 2)},
        {"long.txt", TextBytes(300000, 3)},
        {"mixed.bin", mixed},
        {"empty.txt", {}},
        {"one.bin", {0x5A}},
        {"Data/Sub/Deep.TXT", TextBytes(20000, 4)},
        {"Back\\Slash.txt", TextBytes(777, 5)},
    };
    for (const Source& s : s_sources) WriteFile(d / std::string("src/") + s.m_pPath, s.m_bytes);
    WriteText(d / "make.py", kPythonScript);
  }
  static void TearDownTestSuite() {
    delete s_pDir;
    s_pDir = nullptr;
  }

  static const std::vector<uint8_t>& Bytes(const char* pPath) {
    for (const Source& s : s_sources)
      if (std::string(s.m_pPath) == pPath) return s.m_bytes;
    ADD_FAILURE() << "no source " << pPath;
    static const std::vector<uint8_t> s_none;
    return s_none;
  }

  static std::string Dir(const std::string& name) { return *s_pDir / name; }

  // Runs the Python script; skips when Python is absent.
  static bool Python(const std::string& args) { return Shell("python3 " + Quote(Dir("make.py")) + " " + args); }

  // Every listed entry reads back as the expected bytes in pieces of 1, of
  // 100 and in one read.
  static void ExpectEntries(IXStorage* pArchive, const std::map<std::string, const std::vector<uint8_t>*>& entries) {
    for (const auto& [name, pBytes] : entries) {
      for (uint32_t chunk : {1u, 100u, 0u}) {
        std::vector<uint8_t> got;
        EXPECT_EQ(ReadEntry(pArchive, name.c_str(), chunk, &got), ZYM_E_ENDOFSTREAM) << name << " chunk " << chunk;
        EXPECT_TRUE(got == *pBytes) << name << " chunk " << chunk << ": " << got.size() << " bytes read, "
                                    << pBytes->size() << " expected";
      }
    }
  }

  static std::map<std::string, const std::vector<uint8_t>*> InfoZipEntries() {
    return {
        {"readme.txt", &Bytes("readme.txt")},
        {"random.bin", &Bytes("random.bin")},
        {"long.txt", &Bytes("long.txt")},
        {"mixed.bin", &Bytes("mixed.bin")},
        {"empty.txt", &Bytes("empty.txt")},
        {"one.bin", &Bytes("one.bin")},
        {"Data/Sub/Deep.TXT", &Bytes("Data/Sub/Deep.TXT")},
        // Stored with its backslash, asked for with a slash.
        {"Back/Slash.txt", &Bytes("Back\\Slash.txt")},
        // A folder entry is an empty stream.
        {"Data/Sub/", &Bytes("empty.txt")},
    };
  }

  static std::map<std::string, const std::vector<uint8_t>*> PythonEntries() {
    return {
        {"Readme.TXT", &Bytes("readme.txt")},          {"Maps/Level1/Hole.TXT", &Bytes("long.txt")},
        {"Data/Random.bin", &Bytes("random.bin")},     {"Data/Empty.txt", &Bytes("empty.txt")},
        {"Data/EmptyStored.txt", &Bytes("empty.txt")}, {"one.bin", &Bytes("one.bin")},
        {"Data/Mixed.bin", &Bytes("mixed.bin")},
    };
  }

  static TempDir* s_pDir;
  static std::vector<Source> s_sources;
};

TempDir* ZipToolTest::s_pDir = nullptr;
std::vector<Source> ZipToolTest::s_sources;

ZRESULT OpenPath(const std::string& path, ZymPtr<IXStorage>& archive) {
  IXStorage* p = nullptr;
  ZRESULT r = ZymGetSingleton<XZipManager>()->OpenArchive(path.c_str(), &p);
  archive.Attach(p);
  return r;
}

}  // namespace

TEST_F(ZipToolTest, InfoZipLevelsReadBackExactly) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  for (const char* level : {"-0", "-1", "-6", "-9"}) {
    SCOPED_TRACE(level);
    std::string zipPath = Dir(std::string("level") + level + ".zip");
    // Without -X the local headers carry longer extra fields than the
    // directory's, so the entries' data offsets come from the local headers.
    ASSERT_TRUE(Shell("cd " + Quote(Dir("src")) + " && zip -q -r " + level + " " + Quote(zipPath) + " ."));

    ZymPtr<IXStorage> archive;
    ASSERT_EQ(OpenPath(zipPath, archive), ZYM_OK);
    ExpectEntries(archive, InfoZipEntries());

    // The same bytes from a stream that delivers at most 7 bytes a read.
    ZymPtr<IXStorage> fromMemory;
    ASSERT_EQ(OpenArchive(ReadFile(zipPath), fromMemory, 7), ZYM_OK);
    std::vector<uint8_t> got;
    EXPECT_EQ(ReadEntry(fromMemory, "mixed.bin", 4096, &got), ZYM_E_ENDOFSTREAM);
    EXPECT_TRUE(got == Bytes("mixed.bin"));

    // Level 0 stores everything; the other levels deflate the text.
    XZipArchive* pArchive = static_cast<XZipArchive*>(archive.Get());
    const XZipFileEntry* pText = pArchive->FindFileEntry("long.txt");
    ASSERT_NE(pText, nullptr);
    if (std::string(level) == "-0") {
      EXPECT_EQ(pText->m_nMethod, XZipArchive::kMethodStored);
    } else {
      EXPECT_EQ(pText->m_nMethod, XZipArchive::kMethodDeflated);
      EXPECT_LT(pText->m_nCompressedSize, Bytes("long.txt").size() / 2);
    }
  }
}

TEST_F(ZipToolTest, InfoZipArchiveWithCommentAndPipedArchive) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  std::string commented = Dir("commented.zip");
  ASSERT_TRUE(Shell("cd " + Quote(Dir("src")) + " && zip -q -r -9 " + Quote(commented) + " ."));
  ASSERT_TRUE(Shell("printf 'Links course, all holes\\nsecond line\\n' | zip -q -z " + Quote(commented)));
  std::vector<uint8_t> bytes = ReadFile(commented);
  ASSERT_GT(bytes.size(), 22u);
  // The comment follows the end record, so it is found by the search.
  ASSERT_NE(bytes[bytes.size() - 22], 0x50);
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(commented, archive), ZYM_OK);
  ExpectEntries(archive, InfoZipEntries());

  // Written to a pipe: the entry "-" with a data descriptor behind its data
  // and a 64-bit extra field in its local header only.
  std::string piped = Dir("piped.zip");
  ASSERT_TRUE(Shell("cat " + Quote(Dir("src/long.txt")) + " | zip -q -9 - - | cat > " + Quote(piped)));
  ZymPtr<IXStorage> pipedArchive;
  ASSERT_EQ(OpenArchive(ReadFile(piped), pipedArchive), ZYM_OK);
  ExpectEntries(pipedArchive, {{"-", &Bytes("long.txt")}});
}

TEST_F(ZipToolTest, PythonArchivesReadBackExactly) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_mixed.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));
  ZymPtr<IXStorage> archive;
  // The comment holds the end-record signature; the record itself is found.
  ASSERT_EQ(OpenPath(mixed, archive), ZYM_OK);
  EXPECT_EQ(static_cast<XZipArchive*>(archive.Get())->GetFileCount(), 7u);
  ExpectEntries(archive, PythonEntries());

  std::string streamed = Dir("py_stream.zip");
  ASSERT_TRUE(Python("stream " + Quote(Dir("src")) + " | cat > " + Quote(streamed)));
  ZymPtr<IXStorage> streamedArchive;
  ASSERT_EQ(OpenArchive(ReadFile(streamed), streamedArchive), ZYM_OK);
  const XZipFileEntry* pEntry = static_cast<XZipArchive*>(streamedArchive.Get())->FindFileEntry("Readme.TXT");
  ASSERT_NE(pEntry, nullptr);
  EXPECT_NE(pEntry->m_nFlags & 0x0008, 0) << "expected entries followed by data descriptors";
  ExpectEntries(streamedArchive, PythonEntries());

  std::string empty = Dir("py_empty.zip");
  ASSERT_TRUE(Python("empty " + Quote(empty)));
  ZymPtr<IXStorage> emptyArchive;
  ASSERT_EQ(OpenPath(empty, emptyArchive), ZYM_OK);
  EXPECT_EQ(static_cast<XZipArchive*>(emptyArchive.Get())->GetFileCount(), 0u);
  EXPECT_EQ(static_cast<XZipArchive*>(emptyArchive.Get())->GetFirstFileEntry(), nullptr);
  ZymPtr<IXStream> none;
  EXPECT_EQ(emptyArchive->OpenStream("anything", kXStreamRead, &none), ZYM_E_FAIL);
}

TEST_F(ZipToolTest, NamesMatchWholeIgnoringCaseAndSlashKind) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string names = Dir("py_names.zip");
  ASSERT_TRUE(Python("names " + Quote(Dir("src")) + " " + Quote(names)));
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(names, archive), ZYM_OK);

  std::string n255(255, 'N'), m300(300, 'M'), a1022(1022, 'A');
  struct Case {
    std::string request;
    const std::vector<uint8_t>* pExpected;  // null: not found
  } cases[] = {
      {a1022, &Bytes("one.bin")},
      {std::string(1022, 'a'), &Bytes("one.bin")},
      {std::string(1021, 'A'), nullptr},
      {a1022 + "A", nullptr},
      {n255, &Bytes("readme.txt")},
      // A request is never cut to fit a buffer: 255 characters of a longer
      // name, and a longer name starting with a stored one, do not match.
      {n255 + "xyz", nullptr},
      {m300.substr(0, 255), nullptr},
      {m300, &Bytes("one.bin")},
      // Case twins: the first in directory order wins.
      {"DUP.txt", &Bytes("readme.txt")},
      {"abc.txt", &Bytes("long.txt")},
      {"ABC.TXT", &Bytes("long.txt")},
      {"abc.tx", nullptr},
      {"abc.txt2", nullptr},
      {"/abc.txt", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.size() > 40 ? c.request.substr(0, 40) + "... (" + std::to_string(c.request.size()) + ")"
                                       : c.request);
    std::vector<uint8_t> got;
    ZRESULT r = ReadEntry(archive, c.request.c_str(), 0, &got);
    if (c.pExpected) {
      EXPECT_EQ(r, ZYM_E_ENDOFSTREAM);
      EXPECT_TRUE(got == *c.pExpected);
    } else {
      EXPECT_EQ(r, ZYM_E_FAIL);
    }
  }

  // Stored with backslashes and capitals, found with either slash in any
  // case.
  std::string mixed = Dir("py_mixed_names.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));
  ZymPtr<IXStorage> mixedArchive;
  ASSERT_EQ(OpenPath(mixed, mixedArchive), ZYM_OK);
  for (const char* request : {"maps/level1/hole.txt", "MAPS\\LEVEL1\\HOLE.TXT", "Maps/Level1\\hole.TXT"}) {
    std::vector<uint8_t> got;
    EXPECT_EQ(ReadEntry(mixedArchive, request, 0, &got), ZYM_E_ENDOFSTREAM) << request;
    EXPECT_TRUE(got == Bytes("long.txt")) << request;
  }
  EXPECT_STREQ(static_cast<XZipArchive*>(mixedArchive.Get())->FindFileEntry("data/mixed.bin")->m_szName,
               "Data/Mixed.bin");

  // A name of 1023 characters makes the whole archive unreadable.
  std::string tooLong = Dir("py_toolong.zip");
  ASSERT_TRUE(Python("toolong " + Quote(Dir("src")) + " " + Quote(tooLong)));
  ZymPtr<IXStorage> rejected;
  EXPECT_EQ(OpenPath(tooLong, rejected), ZYM_E_FAIL);
  EXPECT_EQ(rejected.Get(), nullptr);
}

TEST_F(ZipToolTest, EntriesOfOneArchiveReadAlternately) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_alternate.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(mixed, archive), ZYM_OK);

  // Two deflated entries larger than the input buffer and a stored one.
  const char* names[] = {"Maps/Level1/Hole.TXT", "Data/Mixed.bin", "Data/Random.bin"};
  const std::vector<uint8_t>* expected[] = {&Bytes("long.txt"), &Bytes("mixed.bin"), &Bytes("random.bin")};
  ZymPtr<IXStream> streams[3];
  std::vector<uint8_t> got[3];
  for (int i = 0; i < 3; ++i) ASSERT_EQ(archive->OpenStream(names[i], kXStreamRead, &streams[i]), ZYM_OK);
  bool open[3] = {true, true, true};
  std::vector<uint8_t> buffer(3001);
  for (int round = 0; round < 1000 && (open[0] || open[1] || open[2]); ++round) {
    for (int i = 0; i < 3; ++i) {
      if (!open[i]) continue;
      uint32_t done = 0;
      ZRESULT r = streams[i]->Read(buffer.data(), (uint32_t)buffer.size() - (uint32_t)i * 1000, &done);
      if (r == ZYM_E_ENDOFSTREAM) {
        open[i] = false;
        continue;
      }
      ASSERT_EQ(r, ZYM_OK) << names[i];
      got[i].insert(got[i].end(), buffer.begin(), buffer.begin() + done);
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(got[i] == *expected[i]) << names[i];
}

TEST_F(ZipToolTest, StreamAndStorageOperations) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_ops.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(mixed, archive), ZYM_OK);

  // Only reading is offered.
  ZymPtr<IXStream> stream;
  IXStream* pStream = reinterpret_cast<IXStream*>(0x1);
  EXPECT_EQ(archive->OpenStream("Readme.TXT", kXStreamWrite, &pStream), ZYM_E_NOTIMPL);
  EXPECT_EQ(pStream, nullptr);
  pStream = reinterpret_cast<IXStream*>(0x1);
  EXPECT_EQ(archive->OpenStream("Readme.TXT", kXStreamRead | kXStreamCreate, &pStream), ZYM_E_NOTIMPL);
  EXPECT_EQ(pStream, nullptr);
  pStream = reinterpret_cast<IXStream*>(0x1);
  EXPECT_EQ(archive->CreateStream("x", kXStreamWrite, &pStream), ZYM_E_NOTIMPL);
  EXPECT_EQ(pStream, nullptr);
  IXStorage* pStorage = reinterpret_cast<IXStorage*>(0x1);
  EXPECT_EQ(archive->CreateStorage("x", kXStreamWrite, &pStorage), ZYM_E_NOTIMPL);
  EXPECT_EQ(pStorage, nullptr);
  pStorage = reinterpret_cast<IXStorage*>(0x1);
  EXPECT_EQ(archive->OpenStorage("Data", kXStreamRead, &pStorage), ZYM_E_NOTIMPL);
  EXPECT_EQ(pStorage, nullptr);
  EXPECT_EQ(archive->EnableLafMode(true), ZYM_E_NOTIMPL);
  EXPECT_EQ(archive->SetLafStream("x"), ZYM_E_NOTIMPL);
  EXPECT_EQ(archive->InsertMappedPath("a", "b", nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(archive->RemoveMappedPath("a"), ZYM_E_NOTIMPL);
  EXPECT_EQ(archive->MapPath("a:/b", nullptr, nullptr), ZYM_E_NOTIMPL);
  EXPECT_EQ(archive->SetObservers(nullptr, nullptr), ZYM_E_NOTIMPL);
  XZipArchive* pArchive = static_cast<XZipArchive*>(archive.Get());
  EXPECT_EQ(pArchive->GetBasePath(), nullptr);
  EXPECT_FALSE(pArchive->IsMappingEnabled());
  EXPECT_EQ(pArchive->GetClass(), &XZipArchive::c_class);
  EXPECT_EQ(pArchive->Open(nullptr), ZYM_OK) << "the directory is read once";

  ASSERT_EQ(archive->OpenStream("Readme.TXT", kXStreamRead, &stream), ZYM_OK);
  XStreamStats stats{123, "x", 0};
  EXPECT_EQ(stream->Stat(&stats), ZYM_OK);
  EXPECT_EQ(stats.m_nSize, Bytes("readme.txt").size());
  EXPECT_EQ(stats.m_pName, nullptr);
  EXPECT_EQ(stats.m_nKind, 2u);

  uint8_t buffer[10];
  uint32_t done = 0;
  ASSERT_EQ(stream->Read(buffer, 10, &done), ZYM_OK);
  ASSERT_EQ(done, 10u);
  EXPECT_EQ(0, std::memcmp(buffer, Bytes("readme.txt").data(), 10));
  done = 99;
  EXPECT_EQ(stream->Write(buffer, 10, &done), ZYM_E_NOTIMPL);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(stream->SetSize(5), ZYM_E_NOTIMPL);

  // Seeking only tells the position.
  struct SeekCase {
    int32_t offset;
    int32_t origin;
    ZRESULT result;
  } seeks[] = {
      {0, kXSeekCur, ZYM_OK},           {10, kXSeekSet, ZYM_OK},
      {1, kXSeekCur, ZYM_E_SEEKORIGIN}, {-1, kXSeekCur, ZYM_E_SEEKORIGIN},
      {0, kXSeekSet, ZYM_E_NOTIMPL},    {11, kXSeekSet, ZYM_E_NOTIMPL},
      {0, kXSeekEnd, ZYM_E_NOTIMPL},    {-10, kXSeekEnd, ZYM_E_NOTIMPL},
      {0, 3, ZYM_E_SEEKORIGIN},
  };
  for (const SeekCase& s : seeks) {
    uint32_t position = 0;
    EXPECT_EQ(stream->Seek(s.offset, s.origin, &position), s.result) << s.offset << " from " << s.origin;
    EXPECT_EQ(position, 10u);
  }
  EXPECT_EQ(stream->Seek(0, kXSeekCur, nullptr), ZYM_OK);
  ASSERT_EQ(stream->Read(buffer, 10, &done), ZYM_OK);
  EXPECT_EQ(0, std::memcmp(buffer, Bytes("readme.txt").data() + 10, 10)) << "a failed seek does not move";

  // A read of 0 bytes before the end delivers nothing and succeeds; at the
  // end every read reports end of stream with 0 bytes.
  EXPECT_EQ(stream->Read(buffer, 0, &done), ZYM_OK);
  EXPECT_EQ(done, 0u);
  std::vector<uint8_t> rest;
  EXPECT_EQ(ReadAll(stream, 1000, &rest), ZYM_E_ENDOFSTREAM);
  EXPECT_EQ(rest.size(), Bytes("readme.txt").size() - 20);
  for (int i = 0; i < 2; ++i) {
    done = 99;
    EXPECT_EQ(stream->Read(buffer, 10, &done), ZYM_E_ENDOFSTREAM);
    EXPECT_EQ(done, 0u);
  }
  EXPECT_EQ(stream->Read(buffer, 10, nullptr), ZYM_E_ENDOFSTREAM);

  // Interfaces answered.
  void* pv = nullptr;
  EXPECT_EQ(archive->QueryInterface(IID_IXStorage, &pv), ZYM_OK);
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(archive->QueryInterface(IID_IXStream, &pv), ZYM_E_NOINTERFACE);
  EXPECT_EQ(stream->QueryInterface(IID_IXSequentialStream, &pv), ZYM_OK);
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(stream->QueryInterface(IID_IXStorage, &pv), ZYM_E_NOINTERFACE);
}

TEST_F(ZipToolTest, EnumeratorListsEntriesInDirectoryOrder) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_enum.zip");
  ASSERT_TRUE(Python("plain " + Quote(Dir("src")) + " " + Quote(mixed)));
  // Names and compressed sizes as Python itself reads them.
  std::string listing = Dir("py_enum.txt");
  ASSERT_TRUE(Shell("python3 -c " +
                    Quote("import sys, zipfile\n"
                          "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.compress_size, i.orig_filename)") +
                    " " + Quote(mixed) + " > " + Quote(listing)));
  std::vector<uint8_t> text = ReadFile(listing);
  std::vector<std::pair<uint32_t, std::string>> expected;
  std::string line;
  for (uint8_t c : text) {
    if (c != '\n') {
      line += (char)c;
      continue;
    }
    size_t space = line.find(' ');
    std::string name = line.substr(space + 1);
    for (char& ch : name)
      if (ch == '\\') ch = '/';
    expected.push_back({(uint32_t)std::stoul(line.substr(0, space)), name});
    line.clear();
  }
  ASSERT_EQ(expected.size(), 7u);

  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(mixed, archive), ZYM_OK);
  ZymPtr<IXStorageEnum> walker;
  ASSERT_EQ(archive->EnumElements(&walker), ZYM_OK);
  XStreamStats records[8];
  uint32_t fetched = 99;
  ASSERT_EQ(walker->Next(records, 3, &fetched), ZYM_OK);
  EXPECT_EQ(fetched, 3u);
  ASSERT_EQ(walker->Skip(1), ZYM_OK);
  // Fewer remain than asked for: the records there are, and 1.
  EXPECT_EQ(walker->Next(records + 3, 5, &fetched), 1);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(walker->Next(records, 1, &fetched), 1);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(walker->Skip(1), 1);

  ASSERT_EQ(walker->Reset(), ZYM_OK);
  ASSERT_EQ(walker->Next(records, 7, &fetched), ZYM_OK);
  ASSERT_EQ(fetched, 7u);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].m_nSize, expected[i].first) << i;
    EXPECT_STREQ(records[i].m_pName, expected[i].second.c_str()) << i;
    EXPECT_EQ(records[i].m_nKind, 2u);
  }

  // The enumerator keeps the archive alive.
  XZipManager* pManager = ZymGetSingleton<XZipManager>();
  uint32_t archives = pManager->GetArchiveCount();
  archive = nullptr;
  EXPECT_EQ(pManager->GetArchiveCount(), archives);
  ASSERT_EQ(walker->Reset(), ZYM_OK);
  ASSERT_EQ(walker->Next(records, 1, &fetched), ZYM_OK);
  EXPECT_STREQ(records[0].m_pName, expected[0].second.c_str());
  walker = nullptr;
  EXPECT_EQ(pManager->GetArchiveCount(), archives - 1);
}

TEST_F(ZipToolTest, ManagerListsLiveArchivesAndStreamsKeepThemAlive) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_life.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));

  XZipManager* pManager = ZymGetSingleton<XZipManager>();
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(ZymGetSingleton<XZipManager>(), pManager);
  EXPECT_EQ(ZymGetVezed()->GetSingleton(CLSID_XZipManager), pManager->GetUnknown());
  // The manager is used as the object itself: it answers IUnknown only.
  void* pv = nullptr;
  ASSERT_EQ(pManager->QueryInterface(IID_IUnknown, &pv), ZYM_OK);
  EXPECT_EQ(pv, pManager->GetUnknown());
  static_cast<IUnknown*>(pv)->Release();
  EXPECT_EQ(pManager->QueryInterface(IID_IXStorage, &pv), ZYM_E_NOINTERFACE);

  uint32_t before = pManager->GetArchiveCount();
  uint16_t managerRefs = pManager->GetRefCount();
  ZymPtr<IXStorage> a, b;
  ASSERT_EQ(OpenPath(mixed, a), ZYM_OK);
  ASSERT_EQ(OpenArchive(ReadFile(mixed), b), ZYM_OK);
  EXPECT_EQ(pManager->GetArchiveCount(), before + 2);
  EXPECT_EQ(pManager->GetRefCount(), managerRefs + 2) << "each archive holds the manager";
  EXPECT_EQ(pManager->GetFirstArchive(), static_cast<XZipArchive*>(b.Get()));
  EXPECT_EQ(XZipManager::GetNextArchive(pManager->GetFirstArchive()), static_cast<XZipArchive*>(a.Get()));

  ZymPtr<IXStream> stream;
  ASSERT_EQ(a->OpenStream("Data/Mixed.bin", kXStreamRead, &stream), ZYM_OK);
  a = nullptr;
  b = nullptr;
  EXPECT_EQ(pManager->GetArchiveCount(), before + 1) << "the open stream keeps its archive";
  std::vector<uint8_t> got;
  EXPECT_EQ(ReadAll(stream, 5000, &got), ZYM_E_ENDOFSTREAM);
  EXPECT_TRUE(got == Bytes("mixed.bin"));
  stream = nullptr;
  EXPECT_EQ(pManager->GetArchiveCount(), before);
  EXPECT_EQ(pManager->GetRefCount(), managerRefs);

  // A file that is not there: the status of the file open.
  ZymPtr<IXStorage> missing;
  ZRESULT r = OpenPath(Dir("no-such.zip"), missing);
  EXPECT_LT(r, 0);
  EXPECT_EQ(missing.Get(), nullptr);
  EXPECT_EQ(pManager->GetArchiveCount(), before);
  IXStorage* pStorage = reinterpret_cast<IXStorage*>(0x1);
  EXPECT_EQ(pManager->OpenArchive(static_cast<IXStream*>(nullptr), &pStorage), ZYM_E_POINTER);
  EXPECT_EQ(pStorage, nullptr);
  // A file that is no archive.
  EXPECT_EQ(OpenPath(Dir("make.py"), missing), ZYM_E_FAIL);
  EXPECT_EQ(pManager->GetArchiveCount(), before);
}

TEST_F(ZipToolTest, ArchiveServesSearchPathStorage) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::string mixed = Dir("py_search.zip");
  ASSERT_TRUE(Python("mixed " + Quote(Dir("src")) + " " + Quote(mixed)));
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenPath(mixed, archive), ZYM_OK);

  // Mounted in front of the host storage, as a search path ending in ".zip"
  // is: files are found inside the archive first, the rest on disk.
  ZymPtr<IXMultiStorage> search(ZymCreate<XMultiStorage>());
  ASSERT_EQ(search->AddStorage(ZymGetDefaultStorage()), ZYM_OK);
  ASSERT_EQ(search->AddStorageFirst(archive), ZYM_OK);
  ZymPtr<IXStream> stream;
  ASSERT_EQ(search->OpenStream("maps\\level1//HOLE.txt", kXStreamRead, &stream), ZYM_OK);
  std::vector<uint8_t> got;
  EXPECT_EQ(ReadAll(stream, 4096, &got), ZYM_E_ENDOFSTREAM);
  EXPECT_TRUE(got == Bytes("long.txt"));
  stream = nullptr;
  ASSERT_EQ(search->OpenStream(Dir("src/readme.txt").c_str(), kXStreamRead, &stream), ZYM_OK);
  EXPECT_EQ(ReadAll(stream, 4096, &got), ZYM_E_ENDOFSTREAM);
  EXPECT_TRUE(got == Bytes("readme.txt"));
}
