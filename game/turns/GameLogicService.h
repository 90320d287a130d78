// GameLogicService: the running game's answers to what areas below it ask
// (IGameLogic): the in-game root and the turn logic, slow motion, the wind, the turn's
// side, timer and team time, the teams' turns, sudden death, the turn
// logic's restart, the creature manager's animation reset, the score
// cards, the team's hole points, the hole progress and the shot banners.
// What the game does not serve yet (the survival map number) keeps the
// interface's fallback answer.
// The program's composition registers Instance() in g_InGame.
#pragma once

#include "turns/api/GameLogicFallback.h"

class GameLogicService final : public GameLogicFallback {
 public:
  static GameLogicService& Instance();

  TaskObject* GetGameLogic() override;
  TaskObject* GetTurnLogic() override;
  bool GetSlowMotion(float* pScale) override;
  float GetWindSpeed() override;
  bool GetTurnSlot(int32_t& slot) override;
  int32_t GetCurrentTimer() override;
  float GetCurrentTeamTime() override;
  // The sum of the kill counts of the side's creatures (the team logic's
  // first team statistic); 0 without a team logic.
  uint32_t GetTeamKills(uint32_t side) override;
  uint32_t GetNumTurns(uint32_t side) override;
  bool HasTurnLogic() override;
  bool IsOutsidePlay() override;
  uint32_t GetTally(uint32_t slot, uint32_t word) override;
  bool IsSuddenDeath() override;
  void RestartTurnLogic() override;
  bool IsBriefingActiveAndVisible() override;
  bool IsBriefingVisible() override;
  // GameLogic::SetSlowMo; nothing without a game logic.
  void SetSlowMo(bool bOn) override;
  void ResetPlobAnims() override;
  void SetPlobAddons() override;
  // PlobNameGenerator::GetRandomName.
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
};
