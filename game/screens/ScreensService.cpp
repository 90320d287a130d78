#include "screens/ScreensService.h"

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

void ScreensService::PushSelectHoleScreen() { SelectHoleScreen::ScreenStackPush(SelectHoleScreen::c_ChosenCourse); }

void ScreensService::PushRuvaChallengeTypeScreen() { RuvaChallengeTypeScreen::ScreenStackPush(); }

void ScreensService::PushRuvaChallengeHoleScreen() {
  RuvaChallengeHoleScreen::ScreenStackPush(RuvaChallengeHoleScreen::ms_GameType);
}

void ScreensService::PushAttractScreen() { AttractScreen::ScreenStackPush(); }

void ScreensService::PushProfileSelectScreen() { UserProfileSelectScreen::ScreenStackPush(); }

BaseWindow* ScreensService::CreateHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code,
                                               BaseWindow* pGrid, bool bBlank) {
  return HoleGridItem::Create(pIdentifier, course, code, pGrid, bBlank).Detach();
}

bool ScreensService::IsControlsScreenOpen() { return ControllerScreenPC::s_pInstance != nullptr; }

bool ScreensService::IsRelevantControlInput(const Message* pMessage) {
  return pMessage && ControllerScreenPC::IsRelevantInput(pMessage->GetType());
}

void ScreensService::LockControlsScreen(bool bLock) {
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->LockScreen(bLock);
}

void ScreensService::UpdateMappingDisplays() { ControllerScreenPC::UpdateMappingDisplays(); }

void ScreensService::SetKeyChanged(bool bChanged) {
  if (ControllerScreenPC* p = ControllerScreenPC::s_pInstance) p->SetKeyChanged(bChanged);
}

void ScreensService::RunChoice(ScreenChoiceCallback pChoice) {
  if (pChoice) pChoice();
}

void ScreensService::PushResultsScreen(uint32_t count, const ResultLine* pLines, ScreenChoiceCallback pContinue) {
  ZymPtr<FrontEndCallback> p;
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

void ScreensService::SetRestartStandardMatch() { NextHoleScreen::ms_bRestartStandardMatch = 1; }

void ScreensService::SetReplayCareerHole() { NextHoleScreen::ms_bReplayCareerHole = 1; }

bool ScreensService::IsPauseMenuOnScreen() { return UserProfileHomeScreen::IsOnScreen(); }

void ScreensService::PushPauseMenu() { UserProfileHomeScreen::ScreenStackPush(); }

bool ScreensService::PlayCampaign(uint32_t index) {
  return index < CampaignGameScreen::kNumCampaigns && CampaignGameScreen::Play(uint8_t(index), nullptr);
}
bool ScreensService::PlayWarZoneMission(uint32_t index) {
  return index < DLCCampaignScreen::kNumMissions && DLCCampaignScreen::Play(uint8_t(index), nullptr);
}
bool ScreensService::PlayPuzzle(uint32_t index) {
  return index < PuzzleGameScreen::kMaxEntries && PuzzleGameScreen::Play(uint8_t(index), nullptr);
}

void ScreensService::ResumeIntroWizard() { IntroWizard::Resume(); }
