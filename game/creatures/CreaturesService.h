// CreaturesService: the creature manager's answers to the areas below it
// (ICreatures): the running manager's current creature, its place, team and
// aim, the switching off of its golf utility when the ball drops in or
// lands, the sounds and animations the event banners play on it, its
// chosen and running golf utility, each creature by id for the match
// statistics, the first computer creature's pending damage, for the
// physics and the rounds the creatures among the bodies with their size,
// their wake-up near a point and the cushion tweak, the creature nearest a
// point with its speech, and for the held weapon the creatures near its
// target: the one that says a strike's sound, the one marked for death and
// the enemy whose weapons are stolen; the sounds the statistics, the swing
// and the shot play on a creature by id, a creature's own share of a
// bounce, and the creatures a dropped crate keeps clear of. The areas above
// the creatures, which reach the manager only through this service, get the
// creature table (each creature, the current, real and phantom ones, their
// indices, the nearest and those in range, the newly killed, the turn's
// feedback, the gravestone tweaks and the rope in play), drive the turn
// (speech, input, the current creature, weapon choice, damage, poison,
// totems, death marks, sudden death, addons and the practice range's
// creatures) and run the computer player's trials with the phantom. Without
// a manager or a creature of the id it answers as the fallback does. The
// program's composition registers Instance() in g_Creatures.
#pragma once

#include "creatures/api/CreaturesFallback.h"

class Plob;

class CreaturesService final : public CreaturesFallback {
 public:
  // The program's one service.
  static CreaturesService& Instance();
  // Instance() while a creature manager runs, else null: the door for the
  // areas above that do nothing without one.
  static CreaturesService* Running();

  CollidableEntity* GetCurrentPlob() override;
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override;
  bool GetCurrentPlobFacing(XVector3& position, uint32_t& facing) override;
  bool GetCurrentPlobAimAngle(float& degrees) override;
  // Nothing without a current creature.
  void SwitchOffRuvaUtility(bool bAtOnce) override;
  uint32_t GetCurrentRuvaUtility() override;
  uint32_t GetCurrentActiveRuvaUtility() override;
  bool IsRuvaUtilityActive(uint32_t utility) override;
  void PlayCurrentPlobSoundEvent(uint32_t soundEvent) override;
  // Nothing without a current creature or a name; a clip the mesh lacks
  // still stops the creature and puts its weapon away.
  void PlayCurrentPlobAnim(const char* pAnimName) override;
  uint32_t GetNumPlobs() override;
  int32_t GetCurrentPlobId() override;
  uint32_t* GetPlobStats(uint32_t id) override;
  bool IsPlobInPlay(uint32_t id) override;
  // The creature's walked bit (Plob::kFlagWalked).
  bool HasPlobWalked(uint32_t id) override;
  uint32_t GetPlobSpeechBank(uint32_t id) override;
  XString GetPlobName(uint32_t id) override;
  // Plob::PlaySound(sound, its own bank, not forced); nothing without a
  // creature of the id.
  void PlayPlobSound(uint32_t id, uint32_t sound) override;
  uint32_t GetPlobTeam(uint32_t id) override;
  // The manager's creatures in table order: the pending damage of the first
  // one the computer controls.
  bool GetFirstAIPlobPendingDamage(int32_t& damage) override;
  void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) override;
  bool IsPlob(CollidableEntity* pBody) override;
  bool IsBlasted(CollidableEntity* pBody) override;
  float GetPlobCushionMineCoef() override;
  // The manager's tweaks on a creature's bounce: x times
  // "BackFlipHorizontalCoef" while its jump mark (kFlag2Jumped) is up, the
  // whole velocity times "FallingBounceCoef" while it is Falling; nothing
  // for a body that is no creature or without a manager.
  void AdjustPlobBounce(CollidableEntity* pPlob, XVector3& velocity) override;
  // The x of each creature of the table that is active (kFlagActive), in
  // table order, at most max.
  uint32_t GetDropObstacleCreatures(float* pX, uint32_t max) override;
  // The creature's collision radius; 0 for a body that is no creature.
  float GetPlobCollisionRadius(CollidableEntity* pPlob) override;
  bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) override;
  // PlobMan::GetNearestPlob and IsPlobSpeechPlaying; null and false
  // without a creature manager.
  CollidableEntity* GetNearestPlob(const XVector3& point) override;
  bool IsPlobSpeechPlaying() override;
  // Plob::PlayRandomSound from the creature's own bank, not forced; nothing
  // for a body that is no creature of the manager's table.
  void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) override;
  // The creature nearest the point (PlobMan::GetNearestPlob) says the sound
  // from its own bank, not forced; nothing without a creature manager or an
  // active creature.
  void PlayNearestPlobSound(const XVector3& point, uint32_t sound) override;
  // Among the manager's creatures that are active and visible (kFlagActive
  // and kFlagVisible) within the radius of the point (squared distance not
  // above the radius squared), the nearest (the first on a tie) whose death
  // mark is 0 is marked (SetMarkedForDeath(1)) and sound 66 of bank 18
  // plays; false when there is none.
  bool MarkPlobForDeathNear(const XVector3& point, float radius) override;
  // Among the same creatures, the nearest whose team is not the current
  // creature's: its team; false when there is none or no current creature.
  bool FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) override;

  // The running manager's creature table, turn and trials, each as the
  // manager answers and does it; without a manager as the fallback.
  Plob* GetPlob(uint32_t id) override;
  Plob* GetCurrentPlobOrPhantom() override;
  Plob* GetRealPlob() override;
  Plob* GetPhantomPlob() override;
  int32_t GetPlobIndex(const Plob* pPlob) override;
  int32_t GetCurrentPlobIndex() override;
  Plob* FindNearestPlob(const XVector3& point) override;
  Plob** GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude) override;
  int32_t GetFirstNewlyKilledPlobIndex() override;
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
  uint32_t StartPlobInputTest(uint32_t mode, PlobSimData* pSim) override;
  void UpdatePlobInputTest() override;
  void StopPlobInputTest(uint32_t mode) override;
  void EndPlobInputTest(uint32_t mode) override;
  void StartRuvaPlobInputTest(PlobSimData* pSim) override;
  void UpdateRuvaPlobInputTest() override;
  void EndRuvaPlobInputTest() override;
  void StartPlobBlastTest(Plob* pPlob, const XVector3& push) override;
  bool UpdatePlobBlastTest(XVector3& out) override;
  void ActivatePhantomRope() override;
  void SuspendPhantomRope() override;
  void StartPlobRopeTest(const XVector3& point) override;
  void UpdatePlobRopeTest() override;
  void EndPlobRopeTest() override;

  // The creature of the running creature manager (its table or its
  // phantom) that is the body; null for any other body.
  static Plob* FindBody(const CollidableEntity* pBody);

 private:
  // The running manager's creature of the id, or null.
  static Plob* FindPlob(uint32_t id);
};
