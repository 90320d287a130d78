// BattlePlobNeighboursService: the creatures' neighbours with the battle
// weapons' part: the target cursor (a teleport ends the targeting), the
// kamikaze round the attacker rides, the fire punch's round, the blow torch
// the creature carries and the totems that sway the creatures' health.
// Without a target cursor or a kamikaze
// round each answers as the unregistered interface does. Everything else is
// the course's, the HUD's and the backdrop's answer, from whose service it
// derives. The program's composition registers Instance() in
// g_PlobNeighbours.
#pragma once

#include "course/CoursePlobNeighboursService.h"

class BlowTorchRound;
class FirePunchRound;
class KamikazeRound;

class BattlePlobNeighboursService : public CoursePlobNeighboursService {
 public:
  // The program's one service.
  static BattlePlobNeighboursService& Instance();

  // TargetMan::EndTargeting.
  void EndTargeting() override;
  // The weapon manager's kamikaze round while it flies: its position and
  // the third angle of its orientation.
  bool GetKamikazeRound(XVector3& position, float& angle) override;
  // The flying kamikaze round moved to the point and stopped.
  void StopKamikazeRound(const XVector3& position) override;
  // The weapon manager's fire-punch round: FirePunchRound::EndFirePunch
  // and FirePunchRound::PlayHitSound; without one, nothing.
  void EndFirePunch() override;
  void PlayFirePunchHitSound() override;
  // The weapon manager's blow torch, while it burns: placed at the point,
  // and ended.
  void SetBlowTorchPosition(const XVector3& point) override;
  void EndBlowTorch() override;
  // Totem i of the weapon manager's pool for slot i: standing, and its
  // owner as the allied group.
  bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) override;
  // A totem (class 4096) is detonated, a mine set off, an electromagnet's
  // strength renewed; any other object is the course's.
  void ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) override;

 private:
  static KamikazeRound* FlyingKamikaze();
  static FirePunchRound* PunchRound();
  static BlowTorchRound* BurningTorch();
};
