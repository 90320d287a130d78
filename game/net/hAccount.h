// net::hAccount: the handle of an account task, through which the online
// account set-up signs in, creates and re-passwords the user's account and
// the session and the social operations make accounts for other gamers.
#pragma once

#include "net/hString.h"
#include "net/hTask.h"
#include "net/tAccount.h"

namespace net {

class hAccount : public hTaskOf<tAccount> {
 public:
  hAccount() = default;
  explicit hAccount(tAccount* pAccount) : hTaskOf<tAccount>(pAccount) {}

  // Releases what the handle held; an empty name leaves it empty.
  // Otherwise holds a new closed account of that name and password (an
  // empty password handle gives none); empty when no memory is left.
  void Init(const hString& name, const hString& password);
  // Forward to the account; nothing on an empty handle.
  void SignIn();
  void Create();
  void SetPass(const hString& password);
};

}  // namespace net
