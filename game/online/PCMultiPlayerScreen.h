// PCMultiPlayerScreen: the multiplayer menu of online play over Steam:
// "Hotseat" (the golf hot-seat set-up: golfers taking turns at this
// machine on a course and holes of their choice), "Local Match" (the local
// match set-up, where teams of this machine, people's or the computer's,
// are put together), "Network Game" (the Steam match set-up) and one entry
// per pending game invitation from a friend. It completes an invitation accepted in the Steam client before or
// while the game started, and keeps trying to start the Steam client
// library while shown so that "Network Game" becomes available once Steam
// comes up. Invitations to ranked lobbies are discarded. The golf main
// menu's multiplayer button opens it; the back arrow at the lower left, as
// on the golf menus, goes back to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "screens/setup/MultiPlayerScreen.h"

class BackButton;

ZYM_DECLARE_CLASS(PCMultiPlayerScreen);

class PCMultiPlayerScreen : public MultiPlayerScreen {
  ZYM_CLASS_EX(PCMultiPlayerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 53;
  static constexpr uint32_t kSteamRetryMs = 1400;
  static constexpr uint32_t kInvitationRefreshMs = 750;
  static constexpr const char* kRankedAlert = "cjrg";
  static constexpr const char* kHotseatItem = "Hotseat";
  // The rows' text size and width.
  static constexpr float kChoiceTextSize = 18.0f;
  static constexpr float kChoiceWidth = 200.0f;
  static constexpr const char* kLocalMatchItem = "Local Match";
  static constexpr const char* kNetworkItem = "Network Game";

  struct InvitationInfo {
    uint64_t m_uFriend = 0;
    uint64_t m_uLobby = 0;
    // The identifier of the menu item made for it.
    std::string m_Item;
  };

  // Updates to wait before an externally accepted invitation is handled.
  static uint32_t s_uAutoLobbyJoinCountdown;
  // How often the Steam client library start was tried (by this menu).
  static uint32_t c_uSteamStartAttempts;

  PCMultiPlayerScreen();
  ~PCMultiPlayerScreen() override;

  static void ScreenStackPush();
  // A lobby's game style from its "GameStyle" value: -1 while the value is
  // empty (its data have not arrived) and, with a log line, for a value that
  // is not one of the styles 0 to 2 as the lobby's owner publishes it
  // (LobbyValueText); else the style.
  static int32_t ReadGameStyle(const char* pValue);
  // The menu item identifier of an invitation: friend then lobby, each in
  // lowercase hexadecimal.
  static std::string InvitationIdentifier(uint64_t friendId, uint64_t lobby);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;
  void OnOnlineGame() override;
  // "Hotseat": the golf hot-seat set-up, started afresh as from the golf
  // main menu. ("Local Match" keeps the base's local match set-up.)
  void OnHotseatGame();

  void OnInvitationClicked(uint64_t lobby);
  void UpdateInvitationList();

  const std::vector<InvitationInfo>& GetInvitations() const { return m_Invitations; }

 private:
  void HandleExternalInvitation();
  // The golf menus' back arrow, which leaves the menu.
  void AddBackArrow();
  void EnableNetworkGame(bool bEnable);

  std::vector<InvitationInfo> m_Invitations;
  ZymPtr<BackButton> m_pBackButton;
  uint32_t m_uNextInvitationRefresh = 0;
  uint32_t m_uNextSteamStart = 0;
};
