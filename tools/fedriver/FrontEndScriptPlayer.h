// FrontEndScriptPlayer: plays a front-end script against the game through
// the harness, action by action, and writes a transcript of what it saw:
// every screen the front-end manager built (with the step), every
// screenshot written, the outcome of every expected screen, help text and
// golfer's turn, every turn a golfer took (the computer's and the player's
// apart), every ball that dropped into the hole, and the scorecards asked
// for; whether a question shows or is gone, the game's live keys, and the
// rows of the screen on show with the window that has the focus, when
// asked. The transcript is written out after every action.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "FrontEndHarness.h"
#include "FrontEndScript.h"

class BaseWindow;

class FrontEndScriptPlayer {
 public:
  // The shots go into the folder (ending in "/", or empty for the working
  // folder); the transcript to pOut.
  FrontEndScriptPlayer(const FrontEndScript& script, std::string outFolder, FILE* pOut);

  // Plays every action; false when an expected screen did not come or a
  // shot could not be written (the run goes on to the end either way).
  bool Play(FrontEndHarness& harness);

 private:
  // The steps a display switch is given to take before its size is read.
  static constexpr uint32_t kDisplaySteps = 30;
  // Steps the harness, noting the screens built meanwhile.
  void Step(FrontEndHarness& harness, uint32_t count);
  void NoteScreens(const FrontEndHarness& harness);
  // Prints that a ball dropped into the hole, and whose.
  void NoteBallInHole(const FrontEndHarness& harness);
  bool ExpectScreen(FrontEndHarness& harness, const FrontEndScript::Action& action);
  bool Shoot(FrontEndHarness& harness, const FrontEndScript::Action& action);
  // Waits for a new turn of a golfer of the kind (either kind for "turn").
  bool AwaitTurn(FrontEndHarness& harness, const FrontEndScript::Action& action);
  // Hands the profile's golfer of the action's number to the computer.
  bool HandToComputer(const FrontEndScript::Action& action);
  // Prints the running game's card for its current hole.
  bool PrintCard(const FrontEndScript::Action& action);
  // Steps until the condition holds, at most the action's count; prints
  // the outcome under the name.
  template <class Condition>
  bool Await(FrontEndHarness& harness, const FrontEndScript::Action& action, const char* pWhat, Condition condition);
  // Whether the hole's introduction shows a help text not yet closed,
  // whether a golfer's turn is under way, and whether a hot-seat hole asks
  // the next golfer, one the player plays, whether they are ready.
  static bool IsHelpShown();
  static bool IsInTurn();
  static bool IsAskingReady();
  // Whether the golfer whose turn it is is the computer's, and whether, in
  // a network game, it is played by the other peer's player.
  static bool IsComputerGolfer();
  static bool IsPeersGolfer();
  // How the golfer whose turn it is is named in the driver's lines.
  static const char* GolferOwner();
  // The online waits' counts: the members of the Steam lobby the game is
  // in, the games the current games screen lists, the lines of the game
  // lobby's chat history and its players who are ready (each 0 while there
  // is no such thing).
  static uint32_t CountLobbyMembers();
  static uint32_t CountGamesListed();
  static uint32_t CountChatLines();
  static uint32_t CountReadyPlayers();
  void PrintLobbyRows(const FrontEndScript::Action& action);
  // Plays one of the online waits.
  bool AwaitOnline(FrontEndHarness& harness, const FrontEndScript::Action& action);
  // Whether a question (a modal alert) is on the alert stack; prints the
  // identifiers of those on it.
  static bool IsAlertShown();
  void PrintAlerts(const FrontEndScript::Action& action);
  // Prints the key the game plays each action with.
  void PrintKeys(const FrontEndScript::Action& action);
  // Prints the rows of the lists of the screen on show and the window with
  // the input focus; the rows of the lists under the window.
  void PrintRows(const FrontEndScript::Action& action);
  void PrintRows(const FrontEndScript::Action& action, BaseWindow* pWindow);
  // Whether the window is the root or under it.
  static bool IsInTree(const BaseWindow* pRoot, const BaseWindow* pWindow);
  // Switches the display to the action's size as the video settings' Apply
  // does; false when the display did not take it.
  bool SwitchDisplay(FrontEndHarness& harness, const FrontEndScript::Action& action);

  const FrontEndScript& m_Script;
  std::string m_OutFolder;
  FILE* m_pOut;
  // Screens of the log already printed, and those an expectation has
  // passed over.
  size_t m_uScreensPrinted = 0;
  size_t m_uScreensMatched = 0;
  // Whether a step has been out of a golfer's turn since the last turn
  // awaited (true from the start: the first turn is a new one).
  bool m_bOutOfTurn = true;
  // Whether the last step was in a golfer's turn, and the turns seen so
  // far of golfers the player does not play (the computer's, the peer's)
  // and of those it does.
  bool m_bWasInTurn = false;
  uint32_t m_uComputerTurns = 0;
  uint32_t m_uPlayerTurns = 0;
  // Whether the hole's flag held a ball after the last step.
  bool m_bWasInHole = false;
};
