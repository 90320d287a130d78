// net::hPublicProfile: the handle through which the medal screens, the
// location screens and the account set-up read and change a gamer's public
// profile and upload it. The setters change only the record.
#pragma once

#include "net/hGamer.h"
#include "net/hObject.h"
#include "net/tPublicProfile.h"

namespace net {

class hPublicProfile : public hOf<tPublicProfile> {
 public:
  hPublicProfile() = default;
  explicit hPublicProfile(tPublicProfile* pProfile) : hOf<tPublicProfile>(pProfile) {}

  // The gamer's public profile (empty for an empty gamer or none).
  void Init(const hGamer& gamer);

  // An empty handle answers false and 0.0 and changes nothing.
  bool GetNetworkMedal(int32_t i) const;
  bool GetOfflineMedal(int32_t i) const;
  void SetNetworkMedal(int32_t i, bool bOn);
  void SetOfflineMedal(int32_t i, bool bOn);
  double GetLongitude() const;
  double GetLatitude() const;
  void SetLongitude(double value);
  void SetLatitude(double value);
  void Upload();
  // The profile is working (kState_Unstable); false for an empty handle.
  bool IsBusy() const;
};

}  // namespace net
