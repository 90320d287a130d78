/*
 * Fills the "MainMenu" list box with developer shortcuts, each bound to a handler that starts a
 * wizard, pushes a screen or asks the game flow for a new state. The test mission is the one path
 * that goes past the screen stack: it prepares the shared game data, then requests the load.
 */
#include "screens/foyer/StartScreen.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "screens/debug/DebugScreen.h"
#include "screens/intro/IntroWizard.h"
#include "screens/setup/GameSetUp.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(StartScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3A91F5C2, 0x7B0E,
                      0x4D28, 0x9F63, 0xC1E8047A5B39);
ZYM_INTERFACE_MAP(StartScreen, ZYM_INTERFACE(IXSerializable));

StartScreen::StartScreen() { m_iLayoutFile = kLayoutFileIndex; }

StartScreen::~StartScreen() = default;

void StartScreen::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pRoot = GetRootWindow();
  if (pRoot) {
    pRoot->SetDefButtonText(XString("FEText.Select"), 1);
    pRoot->SetSelectable(false);
  }
  ListBox* pBox = pRoot ? dynamic_cast<ListBox*>(pRoot->FindChild("MainMenu")) : nullptr;
  // Both the box and its inner menu are needed below. Without them the screen logs a warning and
  // stays up with no entries and no Circle callback.
  if (!pBox || !pBox->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("StartScreen: the layout has no list box \"MainMenu\"\n");
    return;
  }
  pBox->SetCallbackOnCircle(FE::Bind(&StartScreen::Pop, this));
  ScrolledMenu* pMenu = pBox->pMenu();
  pMenu->AddTextItem("IntroWizard", "IntroWizard", 15.0f, FE::Bind(&StartScreen::OnIntroWizard, this));
  pMenu->AddTextItem("PlayGame", "FEText.PlayGame", 15.0f, FE::Bind(&StartScreen::OnPlayGame, this));
  pMenu->AddTextItem("Debug", "Debug Options", 15.0f, FE::Bind(&StartScreen::OnDebugOptions, this));
  pMenu->AddTextItem("Mission", "FEText.LoadMission", 15.0f, FE::Bind(&StartScreen::OnLoadMission, this));
  SetCursor(pBox);
}

int32_t StartScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void StartScreen::CleanUp() {
  // Leaving this screen by any route that cleans it up switches auto play off in the shared game
  // data, which outlives the screen and may be absent.
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetAutoPlay(false);
  BaseScreen::CleanUp();
}

void StartScreen::Pop() { FrontEndService::Instance().ScreenStackPop(1); }

void StartScreen::OnIntroWizard() { IntroWizard::Begin(); }

void StartScreen::OnPlayGame() { GameSetUp::ScreenStackPush(); }

void StartScreen::OnDebugOptions() { DebugScreen::ScreenStackPush(); }

void StartScreen::OnLoadMission() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  // The mission has to be set up before the state change is requested, because the load works from
  // this shared data. With no game data the handler returns earlier and requests nothing.
  pData->SetupScriptGame(kTestMission);
  GameFlowService::Instance().ChangeStateRequest(kLoadRequest);
}
