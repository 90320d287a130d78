// NetworkedMatchService: the networked match as the landscape set-up, its
// transfer and the results screen see it (INetworkedMatch): the game's own
// match (WiFiGame, over the session) for its host, mode, the round the
// landscape set-up enters and the host's landscape data of the match
// start; the network layer's session for its owner and the set-up's
// messages sent and taken with their recorded senders; and whether the
// network layer runs in a network mode. The program's composition
// registers Instance() in g_NetworkedMatch.
#pragma once

#include <cstdint>
#include <vector>

#include "online/api/INetworkedMatch.h"

class NetworkedMatchService : public INetworkedMatch {
 public:
  static NetworkedMatchService& Instance();

  bool IsSessionLocal() override;
  // The match's host once its start message came; before that (and once it
  // has left) the peer the match counts as host.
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
