// net::tRetry: a retry gate. It lets one attempt through at once and then
// at most one per period (milliseconds of net::clock); the community
// services keep one class-wide gate each.
#pragma once

#include <cstdint>

namespace net {

class tRetry {
 public:
  // Stores the period; the first attempt is allowed now.
  explicit tRetry(uint32_t period);

  // False before the next allowed time; otherwise moves the next allowed
  // time one period past now and answers true. Times compare with
  // wrap-around arithmetic, so the gate keeps working when the clock wraps.
  bool IsRetry();

  uint32_t GetPeriod() const { return m_period; }

 private:
  uint32_t m_period;
  uint32_t m_next;
};

}  // namespace net
