/*
 * Spaces attempts from the last success: passing at 2500 with period 1000 allows 3500 next.
 */
#include "net/tRetry.h"

#include "net/clock.h"

namespace net {

tRetry::tRetry(uint32_t period) : m_period(period), m_next(clock::Get()) {}

bool tRetry::IsRetry() {
  const uint32_t now = clock::Get();
  if ((int32_t)(now - m_next) < 0) return false;
  m_next = now + m_period;
  return true;
}

}  // namespace net
