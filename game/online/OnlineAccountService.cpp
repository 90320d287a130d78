/*
 * Starts account operations through WiFiUtils and lets screens poll for the result. All operations
 * share one busy state, so a running sign-out also makes the sign-in read as busy and blocks a new
 * start.
 */
#include "online/OnlineAccountService.h"

#include "match/WiFiUtils.h"
#include "net/hGamer.h"
#include "net/hString.h"
#include "net/net.h"

namespace {

// What the account service told the screens' operations.
class AccountCallback final : public WiFiUtils::tCallback {
 public:
  void OnSuccess() override { m_bSucceeded = true; }
  void OnFailure() override { m_bSucceeded = false; }
  void OnCancel() override { m_bSucceeded = false; }
  bool m_bSucceeded = false;
};

// These live at file scope because WiFiUtils is given their address for an operation that outlasts
// the call.
AccountCallback g_signIn;
AccountCallback g_signOut;

}  // namespace

OnlineAccountService& OnlineAccountService::Instance() {
  static OnlineAccountService s_service;
  return s_service;
}

bool OnlineAccountService::StartOnlineSignIn(const XString& name) {
  if (WiFiUtils::IsBusy()) return false;
  // Cleared before the start, so an earlier success can't be read as this attempt's and a callback
  // during the call isn't overwritten.
  g_signIn.m_bSucceeded = false;
  WiFiUtils::SignIn(name, &g_signIn);
  return true;
}

bool OnlineAccountService::IsOnlineSignInBusy() { return WiFiUtils::IsBusy(); }

bool OnlineAccountService::HasOnlineSignInSucceeded() { return g_signIn.m_bSucceeded; }

bool OnlineAccountService::IsLocalGamerSignedIn() { return net::gamer.IsSignedIn(); }

bool OnlineAccountService::StartOnlineSignOut() {
  if (WiFiUtils::IsBusy()) return false;
  g_signOut.m_bSucceeded = false;
  WiFiUtils::SignOut(&g_signOut);
  return true;
}

bool OnlineAccountService::IsOnlineSignOutBusy() { return WiFiUtils::IsBusy(); }

void OnlineAccountService::ChangeOnlinePassword() {
  if (WiFiUtils::IsBusy() || !net::gamer.IsSignedIn()) return;
  // The null callback means the outcome isn't recorded here.
  WiFiUtils::SetPassword(XString(net::gamer.GetName().GetText()), nullptr);
}
