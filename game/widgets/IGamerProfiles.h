// IGamerProfiles: what the content boxes (the medal box, the location box)
// ask of the network layer about a gamer: whether it is the local player's
// own, and that gamer's public profile (its medals and its location, and
// the upload of a changed location). A gamer is named by the network
// layer's gamer id; 0 is no gamer, and the boxes then show the local
// profile without asking anything here.
//
// Reached through g_GamerProfiles; each method says what a caller gets while
// nothing is registered: no gamer has a public profile.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IGamerProfiles {
 public:
  // Whether the gamer is the local player's. Unregistered: no.
  virtual bool IsLocalGamer(uint64_t gamer) = 0;
  // Whether the gamer's public profile holds the offline medal (0..5) or
  // the network medal (0..5). Unregistered: no profile, no medal.
  virtual bool GetOfflineMedal(uint64_t gamer, uint32_t index) = 0;
  virtual bool GetNetworkMedal(uint64_t gamer, uint32_t index) = 0;
  // The location stored in the gamer's public profile. Unregistered: 0.
  virtual double GetLatitude(uint64_t gamer) = 0;
  virtual double GetLongitude(uint64_t gamer) = 0;
  // Writes the location into the gamer's public profile and starts its
  // upload. Unregistered: nothing is uploaded.
  virtual void UploadLocation(uint64_t gamer, double latitude, double longitude) = 0;
  // The upload of the gamer's public profile is busy. Unregistered: no.
  virtual bool IsUploadBusy(uint64_t gamer) = 0;

 protected:
  ~IGamerProfiles() = default;
};

extern GameInterfaceSlot<IGamerProfiles> g_GamerProfiles;
