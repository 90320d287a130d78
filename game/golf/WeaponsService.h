// WeaponsService: golf play's answers to the areas below it (IWeapons),
// served by the running weapon manager (WeaponMan): the club in hand, the
// trackable id of its golf ball and its rounds, its electromagnets' pull
// and its wake-ups of the battle objects near a point; and by the running
// flag manager (RuvaFlagMan): the flag's position and ball-in-hole mark.
// Its mine pool tells the battle mines apart, and its flames in use are
// what a dropped crate keeps clear of. Without a manager, a round or a flag
// it answers as the fallback does. The running flag also takes its step
// (the hole test) beside each step of a simulated golf ball's flight, so
// that a simulated ball drops into the hole as the real one would. The
// program's composition registers Instance() in g_Weapons.
#pragma once

#include "golf/api/WeaponsFallback.h"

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
  // A body of the weapon manager's mine pool (every MineRound lives there).
  bool IsMineRound(CollidableEntity* pBody) override;
  // The weapon manager's flames in use (IBattleObjects::IsFlameInUse).
  uint32_t GetDropObstacleFlames(float* pX, uint32_t max) override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  void SetFlagBallInHole(bool inHole) override;
  // RuvaFlag::LogicUpdate of the running flag; nothing without a flag.
  void UpdateFlag(uint32_t time) override;
};
