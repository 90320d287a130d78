/*
 * Delivers one entry's bytes front to back, copied or inflated, and checks them against the
 * directory's CRC. Init must succeed once before reading. Read then picks CopyStored or Inflate,
 * and Inflate draws compressed bytes through Refill. The byte stream is shared with the archive
 * and its other entry streams, so each access establishes its own position.
 */
#include "XZip/XZipStream.h"

#include "XZip/XZipArchive.h"
#include "XZip/XZipCrc32.h"
#include "XZip/XZipUnit.h"

ZYM_DEFINE_CLASS(XZipStream, XZipStream, XZip, kCategory_Object, 0xB634D9DD, 0xABC5, 0x4FB0, 0x9A54, 0xF43A7E63C92F);
ZYM_INTERFACE_MAP(XZipStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

XZipStream::~XZipStream() {
  // The flag is set only after inflateInit2 succeeded, so zlib state is ended only if it exists.
  if (m_bInflating) inflateEnd(&m_zstream);
}

ZRESULT XZipStream::Init(XZipArchive* pArchive, const XZipFileEntry& entry) {
  ZYM_ASSERT(pArchive != nullptr && !m_pArchive);
  // Encrypted entries and methods other than stored and deflated are not
  // read; a stored entry's sizes must agree.
  if (entry.m_nFlags & 0x0001) return ZYM_E_NOTIMPL;
  if (entry.m_nMethod != XZipArchive::kMethodStored && entry.m_nMethod != XZipArchive::kMethodDeflated)
    return ZYM_E_NOTIMPL;
  if (entry.m_nMethod == XZipArchive::kMethodStored && entry.m_nCompressedSize != entry.m_nUncompressedSize)
    return ZYM_E_FAIL;

  uint32_t dataOffset = 0;
  ZRESULT r = pArchive->GetDataOffset(entry, &dataOffset);
  if (r < 0) return r;

  // Holding the archive keeps it alive while the entry is read, even after the caller has released
  // it.
  m_pArchive = pArchive;
  m_pStream = pArchive->GetStream();
  m_nDataOffset = dataOffset;
  m_nCompressedSize = entry.m_nCompressedSize;
  m_nUncompressedSize = entry.m_nUncompressedSize;
  m_nExpectedCrc = entry.m_nCrc32;
  m_nMethod = entry.m_nMethod;
  m_nPosition = 0;
  m_nConsumed = 0;
  m_nCrc = 0;
  if (m_nMethod == XZipArchive::kMethodDeflated) {
    m_zstream = z_stream{};
    // Negative window bits select raw deflate data, as zip stores it, without a zlib header or
    // trailer; 15 allows the full 32 KB window.
    if (inflateInit2(&m_zstream, -15) != Z_OK) return ZYM_E_FAIL;
    m_bInflating = true;
  }
  return ZYM_OK;
}

// Makes the failure permanent: after an error the inflate state and the CRC no longer match the
// position, so later reads are refused.
ZRESULT XZipStream::Fail() {
  m_bFailed = true;
  return ZYM_E_FAIL;
}

// Fills the whole request or whatever is left of the entry: with 30 bytes left, a request for 100
// delivers 30, and the next call reports the end of the stream.
ZRESULT XZipStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  if (m_bFailed || !m_pStream) return ZYM_E_FAIL;
  if (m_nPosition == m_nUncompressedSize) {
    // An empty entry is read whole at once.
    if (!m_bVerified) {
      if (m_nCrc != m_nExpectedCrc) return Fail();
      m_bVerified = true;
    }
    return ZYM_E_ENDOFSTREAM;
  }
  uint32_t want = m_nUncompressedSize - m_nPosition;
  if (count < want) want = count;
  if (want == 0) return ZYM_OK;
  if (!pBuffer) return ZYM_E_POINTER;

  uint8_t* p = static_cast<uint8_t*>(pBuffer);
  ZRESULT r = m_nMethod == XZipArchive::kMethodStored ? CopyStored(p, want) : Inflate(p, want);
  if (r < 0) return Fail();
  // The CRC covers the uncompressed bytes, in order, which is why Seek allows no jumps.
  m_nCrc = XZipCrc32(m_nCrc, p, want);
  m_nPosition += want;
  if (m_nPosition == m_nUncompressedSize) {
    // A mismatch fails the last read with *pDone still 0, although its bytes are already in the
    // buffer.
    if (m_nCrc != m_nExpectedCrc) return Fail();
    m_bVerified = true;
  }
  if (pDone) *pDone = want;
  return ZYM_OK;
}

ZRESULT XZipStream::CopyStored(uint8_t* pBuffer, uint32_t count) {
  return XZipArchive::ReadAt(m_pStream, m_nDataOffset + m_nPosition, pBuffer, count);
}

ZRESULT XZipStream::Refill() {
  uint32_t n = m_nCompressedSize - m_nConsumed;
  if (n > kInputBufferSize) n = kInputBufferSize;
  uint32_t expected = m_nDataOffset + m_nConsumed;
  uint32_t position = 0;
  // Another reader may have moved the shared stream since the last refill; the seek is skipped
  // when it still stands in the right place.
  if (m_pStream->Seek(0, kXSeekCur, &position) < 0) return ZYM_E_FAIL;
  if (position != expected && XZipArchive::SeekTo(m_pStream, expected) < 0) return ZYM_E_FAIL;
  uint32_t done = 0;
  if (m_pStream->Read(m_inputBuffer, n, &done) < 0 || done == 0 || done > n) return ZYM_E_FAIL;
  m_zstream.next_in = m_inputBuffer;
  m_zstream.avail_in = done;
  // Counts bytes fetched from the archive, not bytes inflated; what inflate has not used yet stays
  // in avail_in for the next call.
  m_nConsumed += done;
  return ZYM_OK;
}

// Succeeds only when exactly count bytes were produced. Unused input and the inflate state carry
// over to the next call.
ZRESULT XZipStream::Inflate(uint8_t* pBuffer, uint32_t count) {
  m_zstream.next_out = pBuffer;
  m_zstream.avail_out = count;
  // Every pass consumes input, produces output, refills from a finite
  // budget of compressed bytes, or fails.
  for (;;) {
    // Refills only when the buffer is used up, because Refill overwrites it from the start.
    if (m_zstream.avail_in == 0 && m_nConsumed < m_nCompressedSize && Refill() < 0) return ZYM_E_FAIL;
    uInt inBefore = m_zstream.avail_in;
    uInt outBefore = m_zstream.avail_out;
    int ret = inflate(&m_zstream, Z_PARTIAL_FLUSH);
    if (ret == Z_STREAM_END) {
      // The deflate stream ended before the entry's declared size.
      if (m_zstream.avail_out != 0) return ZYM_E_FAIL;
      return ZYM_OK;
    }
    // Z_BUF_ERROR only says that this pass could not advance; the progress test below decides
    // whether more input can help.
    if (ret != Z_OK && ret != Z_BUF_ERROR) return ZYM_E_FAIL;
    if (m_zstream.avail_out == 0) return ZYM_OK;
    bool progress = m_zstream.avail_in != inBefore || m_zstream.avail_out != outBefore;
    // The compressed bytes ran out before the deflate stream ended.
    if (!progress && (m_zstream.avail_in != 0 || m_nConsumed == m_nCompressedSize)) return ZYM_E_FAIL;
  }
}

ZRESULT XZipStream::Write(const void*, uint32_t, uint32_t* pDone) {
  if (pDone) *pDone = 0;
  return ZYM_E_NOTIMPL;
}

// Never moves: it serves to ask for the position, and a seek from the start succeeds only if it
// names the current one.
ZRESULT XZipStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  if (pPrevious) *pPrevious = m_nPosition;
  switch (origin) {
    case kXSeekCur:
      return offset == 0 ? ZYM_OK : ZYM_E_SEEKORIGIN;
    case kXSeekSet:
      return offset >= 0 && (uint32_t)offset == m_nPosition ? ZYM_OK : ZYM_E_NOTIMPL;
    case kXSeekEnd:
      return ZYM_E_NOTIMPL;
    default:
      return ZYM_E_SEEKORIGIN;
  }
}

ZRESULT XZipStream::SetSize(uint32_t) { return ZYM_E_NOTIMPL; }

ZRESULT XZipStream::Stat(XStreamStats* pStats) {
  if (!pStats) return ZYM_E_POINTER;
  // The size after inflating, whereas the storage enumerator reports the compressed size.
  pStats->m_nSize = m_nUncompressedSize;
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}
