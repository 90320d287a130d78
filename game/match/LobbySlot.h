// LobbySlot: one player's entry in a session lobby's table of four: the
// ready state of the hand-shake, the player's name and id, the completion
// and rating it reports, its alliance, team size and side.
#pragma once

#include <cstdint>

#include "XBase/XString.h"

struct LobbySlot {
  // Ready states.
  enum : uint32_t { kReady_No = 0, kReady_Asked = 1, kReady_Accepted = 2 };

  uint32_t m_ready = kReady_No;
  XString m_name;
  uint64_t m_id = 0;
  uint8_t m_completion = 255;
  uint32_t m_alliance = 0;
  uint32_t m_teamSize = 0;
  uint64_t m_rating = 0;
  uint8_t m_affiliation = 2;
  // The player-match lobby's reserved word (received in 129).
  uint32_t m_reserved = 0;

  // The state of a slot after a lobby's reset.
  void Reset() { *this = LobbySlot(); }
};
