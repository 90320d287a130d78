// What callers of ITurnNeighbours get while nothing is registered; tests
// derive their fakes from it.
#pragma once

#include "turns/ITurnNeighbours.h"

class TurnNeighboursFallback : public ITurnNeighbours {
 public:
  void SetCurrentClub(uint32_t club, bool bAnnounce) override;
  uint32_t GetSurfaceDefaultClub(Plob* pPlob) override;
  void WeaponTurnStarted() override;
  void ResetWeaponTurn() override;
  bool CurrentPlobCanFire() override;
  void ResetHeldWeapon(Plob* pPlob) override;
  void PlaceLandscapeWeapons(uint32_t count) override;
  void CheckpointTurnStarted() override;
  void ResetHoleShotData() override;
  void ResetShotData(uint32_t team) override;
  void RuvaScoringPreTurn() override;
  void CheckStartEvents() override;
  bool AreEventBannersIdle() override;
  void UpdateFlagWind(float wind) override;
  bool GetFlagPosition(XVector3& position) override;
  void TrackCurrentPlob() override;
  void SetGameCameraMode(uint32_t mode) override;
  uint32_t GetChallengeTime(uint32_t golfType) override;
  void StartSuddenDeathSound() override;
  void StoreRestartLandscape() override;
  void StartTurnCommon() override;
  void StopCameraFollowing() override;
  void ApplyTeamModifiers(Plob* pPlob) override;
  void KillMarkedPlobs() override;
  void StartAimPreview() override;
  uint32_t GetSurfaceKind(Plob* pPlob) override;
  bool ApplyPendingWeaponUtility(uint32_t id) override;
  void ClearCameraZoomHack() override;
  bool HasWeaponFired() override;
  void ShowReticle() override;
  void CopyLandscapeToVideoMemory() override;
  void MarkLandscapeNotCuttable() override;

  bool CurrentPlobCanFireWeapon(uint32_t id) override;
  float GetChipInExtraTime(bool bGreen) override;
  void ClearAimingDots() override;

  virtual ~TurnNeighboursFallback() = default;
};
