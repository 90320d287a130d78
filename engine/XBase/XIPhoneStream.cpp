/*
 * Reads and writes one host file through a C FILE while m_nPosition mirrors its offset, so the
 * position is known without asking the C library. m_nLastOp records the direction of the last
 * transfer, and Read and Write use it to reposition the file only when the direction changes. Open
 * must succeed before Read, Write, Seek or Stat, which assert that there is a file. Close may be
 * called at any time, and Open calls it first, so one stream object can be opened again.
 */
#include "XBase/XIPhoneStream.h"

#include "XBase/XBaseUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymDefaultStorage.h"

ZYM_DEFINE_ABSTRACT_CLASS(XIPhoneStream, XIPhoneStream, XBase, kCategory_Object, 0x74AE892B, 0xD19A, 0x4130, 0x8B61,
                          0xD177D15C0CA4);
ZYM_INTERFACE_MAP(XIPhoneStream, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

XIPhoneStream::XIPhoneStream(IXStorage* pStorage) : m_pStorage(pStorage) {}

// Close comes first so that the close observer runs while the storage is still held.
XIPhoneStream::~XIPhoneStream() {
  Close();
  m_pStorage = nullptr;
}

ZRESULT XIPhoneStream::Open(const char* pPath, uint32_t mode, XStorageObserverFn pOpen, XStorageObserverFn pClose) {
  printf("Opening %s\n", pPath);
  // Ends the previous file while m_path and the close observer still belong to it.
  Close();

  // "r" for reading, then "a" for appending or else "w" for writing, then
  // always binary.
  char cmode[4];
  // At most two mode letters, the b and the closing zero fill the four bytes of cmode.
  uint32_t n = 0;
  if (mode & kXStreamRead) cmode[n++] = 'r';
  if (mode & kXStreamAppend) {
    cmode[n++] = 'a';
  } else if (mode & kXStreamWrite) {
    cmode[n++] = 'w';
  }
  cmode[n++] = 'b';
  cmode[n] = 0;

  m_pFile = fopen(pPath, cmode);
  if (!m_pFile) {
    // A caller probing for a file that may well be missing (an optional
    // copy, an option file) keeps the warnings quiet.
    if (!ZymAreFileOpenWarningsSuppressed())
      g_Global_LogContext.Error() << __FILE__ << "(" << __LINE__ << "): "
                                  << "Unable to open file! (" << pPath << ") mode = " << mode << "\r\n";
    return ZYM_E_FILENOTOPEN;
  }
  // The C standard leaves it to the library where an append stream starts, so the position is
  // asked for rather than taken as 0.
  long pos = ftell(m_pFile);
  m_nPosition = pos < 0 ? 0 : (uint32_t)pos;
  m_nLastOp = kLastNone;
  // The path is copied because Close passes it to the close observer later.
  m_path = pPath;
  m_pOpenObserver = pOpen;
  m_pCloseObserver = pClose;
  // Observers hear only of files that really opened, so each open call is matched by one close
  // call for the same path.
  if (m_pOpenObserver) m_pOpenObserver(m_path.c_str());
  return ZYM_OK;
}

void XIPhoneStream::Close() {
  // A second Close, or one after a failed Open, does nothing and tells no observer.
  if (!m_pFile) return;
  fclose(m_pFile);
  m_pFile = nullptr;
  if (m_pCloseObserver) m_pCloseObserver(m_path.c_str());
}

ZRESULT XIPhoneStream::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(m_pFile != nullptr);
  // A buffered C file must be repositioned between a write and a read.
  if (m_nLastOp == kLastWrite && fseek(m_pFile, 0, SEEK_CUR) != 0) {
    if (pDone) *pDone = 0;
    return ZYM_E_FAIL;
  }
  size_t got = fread(pBuffer, 1, count, m_pFile);
  // A full read moves the position by its count, without a call to ftell.
  if (got == count) {
    m_nPosition += (uint32_t)got;
  } else {
    // After a short read the file itself is asked; if it cannot tell, the bytes received are
    // counted instead.
    long pos = ftell(m_pFile);
    m_nPosition = pos < 0 ? m_nPosition + (uint32_t)got : (uint32_t)pos;
  }
  if (pDone) *pDone = (uint32_t)got;
  m_nLastOp = kLastRead;
  // The end is reported only when no byte came: a file of 10 bytes read 8 at a time gives 8, then
  // 2 with success, then ZYM_E_ENDOFSTREAM. A request for 0 bytes succeeds.
  if (got == 0 && count != 0) return ZYM_E_ENDOFSTREAM;
  return ZYM_OK;
}

ZRESULT XIPhoneStream::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(m_pFile != nullptr);
  // The same C rule as in Read, for the other direction: a seek by 0 moves nothing but allows the
  // switch.
  if (m_nLastOp == kLastRead && fseek(m_pFile, 0, SEEK_CUR) != 0) {
    if (pDone) *pDone = 0;
    return ZYM_E_FAIL;
  }
  size_t put = fwrite(pBuffer, 1, count, m_pFile);
  if (put == count) {
    m_nPosition += (uint32_t)put;
  } else {
    long pos = ftell(m_pFile);
    m_nPosition = pos < 0 ? m_nPosition + (uint32_t)put : (uint32_t)pos;
  }
  if (pDone) *pDone = (uint32_t)put;
  m_nLastOp = kLastWrite;
  // Bytes that did not reach the file are a failure, not a success.
  return put == count ? ZYM_OK : ZYM_E_FAIL;
}

ZRESULT XIPhoneStream::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  ZYM_ASSERT(m_pFile != nullptr);
  // The old position is handed out even when the seek then fails.
  if (pPrevious) *pPrevious = m_nPosition;
  // Returning early leaves m_nLastOp alone, so a later change of direction still repositions the
  // file.
  if (origin == kXSeekCur && offset == 0) return ZYM_OK;
  // The sign test keeps a negative offset, converted to unsigned, from matching a very large
  // position.
  if (origin == kXSeekSet && (uint32_t)offset == m_nPosition && offset >= 0) return ZYM_OK;

  int whence;
  switch (origin) {
    case kXSeekSet:
      whence = SEEK_SET;
      break;
    case kXSeekCur:
      whence = SEEK_CUR;
      break;
    case kXSeekEnd:
      whence = SEEK_END;
      break;
    default:
      return ZYM_E_SEEKORIGIN;
  }
  m_nLastOp = kLastNone;
  if (fseek(m_pFile, offset, whence) != 0) {
    // After a failed seek the position is read back from the file, so that the mirror does not
    // drift.
    long pos = ftell(m_pFile);
    if (pos >= 0) m_nPosition = (uint32_t)pos;
    return ZYM_E_SEEKRANGE;
  }
  if (origin == kXSeekSet) {
    m_nPosition = (uint32_t)offset;
  } else if (origin == kXSeekCur) {
    // Unsigned addition wraps, so negative offsets work: position 100 and offset -20 give 80.
    m_nPosition += (uint32_t)offset;
  } else {
    long pos = ftell(m_pFile);
    m_nPosition = pos < 0 ? 0 : (uint32_t)pos;
  }
  return ZYM_OK;
}

// Accepts any size and leaves the file alone.
ZRESULT XIPhoneStream::SetSize(uint32_t) { return ZYM_OK; }

ZRESULT XIPhoneStream::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(pStats != nullptr);
  ZYM_ASSERT(m_pFile != nullptr);
  uint32_t size = 0;
  // The size is found by moving to the end of the file, so the file must be put back at
  // m_nPosition afterwards.
  if (fseek(m_pFile, 0, SEEK_END) == 0) {
    long end = ftell(m_pFile);
    if (end > 0) size = (uint32_t)end;
  }
  fseek(m_pFile, (long)m_nPosition, SEEK_SET);
  // The file has been repositioned: the next read or write needs no switch.
  m_nLastOp = kLastNone;
  pStats->m_nSize = size;
  pStats->m_pName = nullptr;
  pStats->m_nKind = 2;
  return ZYM_OK;
}
