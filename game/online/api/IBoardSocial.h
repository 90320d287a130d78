// IBoardSocial: what the statistics-board screens ask of the social
// operations: the local player's clan and whether the player is a clan
// member, a gamer's status icons, whether a social operation is running,
// and opening a gamer's profile by name.
//
// Reached through g_BoardSocial; each method says what a caller gets while
// nothing is registered: the player has no clan and nothing is opened.
#pragma once

#include "XBase/XString.h"
#include "base/GameInterfaceSlot.h"

namespace net {
class hClan;
}  // namespace net

class IBoardSocial {
 public:
  // Sets clan to the local player's clan (the handle is passed in, so that
  // this contract needs no more than the handle's name). Unregistered: clan
  // is left as given; callers pass an empty handle.
  virtual void GetClan(net::hClan& clan) = 0;
  // The local player belongs to a clan. Unregistered: no.
  virtual bool IsClanMember() = 0;
  // The text of the named gamer's status icons. Unregistered: empty.
  virtual XString GetIcons(const char* pName) = 0;
  // A social operation runs. Unregistered: no.
  virtual bool IsBusy() = 0;
  // Opens the named gamer's profile. Unregistered: nothing opens.
  virtual void ViewProfile(const char* pName) = 0;

 protected:
  ~IBoardSocial() = default;
};

extern GameInterfaceSlot<IBoardSocial> g_BoardSocial;
