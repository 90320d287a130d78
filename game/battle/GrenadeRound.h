// GrenadeRound: the grenade. Thrown with the launch sound, it bounces and
// skims off flat water until its fuse. Once it lies still within reach of
// a creature, that creature shouts "grenade" (once a throw); when it goes
// off far from the nearest enemy of the thrower, that enemy says "missed".
// A grenade in the water fizzles out without an explosion. Its reset
// leaves the projectile flags alone, so the landing comment of the pooled
// grenade is heard at most once a game.
#pragma once

#include <cstdint>

#include "golf/ProjectileRound.h"

ZYM_DECLARE_CLASS(GrenadeRound);

class Plob;

class GrenadeRound : public ProjectileRound {
  ZYM_CLASS_EX(GrenadeRound, XEntityClass);

 public:
  static constexpr int32_t kWeaponId = 2;
  // "WeaponLaunch_1" in the "Game" bank.
  static constexpr uint32_t kFlightSound = 29;
  // The creatures' speech events.
  static constexpr uint32_t kSpeechGrenade = 17;
  static constexpr uint32_t kSpeechMissed = 29;

  GrenadeRound();
  ~GrenadeRound() override;

  // The projectile's step, then the warning of a creature in reach of the
  // grenade at rest.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The round's reset (the projectile flags kept), then the side's
  // explosion picture.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // The splash, then a skim when it comes in flat.
  void HitWater() override;
  // Nothing in the water; else the "missed" remark, then the explosion.
  void Explode() override;

  bool IsWarningSpoken() const { return m_bWarningSpoken != 0; }

 private:
  // Whether the creature lies farther than the outer damage radius from
  // the grenade.
  bool OutOfReach(const Plob& plob) const;

  // Not in the snapshot.
  uint8_t m_bWarningSpoken = 0;
};
