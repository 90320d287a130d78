// ClubTweakCatalogue: how each of the 20 golf clubs changes the swing,
// part of the common game data. Five clubs of each kind (record = kind × 5
// + club number; kinds 0 driver, 1 iron, 2 wedge, 3 putter), each with its
// power and power-bar modifiers, which the weapon manager applies to the
// current team's clubs, and the three ratings the golfer screens show. Read
// once at start from "Clubs.txt".
#pragma once

#include <cstdint>

#include "XBase/XString.h"

class ClubTweakCatalogue {
 public:
  static constexpr uint32_t kNumClubKinds = 4;
  static constexpr uint32_t kClubsPerKind = 5;
  static constexpr uint32_t kNumClubTweaks = kNumClubKinds * kClubsPerKind;
  static constexpr int32_t kClubsFileId = 241;

  // A record's values before the file fills it: modifiers that change
  // nothing, ratings 0, no name.
  struct ClubTweakModifiers {
    XString m_Name;
    float m_ModMaxPower = 1.0f;
    // The meter's power-up speed becomes 1.1 × this × the default speed.
    float m_ModPowerUpRate = 1.0f;
    float m_ModPowerUpRateAccel = 1.0f;
    // Replaces the HUD range of the club's tweaks.
    float m_ModHUDRange = 1.0f;
    // Sizes of the power bar's overdrive and fluff zones.
    uint8_t m_ModShotOverdrive = 0;
    uint8_t m_ModShotFluff = 0;
    uint8_t m_StatMaxPower = 0;
    uint8_t m_StatPowerUpRate = 0;
    uint8_t m_StatShotDifficulty = 0;
  };

  // Reads "Clubs.txt" over the records: the lines of each token fill
  // records 0, 1, 2 ... When the packed text data does not hold the file
  // the records keep their contents; records the file does not reach keep
  // theirs too.
  void LoadRuvaTweaksModifiers();

  // The record of a club kind and number (an invariant: kind < 4,
  // number < 5).
  const ClubTweakModifiers& GetClubTweakModifiers(uint32_t kind, uint32_t number) const;

  // Read in place by the weapon manager and the golfer screens.
  ClubTweakModifiers m_ClubTweakModifiers[kNumClubTweaks];
};
