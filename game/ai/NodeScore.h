// NodeScore: the parts of a standing position's score, one float per
// component (sudden-death risk, cover, water, falls, what lies around it,
// crates on the way ...), each already weighted by the computer character.
// The same shape holds a character's weights for those components.
#pragma once

#include <cstdint>

class NodeScore {
 public:
  static constexpr uint32_t kNumSlots = 18;

  enum eSlot : uint32_t {
    kSuddenDeathRisk = 0,
    kOverheadCover,
    kDangerOfDrowning,
    kDangerOfFalling,
    kCloseToBarrel,
    kCloseToMine,
    kCloseToFlame,
    kCloseToSentryGun,
    kCloseToMagnet,
    kCloseToTeammate,
    kExplosionRisk,
    kHealthCrate,
    kWeaponCrate,
    kUtilityCrate,
    kLowAmmo,
    kNewVisibleTarget,
    kDarksiding,
    kArmageddon,
  };

  NodeScore() { Reset(); }
  void Reset() {
    for (float& f : m_fSlots) f = 0.0f;
  }
  float& operator[](uint32_t slot) { return m_fSlots[slot]; }
  float operator[](uint32_t slot) const { return m_fSlots[slot]; }

  float m_fSlots[kNumSlots];
};
