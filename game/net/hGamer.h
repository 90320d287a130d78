// net::hGamer: the handle of a gamer task (the local user or a lobby
// member). The gamer's own operations come with the gamer's class; here
// the handle has the generic operations of every task handle, which is all
// the frame (the well-known net::gamer) and the storage need.
#pragma once

#include "net/hTask.h"

namespace net {

class tGamer;

class hGamer : public hTaskOf<tGamer> {
 public:
  hGamer() = default;
};

}  // namespace net
