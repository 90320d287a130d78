// The game task manager: the pre-order logic walk that skips suspended
// subtrees, the graphic walk, the clocks against a driven engine clock,
// tasks added during the walk, and kills with their deferred release.
#include <gtest/gtest.h>

#include "TaskTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XApp/TaskManager.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "input/api/InputServiceFallback.h"
#include "online/api/NetworkFallback.h"
#include "profile/api/ProfileServiceFallback.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/TaskMan.h"

using namespace tasktest;

namespace {

using Strings = std::vector<std::string>;

class TaskManTest : public TaskManFixture {
 protected:
  // root: a (a1, a2), b (b1), c (c1)
  void BuildTree() {
    m_pRoot = NewTask("root");
    m_pMan->SetRootTask(m_pRoot);
    a = Add(m_pRoot, "a");
    a1 = Add(a, "a1");
    a2 = Add(a, "a2");
    b = Add(m_pRoot, "b");
    b1 = Add(b, "b1");
    c = Add(m_pRoot, "c");
    c1 = Add(c, "c1");
  }

  RecordingTask* m_pRoot = nullptr;
  RecordingTask *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr, *c1 = nullptr;
};

TEST_F(TaskManTest, LogicWalkIsPreOrderAndSkipsSuspendedSubtrees) {
  BuildTree();
  EXPECT_EQ(m_pRoot->GetFirstChild(), a);
  EXPECT_EQ(a->GetNextSibling(), b);
  EXPECT_EQ(m_pMan->LogicUpdate(0), 16);
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:a", "L:a1", "L:a2", "L:b", "L:b1", "L:c", "L:c1"}));
  EXPECT_EQ(m_pMan->m_nTasksUpdated, 8u);

  b->Suspend();
  a2->Suspend();
  g_Events.clear();
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:a", "L:a1", "L:c", "L:c1"}));
  EXPECT_EQ(m_pMan->m_nTasksUpdated, 5u);
  g_Events.clear();
  m_pMan->GraphicUpdate(40);
  EXPECT_EQ(Events("G:"), (Strings{"G:root", "G:a", "G:a1", "G:c", "G:c1"}));

  // A suspended root stops everything.
  b->Activate();
  m_pRoot->Suspend();
  g_Events.clear();
  m_pMan->LogicUpdate(0);
  m_pMan->GraphicUpdate(80);
  EXPECT_TRUE(g_Events.empty());
}

TEST_F(TaskManTest, ClocksAdvanceBySixteenPerStep) {
  BuildTree();
  PausableFlow flow;
  ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
  for (int i = 0; i < 3; ++i) m_pMan->LogicUpdate(12345);
  EXPECT_EQ(c1->m_LogicTimes, (std::vector<uint32_t>{16, 32, 48}));
  // Paused: the game clock stands still, tasks are still updated.
  flow.m_bPaused = true;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(m_pMan->LogicUpdate(0), 16);
  EXPECT_EQ(c1->m_LogicTimes, (std::vector<uint32_t>{16, 32, 48, 48, 48}));
  EXPECT_EQ(m_pMan->m_uGameClock, 48u);
  EXPECT_EQ(m_pMan->m_uPauseClock, 32u);
  EXPECT_EQ(m_pMan->m_uStepClock, 80u);
  flow.m_bPaused = false;

  // The graphic clock follows the engine time between graphic updates.
  m_pMan->GraphicUpdate(100);
  m_pMan->GraphicUpdate(133);
  m_pMan->GraphicUpdate(150);
  EXPECT_EQ(a1->m_GraphicTimes, (std::vector<uint32_t>{100, 133, 150}));
  EXPECT_EQ(m_pMan->m_uLastGraphicTime, 150u);
}

TEST_F(TaskManTest, WithoutRootTheStepStillAdvancesAndReturnsSixteen) {
  EXPECT_EQ(m_pMan->LogicUpdate(0), 16);
  EXPECT_EQ(m_pMan->GraphicUpdate(10), 0);
  EXPECT_EQ(m_pMan->m_uGameClock, 16u);
  EXPECT_EQ(m_pMan->m_nTasksUpdated, 0u);
  EXPECT_EQ(m_pMan->GetUpdateType(), 6u);
}

// The services the task manager pumps, each recording its calls into one
// transcript; the application records its performance brackets.
class RecordingFlow : public GameFlowFallback {
 public:
  explicit RecordingFlow(Strings& calls) : m_Calls(calls) {}
  void UpdateHomeScreen() override { m_Calls.push_back("home"); }
  Strings& m_Calls;
};

class RecordingNetwork : public NetworkFallback {
 public:
  explicit RecordingNetwork(Strings& calls) : m_Calls(calls) {}
  void NetUpdate() override { m_Calls.push_back("net"); }
  void UpdateMatch() override { m_Calls.push_back("wifigame"); }
  void UpdateSocialOperations() override { m_Calls.push_back("social"); }
  void PumpLobbyScreen() override { m_Calls.push_back("lobby"); }
  void UpdateOnlineUtils() override { m_Calls.push_back("wifiutils"); }
  void UpdateErrorPopUps() override { m_Calls.push_back("wifierror"); }
  Strings& m_Calls;
};

class RecordingProfile : public ProfileServiceFallback {
 public:
  explicit RecordingProfile(Strings& calls) : m_Calls(calls) {}
  void UpdateStorage() override { m_Calls.push_back("storage"); }
  Strings& m_Calls;
};

class RecordingInput : public InputServiceFallback {
 public:
  explicit RecordingInput(Strings& calls) : m_Calls(calls) {}
  void UpdateKeyboard() override { m_Calls.push_back("keyboard"); }
  Strings& m_Calls;
};

class RecordingApp : public ApplicationFallback {
 public:
  explicit RecordingApp(Strings& calls) : m_Calls(calls) {}
  void StartPerfBracket(const XColor4ub&, const char* pName) override { m_Calls.push_back(std::string("[") + pName); }
  void EndPerfBracket() override { m_Calls.push_back("]"); }
  Strings& m_Calls;
};

TEST_F(TaskManTest, PumpsRunInOrderAroundTheWalks) {
  static Strings s_calls;
  s_calls.clear();
  RecordingFlow flow(s_calls);
  RecordingNetwork network(s_calls);
  RecordingProfile profile(s_calls);
  RecordingInput input(s_calls);
  RecordingApp app(s_calls);
  ScopedGameInterface<IGameFlow> useFlow(g_Flow, &flow);
  ScopedGameInterface<INetwork> useNetwork(g_Network, &network);
  ScopedGameInterface<IProfileService> useProfile(g_Profile, &profile);
  ScopedGameInterface<IInputService> useInput(g_Input, &input);
  ScopedGameInterface<IApplication> useApp(g_App, &app);
  RecordingTask* root = NewTask("root");
  root->m_OnLogic = [](RecordingTask*) { s_calls.push_back("walk"); };
  m_pMan->SetRootTask(root);
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(s_calls, (Strings{"[GameFlow", "home", "]", "[net", "net", "]", "[WiFiGame", "wifigame", "]",
                              "[UserProfileUtils", "social", "]", "[SteamLobby", "lobby", "]", "walk"}));
  s_calls.clear();
  m_pMan->GraphicUpdate(5);
  EXPECT_EQ(s_calls, (Strings{"[WiFiGame", "wifigame", "]", "[WiFiUtils", "wifiutils", "]", "[WiFiError", "wifierror",
                              "]", "[MemStickUtil", "storage", "]", "[KeyboardUtil", "keyboard", "]"}));
}

// The engine's scheduler drives the manager as a service: with the engine
// clock moved by hand, it runs one logic step per 16 ms of engine time,
// catching up within one frame, and one graphic update per frame.
TEST_F(TaskManTest, TheEngineSchedulerStepsEverySixteenMilliseconds) {
  ZymPtr<TaskManager> scheduler(ZymCreate<TaskManager>());
  ASSERT_EQ(scheduler->Initialize(), ZYM_OK);
  scheduler->SetUnquantised(true);
  // The birth message initialises the manager.
  m_pMan->m_uGameClock = 999;
  scheduler->AddTask(m_pMan, TaskManager::kRootTaskId);
  EXPECT_EQ(m_pMan->m_uGameClock, 0u);
  RecordingTask* root = NewTask("root");
  m_pMan->SetRootTask(root);
  uint32_t time = 0;
  scheduler->Update(time);
  const size_t first = root->m_LogicTimes.size();
  time = 100;
  scheduler->Update(time);
  // Due at 16, 32, 48, 64, 80 and 96 after the first step.
  EXPECT_EQ(root->m_LogicTimes.size() - first, 6u);
  for (size_t i = 1; i < root->m_LogicTimes.size(); ++i)
    EXPECT_EQ(root->m_LogicTimes[i] - root->m_LogicTimes[i - 1], 16u);
  EXPECT_EQ(root->m_GraphicTimes.size(), 2u);
  EXPECT_EQ(root->m_GraphicTimes.back(), 100u);
  // The end message runs the manager's clean-up; it leaves the tree.
  scheduler->KillAllTasks();
  scheduler->Cleanup();
  scheduler = nullptr;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
}

TEST_F(TaskManTest, ChildrenAddedDuringTheWalkAreWalkedInTheSameStep) {
  BuildTree();
  // a adds a child of its own; c1 appends a task to the root's list.
  a->m_OnLogic = [this](RecordingTask* self) {
    if (self->m_LogicTimes.size() == 1) Add(self, "new-under-a");
  };
  c1->m_OnLogic = [this](RecordingTask* self) {
    if (self->m_LogicTimes.size() == 1) Add(m_pRoot, "new-last");
  };
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("L:"),
            (Strings{"L:root", "L:a", "L:a1", "L:a2", "L:new-under-a", "L:b", "L:b1", "L:c", "L:c1", "L:new-last"}));
}

TEST_F(TaskManTest, KillCleansUpDepthFirstAndReleasesAtTheEnd) {
  BuildTree();
  RecordingTask* a11 = Add(a1, "a11");
  Add(a11, "a111");
  m_pMan->KillChild(m_pRoot, a);
  EXPECT_EQ(Events("C:"), (Strings{"C:a111", "C:a11", "C:a1", "C:a2", "C:a"}));
  EXPECT_EQ(Events("~").size(), 5u);
  EXPECT_EQ(m_pRoot->GetFirstChild(), b);
  g_Events.clear();
  // Killing a middle child unlinks it; killing a task not in the list only
  // cleans it up.
  m_pMan->KillChild(m_pRoot, b1);
  EXPECT_EQ(Events("C:"), (Strings{"C:b1"}));
  EXPECT_EQ(b->GetFirstChild(), b1);
  ZymPtr<RecordingTask> holdB(b);
  m_pMan->KillChild(m_pRoot, b);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
  holdB = nullptr;
  EXPECT_EQ(m_pRoot->GetFirstChild(), c);
  EXPECT_EQ(c->GetNextSibling(), nullptr);
  m_pMan->KillChild(m_pRoot, nullptr);
  m_pMan->KillAllChildren(nullptr);
  EXPECT_EQ(m_pMan->GetKillDepth(), 0u);
}

TEST_F(TaskManTest, TaskKillingItselfRunsToTheEndOfItsUpdate) {
  BuildTree();
  bool aliveAfterKill = false;
  a1->m_OnLogic = [&](RecordingTask* self) {
    m_pMan->KillChild(a, self);
    // The outermost kill has returned; the walk's own reference remains.
    aliveAfterKill = Events("~").empty();
    self->m_uValue = 42;
  };
  m_pMan->LogicUpdate(0);
  EXPECT_TRUE(aliveAfterKill);
  // a2, after a1 in the same list, is not updated in this step; the rest
  // of the tree is.
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:a", "L:a1", "L:b", "L:b1", "L:c", "L:c1"}));
  EXPECT_EQ(Events("~"), (Strings{"~a1"}));
  EXPECT_EQ(a->GetFirstChild(), a2);
  g_Events.clear();
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("L:a"), (Strings{"L:a", "L:a2"}));
}

TEST_F(TaskManTest, TaskKillingItsParentDuringTheWalk) {
  BuildTree();
  a1->m_OnLogic = [&](RecordingTask*) {
    m_pMan->KillChild(m_pRoot, a);
    // Released at the end of the kill, except what the walk still holds.
    EXPECT_EQ(Events("~"), (Strings{"~a2"}));
  };
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("C:"), (Strings{"C:a1", "C:a2", "C:a"}));
  // The killed subtree is gone after the walk; its links were cleared, so
  // the walk ends there this step.
  EXPECT_EQ(Events("~").size(), 3u);
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:a", "L:a1"}));
  EXPECT_EQ(m_pRoot->GetFirstChild(), b);
  g_Events.clear();
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:b", "L:b1", "L:c", "L:c1"}));
}

TEST_F(TaskManTest, KillingALaterSiblingSkipsIt) {
  BuildTree();
  a->m_OnLogic = [&](RecordingTask*) { m_pMan->KillChild(m_pRoot, b); };
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(Events("L:"), (Strings{"L:root", "L:a", "L:a1", "L:a2", "L:c", "L:c1"}));
  EXPECT_EQ(Events("~"), (Strings{"~b", "~b1"}));
}

TEST_F(TaskManTest, KillsFromCleanUpAndFromReleaseGoToTheOtherList) {
  BuildTree();
  // a's clean-up kills c: a nested kill, released with the outermost one.
  a->m_OnCleanUp = [&](RecordingTask*) {
    m_pMan->KillChild(m_pRoot, c);
    EXPECT_TRUE(Events("~").empty());
  };
  m_pMan->KillChild(m_pRoot, a);
  EXPECT_EQ(Events("C:"), (Strings{"C:a1", "C:a2", "C:a", "C:c1", "C:c"}));
  EXPECT_EQ(Events("~").size(), 5u);
  EXPECT_EQ(m_pRoot->GetFirstChild(), b);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
}

TEST_F(TaskManTest, KillFromADestructorDuringTheReleaseGoesToTheOtherList) {
  BuildTree();
  bool releasingDuringCleanUp = false;
  c->m_OnCleanUp = [&](RecordingTask*) { releasingDuringCleanUp = m_pMan->IsReleasing(); };
  a->m_OnDestroy = [&](RecordingTask*) { m_pMan->KillChild(m_pRoot, c); };
  m_pMan->KillChild(m_pRoot, a);
  EXPECT_TRUE(releasingDuringCleanUp);
  EXPECT_EQ(Events("~c"), (Strings{"~c", "~c1"}));
  EXPECT_EQ(m_pRoot->GetFirstChild(), b);
  EXPECT_EQ(b->GetNextSibling(), nullptr);
  EXPECT_FALSE(m_pMan->IsReleasing());
  EXPECT_EQ(m_pMan->GetKillDepth(), 0u);
  // Both lists are empty again: a later kill releases only its own task.
  g_Events.clear();
  m_pMan->KillChild(m_pRoot, b);
  EXPECT_EQ(Events("~"), (Strings{"~b", "~b1"}));
}

TEST_F(TaskManTest, KillAllDropsTheRootWithoutCleaningItUp) {
  BuildTree();
  m_pMan->KillAll();
  EXPECT_EQ(m_pMan->GetRootTask(), nullptr);
  EXPECT_EQ(Events("C:").size(), 7u);
  EXPECT_TRUE(Events("C:root").empty());
  EXPECT_EQ(Events("~").size(), 8u);
}

TEST_F(TaskManTest, KillAllChildrenKeepsTheTask) {
  BuildTree();
  m_pMan->KillAllChildren(a);
  EXPECT_EQ(Events("C:"), (Strings{"C:a1", "C:a2"}));
  EXPECT_EQ(a->GetFirstChild(), nullptr);
  EXPECT_EQ(a->GetNextSibling(), b);
}

TEST_F(TaskManTest, ProcessObjectAndChildrenStepsASubtreeWithoutMovingClocks) {
  BuildTree();
  m_pMan->m_uGameClock = 320;
  m_pMan->m_uGraphicClock = 333;
  a2->Suspend();
  m_pMan->ProcessObjectAndChildren(a);
  EXPECT_EQ(g_Events, (Strings{"L:a", "G:a", "L:a1", "G:a1"}));
  EXPECT_EQ(a1->m_LogicTimes, (std::vector<uint32_t>{320}));
  EXPECT_EQ(a1->m_GraphicTimes, (std::vector<uint32_t>{333}));
  EXPECT_EQ(m_pMan->m_uGameClock, 320u);
  m_pMan->ProcessObjectAndChildren(nullptr);
}

TEST_F(TaskManTest, SetRootTaskInitialisesAndReplaces) {
  RecordingTask* first = NewTask("first");
  m_pMan->SetRootTask(first);
  EXPECT_EQ(first->m_nInitializeCalls, 1);
  m_pMan->SetRootTask(NewTask("second"));
  EXPECT_EQ(Events("~"), (Strings{"~first"}));
  EXPECT_DEATH(m_pMan->SetRootTask(nullptr), "");
}

}  // namespace
