// OnlineAccountService: the online account service as the golf front end's
// screens see it (IOnlineAccount): a sign-in of the name, a sign-out of the
// last account and a password change of the signed-in gamer, each started
// only while the service is idle; busy while it runs, the sign-in's outcome
// as its callback heard it, and whether the local gamer is signed in. The
// program's composition registers Instance() in g_OnlineAccount.
#pragma once

#include "online/api/IOnlineAccount.h"

class OnlineAccountService : public IOnlineAccount {
 public:
  static OnlineAccountService& Instance();

  bool StartOnlineSignIn(const XString& name) override;
  bool IsOnlineSignInBusy() override;
  bool HasOnlineSignInSucceeded() override;
  bool IsLocalGamerSignedIn() override;
  bool StartOnlineSignOut() override;
  bool IsOnlineSignOutBusy() override;
  void ChangeOnlinePassword() override;
};
