// UserProfileClanViewScreen: a clan's name over all its members, whatever
// their level, each member shown with its status icons and opening the
// gamer actions for that member. The list is built once, when the screen
// is made.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hClan.h"
#include "net/hCrony.h"
#include "social/UserProfileListScreen.h"

ZYM_DECLARE_CLASS(UserProfileClanViewScreen);

class UserProfileClanViewScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileClanViewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 97;
  static constexpr const char* kListId = "UserProfileClanView";
  static constexpr const char* kDescriptorName = "Clan View Profile";
  // The rows the view holds at least (blank rows fill up to it).
  static constexpr uint32_t kMinViewRows = 11;

  UserProfileClanViewScreen();
  ~UserProfileClanViewScreen() override;

  // Pushes the descriptor holding a copy of the clan.
  static void ScreenStackPush(const net::hClan& clan);

  void Populate() override;
  void SetClan(const net::hClan& clan) { m_Clan = clan; }

  void OnCrony(const char* pId);

  uint32_t GetCount() const { return (uint32_t)m_iCount; }

 private:
  net::hClan m_Clan;
  int32_t m_iCount = 0;
  std::vector<net::hCrony> m_Members;
};
