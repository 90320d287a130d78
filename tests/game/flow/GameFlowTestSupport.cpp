#include "GameFlowTestSupport.h"

#include "FlowTestSupport.h"
#include "XApp/TaskManager.h"
#include "base/PlobsVAZUnit.h"
#include "flow/FlowHooks.h"
#include "profile/UserProfileMan.h"
#include "tasks/TaskHooks.h"

namespace gameflowtest {

ZYM_DEFINE_CLASS(ChildTask, TaskObject, PlobsVAZ, kCategory_Object, 0x6C1E9A47, 0x3B85, 0x4E20, 0x9D7A, 0xF0485B2C13E6);
ZYM_INTERFACE_MAP(ChildTask, ZYM_INTERFACE(IXSerializable));

std::vector<std::string> g_Calls;
Answers g_Answers;

namespace {

void Log(const std::string& s) { g_Calls.push_back(s); }

}  // namespace

std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& s : g_Calls)
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
  return out;
}

const char* ChildName(GameFlowChild kind) {
  switch (kind) {
    case GameFlowChild::kReplayMan:
      return "ReplayMan";
    case GameFlowChild::kAIMan:
      return "AIMan";
    case GameFlowChild::kFrontEndParserMan:
      return "FrontEndParserMan";
    case GameFlowChild::kFrontendBackground:
      return "FrontendBackground";
    case GameFlowChild::kFrontendMan:
      return "FrontendMan";
    case GameFlowChild::kGameLogic:
      return "GameLogic";
    case GameFlowChild::kTestArea:
      return "TestArea";
    case GameFlowChild::kCameraMan:
      return "CameraMan";
    default:
      return "?";
  }
}

void ChildTask::Initialize() { Log("init " + m_Name); }
void ChildTask::CleanUp() { Log("cleanup " + m_Name); }
void ChildTask::ProcessInput(uint32_t, uint32_t mode, uint32_t) { m_InputModes.push_back(mode); }

void GameFlowFixture::SetUp() {
  flowtest::StartEngine();
  g_Calls.clear();
  g_Answers = Answers();
  g_FlowHooks = FlowHooks();
  g_GameFlowHooks = GameFlowHooks();
  g_TaskHooks.UpdateHomeScreen = nullptr;
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;

  g_FlowHooks.LoadBundle = [](const char* p) { Log(std::string("load ") + p); };
  g_FlowHooks.UnloadBundle = [](const char* p) { Log(std::string("unload ") + p); };
  g_FlowHooks.SetTimeScale = [](float s) { Log("timescale " + std::to_string(s)); };
  g_FlowHooks.CreateInstance = [](const char* pName, ZymPtr<IXResourceInstance>& out, uint8_t scene) -> int32_t {
    Log(std::string("instance ") + pName + " " + std::to_string(scene));
    if (g_Answers.m_bFailInstances) return -1;
    out = new flowtest::FakeInstance(pName, scene);
    return 0;
  };
  g_FlowHooks.IsReplaying = [] { return g_Answers.m_bReplaying; };
  g_FlowHooks.GetText = [](const char* pKey) { return XString((std::string("<") + pKey + ">").c_str()); };
  g_FlowHooks.SetTextString = [](IXResourceInstance* p, const char* s) {
    static_cast<flowtest::FakeInstance*>(p)->m_Text = s;
  };

  GameFlowHooks& h = g_GameFlowHooks;
  h.CreateChild = [](GameFlowChild kind) -> TaskObject* {
    Log(std::string("create ") + ChildName(kind));
    ChildTask* p = ZymCreate<ChildTask>();
    p->m_Name = ChildName(kind);
    return p;
  };
  h.RenderFrame = [] { Log("render"); };
  h.SetSwapBuffers = [](bool b) { Log(std::string("swap ") + (b ? "on" : "off")); };
  h.EnableLafMode = [](bool b) { Log(std::string("laf ") + (b ? "on" : "off")); };
  h.ClearLafStream = [] { Log("laf stream none"); };
  h.SetGlobalPitchAdjust = [](float p) { Log("pitch " + std::to_string(p)); };
  h.SetAudioEnvType = [](uint32_t t) { Log("env " + std::to_string(t)); };
  h.ForgetPausedSounds = [] { Log("forget paused"); };
  h.Quit = [] { Log("quit"); };
  h.GetSystemTimeMs = []() -> uint32_t {
    if (!g_Answers.m_ThemeClock.empty()) {
      uint32_t t = g_Answers.m_ThemeClock.front();
      g_Answers.m_ThemeClock.erase(g_Answers.m_ThemeClock.begin());
      return t;
    }
    return g_Answers.m_uSystemTime;
  };
  h.GetHiresTime = []() { return g_Answers.m_uHiresTime; };
  h.GetEngineTime = []() -> uint32_t { return 777; };
  h.KillAllEmitters = [](uint32_t t) { Log(t == 0 ? "emitters 0" : t == 777 ? "emitters now" : "emitters ?"); };
  h.StartFade = [](uint32_t a, float, bool, bool) { Log("fade " + std::to_string(a)); };
  h.LoadLanguageFile = [] { Log("language"); };
  h.FreeLanguageFile = [] { Log("free language"); };
  h.LoadLandscapePacks = [] { Log("landscape packs"); };
  h.SetTheme = [](uint32_t t) { Log("theme " + std::to_string(t)); };
  h.LoadThemeResources = [](uint32_t w) { Log("theme resources " + std::to_string(w)); };
  h.ResetRandomLandscape = [] { Log("random landscape reset"); };
  h.InitFrontendCamera = [] { Log("frontend camera"); };
  h.BindHudScene = [] { Log("hud scene"); };
  h.FrontendInGame = [] { Log("frontend in game"); };
  h.PushAttractScreen = [] { Log("attract"); };
  h.PushHomeMenu = [] { Log("home menu"); };
  h.ClearScreenStack = [] { Log("clear screens"); };
  h.HasActiveScreen = [] { return g_Answers.m_bActiveScreen; };
  h.HideActiveScreenWindow = [] { Log("hide screen"); };
  h.IsHomeMenuOnScreen = [] { return g_Answers.m_bHomeMenuOnScreen; };
  h.IsAlertOnScreen = [] { return g_Answers.m_bAlert; };
  h.GetAlertOption = [](const char* pKey) {
    return std::string(pKey) == "FEText.CantJoinRankedGame" ? g_Answers.m_nCantJoinOption : -1;
  };
  h.HideAlert = [](const char* pKey) { Log(std::string("hide alert ") + pKey); };
  h.KillAlerts = [] { Log("kill alerts"); };
  h.IsBriefingActiveAndVisible = [] { return g_Answers.m_bBriefing; };
  h.IsBriefingVisible = [] { return g_Answers.m_bBriefing; };
  h.HideTutorialPopUps = [] { Log("hide tutorial"); };
  h.IsNetMatchActive = [] { return g_Answers.m_bNetActive; };
  h.IsNetMatchInPlay = [] { return g_Answers.m_bNetInPlay; };
  h.ResetNetMatch = [](uint32_t how) { Log("net reset " + std::to_string(how)); };
  h.GetSteamGameStyle = [] { return g_Answers.m_nSteamGameStyle; };
  h.NetShutdown = [] { Log("net shutdown"); };
  h.HasAcceptedInvitation = [] { return g_Answers.m_bInvitation; };
  h.PlayAnim = [](IXResourceInstance* p, const char* pName, float, bool) {
    Log(std::string("anim ") + static_cast<flowtest::FakeInstance*>(p)->m_Name + " " + pName);
  };
  h.SetAnimToEnd = [](IXResourceInstance*) { Log("anim to end"); };
  h.AdvanceMesh = [](IXResourceInstance*, uint32_t ms) { Log("advance " + std::to_string(ms)); };
  h.QueryAnimComplete = [](IXResourceInstance*) { return g_Answers.m_bAnimComplete; };

  m_pMan = ZymCreate<TaskMan>();
  m_pMan->Initialize();
  m_pLoad = ZymCreate<LoadMan>();
  m_pData.reset(new CommonGameData());
}

void GameFlowFixture::TearDown() {
  if (m_pMan) m_pMan->KillAll();
  m_pMan = nullptr;
  m_pLoad = nullptr;
  m_pData.reset();
  g_GameFlowHooks = GameFlowHooks();
  g_FlowHooks = FlowHooks();
  g_TaskHooks.UpdateHomeScreen = nullptr;
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
}

GameFlow* GameFlowFixture::MakeGameFlow() {
  ZymPtr<GameFlow> p(ZymCreate<GameFlow>());
  m_pMan->SetRootTask(p);
  return p;
}

std::vector<std::string> GameFlowFixture::Children() const {
  std::vector<std::string> out;
  TaskObject* pRoot = m_pMan->GetRootTask();
  for (TaskObject* p = pRoot ? pRoot->GetFirstChild() : nullptr; p; p = p->GetNextSibling()) {
    if (ChildTask* c = dynamic_cast<ChildTask*>(p))
      out.push_back(c->m_Name);
    else
      out.push_back(p->GetClass()->GetName());
  }
  return out;
}

}  // namespace gameflowtest
