/*
 * Answers account requests as signed out and logs each kind of request the first time it is made.
 * The busy queries stay false, so a caller that polls after a refused start does not wait.
 */
#include "online/api/OnlineAccountFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
OnlineAccountFallback l_theOnlineAccountFallback;

// Said once in the log, so an offline answer is never silent.
void AccountOffline(bool& bSaid, const char* pWhat) {
  // The flag belongs to the calling method, one for each operation: three sign-in attempts log one
  // line, and a later sign-out still logs its own.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Screens: %s is not built; offline answer\n", pWhat);
}
}  // namespace

GameInterfaceSlot<IOnlineAccount> g_OnlineAccount("IOnlineAccount", l_theOnlineAccountFallback);

bool OnlineAccountFallback::StartOnlineSignIn(const XString&) {
  static bool s_bSaid = false;
  AccountOffline(s_bSaid, "the online sign-in");
  return false;
}
bool OnlineAccountFallback::IsOnlineSignInBusy() { return false; }
bool OnlineAccountFallback::HasOnlineSignInSucceeded() { return false; }
bool OnlineAccountFallback::IsLocalGamerSignedIn() { return false; }
bool OnlineAccountFallback::StartOnlineSignOut() {
  static bool s_bSaid = false;
  AccountOffline(s_bSaid, "The online sign-out");
  return false;
}
bool OnlineAccountFallback::IsOnlineSignOutBusy() { return false; }
void OnlineAccountFallback::ChangeOnlinePassword() {
  static bool s_bSaid = false;
  AccountOffline(s_bSaid, "The online password change");
}
