// What callers of IGamerProfiles get while nothing is registered: no gamer
// has a public profile and no gamer is signed in. Tests derive their fakes
// from it.
#pragma once

#include "social/api/IGamerProfiles.h"

class GamerProfilesFallback : public IGamerProfiles {
 public:
  bool IsLocalGamer(uint64_t gamer) override;
  bool GetOfflineMedal(uint64_t gamer, uint32_t index) override;
  bool GetNetworkMedal(uint64_t gamer, uint32_t index) override;
  double GetLatitude(uint64_t gamer) override;
  double GetLongitude(uint64_t gamer) override;
  void UploadLocation(uint64_t gamer, double latitude, double longitude) override;
  bool IsUploadBusy(uint64_t gamer) override;
  bool IsGamerValid(uint64_t gamer) override;
  XString GetGamerName(uint64_t gamer) override;
  XString GetGamerIcons(uint64_t gamer) override;
  void ReleaseViewedGamer(uint64_t gamer) override;
  void PushLandViewOf(uint64_t gamer) override;
  void PushSchemeViewOf(uint64_t gamer) override;
  uint64_t GetLocalGamer() override;
  uint64_t GetLocalGamerView() override;
  bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) override;
  bool IsPublicProfileBusy(uint64_t gamer) override;
  bool StartFlagUpload(const uint8_t* pData, uint32_t size) override;
  bool IsFlagUploadBusy() override;
  bool HasFlagUploadFailed() override;
};
