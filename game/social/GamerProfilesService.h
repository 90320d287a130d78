// GamerProfilesService: the network layer's gamers and public profiles as
// the medal and location boxes and the profile screens see them
// (IGamerProfiles). The boxes and the profile view name a gamer by the
// number a profile view holds (UserProfileUtils' viewed gamers): its
// medals, its location and the upload of a changed location, its name and
// status icons, its release, and its shared landscapes and schemes; the
// profile editor gets such a number for the signed-in local gamer. The
// medal notice and the profile editor name the signed-in local gamer by
// its network id for the upload of its newly earned medals and of its flag
// to its shared file "public:\xyzzy.ufd". The program's composition registers
// Instance() in g_GamerProfiles.
#pragma once

#include "net/hFile.h"
#include "social/api/IGamerProfiles.h"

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

  bool IsGamerValid(uint64_t gamer) override;
  XString GetGamerName(uint64_t gamer) override;
  XString GetGamerIcons(uint64_t gamer) override;
  void ReleaseViewedGamer(uint64_t gamer) override;
  // 0 stands for the local gamer.
  void PushLandViewOf(uint64_t gamer) override;
  void PushSchemeViewOf(uint64_t gamer) override;

  uint64_t GetLocalGamer() override;
  // One view of the local gamer is held and handed out again while it still
  // holds the signed-in gamer; a new one is held after a change of gamer or
  // once the network layer's reset has let the views go.
  uint64_t GetLocalGamerView() override;
  // The medals are set (never cleared) in the local gamer's public profile
  // and it is uploaded; false for any other gamer.
  bool UploadPublicMedals(uint64_t gamer, uint32_t offlineBits, uint32_t networkBits) override;
  bool IsPublicProfileBusy(uint64_t gamer) override;
  // The flag bytes are saved under "public:\xyzzy.ufd" in the signed-in
  // gamer's storage (false, with nothing started, while no gamer is
  // valid); busy while the file task runs; failed when it is dead (the
  // storage gave no file task, or it closed with an error).
  bool StartFlagUpload(const uint8_t* pData, uint32_t size) override;
  bool IsFlagUploadBusy() override;
  bool HasFlagUploadFailed() override;
  // Lets go of the flag's file task (before the network layer shuts down).
  void ReleaseFlagUpload() { m_flagFile.Done(); }

 private:
  net::hFile m_flagFile;
  uint64_t m_uLocalView = 0;
};
