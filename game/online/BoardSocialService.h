// BoardSocialService: the social operations' answers to the statistics-board
// screens (UserProfileUtils): the local player's clan and membership, a
// gamer's status icons, whether an operation runs, and a gamer's profile
// opened by name. The program's composition registers Instance() in
// g_BoardSocial.
#pragma once

#include "online/api/IBoardSocial.h"

class BoardSocialService : public IBoardSocial {
 public:
  static BoardSocialService& Instance();

  void GetClan(net::hClan& clan) override;
  bool IsClanMember() override;
  XString GetIcons(const char* pName) override;
  bool IsBusy() override;
  void ViewProfile(const char* pName) override;
};
