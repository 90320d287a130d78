// net::hFinder: the handle of the match finder task. The finder's own
// operations come with the finder's class; here the handle has the generic
// operations of every task handle, which is all the frame (the well-known
// net::finder) needs.
#pragma once

#include "net/hTask.h"

namespace net {

class tFinder;

class hFinder : public hTaskOf<tFinder> {
 public:
  hFinder() = default;
};

}  // namespace net
