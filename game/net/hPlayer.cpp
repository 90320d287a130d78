#include "net/hPlayer.h"

namespace net {

uint64_t hPlayer::GetId() const { return Get() ? Get()->GetId() : 0; }

bool hPlayer::IsLocal() const { return Get() && Get()->IsLocal(); }

}  // namespace net
