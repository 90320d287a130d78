// The file object over the default storage, the memory and static streams
// and the read-ahead buffered stream.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "XBase/XBufferedStream.h"
#include "XBase/XDefaultIPhoneStorage.h"
#include "XBase/XFile.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XMultiStorage.h"
#include "XBase/XStaticStream.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymPtr.h"

namespace {

// Bytes from a fixed-seed generator, so that every position differs from
// its neighbours in a way a misplaced copy would show.
std::string PseudoRandomBytes(size_t n, uint32_t seed) {
  // The standard fixes the output sequence of mt19937 for a given seed, so each run gets the same
  // bytes and a failing position can be reproduced.
  std::mt19937 gen(seed);
  std::string s(n, 0);
  for (char& c : s) c = (char)(gen() & 0xFF);
  return s;
}

// An inner stream over bytes in memory that counts what it is asked to do.
// Not an engine object: counting is plain.
class CountingStream : public IXStream {
 public:
  explicit CountingStream(std::string bytes) : m_bytes(std::move(bytes)) {}
  // One pointer answers all three ids, and a successful query takes a reference that the caller
  // has to give back. For other ids *ppv is cleared.
  ZRESULT QueryInterface(const _GUID& iid, void** ppv) override {
    if (iid == IID_IUnknown || iid == IID_IXStream || iid == IID_IXSequentialStream) {
      *ppv = this;
      AddRef();
      return ZYM_OK;
    }
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  // The count going to zero deletes nothing. The tests keep these streams as locals and read
  // m_nRefs to see whether references were given back.
  uint32_t Release() override { return --m_nRefs; }
  ZRESULT Read(void* p, uint32_t n, uint32_t* pDone) override {
    // Calls and requested sizes are recorded before the failure check, so a read that is made to
    // fail counts as well.
    ++m_nReads;
    m_readSizes.push_back(n);
    if (m_readFailure < 0) return m_readFailure;
    // Seek accepts positions past the end, so the difference is guarded. With 10 bytes and
    // position 50000 the unsigned subtraction would wrap to a huge count; here it gives 0.
    uint32_t left = m_nPos < m_bytes.size() ? (uint32_t)m_bytes.size() - m_nPos : 0;
    uint32_t m = n < left ? n : left;
    memcpy(p, m_bytes.data() + m_nPos, m);
    m_nPos += m;
    if (pDone) *pDone = m;
    // The end is an error only when nothing could be delivered. With 3 bytes left, a request for
    // 16 returns 3 and ZYM_OK, and the next one returns ZYM_E_ENDOFSTREAM. A request for 0 bytes
    // succeeds anywhere.
    return m == 0 && n != 0 ? ZYM_E_ENDOFSTREAM : ZYM_OK;
  }
  ZRESULT Write(const void*, uint32_t, uint32_t*) override { return ZYM_E_NOTIMPL; }
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override {
    if (pPrevious) *pPrevious = m_nPos;
    // Asking for the current position moves nothing and must not count, or the tests could not
    // tell queries from real repositioning.
    if (origin == kXSeekCur && offset == 0) return ZYM_OK;
    ++m_nMovingSeeks;
    if (origin != kXSeekSet) return ZYM_E_SEEKORIGIN;
    m_nPos = (uint32_t)offset;
    return ZYM_OK;
  }
  ZRESULT SetSize(uint32_t size) override {
    m_bytes.resize(size);
    return ZYM_OK;
  }
  ZRESULT Stat(XStreamStats* pStats) override {
    if (m_statFailure < 0) return m_statFailure;
    pStats->m_nSize = (uint32_t)m_bytes.size();
    pStats->m_pName = "counting";
    pStats->m_nKind = 2;
    return ZYM_OK;
  }

  std::string m_bytes;
  uint32_t m_nPos = 0;
  uint32_t m_nRefs = 0;
  int m_nReads = 0;
  int m_nMovingSeeks = 0;
  std::vector<uint32_t> m_readSizes;
  // A negative status set here makes each Read fail until it is reset; m_statFailure does the same
  // for Stat.
  ZRESULT m_readFailure = ZYM_OK;
  ZRESULT m_statFailure = ZYM_OK;
};

// The buffered stream takes a reference to the inner one but cannot keep a local alive, so the
// inner stream must outlive the returned pointer. SetStream works once per buffered stream;
// EdgesAndFailures expects a second call to die.
ZymPtr<XBufferedStream> BufferedOver(IXStream* pInner) {
  ZymPtr<XBufferedStream> p(ZymCreate<XBufferedStream>());
  p->SetStream(pInner);
  return p;
}

// The default storage is process-wide; every test leaves it cleared.
class FileTest : public testing::Test {
 protected:
  // With null set, opening still reaches host files, which the tests that install no storage of
  // their own rely on.
  void SetUp() override { ZymSetDefaultStorage(nullptr); }
  void TearDown() override { ZymSetDefaultStorage(nullptr); }
  TempDir m_dir;
};

TEST_F(FileTest, OpensReadsAndClosesThroughTheDefaultStorage) {
  WriteFile(m_dir.Path("f.bin"), "file bytes");
  XFile file;
  EXPECT_EQ(ZYM_E_FAIL, file.Close());
  EXPECT_EQ(ZYM_E_NOTIMPL, file.Flush());
  // A missing file passes on the host storage's status and stays closed.
  EXPECT_EQ(ZYM_E_FILENOTOPEN, file.Open(m_dir.Path("missing.bin").c_str(), kXStreamRead));
  EXPECT_EQ(ZYM_E_FAIL, file.Close());

  ASSERT_EQ(ZYM_OK, file.Open(m_dir.Path("f.bin").c_str(), kXStreamRead));
  XStreamStats stats;
  ASSERT_EQ(ZYM_OK, file.Stat(&stats));
  EXPECT_EQ(10u, stats.m_nSize);
  uint32_t prev = 99;
  ASSERT_EQ(ZYM_OK, file.Seek(5, kXSeekSet, &prev));
  EXPECT_EQ(0u, prev);
  // Five of the ten bytes were skipped by the seek, so reading goes on from offset 5 to the end.
  EXPECT_EQ("bytes", ReadAll(&file));
  // The host stream is not flushable.
  EXPECT_EQ(ZYM_E_NOTIMPL, file.Flush());
  EXPECT_EQ(ZYM_OK, file.SetSize(0));
  EXPECT_EQ(ZYM_OK, file.Close());
  EXPECT_EQ(ZYM_E_FAIL, file.Close());

  // Writing with create (mode 6) and reading back; a second Open replaces
  // the first stream.
  ASSERT_EQ(ZYM_OK, file.Open(m_dir.Path("out.bin").c_str(), kXStreamWrite | kXStreamCreate));
  uint32_t done = 0;
  ASSERT_EQ(ZYM_OK, file.Write("written", 7, &done));
  EXPECT_EQ(7u, done);
  // No Close comes first: this Open has to finish with the write stream itself, or the seven bytes
  // might not be readable yet.
  ASSERT_EQ(ZYM_OK, file.Open(m_dir.Path("out.bin").c_str(), kXStreamRead));
  EXPECT_EQ("written", ReadAll(&file));
}

TEST_F(FileTest, ResolvesMappedPrefixesThroughTheSearchPathStorage) {
  WriteFile(m_dir.Path("Common/Scripts/x.txt"), "mapped");
  ZymPtr<XMultiStorage> pMulti(ZymCreate<XMultiStorage>());
  ZymPtr<IXStorage> pRoot(ZymCreate<XIPhoneStorage>());
  pMulti->AddStorage(pRoot);
  // The prefix before the colon is replaced by the directory. The path opened below also mixes
  // both kinds of slash, so separators have to be normalised on the way.
  pMulti->InsertMappedPath("common", m_dir.Path("Common").c_str(), nullptr);
  ZymSetDefaultStorage(pMulti);
  XFile file;
  ASSERT_EQ(ZYM_OK, file.Open("common:/Scripts\\x.txt", kXStreamRead));
  EXPECT_EQ("mapped", ReadAll(&file));
  // Taken literally this path leads back to the same existing file, so the failure comes from the
  // ".." and not from a missing file.
  EXPECT_EQ(ZYM_E_FAIL, file.Open("common:/../Common/Scripts/x.txt", kXStreamRead));
  // The file was open from the first Open. That Close fails now shows that a failed Open also
  // drops the stream held before.
  EXPECT_EQ(ZYM_E_FAIL, file.Close());
}

TEST_F(FileTest, PositiveOpenStatusBecomesZero) {
  ZymPtr<IXStream> pStream(ZymCreateMemoryStream((uint8_t*)"mem", 3));
  // The storage answers an open with status 1 and this stream. XFile has to report plain ZYM_OK
  // while passing mode 9 through unchanged.
  ScriptedStorage storage(1, pStream);
  ZymSetDefaultStorage(&storage);
  XFile file;
  EXPECT_EQ(ZYM_OK, file.Open("anything", 9));
  ASSERT_EQ(1u, storage.m_calls.size());
  EXPECT_EQ(9u, storage.m_calls[0].m_mode);
  EXPECT_EQ("mem", ReadAll(&file));
  file.Close();
  // The storage is a local and is gone before TearDown runs, so the default must stop pointing to
  // it here.
  ZymSetDefaultStorage(nullptr);
}

TEST_F(FileTest, DestructionClosesAndReleaseDoesNotDestroy) {
  std::string path = m_dir.Path("closed.bin");
  WriteFile(path, "x");
  // Static, so that the lambda can use it without a capture. It keeps its contents when the test
  // is repeated in one process, hence the clear.
  static std::vector<std::string> s_closed;
  s_closed.clear();
  ZymGetDefaultStorage()->SetObservers(nullptr, [](const char* p) { s_closed.push_back(p); });
  {
    XFile file;
    ASSERT_EQ(ZYM_OK, file.Open(path.c_str(), kXStreamRead));
    // A local file lends itself as a stream: the last Release leaves it.
    IXStream* pAsStream = &file;
    pAsStream->AddRef();
    EXPECT_EQ(0u, pAsStream->Release());
    EXPECT_TRUE(s_closed.empty());
  }
  // Exactly one entry: leaving the scope closed the file once, and the Release that reached zero
  // had not closed it.
  EXPECT_EQ(std::vector<std::string>{path}, s_closed);
}

// Each EXPECT_DEATH statement runs in a child process, so the file here stays closed and usable
// for the next check. The empty pattern accepts whatever the dying process prints.
TEST(FileDeathTest, OperationsOnAClosedFileAreBrokenInvariants) {
  XFile file;
  char buf[4];
  XStreamStats stats;
  EXPECT_DEATH(file.Read(buf, 4, nullptr), "");
  EXPECT_DEATH(file.Write(buf, 4, nullptr), "");
  EXPECT_DEATH(file.Seek(0, kXSeekSet, nullptr), "");
  EXPECT_DEATH(file.Stat(&stats), "");
  EXPECT_DEATH(file.SetSize(0), "");
}

// Files read through the read-ahead layer: the bytes must come out exactly
// as the file holds them, however the reads are cut.
class ReadAheadTest : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    // 200000 bytes make three full 64 KiB blocks (196608 bytes) and a last one of 3392, so reads
    // cross block borders and end in a partial block.
    m_bytes = PseudoRandomBytes(200000, 1234);
    WriteFile(m_dir.Path("big.bin"), m_bytes);
    // Checks the helpers' round trip first, so that a later mismatch points to the streams and not
    // to the file on disk.
    ASSERT_EQ(m_bytes, ReadFile(m_dir.Path("big.bin")));
    ASSERT_EQ(ZYM_OK, m_file.Open(m_dir.Path("big.bin").c_str(), kXStreamRead));
    m_pBuffered = BufferedOver(&m_file);
  }
  void TearDown() override {
    // The order matters: the buffered stream refers to m_file and goes first, then the file is
    // closed, then the default storage is reset.
    m_pBuffered = nullptr;
    m_file.Close();
    FileTest::TearDown();
  }
  std::string m_bytes;
  XFile m_file;
  ZymPtr<XBufferedStream> m_pBuffered;
};

TEST_F(ReadAheadTest, OneByteAtATime) {
  std::string out;
  char c;
  uint32_t done = 0;
  while (m_pBuffered->Read(&c, 1, &done) == ZYM_OK && done == 1) out += c;
  EXPECT_EQ(0u, done);
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 200000 bytes.
  EXPECT_TRUE(out == m_bytes);
}

TEST_F(ReadAheadTest, SmallPiecesOfChangingSize) {
  std::string out;
  std::vector<char> buf(200);
  // The piece size runs 1, 2, ... 197 and then starts at 1 again, which stays within the 200-byte
  // buffer and shifts the cuts against the block borders.
  for (uint32_t piece = 1;; piece = piece % 197 + 1) {
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, m_pBuffered->Read(buf.data(), piece, &done));
    out.append(buf.data(), done);
    // A short read marks the end. If the data ran out exactly with a piece, the next read would
    // deliver 0, which is still less than the smallest piece.
    if (done < piece) break;
  }
  EXPECT_TRUE(out == m_bytes);
}

TEST_F(ReadAheadTest, OneReadOfEverythingAndMore) {
  std::vector<char> buf(m_bytes.size() + 1000);
  uint32_t done = 0;
  // At the end of the inner stream the read ends with what there is.
  ASSERT_EQ(ZYM_OK, m_pBuffered->Read(buf.data(), (uint32_t)buf.size(), &done));
  ASSERT_EQ(m_bytes.size(), done);
  EXPECT_TRUE(std::string(buf.data(), done) == m_bytes);
  // Another read at the end is a success with 0 bytes; the buffered stream does not report the end
  // as an error.
  ASSERT_EQ(ZYM_OK, m_pBuffered->Read(buf.data(), 10, &done));
  EXPECT_EQ(0u, done);
}

TEST_F(ReadAheadTest, SeeksAndReadsAnywhere) {
  std::mt19937 gen(99);
  std::vector<char> buf(70000);
  for (int i = 0; i < 300; ++i) {
    uint32_t pos = gen() % (uint32_t)m_bytes.size();
    // Every tenth read may ask for up to 69999 bytes, more than one 65536-byte block; the others
    // stay below 300.
    uint32_t n = i % 10 == 0 ? gen() % 70000 : gen() % 300;
    int32_t origin = i % 3;
    // All three origins must lead to the same pos. From the end the offset is negative: pos 199000
    // of 200000 gives -1000.
    int32_t offset = origin == kXSeekSet   ? (int32_t)pos
                     : origin == kXSeekEnd ? (int32_t)pos - (int32_t)m_bytes.size()
                                           : 0;
    if (origin == kXSeekCur) {
      uint32_t cur = 0;
      // A seek by 0 from the current position only queries it; the distance to pos is then worked
      // out from the answer.
      ASSERT_EQ(ZYM_OK, m_pBuffered->Seek(0, kXSeekCur, &cur));
      offset = (int32_t)pos - (int32_t)cur;
    }
    ASSERT_EQ(ZYM_OK, m_pBuffered->Seek(offset, origin, nullptr));
    uint32_t done = 0;
    ASSERT_EQ(ZYM_OK, m_pBuffered->Read(buf.data(), n, &done));
    // Reads are cut at the end of the file: from 199900 a request for 299 bytes gives 100. pos is
    // below the size by the modulo above, so the subtraction cannot wrap.
    uint32_t expected = std::min<uint32_t>(n, (uint32_t)m_bytes.size() - pos);
    ASSERT_EQ(expected, done) << "at " << pos;
    ASSERT_TRUE(memcmp(buf.data(), m_bytes.data() + pos, done) == 0) << "at " << pos << " reading " << n;
  }
}

TEST(BufferedStreamTest, ReadsAlignedBlocksAndSparesTheInnerStream) {
  CountingStream inner(PseudoRandomBytes(100000, 7));
  ZymPtr<XBufferedStream> pBuffered = BufferedOver(&inner);
  std::vector<char> buf(70000);
  uint32_t done = 0;
  // 70 000 bytes from 0: two 64 KiB blocks.
  ASSERT_EQ(ZYM_OK, pBuffered->Read(buf.data(), 70000, &done));
  ASSERT_EQ(70000u, done);
  EXPECT_TRUE(memcmp(buf.data(), inner.m_bytes.data(), 70000) == 0);
  EXPECT_EQ(2, inner.m_nReads);
  // Whole blocks are requested even near the end; the second request finds just 34464 bytes left
  // of the 100000.
  EXPECT_EQ((std::vector<uint32_t>{65536, 65536}), inner.m_readSizes);
  // Seeks and reads inside the held block do not touch the inner stream.
  uint32_t prev = 0;
  // 70000 - 100 is 69900, inside the block that starts at 65536 and is still held.
  ASSERT_EQ(ZYM_OK, pBuffered->Seek(-100, kXSeekCur, &prev));
  EXPECT_EQ(70000u, prev);
  ASSERT_EQ(ZYM_OK, pBuffered->Read(buf.data(), 100, &done));
  EXPECT_TRUE(memcmp(buf.data(), inner.m_bytes.data() + 69900, 100) == 0);
  EXPECT_EQ(2, inner.m_nReads);
  EXPECT_EQ(0, inner.m_nMovingSeeks);
  // Back into the first block: the inner stream is moved to it and read.
  ASSERT_EQ(ZYM_OK, pBuffered->Seek(10, kXSeekSet, nullptr));
  ASSERT_EQ(ZYM_OK, pBuffered->Read(buf.data(), 10, &done));
  EXPECT_TRUE(memcmp(buf.data(), inner.m_bytes.data() + 10, 10) == 0);
  // The first block was read before but had been replaced by the second, so going back costs one
  // more read and one moving seek.
  EXPECT_EQ(3, inner.m_nReads);
  EXPECT_EQ(1, inner.m_nMovingSeeks);
  // From the end: the inner size plus the offset.
  ASSERT_EQ(ZYM_OK, pBuffered->Seek(-5, kXSeekEnd, &prev));
  // 10 from the seek plus the 10 bytes read since.
  EXPECT_EQ(20u, prev);
  ASSERT_EQ(ZYM_OK, pBuffered->Read(buf.data(), 50, &done));
  EXPECT_EQ(5u, done);
  EXPECT_TRUE(memcmp(buf.data(), inner.m_bytes.data() + 99995, 5) == 0);
  XStreamStats stats;
  ASSERT_EQ(ZYM_OK, pBuffered->Stat(&stats));
  EXPECT_EQ(100000u, stats.m_nSize);
  EXPECT_STREQ("counting", stats.m_pName);
}

TEST(BufferedStreamTest, EdgesAndFailures) {
  CountingStream inner("0123456789");
  ZymPtr<XBufferedStream> pBuffered = BufferedOver(&inner);
  EXPECT_EQ(1u, inner.m_nRefs);
  char buf[16];
  uint32_t done = 99;
  // Positioned beyond the end of the inner stream, inside or past the
  // first block: nothing is delivered.
  for (int32_t pos : {10, 11, 50000, 70000, 0x7FFFFFF0}) {
    SCOPED_TRACE(pos);
    ASSERT_EQ(ZYM_OK, pBuffered->Seek(pos, kXSeekSet, nullptr));
    // Set to 99 again each time, so that a read that leaves the count untouched is noticed.
    done = 99;
    EXPECT_EQ(ZYM_OK, pBuffered->Read(buf, 16, &done));
    EXPECT_EQ(0u, done);
  }
  // An unknown origin, an inner Stat failure, writes.
  uint32_t prev = 0;
  EXPECT_EQ(ZYM_E_INVALIDARG, pBuffered->Seek(0, 5, &prev));
  inner.m_statFailure = ZYM_E_FAIL;
  // Seeking from the end needs the inner size, so a failing inner Stat becomes the result of the
  // seek.
  EXPECT_EQ(ZYM_E_FAIL, pBuffered->Seek(0, kXSeekEnd, nullptr));
  inner.m_statFailure = ZYM_OK;
  EXPECT_EQ(ZYM_E_NOTIMPL, pBuffered->Write("x", 1, &done));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(ZYM_OK, pBuffered->SetSize(4));
  EXPECT_EQ(4u, inner.m_bytes.size());
  // A failing inner read other than the end is passed on.
  CountingStream failing("abc");
  failing.m_readFailure = ZYM_E_FAIL;
  ZymPtr<XBufferedStream> pFailing = BufferedOver(&failing);
  EXPECT_EQ(ZYM_E_FAIL, pFailing->Read(buf, 2, &done));
  EXPECT_EQ(0u, done);
  EXPECT_DEATH(pBuffered->SetStream(&failing), "");
  // Dropping the buffered stream must give back the one reference it took in SetStream.
  pBuffered = nullptr;
  EXPECT_EQ(0u, inner.m_nRefs);
}

TEST(MemoryStreamTest, GrowsInSixteenKilobyteSteps) {
  ZymPtr<IXMemoryMappedStream> p(ZymCreateMemoryStream(false));
  // The map starts with a non-null pointer and 99, so the checks below prove that GetMapData
  // overwrites both.
  char marker = 0;
  XMemoryMappedFileData map = {&marker, 99};
  ASSERT_EQ(ZYM_OK, p->GetMapData(&map));
  EXPECT_EQ(nullptr, map.m_pData);
  EXPECT_EQ(0u, map.m_nCapacity);
  uint32_t done = 0;
  ASSERT_EQ(ZYM_OK, p->Write("a", 1, &done));
  EXPECT_EQ(1u, done);
  p->GetMapData(&map);
  EXPECT_EQ(16384u, map.m_nCapacity);
  std::string fill(16383, 'b');
  ASSERT_EQ(ZYM_OK, p->Write(fill.data(), (uint32_t)fill.size(), &done));
  p->GetMapData(&map);
  // 16384 bytes: the next multiple strictly above.
  EXPECT_EQ(32768u, map.m_nCapacity);
  EXPECT_EQ('a', static_cast<char*>(map.m_pData)[0]);
  // The rows run in order on one stream, so each starts from the capacity the last one left.
  // Reaching the capacity is enough to grow: 32768 of 32768 gives 49152. Shrinking to 100 or 0
  // keeps 65536.
  struct {
    uint32_t size, capacity;
  } steps[] = {{32767, 32768}, {32768, 49152}, {49151, 49152}, {49152, 65536},
               {100, 65536},   {0, 65536},     {65536, 81920}};
  for (auto& s : steps) {
    ASSERT_EQ(ZYM_OK, p->SetSize(s.size));
    p->GetMapData(&map);
    EXPECT_EQ(s.capacity, map.m_nCapacity) << s.size;
    XStreamStats stats;
    p->Stat(&stats);
    EXPECT_EQ(s.size, stats.m_nSize);
  }
}

TEST(MemoryStreamTest, ReadsWritesAndSeeks) {
  const char data[] = "0123456789";
  ZymPtr<IXMemoryMappedStream> p(ZymCreateMemoryStream((uint8_t*)data, 10));
  XMemoryMappedFileData map;
  p->GetMapData(&map);
  // The stream holds a copy.
  EXPECT_NE((void*)data, map.m_pData);
  char buf[16];
  uint32_t done = 0, prev = 0;
  ASSERT_EQ(ZYM_OK, p->Read(buf, 4, &done));
  EXPECT_EQ("0123", std::string(buf, done));
  // Seek range: up to the size, not beyond; an unknown origin.
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(11, kXSeekSet, &prev));
  EXPECT_EQ(4u, prev);
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(-5, kXSeekSet, &prev));
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(-5, kXSeekCur, &prev));
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(1, kXSeekEnd, &prev));
  EXPECT_EQ(ZYM_E_SEEKORIGIN, p->Seek(0, 3, &prev));
  // The position is still 4 after all the refused seeks: a failing seek reports where the stream
  // is and moves nothing.
  EXPECT_EQ(4u, prev);
  EXPECT_EQ(ZYM_OK, p->Seek(10, kXSeekSet, &prev));
  // Reading at the end gives nothing and no error.
  done = 99;
  EXPECT_EQ(ZYM_OK, p->Read(buf, 4, &done));
  EXPECT_EQ(0u, done);
  EXPECT_EQ(ZYM_OK, p->Seek(-3, kXSeekEnd, &prev));
  EXPECT_EQ(10u, prev);
  // Writing over the end extends the stream.
  ASSERT_EQ(ZYM_OK, p->Write("abcde", 5, &done));
  EXPECT_EQ(ZYM_OK, p->Seek(0, kXSeekSet, nullptr));
  EXPECT_EQ("0123456abcde", ReadAll(p));
  // A smaller size keeps the buffer and stops later reads there.
  ASSERT_EQ(ZYM_OK, p->SetSize(3));
  EXPECT_EQ(ZYM_OK, p->Seek(0, kXSeekSet, nullptr));
  EXPECT_EQ("012", ReadAll(p));
  // The limit is the size of 3, not the larger buffer that is still allocated.
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(4, kXSeekSet, nullptr));
  // The name is filled in beforehand to show that Stat sets it to null.
  XStreamStats stats = {0, "x", 0};
  ASSERT_EQ(ZYM_OK, p->Stat(&stats));
  EXPECT_EQ(3u, stats.m_nSize);
  EXPECT_EQ(nullptr, stats.m_pName);
  EXPECT_EQ(2u, stats.m_nKind);
}

TEST(MemoryStreamTest, OpenAndClose) {
  ZymPtr<XMemoryStream> p(ZymCreate<XMemoryStream>());
  ASSERT_EQ(ZYM_OK, p->Open((const uint8_t*)"abcdef", 6));
  char buf[8];
  uint32_t done = 0;
  // Moves the position to 2, so that reading "xyz" in full below proves that Open went back to 0.
  p->Read(buf, 2, &done);
  // Opening again replaces the contents and starts at 0.
  ASSERT_EQ(ZYM_OK, p->Open((const uint8_t*)"xyz", 3));
  EXPECT_EQ("xyz", ReadAll(p));
  ASSERT_EQ(ZYM_OK, p->Open(nullptr, 0));
  XMemoryMappedFileData map;
  p->GetMapData(&map);
  EXPECT_EQ(nullptr, map.m_pData);
  EXPECT_EQ("", ReadAll(p));
  // Gives the stream a buffer again, so that Close has something to drop.
  p->Write("q", 1, nullptr);
  p->Close();
  p->GetMapData(&map);
  EXPECT_EQ(nullptr, map.m_pData);
  EXPECT_EQ("", ReadAll(p));
}

TEST(MemoryStreamTest, AllocateOnceStreamGrowsOnlyOnce) {
  ZymPtr<IXMemoryMappedStream> p(ZymCreateMemoryStream(true));
  std::string bytes(20000, 'z');
  ASSERT_EQ(ZYM_OK, p->Write(bytes.data(), 20000, nullptr));
  XMemoryMappedFileData map;
  p->GetMapData(&map);
  EXPECT_EQ(32768u, map.m_nCapacity);
  // Within the capacity it still takes writes.
  ASSERT_EQ(ZYM_OK, p->Write(bytes.data(), 12000, nullptr));
  // 20000 + 12000 = 32000 still fits the 32768 bytes of the first allocation. Another 1000 would
  // need a second growth, which this kind of stream treats as a broken invariant.
  EXPECT_DEATH(p->Write(bytes.data(), 1000, nullptr), "");
}

TEST(StaticStreamTest, FixedBufferOfTheCaller) {
  uint8_t block[10];
  memcpy(block, "0123456789", 10);
  // The stream works directly on the block without copying it, so the block has to outlive the
  // stream.
  ZymPtr<IXMemoryMappedStream> p(ZymCreateStaticStream(block, 10));
  uint32_t prev = 0, done = 0;
  // From the end the offset counts back.
  ASSERT_EQ(ZYM_OK, p->Seek(3, kXSeekEnd, &prev));
  EXPECT_EQ(0u, prev);
  EXPECT_EQ("789", ReadAll(p));
  // 10 - 11 would lie before the start. A positive offset from the end goes backwards here, while
  // the memory stream takes a negative one.
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(11, kXSeekEnd, &prev));
  EXPECT_EQ(ZYM_E_SEEKRANGE, p->Seek(11, kXSeekSet, &prev));
  EXPECT_EQ(ZYM_E_SEEKORIGIN, p->Seek(0, 7, &prev));
  EXPECT_EQ(10u, prev);
  ASSERT_EQ(ZYM_OK, p->Seek(-8, kXSeekCur, nullptr));
  // Writes land in the caller's block.
  ASSERT_EQ(ZYM_OK, p->Write("ab", 2, &done));
  EXPECT_EQ(2u, done);
  EXPECT_EQ(0, memcmp(block, "01ab456789", 10));
  // Six bytes from position 4 end exactly at the last byte of the block, which is still allowed.
  ASSERT_EQ(ZYM_OK, p->Write("cdefgh", 6, &done));
  EXPECT_EQ(0, memcmp(block, "01abcdefgh", 10));
  // Reading into the block itself may overlap.
  p->Seek(2, kXSeekSet, nullptr);
  // Copies "abcdef" from offsets 2 to 7 onto 3 to 8. A plain forward byte copy would overwrite its
  // own source and repeat the "a"; the expected bytes need a copy that handles overlap.
  ASSERT_EQ(ZYM_OK, p->Read(block + 3, 6, &done));
  EXPECT_EQ(0, memcmp(block, "01aabcdefh", 10));
  XMemoryMappedFileData map;
  p->GetMapData(&map);
  EXPECT_EQ((void*)block, map.m_pData);
  EXPECT_EQ(10u, map.m_nCapacity);
  XStreamStats stats;
  p->Stat(&stats);
  EXPECT_EQ(10u, stats.m_nSize);
  EXPECT_EQ(ZYM_E_NOTIMPL, p->SetSize(20));
  p->Seek(9, kXSeekSet, nullptr);
  // One byte is left at position 9. A write that does not fit is neither cut short nor allowed to
  // grow the block; it ends the process.
  EXPECT_DEATH(p->Write("xy", 2, nullptr), "");
}

}  // namespace
