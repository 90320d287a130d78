// net::hBuddy: the handle of a buddy, through which the buddy screens add
// a buddy (sending the invitation), answer and revoke buddy invitations
// and send and answer match invitations.
#pragma once

#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tBuddy.h"

namespace net {

class hBuddy : public hTaskOf<tBuddy> {
 public:
  hBuddy() = default;
  explicit hBuddy(tBuddy* pBuddy) : hTaskOf<tBuddy>(pBuddy) {}

  // Releases what the handle held; with a gamer that has a buddy list and
  // a name, holds a new buddy of that name in the list (empty when the
  // list refused).
  void Init(const hGamer& gamer, const hString& name);
  // Forward to the buddy; nothing on an empty handle.
  void AcceptBinvite();
  void RejectBinvite();
  void RevokeBinvite();
  void CreateMinvite();
  void AcceptMinvite();
  void RejectMinvite();
  // The flags; false for an empty handle.
  bool IsOnline() const { return Has(tBuddy::kFlag_Online); }
  bool IsSendBinvite() const { return Has(tBuddy::kFlag_SentBinvite); }
  bool IsAccepted() const { return Has(tBuddy::kFlag_Accepted); }
  bool IsSendMinvite() const { return Has(tBuddy::kFlag_SentMinvite); }
  // Empty for an empty handle.
  hString GetName() const { return hString(Get() ? Get()->GetName() : nullptr); }

 private:
  bool Has(uint32_t flag) const { return Get() && Get()->IsInState(flag); }
};

}  // namespace net
