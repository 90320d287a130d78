// ICreatures: what the areas below the creatures ask of the creature
// manager: the current creature (its body, its place and team, its aim),
// the golf utility it chose and runs, the reactions the event banners play
// on it, every creature by id with its statistics totals, name, team and
// speech, the bodies that are creatures with their size and share of a
// bounce, and the creatures near a point that a round speaks to, marks or
// looks for. The physics, the match statistics, the event banners, golf
// scoring, the cameras, the checkpoints, the club power meter, the flag of
// the hole, the rounds and the held weapon ask it. What the held weapon and
// the weapon manager ask of the current creature alone is ICurrentPlob.
// The areas above the creatures (the computer player, the turns, the
// lessons, the rounds, the course's objects, the HUD, the backgrounds and
// the screens) drive the creature table through it too: the creatures
// themselves, the turn's input, weapon choice and damage, the speech, and
// the computer player's trials with the phantom creature.
//
// Reached through g_Creatures; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;
class Plob;
class TaskObject;
struct PlobSimData;

class ICreatures {
 public:
  // PlobMan::GetCurrentPlob of the running creature manager. Unregistered:
  // null, no current creature.
  virtual CollidableEntity* GetCurrentPlob() = 0;
  // The current creature's position and team (m_uTeam); false without a
  // creature manager or a current creature. Unregistered: false, no
  // creature.
  virtual bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) = 0;
  // The current creature's position and facing (m_eFacing: 0 left, 1
  // right); false without a creature manager or a current creature.
  // Unregistered: false, no creature.
  virtual bool GetCurrentPlobFacing(XVector3& position, uint32_t& facing) = 0;
  // The current creature's aim angle m_fAimAngle in degrees; false without
  // a current creature. Unregistered: false.
  virtual bool GetCurrentPlobAimAngle(float& degrees) = 0;
  // Plob::SetRuvaUtilityActivity(false, bAtOnce) on the current creature:
  // its running golf utility stops, at once (the ball dropping in) or by
  // its own ending (the ball landing or splashing with the parachute open).
  // Unregistered: nothing, no utility runs.
  virtual void SwitchOffRuvaUtility(bool bAtOnce) = 0;
  // The running current creature's chosen golf utility (m_eRuvaUtility)
  // and its running one (Plob::GetCurrentActiveRuvaUtility), 7 for none.
  // Unregistered: 7.
  virtual uint32_t GetCurrentRuvaUtility() = 0;
  virtual uint32_t GetCurrentActiveRuvaUtility() = 0;
  // Plob::IsRuvaUtilityActive on the running current creature.
  // Unregistered: false.
  virtual bool IsRuvaUtilityActive(uint32_t utility) = 0;
  // Plob::PlaySoundEvent on the current creature. Unregistered: nothing is
  // played.
  virtual void PlayCurrentPlobSoundEvent(uint32_t soundEvent) = 0;
  // Stops the current creature's animation, hides its held weapon and plays
  // the named animation once on its mesh. Unregistered: nothing is played.
  virtual void PlayCurrentPlobAnim(const char* pAnimName) = 0;

  // ---- Creatures by id ---------------------------------------------------
  // PlobMan's creature count (ids 0 to n - 1). Unregistered: 0, no
  // creature manager.
  virtual uint32_t GetNumPlobs() = 0;
  // PlobMan::GetCurrentPlob's id, -1 without one (the phantom creature
  // counts as none). Unregistered: -1.
  virtual int32_t GetCurrentPlobId() = 0;
  // The 31 statistics totals (Plob::m_Stats) of a creature, writable; null
  // for an id without a creature. Unregistered: null.
  virtual uint32_t* GetPlobStats(uint32_t id) = 0;
  // Whether the creature's walk flag is set; whether it is still in play.
  // Unregistered: false.
  virtual bool HasPlobWalked(uint32_t id) = 0;
  virtual bool IsPlobInPlay(uint32_t id) = 0;
  // The creature's speech bank (m_uSpeechBank). Unregistered: 12, the bank
  // that says nothing.
  virtual uint32_t GetPlobSpeechBank(uint32_t id) = 0;
  // Plob::PlaySound(sound, -1, false) on the creature: the statistics'
  // result sounds, the swing's overdrive and mishit sounds and the current
  // creature's speech when it fires or its ball drowns. Unregistered:
  // nothing is played, which the fallback says once in the log.
  virtual void PlayPlobSound(uint32_t id, uint32_t sound) = 0;
  // The creature's name and its team (game slot). Unregistered: empty, 0.
  virtual XString GetPlobName(uint32_t id) = 0;
  virtual uint32_t GetPlobTeam(uint32_t id) = 0;
  // The creatures in table order: the pending damage of the first one the
  // computer controls; false when none is. Unregistered: false.
  virtual bool GetFirstAIPlobPendingDamage(int32_t& damage) = 0;

  // ---- Creatures as bodies -----------------------------------------------
  // PlobMan::ProdNearbyPlobs: wakes the creatures near the point (pPlob,
  // when it is a creature, and the flag as the manager does).
  // Unregistered: nothing, no creatures exist.
  virtual void ProdNearbyPlobs(const XVector3& point, float radius, CollidableEntity* pPlob, bool bFlag) = 0;
  // Whether the body is one of the creature manager's creatures (its
  // phantom included), and such a creature in the state Blasted.
  // Unregistered: false.
  virtual bool IsPlob(CollidableEntity* pBody) = 0;
  virtual bool IsBlasted(CollidableEntity* pBody) = 0;
  // Plob::GetCollisionRadius of a creature of the manager's table or of the
  // current creature; 0 for any other body. Unregistered: 0.
  virtual float GetPlobCollisionRadius(CollidableEntity* pPlob) = 0;
  // Whether the body is a creature of the manager's table or the current
  // creature, of a computer team (Plob::IsAI), with its phantom flag.
  // Unregistered: false, no creature is.
  virtual bool IsComputerPlob(CollidableEntity* pBody, bool& bPhantom) = 0;
  // A creature's own share of a bounce: "BackFlipHorizontalCoef" on x
  // after its jump, "FallingBounceCoef" while it falls. Unregistered: the
  // velocity stays as it is, which the fallback says once in the log.
  virtual void AdjustPlobBounce(CollidableEntity* pPlob, XVector3& velocity) = 0;
  // The creature tweak "PlobCushionMineCoef" of the running creature
  // manager. Unregistered: 1.0.
  virtual float GetPlobCushionMineCoef() = 0;
  // The x positions of the living creatures, which a dropped crate keeps
  // clear of; at most `max`; their count. Unregistered: 0, which the
  // fallback says once in the log.
  virtual uint32_t GetDropObstacleCreatures(float* pX, uint32_t max) = 0;

  // ---- Creatures near a point --------------------------------------------
  // PlobMan::GetNearestPlob: the active creature nearest to the point.
  // Unregistered: null, no creature.
  virtual CollidableEntity* GetNearestPlob(const XVector3& point) = 0;
  // PlobMan::IsPlobSpeechPlaying. Unregistered: false, no creature speaks.
  virtual bool IsPlobSpeechPlaying() = 0;
  // Plob::PlayRandomSound on a creature of the manager's table: one of the
  // sounds from its own speech bank, not forced; nothing for any other
  // body. Unregistered: nothing is said.
  virtual void PlayPlobRandomSound(CollidableEntity* pPlob, const uint32_t* pSounds, uint32_t count) = 0;
  // The creature nearest to the point (GetNearestPlob) says the sound from
  // its own speech bank, not forced. Unregistered: nothing is said, which
  // the fallback says once in the log.
  virtual void PlayNearestPlobSound(const XVector3& point, uint32_t sound) = 0;
  // Among the active, visible creatures within the radius of the point, the
  // nearest one not yet marked is marked for death with sound 66 of bank
  // 18; false when none is. Unregistered: false, which the fallback says
  // once in the log.
  virtual bool MarkPlobForDeathNear(const XVector3& point, float radius) = 0;
  // The nearest active, visible creature of another team than the current
  // creature's within the radius: its team index; false when none is.
  // Unregistered: false, which the fallback says once in the log.
  virtual bool FindEnemyPlobTeamNear(const XVector3& point, float radius, uint32_t& team) = 0;

  // ---- The creature table, for the areas above the creatures -------------
  // PlobMan::GetPlob: the creature of the id (no test against the count,
  // only the table's 16). Unregistered: null.
  virtual Plob* GetPlob(uint32_t id) = 0;
  // PlobMan::GetCurrentPlob: the phantom while it stands in for the current
  // creature, otherwise the current creature. Unregistered: null.
  virtual Plob* GetCurrentPlobOrPhantom() = 0;
  // PlobMan::GetRealPlob, the current creature itself, and
  // PlobMan::GetPhantom, the hidden creature of the computer player's
  // trials. Unregistered: null.
  virtual Plob* GetRealPlob() = 0;
  virtual Plob* GetPhantomPlob() = 0;
  // PlobMan::GetPlobIndex and GetCurrentIndex. Unregistered: -1.
  virtual int32_t GetPlobIndex(const Plob* pPlob) = 0;
  virtual int32_t GetCurrentPlobIndex() = 0;
  // PlobMan::GetNearestPlob as the creature. Unregistered: null.
  virtual Plob* FindNearestPlob(const XVector3& point) = 0;
  // PlobMan::GetPlobsInRange: the manager's list of the active creatures
  // in range, overwritten by each call. Unregistered: null, a count of 0.
  virtual Plob** GetPlobsInRange(const XVector3& point, float radius, uint32_t& count, const Plob* pExclude) = 0;
  // PlobMan::GetFirstNewlyKilledPlobIndex. Unregistered: -1, none.
  virtual int32_t GetFirstNewlyKilledPlobIndex() = 0;
  // PlobMan::GetPlobFeedback, what the turn logic reads of the current
  // creature. Unregistered: 1, as with no current creature.
  virtual uint32_t GetPlobFeedback() = 0;
  // The creature tweaks "GraveMass" and "GraveRestitution"; false without
  // a creature manager. Unregistered: false.
  virtual bool GetGraveTweaks(float& mass, float& restitution) = 0;
  // PlobMan::GetNinjaRope: the rope in play (the phantom's during a rope
  // trial). Unregistered: null.
  virtual TaskObject* GetNinjaRope() = 0;

  // ---- The turn's creatures ------------------------------------------------
  // PlobMan::PlayPlobSpeech and StopPlobSpeech. Unregistered: nothing is
  // said or stopped.
  virtual void PlayPlobSpeech(uint32_t bank, uint32_t index, bool bForce) = 0;
  virtual void StopPlobSpeech() = 0;
  // PlobMan::ProcessInput: the turn's input to the manager's pad and the
  // current creature. Unregistered: nothing.
  virtual void ProcessPlobInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // PlobMan::SetCurrentPlob. Unregistered: nothing.
  virtual void SetCurrentPlob(uint32_t index) = 0;
  // PlobMan::SetPendingWeaponUtility and ApplyPendingWeaponUtility (whether
  // the current creature took it). Unregistered: nothing, false.
  virtual void SetPendingWeaponUtility(int32_t id) = 0;
  virtual bool ApplyPendingWeaponUtility() = 0;
  // The manager's turn effects: PlobMan::ProcessMarkedForDeath,
  // ActivateSuddenDeath, ApplyPendingDamage, AppendPoisonDamage and
  // ApplyTotemEffects. Unregistered: nothing.
  virtual void ProcessMarkedForDeath() = 0;
  virtual void ActivateSuddenDeath() = 0;
  virtual void ApplyPendingDamage() = 0;
  virtual void AppendPoisonDamage() = 0;
  virtual void ApplyTotemEffects() = 0;
  // PlobMan::SetPlobAddons (hats and skins) and ResetPlobAnims.
  // Unregistered: nothing.
  virtual void SetPlobAddons() = 0;
  virtual void ResetPlobAnims() = 0;
  // PlobMan::CreateDummyPlob and RemoveDummyPlobs, the practice range's
  // creatures. Unregistered: null, nothing.
  virtual Plob* CreateDummyPlob() = 0;
  virtual void RemoveDummyPlobs() = 0;

  // ---- The computer player's trials with the phantom creature ------------
  // PlobMan's phantom, input, golf walk, blast and rope trials, as the
  // manager runs them. Unregistered: nothing runs; a start of an input
  // trial answers 1 (it cannot start) and a blast trial's update true (it
  // has settled).
  virtual void StartPhantomPlobTest(Plob* pBase, bool bCollide) = 0;
  virtual void ActivatePhantomPlob() = 0;
  virtual void SuspendPhantomPlob() = 0;
  virtual void EndPhantomPlobTest() = 0;
  virtual uint32_t StartPlobInputTest(uint32_t mode, PlobSimData* pSim) = 0;
  virtual void UpdatePlobInputTest() = 0;
  virtual void StopPlobInputTest(uint32_t mode) = 0;
  virtual void EndPlobInputTest(uint32_t mode) = 0;
  virtual void StartRuvaPlobInputTest(PlobSimData* pSim) = 0;
  virtual void UpdateRuvaPlobInputTest() = 0;
  virtual void EndRuvaPlobInputTest() = 0;
  virtual void StartPlobBlastTest(Plob* pPlob, const XVector3& push) = 0;
  virtual bool UpdatePlobBlastTest(XVector3& out) = 0;
  virtual void ActivatePhantomRope() = 0;
  virtual void SuspendPhantomRope() = 0;
  virtual void StartPlobRopeTest(const XVector3& point) = 0;
  virtual void UpdatePlobRopeTest() = 0;
  virtual void EndPlobRopeTest() = 0;

 protected:
  ~ICreatures() = default;
};

extern GameInterfaceSlot<ICreatures> g_Creatures;
