/*
 * Founds a clan in the gamer's clan list and relays leaving and ownership changes to it. Founding
 * takes two steps, first the clan and then its owner as a member, while a change of owner passes
 * on only the id of the chosen member.
 */
#include "net/hClan.h"

#include "net/hCrony.h"
#include "net/tClanList.h"
#include "net/tGamer.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace net {

namespace {
tRealm l_clanHandleRealm("net::hClan");

// Without a member there is nobody to hand the clan to.
bool HasMember(tClan* pClan, const hCrony& member, const char* pFunction) {
  if (member.Get()) return true;
  tScope scope(pClan, l_clanHandleRealm, pFunction);
  scope.Fail("no member to hand the clan to\n");
  return false;
}
}  // namespace

void hClan::Init(const hGamer& gamer, const hString& name) {
  Done();
  tGamer* pGamer = gamer.Get();
  if (!pGamer || !name.IsValid() || !pGamer->GetClanList()) return;
  tClan* pClan = pGamer->GetClanList()->Create(name.Get(), 0);
  if (!pClan) return;
  Reset(pClan);
  // The founder joins as owner with the accepted flag already set, unlike the members hCrony::Init
  // adds, who start as invited with no flags.
  pClan->Create(pGamer->GetName(), tCrony::kMembership_Owner, tCrony::kFlag_Accepted, 0);
}

void hClan::Leave() {
  if (tClan* p = Get()) p->Leave();
}

void hClan::SetOwner(const hCrony& member) {
  tClan* p = Get();
  // HasMember has to run before the id is read, because it is what rules out a null member.
  if (p && HasMember(p, member, "SetOwner")) p->SetOwner(member.Get()->GetId());
}

void hClan::SetOwnerAndLeave(const hCrony& member) {
  tClan* p = Get();
  if (p && HasMember(p, member, "SetOwnerAndLeave")) p->SetOwnerAndLeave(member.Get()->GetId());
}

}  // namespace net
