// net::hPlayer: the handle of a session player, as the game reads the
// players of a match.
#pragma once

#include <cstdint>

#include "net/hTask.h"
#include "net/tPlayer.h"

namespace net {

class hPlayer : public hTaskOf<tPlayer> {
 public:
  hPlayer() = default;
  explicit hPlayer(tPlayer* pPlayer) : hTaskOf<tPlayer>(pPlayer) {}
  hPlayer(const hPlayer&) = delete;
  hPlayer& operator=(const hPlayer&) = delete;

  // The member's identifier; 0 for an empty handle.
  uint64_t GetId() const;
  // False for an empty handle.
  bool IsLocal() const;
};

}  // namespace net
