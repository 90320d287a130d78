// net::clock: the network layer's millisecond clock, the engine's system
// time (it counts across the whole run and wraps at 2^32).
#pragma once

#include <cstdint>

namespace net {
namespace clock {
uint32_t Get();
}  // namespace clock
}  // namespace net
