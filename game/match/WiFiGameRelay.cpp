/*
 * Carries the lead's pad to the followers as one message per step, and replays it there at the
 * same game time. The lead calls SetInput, then LeadStep; a follower calls StartFollowing, feeds
 * each message to Receive, which stamps pads into a ring, and asks GetInput with its clock.
 */
#include <cstring>

#include "input/VPadStatus.h"
#include "match/WiFiGame.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace WiFiGame {

namespace {

net::tRealm l_relayRealm("WiFiGame");

void Put32(uint8_t* p, uint32_t v) {
  for (uint32_t i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}
uint32_t Take32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

}  // namespace

uint32_t Relay::Advance(uint32_t position) {
  const uint32_t next = position + kRecord;
  // Wraps early enough that a record never runs past the buffer's end.
  return next + kRecord >= kExchangeBuffer ? 0 : next;
}

void Relay::Clear() {
  std::memset(m_prev, 0, sizeof m_prev);
  std::memset(m_curr, 0, sizeof m_curr);
  m_head = 0;
  m_tail = 0;
}

void Relay::SetInput(const VPadStatus& pad) {
  m_curr[0] = pad.m_uButtons;
  m_curr[1] = 0;
  m_curr[2] = pad.m_uExtraButtons;
  m_curr[3] = 0;
}

// An unchanged pad still yields a message, because followers count steps to keep time.
net::hMessage Relay::LeadStep() {
  const bool bChanged = std::memcmp(m_prev, m_curr, sizeof m_curr) != 0;
  std::memcpy(m_prev, m_curr, sizeof m_curr);
  if (!bChanged) return SessionMessages::Write(SessionMessages::kType_TurnStep, SessionMessages::NoFields{});
  return SessionMessages::Write(SessionMessages::kType_TurnPad, SessionMessages::Word{m_curr[0]});
}

void Relay::StartFollowing(uint32_t t) {
  Clear();
  m_timeGoal = t;
  m_bEnabled = true;
}

bool Relay::Receive(uint8_t type, uint32_t padWord) {
  // Steps without a pad, and dropped pads, advance the time too. Started at 1000, a plain step
  // gives 1016 and a pad after it is stamped 1032.
  m_timeGoal += 16;
  if (type != SessionMessages::kType_TurnPad) return true;
  const uint32_t next = Advance(m_head);
  if (next == m_tail) {
    // Writing on would overwrite records not yet replayed and leave the
    // ring looking empty; the pad is dropped and the turn-end check finds
    // and repairs whatever difference follows.
    net::tScope scope(nullptr, l_relayRealm, "Receive");
    scope.Warn("input ring full at time %u: relayed pad dropped\n", m_timeGoal);
    return false;
  }
  uint8_t* p = m_ring + m_head;
  Put32(p, m_timeGoal);
  Put32(p + 4, padWord);
  std::memset(p + 8, 0, 12);
  m_head = next;
  return true;
}

bool Relay::GetInput(uint32_t clock, VPadStatus* pPad) {
  if (!m_bEnabled || IsRingEmpty() || !pPad) return false;
  const uint8_t* p = m_ring + m_tail;
  // The match is exact: the record stays at the tail, holding back later ones, until the clock
  // equals its time. On false the caller's pad is untouched.
  if (Take32(p) != clock) return false;
  pPad->m_uButtons = Take32(p + 4);
  m_tail = Advance(m_tail);
  return true;
}

}  // namespace WiFiGame
