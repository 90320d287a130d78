/*
 * Turns byte vectors into archives the zip tests can open, and drains their entries while checking
 * the stream's behaviour. OpenArchive wraps the bytes in a MemoryStream, hands it to the
 * XZipManager singleton and takes over the storage that comes back. ReadEntry opens a stream from
 * such a storage and passes it to ReadAll, whose final status returns to the test. Broken
 * expectations are recorded against the running gtest test, while ordinary open and read failures
 * come back as a ZRESULT.
 */
#include "ZipTestSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "XBase/Vezed.h"
#include "XBase/ZymClassManager.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipUnit.h"

namespace ziptest {

void StartZipUnit() {
  static bool s_started = false;
  if (s_started) return;
  // Set before the work is done, so a failed start-up is reported by the first caller and not
  // tried again.
  s_started = true;
  XZipStartup();
  ASSERT_EQ(ZymClassManager::InitClasses(), ZYM_OK);
}

TempDir::TempDir() {
  const char* pBase = std::getenv("TMPDIR");
  std::string pattern = std::string(pBase && *pBase ? pBase : "/tmp") + "/xziptest.XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy of the
  // pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back(0);
  if (mkdtemp(buffer.data())) m_path = buffer.data();
  EXPECT_FALSE(m_path.empty()) << "no temporary folder";
}

TempDir::~TempDir() {
  if (!m_path.empty()) Shell("rm -rf " + Quote(m_path));
}

bool HaveTool(const char* pName) { return Shell(std::string("command -v ") + pName + " >/dev/null 2>&1"); }

bool Shell(const std::string& command) {
  // The wait status is zero only for a normal exit with 0; a signal, another exit code or a
  // failure to start the shell gives something else.
  int status = std::system(command.c_str());
  return status == 0;
}

std::string Quote(const std::string& text) {
  // Nothing is special inside single quotes except the quote itself, which closes the text, adds
  // an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
  EXPECT_TRUE(out.good()) << path;
}

void WriteText(const std::string& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> RandomBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> out(size);
  // The xorshift steps below would keep a zero state at zero for ever; the added constant gives
  // seed 0 the state 12345.
  uint32_t x = seed * 2654435761u + 12345u;
  for (auto& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = (uint8_t)(x >> 24);
  }
  return out;
}

std::vector<uint8_t> TextBytes(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"golf ", "ball ", "green ", "tee ", "putt ", "wind ", "hole ", "\n"};
  std::vector<uint8_t> out;
  out.reserve(size);
  uint32_t x = seed + 1;
  while (out.size() < size) {
    x = x * 1103515245u + 12345u;
    // Three bits from the upper half pick one of the eight words, because the lowest bits of such
    // a generator repeat after very few steps.
    const char* w = kWords[(x >> 16) & 7];
    while (*w && out.size() < size) out.push_back((uint8_t)*w++);
  }
  return out;
}

ZymPtr<IXStream> MemoryStream::Create(std::vector<uint8_t> data, uint32_t readLimit) {
  MemoryStream* p = new MemoryStream(std::move(data));
  p->m_nReadLimit = readLimit;
  return ZymPtr<IXStream>(p);
}

ZymPtr<IXStream> MemoryStream::CreateAfterZeros(uint32_t zeroBytes, std::vector<uint8_t> data) {
  MemoryStream* p = new MemoryStream(std::move(data));
  p->m_nZeros = zeroBytes;
  return ZymPtr<IXStream>(p);
}

ZRESULT MemoryStream::QueryInterface(const _GUID& iid, void** ppv) {
  // The result is cleared before the interface is checked, so an unsupported one leaves null
  // behind.
  if (!ppv) return ZYM_E_POINTER;
  *ppv = nullptr;
  if (iid != IID_IUnknown && iid != IID_IXStream && iid != IID_IXSequentialStream) return ZYM_E_NOINTERFACE;
  AddRef();
  *ppv = static_cast<IXStream*>(this);
  return ZYM_OK;
}

uint32_t MemoryStream::Release() {
  EXPECT_GT(m_nRefCount, 0u);
  // The count is kept in a local because no member may be touched after the delete.
  uint32_t n = --m_nRefCount;
  if (n == 0) delete this;
  return n;
}

ZRESULT MemoryStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  ++m_nReadCalls;
  // Records what the caller asked for, before the end of the data or the read limit shortens it.
  if (count > m_nLargestRead) m_nLargestRead = count;
  uint32_t left = m_nPosition < Size() ? Size() - m_nPosition : 0;
  uint32_t n = count < left ? count : left;
  if (m_nReadLimit && n > m_nReadLimit) n = m_nReadLimit;
  uint8_t* p = static_cast<uint8_t*>(pBuffer);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = m_nPosition + i;
    // With 5 leading zeros, positions 0 to 4 read as zero and position 5 is m_data[0].
    p[i] = at < m_nZeros ? 0 : m_data[at - m_nZeros];
  }
  m_nPosition += n;
  if (pDone) *pDone = n;
  // A short read still succeeds. Ten bytes with a limit of 4, read 8 at a time, arrive as 4, 4 and
  // 2, and the next read reports the end.
  return n == 0 && count != 0 ? ZYM_E_ENDOFSTREAM : ZYM_OK;
}

ZRESULT MemoryStream::Write(const void*, uint32_t, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  return ZYM_E_NOTIMPL;
}

ZRESULT MemoryStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  // 64 bits hold any 32-bit position plus a signed offset without wrapping, so the range check
  // below sees the true target.
  int64_t target;
  switch (origin) {
    case kXSeekSet:
      target = offset;
      break;
    case kXSeekCur:
      target = (int64_t)m_nPosition + offset;
      break;
    case kXSeekEnd:
      target = (int64_t)Size() + offset;
      break;
    default:
      return ZYM_E_SEEKORIGIN;
  }
  // The position just past the last byte is allowed; a refused seek leaves the position as it was.
  if (target < 0 || target > (int64_t)Size()) return ZYM_E_SEEKRANGE;
  m_nPosition = (uint32_t)target;
  return ZYM_OK;
}

ZRESULT MemoryStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }

ZRESULT MemoryStream::Stat(XStreamStats* pStats) {
  pStats->m_nSize = Size();
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}

ZRESULT OpenArchive(const std::vector<uint8_t>& bytes, ZymPtr<IXStorage>& archive, uint32_t readLimit) {
  StartZipUnit();
  ZymPtr<IXStream> stream = MemoryStream::Create(bytes, readLimit);
  archive = nullptr;
  IXStorage* pStorage = nullptr;
  ZRESULT r = ZymGetSingleton<XZipManager>()->OpenArchive(stream, &pStorage);
  if (r >= 0) {
    EXPECT_NE(pStorage, nullptr);
  } else {
    EXPECT_EQ(pStorage, nullptr);
  }
  // Attach takes over the reference the manager returned, without adding another.
  archive.Attach(pStorage);
  return r;
}

ZRESULT ReadAll(IXStream* pStream, uint32_t chunk, std::vector<uint8_t>* pOut) {
  pOut->clear();
  XStreamStats stats{};
  EXPECT_EQ(pStream->Stat(&stats), ZYM_OK);
  uint32_t size = chunk ? chunk : stats.m_nSize + 1;
  std::vector<uint8_t> buffer(size);
  // A sound stream ends after at most one read per byte plus the final one.
  for (uint64_t guard = 0; guard <= (uint64_t)stats.m_nSize + 2; ++guard) {
    // The filler exceeds any ordinary chunk, so a successful read that forgets to set its count is
    // caught below.
    uint32_t done = 0xDEADBEEF;
    ZRESULT r = pStream->Read(buffer.data(), size, &done);
    if (r < 0) {
      EXPECT_EQ(done, 0u) << "a failed read reports no bytes";
      return r;
    }
    EXPECT_LE(done, size);
    // Stops before the insert would copy from beyond the buffer.
    if (done > size) return ZYM_E_FAIL;
    pOut->insert(pOut->end(), buffer.begin(), buffer.begin() + done);
    if (done == 0) {
      ADD_FAILURE() << "a successful read delivered nothing";
      return ZYM_E_FAIL;
    }
  }
  ADD_FAILURE() << "the stream did not end";
  return ZYM_E_FAIL;
}

ZRESULT ReadEntry(IXStorage* pArchive, const char* pName, uint32_t chunk, std::vector<uint8_t>* pOut) {
  pOut->clear();
  ZymPtr<IXStream> stream;
  ZRESULT r = pArchive->OpenStream(pName, kXStreamRead, &stream);
  if (r < 0) {
    EXPECT_EQ(stream.Get(), nullptr);
    return r;
  }
  return ReadAll(stream, chunk, pOut);
}

}  // namespace ziptest
