/*
 * Turns a zip byte stream into a flat entry table and opens entries from it. Open stores the
 * stream and has ReadDirectory find the end record, check it and decode the central directory;
 * until that has succeeded OpenStream refuses. OpenStream looks the name up in the table and hands
 * the entry to a new XZipStream, which comes back to GetDataOffset for the place of its bytes.
 * Those streams share the archive's one byte stream and its position, so ReadAt seeks before it
 * reads.
 */
#include "XZip/XZipArchive.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymMemory.h"
#include "XZip/XZipManager.h"
#include "XZip/XZipStorageEnum.h"
#include "XZip/XZipStream.h"
#include "XZip/XZipUnit.h"

ZYM_DEFINE_CLASS(XZipArchive, XZipArchive, XZip, kCategory_Object, 0xB8D62ADD, 0x5706, 0x438A, 0x9B62, 0xAA0ED4243809);
ZYM_INTERFACE_MAP(XZipArchive, ZYM_INTERFACE(IXStorage));

namespace {

// Record layouts.
constexpr uint32_t kEndSignature = 0x06054B50;
// The fixed part of the record, without the comment that may follow; no smaller stream is accepted
// as an archive.
constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kMaxCommentLength = 0xFFFF;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kLocalHeaderSize = 30;

// Built byte by byte, low byte first, so neither the alignment of p nor the machine's byte order
// matters: 0x50 0x4B gives 0x4B50.
uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more shifted by
  // 24 would reach the sign bit.
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Folds ASCII letters only; other bytes, such as those of UTF-8 names, must match exactly.
char FoldChar(char c) {
  if (c == '\\') return '/';
  if (c >= 'A' && c <= 'Z') return (char)(c - 'A' + 'a');
  return c;
}

// A block from the engine allocator, freed when the holder goes.
class TempBlock {
 public:
  // A size of 0 still asks for one byte, so a null Get means that the allocation failed, not that
  // an empty directory was asked for.
  explicit TempBlock(size_t size) : m_p(static_cast<uint8_t*>(zyMemAlloc(size ? size : 1, nullptr))) {}
  ~TempBlock() {
    if (m_p) zyMemFree(m_p);
  }
  // A copy would free the same block a second time.
  TempBlock(const TempBlock&) = delete;
  TempBlock& operator=(const TempBlock&) = delete;
  uint8_t* Get() const { return m_p; }

 private:
  uint8_t* m_p;
};

}  // namespace

XZipArchive::XZipArchive() {
  XZipManager* pManager = ZymGetSingleton<XZipManager>();
  ZYM_ASSERT(pManager != nullptr);
  m_pManager = pManager;
  pManager->AddArchive(this);
}

XZipArchive::~XZipArchive() {
  // Must come while m_pManager still holds the manager, which the members' own destruction ends
  // after this body.
  m_pManager->RemoveArchive(this);
  FreeTable();
}

// Clears the pointer and the count together, so a second call does nothing and lookups see an
// empty table.
void XZipArchive::FreeTable() {
  if (m_pFiles) zyMemFree(m_pFiles);
  m_pFiles = nullptr;
  m_nFileCount = 0;
}

ZRESULT XZipArchive::SeekTo(IXStream* pStream, uint32_t offset) {
  // Seek offsets are signed 32 bits: reach the upper half in two steps.
  constexpr uint32_t kMaxStep = 0x7FFFFFFF;
  if (offset <= kMaxStep) return pStream->Seek((int32_t)offset, kXSeekSet, nullptr) < 0 ? ZYM_E_FAIL : ZYM_OK;
  // For offset 0xC0000000 this goes to 0x7FFFFFFF, and the relative seek below adds the remaining
  // 0x40000001.
  if (pStream->Seek((int32_t)kMaxStep, kXSeekSet, nullptr) < 0) return ZYM_E_FAIL;
  return pStream->Seek((int32_t)(offset - kMaxStep), kXSeekCur, nullptr) < 0 ? ZYM_E_FAIL : ZYM_OK;
}

ZRESULT XZipArchive::ReadAt(IXStream* pStream, uint32_t offset, void* pBuffer, uint32_t count) {
  if (SeekTo(pStream, offset) < 0) return ZYM_E_FAIL;
  uint8_t* p = static_cast<uint8_t*>(pBuffer);
  // Every pass delivers at least one byte or fails.
  while (count > 0) {
    uint32_t done = 0;
    // A stream may deliver less than asked, hence the loop. A done above count is refused because
    // the subtraction below would wrap.
    if (pStream->Read(p, count, &done) < 0 || done == 0 || done > count) return ZYM_E_FAIL;
    p += done;
    count -= done;
  }
  return ZYM_OK;
}

ZRESULT XZipArchive::Open(IXStream* pStream) {
  // An archive that is already open ignores the stream passed here and keeps its first one.
  if (m_bDirectoryRead) return ZYM_OK;
  if (!pStream) return ZYM_E_POINTER;
  // Set before the call because ReadDirectory takes the stream from the member. The failure path
  // undoes this and any partly filled table, so Open can be tried again.
  m_pStream = pStream;
  ZRESULT r = ReadDirectory();
  if (r < 0) {
    FreeTable();
    m_pStream = nullptr;
    return r;
  }
  m_bDirectoryRead = true;
  return ZYM_OK;
}

ZRESULT XZipArchive::ReadDirectory() {
  IXStream* pStream = m_pStream;

  // The archive size: the position at the end.
  uint32_t size = 0;
  // The third Seek moves nowhere and only fetches the position, because the output may be the
  // position before a move, as it is in XZipStream::Seek.
  if (pStream->Seek(0, kXSeekSet, nullptr) < 0 || pStream->Seek(0, kXSeekEnd, nullptr) < 0 ||
      pStream->Seek(0, kXSeekCur, &size) < 0)
    return ZYM_E_FAIL;
  // Also keeps the start index of the backward search below from going negative.
  if (size < kEndRecordSize) return ZYM_E_FAIL;

  // The end record sits in the last 22 bytes, or further up when a comment
  // follows it; a comment is at most 65535 bytes, so only that tail is
  // searched, backwards from the end.
  uint32_t tailSize = size < kEndRecordSize + kMaxCommentLength ? size : kEndRecordSize + kMaxCommentLength;
  // The tail is at most 22 + 65535 = 65557 bytes: an archive of 100000 bytes is searched from
  // offset 34443, a smaller one than 65557 from 0.
  uint32_t tailStart = size - tailSize;
  TempBlock tail(tailSize);
  if (!tail.Get()) return ZYM_E_FAIL;
  if (ReadAt(pStream, tailStart, tail.Get(), tailSize) < 0) {
    g_Global_LogContext.Error() << "Failed to read footer"
                                << "\r\n";
    return ZYM_E_FAIL;
  }
  // Prefer a record whose comment ends exactly at the end of the archive,
  // so that a signature inside a comment is not taken for the record; else
  // take the last record whose comment fits in the archive.
  int64_t found = -1;
  int64_t fitting = -1;
  // Starts at the last place where a whole fixed record fits, so reading the comment length at p +
  // 20 stays inside the block.
  for (int64_t i = (int64_t)tailSize - kEndRecordSize; i >= 0; --i) {
    const uint8_t* p = tail.Get() + i;
    if (U32(p) != kEndSignature) continue;
    // In an archive of 1000 bytes, a record at 968 with a 10-byte comment ends at 968 + 22 + 10 =
    // 1000 and is taken at once.
    uint64_t end = (uint64_t)tailStart + (uint64_t)i + kEndRecordSize + U16(p + 20);
    if (end == size) {
      found = i;
      break;
    }
    // The search runs backwards, so the first candidate kept is the one nearest the end.
    if (end < size && fitting < 0) fitting = i;
  }
  if (found < 0) found = fitting;
  if (found < 0) return ZYM_E_FAIL;

  const uint8_t* pEnd = tail.Get() + found;
  uint32_t endOffset = tailStart + (uint32_t)found;
  uint16_t thisDisk = U16(pEnd + 4);
  uint16_t directoryDisk = U16(pEnd + 6);
  uint16_t entriesOnDisk = U16(pEnd + 8);
  uint32_t count = U16(pEnd + 10);
  uint32_t directorySize = U32(pEnd + 12);
  uint32_t directoryOffset = U32(pEnd + 16);

  g_Global_LogContext.Detail() << "Found Directory Footer, files: " << count << " directory size: " << directorySize
                               << "\r\n";

  // Multi-disk archives are not read; the directory must lie between the
  // entries and the end record and hold at least a fixed header per entry.
  if (thisDisk != 0 || directoryDisk != 0 || entriesOnDisk != count) return ZYM_E_FAIL;
  // Added in 64 bits, since two large 32-bit fields could wrap and pass the test.
  if ((uint64_t)directoryOffset + directorySize > endOffset) return ZYM_E_FAIL;
  // Tested before the table is allocated, so a count the directory cannot hold costs no memory: 3
  // entries need at least 138 bytes.
  if ((uint64_t)count * kCentralHeaderSize > directorySize) return ZYM_E_FAIL;

  size_t tableBytes = (size_t)count * sizeof(XZipFileEntry);
  // An archive without entries is valid: the table stays null and the count 0.
  if (count > 0) {
    // The block is uninitialised and m_nFileCount is still 0. The error returns from here on leave
    // freeing it to Open.
    m_pFiles = static_cast<XZipFileEntry*>(zyMemAlloc(tableBytes, nullptr));
    if (!m_pFiles) return ZYM_E_FAIL;
  }
  std::printf("ZIP: m_pFiles allocated %08x at %08x\n", (unsigned)tableBytes, (unsigned)(uintptr_t)m_pFiles);

  TempBlock directory(directorySize);
  if (!directory.Get()) return ZYM_E_FAIL;
  if (ReadAt(pStream, directoryOffset, directory.Get(), directorySize) < 0) return ZYM_E_FAIL;

  uint32_t pos = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // pos never passes directorySize, because each header is checked against the rest before it is
    // skipped; the subtraction therefore cannot wrap.
    if (directorySize - pos < kCentralHeaderSize) return ZYM_E_FAIL;
    const uint8_t* p = directory.Get() + pos;
    if (U32(p) != kCentralSignature) return ZYM_E_FAIL;
    uint32_t nameLength = U16(p + 28);
    uint32_t extraLength = U16(p + 30);
    uint32_t commentLength = U16(p + 32);
    uint32_t headerSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
    // The name limit leaves room for the terminator in m_szName. One longer name fails the whole
    // archive, not just its entry.
    if (nameLength > XZipFileEntry::kMaxNameLength || headerSize > directorySize - pos) return ZYM_E_FAIL;

    XZipFileEntry& e = m_pFiles[i];
    e.m_nFlags = U16(p + 8);
    e.m_nMethod = U16(p + 10);
    e.m_nCrc32 = U32(p + 16);
    e.m_nCompressedSize = U32(p + 20);
    e.m_nUncompressedSize = U32(p + 24);
    e.m_nLocalHeaderOffset = U32(p + 42);
    e.m_nNameLength = nameLength;
    // Names are stored without a terminator, so the length decides how much is copied and the NUL
    // is added afterwards.
    std::memcpy(e.m_szName, p + kCentralHeaderSize, nameLength);
    e.m_szName[nameLength] = 0;
    for (uint32_t k = 0; k < nameLength; ++k)
      if (e.m_szName[k] == '\\') e.m_szName[k] = '/';

    // The local header, the name and the data come before the directory.
    if ((uint64_t)e.m_nLocalHeaderOffset + kLocalHeaderSize + nameLength + e.m_nCompressedSize > directoryOffset)
      return ZYM_E_FAIL;
    // Steps over the name, the extra field and the comment too, as the next header follows them
    // directly.
    pos += headerSize;
    // Raised only once the entry is filled and checked, so the count covers no uninitialised
    // entry.
    m_nFileCount = i + 1;
  }

  m_nArchiveSize = size;
  m_nDirectoryOffset = directoryOffset;
  return ZYM_OK;
}

// Runs when an entry is opened, not while the directory is read, so opening an archive touches no
// local headers. On failure *pOffset is 0.
ZRESULT XZipArchive::GetDataOffset(const XZipFileEntry& entry, uint32_t* pOffset) {
  *pOffset = 0;
  if (!m_pStream) return ZYM_E_FAIL;
  uint8_t header[kLocalHeaderSize];
  if (ReadAt(m_pStream, entry.m_nLocalHeaderOffset, header, kLocalHeaderSize) < 0) return ZYM_E_FAIL;
  if (U32(header) != kLocalSignature) return ZYM_E_FAIL;
  // The local header's own name and extra lengths: its extra field need not
  // match the directory's.
  uint64_t data = (uint64_t)entry.m_nLocalHeaderOffset + kLocalHeaderSize + U16(header + 26) + U16(header + 28);
  // The directory pass left out the extra field, so the bound is tested again with the real start.
  // Passing it also proves that data fits in 32 bits.
  if (data + entry.m_nCompressedSize > m_nDirectoryOffset) return ZYM_E_FAIL;
  *pOffset = (uint32_t)data;
  return ZYM_OK;
}

const XZipFileEntry* XZipArchive::GetFirstFileEntry() const { return m_nFileCount ? m_pFiles : nullptr; }

// pEntry must come from this archive's table; the last entry gives null, which ends a walk.
const XZipFileEntry* XZipArchive::GetNextFileEntry(const XZipFileEntry* pEntry) const {
  if (!pEntry || pEntry < m_pFiles || pEntry + 1 >= m_pFiles + m_nFileCount) return nullptr;
  return pEntry + 1;
}

// A linear scan that compares lengths first. Of entries with equal names the first in the
// directory wins. pName must not be null; OpenStream checks that beforehand.
const XZipFileEntry* XZipArchive::FindFileEntry(const char* pName) const {
  size_t length = std::strlen(pName);
  if (length > XZipFileEntry::kMaxNameLength) return nullptr;
  for (uint32_t i = 0; i < m_nFileCount; ++i) {
    const XZipFileEntry& e = m_pFiles[i];
    if (e.m_nNameLength != length) continue;
    size_t k = 0;
    while (k < length && FoldChar(e.m_szName[k]) == FoldChar(pName[k])) ++k;
    if (k == length) return &e;
  }
  return nullptr;
}

// Each call makes a stream with its own position and inflate state, so one entry can be open
// several times.
ZRESULT XZipArchive::OpenStream(const char* pName, uint32_t mode, IXStream** ppStream) {
  if (!ppStream) return ZYM_E_POINTER;
  *ppStream = nullptr;
  if (mode != kXStreamRead) return ZYM_E_NOTIMPL;
  if (!pName) return ZYM_E_POINTER;
  if (!m_bDirectoryRead) return ZYM_E_FAIL;
  const XZipFileEntry* pEntry = FindFileEntry(pName);
  if (!pEntry) return ZYM_E_FAIL;

  XZipStream* pZipStream = ZymCreate<XZipStream>();
  if (!pZipStream) return ZYM_E_FAIL;
  // This reference passes to the caller on success; if Init fails, Release gives it back.
  pZipStream->AddRef();
  ZRESULT r = pZipStream->Init(this, *pEntry);
  if (r < 0) {
    pZipStream->Release();
    return r;
  }
  *ppStream = pZipStream;
  return ZYM_OK;
}

// Needs no opened directory: without one the count is 0 and the enumeration ends at once.
ZRESULT XZipArchive::EnumElements(IXStorageEnum** ppEnum) {
  if (!ppEnum) return ZYM_E_POINTER;
  *ppEnum = nullptr;
  XZipStorageEnum* pEnum = ZymCreate<XZipStorageEnum>(this);
  if (!pEnum) return ZYM_E_FAIL;
  pEnum->AddRef();
  *ppEnum = pEnum;
  return ZYM_OK;
}

// The unsupported calls still clear their output, so a caller never finds a stale pointer there.
ZRESULT XZipArchive::CreateStream(const char*, uint32_t, IXStream** ppStream) {
  if (ppStream) *ppStream = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XZipArchive::CreateStorage(const char*, uint32_t, IXStorage** ppStorage) {
  if (ppStorage) *ppStorage = nullptr;
  return ZYM_E_NOTIMPL;
}

ZRESULT XZipArchive::OpenStorage(const char*, uint32_t, IXStorage** ppStorage) {
  if (ppStorage) *ppStorage = nullptr;
  return ZYM_E_NOTIMPL;
}

// Returns success but leaves the record untouched, so its contents mean nothing after the call.
ZRESULT XZipArchive::Stat(XStreamStats*) { return ZYM_OK; }
ZRESULT XZipArchive::EnableLafMode(bool) { return ZYM_E_NOTIMPL; }
ZRESULT XZipArchive::SetLafStream(const char*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipArchive::InsertMappedPath(const char*, const char*, IXStorage*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipArchive::RemoveMappedPath(const char*) { return ZYM_E_NOTIMPL; }
ZRESULT XZipArchive::MapPath(const char*, XString*, IXStorage**) { return ZYM_E_NOTIMPL; }
ZRESULT XZipArchive::SetObservers(XStorageObserverFn, XStorageObserverFn) { return ZYM_E_NOTIMPL; }
