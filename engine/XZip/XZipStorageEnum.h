// Walks the entries of a zip archive in central-directory order, giving
// each entry's compressed size and name.
#pragma once

#include "XBase/IXStorage.h"
#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"

class XZipArchive;

ZYM_DECLARE_CLASS(XZipStorageEnum);

class XZipStorageEnum : public IXStorageEnum, public ZymObjectBase {
  ZYM_CLASS(XZipStorageEnum);

 public:
  explicit XZipStorageEnum(XZipArchive* pArchive = nullptr);
  ~XZipStorageEnum() override;

  // Fills up to count records, one per entry from the cursor on (size = the
  // compressed size, name = the entry name, kind 2); *pFetched receives the
  // number filled. Returns 0 when count records were filled, 1 when the
  // table ended first.
  ZRESULT Next(XStreamStats* pRecords, uint32_t count, uint32_t* pFetched) override;
  // Moves the cursor count entries on (at most to the end): 0, or 1 when
  // the table ended first.
  ZRESULT Skip(uint32_t count) override;
  ZRESULT Reset() override;

 private:
  ZymPtr<XZipArchive> m_pArchive;
  // Index of the next entry.
  uint32_t m_nCursor = 0;
};
