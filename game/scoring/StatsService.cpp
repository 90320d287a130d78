/*
 * Forwards calls for turn statistics, shot events, banners, golf scoring, hole progress and
 * trophies to the manager that does the work. Each forwarding method reads that manager's
 * c_pTheInstance afresh, so a manager may start or stop between calls and no pointer to one is
 * kept here. A command sent while its manager is absent is dropped, not queued for later, and a
 * query then gets a neutral answer, mostly 0 or false. The six managers are tested separately, so
 * one of them running says nothing about the others.
 */
#include "scoring/StatsService.h"

#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/RuvaTrophyMan.h"
#include "scoring/StatsMan.h"
#include "screens/api/IScreens.h"

// The function-local static is built on the first call, so there is no dependence on the order in
// which other files' globals are initialised. Callers get a reference to the one shared object and
// must not delete it.
StatsService& StatsService::Instance() {
  static StatsService s_instance;
  return s_instance;
}

// The null test concerns the manager, but the pointer handed out is to the service. It therefore
// stays usable if the manager goes away later: the methods test again and fall back to their
// neutral answers. A kept pointer no longer proves that the manager runs, so ask again when that
// matters. The three doors below work the same way, each for its own manager.
StatsService* StatsService::Running() { return StatsMan::c_pTheInstance ? &Instance() : nullptr; }

StatsService* StatsService::Events() { return EventsManager::c_pTheInstance ? &Instance() : nullptr; }

StatsService* StatsService::Scoring() { return RuvaScoringMan::c_pTheInstance ? &Instance() : nullptr; }

StatsService* StatsService::Progress() { return HoleProgressHelper::c_pTheInstance ? &Instance() : nullptr; }

// A 0 has three possible causes: the counter stands at zero, the counter number is 31 or more, or
// no manager runs. Use Running() to tell the last case apart.
uint32_t StatsService::GetTurnStat(uint32_t counter) {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetTurnStat(counter) : 0;
}

uint32_t StatsService::GetSheepHitCount() {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetTurnStat(StatsMan::kStatSheepHits) : 0;
}

// Amounts added before the manager exists are lost, so it has to be running before the turn's
// counting starts.
void StatsService::AddTurnStat(uint32_t counter, uint32_t amount) {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->AddTurnStat(counter, amount);
}

void StatsService::SetTurnStat(uint32_t counter, uint32_t value) {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->SetTurnStat(counter, value);
}

void StatsService::StartTurnStats() {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->StartNewTurn();
}

void StatsService::EndTurnStats() {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->EndCurrentTurn();
}

void StatsService::ProcessStatsInput(uint32_t time, uint32_t mask, uint32_t player) {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->ProcessInput(time, mask, player);
}

// Copies all the lines or none. With nine lines ready, a max of 9 copies all nine, while a max of
// 8 returns 0 and leaves pLines untouched. An array of StatsMan::kMaxResults entries has room for
// the manager's whole list.
uint32_t StatsService::GetResultLines(ResultLine* pLines, uint32_t max) {
  StatsMan* pStats = StatsMan::c_pTheInstance;
  if (!pStats) return 0;
  uint32_t count = 0;
  const StatsMan::Stat* pList = nullptr;
  // The count is known only after this call, so the awards are worked out and the list built even
  // when the checks below then return 0. This is also why the manager pointer is not const here.
  pStats->GetStats(count, pList);
  // The whole list is refused when it does not fit, so a caller cannot mistake a shortened list
  // for a full one.
  if (!pList || !pLines || count > max) return 0;
  // The list belongs to the manager and its entries are of another type than the caller's, so the
  // text and colour are assigned field by field.
  for (uint32_t i = 0; i < count; ++i) {
    pLines[i].m_Text = pList[i].m_Text;
    pLines[i].m_Colour = pList[i].m_Colour;
  }
  return count;
}

void StatsService::SetPreviousHighScore(int32_t score) {
  if (StatsMan* pStats = StatsMan::c_pTheInstance) pStats->SetPreviousHighScore(score);
}

// Without a manager the answer is 0, which a stored score of 0 also gives.
int32_t StatsService::GetPreviousHighScore() {
  const StatsMan* pStats = StatsMan::c_pTheInstance;
  return pStats ? pStats->GetPreviousHighScore() : 0;
}

void StatsService::ResetShotEvents(uint32_t team) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->ResetShotData(team);
}

void StatsService::ResetHoleEvents() {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->ResetHoleData();
}

void StatsService::SetShotEvent(uint32_t team, uint32_t bit, bool bOn) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->Set(team, bit, bOn);
}

void StatsService::SetShotQuality(uint32_t team, float power) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetShotQuality(team, power);
}

// The cast turns the manager's enum value into the plain number the interface uses, so callers
// need not include EventsManager.
uint32_t StatsService::GetShotQuality(uint32_t team) {
  const EventsManager* pEvents = EventsManager::c_pTheInstance;
  return pEvents ? pEvents->GetShotQuality(team) : (uint32_t)EventsManager::kShotQuality_UnKnown;
}

uint32_t StatsService::GetParResult(uint32_t team) {
  const EventsManager* pEvents = EventsManager::c_pTheInstance;
  return pEvents ? pEvents->GetParResult(team) : (uint32_t)EventsManager::kParResult_None;
}

// Unlike the readers above, the answer without a manager is not 0 but the value for no surface, so
// a test against zero does not detect a missing manager.
uint32_t StatsService::GetShotStartSurface(uint32_t team) {
  const EventsManager* pEvents = EventsManager::c_pTheInstance;
  return pEvents ? pEvents->GetRecord(team).m_uStartSurface : EventsManager::kSurface_None;
}

void StatsService::RoundLandedOn(uint32_t team, uint32_t kind, uint32_t value) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->RoundLandedOn(team, kind, value);
}

void StatsService::ObjectHit(uint32_t team, bool bFlag) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->ObjectHit(team, bFlag);
}

void StatsService::SetBlewUpSheep(uint32_t team) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetBlewUpSheep(team);
}

void StatsService::SetBlewUpCivilian(uint32_t team) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetBlewUpCivilian(team);
}

void StatsService::SetAfterTouched(uint32_t team, bool bOn) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetAfterTouched(team, bOn);
}

void StatsService::SetGameEventName(uint32_t team, const char* pName) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetGameEventZymName(team, pName);
}

void StatsService::ShotFinished(uint32_t team) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->ShotFinished(team);
}

// All four arguments are plain unsigned numbers, so swapping two still compiles. The order is
// team, club, strokes, par: (1, 3, 4, 5) means team 1 holed out with club 3 in 4 strokes on a par
// 5.
void StatsService::SetParInformation(uint32_t team, uint32_t club, uint32_t strokes, uint32_t par) {
  if (EventsManager* pEvents = EventsManager::c_pTheInstance) pEvents->SetParInformation(team, club, strokes, par);
}

// The banners have a manager of their own and no door like Events(). A non-null Events() therefore
// does not promise that a banner will show.
void StatsService::CheckForStartEvents() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->CheckForStartEvents();
}

void StatsService::CheckForShotExecution() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->CheckForShotExecution();
}

void StatsService::CheckForEndEvents() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->CheckForEndEvents();
}

void StatsService::EndCurrentEvent() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->EndCurrentEventNow();
}

bool StatsService::IsShotBannerVisible() {
  const EventsSFX* pBanners = EventsSFX::c_pTheInstance;
  return pBanners && pBanners->IsShotBannerVisible();
}

void StatsService::ShowHoleIntro() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->ShowHoleIntro();
}

void StatsService::HideHoleIntro() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->HideHoleIntro();
}

void StatsService::ShowLetterbox(bool bShow) {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->ShowLetterbox(bShow);
}

void StatsService::StartFireworks() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->StartFireworks();
}

void StatsService::StopFireworks() {
  if (EventsSFX* pBanners = EventsSFX::c_pTheInstance) pBanners->StopFireworks();
}

// A missing manager counts as the bars being out, so code that waits for them to leave is not held
// up for ever. IsShotBannerVisible answers false in the same case, for the same effect.
bool StatsService::IsLetterboxOut() {
  const EventsSFX* pBanners = EventsSFX::c_pTheInstance;
  return !pBanners || pBanners->GetLetterboxState() == EventsSFX::kLetterbox_Out;
}

void StatsService::PushScoreNotification(uint32_t kind, const XVector3* pPosition) {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->PushNotification(kind, pPosition);
}

// Takes one notification per call, so a caller can empty the queue by looping until this returns
// false.
bool StatsService::PopScoreNotification(ScoreNotification& out) {
  RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  RuvaScoringMan::sNotification notification;
  // The pop goes into a local first, so out keeps its old contents on failure. The null test must
  // stay on the left, as it stops the pop being called without a manager.
  if (!pScoring || !pScoring->PopNotification(notification)) return false;
  // The kind leaves as a plain number, which keeps the manager's enum out of the interface.
  out.m_uKind = (uint32_t)notification.m_eKind;
  out.m_Position = notification.m_Position;
  out.m_iPoints = notification.m_iPoints;
  return true;
}

void StatsService::CountBallBounce() {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->IncNumBounces();
}

int32_t StatsService::GetCurrentHolePoints() {
  const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  return pScoring ? pScoring->TeamHoleDataRead().m_iHolePoints : 0;
}

// Adds the bonus and reserved fields to the points. With 300 points, a bonus of 200 and 50
// reserved this gives 550, where GetCurrentHolePoints gives 300.
int32_t StatsService::GetCurrentHoleTotal() {
  const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  if (!pScoring) return 0;
  const RuvaScoringMan::TeamHoleData& data = pScoring->TeamHoleDataRead();
  return data.m_iHolePoints + data.m_iHoleBonus + data.m_iReserved;
}

uint32_t StatsService::GetNumChipIns() {
  const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  return pScoring ? pScoring->GetNumChipIns() : 0;
}

uint32_t StatsService::GetNumBallBounces() {
  const RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance;
  return pScoring ? pScoring->GetNumBounces() : 0;
}

// The four turn hooks are passed straight on. Nothing here checks their order or stops a hook
// being called twice, so the caller has to keep the sequence.
void StatsService::ScoringPreTurn() {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->TurnLogicPreTurn();
}

void StatsService::ScoringBallTravelling() {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->TurnLogicBallTravelling();
}

void StatsService::ScoringPostTurn() {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->TurnLogicPostTurn();
}

void StatsService::ScoringPostHole() {
  if (RuvaScoringMan* pScoring = RuvaScoringMan::c_pTheInstance) pScoring->TurnLogicPostHole();
}

bool StatsService::IsHoleObjectiveMet(uint32_t kind, uint32_t course, uint32_t hole) {
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  return pProgress && pProgress->IsUnlocked(kind, course, hole);
}

uint32_t StatsService::GetHoleProgressScore(uint32_t kind, uint32_t course, uint32_t hole) {
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  return pProgress ? pProgress->GetProgressScore(kind, course, hole) : 0;
}

bool StatsService::IsHoleFinished(uint32_t course, uint32_t hole) {
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  return pProgress && pProgress->IsHoleFinished(course, hole);
}

uint32_t StatsService::GetCourseCompletionPercentage(uint32_t course) {
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  return pProgress ? pProgress->GetCourseCompletionPercentage(course) : 0;
}

bool StatsService::IsHoleFinishedPending(uint32_t course, uint32_t hole, bool bAcknowledge, bool& bPending) {
  HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  if (!pProgress) {
    // bPending is written here too, so a caller that passes an uninitialised bool can still read
    // it after a false result.
    bPending = false;
    return false;
  }
  return pProgress->IsHoleFinished(course, hole, bAcknowledge, bPending);
}

// The value comes first here, while GetHoleProgressScore starts with the kind. All are unsigned,
// so a mix-up compiles: (3, 0, 1, 4) stores the value 3 of kind 0 for course 1, hole 4.
void StatsService::UpdateHoleProgress(uint32_t value, uint32_t kind, uint32_t course, uint32_t hole) {
  if (HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance)
    pProgress->UpdateProgress(value, kind, course, hole);
}

void StatsService::UpdateHoleProgressTotal(uint32_t course, uint32_t hole) {
  if (HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance) pProgress->UpdateProgressTotal(course, hole);
}

void StatsService::AwardHoleCompleteCredits() {
  if (HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance) pProgress->AwardHoleCompleteCredits();
}

void StatsService::AwardChallengeCompleteCredits() {
  if (HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance) pProgress->AwardChallengeCompleteCredits();
}

// Trophy checks made while no trophy manager runs are skipped and not made up later. No door
// reports whether that manager is there.
void StatsService::CheckCareerTrophy(uint32_t course) {
  if (RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance) pTrophies->CheckCareerTrophy(course);
}

void StatsService::CheckSuperCupTrophy() {
  if (RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance) pTrophies->CheckSuperCup();
}

void StatsService::CheckChallengeTrophy(uint32_t golfType) {
  if (RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance) pTrophies->CheckChallengeTrophy(golfType);
}

void StatsService::ResetRecentTrophies() {
  if (RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance) pTrophies->ResetRecentlyAwarded();
}

uint32_t StatsService::GetNumRecentTrophies() {
  const RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance;
  return pTrophies ? pTrophies->GetNumRecentlyAwarded() : 0;
}

bool StatsService::IsTrophyRecent(uint32_t trophy) {
  const RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance;
  return pTrophies && pTrophies->HasBeenRecentlyAwarded(trophy);
}

uint32_t StatsService::GetNumTrophiesAwarded() {
  const RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance;
  return pTrophies ? pTrophies->GetNumAwarded() : 0;
}

// False means either that the trophy has not been won or that no trophy manager runs, so it is no
// proof that the profile lacks it.
bool StatsService::IsTrophyAwarded(uint32_t trophy) {
  const RuvaTrophyMan* pTrophies = RuvaTrophyMan::c_pTheInstance;
  return pTrophies && pTrophies->HasBeenAwarded(trophy);
}
