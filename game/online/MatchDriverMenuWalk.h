// MatchDriverMenuWalk: the match driver's walk through the online menus, as
// a player goes through them: from the front end's connection choice it
// connects in infrastructure mode (the sign-in), opens the hub, and then
// either hosts (game type, host set-up, start confirmed: the match is
// published and the open lobby entered) or searches (game type, search
// form, search confirmed: the answer shown, then the form again). Every
// choice is a press of the menu item or alert button the player would
// press, selected first; the walk only reads what the screens show. Each
// step reached is written to the driver's trace, one line a step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "match/MatchDriverFile.h"

class BaseMenuItem;
class ScrolledMenu;

class MatchDriverMenuWalk {
 public:
  enum eResult : uint8_t { kResult_Walking, kResult_Done, kResult_Failed };

  // The walk of that kind, tracing to the open file (not owned; may be
  // null, then only the standard output hears of it).
  MatchDriverMenuWalk(MatchDriverFile::Menu menu, std::FILE* pTrace);

  // One step, before every step of the game's machine. Once it is done or
  // has failed, GetWhy says how it ended and it does nothing more. The
  // host's walk stays in its lobby, walking, until the driver ends.
  eResult Step();
  const std::string& GetWhy() const { return m_Why; }
  // Whether the host's walk has entered its lobby and waits there.
  bool IsInLobby() const { return m_eResult == kResult_Walking && m_pStage == &MatchDriverMenuWalk::Update_In_Lobby; }

  // ---- The player's hands ------------------------------------------------
  // The row of the menu showing the text key; null without one.
  static BaseMenuItem* FindItem(const ScrolledMenu* pMenu, const char* pKey);
  // Selects the row of the text key and presses it, as the player's cursor
  // and Cross would; false, with nothing done, when the menu has no such
  // row or the row is disabled.
  static bool Press(ScrolledMenu* pMenu, const char* pKey);
  // The text keys of the menu's rows, joined by spaces, a disabled row
  // marked with a leading '-'.
  static std::string Keys(const ScrolledMenu* pMenu);
  // Whether the top alert shows the text of the key (as the key, or its
  // text in the loaded language).
  static bool AlertShows(const char* pKey);
  // Presses the top alert's button of the option (0 the first); false when
  // the alert has no such button (yet).
  static bool AnswerAlert(uint32_t option);

 private:
  using Stage = void (MatchDriverMenuWalk::*)();

  void Update_Wait_Frontend();
  void Update_Wait_Select();
  void Update_Wait_SignIn();
  void Update_Wait_GameType();
  void Update_Wait_Form();
  void Update_Wait_Question();
  void Update_Wait_Published();
  void Update_Wait_Lobby();
  void Update_In_Lobby();
  void Update_Wait_Answer();
  void Update_Wait_Form_Back();

  void Trace(const std::string& line);
  void Fail(const std::string& why);
  void Finish(const std::string& why);
  // A failure shown on the screen ends the walk: the network error pop-up,
  // or a message of the account service.
  bool FailedOnScreen();

  MatchDriverFile::Menu m_eMenu;
  std::FILE* m_pTrace;
  Stage m_pStage = &MatchDriverMenuWalk::Update_Wait_Frontend;
  eResult m_eResult = kResult_Walking;
  std::string m_Why;
};
