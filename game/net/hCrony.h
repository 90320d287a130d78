// net::hCrony: the handle of a clan member, through which the clan screens
// invite a gamer into a clan, answer and revoke clan invitations, promote
// and demote members and answer match invitations.
#pragma once

#include <cstdint>

#include "net/hString.h"
#include "net/hTask.h"
#include "net/tCrony.h"

namespace net {

class hClan;

class hCrony : public hTaskOf<tCrony> {
 public:
  using eMembership = tCrony::eMembership;

  hCrony() = default;
  explicit hCrony(tCrony* pCrony) : hTaskOf<tCrony>(pCrony) {}

  // Releases what the handle held; with a clan and a name, asks the clan
  // for a new invited member of that name and holds what it gives.
  void Init(const hClan& clan, const hString& name);
  // Forward to the member; nothing on an empty handle.
  void AcceptCinvite();
  void RejectCinvite();
  void RevokeCinvite();
  void Promote();
  void Demote();
  void RejectMinvite();
  // The flags; false for an empty handle.
  bool IsOnline() const { return Has(tCrony::kFlag_Online); }
  bool IsSendCinvite() const { return Has(tCrony::kFlag_SentCinvite); }
  bool IsAccepted() const { return Has(tCrony::kFlag_Accepted); }
  bool IsSendMinvite() const { return Has(tCrony::kFlag_SentMinvite); }
  // kMembership_None for an empty handle.
  eMembership GetMembership() const { return Get() ? Get()->GetMembership() : tCrony::kMembership_None; }
  hString GetName() const { return hString(Get() ? Get()->GetName() : nullptr); }

 private:
  bool Has(uint32_t flag) const { return Get() && Get()->IsInState(flag); }
};

}  // namespace net
