// What callers of IPlobNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "creatures/IPlobNeighbours.h"

// Implements the whole neighbour interface without any data of its own, so that one shared object
// can serve all callers and a derived fake starts from neutral answers. It has to stay concrete,
// because the source file creates an instance: a pure method added to the interface needs an
// override here too, or that instance no longer compiles. The override keyword likewise turns a
// changed signature into a compile error.
class PlobNeighboursFallback : public IPlobNeighbours {
 public:
  bool IsAITeam(uint32_t team) override;
  bool IsTeamLocal(uint32_t team) override;
  bool GetTurnLogicState(uint32_t& state) override;
  void AddExitPoint(const XVector3& point) override;
  uint32_t GetRandomLandscapeFlags() override;
  bool IsUsingCustomLandscape() override;
  uint32_t GetSurvivalMapNumber() override;
  bool GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) override;
  // Null means that no round is in play, so the result has to be tested before use.
  CollidableEntity* GetCurrentActiveRound() override;
  void SpawnDamageNumber(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) override;
  bool IsTutorialRunning() override;
  bool IsDrowningPlobHack() override;
  void MaskTutorialInput(GamePad& pad) override;
  bool IsAIRopePlannerBusy() override;
  void EndTargeting() override;
  void SetBackdropLightning(bool bOn, float flash) override;
  void ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass, uint32_t strikerAlliedGroup) override;
  bool GetGravestonePlob(CollidableEntity* pGravestone, uint32_t& plob) override;
  void RemoveGravestone(CollidableEntity* pGravestone) override;
  uint32_t GetTeamStrength(uint32_t team) override;
  // Returns false and leaves all three references as they were passed in; an override that returns
  // true has to fill each of them.
  bool GetVictoryDance(uint32_t team, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  // Not linked to EnableHudComponent: after switching component 3 on, this still says false. A
  // fake that needs the two to agree has to store the setting and override both.
  bool IsHudComponentEnabled(uint32_t component) override;
  bool IsBallControlHeld() override;
  void SetBallControlActive(bool bActive) override;
  void SetPowerHudLevel(float level) override;
  void DisplayUtilityWatch() override;
  bool IsHudMouseTaken() override;
  bool HasShotManager() override;
  void PreviewWeapon(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  void RedrawPreview(uint32_t weapon, float x, float y, uint32_t facing, float aim, float power) override;
  void TutorialAlternateWeaponSelected() override;
  bool IsBallControlClicked() override;
  bool IsCourseObjectActive() override;
  void SetSlowMo(bool bOn) override;
  void IncreaseAmmo(uint32_t team, uint32_t weapon, int32_t amount) override;
  void AddPlobDamage(int32_t amount, bool bOwn) override;
  void SurrenderTeam(uint32_t team) override;
  Plob* GetAnEnemy(const Plob* pPlob) override;
  void AddWaterSplash(const XVector3& position) override;
  void TriggerBackgroundEvent(uint32_t event) override;
  void SetBlowTorchPosition(const XVector3& point) override;
  void EndBlowTorch() override;
  void EndFirePunch() override;
  void PlayFirePunchHitSound() override;
  bool GetKamikazeRound(XVector3& position, float& angle) override;
  void StopKamikazeRound(const XVector3& position) override;
  int32_t GetPanelIndexOfWeapon(uint32_t id) override;
  bool GetPanelEntry(uint32_t index, uint32_t& id, bool& bJetpack) override;
  // A fake that reports chunks should override the three path methods together. With only the
  // count changed to 2, popping leaves it at 2 and the centre stays at the origin.
  uint32_t GetAIPathChunkCount() override;
  XVector3 GetAIPathTopChunkCentre() override;
  void PopAIPathChunk() override;
};
