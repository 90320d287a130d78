// ChatScreen: the in-game text chat: an entry line typed on the keyboard
// and sent to the lobby chat, items that start a line for everybody
// anonymously ("/a ") or for the team ("/t ") or name a player, and a
// history of 14 rows from the chat manager that scrolls back and forth.
// A line not sent is kept while the screen is closed. Registered at
// start-up; nothing in the game opens it.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XString.h"
#include "frontend/BaseScreen.h"
#include "input/KeyboardInputHelper.h"

class ListBox;
class ScrolledMenu;
class StaticText;

ZYM_DECLARE_CLASS(ChatScreen);

class ChatScreen : public BaseScreen, public KeyboardInputHelper {
  ZYM_CLASS_EX(ChatScreen, XEntityClass);

 public:
  static constexpr uint8_t kHistoryRows = 14;
  // The scroll offset stops here (statements hidden below the newest).
  static constexpr uint32_t kMaxScroll = 13;
  // The key that closes the screen keeping the line.
  static constexpr uint32_t kCloseKey = 48;
  static constexpr uint32_t kMaxPlayers = 4;

  // The line being written while the screen was closed.
  static XString m_strWhatWasIWriting;

  ChatScreen();
  ~ChatScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- KeyboardInputHelper ---------------------------------------------------
  uint8_t GetLayer() override { return GetFirstLayer(); }
  // Sends the line to the lobby chat and empties it.
  void KeyboardOkay() override;
  // Closes the screen.
  void KeyboardCancel() override;
  bool HandleKeyPress(uint32_t key) override;

  // ---- Items -------------------------------------------------------------------
  void OnAnon();
  void OnTeam();
  // Starts the line with the player's title.
  void OnPlayer(uint32_t index);
  void OnPlayer1() { OnPlayer(0); }
  void OnPlayer2() { OnPlayer(1); }
  void OnPlayer3() { OnPlayer(2); }
  void OnPlayer4() { OnPlayer(3); }
  void OnHistoryBack();
  void OnHistoryForward();

  // ---- State read by tests ---------------------------------------------------
  uint32_t GetScroll() const { return m_uScroll; }
  ScrolledMenu* GetHistory() const { return m_pHistory; }
  const std::vector<StaticText*>& GetPlayerItems() const { return m_PlayerItems; }

 private:
  void FillHistory();

  ListBox* m_pList = nullptr;
  ScrolledMenu* m_pHistory = nullptr;
  uint32_t m_uScroll = 0;
  std::vector<StaticText*> m_PlayerItems;
  std::vector<XString> m_PlayerTitles;
};
