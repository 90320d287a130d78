// What callers of IGameLogic get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "turns/api/IGameLogic.h"

// Overrides every method of IGameLogic, which is what allows it to be instantiated and lets a
// derived class replace just a few answers. A pure virtual added to the interface needs a body
// here too, or the fallback object no longer compiles.
class GameLogicFallback : public IGameLogic {
 public:
  TaskObject* GetGameLogic() override;
  TaskObject* GetTurnLogic() override;
  bool GetSlowMotion(float* pScale) override;
  float GetWindSpeed() override;
  // A false result leaves slot unset, so callers need to test it before using the slot as an
  // index.
  bool GetTurnSlot(int32_t& slot) override;
  int32_t GetCurrentTimer() override;
  float GetCurrentTeamTime() override;
  uint32_t GetTeamKills(uint32_t side) override;
  uint32_t GetNumTurns(uint32_t side) override;
  bool HasTurnLogic() override;
  bool IsOutsidePlay() override;
  uint32_t GetTally(uint32_t slot, uint32_t word) override;
  bool IsSuddenDeath() override;
  void RestartTurnLogic() override;
  bool IsBriefingActiveAndVisible() override;
  bool IsBriefingVisible() override;
  void SetSlowMo(bool bOn) override;
  void ResetPlobAnims() override;
  void SetPlobAddons() override;
  XString GetRandomPlobName() override;
  void ResetScoreCard(uint32_t card, bool bClearNames) override;
  uint32_t GetNumPlayersInScoreCard(uint32_t card) override;
  void SetScoreCardPlayerName(uint32_t card, uint32_t player, const XString& name) override;
  void CreateCustomGameScoreCard(uint32_t teams) override;
  uint32_t GetStrokes(uint32_t card, uint32_t slot, uint32_t hole) override;
  uint32_t GetTeamHolePoints() override;
  bool IsHoleFinished(uint32_t course, uint32_t hole) override;
  bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) override;
  bool IsUnlocked(uint32_t type, uint32_t course, uint32_t hole) override;
  uint32_t GetProgressScore(uint32_t kind, uint32_t course, uint32_t hole) override;
  bool IsShotBannerVisible() override;
  void EndCurrentEvent() override;

  // The interface's destructor is protected and not virtual, so nothing can be deleted through an
  // IGameLogic pointer. Being virtual here, it lets a derived object be deleted correctly through
  // a GameLogicFallback pointer.
  virtual ~GameLogicFallback() = default;
};
