/*
 * Decides whether the waiting display of a stalled match is hidden, shown or given up on, and
 * works out the place and colour of its dots.
 */
#include "match/WiFiGame.h"
#include "net/tRealm.h"
#include "net/tScope.h"

namespace WiFiGame {

namespace {

net::tRealm l_stallRealm("WiFiGame");

}  // namespace

Stall::eState Stall::Check(uint32_t now) const {
  if (m_locks != 0 || !IsArmed() || now < m_stalled) return kState_Hidden;
  if (now - m_stalled <= kGiveUpAfter) return kState_Shown;
  // Past kGiveUpAfter only a hold keeps the display up, and even a hold ends once kShowAfter +
  // kHeldAtMost have passed since m_began.
  if (!IsHeld(now) || now - m_began > kShowAfter + kHeldAtMost) return kState_GiveUp;
  return kState_Shown;
}

// Each dot trails its neighbour by 32 steps, and the value wraps within a byte as time runs. At
// now = 400, dot 1 has 255 - 32 - 100 = 123.
uint8_t Stall::DotAlpha(uint32_t k, uint32_t now) { return (uint8_t)((255u - 32u * k - now / 4u) & 0xFFu); }

Stall::Dot Stall::LayoutDot(uint32_t k, float textWidth, uint32_t colour, uint32_t now) {
  Dot d;
  // Dot 0 is at the right end and dot 7 at the left: a width of 70 spreads them from 275 down to
  // 205.
  d.m_x = 240.0f + textWidth / 2.0f - (float)k * textWidth / 7.0f;
  d.m_y = 125.0f;
  d.m_rgba[0] = (uint8_t)(colour & 0xFFu);
  d.m_rgba[1] = (uint8_t)((colour >> 8) & 0xFFu);
  d.m_rgba[2] = (uint8_t)((colour >> 16) & 0xFFu);
  d.m_rgba[3] = DotAlpha(k, now);
  return d;
}

void Stall::LeaveLock() {
  if (m_locks <= 0) {
    net::tScope scope(nullptr, l_stallRealm, "LeaveLock");
    scope.Warn("lock released while none is held: the count stays at 0\n");
    m_locks = 0;
    return;
  }
  --m_locks;
}

}  // namespace WiFiGame
