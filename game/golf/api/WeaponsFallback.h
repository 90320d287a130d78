// What callers of IWeapons get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "golf/api/IWeapons.h"

// Declares no data members, so one instance can serve several callers without one call changing
// the answer to the next. A fake that overrides a setter usually has to override its getter too:
// after the inherited SetCurrentClub(2, false), the inherited GetCurrentClub still returns 4. The
// override keyword makes the compiler reject a method here whose signature no longer matches
// IWeapons.
class WeaponsFallback : public IWeapons {
 public:
  uint32_t GetCurrentClub() override;
  // The fallback returns -1, so the result must be checked before it serves as an index or is
  // converted to an unsigned type.
  int32_t GetGolfBallTrackableId() override;
  bool GetShotRound(eShotRound which, RoundState& state) override;
  XVector3 GetElectromagneticForce(const XVector3& point) override;
  void ProdNearbyMines(const XVector3& point, float radius) override;
  void ProdNearbyTotems(const XVector3& point, float radius) override;
  void ProdNearbyElectromagnets(const XVector3& point, float radius) override;
  void ProdNearbySentryGuns(const XVector3& point, float radius) override;
  void ProdNearbyWeaponTargets(const XVector3& point, float radius) override;
  // False; logs once that no area answers.
  bool IsMineRound(CollidableEntity* pBody) override;
  // The result is the number of entries written to pX, and max is the room in it. The fallback
  // reads neither argument, so a null pX with a max of 0 is fine here.
  uint32_t GetDropObstacleFlames(float* pX, uint32_t max) override;
  bool GetFlagPosition(XVector3& position) override;
  bool IsFlagBallInHole() override;
  // The value is not remembered: IsFlagBallInHole returns false even right after a call with true.
  void SetFlagBallInHole(bool inHole) override;
  // Steps nothing; logs once that no area answers.
  void UpdateFlag(uint32_t time) override;

  // The weapon manager's operations for the areas above golf play: no
  // weapon, round or record, nothing fired or targeted, defaults.
  Weapon* GetWeapon() override;
  // The id is not looked at, so valid and invalid ids alike give null, and the result needs a
  // check before use.
  WeaponData* GetWeaponData(int32_t id) override;
  void SelectWeapon(uint32_t id) override;
  void DeselectWeapon() override;
  // False for each id, so a caller that asks first never gets as far as firing or ReduceAmmo.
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
  // Changes nothing in the fallback: GetStrikeDirection returns 0 before and after.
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
  // Null for each weapon value, negative ones included, since there is no table to index.
  Round* GetSingleRound(int32_t weapon) override;
  Round* GetSimulatedRound() override;
  Round* GetTotemRound(uint8_t i) override;
  Round* GetMineRound(uint32_t i) override;
  Round* GetClusterRound() override;
  Round* GetBananaRound() override;
  CollidableEntity* GetSentryGun(uint32_t i) override;
  uint32_t GetNumActiveWeaponTargets() override;
  void RemoveAllTargets() override;
  // The position is passed by non-const reference, so an override may change it; the fallback
  // leaves it as it was.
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
  // Returns a copy, which stays valid whatever is simulated afterwards.
  SimulationFields GetSimulationFields() override;
  void PutSimulationFields(const SimulationFields& fields) override;
  void TurnStarted() override;
  void TurnEnded() override;
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t player) override;

  // No checkpoints and no score cards.
  void CheckpointsTurnStarted() override;
  void CheckpointsTurnEnded() override;
  void InvalidateCheckpointRegion(float x, float y, float radius) override;
  // The fallback returns false without dereferencing pOut, so the point must not be used unless
  // the result is true.
  bool GetCheckpointGroundPosition(XVector3* pOut) override;
  uint32_t GetNumPlayersInScoreCard(uint32_t card) override;
  XString GetScoreCardPlayerName(uint32_t card, uint32_t player) override;
  void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) override;
  // Returns 0 for each card, player and hole, also after SetScoreCardStrokes, and checks no index.
  uint32_t GetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole) override;
  void SetScoreCardStrokes(uint32_t card, uint32_t player, uint32_t hole, uint32_t strokes) override;
  void SetScoreCardTime(uint32_t card, uint32_t player, uint32_t hole, uint32_t time) override;
  void ResetScoreCard(uint32_t card, bool bClearNames) override;
  void CreateCustomGameScoreCard(uint32_t teams) override;
  void CalculateScoreCardAIStats(uint32_t card, uint32_t hole, uint32_t par) override;
};
