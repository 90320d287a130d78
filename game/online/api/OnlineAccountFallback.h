// What callers of IOnlineAccount get while nothing is registered: no
// account service, so nothing starts and the local gamer is signed out.
// Tests derive their fakes from it.
#pragma once

#include "online/api/IOnlineAccount.h"

class OnlineAccountFallback : public IOnlineAccount {
 public:
  bool StartOnlineSignIn(const XString& name) override;
  bool IsOnlineSignInBusy() override;
  bool HasOnlineSignInSucceeded() override;
  bool IsLocalGamerSignedIn() override;
  bool StartOnlineSignOut() override;
  bool IsOnlineSignOutBusy() override;
  void ChangeOnlinePassword() override;
};
