// WeaponsService: golf play's answers to the areas below it (IWeapons),
// served by the running weapon manager (WeaponMan): the club in hand, the
// trackable id of its golf ball and its rounds, its electromagnets' pull
// and its wake-ups of the battle objects near a point; and by the running
// flag manager (RuvaFlagMan): the flag's position and ball-in-hole mark.
// Without a manager, a round or a flag it answers as the fallback does; no
// body is told apart as a battle mine (IsMineRound keeps the fallback), nor are the flames a dropped crate
// keeps clear of (GetDropObstacleFlames keeps it too), nor is the flag
// stepped beside a simulated flight (UpdateFlag keeps it too). The
// program's composition registers Instance() in g_Weapons.
#pragma once

#include "data/WeaponsFallback.h"

class WeaponsService final : public WeaponsFallback {
 public:
  // The program's one service.
  static WeaponsService& Instance();

  uint32_t GetCurrentClub() override;
  int32_t GetGolfBallTrackableId() override;
  // The weapon manager's active round, golf ball or golf mine.
  bool GetShotRound(eShotRound which, RoundState& state) override;
  XVector3 GetElectromagneticForce(const XVector3& point) override;
  void ProdNearbyMines(const XVector3& point, float radius) override;
  void ProdNearbyTotems(const XVector3& point, float radius) override;
  void ProdNearbyElectromagnets(const XVector3& point, float radius) override;
  void ProdNearbySentryGuns(const XVector3& point, float radius) override;
  void ProdNearbyWeaponTargets(const XVector3& point, float radius) override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
};
