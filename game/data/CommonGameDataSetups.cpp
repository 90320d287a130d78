// The set-ups of CommonGameData: each fills the game data for one kind of
// game (a scripted mission, survival, golf of the career, the tournament
// and the challenges, hot-seat golf, a networked match) before the game
// flow loads it, and CompleteFrontendToGameData binds the slots to their
// input players when the game starts.
#include <cstdio>

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClock.h"
#include "data/CommonGameData.h"
#include "data/ScriptMan.h"
#include "input/api/IInputService.h"
#include "online/api/INetwork.h"
#include "profile/api/IProfileService.h"
#include "tasks/TaskMan.h"
#include "turns/api/IGameLogic.h"
#include "visuals/api/IEntityVisuals.h"

namespace {

// Return screens the set-ups choose.
constexpr uint32_t kReturnScreenNone = 0;
constexpr uint32_t kReturnScreenOnline = 2;
constexpr uint32_t kReturnScreenSurvival = 14;
constexpr uint32_t kReturnScreenHotSeat = 22;

// Scheme game type of every golf game.
constexpr uint8_t kGolfSchemeGameType = 5;
// Scheme win conditions of the golf games.
constexpr uint8_t kWinConditionHotSeat = 8;

int32_t UnlockStatus(CommonGameData& data, uint32_t code, bool bAcknowledge) {
  uint32_t cost = 0;
  return data.GetItemUnlockStatus(code, cost, bAcknowledge);
}

uint32_t HoleCode(uint32_t course, uint32_t hole) { return (course + 1) * 10000 + (hole + 1) * 100; }

// Makes the team's golf bag exactly six slots long, each slot holding its
// utility when the utility's shop item is unlocked and no utility
// otherwise. A utility no shop item sells cannot be unlocked.
void SetupUtilitySlots(CommonGameData& data, TeamData* pTeam) {
  if (!pTeam) return;
  uint8_t* pSlots = pTeam->m_UtilitySlots.Edit(CommonGameData::kNumGolfUtilities);
  for (uint32_t k = 0; k < CommonGameData::kNumGolfUtilities; ++k) {
    const CommonGameData::ShopItemInfo* pItem = data.GetRuvaUtilityItem(k);
    bool bUnlocked = pItem && UnlockStatus(data, pItem->m_GlobalItemID, false) != CommonGameData::kUnlock_Locked;
    pSlots[k] = bUnlocked ? uint8_t(k) : CommonGameData::kNoUtility;
  }
}

// The task manager's game clock and graphic clock start again from 0.
void ResetGameClocks() {
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->m_uGameClock = 0;
    pTaskMan->m_uGraphicClock = 0;
  }
}

}  // namespace

void CommonGameData::SetupScriptGame(const char* pName) {
  ResetAllData();
  LoadScript(pName, true);
  g_Profile->SetSelectedScheme(m_GameData.m_pScheme.Get());
  m_GameData.m_nRandomSeed = uint32_t(ZymGetHiresTime());
  // The last slot starts, so that the first turn goes to slot 0.
  m_GameData.m_nCurrentTeam = m_GameData.m_nNumTeams ? m_GameData.m_nNumTeams - 1 : 0;
}

void CommonGameData::SetupWifi() {
  ResetAllData();
  m_GameData.m_nNumTeams = 0;
  m_nReturnScreen = kReturnScreenOnline;
}

void CommonGameData::SetupSurvivalGame(uint32_t theme) {
  static const char* const kScripts[] = {"SurvivalManhattan.mss", "SurvivalMedieval.mss", "SurvivalSport.mss",
                                         "SurvivalConstruction.mss", "SurvivalCheese.mss"};
  ResetAllData();
  m_nSurvivalTheme = theme;
  if (theme < 5) {
    SetupScriptGame(kScripts[theme]);
  } else {
    SetupScriptGame("SurvivalRandom.mss");
    SetLandscapeSeed(ZymGetSystemTime());
    m_GameData.m_nTheme = ZymGetSystemTime() % 5;
  }
  m_GameData.m_nSinglePlayerMode = 3;
  m_GameData.m_nLogicType = kLogicType_Survival;
  m_nReturnScreen = kReturnScreenSurvival;
  // Clears the survival bonus state and announces the game on standard
  // output.
  ResetBonusScores();
}

void CommonGameData::SetCourseThemeAndLevel(uint32_t course, uint32_t hole) {
  static const char* const kFolders[] = {"England", "Funfair", "Graveyard", "PirateCave"};
  const CourseInfo* pCourse = GetCourseInfo(course);
  ZYM_ASSERT(hole < kNumHoleSlots);
  const XString& folder = pCourse->m_CourseFolder;
  for (uint32_t k = 0; k < 4; ++k)
    if (folder == kFolders[k]) m_GameData.m_nTheme = 13 + k;
  GetLandRefData()->SetLandscapeFile(folder + "/" + pCourse->m_Level[hole]);
}

void CommonGameData::SetupRuvaGame(uint32_t type, uint32_t course, uint32_t hole, const ZymPtr<TeamData>* pTeams,
                                   uint32_t count) {
  std::printf("\n\n*** SetupRuvaGame - uCourse %d, uHole %d, gametype = %d ***\n\n\n", int(course), int(hole),
              int(type));

  // Finishing a hole opened the next one: the marks of the chosen hole and
  // of the one before it are acknowledged.
  if (course != 0 || hole != 0) {
    UnlockStatus(*this, HoleCode(course, hole), true);
    uint32_t previous;
    if (hole == 0) {
      previous = course * 10000 + 1800;
    } else if (hole <= 17) {
      previous = (course + 1) * 10000 + hole * 100;
    } else if (const RuvaChallengeInfo* pChallenge = FindChallengeOnHole(course, hole)) {
      // The first filled challenge record on the hole; empty records may
      // lie between filled ones.
      previous = HoleCode(pChallenge->m_PrerequisiteCourse, pChallenge->m_PrerequisiteHole);
    } else {
      previous = (course + 1) * 10000 + hole * 100;
    }
    UnlockStatus(*this, previous, true);
  }

  if (count != 0) {
    ZYM_ASSERT(pTeams != nullptr);
    ResetAllData();
    SetupScriptGame(count == 1 ? "RuvaGame1P.mss" : "RuvaGame.mss");
  }

  SetCourseThemeAndLevel(course, hole);
  GameData& d = m_GameData;
  d.m_nRuvaGameType = type;
  d.m_nCurrentCourse = course;
  d.m_nCurrentHole = d.m_nFirstHole = d.m_nLastHole = hole;

  SchemeData* pScheme = d.m_pScheme.Get();
  switch (type) {
    case kRuvaGameType_Tournament:
      pScheme->SetWinCondition(7);
      d.m_nNumTeams = 1;
      break;
    case kRuvaGameType_SkillShot:
      pScheme->SetWinCondition(10);
      break;
    case kRuvaGameType_TimeAttack:
      pScheme->SetWinCondition(9);
      break;
    case kRuvaGameType_ChipIn:
      pScheme->SetWinCondition(11);
      break;
    case kRuvaGameType_Targets:
      pScheme->SetWinCondition(12);
      break;
    case kRuvaGameType_KeepieUppies:
      pScheme->SetWinCondition(13);
      break;
    default:
      break;
  }
  d.m_nLogicType = kLogicType_Golf;
  pScheme->SetGameType(kGolfSchemeGameType);
  d.m_nSinglePlayerMode = 8;

  if (count != 0) {
    d.m_nNumTeams = 0;
    for (uint32_t i = 0; i < count; ++i) {
      TeamData* pTeam = pTeams[i].Get();
      ZYM_ASSERT(pTeam != nullptr);
      uint32_t control = pTeam->GetControl() != 0 ? 2 : 0;
      pTeam->SetNumPlobs(1);
      AppendGameSlot(pTeam, control, DisplayTitle(pTeam->GetTitle()));
      pTeam->SetArtilleryMode(1);
    }
    // At most the four slots that were filled.
    if (count < d.m_nNumTeams) d.m_nNumTeams = count;
  }

  for (uint32_t i = 0; i < d.m_nNumTeams && i < kNumGameSlots; ++i)
    SetupUtilitySlots(*this, d.m_Slots[i].m_pTeam.Get());

  if (hole == 0) {
    static const char* const kNames[] = {"Text.Player", "Text.Easy", "Text.Medium", "Text.Hard"};
    g_InGame->ResetScoreCard(kCurrentGameScoreCard, true);
    uint32_t players = g_InGame->GetNumPlayersInScoreCard(kCurrentGameScoreCard);
    for (uint32_t i = 0; i < players && i < 4; ++i)
      g_InGame->SetScoreCardPlayerName(kCurrentGameScoreCard, i, XString(kNames[i]));
  }
}

void CommonGameData::SetupRuvaChallenge(uint32_t index) {
  index &= 0xFF;
  if (index >= kNumChallenges) {
    g_Global_LogContext.Error().PrintF("CommonGameData: there is no golf challenge %u, nothing set up\n", index);
    return;
  }
  const RuvaChallengeInfo* pChallenge = GetRuvaChallengeInfo(uint8_t(index));
  if (pChallenge->IsEmpty() || pChallenge->m_ChallengeType == kNoChallenge ||
      pChallenge->m_ChallengeCourse == kNoChallenge || pChallenge->m_ChallengeHole == kNoChallenge) {
    g_Global_LogContext.Error().PrintF("CommonGameData: golf challenge %u is empty, nothing set up\n", index);
    return;
  }
  int32_t preCourse = int32_t(m_GameData.m_nCurrentCourse);
  int32_t preHole = int32_t(m_GameData.m_nCurrentHole);
  SetupRuvaGame(uint32_t(pChallenge->m_ChallengeType) + 2, pChallenge->m_ChallengeCourse, pChallenge->m_ChallengeHole,
                nullptr, 0);
  m_nPreChallengeCourse = preCourse;
  m_nPreChallengeHole = preHole;
}

void CommonGameData::SetupCustomRuvaGame(uint32_t course, uint32_t hole, uint32_t lastHole, bool bNewGame,
                                         const ZymPtr<TeamData>* pTeams, uint32_t count) {
  std::printf("\n\n*** SetupCustomRuvaGame - uCourse %d, uHole %d, num teams = %d***\n\n\n", int(course), int(hole),
              int(count));
  if (bNewGame) {
    ResetAllData();
    SetupScriptGame("RuvaGame.mss");
  }
  SetCourseThemeAndLevel(course, hole);
  SetLandscapeType(kLandRefType_ImageFull);

  GameData& d = m_GameData;
  d.m_nRuvaGameType = kRuvaGameType_HotSeat;
  d.m_nCurrentCourse = course;
  d.m_nCurrentHole = hole;
  SchemeData* pScheme = d.m_pScheme.Get();

  if (!bNewGame) {
    // The next hole of the running game: slots, seed and holes stay.
    pScheme->SetWinCondition(kWinConditionHotSeat);
    d.m_nCurrentTeam = 0;
    d.m_nLogicType = kLogicType_Golf;
    pScheme->SetGameType(kGolfSchemeGameType);
    m_nReturnScreen = m_nMatchReturnScreen;
    return;
  }

  ZYM_ASSERT(count == 0 || pTeams != nullptr);
  d.m_nFirstHole = hole;
  d.m_nLastHole = lastHole;
  pScheme->SetWinCondition(kWinConditionHotSeat);
  d.m_nRandomSeed = uint32_t(ZymGetHiresTime());
  d.m_nNumTeams = 0;
  for (uint32_t i = 0; i < count; ++i) {
    TeamData* pTeam = pTeams[i].Get();
    ZYM_ASSERT(pTeam != nullptr);
    uint32_t control = pTeam->GetControl() != 0 ? 2 : 0;
    pTeam->SetNumPlobs(1);
    AppendGameSlot(pTeam, control, DisplayTitle(pTeam->GetTitle()));
    pTeam->SetArtilleryMode(1);
    SetupUtilitySlots(*this, pTeam);
  }
  if (count < d.m_nNumTeams) d.m_nNumTeams = count;
  d.m_nCurrentTeam = 0;
  d.m_nLogicType = kLogicType_Golf;
  pScheme->SetGameType(kGolfSchemeGameType);
  SetMatchReturnScreen(kReturnScreenHotSeat);

  g_InGame->CreateCustomGameScoreCard(count);
  for (uint32_t i = 0; i < count; ++i) {
    const StringName* pTitle = pTeams[i]->GetTitle();
    g_InGame->SetScoreCardPlayerName(kCurrentGameScoreCard, i, pTitle ? LocalText(pTitle->GetName()) : XString());
  }
}

void CommonGameData::SetupGolfTeam(TeamData* pTeam) {
  if (!pTeam) return;
  pTeam->SetNumPlobs(1);
  pTeam->SetArtilleryMode(1);
  SetupUtilitySlots(*this, pTeam);
}

void CommonGameData::CompleteFrontendToGameData() {
  GameData& d = m_GameData;
  m_bGameQuit = 0;
  if (d.m_nNumTeams == 0) {
    ResetAllData();
    SetupScriptGame("QuickGame.mss");
    d.m_nSinglePlayerMode = 1;
    m_nReturnScreen = kReturnScreenNone;
  }

  g_Input->ResetInputPlayers();

  uint32_t gameType = GetGameType();
  uint32_t plobs = 0;
  for (uint32_t i = 0; i < d.m_nNumTeams && i < kNumGameSlots; ++i) {
    GameSlot& slot = d.m_Slots[i];
    TeamData* pTeam = slot.m_pTeam.Get();
    slot.m_pPlayer = g_Input->BindSlotPlayer(i, slot.m_nControl);
    // A team's own alliance counts from 1; groups beyond the colour table
    // are taken as no alliance.
    uint32_t group = i;
    if (pTeam && pTeam->GetAlliedGroup() != 0 && uint32_t(pTeam->GetAlliedGroup() - 1) < kNumGameSlots)
      group = uint32_t(pTeam->GetAlliedGroup() - 1);
    slot.m_nAlliedGroup = group;
    if (!pTeam) continue;
    pTeam->SetGameSlot(int(i));
    if (gameType == 1) {
      slot.m_nAlliedGroup = group % 2;
      pTeam->SetAlliedGroup(uint8_t(slot.m_nAlliedGroup + 1));
    } else if (gameType == 2) {
      pTeam->SetNumPlobs(1);
    }
    g_Visuals->RenderTeamFlag(pTeam);
    plobs += pTeam->GetNumPlobs();
  }
  d.m_nNumPlobs = plobs;
  // A network golf game's card: its players are the teams the peers
  // handed out, known only now.
  if (d.m_nLogicType == kLogicType_Golf && g_Network->IsMatchActive()) {
    g_InGame->CreateCustomGameScoreCard(d.m_nNumTeams);
    for (uint32_t i = 0; i < d.m_nNumTeams && i < kNumGameSlots; ++i) {
      const TeamData* pTeam = d.m_Slots[i].m_pTeam.Get();
      const StringName* pTitle = pTeam ? pTeam->GetTitle() : nullptr;
      g_InGame->SetScoreCardPlayerName(kCurrentGameScoreCard, i,
                                       pTitle ? LocalText(pTitle->GetName()) : d.m_Slots[i].m_Title);
    }
  }

  XApp::SSRCreateLogicalState(d.m_nRandomSeed);
  ResetGameClocks();
}
