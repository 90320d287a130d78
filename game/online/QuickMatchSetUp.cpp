/*
 * Runs the search for a quick match as a chain of steps, with m_pStep naming the method that the
 * next LogicUpdate calls. The player is first asked whether to search; a yes puts the match in
 * lobby mode and enters the local gamer into the session, and two waiting steps follow it. A
 * session that dies in the first wait starts the search again, while one that dies in the second
 * ends it. Once the session is ready, the set-up screen is popped and a lobby takes its place. A
 * network error halts the steps for as long as it shows.
 */
#include "online/QuickMatchSetUp.h"

#include "XBase/Vezed.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/ClsInfo.h"
#include "match/WiFiError.h"
#include "match/WiFiGameMachine.h"
#include "net/hPlayer.h"
#include "net/net.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(QuickMatchSetUp, XEntityClass, XboxLiveMatchSetUp, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x3530F41B, 0xF46E, 0x4209, 0x9F14, 0x084BCE3C6877);
ZYM_INTERFACE_MAP(QuickMatchSetUp, ZYM_INTERFACE(IXSerializable));

QuickMatchSetUp::QuickMatchSetUp() {
  SetQuickForm(true);
  m_uMatchType = kMatch_Player;
}

QuickMatchSetUp::~QuickMatchSetUp() = default;

void QuickMatchSetUp::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<QuickMatchSetUp>(), "QuickMatchSetUp"); }

void QuickMatchSetUp::Initialize() {
  net::Startup(1);
  if (CommonGameData* pData = CommonGameData::c_pTheInstance) pData->SetupWifi();
  m_bErrorShown = false;
  XboxLiveMatchSetUp::Initialize();
}

void QuickMatchSetUp::CleanUp() {
  HideSetUpAlerts();
  XboxLiveMatchSetUp::CleanUp();
}

int32_t QuickMatchSetUp::LogicUpdate(uint32_t time) {
  // While the error shows, neither the step nor the base update runs. m_bErrorShown makes the
  // set-up's alerts go only once and lets the first update after the error restart the front end.
  if (WiFiError::IsBusy()) {
    if (!m_bErrorShown) {
      HideSetUpAlerts();
      m_bErrorShown = true;
    }
    return 16;
  }
  if (m_bErrorShown) {
    m_bErrorShown = false;
    RestartFrontEnd();  // this screen is gone
    return 16;
  }
  // A step may pop this screen; the hold keeps the object valid so that m_bPopped can still be
  // read afterwards.
  ZymPtr<QuickMatchSetUp> pHold(this);
  (this->*m_pStep)();
  if (m_bPopped) return 16;
  XboxLiveMatchSetUp::LogicUpdate(time);
  return 16;
}

void QuickMatchSetUp::Start() {
  GenericScreen::ShowAlertEx(kAskAlert, "WiFi.Req.Search", "FEText.Yes", "FEText.No", nullptr, nullptr, true);
  GenericScreen::SetOptionEx(1);
  m_pStep = &QuickMatchSetUp::Update_Wait_SearchReq;
}

void QuickMatchSetUp::Update_Idle() {
  if (GenericScreen::GetOptionEx(kSearchAlert) == 1) GenericScreen::HideAlertEx(kSearchAlert);
}

void QuickMatchSetUp::Update_Wait_SearchReq() {
  // 1 is the first button, yes, and 2 the second, no. Any other value leaves the step in place,
  // and the question is looked at again at the next update.
  const int32_t option = GenericScreen::GetOptionEx(kAskAlert);
  if (option == 1) {
    GenericScreen::HideAlertEx(kAskAlert);
    GenericScreen::ShowAlertEx(kSearchAlert, "WiFi.Pen.Searching", "FEText.Yes", "FEText.No", nullptr, nullptr, true);
    m_uAttempts = 0;
    m_pStep = &QuickMatchSetUp::Update_Search;
  } else if (option == 2) {
    GenericScreen::HideAlertEx(kAskAlert);
    m_pStep = &QuickMatchSetUp::Update_Idle;
  }
}

// On true the session is closed, the match is offline and m_pStep already points to Update_Idle,
// so the calling step must return at once or it would overwrite that.
bool QuickMatchSetUp::SearchAbandoned() {
  if (GenericScreen::GetOptionEx(kSearchAlert) != 2) return false;
  net::session.Kill();
  net::session.Done();
  if (WiFiGame::GetMode() != WiFiGame::kMode_Offline) WiFiGame::Reset(WiFiGame::kMode_Offline);
  GenericScreen::HideAlertEx(kSearchAlert);
  m_uAttempts = 0;
  m_pStep = &QuickMatchSetUp::Update_Idle;
  return true;
}

void QuickMatchSetUp::Update_Search() {
  if (SearchAbandoned()) return;
  WiFiGame::Reset(WiFiGame::kMode_Lobby);
  net::hPlayer player;
  player.Init(net::session, net::gamer);
  m_pStep = &QuickMatchSetUp::Update_Wait_Session_1;
}

void QuickMatchSetUp::Update_Wait_Session_1() {
  if (SearchAbandoned()) return;
  // Busy is tested before dead, so the attempt is judged only once the session has settled.
  if (net::session.IsBusy()) return;
  if (net::session.IsDead()) {
    net::session.Done();
    if (WiFiGame::GetMode() != WiFiGame::kMode_Offline) WiFiGame::Reset(WiFiGame::kMode_Offline);
    m_uAttempts = 0;  // a restarted search: no limit on attempts
    // The new attempt begins at the next update, and the cycle repeats until a session lives or
    // the player gives up through SearchAbandoned.
    m_pStep = &QuickMatchSetUp::Update_Search;
    return;
  }
  m_pStep = &QuickMatchSetUp::Update_Wait_Session_2;
}

void QuickMatchSetUp::Update_Wait_Session_2() {
  if (net::session.IsDead()) {
    GenericScreen::HideAlertEx(kSearchAlert);
    m_pStep = &QuickMatchSetUp::Update_Idle;
    return;
  }
  if (net::session.IsBusy()) return;
  GenericScreen::HideAlertEx(kSearchAlert);
  // Worked out before PopSetUp takes the screen away; player and private matches share one lobby,
  // and other types go to the ranked one.
  const bool bPlayerLobby = m_uMatchType == kMatch_Player || m_uMatchType == kMatch_Private;
  m_pStep = &QuickMatchSetUp::Update_Idle;
  PopSetUp();
  if (bPlayerLobby)
    PushPlayerLobby();
  else
    PushRankedLobby();
}
