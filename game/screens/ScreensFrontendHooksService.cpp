/*
 * Lets code that knows just the service interface open front-end screens, start campaigns,
 * missions and puzzles, and ask about the controls screen, pause menu and network match. It keeps
 * no state of its own in these methods: they forward to a screen class's static functions or
 * members, or to g_Network. Screen pushes that need a parameter take it from the caller or from a
 * static the screen class holds. A caller's plain function pointer is wrapped into a front-end
 * callback through RunChoice before it reaches a screen.
 */
#include "screens/ScreensFrontendHooksService.h"

#include "XApp/Message.h"
#include "frontend/FEBind.h"
#include "screens/AttractScreen.h"
#include "screens/CampaignGameScreen.h"
#include "screens/CampaignScreen.h"
#include "screens/CareerScreen.h"
#include "screens/ControllerScreenPC.h"
#include "screens/DLCCampaignScreen.h"
#include "screens/GameSetUp.h"
#include "screens/HoleGridItem.h"
#include "screens/IntroWizard.h"
#include "screens/MultiGameTypeScreen.h"
#include "screens/MultiHotSeatScreen.h"
#include "screens/NextHoleScreen.h"
#include "screens/PostSinglePlayerScreen.h"
#include "screens/PuzzleGameScreen.h"
#include "screens/ResultsScreen.h"
#include "screens/RuvaChallengeHoleScreen.h"
#include "screens/RuvaChallengeTypeScreen.h"
#include "screens/RuvaFoyerScreen.h"
#include "screens/RuvaMultiplayerScreen.h"
#include "screens/RuvaSinglePlayerScreen.h"
#include "screens/SelectHoleScreen.h"
#include "screens/TournamentScreen.h"
#include "screens/UserProfileHomeScreen.h"
#include "screens/UserProfileSelectScreen.h"
#include "tasks/INetwork.h"
#include "widgets/GridList.h"

// The object is a function-local static, so it is built on the first call and later calls return
// the same one. It lives until the program exits, which matters to the callbacks below that keep
// its address.
ScreensFrontendHooksService& ScreensFrontendHooksService::Instance() {
  static ScreensFrontendHooksService s_instance;
  return s_instance;
}

void ScreensFrontendHooksService::PushRuvaFoyerScreen() { RuvaFoyerScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushRuvaSinglePlayerScreen() { RuvaSinglePlayerScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushRuvaMultiplayerScreen() { RuvaMultiplayerScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushGameSetUp() { GameSetUp::ScreenStackPush(); }

void ScreensFrontendHooksService::PushCareerScreen() { CareerScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushSelectHoleScreen() {
  // The course comes from the screen's own static, so it must hold the wanted course before this
  // call.
  SelectHoleScreen::ScreenStackPush(SelectHoleScreen::c_ChosenCourse);
}

void ScreensFrontendHooksService::PushRuvaChallengeTypeScreen() { RuvaChallengeTypeScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushRuvaChallengeHoleScreen() {
  // As with the hole choice, the game type is whatever the static holds at the time of the push.
  RuvaChallengeHoleScreen::ScreenStackPush(RuvaChallengeHoleScreen::ms_GameType);
}

void ScreensFrontendHooksService::PushAttractScreen() { AttractScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushProfileSelectScreen() { UserProfileSelectScreen::ScreenStackPush(); }

ZymPtr<BaseWindow> ScreensFrontendHooksService::CreateHoleGridItem(const char* pIdentifier, uint32_t course,
                                                                   uint32_t code, BaseWindow* pGrid, bool bBlank) {
  // The cell is passed on as its base class. Create's result lives until the end of this
  // statement, so the new handle takes the pointer before the old one is destroyed.
  return ZymPtr<BaseWindow>(HoleGridItem::Create(pIdentifier, course, code, pGrid, bBlank).Get());
}

// The instance pointer doubles as the open state: null means no controls screen exists.
bool ScreensFrontendHooksService::IsControlsScreenOpen() { return ControllerScreenPC::s_pInstance != nullptr; }

bool ScreensFrontendHooksService::IsRelevantControlInput(const Message* pMessage) {
  // A null message answers false and is not dereferenced, because the left side is tested first.
  return pMessage && ControllerScreenPC::IsRelevantInput(pMessage->GetType());
}

void ScreensFrontendHooksService::LockControlsScreen(bool bLock) {
  // With no controls screen open the request is dropped; it is not remembered for a screen opened
  // later.
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->LockScreen(bLock);
}

void ScreensFrontendHooksService::UpdateMappingDisplays() { ControllerScreenPC::UpdateMappingDisplays(); }

void ScreensFrontendHooksService::EnterMatchLock() { g_Network->EnterMatchLock(); }

void ScreensFrontendHooksService::LeaveMatchLock() { g_Network->LeaveMatchLock(); }

bool ScreensFrontendHooksService::IsMatchInPlay() { return g_Network->IsMatchInPlay(); }

void ScreensFrontendHooksService::SetKeyChanged(bool bChanged) {
  // Same rule as the lock: without an open controls screen the change is not recorded.
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->SetKeyChanged(bChanged);
}

// The target that FE::Bind is given for a continue choice. It adapts a bare function pointer to
// the member call the front-end callback makes.
void ScreensFrontendHooksService::RunChoice(ScreenChoiceCallback pChoice) {
  if (pChoice) pChoice();
}

void ScreensFrontendHooksService::PushResultsScreen(uint32_t count, const ResultLine* pLines,
                                                    ScreenChoiceCallback pContinue) {
  // Without a continue function the handle stays empty and is pushed as such, so the screen gets
  // no callback instead of one that does nothing. With one, the callback binds this service and
  // the function pointer, and runs it through RunChoice.
  ZymPtr<FrontEndCallback> p;
  if (pContinue) p = FE::Bind(&ScreensFrontendHooksService::RunChoice, this, pContinue);
  ResultsScreen::ScreenStackPush(count, pLines, p);
}

bool ScreensFrontendHooksService::HasResultsScreen() { return ResultsScreen::c_pTheInstance != nullptr; }

void ScreensFrontendHooksService::PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) {
  ZymPtr<FrontEndCallback> p;
  if (pContinue) p = FE::Bind(&ScreensFrontendHooksService::RunChoice, this, pContinue);
  PostSinglePlayerScreen::ScreenStackPush(p);
}

void ScreensFrontendHooksService::PushNextHoleScreen(int32_t challenge, bool bFlag) {
  NextHoleScreen::ScreenStackPush(challenge, bFlag);
}

void ScreensFrontendHooksService::PushMultiHotSeatScreen() { MultiHotSeatScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushMultiGameTypeScreen() { MultiGameTypeScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushCampaignScreen() { CampaignScreen::ScreenStackPush(); }

void ScreensFrontendHooksService::PushTournamentScreen() { TournamentScreen::ScreenStackPush(); }

// Raises a flag on the class and pushes nothing; opening the screen is a separate call to
// PushNextHoleScreen.
void ScreensFrontendHooksService::SetRestartStandardMatch() { NextHoleScreen::ms_bRestartStandardMatch = 1; }

void ScreensFrontendHooksService::SetReplayCareerHole() { NextHoleScreen::ms_bReplayCareerHole = 1; }

bool ScreensFrontendHooksService::IsPauseMenuOnScreen() { return UserProfileHomeScreen::IsOnScreen(); }

void ScreensFrontendHooksService::PushPauseMenu() { UserProfileHomeScreen::ScreenStackPush(); }

bool ScreensFrontendHooksService::PlayCampaign(uint32_t index) {
  // The range is tested on the full 32-bit index before it is narrowed. Narrowed first, 256 would
  // become 0 and start the first campaign. An index out of range returns false without calling
  // Play.
  return index < CampaignGameScreen::kNumCampaigns && CampaignGameScreen::Play(uint8_t(index), nullptr);
}
bool ScreensFrontendHooksService::PlayWarZoneMission(uint32_t index) {
  // War-zone missions are counted and started by DLCCampaignScreen, so the limit is that class's
  // kNumMissions.
  return index < DLCCampaignScreen::kNumMissions && DLCCampaignScreen::Play(uint8_t(index), nullptr);
}
bool ScreensFrontendHooksService::PlayPuzzle(uint32_t index) {
  // The limit is kMaxEntries; an index below it is passed on, and the answer is then Play's own.
  return index < PuzzleGameScreen::kMaxEntries && PuzzleGameScreen::Play(uint8_t(index), nullptr);
}

void ScreensFrontendHooksService::ResumeIntroWizard() { IntroWizard::Resume(); }

bool ScreensFrontendHooksService::IsNetworkUtilityBusy() { return g_Network->IsOnlineUtilsBusy(); }
