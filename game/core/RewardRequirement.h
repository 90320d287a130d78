// REWARD_REQUIREMENT: one reward of a reward script, with up to four prizes
// and up to twelve requirements. The script reader fills the texts and the
// requirement types and amounts; the reward tables fill the ids, the
// requirement count and the progress.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

struct REWARD_REQUIREMENT {
  static constexpr uint32_t kMaxPrizes = 4;
  static constexpr uint32_t kMaxRequirements = 12;

  struct Requirement {
    // 0 ends the list.
    uint32_t m_nType = 0;
    XString m_Subset;
    uint32_t m_nSubsetId = 0;
    uint32_t m_nAmount = 0;
  };

  XString m_Name;
  XString m_Prizes[kMaxPrizes];
  // Shop item of each prize; -1 when none.
  int32_t m_nPrizeIds[kMaxPrizes] = {-1, -1, -1, -1};
  uint32_t m_nRequirementCount = 0;
  float m_fProgress = 0.0f;
  Requirement m_Requirements[kMaxRequirements];
};
