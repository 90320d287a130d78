#include "HoleLaunchTask.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "XApp/MouseEventMessage.h"
#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "flow/GameFlow.h"
#include "flow/LoadMan.h"
#include "hud/IntroCameraMan.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/AttractScreen.h"
#include "turns/TurnLogic.h"

ZYM_DEFINE_CLASS_FULL(HoleLaunchTask, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x5C0E7A13,
                      0x2B49, 0x4F81, 0xA6D2, 0x7E31C90B44F6);
ZYM_INTERFACE_MAP(HoleLaunchTask, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

uint32_t HoleLaunchTask::c_uCourse = 1;
uint32_t HoleLaunchTask::c_uHole = 1;
bool HoleLaunchTask::c_bQuitAtFirstStroke = false;
bool HoleLaunchTask::c_bHaveSeed = false;
uint32_t HoleLaunchTask::c_uSeed = 0;
uint32_t HoleLaunchTask::c_uGolfers = 1;
uint32_t HoleLaunchTask::c_uComputerGolfers = 0;
uint32_t HoleLaunchTask::c_uLastHole = 0;
uint32_t HoleLaunchTask::c_uStepsEach = 0;
bool HoleLaunchTask::c_bHoleRunOver = false;

namespace {

// The n-th golfer team (from 0) of the profiles with this access, or null.
TeamData* NthGolfer(UserProfileMan::DataAccess access, uint32_t n) {
  UserProfileMan::TeamIter it(access);
  while (TeamData* pTeam = it.Next())
    if (pTeam->GetGolfer() && n-- == 0) return pTeam;
  return nullptr;
}

// The n-th team that plays: a clone of the current profile's n-th golfer
// (of any profile's when the current one has too few), or a new golfer team
// named "Golfer" (the first) or "Golfer <n + 1>" when there is no such
// golfer. It has one creature, no alliance and is played by a human on this
// machine.
ZymPtr<TeamData> MakeGolferTeam(uint32_t n) {
  ZymPtr<TeamData> pTeam;
  TeamData* pSource = NthGolfer(UserProfileMan::kDataAccess_Current, n);
  if (!pSource) pSource = NthGolfer(UserProfileMan::kDataAccess_All, n);
  if (pSource) {
    pTeam = static_cast<TeamData*>(pSource->CreateClone());
  } else {
    pTeam = UserProfileMan::CreateGolferTeam();
    char name[16];
    if (n == 0)
      std::snprintf(name, sizeof(name), "Golfer");
    else
      std::snprintf(name, sizeof(name), "Golfer %u", n + 1);
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(name);
    pTeam->SetTitle(pTitle);
    pTeam->m_PlobNames.Edit(1)[0] = name;
  }
  if (!pTeam) return pTeam;
  pTeam->SetAlliedGroup(0);
  pTeam->SetNumPlobs(1);
  pTeam->SetControl(0);
  return pTeam;
}

}  // namespace

void HoleLaunchTask::Configure(uint32_t course, uint32_t hole, bool bQuitAtFirstStroke) {
  c_uCourse = course;
  c_uHole = hole;
  c_bQuitAtFirstStroke = bQuitAtFirstStroke;
}

void HoleLaunchTask::ConfigureGolfers(uint32_t count) {
  c_uGolfers = count < 1 ? 1 : count > kMaxGolfers ? kMaxGolfers : count;
}

void HoleLaunchTask::ConfigureComputerGolfers(uint32_t count) {
  c_uComputerGolfers = count > kMaxGolfers ? kMaxGolfers : count;
}

void HoleLaunchTask::ConfigureHoleRun(uint32_t lastHole, uint32_t stepsEach) {
  c_uLastHole = lastHole;
  c_uStepsEach = stepsEach;
  c_bHoleRunOver = false;
}

void HoleLaunchTask::ConfigureSeed(uint32_t seed) {
  c_bHaveSeed = true;
  c_uSeed = seed;
}

uint32_t HoleLaunchTask::ParseNumber(const char* pText, uint32_t most) {
  if (!pText || !*pText) return 0;
  for (const char* p = pText; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  char* pEnd = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(pText, &pEnd, 10);
  if (errno != 0 || *pEnd || value < 1 || value > most) return 0;
  return uint32_t(value);
}

int32_t HoleLaunchTask::LogicUpdate(uint32_t) {
  GameFlow* pFlow = GameFlow::c_pTheInstance;
  switch (m_eStep) {
    case kStep_WaitFrontend:
      if (!pFlow || pFlow->m_nState != GameFlow::kState_Frontend || !CommonGameData::c_pTheInstance) break;
      // The profile storage is opened as the front end's first screen
      // opens it, so that the game's end can save; the hole starts once
      // the profile set is read.
      if (!UserProfileWiz::IsOpened()) UserProfileWiz::Open();
      if (UserProfileWiz::IsBusy()) break;
      // The front end's first screen counts as left, as a key would have
      // left it: when the game ends the front end comes back through the
      // profile storage and its rebuild, not the attract screen.
      AttractScreen::g_skip = true;
      StartHole();
      break;
    case kStep_Loading:
      // The start-up screen (the maker's logo, then the legal lines) stays
      // held until the front end's first screen lets it go, as the program
      // does once it has waited there; the hole starts before that screen
      // waits, so the screen is let go here, once the game flow has taken
      // the load (which shows no loading screen over a start-up one): it
      // would otherwise stay over the hole's introduction.
      if (pFlow && pFlow->m_nState != GameFlow::kState_Frontend) ReleaseStartUpScreen();
      if (c_bQuitAtFirstStroke) ClickThroughIntro();
      if (TurnLogic::c_pTheInstance && TurnLogic::c_pTheInstance->m_eMainState == TurnLogic::InTurn) {
        m_eStep = kStep_InTurn;
        std::printf("\nHoleLaunch: the first stroke of course %u hole %u is up\n", c_uCourse, c_uHole);
        std::fflush(stdout);
        if (c_bQuitAtFirstStroke && pFlow) pFlow->ChangeStateRequest(GameFlow::kRequest_Quit);
      }
      break;
    default:
      break;
  }
  if (c_uLastHole && m_eStep != kStep_WaitFrontend) StepHoleRun();
  return 16;
}

void HoleLaunchTask::StepHoleRun() {
  if (c_bHoleRunOver || ++m_uHoleSteps < c_uStepsEach) return;
  std::printf("\nHoleLaunch: course %u hole %u played for %u steps\n", c_uCourse, c_uHole, m_uHoleSteps);
  std::fflush(stdout);
  m_uHoleSteps = 0;
  if (c_uHole >= c_uLastHole) {
    c_bHoleRunOver = true;
    return;
  }
  ++c_uHole;
  m_eStep = kStep_WaitFrontend;
  if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Frontend);
}

void HoleLaunchTask::ReleaseStartUpScreen() {
  LoadMan* pLoad = LoadMan::c_pTheInstance;
  if (!pLoad || !pLoad->m_bHold) return;
  pLoad->m_bHold = 0;
  pLoad->HideIcon(0);
}

void HoleLaunchTask::ClickThroughIntro() {
  // Left clicks as the player gives them, pressed in one step and released
  // in the next, for as long as the intro runs: the first skips the
  // fly-over, each later one closes a help text.
  const IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance;
  const bool bIntro = pIntro && pIntro->IsSequenceInProgress();
  if (!bIntro && !m_bClickDown) return;
  RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  m_bClickDown = !m_bClickDown;
  MouseEventMessage message(
      m_bClickDown ? MouseEventMessage::kEventButtonPress : MouseEventMessage::kEventButtonRelease, 0, 0, 0, 0.0f, 0.0f,
      0.0f);
  pInput->HandleMessage(&message);
}

void HoleLaunchTask::StartHole() {
  ZymPtr<TeamData> teams[kMaxGolfers];
  bool bMade = true;
  for (uint32_t n = 0; n < c_uGolfers; ++n) bMade = (teams[n] = MakeGolferTeam(n)) && bMade;
  // The last golfers are the computer's: control 1 is its first level.
  for (uint32_t n = c_uGolfers - (c_uComputerGolfers < c_uGolfers ? c_uComputerGolfers : c_uGolfers); n < c_uGolfers;
       ++n)
    if (teams[n]) teams[n]->SetControl(1);
  if (!bMade) {
    g_Global_LogContext.Error().PrintF("HoleLaunch: no golfer team could be made, no game started\n");
    m_eStep = kStep_InTurn;
    if (GameFlow::c_pTheInstance) GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_Quit);
    return;
  }
  std::printf("\nHoleLaunch: starting course %u hole %u\n", c_uCourse, c_uHole);
  std::fflush(stdout);
  // One golfer plays the hole as a tournament hole; several play it as a
  // hot-seat game of that one hole, as the hot-seat set-up starts one.
  if (c_uGolfers > 1)
    CommonGameData::c_pTheInstance->SetupCustomRuvaGame(c_uCourse - 1, c_uHole - 1, c_uHole - 1, true, teams,
                                                        c_uGolfers);
  else
    CommonGameData::c_pTheInstance->SetupRuvaGame(CommonGameData::kRuvaGameType_Tournament, c_uCourse - 1, c_uHole - 1,
                                                  teams, 1);
  // The set-up seeds the logic random stream from the clock; a given seed
  // takes its place the same way.
  if (c_bHaveSeed) {
    CommonGameData::SetRandomSeed(c_uSeed);
    XApp::SSRCreateLogicalState(c_uSeed);
  }
  GameFlow::c_pTheInstance->ChangeStateRequest(GameFlow::kRequest_LoadGame);
  m_eStep = kStep_Loading;
}
