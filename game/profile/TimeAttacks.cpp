/*
 * Registers a zeroed local array for "record" before the parse fills it, then copies all 30 values
 * into the profile, so ungiven records overwrite older times with 0.
 */
#include "profile/TimeAttacks.h"

#include "core/ParserMan.h"
#include "data/UserProfileData.h"

void TimeAttacks::SetTimeAttackRecords(ZymPtr<UserProfileData> pProfile) {
  if (!pProfile) return;
  float records[kNumRecords] = {};
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (pParser) {
    pParser->SetTokenFloat("record", records, kNumRecords);
    pParser->ParseFile(kRecordsFileId);
  }
  float* pTimes = pProfile->m_TimeAttackRecords.Edit(kNumRecords);
  for (uint32_t i = 0; i < kNumRecords; ++i) pTimes[i] = records[i];
}
