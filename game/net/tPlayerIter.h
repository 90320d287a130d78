// net::tPlayerIter: a cursor over the players of a session, in ascending
// identifier order.
#pragma once

#include "net/hPlayer.h"

namespace net {

class hSession;

class tPlayerIter {
 public:
  // Moves to the session's first player (none for an empty handle).
  void Init(const hSession& session);
  // The current player (empty past the end).
  tPlayer* Player() const { return m_player.Get(); }
  // Moves on; the new current player.
  tPlayer* Next();
  bool Null() const { return !m_player.IsValid(); }

 private:
  hOf<tPlayer> m_player;
};

}  // namespace net
