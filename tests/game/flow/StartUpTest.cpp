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
#include "XSPx/ParticleService.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "data/ScriptMan.h"
#include "flow/FlowHooks.h"
#include "flow/StartUp.h"
#include "input/Mouse.h"
#include "input/RawInputTranslator.h"
#include "profile/UserProfileMan.h"
#include "sound/SoundMan.h"

using namespace gameflowtest;
using Strings = std::vector<std::string>;

namespace {

const char* const kServiceNames[] = {"IntroWizard",     "TextMan", "ParticleMan", "ThemeMan",          "CallbackPool",
                                     "RandomLandscape", "FadeMan", "BlurMan",     "HoleProgressHelper"};

}  // namespace

ZYM_DECLARE_CLASS(HookedService);

// A service made through the creation hook; it notes what it saw at its end.
class HookedService : public Service {
  ZYM_CLASS_EX(HookedService, XServiceClass);

 public:
  ZRESULT HandleMessage(const Message* pMessage) override {
    if (pMessage->GetType() == kMsgTaskDeath) {
      g_Calls.push_back("end " + m_Name + (GameFlow::c_pTheInstance ? " flow" : " no-flow") +
                        (UserProfileMan::GetCurrent() ? " profile" : " no-profile"));
    }
    return Service::HandleMessage(pMessage);
  }
  std::string m_Name;
};

ZYM_DEFINE_CLASS_FULL(HookedService, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x2D6B0F93,
                      0xA4C1, 0x4B7E, 0x8053, 0xC9E21F7A6D38);
ZYM_INTERFACE_MAP(HookedService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

namespace {

std::vector<HookedService*> g_Hooked;

class StartUpTest : public GameFlowFixture {
 protected:
  void SetUp() override {
    GameFlowFixture::SetUp();
    // The start-up service makes its own.
    m_pMan = nullptr;
    m_pLoad = nullptr;
    m_pData.reset();
    g_Hooked.clear();
    g_GameFlowHooks.CreateService = [](StartUpService kind) -> BaseTask* {
      HookedService* p = ZymCreate<HookedService>();
      p->m_Name = kServiceNames[(uint32_t)kind];
      g_Hooked.push_back(p);
      return p;
    };
    g_GameFlowHooks.ChooseRandomTheme = [](bool b) {
      g_Calls.push_back(std::string("random theme ") + (b ? "1" : "0"));
    };
    g_GameFlowHooks.InitializeRandomLandscape = [] {
      g_Calls.push_back("random landscape init after " + g_Hooked.back()->m_Name);
    };
    g_GameFlowHooks.RenderFrame = [] {
      g_Calls.push_back(
          std::string("render") + (TaskMan::c_pTheInstance ? " services" : " no-services") +
          (LoadMan::c_pTheInstance && LoadMan::c_pTheInstance->m_nMode == LoadMan::kMode_Logo ? " logo" : " no-logo"));
    };
    g_GameFlowHooks.LoadLanguageFile = [] {
      g_Calls.push_back(std::string("language") + (TaskMan::c_pTheInstance ? " taskman" : " no-taskman") +
                        (UserProfileMan::GetCurrent() ? " profile" : " no-profile"));
    };
    g_GameFlowHooks.LoadFlags = [] {
      g_Calls.push_back(std::string("flags") + (UserProfileMan::GetCurrent() ? " profile" : " no-profile"));
    };
    g_GameFlowHooks.LoadPlobAddons = [] {
      g_Calls.push_back("addons mice " + std::to_string(Mouse::c_class.GetLiveCount()));
    };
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
    GameFlowFixture::TearDown();
  }

  ZymPtr<TaskManager> m_pScheduler;
};

TEST_F(StartUpTest, TheStartMessageBringsTheGameUpInOrder) {
  ZymPtr<StartUp> pStartUp(ZymCreate<StartUp>());
  ASSERT_TRUE(CommonGameData::c_pTheInstance);
  EXPECT_EQ(CommonGameData::c_pTheInstance, &pStartUp->GetCommonGameData());
  m_pScheduler->AddTask(pStartUp, TaskManager::kRootTaskId);

  // The services, in the order they were made.
  std::vector<std::pair<uint32_t, std::string>> made = {
      {LoadMan::c_pTheInstance->GetCreationIndex(), "LoadMan"},
      {TaskMan::c_pTheInstance->GetCreationIndex(), "TaskMan"},
      {ParserMan::c_pTheInstance->GetCreationIndex(), "ParserMan"},
      {ScriptMan::c_pTheInstance->GetCreationIndex(), "ScriptMan"},
      {SoundMan::c_pTheInstance->GetCreationIndex(), "SoundMan"},
      {RawInputTranslator::GetInstance()->GetCreationIndex(), "RawInputTranslator"},
      {ParticleService::GetInstance()->GetCreationIndex(), "ParticleService"},
  };
  for (HookedService* p : g_Hooked) made.push_back({p->GetCreationIndex(), p->m_Name});
  std::sort(made.begin(), made.end());
  Strings order;
  for (auto& m : made) order.push_back(m.second);
  EXPECT_EQ(order, (Strings{"LoadMan", "TaskMan", "ParserMan", "ScriptMan", "SoundMan", "IntroWizard",
                            "RawInputTranslator", "TextMan", "ParticleMan", "ThemeMan", "ParticleService",
                            "CallbackPool", "RandomLandscape", "FadeMan", "BlurMan", "HoleProgressHelper"}));
  // Exactly one task, the profile storage task, between the sound service
  // and the intro wizard.
  EXPECT_EQ(g_Hooked[0]->GetCreationIndex(), SoundMan::c_pTheInstance->GetCreationIndex() + 2);

  EXPECT_EQ(g_Calls[0], "random theme 0");
  EXPECT_EQ(CallsStartingWith("load"),
            (Strings{"load bundles:/Startup.bdl", "load bundles:/StartupTemp.bdl", "load bundles:/Temp.bdl"}));
  // The logo is drawn once, before any other game service exists.
  EXPECT_EQ(CallsStartingWith("render"), Strings{"render no-services logo"});
  EXPECT_EQ(CallsStartingWith("random landscape init"), Strings{"random landscape init after RandomLandscape"});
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
  Strings ends = CallsStartingWith("end ");
  EXPECT_EQ(ends.size(), 9u);
  for (const std::string& s : ends) EXPECT_NE(s.find("no-flow profile"), std::string::npos) << s;
}

TEST_F(StartUpTest, ServicesThatDoNotExistAreLeftOut) {
  g_GameFlowHooks.CreateService = nullptr;
  ZymPtr<StartUp> pStartUp(ZymCreate<StartUp>());
  m_pScheduler->AddTask(pStartUp, TaskManager::kRootTaskId);
  EXPECT_TRUE(GameFlow::c_pTheInstance);
  EXPECT_TRUE(CallsStartingWith("random landscape init").empty());
  EXPECT_EQ(Mouse::c_class.GetLiveCount(), 1);
}

}  // namespace
