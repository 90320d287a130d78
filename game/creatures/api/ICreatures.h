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
//
// Reached through g_Creatures; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class CollidableEntity;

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

 protected:
  ~ICreatures() = default;
};

extern GameInterfaceSlot<ICreatures> g_Creatures;
