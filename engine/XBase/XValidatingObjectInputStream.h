// The compact validating archive reader: the binary archive reader with
// the section readers of the compact form. It checks the header byte,
// skips the class counts and the string head and makes one empty TYPE
// record per class mapping table entry. The compact form records neither
// the object numbering nor the root, so no compact archive can be read to
// the end: reading fails with a status code after the sections.
#pragma once

#include "XBase/IXValidationMap.h"
#include "XBase/XBinaryObjectIn.h"

ZYM_DECLARE_CLASS(XValidatingObjectInputStream);

class XValidatingObjectInputStream : public XBinaryObjectIn, public IXValidationMap {
  ZYM_CLASS(XValidatingObjectInputStream);

 public:
  XValidatingObjectInputStream() = default;

  // Keeps the table and resolves every entry's class through the type
  // resolver, which must be set first (else 0x80004003).
  ZRESULT SetClassMappingTable(const ClassMappingEntry* pTable) override;

  ZRESULT ReadArchiveHeader() override;
  ZRESULT ReadTypeEntries() override;
  ZRESULT ReadGuidBlock() override;
  ZRESULT ReadSchemaBlock() override;
  ZRESULT ReadStringBlock() override;

  const std::vector<ZymClass*>& GetResolvedClasses() const { return m_classes; }

 private:
  const ClassMappingEntry* m_pTable = nullptr;
  int32_t m_nEntries = 0;
  std::vector<ZymClass*> m_classes;
};
