// FrontEndScript: what the front-end driver plays against the game, read
// from a small text file, one action a line ("#" starts a comment):
//   wait N              N logic steps with nothing new
//   key NAME [N]        a key held for N logic steps (1 unless given), then
//                       let go; NAME is return, escape, left, right, up,
//                       down, space, r, lookup, lookdown, zoomin or
//                       zoomout
//   mouse X Y           the pointer moves to X Y in front-end units (x from
//                       -100 to 600, y from 0 to 320)
//   click [left|right]  a mouse button pressed for one step and let go
//                       (left unless given)
//   screen NAME [N]     waits up to N logic steps (300 unless given) for the
//                       front-end manager to build the screen of that
//                       descriptor name after the screens seen so far; the
//                       run fails when it does not come
//   shot FILE           draws a frame and writes it as a BMP file of that
//                       name (letters, digits, '_', '-' and '.', ending in
//                       ".bmp") in the driver's output folder
//   help [N]            waits up to N logic steps (300 unless given) for
//                       the hole's introduction to show a help text the
//                       player has not closed; the run fails when none
//                       shows
//   ready [N]           waits up to N logic steps (3000 unless given) for
//                       a hot-seat hole to ask the next golfer, one the
//                       player plays (not the computer's, nor another
//                       peer's in a network game), whether they are ready (its
//                       introduction over; the computer answers for its
//                       own golfers); the run fails when it does not
//   turn [N]            waits up to N logic steps (3000 unless given) for
//                       a golfer's turn to come up: the turn logic back in
//                       its turn after being out of it since the last
//                       "turn" (or the start); the run fails when none
//                       comes
//   playerturn [N]      as "turn", for a turn of a golfer the player plays;
//                       the computer's turns on the way are passed over,
//                       and in a network game the other peer's
//   computerturn [N]    as "turn", for a turn of a golfer the computer
//                       plays; the player's turns on the way are passed
//                       over
//   computer N          the current profile's N-th golfer (1 to 16, in the
//                       profile's order) is played by the computer from
//                       now on: its "Control" becomes 1, as a golfer
//                       team's record holds it when the computer plays it;
//                       the run fails when there is no such golfer
//   card                prints the running game's scorecard for its
//                       current hole: each player's name and strokes
//   type WORD           types the word (letters and digits) as a quick
//                       typist does on the keyboard, a key a step (a
//                       capital with Shift held), then one more step
//   alert [N]           waits up to N logic steps (300 unless given) for
//                       a question (a modal alert) to show; the run fails
//                       when none shows
//   noalert [N]         waits up to N logic steps (300 unless given) for
//                       every question to be gone; the run fails when one
//                       stays
//   keys                prints the game's live key of each action, as the
//                       controls screen names it, and while that screen is
//                       open the keys it is changing
//   display W H         switches the game's display to W x H pixels (320
//                       to 4096 each), as the video settings do, and
//                       prints the size the display then has; the run
//                       fails when it does not take that size
//   rows                prints the rows of the lists of the screen on
//                       show, in order: each row's identifier, the value
//                       an option row shows, whether it is greyed and
//                       whether the list's cursor stands on it; and the
//                       window that has the input focus (or that none has
//                       it), with whether it is a window of that screen
// The waits of an online game played by two drivers side by side, each
// failing the run when its condition does not hold within N logic steps
// (3000 unless given):
//   members K [N]       the Steam lobby the game is in has K members
//   games K [N]         the current games screen lists K games or more
//   chat K [N]          the game lobby's chat history holds K lines or
//                       more (a sender's name counts as a line)
//   readied K [N]       K players of the game lobby are ready
//   netplay [N]         the networked match has entered play
// The text is treated as hostile: a bad line fails with its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptText.h"

class FrontEndScript {
 public:
  enum Kind : uint8_t {
    kWait,
    kKey,
    kMouse,
    kClick,
    kScreen,
    kShot,
    kHelp,
    kTurn,
    kReady,
    kPlayerTurn,
    kComputerTurn,
    kComputer,
    kCard,
    kType,
    kMembers,
    kGames,
    kChat,
    kReadied,
    kNetPlay,
    kAlert,
    kNoAlert,
    kKeys,
    kDisplay,
    kRows,
    kLastKind = kRows
  };
  struct Action {
    Kind m_eKind = kWait;
    // Steps (wait, key, screen, help, the turns, ready, the online waits
    // and the alerts), the key or button (key, click), the golfer's number
    // (computer), the count waited for (members, games, chat, readied).
    uint32_t m_uCount = 0;
    uint32_t m_uWhich = 0;
    // The pointer's target (mouse); the display's width and height
    // (display).
    float m_fX = 0.0f, m_fY = 0.0f;
    // The screen's descriptor name (screen), the file name (shot) or the
    // word (type).
    std::string m_Text;
    // The script line the action comes from.
    uint32_t m_uLine = 0;
  };

  // Bounds of a script.
  static constexpr uint32_t kMaxActions = 4096;
  static constexpr uint32_t kMaxCount = 100000;
  static constexpr uint32_t kDefaultScreenWait = 300;
  static constexpr uint32_t kDefaultHelpWait = 300;
  static constexpr uint32_t kDefaultTurnWait = 3000;
  static constexpr uint32_t kDefaultReadyWait = 3000;
  static constexpr uint32_t kDefaultAlertWait = 300;
  static constexpr uint32_t kMaxName = 64;
  // The most golfers a profile holds.
  static constexpr uint32_t kMaxGolfer = 16;
  // The most an online wait counts: a lobby's members and ready players,
  // the games listed, the chat history's lines.
  static constexpr uint32_t kMaxMembers = 4;
  static constexpr uint32_t kMaxGames = 50;
  static constexpr uint32_t kMaxChatLines = 300;
  static constexpr uint32_t kDefaultOnlineWait = 3000;
  static constexpr uint32_t kMaxBytes = ScriptText::kMaxBytes;
  static constexpr uint32_t kNumKeys = 12;
  static constexpr uint32_t kMinDisplaySide = 320, kMaxDisplaySide = 4096;
  static constexpr float kMinX = -100.0f, kMaxX = 600.0f, kMinY = 0.0f, kMaxY = 320.0f;
  // Buttons of a click.
  enum : uint32_t { kLeftButton = 0, kRightButton = 1 };

  // Reads the text; false with a message naming the line when it is bad,
  // and then no action is kept.
  bool Parse(const std::string& text, std::string& error);
  // Reads a file; false with a message when it cannot be read or is bad.
  bool Load(const char* pPath, std::string& error);

  const std::vector<Action>& GetActions() const { return m_Actions; }
  static const char* KindName(Kind kind);
  // The key names, in the harness's key order.
  static const char* KeyName(uint32_t key);

 private:
  bool ParseLines(const std::string& text, std::string& error);

  std::vector<Action> m_Actions;
};
