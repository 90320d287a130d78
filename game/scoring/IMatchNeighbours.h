// IMatchNeighbours: what the hole progress and the match statistics ask of
// the subsystems above them: the course hazards' pickups of the game, the
// creature manager's creatures with their statistics totals, names and
// sounds, and the teams.
//
// Reached through g_MatchNeighbours; each method says what a caller gets
// while nothing is registered.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "base/GameInterfaceSlot.h"

class IMatchNeighbours {
 public:
  // ---- Hole progress -----------------------------------------------------
  // HazardsMan::GetCurrentPickups: the coins and gifts collected in this
  // game; false when no hazard manager exists. Unregistered: false, none.
  virtual bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) = 0;

  // ---- Creatures ---------------------------------------------------------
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
  // Plob::PlaySound(sound, -1, false) on the creature. Unregistered:
  // nothing plays.
  virtual void PlayPlobSound(uint32_t id, uint32_t sound) = 0;
  // The creature's name and its team (game slot). Unregistered: empty, 0.
  virtual XString GetPlobName(uint32_t id) = 0;
  virtual uint32_t GetPlobTeam(uint32_t id) = 0;

  // ---- Teams -------------------------------------------------------------
  // Whether the team logic exists, and its number of teams. Unregistered:
  // no team logic, 0 teams.
  virtual bool HasTeamLogic() = 0;
  virtual uint32_t GetNumTeams() = 0;
};

extern GameInterfaceSlot<IMatchNeighbours> g_MatchNeighbours;
