/*
 * Adds a buddy through the gamer's own buddy list and relays the invitation calls to the buddy
 * held, if there is one.
 */
#include "net/hBuddy.h"

#include "net/tBuddyList.h"
#include "net/tGamer.h"

namespace net {

void hBuddy::Init(const hGamer& gamer, const hString& name) {
  Done();
  tGamer* pGamer = gamer.Get();
  if (!pGamer || !name.IsValid() || !pGamer->GetBuddyList()) return;
  // A refusal by the list arrives here as null, and the handle, already emptied by Done, stays
  // empty.
  Reset(pGamer->GetBuddyList()->Create(name.Get(), 0));
}

void hBuddy::AcceptBinvite() {
  if (tBuddy* p = Get()) p->AcceptBinvite();
}
void hBuddy::RejectBinvite() {
  if (tBuddy* p = Get()) p->RejectBinvite();
}
void hBuddy::RevokeBinvite() {
  if (tBuddy* p = Get()) p->RevokeBinvite();
}
void hBuddy::CreateMinvite() {
  if (tBuddy* p = Get()) p->CreateMinvite();
}
void hBuddy::AcceptMinvite() {
  if (tBuddy* p = Get()) p->AcceptMinvite();
}
void hBuddy::RejectMinvite() {
  if (tBuddy* p = Get()) p->RejectMinvite();
}

}  // namespace net
