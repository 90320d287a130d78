/*
 * Adds an invited member to a clan and relays the membership calls to the member held, if there is
 * one.
 */
#include "net/hCrony.h"

#include "net/hClan.h"

namespace net {

void hCrony::Init(const hClan& clan, const hString& name) {
  Done();
  if (!clan.Get() || !name.IsValid()) return;
  // The new member starts with no flags, so IsAccepted stays false until the accepted flag is set
  // on it.
  Reset(clan.Get()->Create(name.Get(), tCrony::kMembership_Invited, 0, 0));
}

void hCrony::AcceptCinvite() {
  if (tCrony* p = Get()) p->AcceptCinvite();
}
void hCrony::RejectCinvite() {
  if (tCrony* p = Get()) p->RejectCinvite();
}
void hCrony::RevokeCinvite() {
  if (tCrony* p = Get()) p->RevokeCinvite();
}
void hCrony::Promote() {
  if (tCrony* p = Get()) p->Promote();
}
void hCrony::Demote() {
  if (tCrony* p = Get()) p->Demote();
}
void hCrony::RejectMinvite() {
  if (tCrony* p = Get()) p->RejectMinvite();
}

}  // namespace net
