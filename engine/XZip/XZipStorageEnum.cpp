/*
 * Steps an index through an archive's entry table. The reference to the archive keeps the table
 * alive while the enumerator exists. Next and Skip share the cursor, which stays between 0 and the
 * file count.
 */
#include "XZip/XZipStorageEnum.h"

#include "XZip/XZipArchive.h"
#include "XZip/XZipUnit.h"

ZYM_DEFINE_CLASS(XZipStorageEnum, XZipStorageEnum, XZip, kCategory_Object, 0x0DBD7AE6, 0xE2A1, 0x4C9E, 0xA91F,
                 0x3779CA7A2C0F);
ZYM_INTERFACE_MAP(XZipStorageEnum, ZYM_INTERFACE(IXStorageEnum));

XZipStorageEnum::XZipStorageEnum(XZipArchive* pArchive) : m_pArchive(pArchive) {}

XZipStorageEnum::~XZipStorageEnum() = default;

ZRESULT XZipStorageEnum::Next(XStreamStats* pRecords, uint32_t count, uint32_t* pFetched) {
  if (!m_pArchive) return ZYM_E_FAIL;
  // Zeroed early so that the pointer error below also reports no records.
  if (pFetched) *pFetched = 0;
  if (count > 0 && !pRecords) return ZYM_E_POINTER;
  const XZipFileEntry* pEntry = m_pArchive->GetFirstFileEntry();
  uint32_t total = m_pArchive->GetFileCount();
  uint32_t filled = 0;
  while (filled < count && m_nCursor < total) {
    const XZipFileEntry& e = pEntry[m_nCursor++];
    pRecords[filled].m_nSize = e.m_nCompressedSize;
    pRecords[filled].m_pName = e.m_szName;
    pRecords[filled].m_nKind = 2;
    ++filled;
  }
  if (pFetched) *pFetched = filled;
  // Asking for 5 with 3 left fills 3 and returns 1, which is not an error status.
  return filled == count ? ZYM_OK : 1;
}

ZRESULT XZipStorageEnum::Skip(uint32_t count) {
  if (!m_pArchive) return ZYM_E_FAIL;
  uint32_t left = m_pArchive->GetFileCount() - m_nCursor;
  // Compared with what is left, since adding a huge count to the cursor could wrap.
  if (count > left) {
    m_nCursor += left;
    return 1;
  }
  m_nCursor += count;
  return ZYM_OK;
}

ZRESULT XZipStorageEnum::Reset() {
  m_nCursor = 0;
  return ZYM_OK;
}
