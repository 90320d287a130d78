// net::hSession: the handle of a session task. The session's own
// operations come with the session's class; here the handle has the
// generic operations of every task handle, which is all the frame (the
// well-known net::session) needs.
#pragma once

#include "net/hTask.h"

namespace net {

class tSession;

class hSession : public hTaskOf<tSession> {
 public:
  hSession() = default;
};

}  // namespace net
