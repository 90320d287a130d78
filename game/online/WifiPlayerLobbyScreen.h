// WifiPlayerLobbyScreen: the lobby of a player match, pushed by the online
// match set-ups for their player-match types once the session is open. Up
// to four players are rows of a mesh panel (name, talk icon, ready mark,
// selection highlight); the host can remove the selected player, and in
// the war game types each player changes sides. It runs the lobby
// hand-shake with the player-match choices: the ready request with Cross
// once two alliances exist and not before its earliest time, an accepted
// request re-sent every 500 ms, status every 100 ms.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "match/LobbyHandshake.h"
#include "online/LobbyPanel.h"

class BaseWindow;

ZYM_DECLARE_CLASS(WifiPlayerLobbyScreen);

class WifiPlayerLobbyScreen : public BaseScreen, public LobbyHandshake::Screen {
  ZYM_CLASS_EX(WifiPlayerLobbyScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 89;

  WifiPlayerLobbyScreen();
  ~WifiPlayerLobbyScreen() override;

  // The lobby's reset, then the screen on the stack.
  static void ScreenStackPush();
  // The local player's team, by the start of its title.
  static void SetLocalTeam(XString name) { Lobby().m_sTeamName = name; }
  // The class's lobby state (file-level: it outlives the screen object).
  static LobbyHandshake& Lobby();

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- The hand-shake's screen ---------------------------------------------
  void Repopulate() override { PopulateLobby(); }
  void KeepSelection(uint32_t count) override {
    if (m_selected >= count) m_selected = 0;
  }
  GamePad& LobbyPad() override { return m_Pad; }

  void PopulateLobby();

  // ---- Controls -------------------------------------------------------------
  void OnCancel() { Lobby().OnCancel(); }
  void OnLeft();
  void OnRight();
  void OnPlayer() {}
  void OnKick();
  void OnInviteFriends() {}
  void OnToggleAffiliation() { Lobby().ToggleAffiliation(*this); }
  bool IsTimeToPlay() { return Lobby().IsTimeToPlay(*this); }

  uint32_t GetSelected() const { return m_selected; }
  const LobbyPanel& GetPanel() const { return m_panel; }
  BaseWindow* GetWindow() const { return m_window; }

 private:
  BaseWindow* m_window = nullptr;
  LobbyPanel m_panel;
  uint32_t m_selected = 0;
};
