// What callers of IStats get while nothing is registered; tests derive their
// fakes from it and override what they need.
#pragma once

#include "scoring/api/IStats.h"

// Has no data members, so instances are interchangeable. The only state is the function statics in
// the source file, shared by each instance and by derived classes that do not override the method.
// A derived class that replaces one side of a pair needs to replace the other too: with only
// SetTurnStat overridden, GetTurnStat still returns 0. The override keyword turns a changed
// signature in IStats into a compile error here.
class StatsFallback : public IStats {
 public:
  uint32_t GetTurnStat(uint32_t counter) override;
  uint32_t GetSheepHitCount() override;
  void AddTurnStat(uint32_t counter, uint32_t amount) override;
  void SetTurnStat(uint32_t counter, uint32_t value) override;
  void StartTurnStats() override;
  void EndTurnStats() override;
  void ProcessStatsInput(uint32_t time, uint32_t mask, uint32_t player) override;
  uint32_t GetResultLines(ResultLine* pLines, uint32_t max) override;
  void SetPreviousHighScore(int32_t score) override;
  int32_t GetPreviousHighScore() override;
  void ResetShotEvents(uint32_t team) override;
  void ResetHoleEvents() override;
  void SetShotEvent(uint32_t team, uint32_t bit, bool bOn) override;
  // Takes a float, while GetShotQuality hands back a whole number, so a fake that connects the two
  // has to choose the conversion.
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
  bool IsHoleObjectiveMet(uint32_t kind, uint32_t course, uint32_t hole) override;
  uint32_t GetHoleProgressScore(uint32_t kind, uint32_t course, uint32_t hole) override;
  bool IsHoleFinished(uint32_t course, uint32_t hole) override;
  uint32_t GetCourseCompletionPercentage(uint32_t course) override;
  // bPending is an output. A derived version should set it on each path, as the fallback does,
  // because the caller may pass it in unset.
  bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) override;
  // The value comes first and the hole last. All four are uint32_t, so the compiler accepts
  // swapped arguments without complaint.
  void UpdateHoleProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole) override;
  void UpdateHoleProgressTotal(uint32_t course, uint32_t hole) override;
  void AwardHoleCompleteCredits() override;
  void AwardChallengeCompleteCredits() override;
  void CheckCareerTrophy(uint32_t course) override;
  void CheckSuperCupTrophy() override;
  void CheckChallengeTrophy(uint32_t golfType) override;
  void ResetRecentTrophies() override;
  uint32_t GetNumRecentTrophies() override;
  bool IsTrophyRecent(uint32_t trophy) override;
  uint32_t GetNumTrophiesAwarded() override;
  bool IsTrophyAwarded(uint32_t trophy) override;

  // Virtual, so deleting a derived fake through a StatsFallback pointer runs the derived
  // destructor.
  virtual ~StatsFallback() = default;
};
