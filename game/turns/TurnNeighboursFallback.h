// What callers of ITurnNeighbours get while nothing is registered; tests
// derive their fakes from it.
#pragma once

#include "turns/ITurnNeighbours.h"

class TurnNeighboursFallback : public ITurnNeighbours {
 public:
  bool IsLandscapeSetUpDone(TaskObject* pSetUp) override;
  bool GetPracticeRangeWind(float& wind) override;
  bool GetTutorialWind(float& wind) override;
  void ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) override;
  bool HasPracticeRange() override;
  bool IsTutorialWaiting() override;
  bool GetTutorialCredits(uint32_t& credits) override;
  bool IsTutorial3Running() override;
  void UnlockNextTutorial() override;
  void SetCurrentClub(uint32_t club, bool bAnnounce) override;
  uint32_t GetSurfaceDefaultClub(Plob* pPlob) override;
  void WeaponTurnStarted() override;
  void ResetWeaponTurn() override;
  bool CurrentPlobCanFire() override;
  void ResetHeldWeapon(Plob* pPlob) override;
  void PlaceLandscapeWeapons(uint32_t count) override;
  void HideRuvaBall() override;
  bool HasCrateMan() override;
  bool AddNewCrate(uint32_t kind) override;
  void PlaceCrateDrop(uint32_t drop) override;
  void CheckpointTurnStarted() override;
  void HazardsTurnStarted() override;
  void ResetHoleShotData() override;
  void ResetShotData(uint32_t team) override;
  void RuvaScoringPreTurn() override;
  void CheckStartEvents() override;
  bool AreEventBannersIdle() override;
  void UpdateFlagWind(float wind) override;
  bool GetFlagPosition(XVector3& position) override;
  uint32_t GetIntroCameraState() override;
  void BeginIntroFlyOver() override;
  void EnableHudComponent(uint32_t component, bool bOn) override;
  void PushHudState() override;
  void EnableHud(bool bOn) override;
  void PopHudState() override;
  void TrackCurrentPlob() override;
  void SetGameCameraMode(uint32_t mode) override;
  uint32_t GetChallengeTime(uint32_t golfType) override;
  void ShowBriefingBox() override;
  bool IsBriefingOpen() override;
  uint32_t GetBackgroundEvent() override;
  void FinishBackgroundEvent() override;
  void StartBackgroundSuddenDeath(uint32_t time) override;
  void StartSuddenDeathSound() override;
  void PlobSpeech(Plob* pPlob, uint32_t speech) override;
  void ShowCommentary(uint32_t commentary) override;
  void StoreRestartLandscape() override;
  void StartTurnCommon() override;
  void StopCameraFollowing() override;
  void ApplyTeamModifiers(Plob* pPlob) override;
  void ShowLayOfTheLand() override;
  void StartComputerPlayer(Plob* pPlob) override;
  bool AreSkillShotTargetsOpening() override;
  void KillMarkedPlobs() override;
  void ShowDummyBall(Plob* pPlob) override;
  void ResetHazardHits() override;
  void StartAimPreview() override;
  uint32_t GetSurfaceKind(Plob* pPlob) override;
  bool ApplyPendingWeaponUtility(uint32_t id) override;
  void ClearCameraZoomHack() override;
  bool HasWeaponFired() override;
  void ShowReticle() override;
  bool IsInteractiveObjectRunning() override;
  void EnablePlobNameTags(uint32_t plob) override;
  void CopyLandscapeToVideoMemory() override;
  void MarkLandscapeNotCuttable() override;
  void HideLoadingIcon() override;
  void MarkQuickGameEntered() override;
  void SetReturnedAfterGame() override;
  void HideSkillShotTargets() override;
  void UpdateSkillShotTargets() override;

  virtual ~TurnNeighboursFallback() = default;
};
