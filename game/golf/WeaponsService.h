// WeaponsService: golf play's answers to the other areas (IWeapons),
// served by the running weapon manager (WeaponMan): to the areas below,
// the club in hand, the trackable id of its golf ball and its rounds, its
// electromagnets' pull and its wake-ups of the battle objects near a
// point; and by the running flag manager (RuvaFlagMan): the flag's
// position and ball-in-hole mark.
// Its mine pool tells the battle mines apart, and its flames in use are
// what a dropped crate keeps clear of. Without a manager, a round or a flag
// it answers as the fallback does. The running flag also takes its step
// (the hole test) beside each step of a simulated golf ball's flight, so
// that a simulated ball drops into the hole as the real one would. The
// areas above golf play reach the weapon manager only through this service:
// each of those methods is the running manager's own, and answers as the
// fallback does without one. So do the course's checkpoints
// (CheckpointMan) and the score cards (ScoreCardMan). The program's
// composition registers Instance() in g_Weapons.
#pragma once

#include "golf/api/WeaponsFallback.h"

class WeaponsService final : public WeaponsFallback {
 public:
  // The program's one service.
  static WeaponsService& Instance();
  // Instance() while a weapon manager runs, else null: the door for the
  // areas above that do nothing without one.
  static WeaponsService* Running();
  // Instance() while a checkpoint manager runs, else null.
  static WeaponsService* Checkpoints();
  // Instance() while a score card manager runs, else null.
  static WeaponsService* ScoreCards();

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

  // The running weapon manager's own methods; without one, as the
  // fallback.
  Weapon* GetWeapon() override;
  WeaponData* GetWeaponData(int32_t id) override;
  void SelectWeapon(uint32_t id) override;
  void DeselectWeapon() override;
  bool CurrentPlobCanFire(uint32_t id) override;
  void ReduceAmmo(uint32_t id) override;
  bool GetWeaponHasFired() override;
  bool IsWeaponStillFiring() override;
  uint32_t GetWeaponFeedback() override;
  float GetCurrentPower() override;
  float GetCurrentAimAngle() override;
  void SetWeaponFired(bool bFired) override;
  void SetTargetPosition(const XVector3& position) override;
  void GetTargetPosition(XVector3& position) override;
  bool IsTargetPositionValid() override;
  void InvalidateTarget() override;
  uint32_t GetStrikeDirection() override;
  void ToggleStrikeDirection() override;
  void SetFuseTime(uint32_t seconds) override;
  uint32_t GetMagnetMode() override;
  bool CycleFuseTimeOrMagnetMode() override;
  void ResetMagnetAndAirstrikeSettings() override;
  Round* GetCurrentActiveRound() override;
  void SetCurrentActiveRound(Round* pRound) override;
  Round* GetRuvaBallRound() override;
  Round* GetRuvaMineRound() override;
  Round* GetRuvaRound() override;
  Round* GetSingleRound(int32_t weapon) override;
  Round* GetSimulatedRound() override;
  Round* GetTotemRound(uint8_t i) override;
  Round* GetMineRound(uint32_t i) override;
  Round* GetClusterRound() override;
  Round* GetBananaRound() override;
  CollidableEntity* GetSentryGun(uint32_t i) override;
  uint32_t GetNumActiveWeaponTargets() override;
  void RemoveAllTargets() override;
  void PlaceMine(XVector3& position, uint32_t dud, bool bFlag) override;
  void PlaceTarget(XVector3& position) override;
  void SpawnFlames(uint32_t count, const XVector3& position, const XVector3& velocity, int32_t kind) override;
  void PlaceLandscapeWeapons(uint32_t mines) override;
  const BattleOptions& GetOptions() override;
  RuvaClubs* GetClubs() override;
  void SetCurrentClub(uint32_t club, bool bAnnounce) override;
  void ApplyRuvaTeamModifiers(uint32_t slot) override;
  bool SimulateWeapon(SimulationData* pData, bool bBestPower) override;
  void EndSimulation() override;
  void AbortSimulation() override;
  SimulationFields GetSimulationFields() override;
  void PutSimulationFields(const SimulationFields& fields) override;
  void TurnStarted() override;
  void TurnEnded() override;
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;

  // The running checkpoint manager's and score card manager's own methods;
  // without one, as the fallback.
  void CheckpointsTurnStarted() override;
  void CheckpointsTurnEnded() override;
  void InvalidateCheckpointRegion(float x, float y, float radius) override;
  bool GetCheckpointGroundPosition(XVector3* pOut) override;
  uint32_t GetNumPlayersInScoreCard(uint32_t card) override;
  XString GetScoreCardPlayerName(uint32_t card, uint32_t player) override;
  void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) override;
  uint32_t GetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole) override;
  void SetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes) override;
  void SetScoreCardTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time) override;
  void ResetScoreCard(uint32_t card, bool bClearNames) override;
  void CreateCustomGameScoreCard(uint32_t teams) override;
  void CalculateScoreCardAIStats(uint32_t card, uint32_t hole, uint32_t par) override;
};
