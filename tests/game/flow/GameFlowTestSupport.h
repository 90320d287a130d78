// Helpers of the start-up service, game flow and loading screen tests: a
// call log that every stand-in hook writes to, a named child task that
// records what the game flow does to it, and a fixture with a game task
// manager, the loading screen and the hooks filled with recording
// stand-ins. Nothing here waits for real time: the system and
// high-resolution clocks are the fixture's own counters.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowHooks.h"
#include "flow/LoadMan.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"

namespace gameflowtest {

// Everything the stand-ins saw, in order.
extern std::vector<std::string> g_Calls;
// The calls that start with the prefix.
std::vector<std::string> CallsStartingWith(const std::string& prefix);

// What the stand-ins answer.
struct Answers {
  uint32_t m_uSystemTime = 1000;
  uint64_t m_uHiresTime = 0;
  uint32_t m_nSteamGameStyle = 0;
  bool m_bNetActive = false;
  bool m_bNetInPlay = false;
  bool m_bAlert = false;
  bool m_bBriefing = false;
  bool m_bHomeMenuOnScreen = false;
  bool m_bActiveScreen = false;
  bool m_bReplaying = false;
  bool m_bInvitation = false;
  bool m_bAnimComplete = false;
  bool m_bFailInstances = false;
  int32_t m_nCantJoinOption = -1;
  // Successive system times handed out by the theme choice after a game.
  std::vector<uint32_t> m_ThemeClock;
};
extern Answers g_Answers;

ZYM_DECLARE_CLASS(ChildTask);

// A child of the game flow made through the creation hook.
class ChildTask : public TaskObject {
  ZYM_CLASS(ChildTask);

 public:
  void Initialize() override;
  void CleanUp() override;
  void ProcessInput(uint32_t time, uint32_t mode, uint32_t id) override;

  std::string m_Name;
  std::vector<uint32_t> m_InputModes;
};

const char* ChildName(GameFlowChild kind);

// The engine started once; the hooks set to the stand-ins; a game task
// manager and a loading screen of the test's own; the scheduler's phase set
// to the timed update, as during a logic step.
class GameFlowFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A game flow made root of the game task tree (which runs Initialize).
  GameFlow* MakeGameFlow();
  // One logic step of the game task manager.
  void Step() { m_pMan->LogicUpdate(0); }
  void Steps(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Step();
  }
  // The names of the game flow's children, in order.
  std::vector<std::string> Children() const;

  ZymPtr<TaskMan> m_pMan;
  ZymPtr<LoadMan> m_pLoad;
  std::unique_ptr<CommonGameData> m_pData;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace gameflowtest
