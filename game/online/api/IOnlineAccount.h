// IOnlineAccount: what the older multiplayer menu, the war-zone menu and
// the profile screens ask of the online account service above them: the
// local gamer's sign-in under a name, its sign-out and password change,
// each while the service is idle, whether the service is busy with one,
// and whether the local gamer is signed in.
//
// Reached through g_OnlineAccount; each method says what a caller gets
// while nothing is registered: no account service, so never signed in.
#pragma once

#include "XBase/XString.h"
#include "base/GameInterfaceSlot.h"

class IOnlineAccount {
 public:
  // WiFiUtils::SignIn with the name; true when a sign-in started.
  // Unregistered: false, no sign-in (the live-match item does nothing).
  virtual bool StartOnlineSignIn(const XString& name) = 0;
  // WiFiUtils::IsBusy while that sign-in runs, and its result.
  // Unregistered: not busy, not signed in.
  virtual bool IsOnlineSignInBusy() = 0;
  virtual bool HasOnlineSignInSucceeded() = 0;
  // The local gamer is signed in to the online service (hGamer::IsSignedIn).
  // Unregistered: signed out.
  virtual bool IsLocalGamerSignedIn() = 0;
  // WiFiUtils::SignOut of the local gamer; true when a sign-out started.
  // Unregistered: false, nothing to sign out of.
  virtual bool StartOnlineSignOut() = 0;
  // WiFiUtils::IsBusy while that sign-out runs. Unregistered: not busy.
  virtual bool IsOnlineSignOutBusy() = 0;
  // WiFiUtils::SetPassword with the signed-in gamer's name, asked for by
  // the profile editor only while the gamer is signed in. Unregistered:
  // nothing.
  virtual void ChangeOnlinePassword() = 0;

 protected:
  ~IOnlineAccount() = default;
};

extern GameInterfaceSlot<IOnlineAccount> g_OnlineAccount;
