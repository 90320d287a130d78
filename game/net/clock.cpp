#include "net/clock.h"

#include "XBase/ZymClock.h"

namespace net {
namespace clock {

uint32_t Get() { return ZymGetSystemTime(); }

}  // namespace clock
}  // namespace net
