/*
 * Opens a gamer on an account, reads its state, and searches its inbox for pending invitations.
 * Each search walks the event list from its head, filters by event code and sender, and then looks
 * up the buddy or clan member that the event concerns. The event and the person are separate
 * outputs, so an event can be reported although no matching person was found.
 */
#include "net/hGamer.h"

#include "net/hAccount.h"
#include "net/hBuddy.h"
#include "net/hCrony.h"
#include "net/hEvent.h"
#include "net/hString.h"
#include "net/tBuddy.h"
#include "net/tBuddyList.h"
#include "net/tClan.h"
#include "net/tClanList.h"
#include "net/tCrony.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tGamer.h"
#include "net/tString.h"

namespace net {

// Defined here because the header only forward-declares tGamer, whose full type comes from this
// file's includes.
hGamer::hGamer(tGamer* pGamer) : hTaskOf<tGamer>(pGamer) {}

void hGamer::Init(const hAccount& account) {
  Done();
  tGamer* pGamer = tGamer::Create(account.Get());
  if (!pGamer) return;
  // The handle takes hold of the gamer before Open runs, so the gamer is already owned while it
  // opens.
  Reset(pGamer);
  pGamer->Open();
}

bool hGamer::IsSignedIn() const { return Get() && Get()->IsSignedIn(); }

bool hGamer::IsLocal() const { return Get() && Get()->IsLocal(); }

uint64_t hGamer::GetId() const { return Get() ? Get()->GetId() : 0; }

hString hGamer::GetName() const { return hString(Get() ? Get()->GetName() : nullptr); }

uint32_t hGamer::GetRevision() const { return Get() ? Get()->GetRevision() : 0; }

bool hGamer::HasBlocked(const hString& name) const {
  const tGamer* pGamer = Get();
  if (!pGamer || !pGamer->GetEnemyList()) return false;
  return pGamer->GetEnemyList()->Holds(name.Get());
}

namespace {

// Names compare as string handles: lengths equal, case ignored; two
// missing names are equal.
bool SameName(tString* pA, tString* pB) { return hString(pA).Cmp(hString(pB)); }

// An empty name matches any sender.
bool FromSender(const tEvent* pEvent, const hString& name) {
  // A missing handle and a zero-length name both count as no filter, and the sender is compared
  // only when a real name was given.
  return !name.IsValid() || name.GetSize() == 0 || SameName(pEvent->GetSenderName(), name.Get());
}

tBuddy* FindBuddy(const tGamer* pGamer, tString* pName) {
  if (!pGamer->GetBuddyList()) return nullptr;
  // The first buddy with the name wins, in list order.
  for (tBuddy* p = pGamer->GetBuddyList()->GetHead(); p; p = p->GetNext())
    if (SameName(p->GetName(), pName)) return p;
  return nullptr;
}

tCrony* FindMember(const tClan* pClan, tString* pName) {
  for (tCrony* p = pClan->GetHead(); p; p = p->GetNext())
    if (SameName(p->GetName(), pName)) return p;
  return nullptr;
}

}  // namespace

void hGamer::Remove(const hEvent& event) {
  if (tGamer* pGamer = Get()) pGamer->Remove(event.Get());
}

void hGamer::FindBinvite(const hString& name, hBuddy* pBuddy, hEvent* pEvent) const {
  const tGamer* pGamer = Get();
  if (!pGamer) return;
  for (tEvent* p = pGamer->GetEventHead(); p; p = p->GetNext()) {
    if (p->GetCode() != tEvent::kCode_Binvite || !FromSender(p, name)) continue;
    if (pEvent) *pEvent = p;
    // Looks up the event's sender, not the name argument, because that argument may be empty and
    // match anyone.
    if (tBuddy* pFound = FindBuddy(pGamer, p->GetSenderName()); pFound && pBuddy) *pBuddy = hBuddy(pFound);
    // The first matching event ends the search even when its sender is not in the buddy list;
    // later invitations are not tried.
    return;
  }
}

void hGamer::FindCinvite(const hString& name, hCrony* pMember, hEvent* pEvent) const {
  const tGamer* pGamer = Get();
  if (!pGamer) return;
  for (tEvent* p = pGamer->GetEventHead(); p; p = p->GetNext()) {
    if (p->GetCode() != tEvent::kCode_Cinvite || !FromSender(p, name)) continue;
    if (pEvent) *pEvent = p;
    // The member sought is this gamer's own entry in the inviting clan, not the sender's. The walk
    // does not stop at a match, so if two clans share the name, the later one with such a member
    // sets the output.
    if (pGamer->GetClanList())
      for (const tClan* pClan = pGamer->GetClanList()->GetHead(); pClan; pClan = pClan->GetNext())
        if (SameName(pClan->GetName(), p->GetClanName()))
          if (tCrony* pFound = FindMember(pClan, pGamer->GetName()); pFound && pMember) *pMember = hCrony(pFound);
    return;
  }
}

void hGamer::FindBuddyMinvite(const hString& name, hBuddy* pBuddy, hEvent* pEvent) const {
  const tGamer* pGamer = Get();
  if (!pGamer) return;
  for (tEvent* p = pGamer->GetEventHead(); p; p = p->GetNext()) {
    // Buddy and clan match invitations share one event code; the clan name tells them apart, and
    // an event that has one is left to FindClanMinvite.
    if (p->GetCode() != tEvent::kCode_Minvite || p->GetClanName() || !FromSender(p, name)) continue;
    if (pEvent) *pEvent = p;
    if (tBuddy* pFound = FindBuddy(pGamer, p->GetSenderName()); pFound && pBuddy) *pBuddy = hBuddy(pFound);
    return;
  }
}

void hGamer::FindClanMinvite(const hString& name, hCrony* pMember, hEvent* pEvent) const {
  const tGamer* pGamer = Get();
  if (!pGamer) return;
  for (tEvent* p = pGamer->GetEventHead(); p; p = p->GetNext()) {
    if (p->GetCode() != tEvent::kCode_Minvite || !p->GetClanName() || !FromSender(p, name)) continue;
    // There is no return after this, so each later match overwrites the event: with matching
    // invitations at places 2 and 5 of the inbox, the caller gets the one at 5.
    if (pEvent) *pEvent = p;
    if (!pGamer->GetClanList()) continue;
    for (const tClan* pClan = pGamer->GetClanList()->GetHead(); pClan; pClan = pClan->GetNext()) {
      if (!SameName(pClan->GetName(), p->GetClanName())) continue;
      // Here the member sought is the sender, who is a fellow member of the clan, whereas
      // FindCinvite looks for this gamer.
      if (tCrony* pFound = FindMember(pClan, p->GetSenderName()); pFound && pMember) *pMember = hCrony(pFound);
      // Leaves only the walk over the clans, after the first one of that name; the walk over the
      // events goes on.
      break;
    }
  }
}

}  // namespace net
