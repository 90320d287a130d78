#include "landscape/LandscapeUtils.h"

#include <cstring>

const char* const LandscapeUtils::kSlotNames[kNumSlots] = {"LAND1", "LAND2", "LAND3", "LAND4", "LAND5",
                                                           "LAND6", "LAND7", "LAND8", "LAND9", "LAND10"};
MemStickUtil::tFileOp LandscapeUtils::s_FileOp = {};

namespace {

uint32_t ReadWord32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

}  // namespace

void LandscapeUtils::Save(const void* pData, uint32_t size, const void*, uint32_t, const char*, const char*) {
  s_FileOp = {};
  s_FileOp.m_ppNameList = kSlotNames;
  s_FileOp.m_nNameIndex = 0;
  s_FileOp.m_pFileName = kFileName;
  s_FileOp.m_pData = static_cast<uint8_t*>(const_cast<void*>(pData));
  s_FileOp.m_nSize = size;
  MemStickUtil::Save(&s_FileOp);
}

void LandscapeUtils::LoadPC(void* pBuffer, uint32_t capacity, const char*) {
  s_FileOp = {};
  s_FileOp.m_ppNameList = kSlotNames;
  s_FileOp.m_nNameIndex = 0;
  s_FileOp.m_pFileName = kFileName;
  s_FileOp.m_pData = static_cast<uint8_t*>(pBuffer);
  s_FileOp.m_nSize = capacity;
  MemStickUtil::Load(&s_FileOp);
}

int32_t LandscapeUtils::GetNumExitPoints(const void* pBlob, uint32_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(pBlob);
  if (!p || size < 28) return 0;
  const uint32_t count = p[21];
  const uint64_t table = ReadWord32(p + 24);
  int32_t exits = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = table + (uint64_t)i * 44;
    if (at + 44 > size) break;
    exits += ReadWord32(p + at) == 9;
  }
  return exits;
}
