/*
 * Watches the network connection and, when it fails, takes the player out through an alert and
 * back down the screen stack. Update runs one step a call through g_wifiErrorUpdate: idle leads to
 * the infra or adhoc watch steps, and a failure leads to three error steps that tear the network
 * down, show the alert, then pop screens. g_busy stays set through those error steps and makes
 * SetError ignore further errors.
 */
#include "match/WiFiError.h"

#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "data/CommonGameData.h"
#include "flow/GameFlowService.h"
#include "frontend/BlankUtilityScreen.h"
#include "frontend/FrontEndService.h"
#include "input/KeyboardUtil.h"
#include "match/WiFiUtils.h"
#include "net/confab.h"
#include "net/despatch.h"
#include "net/hString.h"
#include "net/mailer.h"
#include "net/net.h"
#include "net/prober.h"
#include "net/socket.h"
#include "net/tGamer.h"
#include "online/api/INetwork.h"
#include "steamservice/api/ILobbyService.h"
#include "tasks/SafeArea.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

constexpr const char* kAlert = WiFiError::kAlert;
constexpr uint32_t kFlow_FrontEnd = 3;
constexpr uint32_t kFlow_Game = 5;
constexpr uint32_t kFlowRequest_FrontEnd = 1;
// Front-end input blocked while the sequence takes the player out.
constexpr uint32_t kInputBlockMask = 3;

void (*g_wifiErrorUpdate)() = nullptr;
std::string g_error;
net::hString g_name;
bool g_busy = false;
// Set once a network mode is seen up, so that a switch that was off all along raises no error.
bool g_wlan = false;
// How many screens an error should pop; Reset leaves it as it is.
int32_t g_popification = 0;
// Cleared when the front end vanishes under the alert, which tells Update_Error_2 to show the
// alert again.
bool g_bFrontendManExists = true;

}  // namespace

bool WiFiError::g_hold_for_find_games = false;

void WiFiError::Reset() {
  g_wifiErrorUpdate = &WiFiError::Update_Idle;
  g_error.clear();
  g_name.Done();
  g_busy = false;
  g_wlan = false;
  g_bFrontendManExists = true;
}

const char* WiFiError::GetError() { return g_error.c_str(); }

int32_t WiFiError::GetPopification() { return g_popification; }

bool WiFiError::IsBusy() { return g_busy; }

// True both when the hub was lost just now and when an error is already under way. The caller must
// then return without setting g_wifiErrorUpdate, or it would overwrite the error step SetError
// installed.
bool WiFiError::CheckHub() {
  if (!g_busy && net::IsInfra() && g_LobbyService->HasLostHub()) {
    g_Global_LogContext.Message().PrintF("Network error: the connection to the online service was lost\n");
    net::Shutdown();
    SetError(kError_Sleep);
  }
  return g_busy;
}

void WiFiError::Enpopificate(bool bOn) {
  if (bOn) {
    ++g_popification;
    return;
  }
  // A count that would go below zero means an unmatched lowering: it stays
  // at zero so that no later error pops screens nobody asked for.
  if (g_popification > 0) --g_popification;
}

// The first error wins: later calls are dropped until Update_Error_3 clears g_busy. A null key
// becomes an empty text.
void WiFiError::SetError(const char* pKey) {
  if (g_busy) return;
  g_error = pKey ? pKey : "";
  g_busy = true;
  g_wifiErrorUpdate = &WiFiError::Update_Error_1;
  g_Global_LogContext.Message().PrintF("Network error '%s'\n", g_error.c_str());
}

// The account service reads the machine's network switch.
bool WiFiError::IsLanSwitchOn() { return WiFiUtils::IsLanSwitchOn(); }

bool WiFiError::IsNetworkSlotPlayed() {
  if (!CommonGameData::c_pTheInstance) return false;
  const uint32_t count = CommonGameData::GetGameSlotCount();
  for (uint32_t i = 0; i < count && i < CommonGameData::kNumGameSlots; ++i)
    if (CommonGameData::GetGameSlotControl(i) == 1) return true;
  return false;
}

uint32_t WiFiError::GetFlowState() {
  uint32_t state = 0;
  return GameFlowService::Instance().GetState(state) ? state : 0;
}

void WiFiError::Update() {
  if (!g_wifiErrorUpdate) g_wifiErrorUpdate = &WiFiError::Update_Idle;
  // Tested ahead of the current step, whichever watch step that is. Clearing g_wlan makes one
  // switch-off raise one error, and the call below already runs Update_Error_1.
  if (!g_busy && g_wlan && !IsLanSwitchOn()) {
    g_wlan = false;
    g_busy = true;
    net::Shutdown();
    g_error = kError_LanSwitch;
    g_wifiErrorUpdate = &WiFiError::Update_Error_1;
  }
  g_wifiErrorUpdate();
}

void WiFiError::Update_Idle() {
  if (net::IsInfra()) {
    g_wlan = true;
    g_wifiErrorUpdate = &WiFiError::Update_Infra_1;
  } else if (net::IsAdhoc()) {
    g_wlan = true;
    g_wifiErrorUpdate = &WiFiError::Update_Adhoc_1;
  }
}

void WiFiError::Update_Infra_1() {
  if (CheckHub()) return;
  if (!net::gamer.IsValid() || net::gamer.IsBusy()) return;
  g_name = net::gamer.GetName();
  g_wifiErrorUpdate = &WiFiError::Update_Infra_2;
}

void WiFiError::Update_Infra_2() {
  if (CheckHub()) return;
  if (net::gamer.IsDead()) {
    // A gamer dead but still valid counts as a failure; one no longer valid just sends the watch
    // back to idle.
    if (net::gamer.IsValid()) {
      net::Shutdown();
      SetError(kError_Sleep);
    } else {
      g_wlan = false;
      g_wifiErrorUpdate = &WiFiError::Update_Idle;
    }
    return;
  }
  if (net::session.IsValid() && !net::session.IsBusy()) g_wifiErrorUpdate = &WiFiError::Update_Infra_3;
}

void WiFiError::Update_Infra_3() {
  if (CheckHub()) return;
  if (net::gamer.IsDead()) {
    net::Shutdown();
    SetError(kError_Sleep);
    return;
  }
  // A dead session that is still valid raises an error, while one already gone means waiting in
  // Update_Infra_2 for the next.
  if (!net::session.IsDead()) return;
  if (net::session.IsValid())
    SetError(kError_NotAvailable);
  else
    g_wifiErrorUpdate = &WiFiError::Update_Infra_2;
}

void WiFiError::Update_Adhoc_1() {
  if (!net::IsAdhoc()) {
    g_wlan = false;
    g_wifiErrorUpdate = &WiFiError::Update_Idle;
    return;
  }
  if (net::socket::IsDead()) {
    net::Shutdown();
    SetError(kError_Sleep);
  }
}

// Runs again at each update until the alert can be shown, so the teardown calls repeat while the
// matron or socket is busy.
void WiFiError::Update_Error_1() {
  net::finder.Kill();
  net::finder.Done();
  net::session.Kill();
  net::session.Done();
  net::prober::Done();
  net::confab::Done();
  net::mailer::Done();
  net::despatch::Done();
  if (net::matron.IsBusy() || net::socket::IsBusy()) return;
  if (net::matron.IsDead() && net::socket::IsDead()) {
    WiFiUtils::SodOff();
    net::Shutdown();
  }

  FrontEndService* pMan = FrontEndService::Running();
  if (!pMan || pMan->IsScreenChanging()) return;
  const uint32_t state = GetFlowState();
  if (state != kFlow_FrontEnd && state != kFlow_Game) return;
  if (GenericScreen::IsOnScreen() || g_Network->IsOnlineUtilsBusy() || KeyboardUtil::IsBusy()) return;
  // The switch may have come back on during the wait, and the alert would then blame it wrongly.
  if (g_error == kError_LanSwitch && IsLanSwitchOn()) g_error = kError_Sleep;
  GenericScreen::ShowAlertEx(kAlert, g_error.c_str(), "FEText.Okay", "", "", "", true);
  g_bFrontendManExists = true;
  g_wifiErrorUpdate = &WiFiError::Update_Error_2;
}

void WiFiError::Update_Error_2() {
  if (!FrontEndService::Running()) {
    g_bFrontendManExists = false;
    return;
  }
  if (!g_bFrontendManExists) {
    // The front end was rebuilt (a game ended under the alert): ask again.
    g_bFrontendManExists = true;
    GenericScreen::ShowAlertEx(kAlert, g_error.c_str(), "FEText.Yes", "FEText.No", "", "", true);
  }
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  // Any other value means no answer yet, so the alert stays up.
  if (option != 1 && option != 2) return;
  GenericScreen::HideAlertEx(kAlert);
  // Stays blocked across updates until Update_Error_3 lifts it.
  FrontEndService::Instance().BlockInput(true, kInputBlockMask);
  if (IsNetworkSlotPlayed() && GetFlowState() != kFlow_FrontEnd)
    GameFlowService::Instance().ChangeStateRequest(kFlowRequest_FrontEnd);
  g_wifiErrorUpdate = &WiFiError::Update_Error_3;
}

void WiFiError::Update_Error_3() {
  // Holds the screen pops back until the requested change to the front end has happened.
  if (IsNetworkSlotPlayed() && GetFlowState() != kFlow_FrontEnd) return;
  if (!net::IsInfra()) g_hold_for_find_games = false;
  FrontEndService* pMan = FrontEndService::Running();
  if (pMan && g_popification > 0 && !g_hold_for_find_games) {
    SafeAreaStart();
    pMan->ExitLandscapeEditor();
    // The loop does not lower the count itself: that takes Enpopificate(false) being called as
    // screens leave. The stack size is the second bound, so with a count of 3 that drops only to 1
    // before the stack empties, the loop still ends and the leftover 1 is logged and zeroed.
    while (g_popification > 0 && pMan->GetScreenStackSize() > 0) {
      pMan->ScreenStackPop(1);
      pMan->ScreenStackForceTransition();
    }
    if (g_popification > 0) {
      g_Global_LogContext.Error().PrintF("Network error: %d screens to pop were not on the stack\n", g_popification);
      g_popification = 0;
    }
    BlankUtilityScreen::ScreenStackPush();
    pMan->ScreenStackForceTransition();
    pMan->ScreenStackPop(1);
    pMan->ScreenStackForceTransition();
    SafeAreaEnd();
  }
  FrontEndService::Instance().BlockInput(false, kInputBlockMask);
  g_name.Done();
  // From here SetError accepts a new error.
  g_busy = false;
  g_wifiErrorUpdate = net::IsInfra() ? &WiFiError::Update_Infra_1 : &WiFiError::Update_Idle;
}
