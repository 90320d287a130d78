/*
 * Checks landscape file names, fills one shared request record and hands it to MemStickUtil to
 * save or load. A request first clears the record and then sets name, buffer and size, so GetSize
 * speaks of the latest request alone. Text given as a name passes IsSaveName before SetNamedFile
 * makes a file name of it. GetNumExitPoints stands apart and only reads a blob in memory.
 */
#include "landscape/LandscapeUtils.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/PlobsVAZUnit.h"

const char* const LandscapeUtils::kSlotNames[kNumSlots] = {"LAND1", "LAND2", "LAND3", "LAND4", "LAND5",
                                                           "LAND6", "LAND7", "LAND8", "LAND9", "LAND10"};
MemStickUtil::tFileOp LandscapeUtils::s_FileOp = {};
char LandscapeUtils::s_NamedFile[kTextSize] = {};

namespace {

// Puts the little-endian value together byte by byte, so p needs no alignment.
uint32_t ReadWord32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The name list of named files: one empty entry, so the storage uses the
// file name alone.
const char* const kNoSlot[1] = {""};

// Names the systems the game runs on give to devices.
bool IsDeviceName(const char* pName) {
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  char upper[5] = {};
  size_t n = 0;
  // Only the part before the first dot counts: "con.old" gives "CON" and is a device name.
  // Stopping at four characters keeps upper terminated.
  for (; pName[n] && pName[n] != '.' && n < 4; ++n) upper[n] = (char)std::toupper((unsigned char)pName[n]);
  // A longer stem cannot be a device: "CONSOLE" stops at its fifth letter and passes.
  if (pName[n] && pName[n] != '.') return false;
  for (const char* pDevice : kDevices)
    if (std::strcmp(upper, pDevice) == 0) return true;
  // COM1 to COM9 and LPT1 to LPT9.
  return n == 4 && (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) && upper[3] >= '1' &&
         upper[3] <= '9';
}

}  // namespace

bool LandscapeUtils::IsSaveName(const char* pName) {
  if (!pName || !pName[0]) return false;
  const size_t length = std::strlen(pName);
  if (length > kMaxNameBytes) return false;
  bool bOnlyDots = true;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = (unsigned char)pName[i];
    if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c)) return false;
    bOnlyDots = bOnlyDots && c == '.';
  }
  return !bOnlyDots && !IsDeviceName(pName);
}

void LandscapeUtils::SetNamedFile(const char* pName) {
  std::snprintf(s_NamedFile, sizeof(s_NamedFile), "%s%s", pName, kExtension);
  s_FileOp.m_ppNameList = kNoSlot;
  s_FileOp.m_nNameIndex = 0;
  // The record points into the static buffer, so the next named request overwrites this name.
  s_FileOp.m_pFileName = s_NamedFile;
}

bool LandscapeUtils::SavePC(const char* pName, const void* pData, uint32_t size) {
  // Cleared before the name is checked, so a refused save leaves nothing of the previous request
  // behind.
  s_FileOp = {};
  if (!IsSaveName(pName)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeUtils: refused the landscape file name \"%s\"\n",
                                           pName ? pName : "");
    return false;
  }
  SetNamedFile(pName);
  // The record serves loads too and therefore holds a writable pointer, hence the cast.
  s_FileOp.m_pData = static_cast<uint8_t*>(const_cast<void*>(pData));
  s_FileOp.m_nSize = size;
  MemStickUtil::Save(&s_FileOp);
  if (!MemStickUtil::IsOkay()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeUtils: could not write the landscape file \"%s\"\n", s_NamedFile);
    return false;
  }
  return true;
}

void LandscapeUtils::Save(const void* pData, uint32_t size, const void*, uint32_t, const char*, const char*) {
  s_FileOp = {};
  s_FileOp.m_ppNameList = kSlotNames;
  s_FileOp.m_nNameIndex = 0;
  s_FileOp.m_pFileName = kFileName;
  s_FileOp.m_pData = static_cast<uint8_t*>(const_cast<void*>(pData));
  s_FileOp.m_nSize = size;
  MemStickUtil::Save(&s_FileOp);
}

void LandscapeUtils::LoadPC(void* pBuffer, uint32_t capacity, const char* pName) {
  s_FileOp = {};
  if (!pName || !pName[0]) {
    s_FileOp.m_ppNameList = kSlotNames;
    s_FileOp.m_nNameIndex = 0;
    s_FileOp.m_pFileName = kFileName;
  } else if (IsSaveName(pName)) {
    SetNamedFile(pName);
  } else {
    // No file named: the storage reads nothing and reports it.
    g_PlobsVAZ_LogContext.Warning().PrintF("LandscapeUtils: refused the landscape file name \"%s\"\n", pName);
  }
  s_FileOp.m_pData = static_cast<uint8_t*>(pBuffer);
  s_FileOp.m_nSize = capacity;
  MemStickUtil::Load(&s_FileOp);
}

int32_t LandscapeUtils::GetNumExitPoints(const void* pBlob, uint32_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(pBlob);
  // The table offset takes bytes 24 to 27, so 28 bytes are the least that can be read.
  if (!p || size < 28) return 0;
  const uint32_t count = p[21];
  const uint64_t table = ReadWord32(p + 24);
  int32_t exits = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Worked out in 64 bits, so a huge table offset cannot wrap round to a small one. With a table
    // at 28 and a size of 116, records 0 and 1 end at 72 and 116; a third would end at 160 and
    // stops the loop.
    const uint64_t at = table + (uint64_t)i * 44;
    if (at + 44 > size) break;
    exits += ReadWord32(p + at) == 9;
  }
  return exits;
}
