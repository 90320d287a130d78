// ShotScore: the parts of a candidate shot's score, one float per
// component (damage, kills, barrels and crates hit, the penalties, the
// knock-on of a blasted creature, the standing position ...). The same
// shape holds a computer character's weights, where slots 34 to 38 are
// the character's skill, aim errors and thinking time.
#pragma once

#include <cstdint>

class ShotScore {
 public:
  static constexpr uint32_t kNumSlots = 39;

  enum eSlot : uint32_t {
    kPlobDamage = 0,
    kNearMiss,
    kPlobDied,
    kBarrelHit,
    kCrateHit,
    kFlame,
    kSentryGunHit,
    kHumanPlob,
    kStrongestTeam,
    kFriendlyPlob,
    kRevenge,
    kBully,
    kClosePlob,
    kNextPlob,
    kLastPlob,
    kEffectSum,
    kLowAmmo,
    kLongshot,
    kCheekyBastard,
    kBendy,
    kRange,
    kVisibility,
    kLandVolume,
    kCrateCollect,
    kPenaltySum,
    kSuddenDeathRisk,
    kPlobDrowned,
    kMinefield,
    kKnockOnSum,
    kSentryGun,
    kElectromagnet,
    kLightningStrike,
    kDanger,
    kPositionSum,
    kSkill,
    kMaxAimError,
    kMinAimError,
    kGrenadeAimError,
    kTimeOut,
  };

  ShotScore() { Reset(); }
  void Reset() {
    for (float& f : m_fSlots) f = 0.0f;
  }
  float& operator[](uint32_t slot) { return m_fSlots[slot]; }
  float operator[](uint32_t slot) const { return m_fSlots[slot]; }

  float m_fSlots[kNumSlots];
};
