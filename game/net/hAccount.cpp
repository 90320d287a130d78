/*
 * Builds an account task from a name and a password and relays later requests to it. Init lets the
 * old account go before any check, so a failed Init leaves the handle empty.
 */
#include "net/hAccount.h"

namespace net {

void hAccount::Init(const hString& name, const hString& password) {
  Done();
  if (!name.IsValid()) return;
  tAccount* pAccount = tAccount::Create(name.Get(), password.Get());
  if (pAccount) Reset(pAccount);
}

void hAccount::SignIn() {
  if (tAccount* p = Get()) p->SignIn();
}

void hAccount::Create() {
  if (tAccount* p = Get()) p->Create();
}

void hAccount::SetPass(const hString& password) {
  if (tAccount* p = Get()) p->SetPass(password.Get());
}

}  // namespace net
