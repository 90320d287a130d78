/*
 * Answers the scoring interface without keeping any score: queries return fixed values and updates
 * drop their arguments. One instance is handed to the g_Stats slot as its fallback. The plain
 * counters and setters near the top stay silent, while the other methods pass a flag of their own,
 * the method's name and the consequence to NoteUnansweredMethod. Nothing written through one
 * method can be read back through another, so these methods need no order of calls. The answers
 * agree with each other: a count of zero trophies goes with no single trophy being awarded.
 */
#include "scoring/api/StatsFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
// Objects in one source file are constructed in the order of their definitions and destroyed in
// reverse. Standing above g_Stats, this one exists before the slot is constructed with it and
// outlives the slot. The unnamed namespace keeps its name out of other files.
StatsFallback l_theStatsFallback;
}  // namespace

GameInterfaceSlot<IStats> g_Stats("IStats", l_theStatsFallback);

// The counter index is ignored and no table is looked up, so there is no range to respect here.
uint32_t StatsFallback::GetTurnStat(uint32_t) { return 0; }
uint32_t StatsFallback::GetSheepHitCount() {
  // A function static keeps its value between calls and belongs to this method alone, so a note
  // about one method does not use up the note of another. The methods below repeat the pattern; a
  // new one needs its own flag and its own name string.
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetSheepHitCount", "no shot hits a sheep");
  return 0;
}
// Amounts are dropped, not summed: after AddTurnStat(3, 10) twice, GetTurnStat(3) is still 0.
void StatsFallback::AddTurnStat(uint32_t, uint32_t) {}
void StatsFallback::SetTurnStat(uint32_t, uint32_t) {}
void StatsFallback::StartTurnStats() {}
void StatsFallback::EndTurnStats() {}
void StatsFallback::ProcessStatsInput(uint32_t, uint32_t, uint32_t) {}
// Returns a count of 0 and leaves the caller's array untouched, so a null array or a max of 0 is
// fine here. The caller has to go by the count, because the entries still hold whatever they held
// before.
uint32_t StatsFallback::GetResultLines(ResultLine*, uint32_t) { return 0; }
void StatsFallback::SetPreviousHighScore(int32_t) {}
// Not the stored score: after SetPreviousHighScore(500) this is still 0, so any positive score
// compares as higher.
int32_t StatsFallback::GetPreviousHighScore() { return 0; }
void StatsFallback::ResetShotEvents(uint32_t) {}
void StatsFallback::ResetHoleEvents() {}
void StatsFallback::SetShotEvent(uint32_t, uint32_t, bool) {}
void StatsFallback::SetShotQuality(uint32_t, float) {}
uint32_t StatsFallback::GetShotQuality(uint32_t) { return 0; }
uint32_t StatsFallback::GetParResult(uint32_t) { return 0; }
// The one silent getter whose answer is not zero. Code that branches on the surface sees 5 for
// each team, so another value here would change the branch it takes.
uint32_t StatsFallback::GetShotStartSurface(uint32_t) { return 5; }
void StatsFallback::RoundLandedOn(uint32_t, uint32_t, uint32_t) {}
void StatsFallback::ObjectHit(uint32_t, bool) {}
void StatsFallback::SetBlewUpSheep(uint32_t) {}
void StatsFallback::SetBlewUpCivilian(uint32_t) {}
void StatsFallback::SetAfterTouched(uint32_t, bool) {}
// The name pointer is neither read nor kept, so a null or short-lived string does no harm here.
void StatsFallback::SetGameEventName(uint32_t, const char*) {}
void StatsFallback::ShotFinished(uint32_t) {}
void StatsFallback::SetParInformation(uint32_t, uint32_t, uint32_t, uint32_t) {}
void StatsFallback::CheckForStartEvents() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckForStartEvents", "no banner shows before a shot");
}
void StatsFallback::CheckForShotExecution() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckForShotExecution",
                                              "no banner shows at the swing");
}
void StatsFallback::CheckForEndEvents() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckForEndEvents", "no banner shows at a shot's end");
}
void StatsFallback::EndCurrentEvent() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::EndCurrentEvent", "no banner is on screen to end");
}
// Agrees with the CheckFor methods above, which raise no banner: code that waits for the banner to
// go away finds it gone at once.
bool StatsFallback::IsShotBannerVisible() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsShotBannerVisible", "no shot banner is on screen");
  return false;
}
void StatsFallback::ShowHoleIntro() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ShowHoleIntro", "the hole introduction does not show");
}
void StatsFallback::HideHoleIntro() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::HideHoleIntro",
                                              "no hole introduction is on screen to hide");
}
void StatsFallback::ShowLetterbox(bool) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ShowLetterbox",
                                              "the replay's letterbox bars do not move");
}
void StatsFallback::StartFireworks() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::StartFireworks", "no fireworks");
}
void StatsFallback::StopFireworks() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::StopFireworks", "no fireworks run to stop");
}
bool StatsFallback::IsLetterboxOut() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsLetterboxOut",
                                              "the letterbox bars read as out of the screen");
  // The one bool answer in this class that is true. It does not depend on ShowLetterbox: after
  // ShowLetterbox(true) the bars still count as out, and a loop that waits for them to be out ends
  // on its first test. Returning false would keep such a loop running.
  return true;
}
// Does not dereference the position, so null is accepted, and queues nothing: a
// PopScoreNotification that follows still returns false.
void StatsFallback::PushScoreNotification(uint32_t, const XVector3*) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::PushScoreNotification", "no points are awarded");
}
// Leaves the output argument as the caller passed it; only the return value tells that nothing was
// filled in. A loop that pops until it gets false runs its body zero times.
bool StatsFallback::PopScoreNotification(ScoreNotification&) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::PopScoreNotification", "no notification is queued");
  return false;
}
void StatsFallback::CountBallBounce() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CountBallBounce",
                                              "the ball's bounces are not counted");
}
int32_t StatsFallback::GetCurrentHolePoints() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetCurrentHolePoints", "the hole has no points");
  return 0;
}
int32_t StatsFallback::GetCurrentHoleTotal() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetCurrentHoleTotal", "the hole has no points");
  return 0;
}
uint32_t StatsFallback::GetNumChipIns() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetNumChipIns", "no chip-in is counted");
  return 0;
}
// Stays 0 however often CountBallBounce runs, since that call stores nothing.
uint32_t StatsFallback::GetNumBallBounces() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetNumBallBounces", "no bounce is counted");
  return 0;
}
void StatsFallback::ScoringPreTurn() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ScoringPreTurn", "the turn's scoring does not start");
}
void StatsFallback::ScoringBallTravelling() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ScoringBallTravelling",
                                              "the ball in flight scores nothing");
}
void StatsFallback::ScoringPostTurn() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ScoringPostTurn", "the turn's end scores nothing");
}
void StatsFallback::ScoringPostHole() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ScoringPostHole", "the hole's end scores no bonus");
}
bool StatsFallback::IsHoleObjectiveMet(uint32_t, uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsHoleObjectiveMet", "no objective is met");
  return false;
}
// The three arguments index nothing, so out-of-range values get the same 0 as valid ones.
uint32_t StatsFallback::GetHoleProgressScore(uint32_t, uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetHoleProgressScore", "no hole has a stored result");
  return 0;
}
bool StatsFallback::IsHoleFinished(uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsHoleFinished", "no hole is finished");
  return false;
}
// The 0 agrees with IsHoleFinished, which reports no finished hole for any course.
uint32_t StatsFallback::GetCourseCompletionPercentage(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetCourseCompletionPercentage",
                                              "no course is completed");
  return 0;
}
bool StatsFallback::IsHoleFinishedPending(uint32_t, uint32_t, bool, bool& bPending) {
  // The output is set first and on the only path, so a caller may pass an uninitialised bool and
  // read it whatever the return value is. Without this line it would see its old value, for
  // instance a true left from an earlier hole.
  bPending = false;
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsHoleFinishedPending", "no hole is finished");
  return false;
}
// Reporting a result here does not make the hole finished: IsHoleFinished still returns false
// afterwards.
void StatsFallback::UpdateHoleProgress(uint32_t, uint32_t, uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::UpdateHoleProgress", "no result is stored");
}
void StatsFallback::UpdateHoleProgressTotal(uint32_t, uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::UpdateHoleProgressTotal",
                                              "the hole's progress is not updated");
}
void StatsFallback::AwardHoleCompleteCredits() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::AwardHoleCompleteCredits",
                                              "no credits are paid for the hole");
}
void StatsFallback::AwardChallengeCompleteCredits() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::AwardChallengeCompleteCredits",
                                              "no credits are paid for the challenge");
}
void StatsFallback::CheckCareerTrophy(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckCareerTrophy", "no career trophy is won");
}
void StatsFallback::CheckSuperCupTrophy() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckSuperCupTrophy", "the super cup is not won");
}
void StatsFallback::CheckChallengeTrophy(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::CheckChallengeTrophy", "no challenge trophy is won");
}
void StatsFallback::ResetRecentTrophies() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::ResetRecentTrophies",
                                              "no trophies are recent to reset");
}
// Has to stay in step with IsTrophyRecent: a count above 0 while each trophy reads as not recent
// would leave callers searching for one that is not there.
uint32_t StatsFallback::GetNumRecentTrophies() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetNumRecentTrophies", "no trophy was won lately");
  return 0;
}
bool StatsFallback::IsTrophyRecent(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsTrophyRecent", "no trophy was won lately");
  return false;
}
uint32_t StatsFallback::GetNumTrophiesAwarded() {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::GetNumTrophiesAwarded", "no trophy is awarded");
  return 0;
}
bool StatsFallback::IsTrophyAwarded(uint32_t) {
  static bool s_bNoted = false;
  GameInterfaceSlotBase::NoteUnansweredMethod(s_bNoted, "IStats::IsTrophyAwarded", "no trophy is awarded");
  return false;
}
