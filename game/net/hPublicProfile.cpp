/*
 * Fetches a gamer's public profile and forwards medal, location and upload calls to it. Init has
 * to find a profile first; until then the getters answer false or 0.0 and the setters and Upload
 * do nothing.
 */
#include "net/hPublicProfile.h"

#include "net/tGamer.h"

namespace net {

void hPublicProfile::Init(const hGamer& gamer) {
  Done();
  // Reset accepts null, so a gamer without a profile leaves the handle empty, as Done left it.
  if (tGamer* pGamer = gamer.Get()) Reset(pGamer->GetPublicProfile());
}

bool hPublicProfile::GetNetworkMedal(int32_t i) const { return Get() && Get()->GetNetworkMedal(i); }
bool hPublicProfile::GetOfflineMedal(int32_t i) const { return Get() && Get()->GetOfflineMedal(i); }

void hPublicProfile::SetNetworkMedal(int32_t i, bool bOn) {
  if (tPublicProfile* p = Get()) p->SetNetworkMedal(i, bOn);
}

void hPublicProfile::SetOfflineMedal(int32_t i, bool bOn) {
  if (tPublicProfile* p = Get()) p->SetOfflineMedal(i, bOn);
}

double hPublicProfile::GetLongitude() const { return Get() ? Get()->GetLongitude() : 0.0; }
double hPublicProfile::GetLatitude() const { return Get() ? Get()->GetLatitude() : 0.0; }

void hPublicProfile::SetLongitude(double value) {
  if (tPublicProfile* p = Get()) p->SetLongitude(value);
}

void hPublicProfile::SetLatitude(double value) {
  if (tPublicProfile* p = Get()) p->SetLatitude(value);
}

void hPublicProfile::Upload() {
  if (tPublicProfile* p = Get()) p->Upload();
}

// This handle derives from hOf and not from hTaskOf, so it has no inherited IsBusy and tests the
// task state itself.
bool hPublicProfile::IsBusy() const { return Get() && Get()->IsInState(tTask::kState_Unstable); }

}  // namespace net
