// What callers of INetworkedMatch get while nothing is registered: offline,
// no session, this machine the only player. Tests derive their fakes from
// it.
#pragma once

#include "online/api/INetworkedMatch.h"

class NetworkedMatchFallback : public INetworkedMatch {
 public:
  bool IsSessionLocal() override;
  uint64_t GetSessionHostId() override;
  void SendSessionMessage(const std::vector<uint8_t>& bytes) override;
  bool RecvSessionMessage(uint8_t first, uint8_t last, SessionMessage& out) override;
  bool AmWeHost() override;
  uint32_t GetMatchMode() override;
  void EnterRound() override;
  bool IsInRound() override;
  bool GetLandData(const uint8_t*& pData, uint32_t& size) override;
  bool IsNetworkModeUp() override;
};
