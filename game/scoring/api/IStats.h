// IStats: what the other areas ask of the match statistics and of the shot's
// events. The areas below scoring read the counters of the turn in play: the
// physics (a body gets no lift once either of two of the turn's counters is
// raised) and the golf camera (the sheep hits of the shot). The areas above it
// (the creatures, the golf rounds and weapons, the course's objects, the battle
// rounds, the golf HUD, the scorecard, the turn logic and the results screen)
// raise and set the turn's counters, start and end the turn's count, take the
// match's result lines and keep the survival game's previous best score; and
// report to and read the teams' shot and hole records: the swing, the landings,
// the objects hit, the holing and the shot's end. The HUD, the golf rounds, the
// scorecard and the turn logic drive the event banners: the shot's banners, the
// hole introduction, the replay's letterbox and the fireworks. The course's
// objects, the golf rounds, the golf HUD, the scorecard and the turn logic
// award and take the golf scoring's notifications, read the hole's points and
// call the scoring's turn hooks. The HUD, the scorecard, the screens and the
// turn logic read and update the profile's hole progress and pay its credits.
// The scorecard, the screens and the turn logic check and read the trophies.
//
// Reached through g_Stats from below, and by the areas above through the
// serving StatsService itself; each method says what a caller gets while
// nothing is registered.
#pragma once

#include <cstdint>

#include "XMath/XVector3.h"
#include "base/GameInterfaceSlot.h"

struct ResultLine;

// A golf scoring notification as the score display takes it: the kind
// (RuvaScoringMan::eNotification), where it was awarded (the zero vector
// for none) and its points.
struct ScoreNotification {
  uint32_t m_uKind = 0;
  XVector3 m_Position{0.0f, 0.0f, 0.0f};
  int32_t m_iPoints = 0;
};

class IStats {
 public:
  // StatsMan::GetTurnStat of the running statistics manager: the turn's
  // counter, 0 for a counter it does not keep or without a manager.
  // Unregistered: 0.
  virtual uint32_t GetTurnStat(uint32_t counter) = 0;
  // The sheep hits of the current shot, which the golf camera zooms in on
  // in the replay. Unregistered: 0, which the fallback says once in the
  // log.
  virtual uint32_t GetSheepHitCount() = 0;

  // ---- The statistics manager, for the areas above it ---------------------
  // StatsMan::AddTurnStat and SetTurnStat: the turn's counter raised by an
  // amount, or set; a counter the manager does not keep takes no write.
  // Unregistered: nothing.
  virtual void AddTurnStat(uint32_t counter, uint32_t amount) = 0;
  virtual void SetTurnStat(uint32_t counter, uint32_t value) = 0;
  // StatsMan::StartNewTurn (the turn's counters cleared) and EndCurrentTurn
  // (the turn's counters added to the creatures' totals). Unregistered:
  // nothing.
  virtual void StartTurnStats() = 0;
  virtual void EndTurnStats() = 0;
  // The statistics manager's part of the turn logic's input step
  // (StatsMan::ProcessInput). Unregistered: nothing.
  virtual void ProcessStatsInput(uint32_t time, uint32_t mask, uint32_t player) = 0;
  // StatsMan::GetStats: the awards worked out and the match's result lines
  // copied into pLines, at most `max` of them; the number copied, 0 (and no
  // line written) when the manager has more than `max`. Unregistered: 0.
  virtual uint32_t GetResultLines(ResultLine* pLines, uint32_t max) = 0;
  // The survival theme's previous best score, kept for the results screen.
  // Unregistered: nothing, and 0.
  virtual void SetPreviousHighScore(int32_t score) = 0;
  virtual int32_t GetPreviousHighScore() = 0;

  // ---- The shot events manager, for the areas above it --------------------
  // Each takes a team, which the events manager checks (0 to 3; another is
  // ignored with a line in the log, and read as 0).
  // EventsManager::ResetShotData (the team's shot record cleared at a turn's
  // start) and ResetHoleData (every team's hole record cleared at a hole's
  // start). Unregistered: nothing.
  virtual void ResetShotEvents(uint32_t team) = 0;
  virtual void ResetHoleEvents() = 0;
  // EventsManager::Set: one of the team's event bits set or cleared.
  // Unregistered: nothing.
  virtual void SetShotEvent(uint32_t team, uint32_t bit, bool bOn) = 0;
  // EventsManager::SetShotQuality: the swing's output power rated, with its
  // notification and sound. Unregistered: nothing.
  virtual void SetShotQuality(uint32_t team, float power) = 0;
  // The rating of the team's swing (EventsManager::eShotQuality).
  // Unregistered: 0, unknown.
  virtual uint32_t GetShotQuality(uint32_t team) = 0;
  // The par result of the team's hole (EventsManager::eParResult).
  // Unregistered: 0, none.
  virtual uint32_t GetParResult(uint32_t team) = 0;
  // The surface kind the team's shot started from (the record's start
  // surface). Unregistered: 5, no surface.
  virtual uint32_t GetShotStartSurface(uint32_t team) = 0;
  // EventsManager::RoundLandedOn: the team's ball landed on a surface kind
  // with a lie value. Unregistered: nothing.
  virtual void RoundLandedOn(uint32_t team, uint32_t kind, uint32_t value) = 0;
  // EventsManager::ObjectHit: the team's ball set off a hazard or an object,
  // counted as a first or a second kind by the flag. Unregistered: nothing.
  virtual void ObjectHit(uint32_t team, bool bFlag) = 0;
  // The team blew up a sheep, or a civilian. Unregistered: nothing.
  virtual void SetBlewUpSheep(uint32_t team) = 0;
  virtual void SetBlewUpCivilian(uint32_t team) = 0;
  // The team's shot used after-touch. Unregistered: nothing.
  virtual void SetAfterTouched(uint32_t team, bool bOn) = 0;
  // The course object's event to show for the team
  // (EventsManager::SetGameEventZymName). Unregistered: nothing.
  virtual void SetGameEventName(uint32_t team, const char* pName) = 0;
  // EventsManager::ShotFinished: the team's shot is over. Unregistered:
  // nothing.
  virtual void ShotFinished(uint32_t team) = 0;
  // EventsManager::SetParInformation: the team holed its ball with a club
  // in a number of strokes on a hole of a par. Unregistered: nothing.
  virtual void SetParInformation(uint32_t team, uint32_t club, uint32_t strokes, uint32_t par) = 0;

  // ---- The event banners, for the areas above them --------------------------
  // EventsSFX's banners chosen at the three moments of a shot: about to
  // start, the swing struck and the shot ended (or the ball holed); and the
  // banner on screen ended at once. Unregistered: nothing.
  virtual void CheckForStartEvents() = 0;
  virtual void CheckForShotExecution() = 0;
  virtual void CheckForEndEvents() = 0;
  virtual void EndCurrentEvent() = 0;
  // The shot's banner is on screen. Unregistered: false.
  virtual bool IsShotBannerVisible() = 0;
  // The hole introduction shown and hidden, the replay's letterbox bars
  // slid in (true) or out, and the fireworks started and stopped.
  // Unregistered: nothing.
  virtual void ShowHoleIntro() = 0;
  virtual void HideHoleIntro() = 0;
  virtual void ShowLetterbox(bool bShow) = 0;
  virtual void StartFireworks() = 0;
  virtual void StopFireworks() = 0;
  // The letterbox bars are out of the screen and still (also without a
  // banner manager). Unregistered: true.
  virtual bool IsLetterboxOut() = 0;

  // ---- The golf scoring, for the areas above it ------------------------------
  // RuvaScoringMan::PushNotification: a notification of the kind awarded at
  // the position (the zero vector when null); ignored during a replay, and
  // in the standard game only the forfeit kinds count. Unregistered:
  // nothing.
  virtual void PushScoreNotification(uint32_t kind, const XVector3* pPosition) = 0;
  // RuvaScoringMan::PopNotification: the oldest queued notification taken
  // into out; false, out left alone, when the queue is empty. Unregistered:
  // false.
  virtual bool PopScoreNotification(ScoreNotification& out) = 0;
  // The projectile round counts a bounce of the ball. Unregistered:
  // nothing.
  virtual void CountBallBounce() = 0;
  // The current creature's team's hole record (team 0 without a creature):
  // its points, and its points with the par bonus and the record's last
  // field added. Unregistered: 0.
  virtual int32_t GetCurrentHolePoints() = 0;
  virtual int32_t GetCurrentHoleTotal() = 0;
  // The chip-ins and the ball's bounces the challenges count.
  // Unregistered: 0.
  virtual uint32_t GetNumChipIns() = 0;
  virtual uint32_t GetNumBallBounces() = 0;
  // The scoring's turn hooks, in the turn logic's order: the turn started,
  // the ball travelling, the turn over and the hole over (see
  // RuvaScoringMan). Unregistered: nothing.
  virtual void ScoringPreTurn() = 0;
  virtual void ScoringBallTravelling() = 0;
  virtual void ScoringPostTurn() = 0;
  virtual void ScoringPostHole() = 0;

  // ---- The hole progress, for the areas above it -----------------------------
  // HoleProgressHelper::IsUnlocked: an objective of a hole met (kinds: par,
  // gifts, coins, skill score); a course or hole out of range, or no
  // profile, meets nothing. Unregistered: false.
  virtual bool IsHoleObjectiveMet(uint32_t kind, uint32_t course, uint32_t hole) = 0;
  // The stored value of a kind for the hole; 0 when there is none.
  // Unregistered: 0.
  virtual uint32_t GetHoleProgressScore(uint32_t kind, uint32_t course, uint32_t hole) = 0;
  // The hole has been played. Unregistered: false.
  virtual bool IsHoleFinished(uint32_t course, uint32_t hole) = 0;
  // The course's completion: the met objectives of its holes 0 to 17 out of
  // 72, as a whole percentage. Unregistered: 0.
  virtual uint32_t GetCourseCompletionPercentage(uint32_t course) = 0;
  // The hole has been played, with its newly-finished mark handed out in
  // bPending and cleared when acknowledged. Unregistered: false, and
  // bPending false.
  virtual bool IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) = 0;
  // A result of one kind stored for the hole (results only ever improve),
  // and the end-of-hole update of a career hole or a challenge.
  // Unregistered: nothing.
  virtual void UpdateHoleProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole) = 0;
  virtual void UpdateHoleProgressTotal(uint32_t course, uint32_t hole) = 0;
  // The credits for the hole just played and for a completed challenge.
  // Unregistered: nothing.
  virtual void AwardHoleCompleteCredits() = 0;
  virtual void AwardChallengeCompleteCredits() = 0;

  // ---- The trophies, for the areas above them --------------------------------
  // RuvaTrophyMan's checks at a hole's end: the career trophy of a course,
  // the super cup and the challenge trophy of a golf game type, each
  // writing a newly won trophy into the profile and the recent set; and the
  // recent set emptied. Unregistered: nothing.
  virtual void CheckCareerTrophy(uint32_t course) = 0;
  virtual void CheckSuperCupTrophy() = 0;
  virtual void CheckChallengeTrophy(uint32_t golfType) = 0;
  virtual void ResetRecentTrophies() = 0;
  // The trophies won since the last reset: how many, and whether one of
  // them is. Unregistered: 0, false.
  virtual uint32_t GetNumRecentTrophies() = 0;
  virtual bool IsTrophyRecent(uint32_t trophy) = 0;
  // The profile's trophies: how many, and whether one is among them.
  // Unregistered: 0, false.
  virtual uint32_t GetNumTrophiesAwarded() = 0;
  virtual bool IsTrophyAwarded(uint32_t trophy) = 0;

 protected:
  ~IStats() = default;
};

extern GameInterfaceSlot<IStats> g_Stats;
