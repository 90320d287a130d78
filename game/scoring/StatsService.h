// StatsService: the scoring area's answer to the other areas (IStats). The
// running statistics manager (StatsMan) serves the areas below them the
// counters of the turn in play and the sheep hits of the shot, and the areas
// above them, which reach the manager only through this service, the turn's
// counters raised and set, the turn's count started and ended, the input step,
// the match's result lines and the survival game's previous best score. The
// areas above reach the scoring's other managers only through this service too:
// the shot events manager (EventsManager) for the teams' shot and hole records,
// the banner manager (EventsSFX) for the shot's banners, the hole introduction,
// the letterbox and the fireworks, the golf scoring manager (RuvaScoringMan)
// for the scoring's notifications, the hole's points and its turn hooks, the
// hole progress service (HoleProgressHelper) for the profile's hole objectives,
// results and credits, and the trophy manager (RuvaTrophyMan) for the trophies.
// Without a manager each answers as the fallback does. The program's
// composition registers Instance() in g_Stats.
#pragma once

#include "scoring/api/StatsFallback.h"

class StatsService final : public StatsFallback {
 public:
  // The program's one service.
  static StatsService& Instance();
  // Instance() while a statistics manager runs, else null: the door for the
  // areas above that do nothing without one.
  static StatsService* Running();
  // Instance() while a shot events manager runs, else null: the door to the
  // shot events for the areas above that do nothing without one.
  static StatsService* Events();
  // Instance() while a golf scoring manager runs, else null: the door to the
  // golf scoring for the areas above that do nothing without one.
  static StatsService* Scoring();
  // Instance() while the hole progress service runs, else null: the door to
  // the hole progress for the areas above that do nothing without it.
  static StatsService* Progress();

  uint32_t GetTurnStat(uint32_t counter) override;
  // The turn's sheep hits (StatsMan::kStatSheepHits): the sheep raise it
  // once for every hit, whether the sheep loses a life or blows up, and the
  // turn's counters are cleared when the turn (and so its one shot) starts.
  uint32_t GetSheepHitCount() override;

  // The running manager's turn counters, turn count, input step, result
  // lines and previous best score; without one, as the fallback.
  void AddTurnStat(uint32_t counter, uint32_t amount) override;
  void SetTurnStat(uint32_t counter, uint32_t value) override;
  void StartTurnStats() override;
  void EndTurnStats() override;
  void ProcessStatsInput(uint32_t time, uint32_t mask, uint32_t player) override;
  uint32_t GetResultLines(ResultLine* pLines, uint32_t max) override;
  void SetPreviousHighScore(int32_t score) override;
  int32_t GetPreviousHighScore() override;

  // The running events manager's shot and hole records; without one, as the
  // fallback.
  void ResetShotEvents(uint32_t team) override;
  void ResetHoleEvents() override;
  void SetShotEvent(uint32_t team, uint32_t bit, bool bOn) override;
  void SetShotQuality(uint32_t team, float power) override;
  uint32_t GetShotQuality(uint32_t team) override;
  uint32_t GetParResult(uint32_t team) override;
  uint32_t GetShotStartSurface(uint32_t team) override;
  void RoundLandedOn(uint32_t team, uint32_t kind, uint32_t value) override;
  void ObjectHit(uint32_t team, bool bFlag) override;
  void SetBlewUpSheep(uint32_t team) override;
  void SetBlewUpCivilian(uint32_t team) override;
  void SetAfterTouched(uint32_t team, bool bOn) override;
  void SetGameEventName(uint32_t team, const char* pName) override;
  void ShotFinished(uint32_t team) override;
  void SetParInformation(uint32_t team, uint32_t club, uint32_t strokes, uint32_t par) override;

  // The running banner manager's (EventsSFX) banners, hole introduction,
  // letterbox and fireworks; without one, as the fallback.
  void CheckForStartEvents() override;
  void CheckForShotExecution() override;
  void CheckForEndEvents() override;
  void EndCurrentEvent() override;
  bool IsShotBannerVisible() override;
  void ShowHoleIntro() override;
  void HideHoleIntro() override;
  void ShowLetterbox(bool bShow) override;
  void StartFireworks() override;
  void StopFireworks() override;
  bool IsLetterboxOut() override;

  // The running golf scoring manager's (RuvaScoringMan) notifications, hole
  // points, challenge counts and turn hooks; without one, as the fallback.
  void PushScoreNotification(uint32_t kind, const XVector3* pPosition) override;
  bool PopScoreNotification(ScoreNotification& out) override;
  void CountBallBounce() override;
  int32_t GetCurrentHolePoints() override;
  int32_t GetCurrentHoleTotal() override;
  uint32_t GetNumChipIns() override;
  uint32_t GetNumBallBounces() override;
  void ScoringPreTurn() override;
  void ScoringBallTravelling() override;
  void ScoringPostTurn() override;
  void ScoringPostHole() override;

  // The hole progress service's (HoleProgressHelper) objectives, results,
  // finished holes and credits; without one, as the fallback.
  bool IsHoleObjectiveMet(uint32_t kind, uint32_t course, uint32_t hole) override;
  uint32_t GetHoleProgressScore(uint32_t kind, uint32_t course, uint32_t hole) override;
  bool IsHoleFinished(uint32_t course, uint32_t hole) override;
  uint32_t GetCourseCompletionPercentage(uint32_t course) override;
  bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) override;
  void UpdateHoleProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole) override;
  void UpdateHoleProgressTotal(uint32_t course, uint32_t hole) override;
  void AwardHoleCompleteCredits() override;
  void AwardChallengeCompleteCredits() override;

  // The trophy manager's (RuvaTrophyMan) checks and its recent and awarded
  // trophies; without one, as the fallback.
  void CheckCareerTrophy(uint32_t course) override;
  void CheckSuperCupTrophy() override;
  void CheckChallengeTrophy(uint32_t golfType) override;
  void ResetRecentTrophies() override;
  uint32_t GetNumRecentTrophies() override;
  bool IsTrophyRecent(uint32_t trophy) override;
  uint32_t GetNumTrophiesAwarded() override;
  bool IsTrophyAwarded(uint32_t trophy) override;
};
