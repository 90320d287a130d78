// Pausing the game: the counted pause, the two modes and what each stops,
// the clocks of the game task manager while paused, and the time scale the
// last Leave returns to.
#include <gtest/gtest.h>
#include <vector>

#include "FlowTestSupport.h"
#include "XApp/TaskManager.h"
#include "XSPx/ParticleService.h"
#include "XSound/IXAudioManager.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "camera/api/CamerasFallback.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "flow/PowerUtil.h"
#include "game/base/ScopedGameInterface.h"
#include "hud/api/HudFallback.h"
#include "input/ReplayMan.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskMan.h"
#include "turns/api/GameLogicFallback.h"
#include "tutorials/api/TutorialsFallback.h"

using namespace flowtest;

namespace {

// What the stand-ins saw.
struct PauseSeen {
  // Events in the order sent, so that a test can check both which one came and how often.
  std::vector<uint32_t> hudEvents;
};

PauseSeen g_PauseSeen;
TaskObject* g_pLogic = nullptr;
TaskObject* g_pCamera = nullptr;
TaskObject* g_pWater = nullptr;
TaskObject* g_pBackground = nullptr;
TaskObject* g_pHud = nullptr;
TaskObject* g_pTurn = nullptr;
bool g_bSlowMotion = false;
bool g_bTutorial = false;

class PauseGameLogic : public GameLogicFallback {
 public:
  TaskObject* GetGameLogic() override { return g_pLogic; }
  TaskObject* GetTurnLogic() override { return g_pTurn; }
  // The scale is written only when slow motion is on; otherwise the caller's value is left as it
  // was.
  bool GetSlowMotion(float* pScale) override {
    if (g_bSlowMotion) *pScale = 0.25f;
    return g_bSlowMotion;
  }
};

class PauseTutorials : public TutorialsFallback {
 public:
  bool IsTutorialRunning() override { return g_bTutorial; }
};

class PauseCameras : public CamerasFallback {
 public:
  TaskObject* GetCameraMan() override { return g_pCamera; }
};

class PauseHud : public HudFallback {
 public:
  TaskObject* GetHudMan() override { return g_pHud; }
  void SendHudEvent(uint32_t event) override { g_PauseSeen.hudEvents.push_back(event); }
};

class PauseLandscape : public LandscapeServiceFallback {
 public:
  TaskObject* GetWaterMan() override { return g_pWater; }
  TaskObject* GetBackgroundMan() override { return g_pBackground; }
};

class PauseUtilTest : public testing::Test {
 protected:
  void SetUp() override {
    StartEngine();
    // Count and mode are static and outlive a test, and one test here ends with the count at -1,
    // so both are set anew.
    PauseUtil::g_refs = 0;
    PauseUtil::g_edna = PauseUtil::kMode_Whole;
    g_PauseSeen = PauseSeen();
    g_bSlowMotion = g_bTutorial = false;
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    m_pMan = ZymCreate<TaskMan>();
    m_pMan->Initialize();
    m_pRoot = Make();
    m_pMan->SetRootTask(m_pRoot);
    // The tree matters to the tests: camera, creature, water, background, ball and HUD are
    // children of the game logic, while replay manager, turn logic and m_pFront are its siblings
    // under the root. Suspending the game logic therefore does not cover the siblings, and a pause
    // has to deal with them one by one.
    g_pLogic = m_pLogic = Add(m_pRoot);
    g_pCamera = m_pCamera = Add(m_pLogic);
    m_pCreature = Add(m_pLogic);
    g_pWater = m_pWater = Add(m_pLogic);
    g_pBackground = m_pBackground = Add(m_pLogic);
    m_pBall = Add(m_pLogic);
    g_pHud = m_pHud = Add(m_pLogic);
    // The game's replay manager.
    m_pReplay = ZymCreate<ReplayMan>();
    m_pReplay->Initialize();
    m_pMan->AddChild(m_pRoot, m_pReplay);
    g_pTurn = m_pTurn = Add(m_pRoot);
    m_pFront = Add(m_pRoot);
    // The application's time scale starts off at a value nobody sets.
    m_pApp->SetTimeScale(0.5f);

    m_pAudio = ZymGetAudioManager();
    ASSERT_NE(m_pAudio, nullptr);
    m_pAudio->Initialize(false, false, false);
    // The current volume differs from the profile's 0.6 on purpose, so that a test can tell a
    // volume left alone from one restored from the profile.
    m_pAudio->SetVolumeGameSfx(0.8f);
    UserProfileMan::Init();
    ASSERT_NE(UserProfileMan::GetCurrent(), nullptr);
    UserProfileMan::SetSoundVolume(0.6f);
  }
  void TearDown() override {
    UserProfileMan::Kill();
    m_pReplay->CleanUp();
    m_pMan->KillAll();
    m_pMan = nullptr;
    PauseUtil::g_refs = 0;
    PauseUtil::g_edna = PauseUtil::kMode_Whole;
    m_pAudio->SetVolumeGameSfx(1.0f);
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  CountingTask* Make() { return ZymCreate<CountingTask>(); }
  // The tree keeps the task alive, so the plain pointer returned can be used until KillAll.
  CountingTask* Add(TaskObject* pParent) {
    CountingTask* p = Make();
    m_pMan->AddChild(pParent, p);
    return p;
  }
  // Gives the flags in the order of the list, so the expected values can be read off side by side.
  std::vector<bool> Suspended(std::initializer_list<TaskObject*> tasks) {
    std::vector<bool> out;
    for (TaskObject* t : tasks) out.push_back(t->IsSuspended());
    return out;
  }
  // Every task below the root, but not the root itself.
  std::vector<TaskObject*> All() {
    return {m_pLogic, m_pCamera, m_pCreature, m_pWater, m_pBackground, m_pBall, m_pHud, m_pReplay, m_pTurn, m_pFront};
  }

  PauseGameLogic m_GameLogic;
  PauseCameras m_Cameras;
  PauseHud m_Hud;
  PauseLandscape m_Landscape;
  ScopedGameInterface<IGameLogic> m_UseGameLogic{g_InGame, &m_GameLogic};
  PauseTutorials m_Tutorials;
  ScopedGameInterface<ITutorials> m_UseTutorials{g_Tutorials, &m_Tutorials};
  ScopedGameInterface<ICameras> m_UseCameras{g_Cameras, &m_Cameras};
  ScopedGameInterface<IHud> m_UseHud{g_Hud, &m_Hud};
  ScopedGameInterface<ILandscapeService> m_UseLandscape{g_Landscape, &m_Landscape};
  // The task manager asks the flow whether the game is paused.
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &GameFlowService::Instance()};
  std::unique_ptr<flowtest::TestApp> m_pApp{new flowtest::TestApp()};
  ZymPtr<TaskMan> m_pMan;
  ZymPtr<ParticleService> m_pParticles{ZymCreate<ParticleService>()};
  CountingTask* m_pRoot = nullptr;
  CountingTask *m_pLogic = nullptr, *m_pCamera = nullptr, *m_pCreature = nullptr, *m_pWater = nullptr,
               *m_pBackground = nullptr, *m_pBall = nullptr, *m_pHud = nullptr, *m_pTurn = nullptr, *m_pFront = nullptr;
  ReplayMan* m_pReplay = nullptr;
  IXAudioManager* m_pAudio = nullptr;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(PauseUtilTest, PausesAreCountedAndOnlyTheOutermostPairActs) {
  EXPECT_FALSE(PauseUtil::IsPaused());
  PauseUtil::Enter();
  EXPECT_TRUE(PauseUtil::IsPaused());
  EXPECT_TRUE(m_pLogic->IsSuspended());
  // A nested pair changes nothing.
  m_pLogic->Activate();
  // The game logic was activated by hand just before. Had the nested Enter suspended it again, the
  // next check would fail.
  PauseUtil::Enter();
  EXPECT_FALSE(m_pLogic->IsSuspended());
  // Suspended again by hand, so that the inner Leave can be seen to leave it alone.
  m_pLogic->Suspend();
  PauseUtil::Leave();
  EXPECT_TRUE(PauseUtil::IsPaused());
  EXPECT_TRUE(m_pLogic->IsSuspended());
  // No HUD event has been sent yet; it comes once, with the Leave that brings the count back to
  // zero.
  EXPECT_TRUE(g_PauseSeen.hudEvents.empty());
  PauseUtil::Leave();
  EXPECT_FALSE(PauseUtil::IsPaused());
  EXPECT_FALSE(m_pLogic->IsSuspended());
  EXPECT_EQ(g_PauseSeen.hudEvents, std::vector<uint32_t>{2});
  // Leaving once more than entering counts as paused again.
  PauseUtil::Leave();
  EXPECT_EQ(PauseUtil::g_refs, -1);
  EXPECT_TRUE(PauseUtil::IsPaused());
}

TEST_F(PauseUtilTest, WholeGamePauseStopsTheGameAndItsSound) {
  const uint32_t gameClock = m_pMan->m_uGameClock;
  PauseUtil::Enter();
  // m_pFront is the one that stays active. Of the game logic's tree only the top is checked here;
  // its children are checked by their steps further down.
  EXPECT_EQ(Suspended({m_pLogic, m_pReplay, m_pTurn, m_pFront}), (std::vector<bool>{true, true, true, false}));
  EXPECT_TRUE(m_pParticles->IsPaused());
  // Entering moves the scale from the 0.5 of SetUp to 1, so menus run at normal speed even if the
  // game was slowed.
  EXPECT_EQ(m_pApp->GetTimeScale(), 1.0f);
  EXPECT_EQ(m_pAudio->GetVolumeGameSfx(), 0.0f);
  for (int i = 0; i < 3; ++i) m_pMan->LogicUpdate(0);
  EXPECT_EQ(m_pMan->m_uGameClock, gameClock);
  // A step is worth 16 ms, and three steps make 48. The paused steps go to the pause clock and the
  // game clock stands still.
  EXPECT_EQ(m_pMan->m_uPauseClock, 48u);
  for (CountingTask* t : {m_pLogic, m_pCamera, m_pHud, m_pBall, m_pTurn}) EXPECT_EQ(t->m_nSteps, 0);
  EXPECT_EQ(m_pFront->m_nSteps, 3);

  // Moved away from 1 again, so that the check after Leave shows that Leave sets the scale itself.
  m_pApp->SetTimeScale(0.5f);
  PauseUtil::Leave();
  for (TaskObject* t : All()) EXPECT_FALSE(t->IsSuspended());
  EXPECT_FALSE(m_pParticles->IsPaused());
  EXPECT_EQ(m_pApp->GetTimeScale(), 1.0f);
  // The effects come back at the profile's sound volume.
  EXPECT_FLOAT_EQ(m_pAudio->GetVolumeGameSfx(), 0.6f);
  m_pMan->LogicUpdate(0);
  // The step after the pause goes to the game clock again, and the pause clock keeps its 48.
  EXPECT_EQ(m_pMan->m_uGameClock, gameClock + 16);
  EXPECT_EQ(m_pMan->m_uPauseClock, 48u);
  EXPECT_EQ(m_pBall->m_nSteps, 1);
}

TEST_F(PauseUtilTest, ObjectsPauseKeepsTheViewManagersAndTheSound) {
  PauseUtil::SetMode(PauseUtil::kMode_Objects);
  PauseUtil::Enter();
  // Only creature and ball are suspended. The game logic must stay active, or the camera, water,
  // background and HUD under it would stop with it.
  EXPECT_EQ(Suspended({m_pLogic, m_pCamera, m_pCreature, m_pWater, m_pBackground, m_pBall, m_pHud, m_pReplay, m_pTurn}),
            (std::vector<bool>{false, false, true, false, false, true, false, false, false}));
  EXPECT_FLOAT_EQ(m_pAudio->GetVolumeGameSfx(), 0.8f);
  EXPECT_FALSE(m_pParticles->IsPaused());
  // Still the value from SetUp: this mode does not touch the time scale on entering.
  EXPECT_EQ(m_pApp->GetTimeScale(), 0.5f);
  m_pMan->LogicUpdate(0);
  EXPECT_EQ(m_pCamera->m_nSteps, 1);
  EXPECT_EQ(m_pHud->m_nSteps, 1);
  EXPECT_EQ(m_pCreature->m_nSteps, 0);
  // The game counts as paused in this mode too, so the step goes to the pause clock although parts
  // of the game ran.
  EXPECT_EQ(m_pMan->m_uPauseClock, 16u);
  // The mode changed during the pause is for the next one.
  PauseUtil::SetMode(PauseUtil::kMode_Whole);
  PauseUtil::Leave();
  // All tasks are active again although the mode was switched before Leave, so creature and ball
  // were not left behind.
  for (TaskObject* t : All()) EXPECT_FALSE(t->IsSuspended());
  EXPECT_EQ(g_PauseSeen.hudEvents, std::vector<uint32_t>{2});
  PauseUtil::Enter();
  EXPECT_TRUE(m_pLogic->IsSuspended());
  PauseUtil::Leave();
}

TEST_F(PauseUtilTest, ObjectsPauseWithoutAGameDoesNothing) {
  g_pLogic = nullptr;
  PauseUtil::SetMode(PauseUtil::kMode_Objects);
  PauseUtil::Enter();
  // The pause is counted even when there is nothing to suspend, so it still needs its Leave.
  EXPECT_TRUE(PauseUtil::IsPaused());
  for (TaskObject* t : All()) EXPECT_FALSE(t->IsSuspended());
  PauseUtil::Leave();
  // Without a game logic the turn logic is not activated again by Leave.
  PauseUtil::SetMode(PauseUtil::kMode_Whole);
  PauseUtil::Enter();
  EXPECT_TRUE(m_pTurn->IsSuspended());
  PauseUtil::Leave();
  EXPECT_TRUE(m_pTurn->IsSuspended());
  // The replay manager, in contrast, comes back without a game logic, and so does the time scale.
  EXPECT_FALSE(m_pReplay->IsSuspended());
  EXPECT_EQ(m_pApp->GetTimeScale(), 1.0f);
}

TEST_F(PauseUtilTest, LeaveActivatesEveryChildOfTheGame) {
  // Suspended before the pause begins. Leave does not remember who was suspended earlier, so code
  // that wants a task to stay suspended across a pause has to suspend it again.
  m_pBall->Suspend();
  PauseUtil::SetMode(PauseUtil::kMode_Objects);
  PauseUtil::Enter();
  PauseUtil::Leave();
  EXPECT_FALSE(m_pBall->IsSuspended());
}

TEST_F(PauseUtilTest, LeaveReturnsToTheGamesTimeScale) {
  struct Case {
    bool bSlowMotion, bReplaying, bTutorial;
    float scale;
  };
  // A running replay gives 0.4 and wins over slow motion, but a running tutorial rules the replay
  // out. With all three on, the replay is skipped and slow motion gives 0.25; with replay and
  // tutorial only, nothing is left and the scale is 1.
  const Case cases[] = {
      {false, false, false, 1.0f}, {true, false, false, 0.25f}, {false, true, false, 0.4f},
      {true, true, false, 0.4f},   {true, true, true, 0.25f},   {false, true, true, 1.0f},
  };
  for (const Case& c : cases) {
    g_bSlowMotion = c.bSlowMotion;
    if (c.bReplaying)
      m_pReplay->StartReplaying();
    else
      m_pReplay->StopReplaying();
    g_bTutorial = c.bTutorial;
    // The scale is chosen on the way out, so the flags are set before the pair. A full pair for
    // each row also returns the count to zero, without which the next Leave would not act.
    PauseUtil::Enter();
    PauseUtil::Leave();
    // The flags are printed in table order, so a failure showing 110 is the row with slow motion
    // and replay but no tutorial.
    EXPECT_EQ(m_pApp->GetTimeScale(), c.scale) << c.bSlowMotion << c.bReplaying << c.bTutorial;
  }
  // Slow motion is the game logic's: without one it is not asked.
  g_pLogic = nullptr;
  // Slow motion is left on, so a result of 1 can only mean that the missing game logic kept it
  // from being used.
  g_bSlowMotion = true;
  m_pReplay->StopReplaying();
  PauseUtil::Enter();
  PauseUtil::Leave();
  EXPECT_EQ(m_pApp->GetTimeScale(), 1.0f);
}

// The count may go below zero and is not held there. The test leaves it two lower than before, so
// checks on it should compare with a value read first, as here.
TEST(PowerUtil, LeaveLockCountsDown) {
  int32_t before = PowerUtil::g_nLocks;
  PowerUtil::LeaveLock();
  PowerUtil::LeaveLock();
  EXPECT_EQ(PowerUtil::g_nLocks, before - 2);
}

}  // namespace
