// IScoringNeighbours: what golf scoring and the shot events ask of the
// areas above them or not built yet: the current creature and its team,
// the team logic's turn counts and forfeits, the hole's par, the flag, the
// weapon manager's rounds and club, the course's surfaces and the
// landscape's pixel scale.
//
// Reached through g_ScoringNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

class IScoringNeighbours {
 public:
  // What scoring reads of a golf round (the weapon manager's round in
  // play, its golf ball or its golf mine).
  struct RoundState {
    XVector3 position;
    // Where the round was launched from.
    XVector3 launchPosition;
    uint32_t numBounces = 0;
    // An interactive course object has taken the round in.
    bool enteredInteractiveObject = false;
    bool atRest = false;
    // The round belongs to a computer player's simulation.
    bool simulation = false;
  };
  enum eShotRound : uint32_t { kShotRound_Active = 0, kShotRound_GolfBall = 1, kShotRound_GolfMine = 2 };

  // ---- Creatures and teams -----------------------------------------------
  // The current creature's team index (0 to 3); false without a current
  // creature. Unregistered: false.
  virtual bool GetCurrentPlobTeam(uint32_t& team) = 0;
  // The current creature's position; false without a current creature.
  // Unregistered: false.
  virtual bool GetCurrentPlobPosition(XVector3& position) = 0;
  // Plob::PlaySound(sound, -1, false) on the current creature.
  // Unregistered: nothing is played.
  virtual void PlayCurrentPlobSound(uint32_t sound) = 0;
  // TeamLogic::GetNumTurns(team). Unregistered: 0.
  virtual uint32_t GetNumTurns(uint32_t team) = 0;
  // TeamLogic::IncNumShotsEndedAsForfeit for the team whose turn it is.
  // Unregistered: nothing is counted.
  virtual void IncNumShotsEndedAsForfeitOfCurrentTeam() = 0;

  // ---- Hole and flag -----------------------------------------------------
  // The current hole's par from the score cards. Unregistered: 0 (no par).
  virtual uint32_t GetCurrentHolePar() = 0;
  // The flag of the hole's position; false without a flag. Unregistered:
  // false.
  virtual bool GetFlagPosition(XVector3& position) = 0;
  // RuvaFlag::IsBallInHole. Unregistered: false.
  virtual bool IsFlagBallInHole() = 0;
  // RuvaFlag::SetBallInHole. Unregistered: nothing.
  virtual void SetFlagBallInHole(bool inHole) = 0;

  // ---- Weapons and rounds ------------------------------------------------
  // Whether the weapon manager exists. Unregistered: false.
  virtual bool HasWeaponMan() = 0;
  // Reads the given round (the one in play, the golf ball or the golf
  // mine); false when it does not exist. Unregistered: false.
  virtual bool GetShotRound(eShotRound which, RoundState& state) = 0;
  // WeaponMan's selected club (RuvaClubs numbering). Unregistered: 4, no
  // club.
  virtual uint32_t GetSelectedClub() = 0;

  // ---- Course ------------------------------------------------------------
  // The surface kind of the collision type found at the point (0 fairway
  // to 5 water or out of play); false when none is found. Unregistered:
  // false.
  virtual bool GetSurfaceKindAt(const XVector3& point, uint32_t& kind) = 0;
  // The landscape's horizontal world-to-pixel scale. Unregistered: 1.
  virtual float GetLandscapePixelScaleX() = 0;

 protected:
  ~IScoringNeighbours() = default;
};

extern GameInterfaceSlot<IScoringNeighbours> g_ScoringNeighbours;
