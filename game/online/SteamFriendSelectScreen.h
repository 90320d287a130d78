// SteamFriendSelectScreen: the friend picker the owner of a private lobby
// invites with. It lists the Steam friends by name (case ignored), coloured
// by whether they play this game, are online elsewhere or offline (offline
// ones cannot be picked), ticks the picked ones, refreshes itself every few
// seconds and on "Invite" invites the picked friends into the lobby and
// returns to it.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ScrolledMenu;
class TextMenuItem;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(SteamFriendSelectScreen);

class SteamFriendSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(SteamFriendSelectScreen, XEntityClass);

 public:
  static constexpr uint32_t kMaxFriends = 150;
  static constexpr uint32_t kRefreshMs = 5000;
  static constexpr uint32_t kQuietRefreshMs = 1500;
  static constexpr int32_t kLayoutFileIndex = 109;
  enum : uint32_t { kStatus_Offline = 0, kStatus_PlayingThis = 1, kStatus_Online = 2 };

  struct FriendInfo {
    XString m_strName;
    uint64_t m_uId = 0;
    bool m_bPicked = false;
    uint32_t m_uStatus = kStatus_Offline;
    TextMenuItem* m_pItem = nullptr;
  };

  SteamFriendSelectScreen();
  ~SteamFriendSelectScreen() override;

  static void ScreenStackPush();
  // Name order without regard to letter case.
  static bool FriendSortPred(const FriendInfo& a, const FriendInfo& b);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  void AddFriend(uint64_t id, uint32_t appId);
  // 0 nothing new, 1 friends added, 2 a status changed.
  uint32_t UpdateOnlineStatus();
  void PopulateFriends();
  uint32_t GetFriendOnlineStatus(uint64_t id, uint32_t appId);
  void OnClickFriend(uint64_t id);
  void OnInvite();

  // ---- State read by tests ------------------------------------------------------
  const std::vector<FriendInfo>& GetFriends() const { return m_Friends; }
  uint32_t GetPickedCount() const { return m_uPicked; }
  TextMenuItem* GetInviteItem() const { return m_pInvite; }
  ScrolledMenu* GetMenu() const { return m_pMenu; }

 private:
  void ColourItem(FriendInfo& info);

  ScrolledMenu* m_pMenu = nullptr;
  ZymPtr<XSpriteSetInstance> m_pTicks;
  std::vector<FriendInfo> m_Friends;
  uint32_t m_uPicked = 0;
  TextMenuItem* m_pInvite = nullptr;
  uint32_t m_uNextRefresh = 0;
};
