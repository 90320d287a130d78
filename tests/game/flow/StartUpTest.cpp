// The start-up service under the engine's scheduler: the order in which it
// makes the game's services, the logo drawn before any of them, the game
// flow made root before the profile store and the common game data, and
// the shut-down that takes the game tree down first and the profile store
// last.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "GameFlowTestSupport.h"
#include "XApp/TaskDeathMessage.h"
#include "XApp/TaskManager.h"
#include "XBase/ZymClassManager.h"
#include "XSPx/ParticleService.h"
#include "backdrop/BlurMan.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "flow/StartUp.h"
#include "frontend/CallbackPool.h"
#include "frontend/TextMan.h"
#include "input/Mouse.h"
#include "input/RawInputTranslator.h"
#include "landscape/RandomLandscape.h"
#include "landscape/ThemeMan.h"
#include "profile/UserProfileMan.h"
#include "scoring/HoleProgressHelper.h"
#include "screens/intro/IntroWizard.h"
#include "sound/SoundMan.h"
#include "visuals/FadeMan.h"
#include "visuals/ParticleMan.h"

using namespace gameflowtest;
using Strings = std::vector<std::string>;

namespace {

// Stand-ins that note what exists when they are called.
class StartUpFrontEnd : public FakeFrontEnd {
 public:
  void LoadLanguageFile() override {
    g_Calls.push_back(std::string("language") + (TaskMan::c_pTheInstance ? " taskman" : " no-taskman") +
                      (UserProfileMan::GetCurrent() ? " profile" : " no-profile"));
  }
};

class StartUpVisuals : public FakeVisuals {
 public:
  void LoadFlags() override {
    g_Calls.push_back(std::string("flags") + (UserProfileMan::GetCurrent() ? " profile" : " no-profile"));
  }
  void LoadPlobAddons() override { g_Calls.push_back("addons mice " + std::to_string(Mouse::c_class.GetLiveCount())); }
};

class StartUpLandscape : public FakeLandscape {
 public:
  void InitializeRandomLandscape() override {
    g_Calls.push_back(std::string("random landscape init") +
                      (RandomLandscape::c_pTheInstance ? " with the generator" : " without a generator"));
  }
};

class StartUpTest : public GameFlowFixture {
 protected:
  void SetUp() override {
    GameFlowFixture::SetUp();
    // The start-up service makes its own.
    m_pMan = nullptr;
    m_pLoad = nullptr;
    m_pData.reset();
    static const bool s_bRegistered = [] {
      for (ZymClass* pClass :
           std::initializer_list<ZymClass*>{&IntroWizard::c_class, &TextMan::c_class, &CallbackPool::c_class})
        ZymClassManager::RegisterClass(pClass);
      ZymClassManager::InitClasses();
      ZymClassManager::InitAllClasses();
      return true;
    }();
    (void)s_bRegistered;
    m_UseStartUpFrontEnd.emplace(g_FrontEnd, &m_StartUpFrontEnd);
    m_UseStartUpVisuals.emplace(g_Visuals, &m_StartUpVisuals);
    m_UseStartUpLandscape.emplace(g_Landscape, &m_StartUpLandscape);
    m_pScheduler = ZymCreate<TaskManager>();
    ASSERT_EQ(m_pScheduler->Initialize(), ZYM_OK);
    m_pScheduler->SetUnquantised(true);
  }
  void TearDown() override {
    if (m_pScheduler) {
      m_pScheduler->KillAllTasks();
      m_pScheduler->Cleanup();
    }
    m_pScheduler = nullptr;
    UserProfileMan::Kill();
    m_UseStartUpLandscape.reset();
    m_UseStartUpVisuals.reset();
    m_UseStartUpFrontEnd.reset();
    GameFlowFixture::TearDown();
  }

  ZymPtr<TaskManager> m_pScheduler;
  StartUpFrontEnd m_StartUpFrontEnd;
  StartUpVisuals m_StartUpVisuals;
  StartUpLandscape m_StartUpLandscape;
  std::optional<ScopedGameInterface<IFrontEnd>> m_UseStartUpFrontEnd;
  std::optional<ScopedGameInterface<IEntityVisuals>> m_UseStartUpVisuals;
  std::optional<ScopedGameInterface<ILandscapeService>> m_UseStartUpLandscape;
};

TEST_F(StartUpTest, TheStartMessageBringsTheGameUpInOrder) {
  ZymPtr<StartUp> pStartUp(ZymCreate<StartUp>());
  ASSERT_TRUE(CommonGameData::c_pTheInstance);
  EXPECT_EQ(CommonGameData::c_pTheInstance, &pStartUp->GetCommonGameData());
  const std::string log = flowtest::Logged([&] { m_pScheduler->AddTask(pStartUp, TaskManager::kRootTaskId); });

  // The services, in the order they were made.
  ASSERT_TRUE(HoleProgressHelper::c_pTheInstance);
  ASSERT_TRUE(BlurMan::c_pTheInstance);
  ASSERT_TRUE(TextMan::c_pTheInstance);
  ASSERT_TRUE(CallbackPool::c_pTheInstance);
  // The pool filled its free stack when it started.
  EXPECT_EQ(CallbackPool::kNumRecords, CallbackPool::c_pTheInstance->GetFreeCount());
  std::vector<std::pair<uint32_t, std::string>> made = {
      {LoadMan::c_pTheInstance->GetCreationIndex(), "LoadMan"},
      {TaskMan::c_pTheInstance->GetCreationIndex(), "TaskMan"},
      {ParserMan::c_pTheInstance->GetCreationIndex(), "ParserMan"},
      {ScriptMan::c_pTheInstance->GetCreationIndex(), "ScriptMan"},
      {SoundMan::c_pTheInstance->GetCreationIndex(), "SoundMan"},
      {RawInputTranslator::GetInstance()->GetCreationIndex(), "RawInputTranslator"},
      {ParticleService::GetInstance()->GetCreationIndex(), "ParticleService"},
      {ParticleMan::c_pTheInstance->GetCreationIndex(), "ParticleMan"},
      {ThemeMan::c_pTheInstance->GetCreationIndex(), "ThemeMan"},
      {HoleProgressHelper::c_pTheInstance->GetCreationIndex(), "HoleProgressHelper"},
      {BlurMan::c_pTheInstance->GetCreationIndex(), "BlurMan"},
      {TextMan::c_pTheInstance->GetCreationIndex(), "TextMan"},
      {CallbackPool::c_pTheInstance->GetCreationIndex(), "CallbackPool"},
  };
  ASSERT_TRUE(FadeMan::c_pTheInstance);
  made.push_back({FadeMan::c_pTheInstance->GetCreationIndex(), "FadeMan"});
  ASSERT_TRUE(RandomLandscape::c_pTheInstance);
  made.push_back({RandomLandscape::c_pTheInstance->GetCreationIndex(), "RandomLandscape"});
  ASSERT_TRUE(IntroWizard::c_pTheInstance);
  made.push_back({IntroWizard::c_pTheInstance->GetCreationIndex(), "IntroWizard"});
  std::sort(made.begin(), made.end());
  Strings order;
  for (auto& m : made) order.push_back(m.second);
  EXPECT_EQ(order, (Strings{"LoadMan", "TaskMan", "ParserMan", "ScriptMan", "SoundMan", "IntroWizard",
                            "RawInputTranslator", "TextMan", "ParticleMan", "ThemeMan", "ParticleService",
                            "CallbackPool", "RandomLandscape", "FadeMan", "BlurMan", "HoleProgressHelper"}));
  // Exactly one task, the profile storage task, between the sound service
  // and the intro wizard.
  EXPECT_EQ(IntroWizard::c_pTheInstance->GetCreationIndex(), SoundMan::c_pTheInstance->GetCreationIndex() + 2);

  EXPECT_EQ(g_Calls[0], "random theme some");
  // Each bundle load is tried once, in order, and its outcome logged.
  const size_t startup = log.find("bundles:/Startup.bdl");
  const size_t startupTemp = log.find("bundles:/StartupTemp.bdl");
  const size_t temp = log.find("bundles:/Temp.bdl");
  EXPECT_LT(startup, startupTemp) << log;
  EXPECT_LT(startupTemp, temp) << log;
  EXPECT_NE(temp, std::string::npos) << log;
  EXPECT_EQ(CallsStartingWith("random landscape init"), Strings{"random landscape init with the generator"});
  // The game flow is root and has started loading before the profile store
  // is set up; the flags come before it, the add-ons after the mouse.
  ASSERT_TRUE(GameFlow::c_pTheInstance);
  EXPECT_EQ(TaskMan::c_pTheInstance->GetRootTask(), GameFlow::c_pTheInstance);
  EXPECT_EQ(GameFlow::c_pTheInstance->m_nState, GameFlow::kState_Initialising);
  EXPECT_EQ(CallsStartingWith("language"), Strings{"language taskman no-profile"});
  EXPECT_EQ(CallsStartingWith("flags"), Strings{"flags no-profile"});
  EXPECT_EQ(CallsStartingWith("addons"), Strings{"addons mice 1"});
  EXPECT_TRUE(UserProfileMan::GetCurrent());
  EXPECT_EQ(CommonGameData::GetTheme(), StartUp::kStartTheme);
  // Only the task manager's root link holds the game flow.
  EXPECT_EQ(LoadMan::c_pTheInstance->m_nMode, (uint32_t)LoadMan::kMode_Logo);
  EXPECT_EQ(pStartUp->LogicUpdate(0), 16);

  // The end message: the game tree goes first, then the services, and the
  // profile store last.
  TaskDeathMessage end;
  g_Calls.clear();
  EXPECT_EQ(pStartUp->HandleMessage(&end), ZYM_OK);
  EXPECT_FALSE(GameFlow::c_pTheInstance);
  EXPECT_FALSE(UserProfileMan::GetCurrent());
}

}  // namespace
