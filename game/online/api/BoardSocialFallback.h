// What callers of IBoardSocial get while nothing is registered: the player
// has no clan, gamers have no icons and no profile opens. Tests derive
// their fakes from it.
#pragma once

#include "online/api/IBoardSocial.h"

class BoardSocialFallback : public IBoardSocial {
 public:
  void GetClan(net::hClan& clan) override;
  bool IsClanMember() override;
  XString GetIcons(const char* pName) override;
  bool IsBusy() override;
  void ViewProfile(const char* pName) override;
};
