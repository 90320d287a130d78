/*
 * Carries requests from code that knows just the screens interface to the concrete screen classes,
 * mostly as one-line calls to a screen's static functions. The service holds no state of its own:
 * chosen course, game type, restart marks and open-screen pointers live in the screens' statics,
 * so an answer reflects what those hold at the moment of the call. Continue choices for the two
 * end-of-game screens take a detour, wrapped in a front-end callback that comes back to RunChoice.
 */
#include "screens/ScreensService.h"

#include "XApp/Message.h"
#include "frontend/FEBind.h"
#include "screens/career/CampaignScreen.h"
#include "screens/career/CareerScreen.h"
#include "screens/career/HoleGridItem.h"
#include "screens/career/NextHoleScreen.h"
#include "screens/career/RuvaChallengeHoleScreen.h"
#include "screens/career/RuvaChallengeTypeScreen.h"
#include "screens/career/SelectHoleScreen.h"
#include "screens/career/TournamentScreen.h"
#include "screens/foyer/AttractScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "screens/foyer/RuvaSinglePlayerScreen.h"
#include "screens/hotseat/MultiGameTypeScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "screens/hotseat/RuvaMultiplayerScreen.h"
#include "screens/intro/IntroWizard.h"
#include "screens/modes/CampaignGameScreen.h"
#include "screens/modes/DLCCampaignScreen.h"
#include "screens/modes/PuzzleGameScreen.h"
#include "screens/profile/UserProfileHomeScreen.h"
#include "screens/profile/UserProfileSelectScreen.h"
#include "screens/results/PostSinglePlayerScreen.h"
#include "screens/results/ResultsScreen.h"
#include "screens/settings/ControllerScreenPC.h"
#include "screens/setup/GameSetUp.h"
#include "widgets/GridList.h"

ScreensService& ScreensService::Instance() {
  static ScreensService s_instance;
  return s_instance;
}

void ScreensService::PushRuvaFoyerScreen() { RuvaFoyerScreen::ScreenStackPush(); }

void ScreensService::PushRuvaSinglePlayerScreen() { RuvaSinglePlayerScreen::ScreenStackPush(); }

void ScreensService::PushRuvaMultiplayerScreen() { RuvaMultiplayerScreen::ScreenStackPush(); }

void ScreensService::PushGameSetUp() { GameSetUp::ScreenStackPush(); }

void ScreensService::PushCareerScreen() { CareerScreen::ScreenStackPush(); }

// Hands the screen its own stored course back, so the choice reopens on the course last pushed.
void ScreensService::PushSelectHoleScreen() { SelectHoleScreen::ScreenStackPush(SelectHoleScreen::c_ChosenCourse); }

void ScreensService::PushRuvaChallengeTypeScreen() { RuvaChallengeTypeScreen::ScreenStackPush(); }

void ScreensService::PushRuvaChallengeHoleScreen() {
  RuvaChallengeHoleScreen::ScreenStackPush(RuvaChallengeHoleScreen::ms_GameType);
}

void ScreensService::PushAttractScreen() { AttractScreen::ScreenStackPush(); }

void ScreensService::PushProfileSelectScreen() { UserProfileSelectScreen::ScreenStackPush(); }

BaseWindow* ScreensService::CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code,
                                               BaseWindow* pGrid, bool bBlank) {
  // Detach gives up the smart pointer's hold without releasing the item, so the raw pointer
  // carries that reference and the caller has to take it over.
  return HoleGridItem::Create(pIdentifier, course, code, pGrid, bBlank).Detach();
}

bool ScreensService::IsControlsScreenOpen() { return ControllerScreenPC::s_pInstance != nullptr; }

bool ScreensService::IsRelevantControlInput(const Message* pMessage) {
  // A null message counts as not relevant; otherwise its type alone decides.
  return pMessage && ControllerScreenPC::IsRelevantInput(pMessage->GetType());
}

void ScreensService::LockControlsScreen(bool bLock) {
  // The instance pointer is set just while the screen exists, so with the screen closed the lock
  // request is dropped and not remembered for the next opening.
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->LockScreen(bLock);
}

void ScreensService::UpdateMappingDisplays() { ControllerScreenPC::UpdateMappingDisplays(); }

void ScreensService::SetKeyChanged(bool bChanged) {
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->SetKeyChanged(bChanged);
}

// Adapts a plain choice function to FE::Bind, which here binds a member function with its object
// and argument.
void ScreensService::RunChoice(ScreenChoiceCallback pChoice) {
  if (pChoice) pChoice();
}

void ScreensService::PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) {
  ZymPtr<FrontEndCallback> p;
  // Binding this is sound because the service is a function-local static that outlives the
  // screens. With no choice given, p stays empty and the screen receives a null callback.
  if (pContinue) p = FE::Bind(&ScreensService::RunChoice, this, pContinue);
  ResultsScreen::ScreenStackPush(count, pLines, p);
}

bool ScreensService::HasResultsScreen() { return ResultsScreen::c_pTheInstance != nullptr; }

void ScreensService::PushPostSinglePlayerScreen(ScreenChoiceCallback pContinue) {
  ZymPtr<FrontEndCallback> p;
  if (pContinue) p = FE::Bind(&ScreensService::RunChoice, this, pContinue);
  PostSinglePlayerScreen::ScreenStackPush(p);
}

void ScreensService::PushNextHoleScreen(int32_t challenge, bool bFlag) {
  NextHoleScreen::ScreenStackPush(challenge, bFlag);
}

void ScreensService::PushMultiHotSeatScreen() { MultiHotSeatScreen::ScreenStackPush(); }

void ScreensService::PushMultiGameTypeScreen() { MultiGameTypeScreen::ScreenStackPush(); }

void ScreensService::PushCampaignScreen() { CampaignScreen::ScreenStackPush(); }

void ScreensService::PushTournamentScreen() { TournamentScreen::ScreenStackPush(); }

// The mark is class-wide and is merely raised here; this service has no call that lowers it again.
void ScreensService::SetRestartStandardMatch() { NextHoleScreen::ms_bRestartStandardMatch = 1; }

void ScreensService::SetReplayCareerHole() { NextHoleScreen::ms_bReplayCareerHole = 1; }

bool ScreensService::IsPauseMenuOnScreen() { return UserProfileHomeScreen::IsOnScreen(); }

void ScreensService::PushPauseMenu() { UserProfileHomeScreen::ScreenStackPush(); }

bool ScreensService::PlayCampaign(uint32_t index) {
  // The range check must come before the cast: index 256 would become 0 as a uint8_t and start the
  // first campaign. An index out of range returns false without calling Play, and the two methods
  // below follow the same pattern.
  return index < CampaignGameScreen::kNumCampaigns && CampaignGameScreen::Play(uint8_t(index), nullptr);
}
bool ScreensService::PlayWarZoneMission(uint32_t index) {
  return index < DLCCampaignScreen::kNumMissions && DLCCampaignScreen::Play(uint8_t(index), nullptr);
}
bool ScreensService::PlayPuzzle(uint32_t index) {
  return index < PuzzleGameScreen::kMaxEntries && PuzzleGameScreen::Play(uint8_t(index), nullptr);
}

void ScreensService::ResumeIntroWizard() { IntroWizard::Resume(); }
