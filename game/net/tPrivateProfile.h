// net::tPrivateProfile: the part of a local gamer's record that only the
// user sees. It holds nothing beyond the profile base; its gamer is always
// its owner.
#pragma once

#include "net/tProfile.h"

namespace net {

class tPrivateProfile final : public tProfile {
 public:
  // A closed private profile of the owner; null when no memory is left.
  static tPrivateProfile* Create(tGamer* pOwner);

  bool IsKindOf(eClassId id) const override;
  int32_t Init() override;

 private:
  explicit tPrivateProfile(tGamer* pOwner);
};

}  // namespace net
