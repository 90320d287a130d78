// FrontEndScriptPlayer: plays a front-end script against the game through
// the harness, action by action, and writes a transcript of what it saw:
// every screen the front-end manager built (with the step), every
// screenshot written, and the outcome of every expected screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "FrontEndHarness.h"
#include "FrontEndScript.h"

class FrontEndScriptPlayer {
 public:
  // The shots go into the folder (ending in "/", or empty for the working
  // folder); the transcript to pOut.
  FrontEndScriptPlayer(const FrontEndScript& script, std::string outFolder, FILE* pOut);

  // Plays every action; false when an expected screen did not come or a
  // shot could not be written (the run goes on to the end either way).
  bool Play(FrontEndHarness& harness);

 private:
  // Steps the harness, noting the screens built meanwhile.
  void Step(FrontEndHarness& harness, uint32_t count);
  void NoteScreens(const FrontEndHarness& harness);
  bool ExpectScreen(FrontEndHarness& harness, const FrontEndScript::Action& action);
  bool Shoot(FrontEndHarness& harness, const FrontEndScript::Action& action);

  const FrontEndScript& m_Script;
  std::string m_OutFolder;
  FILE* m_pOut;
  // Screens of the log already printed, and those an expectation has
  // passed over.
  size_t m_uScreensPrinted = 0;
  size_t m_uScreensMatched = 0;
};
