// net::hSession: the handle of a session task, through which the game
// sends and takes the messages of a networked match. With a session the
// messages travel through it; without one (ad-hoc mode) the handle
// forwards to the ad-hoc transport.
#pragma once

#include <cstdint>

#include "net/hFinder.h"
#include "net/hMatch.h"
#include "net/hMessage.h"
#include "net/hTask.h"

namespace net {

class hPlayer;
class tSession;

class hSession : public hTaskOf<tSession> {
 public:
  hSession() = default;

  // Releases the current session and holds a new one, opened; empty when
  // no memory is left. With the clan rule the host refuses newcomers
  // without a clan and newcomers of a clan already present.
  void Init(bool bClanRule);
  // The same for the finder's match: the session waits for the finder and
  // keeps its slot counts while this machine hosts. Nothing for an empty
  // finder handle.
  void Init(const hFinder& finder, bool bClanRule);
  // Releases the current session and holds a new opened one of the match,
  // without a finder and without the clan rule; empty when no memory is
  // left.
  void Init(const hMatch& match);
  // Nothing for an empty message; the type must be the game's own.
  void SendMessage(const hMessage& message);
  // The first received message whose type lies in [low, high], taken out
  // of the queue; empty when there is none.
  hMessage RecvMessage(uint8_t low, uint8_t high);
  bool IsLocal() const;
  bool IsConnectedToHost() const;
  // 0 for an empty handle.
  uint32_t GetRevision() const;
  void EnterPlay();
  void Kick(const hPlayer& player);
};

}  // namespace net
