// TimeAttacks: loads the default record times of the time attacks (three
// per slot, fastest first) from the text data into a profile.
#pragma once

#include "XBase/ZymPtr.h"

class UserProfileData;

class TimeAttacks {
 public:
  // The text file "Scripts/TimeAttackRecords.txt".
  static constexpr int32_t kRecordsFileId = 9;
  static constexpr uint32_t kNumRecords = 30;

  // Reads the 30 "record" values (0 for lines not given, or when the text
  // data is not loaded) into the profile's "TimeAttackRecords".
  static void SetTimeAttackRecords(ZymPtr<UserProfileData> pProfile);
};
