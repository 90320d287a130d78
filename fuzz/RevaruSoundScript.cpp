// The background sound script: any text either reads as at most 32 records
// of one of the two shapes, every token within its slot, or is refused
// with the line that holds the fault.
#include "backdrop/RevaruSoundScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"

namespace RevaruSoundScriptFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 65536) return 0;
  static RevaruSoundScript s_script;
  const RevaruSoundScript::Status status = s_script.Parse(reinterpret_cast<const char*>(pData), (uint32_t)size);
  Fuzz::CountTaken(status == RevaruSoundScript::kStatus_Ok);
  if (status != RevaruSoundScript::kStatus_Ok) {
    if (s_script.GetNumRecords() != 0 || s_script.GetErrorLine() == 0) abort();
    return 0;
  }
  if (s_script.GetNumRecords() > RevaruSoundScript::kMaxRecords) abort();
  for (uint32_t i = 0; i < s_script.GetNumRecords(); ++i) {
    const RevaruSoundScript::Record& record = s_script.GetRecord(i);
    const uint32_t tokens = record.m_bNodeAnchored ? RevaruSoundScript::kNodeTokens : RevaruSoundScript::kPointTokens;
    for (uint32_t t = 0; t < tokens; ++t)
      if (std::memchr(record.m_Tokens[t], 0, RevaruSoundScript::kTokenSize) == nullptr || record.m_Tokens[t][0] == 0)
        abort();
    float start, fadeIn, hold, end;
    RevaruSoundScript::ReadTimes(record, start, fadeIn, hold, end);
    if (!(start <= fadeIn && fadeIn <= hold && hold <= end)) abort();
  }
  return 0;
}

}  // namespace RevaruSoundScriptFuzz

ZYM_FUZZ_TARGET(RevaruSoundScript, RevaruSoundScriptFuzz::TestOneInput, nullptr);
