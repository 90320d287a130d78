// A read-only stream over one entry of a zip archive. Deflated entries are
// inflated straight into the caller's buffer through a fixed input buffer;
// stored entries are copied. The entry's CRC-32 is checked once it has been
// read whole. Each refill positions the archive's byte stream itself, so
// several entry streams of one archive can be read in turn.
#pragma once

#include <zlib.h>

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

class XZipArchive;
struct XZipFileEntry;

ZYM_DECLARE_CLASS(XZipStream);

class XZipStream : public IXStream, public ZymObjectBase {
  ZYM_CLASS(XZipStream);

 public:
  static constexpr uint32_t kInputBufferSize = 32768;

  XZipStream() = default;
  ~XZipStream() override;

  // Takes references to the archive and its byte stream, finds the entry's
  // data and, for a deflated entry, starts a raw inflate.
  ZRESULT Init(XZipArchive* pArchive, const XZipFileEntry& entry);

  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  // Only tells the position: a seek by 0 from the current position or to the
  // current position from the start succeeds, any real seek fails.
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;

  uint32_t GetPosition() const { return m_nPosition; }

 private:
  ZRESULT Inflate(uint8_t* pBuffer, uint32_t count);
  ZRESULT CopyStored(uint8_t* pBuffer, uint32_t count);
  ZRESULT Refill();
  ZRESULT Fail();

  ZymPtr<XZipArchive> m_pArchive;
  ZymPtr<IXStream> m_pStream;
  uint32_t m_nDataOffset = 0;
  uint32_t m_nCompressedSize = 0;
  uint32_t m_nUncompressedSize = 0;
  uint32_t m_nPosition = 0;
  // Compressed bytes handed to the inflater so far.
  uint32_t m_nConsumed = 0;
  uint32_t m_nExpectedCrc = 0;
  uint32_t m_nCrc = 0;
  uint16_t m_nMethod = 0;
  bool m_bInflating = false;
  bool m_bVerified = false;
  // Set by any failed read: every later read fails too.
  bool m_bFailed = false;
  z_stream m_zstream{};
  uint8_t m_inputBuffer[kInputBufferSize];
};
