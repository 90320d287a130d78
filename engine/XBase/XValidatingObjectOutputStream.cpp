/*
 * Supplies the compact form's section writers to the binary archive writer. SetClassMappingTable
 * must come first, because WriteTypeEntries turns each class with objects into an index in that
 * table and writes the counts as run-length codes. The GUID and schema sections write nothing, and
 * the string section numbers its entries as the base writer's string map does.
 */
#include "XBase/XValidatingObjectOutputStream.h"

#include <cstdio>

#include "XBase/BinaryObjectStream.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymLogging.h"

ZYM_DEFINE_CLASS(XValidatingObjectOutputStream, XBinaryObjectOut, XBase, kCategory_Object, 0x0CB61B9B, 0x0CCC, 0x4137,
                 0x9E44, 0xF1880222BB34);
ZYM_INTERFACE_MAP(XValidatingObjectOutputStream, ZYM_INTERFACE(IXObjectOutputStream), ZYM_INTERFACE(IXValidationMap));

using namespace BinaryObjectStream;

ZRESULT XValidatingObjectOutputStream::SetClassMappingTable(const ClassMappingEntry* pTable) {
  m_pTable = pTable;
  m_nEntries = 0;
  if (pTable)
    while (pTable[m_nEntries]) ++m_nEntries;
  return ZYM_OK;
}

ZRESULT XValidatingObjectOutputStream::WriteArchiveHeader() {
  const uint8_t header[2] = {0xD1, 0x00};
  return WriteHeader(header, sizeof(header));
}

// Counts 0, 0, 3, 5, 0, 2 become 2, 2, 3, 5, 1, 1, 2: skip two entries, a run of two counts (3 and
// 5), skip one, a run of one count (2). Zeros at the end produce no codes.
bool XValidatingObjectOutputStream::EncodeClassCounts(const uint32_t* pCounts, uint32_t count,
                                                      std::vector<uint8_t>* pOut) {
  pOut->clear();
  uint32_t gap = 0;
  // Index of the run length of the open group; none after a gap.
  size_t run = SIZE_MAX;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t n = pCounts[i];
    if (n == 0) {
      ++gap;
      run = SIZE_MAX;
      continue;
    }
    if (n > 0xFF) return false;
    if (run == SIZE_MAX || (*pOut)[run] == 0xFF) {
      if (gap > 0xFF) return false;
      pOut->push_back((uint8_t)gap);
      pOut->push_back(0);
      // The run length is remembered by index, since a later push_back may move the vector's
      // storage.
      run = pOut->size() - 1;
      gap = 0;
    }
    ++(*pOut)[run];
    pOut->push_back((uint8_t)n);
  }
  // WriteTypeEntries stores the size of the codes in one byte, so 255 is the limit. On false the
  // output may hold partial codes.
  return pOut->size() <= 0xFF;
}

ZRESULT XValidatingObjectOutputStream::WriteTypeEntries() {
  std::vector<uint32_t> counts((size_t)m_nEntries, 0);
  for (const auto& [pClass, entry] : m_classes) {
    // Classes without objects of their own take no entry.
    if (entry.m_nCount == 0) continue;
    int32_t index = -1;
    const _GUID* pGuid = pClass->GetGuid();
    for (int32_t i = 0; pGuid && i < m_nEntries; ++i) {
      // The first matching entry wins; a class without a GUID cannot match and ends in the fatal
      // error below.
      if (*m_pTable[i] == *pGuid) {
        index = i;
        break;
      }
    }
    if (index < 0) {
      char message[160];
      std::snprintf(message, sizeof(message), "Class '%s' not in mapping table", pClass->GetName());
      ZymFatalError(message, (uint32_t)ZYM_E_FAIL);
      return ZYM_E_FAIL;
    }
    counts[(size_t)index] = entry.m_nCount;
  }
  std::vector<uint8_t> codes;
  if (!EncodeClassCounts(counts.data(), (uint32_t)counts.size(), &codes)) return ZYM_E_FAIL;
  uint8_t length = (uint8_t)codes.size();
  ZRESULT r = WriteData(&length, 1);
  if (r < 0) return r;
  return WriteData(codes.data(), length);
}

ZRESULT XValidatingObjectOutputStream::WriteGuidBlock() { return ZYM_OK; }
ZRESULT XValidatingObjectOutputStream::WriteSchemaBlock() { return ZYM_OK; }

ZRESULT XValidatingObjectOutputStream::WriteStringBlock() {
  uint32_t count = (uint32_t)m_nNextString;
  std::vector<uint16_t> offsets(count, 0);
  std::vector<char> chars;
  for (const auto& [text, number] : m_strings) {
    ZYM_ASSERT(number >= 0 && (uint32_t)number < count);
    // Offsets are placed by string number while the text follows the map's order. If "ab" (number
    // 1) is visited before "c" (number 0), the offsets are 3, 0 and the text is "ab", "c", each
    // with its terminating zero.
    offsets[(uint32_t)number] = (uint16_t)chars.size();
    const char* p = text.c_str();
    chars.insert(chars.end(), p, p + std::strlen(p) + 1);
    // Checking after every string keeps the next offset within 16 bits, so the cast above cannot
    // cut it.
    if (chars.size() > 0xFFFF) return ZYM_E_FAIL;
  }
  if (count > 0xFFFF) return ZYM_E_FAIL;
  uint8_t head[4];
  PutU16(head, (uint16_t)count);
  PutU16(head + 2, (uint16_t)chars.size());
  ZRESULT r = WriteHeader(head, sizeof(head));
  if (r < 0) return r;
  r = WriteValues(offsets.data(), count, 2);
  if (r < 0) return r;
  return WriteData(chars.data(), (uint32_t)chars.size());
}
