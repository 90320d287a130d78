// A file object: opens a named stream through the default storage (mapped
// prefixes allowed) and forwards the stream operations to it. Often a local
// object: the last Release does not destroy it, its owner or scope does, and
// destruction closes the file.
#pragma once

#include "XBase/IXStream.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

ZYM_DECLARE_CLASS(XFile);

class XFile : public IXExtendedStream, public ZymObjectBase {
  ZYM_CLASS_NODESTROY(XFile);

 public:
  XFile() = default;
  ~XFile() override;

  // Releases any open stream, then opens pPath with the mode bits through
  // the default storage. A failure is returned as it is; a positive status
  // of the storage becomes 0.
  ZRESULT Open(const char* pPath, uint32_t mode);
  // 0x80004005 when nothing is open.
  ZRESULT Close();

  // The stream operations need an open file.
  ZRESULT Read(void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override;
  ZRESULT Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) override;
  ZRESULT SetSize(uint32_t size) override;
  ZRESULT Stat(XStreamStats* pStats) override;
  // 0x80004001 unless the open stream is itself flushable.
  ZRESULT Flush() override;

 private:
  ZymPtr<IXStream> m_pStream;
};
