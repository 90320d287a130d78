/*
 * Presents a machine playing alone: it hosts, yet owns no session and receives no messages.
 */
#include "online/api/NetworkedMatchFallback.h"

namespace {
NetworkedMatchFallback l_theNetworkedMatchFallback;
}  // namespace

GameInterfaceSlot<INetworkedMatch> g_NetworkedMatch("INetworkedMatch", l_theNetworkedMatchFallback);

bool NetworkedMatchFallback::IsSessionLocal() { return false; }
uint64_t NetworkedMatchFallback::GetSessionHostId() { return 0; }
void NetworkedMatchFallback::SendSessionMessage(const std::vector<uint8_t>&) {}
// The out message is not written, and a loop that drains the queue ends at its first call.
bool NetworkedMatchFallback::RecvSessionMessage(uint8_t, uint8_t, SessionMessage&) { return false; }
bool NetworkedMatchFallback::AmWeHost() { return true; }
uint32_t NetworkedMatchFallback::GetMatchMode() { return 5; }
void NetworkedMatchFallback::EnterRound() {}
bool NetworkedMatchFallback::IsInRound() { return false; }
bool NetworkedMatchFallback::GetLandData(const uint8_t*& pData, uint32_t& size) {
  // The true result means nothing is left to wait for, not that data exists; the null pointer and
  // size 0 tell callers that.
  pData = nullptr;
  size = 0;
  return true;
}
bool NetworkedMatchFallback::IsNetworkModeUp() { return false; }
