// The default time-attack records "Scripts/TimeAttackRecords.txt" as a new
// profile gets them: the input is the file's text in the packed text data,
// and TimeAttacks::SetTimeAttackRecords parses it into a profile that
// already holds more records than the file's 30. Whatever the text, the
// profile ends with exactly 30 records and no token is left over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/UserProfileData.h"
#include "profile/TimeAttacks.h"

namespace TimeAttackRecordsFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 0x10000) return 0;
  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  const std::string text(reinterpret_cast<const char*>(pData), size);
  const std::string packed = Fuzz::PackTexts(uint32_t(TimeAttacks::kRecordsFileId) + 1, [&](uint32_t id) {
    return id == uint32_t(TimeAttacks::kRecordsFileId) ? text : std::string();
  });
  s_pParser->CleanUp();
  if (s_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size())) < 0)
    std::abort();
  ZymPtr<UserProfileData> pProfile(ZymCreate<UserProfileData>());
  pProfile->m_TimeAttackRecords.Edit(TimeAttacks::kNumRecords + 5);
  const uint32_t matched = s_pParser->GetMatchedLineCount();
  TimeAttacks::SetTimeAttackRecords(pProfile);
  // Taken: a line matched a record's token.
  Fuzz::CountTaken(s_pParser->GetMatchedLineCount() != matched);
  if (pProfile->m_TimeAttackRecords.GetCount() != TimeAttacks::kNumRecords || s_pParser->GetTokenCount() != 0)
    std::abort();
  return 0;
}

}  // namespace TimeAttackRecordsFuzz

ZYM_FUZZ_TARGET(TimeAttackRecords, TimeAttackRecordsFuzz::TestOneInput, nullptr);
