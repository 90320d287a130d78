// The data tools' zip writer and zippack: what they write is read back
// byte for byte by the engine's zip reader and by the system's zip tools,
// the same entries make the same bytes, and a bad request leaves no
// archive behind.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "XBase/Vezed.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "ZipWriter.h"
#include "engine/XZip/ZipTestSupport.h"

using namespace ziptest;

namespace {

// One file to be archived: its full entry name and its uncompressed bytes. The same list is given
// to the writer and later serves as the expected contents.
struct Entry {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Empty, one byte, text, random bytes and a long run of zeros with a few
// marks (as a level's sky is).
std::vector<Entry> Entries() {
  // 3u << 20 is 3,145,728 bytes. The marks near the start, in the middle and on the last byte make
  // a shifted or cut-off copy differ from the original.
  std::vector<uint8_t> zeros(3u << 20, 0);
  zeros[17] = 1;
  zeros[zeros.size() / 2] = 2;
  zeros.back() = 3;
  // The zippack test picks entries 2, 3 and 4 by index, so the order here matters.
  return {{"Empty.txt", {}},
          {"One/Byte.bin", {42}},
          {"Levels/PC/England/Text.txt", TextBytes(50000, 3)},
          {"Levels/PC/Random.bin", RandomBytes(100000, 7)},
          {"Levels/PC/England/Sky.qap", zeros}};
}

// The raw pointer starts as null, so a failed open that leaves it untouched attaches null. The
// result is returned for the caller to check.
ZRESULT OpenPath(const std::string& path, ZymPtr<IXStorage>& archive) {
  IXStorage* p = nullptr;
  ZRESULT r = ZymGetSingleton<XZipManager>()->OpenArchive(path.c_str(), &p);
  archive.Attach(p);
  return r;
}

// Every entry read back by the engine and, where they are installed, by
// unzip's own check and by Python's zip module.
void ExpectArchiveHolds(const std::string& path, const std::vector<Entry>& entries, const TempDir& dir) {
  // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(ZYM_OK, OpenPath(path, archive));
  EXPECT_EQ(entries.size(), static_cast<XZipArchive*>(archive.Get())->GetFileCount());
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    std::vector<uint8_t> got;
    // End of stream is the expected result, as the entry is read through to its end; ZYM_OK here
    // would fail the check.
    EXPECT_EQ(ZYM_E_ENDOFSTREAM, ReadEntry(archive, e.name.c_str(), 65536, &got));
    EXPECT_TRUE(got == e.bytes);
  }
  if (HaveTool("unzip")) {
    EXPECT_TRUE(Shell("unzip -tq " + Quote(path) + " >/dev/null"));
  }
  if (HaveTool("python3")) {
    // testzip returns the name of the first damaged entry, or None when every checksum holds. A
    // failed assert ends Python with a non-zero status.
    std::string script = "import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n";
    for (const Entry& e : entries) {
      // The entry's index, taken from its address within the vector, gives each expected file a
      // name of its own. This needs the loop variable to stay a reference; the address of a copy
      // would give a meaningless number.
      const std::string copy = dir / ("expected" + std::to_string(&e - entries.data()));
      WriteFile(copy, e.bytes);
      // Names and paths are pasted into single-quoted Python literals, so they must hold no quote
      // or backslash.
      script += "assert z.read('" + e.name + "') == open('" + copy + "', 'rb').read()\n";
    }
    WriteText(dir / "check.py", script);
    EXPECT_TRUE(Shell("python3 " + Quote(dir / "check.py") + " " + Quote(path)));
  }
}

// Built from a range, the string keeps embedded nulls, so whole archives can be compared with ==.
std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> b = ReadFile(path);
  return std::string(b.begin(), b.end());
}

class ZipWriterTest : public testing::Test {
 protected:
  void SetUp() override { StartZipUnit(); }

  // Stops at the first refusal and drops the writer without Finish. An empty entry may pass a null
  // data pointer along with its size of 0.
  bool Write(const std::string& path, const std::vector<Entry>& entries) {
    ZipWriter writer;
    if (!writer.Open(path)) return false;
    for (const Entry& e : entries)
      if (!writer.AddDeflated(e.name, e.bytes.data(), e.bytes.size())) return false;
    return writer.Finish();
  }

  // The arguments go through the shell as they are, so callers quote their paths. Each run
  // overwrites errors.txt, which therefore holds the messages of the latest run only. The result
  // is the status from std::system, 0 on success.
  int Pack(const std::string& args) {
    return std::system((std::string(ZYM_ZIPPACK_TOOL) + " " + args + " 2>" + Quote(m_dir / "errors.txt")).c_str());
  }

  // The test framework makes a new fixture for each test, so no test shares this member with
  // another.
  TempDir m_dir;
};

TEST_F(ZipWriterTest, DeflatedEntriesReadBackByteForByteAndTheSameEntriesMakeTheSameBytes) {
  const std::vector<Entry> entries = Entries();
  ASSERT_TRUE(Write(m_dir / "a.zip", entries));
  ExpectArchiveHolds(m_dir / "a.zip", entries, m_dir);
  // The sky compresses to a sliver of itself.
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(ZYM_OK, OpenPath(m_dir / "a.zip", archive));
  const XZipFileEntry* pSky = static_cast<XZipArchive*>(archive.Get())->FindFileEntry("Levels/PC/England/Sky.qap");
  ASSERT_NE(nullptr, pSky);
  EXPECT_EQ(XZipArchive::kMethodDeflated, pSky->m_nMethod);
  // For the 3,145,728-byte sky the integer division gives 31,457, and the deflated size must be
  // below that.
  EXPECT_LT(pSky->m_nCompressedSize, pSky->m_nUncompressedSize / 100);
  archive = nullptr;

  ASSERT_TRUE(Write(m_dir / "b.zip", entries));
  // Two separate writers must agree on every byte, so nothing that changes between runs, such as
  // the time of writing, may reach the archive.
  EXPECT_EQ(Bytes(m_dir / "a.zip"), Bytes(m_dir / "b.zip"));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "a.zip.part"));
}

TEST_F(ZipWriterTest, RequestsAnArchiveCannotHoldAreRefusedAndLeaveNoArchive) {
  // count is the number of bytes handed over and size the uncompressed length declared for them. A
  // stored entry needs the two equal, which is why 4 against 5 is refused.
  struct Case {
    const char* what;
    std::string name;
    uint16_t method;
    size_t count;
    uint64_t size;
  };
  const uint8_t data[4] = {1, 2, 3, 4};
  const Case cases[] = {
      {"an empty name", "", ZipWriter::kMethodStored, 4, 4},
      {"a name longer than the reader takes", std::string(1023, 'n'), ZipWriter::kMethodStored, 4, 4},
      {"a name twice, in another case", "FIRST.TXT", ZipWriter::kMethodStored, 4, 4},
      {"a stored entry whose sizes differ", "b.txt", ZipWriter::kMethodStored, 4, 5},
      {"an unknown method", "c.txt", 12, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZipWriter writer;
    ASSERT_TRUE(writer.Open(m_dir / "bad.zip"));
    // A good entry goes in first, so that the refusal below comes from the case itself, and so
    // that "FIRST.TXT" has a name to clash with.
    ASSERT_TRUE(writer.AddCompressed("first.txt", ZipWriter::kMethodStored, data, 4, 0, 4));
    EXPECT_FALSE(writer.AddCompressed(c.name, c.method, data, c.count, 0, c.size));
    EXPECT_FALSE(writer.GetError().empty());
  }
  // Dropped unfinished: nothing is left under either name.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "bad.zip"));
  // Each writer in the loop went out of scope without Finish, so its working file must have gone
  // with it.
  EXPECT_FALSE(std::filesystem::exists(m_dir / "bad.zip.part"));
  ZipWriter writer;
  // Open is expected to fail on a missing parent folder rather than create it.
  EXPECT_FALSE(writer.Open(m_dir / "no/such/folder/x.zip"));
}

TEST_F(ZipWriterTest, ZippackRenamesPackedEntriesUnopenedAndDeflatesLooseFiles) {
  // Two levels as levelmaker writes them, each the one entry of its own
  // archive, and a loose file.
  const std::vector<Entry> entries = Entries();
  // The entry inside is plain "Sky.qap", while the packed archive asks for full paths, so the
  // read-back below also proves the renaming. This one source serves two of the packed names.
  ASSERT_TRUE(Write(m_dir / "Sky.qap.zip", {{"Sky.qap", entries[4].bytes}}));
  ASSERT_TRUE(Write(m_dir / "Random.qap.zip", {{"Random.qap", entries[3].bytes}}));
  WriteFile(m_dir / "text.txt", entries[2].bytes);
  const std::vector<Entry> packed = {{"Levels/PC/England/Sky.qap", entries[4].bytes},
                                     {"Levels/PC/Funfair/Sky.qap", entries[4].bytes},
                                     {"Levels/PC/Random.qap", entries[3].bytes},
                                     {"Notes/text.txt", entries[2].bytes}};
  // The output archive comes first, then one name=source pair for each entry.
  const std::string args = Quote(m_dir / "Levels.zip") + " " +
                           Quote("Levels/PC/England/Sky.qap=" + (m_dir / "Sky.qap.zip")) + " " +
                           Quote("Levels/PC/Funfair/Sky.qap=" + (m_dir / "Sky.qap.zip")) + " " +
                           Quote("Levels/PC/Random.qap=" + (m_dir / "Random.qap.zip")) + " " +
                           Quote("Notes/text.txt=" + (m_dir / "text.txt"));
  ASSERT_EQ(0, Pack(args)) << Bytes(m_dir / "errors.txt");
  ExpectArchiveHolds(m_dir / "Levels.zip", packed, m_dir);

  // The levels' deflated bytes are the ones levelmaker's archive holds.
  ZymPtr<IXStorage> single, all;
  ASSERT_EQ(ZYM_OK, OpenPath(m_dir / "Sky.qap.zip", single));
  ASSERT_EQ(ZYM_OK, OpenPath(m_dir / "Levels.zip", all));
  const XZipFileEntry* pOne = static_cast<XZipArchive*>(single.Get())->GetFirstFileEntry();
  const XZipFileEntry* pPacked = static_cast<XZipArchive*>(all.Get())->FindFileEntry("Levels/PC/Funfair/Sky.qap");
  ASSERT_NE(nullptr, pPacked);
  // Equal compressed sizes show what the checksum alone cannot: the checksum covers the
  // uncompressed data and would match even after deflating again with other settings.
  EXPECT_EQ(pOne->m_nCompressedSize, pPacked->m_nCompressedSize);
  EXPECT_EQ(pOne->m_nCrc32, pPacked->m_nCrc32);
  // Both archives are let go before zippack writes Levels.zip a second time.
  single = nullptr;
  all = nullptr;

  // Packed again, the same bytes.
  const std::string first = Bytes(m_dir / "Levels.zip");
  // The output already exists on this run, and zippack must replace it without complaint.
  ASSERT_EQ(0, Pack(args));
  EXPECT_EQ(first, Bytes(m_dir / "Levels.zip"));
}

TEST_F(ZipWriterTest, ZippackRefusesWhatItCannotPackAndWritesNothing) {
  ASSERT_TRUE(Write(m_dir / "two.zip", {{"a.txt", {1}}, {"b.txt", {2}}}));
  WriteFile(m_dir / "loose.txt", {1, 2, 3});
  WriteFile(m_dir / "fake.zip", {1, 2, 3});
  const std::string loose = m_dir / "loose.txt";
  // These go to the shell unquoted, because the case with one name twice is two arguments in a
  // single string. The temporary folder's path must therefore hold no spaces or shell characters.
  const std::string cases[] = {
      "a.txt=" + (m_dir / "two.zip"),        // not one entry
      "a.txt=" + (m_dir / "fake.zip"),       // no archive
      "a.txt=" + (m_dir / "missing.txt"),    // no file
      "a.txt=" + loose + " A.TXT=" + loose,  // one name twice
      "a.txt",                               // no source
      "=" + loose,                           // no name
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_NE(0, Pack(Quote(m_dir / "out.zip") + " " + c));
    // A refusal must also explain itself on the error stream, not just return a non-zero status.
    EXPECT_FALSE(Bytes(m_dir / "errors.txt").empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.zip"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "out.zip.part"));
  }
}

}  // namespace
