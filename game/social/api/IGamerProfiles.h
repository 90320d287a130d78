// IGamerProfiles: what the content boxes (the medal box, the location box)
// and the profile screens ask of the social operations about a gamer:
// whether it is the local player's own, its public profile (its medals and
// its location, and the upload of a changed location or of newly earned
// medals), the gamer a profile view holds (valid, its name and status
// icons, its release) with its shared landscapes and schemes, and the
// local gamer's flag upload. A gamer is named by the number a profile view
// holds; 0 is no gamer, and the boxes then show the local profile without
// asking anything here. The medal notice and the profile editor's uploads
// and downloads name the local gamer by its network id (GetLocalGamer); the
// boxes and views the profile editor opens name it by a view's number
// (GetLocalGamerView), as every other gamer is named to them.
//
// Reached through g_GamerProfiles; each method says what a caller gets while
// nothing is registered: no gamer has a public profile, no gamer is signed
// in.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "base/GameInterfaceSlot.h"

class IGamerProfiles {
 public:
  // ---- A viewed gamer's public profile --------------------------------------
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

  // ---- The gamer a profile view holds ---------------------------------------
  // The number refers to a gamer (hGamer::IsValid). Unregistered: no.
  virtual bool IsGamerValid(uint64_t gamer) = 0;
  // The gamer's name and the text of its status icons
  // (UserProfileUtils::GetIcons). Unregistered: empty.
  virtual XString GetGamerName(uint64_t gamer) = 0;
  virtual XString GetGamerIcons(uint64_t gamer) = 0;
  // Ends the gamer handle's task unless it is the local gamer's.
  // Unregistered: nothing.
  virtual void ReleaseViewedGamer(uint64_t gamer) = 0;
  // The gamer's shared landscapes and schemes; 0 stands for the local
  // gamer. Unregistered: nothing is pushed.
  virtual void PushLandViewOf(uint64_t gamer) = 0;
  virtual void PushSchemeViewOf(uint64_t gamer) = 0;

  // ---- The local gamer -------------------------------------------------------
  // The signed-in local gamer's network id (net::gamer), 0 when none is
  // valid. Unregistered: 0.
  virtual uint64_t GetLocalGamer() = 0;
  // The number a profile view holds for the signed-in local gamer, which
  // the medal and location boxes and the landscape and scheme views take:
  // the same number while the same gamer stays signed in, 0 when none is.
  // Unregistered: 0.
  virtual uint64_t GetLocalGamerView() = 0;
  // Sets the medal bits (offline medals 0..5, network medals 0..5) in the
  // local gamer's public profile and starts its upload; true when the
  // upload started (the gamer is the local gamer's id). Unregistered:
  // false, nothing uploaded.
  virtual bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) = 0;
  // The local gamer's public profile upload runs. Unregistered: no.
  virtual bool IsPublicProfileBusy(uint64_t gamer) = 0;
  // The flag upload to "public:\xyzzy.ufd" of the local gamer: true when it
  // started, busy while it runs, and whether it failed. Unregistered: not
  // started, not busy, failed.
  virtual bool StartFlagUpload(const uint8_t* pData, uint32_t size) = 0;
  virtual bool IsFlagUploadBusy() = 0;
  virtual bool HasFlagUploadFailed() = 0;

 protected:
  ~IGamerProfiles() = default;
};

extern GameInterfaceSlot<IGamerProfiles> g_GamerProfiles;
