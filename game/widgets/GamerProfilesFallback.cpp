/*
 * Answers each profile query with false or zero and ignores uploads, keeping no state.
 */
#include "widgets/GamerProfilesFallback.h"

namespace {
GamerProfilesFallback l_theGamerProfilesFallback;
}  // namespace

// Defined after the fallback object because statics in one file are constructed in order of
// definition, and the slot takes that object.
GameInterfaceSlot<IGamerProfiles> g_GamerProfiles("IGamerProfiles", l_theGamerProfilesFallback);

bool GamerProfilesFallback::IsLocalGamer(uint64_t) { return false; }
bool GamerProfilesFallback::GetOfflineMedal(uint64_t, uint32_t) { return false; }
bool GamerProfilesFallback::GetNetworkMedal(uint64_t, uint32_t) { return false; }
double GamerProfilesFallback::GetLatitude(uint64_t) { return 0.0; }
double GamerProfilesFallback::GetLongitude(uint64_t) { return 0.0; }
void GamerProfilesFallback::UploadLocation(uint64_t, double, double) {}
bool GamerProfilesFallback::IsUploadBusy(uint64_t) { return false; }
