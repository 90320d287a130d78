/*
 * Opens a stream through the default storage and forwards each operation to it. The held stream
 * pointer is the only state: Open sets it, Close and the destructor release it, and the forwarding
 * calls assert that it is set.
 */
#include "XBase/XFile.h"

#include "XBase/IXStorage.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymDefaultStorage.h"

ZYM_DEFINE_ABSTRACT_CLASS(XFile, XFile, XBase, kCategory_Object, 0x04DDC1B6, 0x042B, 0x4A5D, 0x86E9, 0xDFA7EF6E20AE);
ZYM_INTERFACE_MAP(XFile, ZYM_INTERFACE(IXStream), ZYM_INTERFACE(IXSequentialStream));

XFile::~XFile() { m_pStream = nullptr; }

ZRESULT XFile::Open(const char* pPath, uint32_t mode) {
  // Released before anything can fail, so a failed open leaves the file closed, not on its former
  // stream.
  m_pStream = nullptr;
  IXStorage* pStorage = ZymGetDefaultStorage();
  if (!pStorage) return ZYM_E_FAIL;
  ZRESULT r = pStorage->OpenStream(pPath, mode, &m_pStream);
  if (r < 0) {
    m_pStream = nullptr;
    return r;
  }
  return ZYM_OK;
}

ZRESULT XFile::Close() {
  if (!m_pStream) return ZYM_E_FAIL;
  m_pStream = nullptr;
  return ZYM_OK;
}

ZRESULT XFile::Read(void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(m_pStream != nullptr);
  return m_pStream->Read(pBuffer, count, pDone);
}

ZRESULT XFile::Write(const void* pBuffer, uint32_t count, uint32_t* pDone) {
  ZYM_ASSERT(m_pStream != nullptr);
  return m_pStream->Write(pBuffer, count, pDone);
}

ZRESULT XFile::Seek(int32_t offset, int32_t origin, uint32_t* pPrevious) {
  ZYM_ASSERT(m_pStream != nullptr);
  return m_pStream->Seek(offset, origin, pPrevious);
}

ZRESULT XFile::SetSize(uint32_t size) {
  ZYM_ASSERT(m_pStream != nullptr);
  return m_pStream->SetSize(size);
}

ZRESULT XFile::Stat(XStreamStats* pStats) {
  ZYM_ASSERT(m_pStream != nullptr);
  return m_pStream->Stat(pStats);
}

ZRESULT XFile::Flush() {
  if (!m_pStream) return ZYM_E_NOTIMPL;
  // Flush belongs to the extended interface, so the open stream is asked for it at run time.
  // Unlike the other forwarding calls, Flush answers with a status when nothing is open.
  ZymIfPtr<IXExtendedStream, &IID_IXExtendedStream> pExtended(m_pStream.Get());
  if (!pExtended) return ZYM_E_NOTIMPL;
  return pExtended->Flush();
}
