// WiFiLobbyScreen: the open lobby, pushed once a network session is open
// (from the host set-up, the list of found games or an accepted match
// invitation). It lists the session's players in a text list and runs the
// lobby hand-shake with the open lobby's choices: the ready request with
// Triangle, an unanswered request ends in the network error, status every
// 500 ms. It has no selection, no kick and no side toggle.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "match/LobbyHandshake.h"

class BaseWindow;
class ListBox;

ZYM_DECLARE_CLASS(WiFiLobbyScreen);

class WiFiLobbyScreen : public BaseScreen, public LobbyHandshake::Screen {
  ZYM_CLASS_EX(WiFiLobbyScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 41;
  static constexpr uint32_t kRows = 4;
  static constexpr float kTableWidth = 350.0f;

  WiFiLobbyScreen();
  ~WiFiLobbyScreen() override;

  // The lobby's reset, then the screen on the stack.
  static void ScreenStackPush();
  // The class's lobby state (file-level: it outlives the screen object).
  static LobbyHandshake& Lobby();

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- The hand-shake's screen ---------------------------------------------
  void Repopulate() override { PopulateTeams(); }
  GamePad& LobbyPad() override { return m_Pad; }

  void PopulateTeams();
  void OnCancel() { Lobby().OnCancel(); }
  bool IsTimeToPlay() { return Lobby().IsTimeToPlay(*this); }

  ListBox* GetList() const { return m_window; }

 private:
  ListBox* m_window = nullptr;
};
