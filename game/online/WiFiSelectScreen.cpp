/*
 * Offers the two connection modes and turns a choice into a chain of steps that leads to the
 * online hub or back to this menu. The connect and disconnect handlers start a chain only when
 * m_pStep is null; LogicUpdate runs the current step once per update, and the steps poll the
 * account service, the profile save, the socket layer or an alert's answer instead of blocking.
 * Populate binds the items to the current network mode, so it runs again after a sign-in attempt,
 * a sign-out and an acknowledged message. The account result arrives through one file-level
 * callback object.
 */
#include "online/WiFiSelectScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/ScreenDescriptor.h"
#include "frontend/ScreenStack.h"
#include "match/WiFiError.h"
#include "match/WiFiUtils.h"
#include "net/net.h"
#include "net/socket.h"
#include "online/WiFiMultiplayerScreen.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(WiFiSelectScreen, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xF5C3BCDD,
                      0xA1CC, 0x4B6D, 0xA222, 0x646A7235AA74);
ZYM_INTERFACE_MAP(WiFiSelectScreen, ZYM_INTERFACE(IXSerializable));

namespace {

// The account service's answer for the connection choice: set on success,
// cleared on failure and cancel. One object serves every instance of the
// screen, so the flag keeps its value from one operation to the next.
class wfssCallback final : public WiFiUtils::tCallback {
 public:
  void OnSuccess() override { m_bFlag = true; }
  void OnFailure() override { m_bFlag = false; }
  void OnCancel() override { m_bFlag = false; }
  bool m_bFlag = false;
};

// Static storage keeps the callback alive when a screen is freed, so the pointer given to
// WiFiUtils does not depend on the screen's lifetime.
wfssCallback l_wfssCallback;

constexpr float kSelectTextSize = 15.0f;

}  // namespace

WiFiSelectScreen::WiFiSelectScreen() { m_iLayoutFile = kLayoutFileIndex; }

WiFiSelectScreen::~WiFiSelectScreen() = default;

bool WiFiSelectScreen::GetAccountFlag() { return l_wfssCallback.m_bFlag; }

void WiFiSelectScreen::ScreenStackPush() {
  // The descriptor holds one share of the error pop-up's count for as long
  // as it exists.
  WiFiError::Enpopificate(true);
  // The second lambda gives back the share taken above, so each push has one matching
  // Enpopificate(false). The first does nothing, because the new screen needs no values from the
  // push.
  BaseScreen::PushDescriptor(NewLeavingScreenDescriptor<WiFiSelectScreen>(
      kDescriptorName, [](WiFiSelectScreen&) {}, [] { WiFiError::Enpopificate(false); }));
}

void WiFiSelectScreen::Initialize() {
  BaseScreen::Initialize();
  m_pList = GetRootWindow() ? dynamic_cast<ListBox*>(GetRootWindow()->FindChild(kListName)) : nullptr;
  if (!m_pList || !m_pList->pMenu()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("WiFiSelectScreen: the layout has no list box \"%s\"\n", kListName);
    // Makes later Populate calls from the steps return at once, also when the list box exists but
    // has no menu.
    m_pList = nullptr;
    return;
  }
  m_pList->SetCallbackOnCircle(FE::Bind(&WiFiSelectScreen::OnCancel, this));
  Populate();
}

// With ad hoc mode up, for example, the first item opens the hub, the second is disabled and the
// third disconnects. With no mode up, the first two connect and the third is shown disabled, so
// the list keeps three rows.
void WiFiSelectScreen::Populate() {
  if (!m_pList) return;
  ScrolledMenu* pMenu = m_pList->pMenu();
  pMenu->ClearItems();
  m_pList->SetTitle("WiFi.Hdr.Select");
  const bool bInfra = net::IsInfra();
  const bool bAdhoc = net::IsAdhoc();
  TextMenuItem* pAdhoc = pMenu->AddTextItem(
      "", "Net.Opt.Adhoc", kSelectTextSize,
      bAdhoc ? FE::Bind(&WiFiSelectScreen::OnMultiplayer, this) : FE::Bind(&WiFiSelectScreen::OnConAdhoc, this));
  TextMenuItem* pInfra = pMenu->AddTextItem(
      "", "Net.Opt.Infra", kSelectTextSize,
      bInfra ? FE::Bind(&WiFiSelectScreen::OnMultiplayer, this) : FE::Bind(&WiFiSelectScreen::OnConInfra, this));
  TextMenuItem* pDis = nullptr;
  if (bInfra)
    pDis = pMenu->AddTextItem("", "Net.Opt.DisInfra", kSelectTextSize, FE::Bind(&WiFiSelectScreen::OnDisInfra, this));
  else if (bAdhoc)
    pDis = pMenu->AddTextItem("", "Net.Opt.DisAdhoc", kSelectTextSize, FE::Bind(&WiFiSelectScreen::OnDisAdhoc, this));
  else
    pDis = pMenu->AddTextItem("", "Net.Opt.DisNil", kSelectTextSize, nullptr);
  // The other mode's item is blocked while one mode is up, so the player has to disconnect before
  // switching.
  if (pAdhoc && bInfra) pAdhoc->Disable();
  if (pInfra && bAdhoc) pInfra->Disable();
  if (pDis && !bInfra && !bAdhoc) pDis->Disable();
  // The highlight starts on the infrastructure item only if that mode is up; otherwise it starts
  // on the ad hoc item, which is enabled in that case.
  BaseMenuItem* pCursor = bInfra ? static_cast<BaseMenuItem*>(pInfra) : static_cast<BaseMenuItem*>(pAdhoc);
  if (pCursor) pMenu->SetHighlight(pCursor);
  SetCursor(pMenu);
}

int32_t WiFiSelectScreen::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  // The step runs last: a push or pop it makes may end this screen at once.
  if (m_pStep) (this->*m_pStep)();
  return 16;
}

void WiFiSelectScreen::CleanUp() { BaseScreen::CleanUp(); }

void WiFiSelectScreen::ShowAlert(const char* pText) {
  GenericScreen::ShowAlertEx(kAlert, pText, "FEText.Yes", "FEText.No", "", "", true);
}

// ---- Handlers ------------------------------------------------------------------

void WiFiSelectScreen::OnConInfra() {
  if (m_pStep) return;
  // With the switch off no step is set, so the menu stays idle and the player can choose again.
  if (!WiFiUtils::IsLanSwitchOn()) return;
  // No question comes first here, unlike ad hoc mode: the request is made when LogicUpdate next
  // runs the step.
  m_pStep = &WiFiSelectScreen::Update_Init_ConInfra;
}

void WiFiSelectScreen::OnConAdhoc() {
  if (m_pStep) return;
  if (!WiFiUtils::IsLanSwitchOn()) return;
  ShowAlert("Net.Req.ConAdhoc");
  m_pStep = &WiFiSelectScreen::Update_Init_ConAdhoc;
}

void WiFiSelectScreen::OnDisInfra() {
  if (m_pStep) return;
  m_pStep = &WiFiSelectScreen::Update_Init_DisInfra;
}

void WiFiSelectScreen::OnDisAdhoc() {
  // A question asked while an operation runs would wait for an answer that
  // no step reads: it is asked only when the screen is idle.
  if (m_pStep) return;
  ShowAlert("Net.Req.DisAdhoc");
  m_pStep = &WiFiSelectScreen::Update_Init_DisAdhoc;
}

// Bound only to the item of a mode that is already up, so there is nothing to connect first.
void WiFiSelectScreen::OnMultiplayer() { WiFiMultiplayerScreen::ScreenStackPush(); }

void WiFiSelectScreen::OnCancel() {
  if (m_pStep) return;
  // The pop frees this screen: nothing after it.
  FrontEndService::Instance().ScreenStackPop(1);
}

// ---- Infrastructure ------------------------------------------------------------

void WiFiSelectScreen::Update_Init_ConInfra() {
  const XString name = UserProfileMan::GetDisplayName();
  // A profile without the online mark gets an account created. Update_Wait_ConInfra sets the mark
  // on success, so the next connection with that profile signs in instead.
  if (UserProfileMan::GetIsOnlineProfile())
    WiFiUtils::SignIn(name, &l_wfssCallback);
  else
    WiFiUtils::Create(name, &l_wfssCallback);
  m_pStep = &WiFiSelectScreen::Update_Wait_ConInfra;
}

void WiFiSelectScreen::Update_Wait_ConInfra() {
  // The callback's flag must not be read before this point: until the service is done it may still
  // hold the result of an earlier operation.
  if (WiFiUtils::IsBusy()) return;
  m_pStep = nullptr;
  // Carries the decision past Populate: the push may end this screen, so it has to come last.
  bool bPushHub = false;
  if (l_wfssCallback.m_bFlag) {
    UserProfileMan::SetIsOnlineProfile(true);
    // A modified profile is saved first and Update_Save_ConInfra then opens the hub; an unmodified
    // one goes there in this update. After a failure or cancel the step stays null and only the
    // menu is rebuilt.
    if (UserProfileMan::IsProfileModified()) {
      UserProfileWiz::Save(0, 0);
      m_pStep = &WiFiSelectScreen::Update_Save_ConInfra;
    } else {
      bPushHub = true;
    }
  }
  Populate();
  if (bPushHub) WiFiMultiplayerScreen::ScreenStackPush();
}

// Holds the hub back until the profile save is no longer busy.
void WiFiSelectScreen::Update_Save_ConInfra() {
  if (UserProfileWiz::IsBusy()) return;
  m_pStep = nullptr;
  WiFiMultiplayerScreen::ScreenStackPush();
}

void WiFiSelectScreen::Update_Init_DisInfra() {
  // No callback is passed, so the end is seen by polling IsBusy, and the account flag keeps the
  // value the last sign-in gave it.
  WiFiUtils::SignOut(nullptr);
  m_pStep = &WiFiSelectScreen::Update_Wait_DisInfra;
}

void WiFiSelectScreen::Update_Wait_DisInfra() {
  if (WiFiUtils::IsBusy()) return;
  m_pStep = nullptr;
  Populate();
}

// ---- Ad hoc --------------------------------------------------------------------

void WiFiSelectScreen::Update_Init_ConAdhoc() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    // The pending message reuses the alert name of the question, which is why the question is
    // hidden first.
    ShowAlert("Net.Pen.ConAdhoc");
    net::Startup(0);
    m_pStep = &WiFiSelectScreen::Update_Wait_ConAdhoc;
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

// Three outcomes once the socket layer is idle: a live socket leads to the hub, a dead one waits
// here while the error handler is busy, and after that the network is shut down and this screen's
// own message is shown.
void WiFiSelectScreen::Update_Wait_ConAdhoc() {
  if (net::socket::IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  if (!net::socket::IsDead()) {
    m_pStep = nullptr;
    WiFiMultiplayerScreen::ScreenStackPush();
    return;
  }
  // The error handler reports a failure it has seen itself.
  if (WiFiError::IsBusy()) return;
  net::Shutdown();
  ShowAlert("Net.Err.ConAdhoc");
  m_pStep = &WiFiSelectScreen::Update_Wait_User;
}

// Follows the same pattern as Update_Init_ConAdhoc, with the network shut down on answer 1 and
// left up on answer 2.
void WiFiSelectScreen::Update_Init_DisAdhoc() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer == 1) {
    GenericScreen::HideAlertEx(kAlert);
    ShowAlert("Net.Pen.DisAdhoc");
    net::Shutdown();
    m_pStep = &WiFiSelectScreen::Update_Wait_DisAdhoc;
  } else if (answer == 2) {
    GenericScreen::HideAlertEx(kAlert);
    m_pStep = nullptr;
  }
}

// The shutdown is finished when the socket layer is no longer busy; only then is it confirmed to
// the player.
void WiFiSelectScreen::Update_Wait_DisAdhoc() {
  if (net::socket::IsBusy()) return;
  GenericScreen::HideAlertEx(kAlert);
  ShowAlert("Net.Ack.DisAdhoc");
  m_pStep = &WiFiSelectScreen::Update_Wait_User;
}

// Last step of both a failed ad hoc connection and a finished disconnection. The menu is rebuilt
// only after the player answers, so its old items stay behind the message until then.
void WiFiSelectScreen::Update_Wait_User() {
  const int32_t answer = GenericScreen::GetOptionEx(kAlert);
  if (answer != 1 && answer != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  m_pStep = nullptr;
  Populate();
}
