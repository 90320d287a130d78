// A small archive damaged in every way: truncated, corrupted and lying
// archives fail cleanly with the engine's status codes (never a crash, a
// read out of bounds, an endless read, or wrong bytes reported as success);
// and the same archive moved beyond the signed 32-bit offsets still reads.
#include <gtest/gtest.h>

#include "XBase/Vezed.h"
#include "XZip/XZipArchive.h"
#include "XZip/XZipManager.h"
#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

// A small archive: a deflated text, a stored binary and an empty entry, no
// comment; "comment" adds one.
const char* const kSmallArchiveScript = R"PY(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    z.writestr('text.txt', b'the quick brown fox jumps over the lazy dog ' * 6, compress_type=zipfile.ZIP_DEFLATED)
    z.writestr('Bin\\Data.bin', bytes(range(7, 47)), compress_type=zipfile.ZIP_STORED)
    z.writestr('empty', b'', compress_type=zipfile.ZIP_DEFLATED)
    if len(sys.argv) > 2:
        z.comment = sys.argv[2].encode()
)PY";

struct Entry {
  const char* m_pName;
  std::vector<uint8_t> m_bytes;
};

std::vector<Entry> SmallEntries() {
  std::string text;
  for (int i = 0; i < 6; ++i) text += "the quick brown fox jumps over the lazy dog ";
  std::vector<uint8_t> bin;
  for (int i = 7; i < 47; ++i) bin.push_back((uint8_t)i);
  return {{"text.txt", std::vector<uint8_t>(text.begin(), text.end())}, {"Bin/Data.bin", bin}, {"empty", {}}};
}

uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return (uint16_t)(b[at] | (b[at + 1] << 8)); }
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) { return Get16(b, at) | ((uint32_t)Get16(b, at + 2) << 16); }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = (uint8_t)v;
  b[at + 1] = (uint8_t)(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, (uint16_t)v);
  Put16(b, at + 2, (uint16_t)(v >> 16));
}

// Where the records of an archive without a comment sit.
struct Layout {
  size_t m_end;         // end record
  size_t m_directory;   // first central header
  size_t m_central[3];  // central header of each entry
  size_t m_local[3];    // local header of each entry
};

Layout FindLayout(const std::vector<uint8_t>& b) {
  Layout l{};
  l.m_end = b.size() - 22;
  EXPECT_EQ(Get32(b, l.m_end), 0x06054B50u);
  l.m_directory = Get32(b, l.m_end + 16);
  size_t at = l.m_directory;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Get32(b, at), 0x02014B50u);
    l.m_central[i] = at;
    l.m_local[i] = Get32(b, at + 42);
    at += 46 + Get16(b, at + 28) + Get16(b, at + 30) + Get16(b, at + 32);
  }
  return l;
}

class ZipSmallArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartZipUnit();
    if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    WriteText(m_dir / "small.py", kSmallArchiveScript);
    ASSERT_TRUE(Shell("python3 " + Quote(m_dir / "small.py") + " " + Quote(m_dir / "small.zip")));
    m_archive = ReadFile(m_dir / "small.zip");
    m_entries = SmallEntries();
    m_layout = FindLayout(m_archive);
    // The unchanged archive reads back whole.
    ZymPtr<IXStorage> archive;
    ASSERT_EQ(OpenArchive(m_archive, archive), ZYM_OK);
    for (const Entry& e : m_entries) {
      std::vector<uint8_t> got;
      ASSERT_EQ(ReadEntry(archive, e.m_pName, 0, &got), ZYM_E_ENDOFSTREAM) << e.m_pName;
      ASSERT_TRUE(got == e.m_bytes) << e.m_pName;
    }
  }

  // Opens damaged bytes and reads every entry a few bytes at a time. Each
  // entry must either read back exactly or fail with a status; returns how
  // many entries failed (-1 when the archive did not open).
  int Check(const std::vector<uint8_t>& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    ZymPtr<IXStorage> archive;
    ZRESULT r = OpenArchive(bytes, archive);
    if (r < 0) {
      EXPECT_EQ(r, ZYM_E_FAIL);
      return -1;
    }
    int failed = 0;
    for (const Entry& e : m_entries) {
      std::vector<uint8_t> got;
      ZRESULT status = ReadEntry(archive, e.m_pName, 7, &got);
      if (status == ZYM_E_ENDOFSTREAM) {
        EXPECT_TRUE(got == e.m_bytes) << e.m_pName << ": wrong bytes read as a success";
      } else {
        EXPECT_TRUE(status == ZYM_E_FAIL || status == ZYM_E_NOTIMPL) << e.m_pName << std::hex << " status " << status;
        ++failed;
      }
    }
    return failed;
  }

  TempDir m_dir;
  std::vector<uint8_t> m_archive;
  std::vector<Entry> m_entries;
  Layout m_layout{};
};

}  // namespace

TEST_F(ZipSmallArchiveTest, EveryTruncationFailsToOpen) {
  for (size_t n = 0; n < m_archive.size(); ++n) {
    std::vector<uint8_t> cut(m_archive.begin(), m_archive.begin() + n);
    EXPECT_EQ(Check(cut, "cut to " + std::to_string(n)), -1);
  }
  // A truncated archive with a comment: cuts inside the comment leave an end
  // record whose comment runs past the end.
  ASSERT_TRUE(Shell("python3 " + Quote(m_dir / "small.py") + " " + Quote(m_dir / "commented.zip") + " " +
                    Quote("a comment of some length")));
  std::vector<uint8_t> commented = ReadFile(m_dir / "commented.zip");
  EXPECT_EQ(Check(commented, "whole"), 0);
  for (size_t n = 0; n < commented.size(); ++n) {
    std::vector<uint8_t> cut(commented.begin(), commented.begin() + n);
    EXPECT_EQ(Check(cut, "commented, cut to " + std::to_string(n)), -1);
  }
}

TEST_F(ZipSmallArchiveTest, FlippedBytesNeverReadAsWrongData) {
  int opened = 0, failedEntries = 0;
  for (size_t at = 0; at < m_archive.size(); ++at) {
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> bad = m_archive;
      bad[at] ^= mask;
      int failed = Check(bad, "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
      if (failed >= 0) {
        ++opened;
        failedEntries += failed;
      }
      if (HasFatalFailure()) return;
    }
  }
  // Damage to names, sizes, headers and data is caught; damage to the fields
  // nobody reads (times, attributes) is harmless.
  EXPECT_GT(opened, 0);
  EXPECT_GT(failedEntries, 0);
}

TEST_F(ZipSmallArchiveTest, LyingFieldsFailCleanly) {
  const Layout& l = m_layout;
  const size_t text = 0, bin = 1, empty = 2;
  struct Case {
    const char* m_pWhat;
    size_t m_at;
    int m_width;  // 2 or 4 bytes
    uint32_t m_value;
    int m_expected;  // -1 the archive does not open, else entries failing
  } cases[] = {
      {"total entries 0xFFFF", l.m_end + 10, 2, 0xFFFF, -1},
      {"entries on this disk differ", l.m_end + 8, 2, 2, -1},
      {"disk number 1", l.m_end + 4, 2, 1, -1},
      {"total entries 4", l.m_end + 10, 2, 4, -1},
      {"directory size huge", l.m_end + 12, 4, 0xFFFFFFF0, -1},
      {"directory size too small", l.m_end + 12, 4, 46, -1},
      {"directory offset past the end", l.m_end + 16, 4, 0x7FFFFFFF, -1},
      {"directory offset 0xFFFFFFFF", l.m_end + 16, 4, 0xFFFFFFFF, -1},
      {"directory offset off by one", l.m_end + 16, 4, (uint32_t)l.m_directory + 1, -1},
      {"comment length past the end", l.m_end + 20, 2, 5, -1},
      {"central signature", l.m_central[1], 4, 0x12345678, -1},
      {"name length past the directory", l.m_central[2] + 28, 2, 0xFFFF, -1},
      {"name length 1023", l.m_central[0] + 28, 2, 1023, -1},
      {"extra length past the directory", l.m_central[1] + 30, 2, 0x8000, -1},
      {"comment length past the directory", l.m_central[2] + 32, 2, 300, -1},
      {"local offset past the end", l.m_central[0] + 42, 4, 0xFFFFFFF0, -1},
      {"local offset into the directory", l.m_central[1] + 42, 4, (uint32_t)l.m_directory, -1},
      {"compressed size past the end", l.m_central[0] + 20, 4, 0x7FFFFFFF, -1},
      {"compressed size 64-bit marker", l.m_central[0] + 20, 4, 0xFFFFFFFF, -1},
      {"compressed size short", l.m_central[text] + 20, 4, 10, 1},
      {"compressed size 0", l.m_central[text] + 20, 4, 0, 1},
      {"uncompressed size huge", l.m_central[text] + 24, 4, 0xFFFFFFFF, 1},
      {"uncompressed size one more", l.m_central[text] + 24, 4, 265, 1},
      {"uncompressed size one less", l.m_central[text] + 24, 4, 263, 1},
      {"uncompressed size 0", l.m_central[text] + 24, 4, 0, 1},
      {"stored sizes disagree", l.m_central[bin] + 24, 4, 39, 1},
      {"crc", l.m_central[bin] + 16, 4, 0x01020304, 1},
      {"crc of the empty entry", l.m_central[empty] + 16, 4, 1, 1},
      {"method 12", l.m_central[text] + 10, 2, 12, 1},
      {"method 99", l.m_central[bin] + 10, 2, 99, 1},
      {"stored read as deflated", l.m_central[bin] + 10, 2, 8, 1},
      {"deflated read as stored", l.m_central[text] + 10, 2, 0, 1},
      {"encrypted", l.m_central[text] + 8, 2, 1, 1},
      {"local signature", l.m_local[bin], 4, 0, 1},
      {"local extra length past the data", l.m_local[text] + 28, 2, 0xFFFF, 1},
      {"local extra length shifts the data", l.m_local[text] + 28, 2, 1, 1},
      {"local name length shifts the data", l.m_local[bin] + 26, 2, 9, 1},
      // Sizes and method in the local header are not read.
      {"local sizes", l.m_local[text] + 18, 4, 0xFFFFFFFF, 0},
      {"local method", l.m_local[text] + 8, 2, 0, 0},
  };
  ASSERT_EQ(Get16(m_archive, l.m_central[text] + 10), 8);
  ASSERT_EQ(Get32(m_archive, l.m_central[text] + 24), 264u);
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = m_archive;
    if (c.m_width == 2)
      Put16(bad, c.m_at, (uint16_t)c.m_value);
    else
      Put32(bad, c.m_at, c.m_value);
    EXPECT_EQ(Check(bad, c.m_pWhat), c.m_expected) << c.m_pWhat;
  }
}

TEST_F(ZipSmallArchiveTest, FailedReadsStayFailed) {
  // The deflated entry's compressed bytes run out before its deflate stream
  // ends: the read fails, and so does every read after it.
  std::vector<uint8_t> bad = m_archive;
  Put32(bad, m_layout.m_central[0] + 20, 10);
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenArchive(bad, archive), ZYM_OK);
  ZymPtr<IXStream> stream;
  ASSERT_EQ(archive->OpenStream("text.txt", kXStreamRead, &stream), ZYM_OK);
  uint8_t buffer[512];
  uint32_t done = 99;
  EXPECT_EQ(stream->Read(buffer, sizeof(buffer), &done), ZYM_E_FAIL);
  EXPECT_EQ(done, 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stream->Read(buffer, 1, &done), ZYM_E_FAIL);

  // A wrong CRC shows when the last byte is read, and sticks.
  bad = m_archive;
  Put32(bad, m_layout.m_central[0] + 16, Get32(bad, m_layout.m_central[0] + 16) ^ 1);
  archive = nullptr;
  stream = nullptr;
  ASSERT_EQ(OpenArchive(bad, archive), ZYM_OK);
  ASSERT_EQ(archive->OpenStream("text.txt", kXStreamRead, &stream), ZYM_OK);
  ASSERT_EQ(stream->Read(buffer, 263, &done), ZYM_OK);
  EXPECT_EQ(done, 263u);
  EXPECT_EQ(stream->Read(buffer, 10, &done), ZYM_E_FAIL);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(stream->Read(buffer, 10, &done), ZYM_E_FAIL);

  // A name holding a NUL byte is never matched by its first part.
  bad = m_archive;
  size_t name = m_layout.m_central[0] + 46;
  ASSERT_EQ(bad[name + 4], '.');
  bad[name + 4] = 0;  // "text\0txt"
  ZymPtr<IXStorage> nulArchive;
  ASSERT_EQ(OpenArchive(bad, nulArchive), ZYM_OK);
  ZymPtr<IXStream> none;
  EXPECT_EQ(nulArchive->OpenStream("text", kXStreamRead, &none), ZYM_E_FAIL);
}

TEST_F(ZipSmallArchiveTest, EndRecordSearch) {
  // No end record at all.
  std::vector<uint8_t> noEnd = m_archive;
  Put32(noEnd, m_layout.m_end, 0x06054B51);
  EXPECT_EQ(Check(noEnd, "no end record"), -1);
  EXPECT_EQ(Check({}, "no bytes"), -1);
  EXPECT_EQ(Check(std::vector<uint8_t>(21, 0), "21 zero bytes"), -1);
  EXPECT_EQ(Check(std::vector<uint8_t>(100000, 0x50), "100000 bytes of P"), -1);
  // An end record alone is an empty archive.
  std::vector<uint8_t> alone(22, 0);
  Put32(alone, 0, 0x06054B50);
  EXPECT_EQ(Check(alone, "end record alone"), 3);

  // A comment of the longest length is found; with one byte more of
  // trailing bytes the record lies beyond the searched tail.
  std::vector<uint8_t> longComment = m_archive;
  Put16(longComment, m_layout.m_end + 20, 0xFFFF);
  longComment.resize(longComment.size() + 0xFFFF, 'c');
  EXPECT_EQ(Check(longComment, "longest comment"), 0);
  std::vector<uint8_t> tooFar = longComment;
  tooFar.push_back('c');
  EXPECT_EQ(Check(tooFar, "record too far from the end"), -1);

  // A stream that delivers one byte per read still opens.
  ZymPtr<IXStorage> archive;
  ASSERT_EQ(OpenArchive(m_archive, archive, 1), ZYM_OK);
  std::vector<uint8_t> got;
  EXPECT_EQ(ReadEntry(archive, "text.txt", 0, &got), ZYM_E_ENDOFSTREAM);
  EXPECT_TRUE(got == m_entries[0].m_bytes);
}

TEST_F(ZipSmallArchiveTest, OffsetsBeyondTheSignedRange) {
  // The same archive behind 0x88000000 zero bytes: every offset lies above
  // what one signed seek from the start reaches.
  const uint32_t shift = 0x88000000;
  std::vector<uint8_t> moved = m_archive;
  Put32(moved, m_layout.m_end + 16, Get32(moved, m_layout.m_end + 16) + shift);
  for (size_t central : m_layout.m_central) Put32(moved, central + 42, Get32(moved, central + 42) + shift);
  ZymPtr<IXStream> stream = MemoryStream::CreateAfterZeros(shift, moved);
  IXStorage* pStorage = nullptr;
  ASSERT_EQ(ZymGetSingleton<XZipManager>()->OpenArchive(stream, &pStorage), ZYM_OK);
  ZymPtr<IXStorage> archive;
  archive.Attach(pStorage);
  for (const Entry& e : m_entries) {
    for (uint32_t chunk : {1u, 0u}) {
      std::vector<uint8_t> got;
      EXPECT_EQ(ReadEntry(archive, e.m_pName, chunk, &got), ZYM_E_ENDOFSTREAM) << e.m_pName;
      EXPECT_TRUE(got == e.m_bytes) << e.m_pName;
    }
  }
}
