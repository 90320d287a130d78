// What callers of ICreatures get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "creatures/api/ICreatures.h"

// Overrides every pure virtual method of ICreatures, so it can be instantiated and a fake need
// only replace the calls its test cares about. A method added to the interface has to be
// overridden here too, or this class and its fakes turn abstract. It declares no fields, so a fake
// that must remember calls brings its own state. The destructor is not virtual: destroy a fake as
// its own type, not through a pointer to this class.
class CreaturesFallback : public ICreatures {
 public:
  CollidableEntity* GetCurrentPlob() override;
  // The interface promises only the false result, so a caller tests it before reading position or
  // team.
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override;
  bool GetCurrentPlobFacing(XVector3& position, uint32_t& facing) override;
  bool GetCurrentPlobAimAngle(float& degrees) override;
  void SwitchOffRuvaUtility(bool bAtOnce) override;
  // None is 7 here, not 0, so a caller testing for "no utility" compares with 7.
  uint32_t GetCurrentRuvaUtility() override;
  uint32_t GetCurrentActiveRuvaUtility() override;
  bool IsRuvaUtilityActive(uint32_t utility) override;
  void PlayCurrentPlobSoundEvent(uint32_t soundEvent) override;
  void PlayCurrentPlobAnim(const char* pAnimName) override;
  // With a count of 0, a loop over ids 0 to n - 1 never enters its body.
  uint32_t GetNumPlobs() override;
  // Test for -1 before passing the id on: the methods by id take uint32_t, where -1 becomes
  // 4294967295.
  int32_t GetCurrentPlobId() override;
  uint32_t* GetPlobStats(uint32_t id) override;
  bool HasPlobWalked(uint32_t id) override;
  bool IsPlobInPlay(uint32_t id) override;
  uint32_t GetPlobSpeechBank(uint32_t id) override;
  // Plays nothing; logs once that no area plays the sound.
  void PlayPlobSound(uint32_t id, uint32_t sound) override;
  XString GetPlobName(uint32_t id) override;
  uint32_t GetPlobTeam(uint32_t id) override;
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
  void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) override;
  bool IsPlob(CollidableEntity* pBody) override;
  bool IsBlasted(CollidableEntity* pBody) override;
  float GetPlobCollisionRadius(CollidableEntity* pPlob) override;
  bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) override;
  // Leaves the velocity; logs once that no area answers.
  void AdjustPlobBounce(CollidableEntity* pPlob, XVector3& velocity) override;
  float GetPlobCushionMineCoef() override;
  // Only the first entries of pX, up to the returned count, hold positions; with 0, none may be
  // read.
  uint32_t GetDropObstacleCreatures(float* pX, uint32_t max) override;
  CollidableEntity* GetNearestPlob(const XVector3& point) override;
  bool IsPlobSpeechPlaying() override;
  void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) override;
  // Play nothing, mark no creature and find none; each logs once that no
  // area answers it.
  void PlayNearestPlobSound(const XVector3& point, uint32_t sound) override;
  bool MarkPlobForDeathNear(const XVector3& point, float radius) override;
  bool FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) override;
  Plob* GetPlob(uint32_t id) override;
  Plob* GetCurrentPlobOrPhantom() override;
  Plob* GetRealPlob() override;
  Plob* GetPhantomPlob() override;
  int32_t GetPlobIndex(const Plob* pPlob) override;
  int32_t GetCurrentPlobIndex() override;
  Plob* FindNearestPlob(const XVector3& point) override;
  // The null list goes with a count of 0, so a caller bounds its loop by count and never touches
  // the pointer.
  Plob** GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude) override;
  int32_t GetFirstNewlyKilledPlobIndex() override;
  // The answer is 1, the same as with no current creature, unlike the zeros of the other counts
  // and ids.
  uint32_t GetPlobFeedback() override;
  bool GetGraveTweaks(float& mass, float& restitution) override;
  TaskObject* GetNinjaRope() override;
  void PlayPlobSpeech(uint32_t bank, uint32_t index, bool bForce) override;
  void StopPlobSpeech() override;
  void ProcessPlobInput(uint32_t time, uint32_t mask, uint32_t player) override;
  void SetCurrentPlob(uint32_t index) override;
  void SetPendingWeaponUtility(int32_t id) override;
  bool ApplyPendingWeaponUtility() override;
  void ProcessMarkedForDeath() override;
  void ActivateSuddenDeath() override;
  void ApplyPendingDamage() override;
  void AppendPoisonDamage() override;
  void ApplyTotemEffects() override;
  void SetPlobAddons() override;
  void ResetPlobAnims() override;
  Plob* CreateDummyPlob() override;
  void RemoveDummyPlobs() override;
  void StartPhantomPlobTest(Plob* pBase, bool bCollide) override;
  void ActivatePhantomPlob() override;
  void SuspendPhantomPlob() override;
  void EndPhantomPlobTest() override;
  // Here 1 is the refusal, not success: a caller that gets it has no trial to update.
  uint32_t StartPlobInputTest(uint32_t mode, PlobSimData* pSim) override;
  void UpdatePlobInputTest() override;
  void StopPlobInputTest(uint32_t mode) override;
  void EndPlobInputTest(uint32_t mode) override;
  void StartRuvaPlobInputTest(PlobSimData* pSim) override;
  void UpdateRuvaPlobInputTest() override;
  void EndRuvaPlobInputTest() override;
  void StartPlobBlastTest(Plob* pPlob, const XVector3& push) override;
  // True means settled, so a caller stepping the trial until it settles stops after its first
  // update; false would keep it stepping.
  bool UpdatePlobBlastTest(XVector3& out) override;
  void ActivatePhantomRope() override;
  void SuspendPhantomRope() override;
  void StartPlobRopeTest(const XVector3& point) override;
  void UpdatePlobRopeTest() override;
  void EndPlobRopeTest() override;
};
