// What callers of IWeaponNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "golf/IWeaponNeighbours.h"

// Overrides the weapon neighbours interface with neutral answers and holds no fields, so one
// shared instance serves all callers and a derived class starts with nothing to set up. A derived
// class replaces single methods and inherits the neutral answer for the rest. The .cpp creates an
// object of this class, so a pure virtual method added to the interface also needs an override
// here, or that object no longer compiles.
class WeaponNeighboursFallback : public IWeaponNeighbours {
 public:
  CollidableEntity* GetCurrentPlob() override;
  float GetPlobCollisionRadius(CollidableEntity* pPlob) override;
  uint32_t GetCurrentPlobTeam() override;
  uint32_t GetCurrentPlobState() override;
  int32_t GetCurrentPlobWeapon() override;
  int32_t GetCurrentWeaponUtilityID() override;
  int32_t GetCurrentPlobUtility() override;
  float GetCurrentPlobAimAngleTarget() override;
  void SetCurrentPlobAimAngle(float degrees) override;
  void SetCurrentPlobFuseSetting(uint32_t seconds) override;
  void PlayCurrentPlobSound(uint32_t sound) override;
  // Returning true promises that damage was written; an override in a derived class has to keep
  // the two together.
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
  float GetCurrentPlobSpinPower() override;
  float GetCurrentPlobShotOffset() override;
  float GetCurrentPlobScale() override;
  uint32_t GetCurrentPlobFlags() override;
  bool IsCurrentPlobHidden() override;
  bool IsCurrentPlobHuman() override;
  BaseMesh* GetCurrentPlobMesh() override;
  void ColourHeldMeshHands(BaseMesh* pMesh) override;
  bool MarkPlobForDeathNear(const XVector3& point, float radius) override;
  bool FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) override;
  void PlayNearestPlobSound(const XVector3& point, uint32_t sound) override;
  // Has two outputs: the result and bPhantom, which is meaningful just when an implementation has
  // set it.
  bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) override;
  void RoundLandedOn(uint32_t team, uint32_t surface, uint32_t lie) override;
  void PushScoringNotification(uint32_t notification) override;
  void AddTurnStat(uint32_t counter) override;
  bool GetFlagPosition(XVector3& position) override;
  void SetCameraZoomLevel(uint32_t level) override;
  bool IsPlobSpeechPlaying() override;
  CollidableEntity* GetNearestPlob(const XVector3& point) override;
  void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) override;
  uint32_t GetCurrentActiveRuvaUtility() override;
  void SetCurrentRuvaUtilityActivity(bool bOn, bool bQuick) override;
  void UpdateFlag(uint32_t time) override;

  // Virtual, so a derived object deleted through a WeaponNeighboursFallback pointer has its own
  // destructor run too.
  virtual ~WeaponNeighboursFallback() = default;
};
