/*
 * Supplies the compact form's section readers to the binary archive reader. The class mapping
 * table stands in for type data the archive lacks, so SetClassMappingTable must run before the
 * sections are read: its entry count fills the header's type count and sets the number of type
 * records.
 */
#include "XBase/XValidatingObjectInputStream.h"

#include "XBase/IVezed.h"
#include "XBase/XBaseUnit.h"

ZYM_DEFINE_CLASS(XValidatingObjectInputStream, XBinaryObjectIn, XBase, kCategory_Object, 0x665F20D4, 0x9FB7, 0x46A0,
                 0x9A7A, 0x6072BFE34788);
ZYM_INTERFACE_MAP(XValidatingObjectInputStream, ZYM_INTERFACE(IXObjectInputStream), ZYM_INTERFACE(IXValidationMap));

using namespace BinaryObjectStream;

ZRESULT XValidatingObjectInputStream::SetClassMappingTable(const ClassMappingEntry* pTable) {
  if (!m_pResolver) return ZYM_E_POINTER;
  m_pTable = pTable;
  m_nEntries = 0;
  m_classes.clear();
  if (pTable) {
    // The table ends at its first null entry. One class is stored per entry, so positions in
    // m_classes match table indexes.
    for (; pTable[m_nEntries]; ++m_nEntries) m_classes.push_back(m_pResolver->ResolveType(*pTable[m_nEntries]));
  }
  return ZYM_OK;
}

ZRESULT XValidatingObjectInputStream::ReadArchiveHeader() {
  uint8_t header[2];
  ZRESULT r = ReadExact(header, sizeof(header));
  if (r < 0) return r;
  // Only the first byte is checked; the second may hold any value.
  if (header[0] != 0xD1) return ZYM_E_FAIL;
  // The compact header holds no counts and no root.
  std::memset(m_header, 0, sizeof(m_header));
  PutU32(m_header + kHeaderTypeCount, (uint32_t)m_nEntries);
  return ZYM_OK;
}

ZRESULT XValidatingObjectInputStream::ReadTypeEntries() {
  uint8_t length;
  ZRESULT r = ReadExact(&length, 1);
  if (r < 0) return r;
  // Replaces records left from an earlier read, and each new one starts empty before its marks are
  // set.
  m_types.assign((size_t)m_nEntries, TypeEntry{});
  for (TypeEntry& entry : m_types) {
    std::memcpy(entry.m_bytes, "TYPE", 4);
    PutGuid(entry.m_bytes + 16, CLSID_XValidatingObjectInputStream);
    std::memcpy(entry.m_bytes + 32, "blah", 4);
  }
  return ZYM_OK;
}

ZRESULT XValidatingObjectInputStream::ReadGuidBlock() { return ZYM_OK; }
ZRESULT XValidatingObjectInputStream::ReadSchemaBlock() { return ZYM_OK; }

ZRESULT XValidatingObjectInputStream::ReadStringBlock() {
  uint8_t head[4];
  return ReadExact(head, sizeof(head));
}
