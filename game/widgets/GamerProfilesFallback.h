// What callers of IGamerProfiles get while nothing is registered: no gamer
// has a public profile. Tests derive their fakes from it.
#pragma once

#include "widgets/IGamerProfiles.h"

class GamerProfilesFallback : public IGamerProfiles {
 public:
  bool IsLocalGamer(uint64_t gamer) override;
  bool GetOfflineMedal(uint64_t gamer, uint32_t index) override;
  bool GetNetworkMedal(uint64_t gamer, uint32_t index) override;
  double GetLatitude(uint64_t gamer) override;
  double GetLongitude(uint64_t gamer) override;
  void UploadLocation(uint64_t gamer, double latitude, double longitude) override;
  bool IsUploadBusy(uint64_t gamer) override;
};
