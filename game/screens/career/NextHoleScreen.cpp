#include "screens/career/NextHoleScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "golf/WeaponsService.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(NextHoleScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xCB040D63,
                      0x0CAF, 0x4E54, 0x8A1C, 0x3529D39CC307);
ZYM_INTERFACE_MAP(NextHoleScreen, ZYM_INTERFACE(IXSerializable));

uint8_t NextHoleScreen::ms_bRestartStandardMatch = 0;
uint8_t NextHoleScreen::ms_bReplayCareerHole = 0;

namespace {
// The game flow's request that loads and starts the game set up.
constexpr uint32_t kNextHoleLoadRequest = 2;
constexpr uint32_t kNextHoleCareerType = 1;
constexpr uint32_t kNextHoleHotSeatType = 2;
}  // namespace

void NextHoleScreen::ScreenStackPush(int32_t challenge, bool bAfterChallenge) {
  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan) {
    g_PlobsVAZ_LogContext.Error().PrintF("NextHoleScreen: no front end to push the next hole on\n");
    return;
  }
  // The descriptor keeps the two values and hands them to the screen before
  // Initialize, which starts the game.
  pMan->ScreenStackPush(NewScreenDescriptor<NextHoleScreen>(
      "NextHoleScreen",
      [](NextHoleScreen& screen, uint32_t uChallenge, bool bAfter) { screen.SetArguments(uChallenge, bAfter); },
      (uint32_t)challenge, bAfterChallenge));
  pMan->ScreenStackForceTransition();
}

int32_t NextHoleScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void NextHoleScreen::Initialize() {
  BaseScreen::Initialize();
  if (m_pRootWindow) m_pRootWindow->SetDefButtonText(0);
  StartNextHole();
}

void NextHoleScreen::StartNextHole() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) {
    g_PlobsVAZ_LogContext.Error().PrintF("NextHoleScreen: no game data to set the next hole up in\n");
    return;
  }
  if (ms_bRestartStandardMatch) {
    pData->SetupCustomRuvaGame(CommonGameData::GetCurrentCourse(), CommonGameData::GetFirstHole(), 0xFFFFFFFFu, false,
                               nullptr, 0);
    WeaponsService::Instance().ResetScoreCard(kHotSeatScoreCard, false);
    GameFlowService::Instance().ChangeStateRequest(kNextHoleLoadRequest);
    ms_bRestartStandardMatch = 0;
    return;
  }
  // The return from the game has reset the return screen; a single-player
  // game that goes on keeps the one its golfer choice recorded, so that
  // leaving a later hole comes back to the same menus. (A hot-seat set-up
  // records its own.)
  pData->SetReturnScreen(PlobSelectScreen::c_ReturnScreen);
  if (m_uChallenge != kNoChallenge) {
    pData->SetupRuvaChallenge(m_uChallenge);
    GameFlowService::Instance().ChangeStateRequest(kNextHoleLoadRequest);
    return;
  }
  if (m_bAfterChallenge) {
    pData->SetupRuvaGame(kNextHoleCareerType, (uint32_t)CommonGameData::GetPreChallengeCourse(),
                         (uint32_t)(CommonGameData::GetPreChallengeHole() + 1), nullptr, 0);
    GameFlowService::Instance().ChangeStateRequest(kNextHoleLoadRequest);
    return;
  }
  uint32_t hole = CommonGameData::GetCurrentHole() + 1;
  if (ms_bReplayCareerHole) {
    hole = CommonGameData::GetCurrentHole();
    ms_bReplayCareerHole = 0;
  }
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t type = CommonGameData::GetRuvaGameType();
  if (type == kNextHoleHotSeatType)
    pData->SetupCustomRuvaGame(course, hole, 0xFFFFFFFFu, false, nullptr, 0);
  else
    pData->SetupRuvaGame(type, course, hole, nullptr, 0);
  GameFlowService::Instance().ChangeStateRequest(kNextHoleLoadRequest);
}
