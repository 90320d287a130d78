// BattlePlobNeighboursService: the creatures' neighbours with the battle
// weapons' part: the target cursor (a teleport ends the targeting), the
// kamikaze round the attacker rides and the fire punch's round. Without a target cursor or a kamikaze
// round each answers as the unregistered interface does. Everything else is
// the course's, the HUD's and the backdrop's answer, from whose service it
// derives. The program's composition registers Instance() in
// g_PlobNeighbours.
#pragma once

#include "course/CoursePlobNeighboursService.h"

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

 private:
  static KamikazeRound* FlyingKamikaze();
  static FirePunchRound* PunchRound();
};
