// The turn logic's end of a game: the match tallies and the profile's team
// records, the score card, hole progress and trophies of a golf hole, the
// screen that closes the game and its callbacks, the way back to the front
// end, and the single-player credits and unlocks of a won level.
#include <cstdint>

#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "data/TeamData.h"
#include "flow/api/IGameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponsService.h"
#include "hud/api/IHud.h"
#include "online/api/INetwork.h"
#include "profile/Campaigns.h"
#include "profile/Puzzles.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "scorecard/api/IScorecard.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/StatsMan.h"
#include "scoring/StatsService.h"
#include "screens/api/IScreens.h"
#include "sound/BaseSound.h"
#include "sound/SoundService.h"
#include "turns/GameKind.h"
#include "turns/GameLogic.h"
#include "turns/TeamLogic.h"
#include "turns/TurnLogic.h"
#include "tutorials/api/ITutorials.h"

// File-local helpers, named apart from the other sources of the unity build.
namespace {
namespace gameend {

using K = GameKind;

// Single-player modes.
constexpr uint32_t kModePuzzle = 2;
constexpr uint32_t kModeCampaign = 3;
constexpr uint32_t kModeWarZone = 4;
constexpr uint32_t kModeTimeAttack = 5;
constexpr uint32_t kModeTutorial = 6;
// The scheme game type whose sides race to the exit points.
constexpr uint32_t kSchemeTypeExit = 2;
// The network game styles that keep play going after a won match.
constexpr uint32_t kStyleKeepPlaying1 = 1;
constexpr uint32_t kStyleKeepPlaying2 = 2;
// The game flow's request for the front end.
constexpr uint32_t kRequestFrontEnd = 1;
// Campaign levels and puzzles that pay credits, the tutorials that still
// unlock one, and what Tutorial3 pays when it runs alone.
constexpr uint32_t kCreditCampaigns = 30;
constexpr uint32_t kLastCreditPuzzle = 24;
constexpr uint32_t kMaxCompletedTutorials = 2;
constexpr uint32_t kTutorial3Credits = 60;
// The last hole of a career course.
constexpr uint32_t kLastCareerHole = 17;

bool IsSinglePlayer() { return K::SinglePlayerMode() != 0; }

bool IsGameQuit() { return CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->IsGameQuit(); }

// Whether the end of this game leaves network play: a won match, unless
// the network game style plays on. A golf match is never won by the
// tallies, yet a networked one that does not play on must end with its
// hole: the way back to the front end waits while the match is in play,
// and nothing else would ever end it.
bool EndsNetworkPlay() {
  const uint32_t style = g_Network->GetSteamGameStyle();
  if (style == kStyleKeepPlaying1 || style == kStyleKeepPlaying2) return false;
  if (GameLogic::IsMatchWon()) return true;
  return K::LogicType() == K::kLogicGolf && g_Network->IsMatchActive();
}

// A won tutorial that is the furthest one played, while at most two are
// completed, unlocks the next and pays its credits.
bool IsTutorialProgress() {
  if (!UserProfileMan::GetCurrent()) return false;
  const uint8_t completed = UserProfileMan::GetCompletedTutorials();
  return UserProfileMan::GetCurrentTutorial() >= completed && completed <= kMaxCompletedTutorials;
}

// The screens keep plain functions: these reach the turn logic of the
// running game, if there still is one, when the player has chosen.
void ContinueCallback() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->OnContinue();
}
void LeaveCourseCallback() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->OnLeaveCourse();
}
void NextHoleCallback() {
  if (TurnLogic* pTurn = TurnLogic::c_pTheInstance) pTurn->OnNextHole();
}

// The match statistics' result lines handed to the results screen, unless
// one is up already.
void PushResultsScreen() {
  if (g_Screens->HasResultsScreen()) return;
  ResultLine lines[StatsMan::kMaxResults];
  const uint32_t count = StatsService::Instance().GetResultLines(lines, StatsMan::kMaxResults);
  g_Screens->PushResultsScreen(count, lines, &ContinueCallback);
}

// A team's time on the hole in whole seconds; a negative clock counts 0,
// and a clock beyond the card's range (a restored one may hold anything)
// counts as the largest time.
uint32_t WholeSeconds(float ms) {
  if (!(ms > 0.0f)) return 0u;
  const float seconds = ms / 1000.0f;
  return seconds < 4294967296.0f ? (uint32_t)seconds : UINT32_MAX;
}

// The strokes and time of a team on card 11.
void WriteCardEntry(const TeamLogic& teams, uint32_t team, uint32_t hole) {
  WeaponsService* pCards = WeaponsService::ScoreCards();
  if (!pCards) return;
  pCards->SetScoreCardStrokes(ScoreCardMan::kScoreCard_CurrentGame, team, hole, teams.GetNumTurns(team));
  pCards->SetScoreCardTime(ScoreCardMan::kScoreCard_CurrentGame, team, hole, WholeSeconds(teams.GetTeamTime(team)));
}

// The profile's human team of the ident gets the game added to its
// records, and the profile is saved.
void UpdateProfileTeam(uint32_t ident, bool bWon, bool bDrawn, uint32_t killed, uint32_t lost, uint32_t damage) {
  if (!UserProfileMan::GetCurrent()) return;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  TeamData* pTeam = nullptr;
  while ((pTeam = it.Next()) != nullptr)
    if (pTeam->GetIdent() == ident && pTeam->GetControl() == 0) break;
  if (!pTeam) return;
  ZymPtr<TeamData> pCopy = UserProfileMan::CloneTeam(pTeam);
  if (!pCopy) return;
  pCopy->SetGamesPlayed(pCopy->GetGamesPlayed() + 1);
  if (bWon)
    pCopy->SetGamesWon(pCopy->GetGamesWon() + 1);
  else if (bDrawn)
    pCopy->SetGamesDrawn(pCopy->GetGamesDrawn() + 1);
  else
    pCopy->SetGamesLost(pCopy->GetGamesLost() + 1);
  pCopy->SetPlobsKilled(pCopy->GetPlobsKilled() + killed);
  pCopy->SetPlobsLost(pCopy->GetPlobsLost() + lost);
  pCopy->SetDamageDealt(pCopy->GetDamageDealt() + damage);
  UserProfileMan::InsertTeam(pCopy.Get());
  UserProfileWiz::Save(0, 0);
}

}  // namespace gameend
}  // namespace

// ---- Ending the game ---------------------------------------------------------

void TurnLogic::StartMain_EndingGame1() {
  StopCountdownTimerSounds();
  if (m_eMainState == EndingGame1 || m_eMainState == EndingGame2) return;
  m_eMainState = EndingGame1;
  m_uSubState = 0;
  EndingGameUpdateTeamData();
  g_Hud->EnableHud(false);
  for (uint32_t i : {kSoundLightWind, kSoundStrongWind})
    if (BaseSound* p = m_pSounds[i])
      if (p->IsPlaying()) p->Stop();
  g_Network->LeaveRound();
}

void TurnLogic::UpdateMain_EndingGame1() {
  if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->UpdateMedalsPostRound();
  StartMain_EndingGame2();
}

void TurnLogic::EndingGameUpdateTeamData() {
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;
  if (!pTeams || GameKind::SinglePlayerMode() == gameend::kModeTutorial) return;
  const bool bExitGame = GameKind::SchemeGameType() == gameend::kSchemeTypeExit;
  const uint32_t numTeams = pTeams->m_uNumTeams < TeamLogic::kMaxTeams ? pTeams->m_uNumTeams : TeamLogic::kMaxTeams;
  const int32_t winner = pTeams->m_iWinner;
  const bool bWinner = winner >= 0 && winner < (int32_t)TeamLogic::kMaxTeams;
  CreaturesService* pPlobs = CreaturesService::Running();
  GameLogic* pRoot = GameLogic::c_pTheInstance;
  for (uint32_t i = 0; i < numTeams; ++i) {
    uint32_t killed = 0, lost = 0, damage = 0;
    for (uint32_t k = 0; pPlobs && k < pPlobs->GetNumPlobs() && k < PlobMan::kMaxPlobs; ++k) {
      const Plob* pPlob = pPlobs->GetPlob(k);
      if (!pPlob || pPlob->m_uTeam != i) continue;
      killed += pPlob->m_Stats[1];
      damage += pPlob->m_Stats[0];
      if (pPlob->m_iHitPoints == 0) ++lost;
    }
    const bool bDrawn = bExitGame ? pTeams->m_iExitResult == TeamLogic::kExitTie : pTeams->m_uNumLiveGroups == 0;
    const bool bWon = !bDrawn && bWinner && pTeams->m_Teams[winner].m_uAlliedGroup == pTeams->m_Teams[i].m_uAlliedGroup;
    if (pRoot) {
      const auto add = [&](uint32_t word, uint32_t n) { pRoot->SetTally(i, word, pRoot->GetTally(i, word) + n); };
      add(GameLogic::kTally_Played, 1);
      add(GameLogic::kTally_Won, bWon ? 1 : 0);
      add(GameLogic::kTally_Drawn, bDrawn ? 1 : 0);
      add(GameLogic::kTally_Killed, killed);
      add(GameLogic::kTally_Lost, lost);
    }
    if (bExitGame || !CommonGameData::c_pTheInstance || i >= CommonGameData::GetGameSlotCount()) continue;
    if (const TeamData* pSlotTeam = CommonGameData::GetGameSlotTeam(i))
      gameend::UpdateProfileTeam(pSlotTeam->GetIdent(), bWon, bDrawn, killed, lost, damage);
  }
}

void TurnLogic::StartMain_EndingGame2() {
  m_eMainState = EndingGame2;
  m_uSubState = 0;
  g_Hud->EnableHud(false);
  if (gameend::IsGameQuit()) {
    if (!gameend::IsSinglePlayer()) {
      ExitRound();
    } else {
      m_eMainState = ExitingRound;
      UserProfileWiz::Save(0, 0);
    }
    return;
  }
  if (gameend::EndsNetworkPlay()) {
    g_Network->LeavePlay();
  } else if (LandRefData* pLand = CommonGameData::c_pTheInstance ? CommonGameData::GetLandRefData() : nullptr) {
    // The next round is generated again from the same seed.
    if (pLand->GetLandscapeType() == kLandRefType_ImageMask) CommonGameData::SetLandscapeType(kLandRefType_FixedRand);
  }

  const uint32_t logicType = GameKind::LogicType();
  if (logicType == GameKind::kLogicSurvival) {
    gameend::PushResultsScreen();
    return;
  }
  if (logicType == GameKind::kLogicGolf) {
    FinishRuvaHole();
    return;
  }
  switch (GameKind::SinglePlayerMode()) {
    case gameend::kModePuzzle:
    case gameend::kModeCampaign:
    case gameend::kModeWarZone:
    case gameend::kModeTimeAttack:
      g_Screens->PushPostSinglePlayerScreen(&gameend::ContinueCallback);
      break;
    case gameend::kModeTutorial:
      if (CommonGameData::c_pTheInstance && CommonGameData::c_pTheInstance->GetSinglePlayerWon() &&
          gameend::IsTutorialProgress()) {
        g_Tutorials->UnlockNextTutorial();
        g_Screens->PushPostSinglePlayerScreen(&gameend::ContinueCallback);
      } else {
        // Left as a quit is.
        m_eMainState = ExitingRound;
        UserProfileWiz::Save(0, 0);
      }
      break;
    default:
      gameend::PushResultsScreen();
      break;
  }
}

void TurnLogic::FinishRuvaHole() {
  const uint32_t golfType = GameKind::RuvaGameType();
  const uint32_t course = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentCourse() : 0;
  const uint32_t hole = CommonGameData::c_pTheInstance ? CommonGameData::GetCurrentHole() : 0;
  StatsService::Instance().ScoringPostHole();
  StatsService::Instance().ResetRecentTrophies();
  StatsService* pProgress = StatsService::Progress();
  TeamLogic* pTeams = TeamLogic::c_pTheInstance;

  if (golfType == GameKind::kStandard) {
    for (uint32_t i = 0; pTeams && i < pTeams->m_uNumTeams && i < TeamLogic::kMaxTeams; ++i)
      gameend::WriteCardEntry(*pTeams, i, hole);
  } else if (GameKind::IsChallenge()) {
    const uint32_t score =
        CommonGameData::c_pTheInstance ? CommonGameData::c_pTheInstance->CalculateCurrentChallengeScore() : 0;
    if (pProgress && score != RuvaScores::kNoChallengeScore)
      pProgress->UpdateHoleProgress(score, HoleProgressHelper::kTypeProgress_SkillScore, course, hole);
    StatsService::Instance().CheckChallengeTrophy(golfType);
    if (pProgress) pProgress->UpdateHoleProgressTotal(course, hole);
  } else if (pTeams) {
    gameend::WriteCardEntry(*pTeams, 0, hole);
  }
  if (golfType == GameKind::kCareer) {
    if (pProgress) pProgress->UpdateHoleProgressTotal(course, hole);
    StatsService::Instance().CheckCareerTrophy(course);
    StatsService::Instance().CheckSuperCupTrophy();
    uint32_t slot = 0;
    const RuvaCourseCatalogue::CourseInfo* pCourse = GameKind::HoleCourse(slot);
    if (WeaponsService* pCards = WeaponsService::ScoreCards())
      pCards->CalculateScoreCardAIStats(ScoreCardMan::kScoreCard_CurrentGame, hole, pCourse ? pCourse->m_Par[slot] : 0);
  }

  if (g_Scorecard->HasScorecardScreen()) return;
  bool bNextHole = false;
  switch (golfType) {
    case GameKind::kCampaign:
      break;
    case GameKind::kCareer:
      bNextHole = hole < gameend::kLastCareerHole && pProgress &&
                  pProgress->IsHoleObjectiveMet(HoleProgressHelper::kTypeProgress_Par, course, hole);
      break;
    case GameKind::kStandard:
      // A networked match left at this hole has no next hole: its peers are
      // gone.
      bNextHole = hole < CommonGameData::GetLastHole() && !gameend::EndsNetworkPlay();
      break;
    default:
      bNextHole = CommonGameData::GetPreChallengeHole() != -1;
      break;
  }
  g_Scorecard->PushScorecardScreen(bNextHole ? &gameend::NextHoleCallback : nullptr, &gameend::LeaveCourseCallback);
}

// ---- The screens' callbacks and the way out ----------------------------------

void TurnLogic::OnContinue() {
  if (!gameend::IsSinglePlayer()) {
    ExitRound();
    return;
  }
  m_eMainState = ExitingRound;
  m_uSubState = 0;
  UserProfileWiz::Save(0, 0);
}

void TurnLogic::OnLeaveCourse() {
  m_eMainState = ExitingRound;
  m_uSubState = 0;
  UserProfileWiz::Save(0, 0);
  StatsService::Instance().StopFireworks();
}

void TurnLogic::OnNextHole() {
  // The hole to go on with is the scorecard's choice, read when the round
  // is left.
  OnLeaveCourse();
}

void TurnLogic::UpdateMain_ExitRound() {
  // Left once: the scorecard is popped by the first call, and a second
  // would pop the screen beneath it.
  if (m_uSubState != 0 || UserProfileWiz::IsBusy()) return;
  m_uSubState = 1;
  ExitRound();
}

bool TurnLogic::GetChoiceReturn(uint32_t choice, uint32_t& screen, bool& bFreeze) {
  struct Entry {
    uint32_t choice;
    uint32_t screen;
    bool bFreeze;
  };
  static constexpr Entry kTable[] = {
      {kChoiceNextOrDecline, 15, true},       {kChoiceLeaveCourse, 0, false},    {kChoiceAcceptChallenge, 18, false},
      {kChoiceNextAfterChallenge, 19, false}, {kChoiceReplayStandard, 23, true}, {kChoiceRetry, 24, true},
  };
  for (const Entry& e : kTable) {
    if (e.choice != choice) continue;
    screen = e.screen;
    bFreeze = e.bFreeze;
    return true;
  }
  screen = 0;
  bFreeze = false;
  return false;
}

void TurnLogic::ExitRound() {
  if (!g_Scorecard->HasScorecardScreen()) return;
  uint32_t screen = 0;
  bool bFreeze = false;
  if (GetChoiceReturn(g_Scorecard->GetScorecardChoice(), screen, bFreeze)) {
    if (screen != 0 && CommonGameData::c_pTheInstance) CommonGameData::c_pTheInstance->SetReturnScreen(screen);
    if (bFreeze)
      if (SoundService* pSound = SoundService::Running()) pSound->FreezeBankLoading(true);
    g_Flow->ChangeStateRequest(gameend::kRequestFrontEnd);
  }
  if (!gameend::IsGameQuit() && g_FrontEnd->HasActiveScreen()) g_FrontEnd->ScreenStackPop(1);
}

// ---- Single-player levels ---------------------------------------------------

void TurnLogic::AwardSinglePlayerCredits() {
  if (!UserProfileMan::GetCurrent()) return;
  uint32_t credits = 0;
  switch (GameKind::SinglePlayerMode()) {
    case gameend::kModeCampaign: {
      const uint8_t level = UserProfileMan::GetCurrentCampaign();
      if (level < gameend::kCreditCampaigns && !UserProfileMan::GetCampaignCompleted(level))
        credits = Campaigns::GetCampaignCredits(level);
      break;
    }
    case gameend::kModeTutorial:
      if (gameend::IsTutorialProgress()) {
        uint32_t tutorial = 0;
        if (g_Tutorials->GetTutorialCredits(tutorial))
          credits = tutorial;
        else if (g_Tutorials->IsTutorial3Running())
          credits = gameend::kTutorial3Credits;
      }
      break;
    case gameend::kModePuzzle: {
      const uint8_t puzzle = UserProfileMan::GetCurrentPuzzle();
      if (puzzle <= gameend::kLastCreditPuzzle && !UserProfileMan::GetPuzzleCompleted(puzzle))
        credits = Puzzles::GetPuzzleCredits(puzzle);
      break;
    }
    default:
      break;
  }
  if (credits != 0) UserProfileMan::AwardCredits(credits);
}

void TurnLogic::UnlockNextSinglePlayerLevel() {
  if (!UserProfileMan::GetCurrent()) return;
  switch (GameKind::SinglePlayerMode()) {
    case gameend::kModePuzzle:
      UserProfileMan::SetPuzzleCompleted(UserProfileMan::GetCurrentPuzzle());
      break;
    case gameend::kModeCampaign:
      UserProfileMan::SetCampaignCompleted(UserProfileMan::GetCurrentCampaign());
      break;
    case gameend::kModeWarZone:
      UserProfileMan::SetWarZoneMissionCompleted(UserProfileMan::GetCurrentWarZoneMission());
      break;
    case gameend::kModeTimeAttack:
      UserProfileMan::SetTimeAttackCompleted(UserProfileMan::GetCurrentTimeAttack());
      break;
    default:
      break;
  }
}
