/*
 * Starts a golf game from a list that CourseHoleChoice builds and whose values it holds.
 * Initialize sets the menu backdrop and hands the list two callbacks bound to this screen, one for
 * the start entry and one for going back. Starting writes the return screen, the course and the
 * hole into the common game data and only then asks the flow service for the state change, so the
 * game is set up before the request goes out.
 */
#include "screens/career/CampaignScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "profile/UserProfileMan.h"
#include "shell/api/IApplication.h"

ZYM_DEFINE_CLASS_FULL(CampaignScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9B2E5D70,
                      0x6A13, 0x4D2C, 0xB7E4, 0x58C0F1A2D39E);
ZYM_INTERFACE_MAP(CampaignScreen, ZYM_INTERFACE(IXSerializable));

CampaignScreen::CampaignScreen() = default;

CampaignScreen::~CampaignScreen() = default;

void CampaignScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<CampaignScreen>(), "CampaignScreen"); }

void CampaignScreen::Initialize() {
  // The base goes first because the list below is built into m_pRootWindow, which belongs to it.
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  backdrop.ShowMenuBackdropLogo();
  m_Choice.Build("CampaignSelect", "FEText.Campaign", m_pRootWindow.Get(), this,
                 FE::Bind(&CampaignScreen::StartCampaign, this), FE::Bind(&CampaignScreen::PopScreen, this));
}

void CampaignScreen::StartCampaign() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  // Without teams the game keeps the teams, scheme and landscape it already
  // holds; with none held there is nothing to start.
  if (!CommonGameData::GetScheme() || !CommonGameData::GetLandRefData()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CampaignScreen: no game is set up to continue; nothing starts\n");
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  }
  pData->SetReturnScreen(kReturnScreen);
  // GetStartCourse and GetStartHole turn an out-of-range choice into 0: after SetChoice(7, 3) the
  // game gets course 0 and hole 3. Both count from 0, while the list shows them from 1.
  pData->SetupRuvaGame(kCampaignType, m_Choice.GetStartCourse(), m_Choice.GetStartHole(), nullptr, 0);
  GameFlowService::Instance().ChangeStateRequest(kLoadGameRequest);
}

int32_t CampaignScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void CampaignScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void CampaignScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }
