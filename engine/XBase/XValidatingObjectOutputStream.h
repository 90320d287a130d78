// The compact validating archive writer: the binary archive writer with
// other section writers. Classes are named by their index in a class
// mapping table both sides agree on, so the archive carries no GUIDs or
// names: a 2-byte header (D1 00), the object counts per table entry run-
// length coded, a string table with 16-bit counts and offsets, then the
// objects' data exactly as the binary archive writes it.
//
// Counts, gaps, the coded counts and the string table must fit their 8-
// and 16-bit fields; an archive that does not fit fails with 0x80004005
// instead of being written wrong.
#pragma once

#include "XBase/IXValidationMap.h"
#include "XBase/XBinaryObjectOut.h"

ZYM_DECLARE_CLASS(XValidatingObjectOutputStream);

class XValidatingObjectOutputStream : public XBinaryObjectOut, public IXValidationMap {
  ZYM_CLASS(XValidatingObjectOutputStream);

 public:
  XValidatingObjectOutputStream() = default;

  // Keeps the table (not copied) and counts its entries.
  ZRESULT SetClassMappingTable(const ClassMappingEntry* pTable) override;

  ZRESULT WriteArchiveHeader() override;
  // A class with objects that the table lacks is a fatal error, reported
  // through the engine's fatal-error handler.
  ZRESULT WriteTypeEntries() override;
  ZRESULT WriteGuidBlock() override;
  ZRESULT WriteSchemaBlock() override;
  ZRESULT WriteStringBlock() override;

  // Run-length codes per-entry object counts: groups of (entries skipped,
  // run length, counts of the run). False when the codes do not fit.
  static bool EncodeClassCounts(const uint32_t* pCounts, uint32_t count, std::vector<uint8_t>* pOut);

 private:
  const ClassMappingEntry* m_pTable = nullptr;
  int32_t m_nEntries = 0;
};
