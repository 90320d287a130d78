/*
 * Answers IGamerProfiles calls with fixed values and holds no gamer data, so callers get a
 * definite reply while no real service is registered. Queries give false, 0 or an empty string,
 * uploads are dropped or refused, and the two Push methods log a warning once per screen through
 * one helper. The flags passed to that helper are the only state that changes.
 */
#include "social/api/GamerProfilesFallback.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
GamerProfilesFallback l_theGamerProfilesFallback;

// A profile screen a menu would push that is not built: said once in the
// log, so a choice that leads nowhere is never silent.
void ProfileScreenNotBuilt(bool& bSaid, const char* pName) {
  // The flag belongs to the calling method, so trying the same screen again adds no second line.
  if (bSaid) return;
  bSaid = true;
  g_PlobsVAZ_LogContext.Warning().PrintF("Profile menus: the screen %s is not built; nothing is pushed\n", pName);
}
}  // namespace

// The fallback object stands above the slot because objects in one source file are constructed in
// order of definition.
GameInterfaceSlot<IGamerProfiles> g_GamerProfiles("IGamerProfiles", l_theGamerProfilesFallback);

bool GamerProfilesFallback::IsLocalGamer(uint64_t) { return false; }
bool GamerProfilesFallback::GetOfflineMedal(uint64_t, uint32_t) { return false; }
bool GamerProfilesFallback::GetNetworkMedal(uint64_t, uint32_t) { return false; }
double GamerProfilesFallback::GetLatitude(uint64_t) { return 0.0; }
double GamerProfilesFallback::GetLongitude(uint64_t) { return 0.0; }
void GamerProfilesFallback::UploadLocation(uint64_t, double, double) {}
bool GamerProfilesFallback::IsUploadBusy(uint64_t) { return false; }
bool GamerProfilesFallback::IsGamerValid(uint64_t) { return false; }
XString GamerProfilesFallback::GetGamerName(uint64_t) { return XString(); }
XString GamerProfilesFallback::GetGamerIcons(uint64_t) { return XString(); }
void GamerProfilesFallback::ReleaseViewedGamer(uint64_t) {}
void GamerProfilesFallback::PushLandViewOf(uint64_t) {
  static bool s_bSaid = false;
  ProfileScreenNotBuilt(s_bSaid, "UserProfileLandViewScreen");
}
void GamerProfilesFallback::PushSchemeViewOf(uint64_t) {
  static bool s_bSaid = false;
  ProfileScreenNotBuilt(s_bSaid, "UserProfileSchemeViewScreen");
}
uint64_t GamerProfilesFallback::GetLocalGamer() { return 0; }
uint64_t GamerProfilesFallback::GetLocalGamerView() { return 0; }
bool GamerProfilesFallback::UploadPublicMedals(uint64_t, uint32_t, uint32_t) { return false; }
bool GamerProfilesFallback::IsPublicProfileBusy(uint64_t) { return false; }
bool GamerProfilesFallback::StartFlagUpload(const uint8_t*, uint32_t) { return false; }
bool GamerProfilesFallback::IsFlagUploadBusy() { return false; }
// True although no upload ever ran, so a caller that looks only at the outcome reads a failure and
// not a finished upload.
bool GamerProfilesFallback::HasFlagUploadFailed() { return true; }
