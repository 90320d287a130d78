// MatchNeighboursService: the creatures' and teams' side of
// IMatchNeighbours, the interface the hole progress and the match
// statistics reach them through. It forwards to the running creature
// manager (PlobMan::c_pTheInstance) and team logic
// (TeamLogic::c_pTheInstance); without them it answers as an unregistered
// interface does, and what neither serves yet (the hazards' pickups, the
// creature's walked bit and sounds) keeps the
// interface's fallback until its owner lands. The program's composition
// registers Instance() in g_MatchNeighbours.
#pragma once

#include "scoring/MatchNeighboursFallback.h"

class Plob;

class MatchNeighboursService : public MatchNeighboursFallback {
 public:
  // The program's one service.
  static MatchNeighboursService& Instance();

  uint32_t GetNumPlobs() override;
  int32_t GetCurrentPlobId() override;
  uint32_t* GetPlobStats(uint32_t id) override;
  bool IsPlobInPlay(uint32_t id) override;
  // The creature's walked bit (Plob::kFlagWalked); false for an id without
  // a creature.
  bool HasPlobWalked(uint32_t id) override;
  uint32_t GetPlobSpeechBank(uint32_t id) override;
  XString GetPlobName(uint32_t id) override;
  uint32_t GetPlobTeam(uint32_t id) override;
  bool HasTeamLogic() override;
  uint32_t GetNumTeams() override;

 private:
  static Plob* FindPlob(uint32_t id);
};
