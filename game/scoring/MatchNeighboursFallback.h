// What callers of IMatchNeighbours get while nothing is registered; tests
// derive their fakes from it and override what they need.
#pragma once

#include "scoring/IMatchNeighbours.h"

class MatchNeighboursFallback : public IMatchNeighbours {
 public:
  bool GetCurrentPickups(uint32_t& coins, uint32_t& gifts) override;
  uint32_t GetNumPlobs() override;
  int32_t GetCurrentPlobId() override;
  uint32_t* GetPlobStats(uint32_t id) override;
  bool HasPlobWalked(uint32_t id) override;
  bool IsPlobInPlay(uint32_t id) override;
  uint32_t GetPlobSpeechBank(uint32_t id) override;
  void PlayPlobSound(uint32_t id, uint32_t sound) override;
  XString GetPlobName(uint32_t id) override;
  uint32_t GetPlobTeam(uint32_t id) override;
  bool HasTeamLogic() override;
  uint32_t GetNumTeams() override;

  virtual ~MatchNeighboursFallback() = default;
};
