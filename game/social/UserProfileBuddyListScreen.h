// UserProfileBuddyListScreen: the local gamer's buddies, one row per
// accepted buddy or buddy invitation sent, each opening the gamer actions
// for that buddy. Its last item asks for a name and sends that gamer a
// buddy invitation (in the front end only). The list rebuilds when the
// local gamer's revision changes.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hBuddy.h"
#include "social/UserProfileListScreen.h"

ZYM_DECLARE_CLASS(UserProfileBuddyListScreen);

class UserProfileBuddyListScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileBuddyListScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 30;
  static constexpr const char* kListId = "UserProfileBuddyList";
  static constexpr uint8_t kMaxNameLength = 15;

  // Set once a screen of the class leaves; cleared by each new screen.
  static bool front_end_hack_the_umpteenth;

  UserProfileBuddyListScreen();
  ~UserProfileBuddyListScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Populate() override;
  bool* LeavingFlag() override { return &front_end_hack_the_umpteenth; }

  void OnBuddy(const char* pId);
  void OnNewBuddy();

  bool IsIdle() const { return m_pStep == nullptr; }
  uint32_t GetCount() const { return m_uCount; }
  // The entries array: the listed buddies first, then empty handles.
  const std::vector<net::hBuddy>& GetEntries() const { return m_Entries; }

 private:
  void Update_NewBuddy_1();
  void Update_NewBuddy_2();

  void (UserProfileBuddyListScreen::*m_pStep)() = nullptr;
  uint32_t m_uRevision = 0;
  uint32_t m_uCount = 0;
  std::vector<net::hBuddy> m_Entries;
};
