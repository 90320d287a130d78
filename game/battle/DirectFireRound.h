// DirectFireRound: the base of the battle rounds that do not fly (the
// blow torch, the gas pump, the termite and the guns and melee rounds). The
// round stays where the firing creature holds its weapon: it neither falls
// nor drifts nor collides, and it follows the held weapon while it is
// active. Its snapshot record is the round base's 193 bytes.
#pragma once

#include <cstdint>

#include "golf/Round.h"

ZYM_DECLARE_CLASS(DirectFireRound);

class DirectFireRound : public Round {
  ZYM_CLASS_EX(DirectFireRound, XEntityClass);

 public:
  // The collision bits a direct-fire round clears when it is reset.
  static constexpr uint32_t kNoCollisionMask = 0x3FF9FFF;

  DirectFireRound();
  ~DirectFireRound() override;

  // The round base's step; an active round then moves to the held weapon.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  // The round base's reset; then no gravity, no wind, no collision volume
  // and no collisions.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override;
  // One LogicUpdate; the simulation-finished flag.
  bool RunSimulation(uint32_t time) override;
};
