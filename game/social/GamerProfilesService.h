// GamerProfilesService: the network layer's public profiles as the medal and
// location boxes see them (IGamerProfiles). The boxes name a gamer by the
// number a profile view holds (UserProfileUtils' viewed gamers): its medals,
// its location and the upload of a changed location. The program's
// composition registers Instance() in g_GamerProfiles.
#pragma once

#include "widgets/IGamerProfiles.h"

class GamerProfilesService : public IGamerProfiles {
 public:
  static GamerProfilesService& Instance();

  bool IsLocalGamer(uint64_t gamer) override;
  bool GetOfflineMedal(uint64_t gamer, uint32_t index) override;
  bool GetNetworkMedal(uint64_t gamer, uint32_t index) override;
  double GetLatitude(uint64_t gamer) override;
  double GetLongitude(uint64_t gamer) override;
  void UploadLocation(uint64_t gamer, double latitude, double longitude) override;
  bool IsUploadBusy(uint64_t gamer) override;
};
