// net::hPlayer: the handle of a session player, as the game reads the
// players of a match.
#pragma once

#include <cstdint>

#include "net/hGamer.h"
#include "net/hString.h"
#include "net/hTask.h"
#include "net/tPlayer.h"

namespace net {

class hSession;

class hPlayer : public hTaskOf<tPlayer> {
 public:
  hPlayer() = default;
  explicit hPlayer(tPlayer* pPlayer) : hTaskOf<tPlayer>(pPlayer) {}
  hPlayer(const hPlayer&) = delete;
  hPlayer& operator=(const hPlayer&) = delete;

  // Releases the current player; with both handles set, holds a new
  // opened player of the session standing for the gamer, listed by the
  // session unless a player of its identifier is listed already (empty
  // when the session has ended or no memory is left).
  void Init(const hSession& session, const hGamer& gamer);
  // The player's gamer and the gamer's name (empty for an empty handle or
  // a player without a gamer).
  hGamer GetGamer() const;
  hString GetName() const;
  // The member's identifier; 0 for an empty handle.
  uint64_t GetId() const;
  // False for an empty handle.
  bool IsLocal() const;
};

}  // namespace net
