// Team flag files (".flg") as the cosmetics store reads them: the whole file
// in memory, read as an object archive whose root must be a flag record.
// What is taken is used the way the profile store copies a stock flag.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "data/FlagData.h"
#include "visuals/Dizudive.h"

namespace FlagFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > Dizudive::kMaxFlagFile) return 0;
  ZymPtr<FlagData> pFlag = Dizudive::ReadFlag(pData, size, "fuzz");
  Fuzz::CountTaken(pFlag.Get() != nullptr);
  if (!pFlag) return 0;
  ZYM_ASSERT(pFlag->GetClass()->IsA(&FlagData::c_class));
  uint32_t sum = pFlag->GetType() + pFlag->GetUploaded();
  const uint32_t count = pFlag->m_Data.GetCount();
  for (uint32_t i = 0; i < count; ++i) sum += pFlag->m_Data[i];
  volatile uint32_t sink = sum;
  (void)sink;
  return 0;
}

}  // namespace FlagFuzz

ZYM_FUZZ_TARGET(Flag, FlagFuzz::TestOneInput, nullptr);
