#include "GameFlowTestSupport.h"

#include "XApp/TaskManager.h"
#include "XBase/ZymClassManager.h"
#include "base/PlobsVAZUnit.h"
#include "profile/UserProfileMan.h"

namespace gameflowtest {

ZYM_DEFINE_CLASS(ChildTask, TaskObject, PlobsVAZ, kCategory_Object, 0x6C1E9A47, 0x3B85, 0x4E20, 0x9D7A, 0xF0485B2C13E6);
ZYM_INTERFACE_MAP(ChildTask, ZYM_INTERFACE(IXSerializable));

// The classes of the areas above the game flow, which the game flow makes
// its children of by name.
#define FLOWTEST_CHILD_CLASS(Name, g1, g2, g3, g4, g5)                               \
  ZYM_DECLARE_CLASS(Name);                                                           \
  class Name : public ChildTask {                                                    \
    ZYM_CLASS(Name);                                                                 \
  };                                                                                 \
  ZYM_DEFINE_CLASS(Name, ChildTask, PlobsVAZ, kCategory_Object, g1, g2, g3, g4, g5); \
  ZYM_INTERFACE_MAP(Name, ZYM_INTERFACE(IXSerializable))

// These classes add nothing to ChildTask but a class of their own, and that class name is what
// Initialize logs. The same seven stand in the registration list in SetUp; one added here must be
// added there too, so that it can be created by name.
FLOWTEST_CHILD_CLASS(FrontEndParserMan, 0x1A6F0C3D, 0x52B1, 0x4C7E, 0x8A04, 0x3D9E61F2B7C0);
FLOWTEST_CHILD_CLASS(FrontendBackground, 0x2B7A1D4E, 0x63C2, 0x4D8F, 0x9B15, 0x4EAF72A3C8D1);
FLOWTEST_CHILD_CLASS(FrontendMan, 0x3C8B2E5F, 0x74D3, 0x4E90, 0xAC26, 0x5FB083B4D9E2);
FLOWTEST_CHILD_CLASS(GameLogic, 0x4D9C3F60, 0x85E4, 0x4FA1, 0xBD37, 0x60C194C5EAF3);
FLOWTEST_CHILD_CLASS(AIMan, 0x5EAD4071, 0x96F5, 0x40B2, 0xCE48, 0x71D2A5D6FB04);
FLOWTEST_CHILD_CLASS(TestArea, 0x6FBE5182, 0xA706, 0x41C3, 0xDF59, 0x82E3B6E70C15);
FLOWTEST_CHILD_CLASS(GameshareScreen, 0x70CF6293, 0xB817, 0x42D4, 0xE06A, 0x93F4C7F81D26);

#undef FLOWTEST_CHILD_CLASS

std::vector<std::string> g_Calls;
Answers g_Answers;

namespace {

void Log(const std::string& s) { g_Calls.push_back(s); }

}  // namespace

// A line shorter than the prefix does not match, and an empty prefix matches every line. The match
// is on plain text, not whole commands: "theme " finds "theme 2" but also "theme resources 2".
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& s : g_Calls)
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
  return out;
}

// Time stands still until a test writes m_uSystemTime, so several reads within one update get the
// same value.
uint32_t FixtureClock() { return g_Answers.m_uSystemTime; }

void ChildTask::Initialize() {
  // A name given before Initialize is kept, which is how the camera task logs as "CameraMan" and
  // not under its class name.
  if (m_Name.empty()) m_Name = GetClass()->GetName();
  Log("init " + m_Name);
}
void ChildTask::CleanUp() { Log("cleanup " + m_Name); }
// Only the mode is kept, in order of arrival; input does not show up in g_Calls.
void ChildTask::ProcessInput(uint32_t, uint32_t mode, uint32_t) { m_InputModes.push_back(mode); }

// ---- Front end -------------------------------------------------------------

void FakeFrontEnd::InitCamera(IXCamera*) { Log("frontend camera"); }
void FakeFrontEnd::FrontendInGame() { Log("frontend in game"); }
void FakeFrontEnd::PushAttractScreen() { Log("attract"); }
void FakeFrontEnd::PushPauseMenu() { Log("home menu"); }
void FakeFrontEnd::ClearScreenStack() { Log("clear screens"); }
bool FakeFrontEnd::HasActiveScreen() { return g_Answers.m_bActiveScreen; }
void FakeFrontEnd::HideActiveScreenWindow() { Log("hide screen"); }
bool FakeFrontEnd::IsPauseMenuOnScreen() { return g_Answers.m_bHomeMenuOnScreen; }
// The index is logged before the answer is given, so a refused game still leaves its line in the
// log. The mission and puzzle calls share the same answer.
bool FakeFrontEnd::PlayCampaign(uint32_t index) {
  Log("campaign " + std::to_string(index));
  return g_Answers.m_bNextGameSetUp;
}
bool FakeFrontEnd::PlayWarZoneMission(uint32_t index) {
  Log("mission " + std::to_string(index));
  return g_Answers.m_bNextGameSetUp;
}
bool FakeFrontEnd::PlayPuzzle(uint32_t index) {
  Log("puzzle " + std::to_string(index));
  return g_Answers.m_bNextGameSetUp;
}
bool FakeFrontEnd::IsAlertOnScreen() { return g_Answers.m_bAlert; }
// The key is compared by its text, so any pointer to the same characters works. Every other key
// gets -1, which is also the default for this one.
int32_t FakeFrontEnd::GetAlertOption(const char* pKey) {
  return std::string(pKey) == "FEText.CantJoinRankedGame" ? g_Answers.m_nCantJoinOption : -1;
}
void FakeFrontEnd::HideAlert(const char* pKey) { Log(std::string("hide alert ") + pKey); }
void FakeFrontEnd::KillAlertScreen() { Log("kill alerts"); }
void FakeFrontEnd::LoadLanguageFile() { Log("language"); }
void FakeFrontEnd::FreeLanguageFile() { Log("free language"); }
// Gives each key a text that can be recognised: "FEText.LegalLine1" comes back as
// "<FEText.LegalLine1>" and leaves "text FEText.LegalLine1" in the log.
XString FakeFrontEnd::GetText(const char* pKey) {
  Log(std::string("text ") + pKey);
  return XString((std::string("<") + pKey + ">").c_str());
}

// ---- Network ---------------------------------------------------------------

uint32_t FakeNetwork::GetSteamGameStyle() { return g_Answers.m_nSteamGameStyle; }
bool FakeNetwork::HasAcceptedInvitation() { return g_Answers.m_bInvitation; }
// Only the updates of the quitting wait count: the task manager's own
// network pump runs every step as well.
void FakeNetwork::NetUpdate() { g_Answers.m_uNetUpdates += g_Answers.m_bMatronKilled ? 1u : 0u; }
// Clearing the flag makes NetUpdate stop counting. The count reached so far stays until SetUp
// replaces g_Answers.
void FakeNetwork::NetShutdown() {
  g_Answers.m_bMatronKilled = false;
  Log("net shutdown");
}
void FakeNetwork::KillNetMatron() {
  g_Answers.m_bMatronKilled = true;
  Log("kill matron");
}
// With m_uNetDeadAfter at 3, the answer turns true on the third NetUpdate after KillNetMatron.
// With the default 0 it is true at once, even before the kill.
bool FakeNetwork::IsNetMatronDead() { return g_Answers.m_uNetUpdates >= g_Answers.m_uNetDeadAfter; }
bool FakeNetwork::IsMatchActive() { return g_Answers.m_bNetActive; }
bool FakeNetwork::IsMatchInPlay() { return g_Answers.m_bNetInPlay; }
void FakeNetwork::ResetMatch(uint32_t how) { Log("net reset " + std::to_string(how)); }

// ---- Landscape -------------------------------------------------------------

void FakeLandscape::UpdateRestartSnapshot() { Log("restart snapshot"); }
void FakeLandscape::ChooseRandomTheme(bool bAll) { Log(std::string("random theme ") + (bAll ? "all" : "some")); }
void FakeLandscape::SetTheme(uint32_t theme) { Log("theme " + std::to_string(theme)); }
void FakeLandscape::LoadThemeResources(uint32_t what) { Log("theme resources " + std::to_string(what)); }
void FakeLandscape::InitializeRandomLandscape() { Log("random landscape init"); }
void FakeLandscape::ResetRandomLandscape() { Log("random landscape reset"); }
void FakeLandscape::ResetBackgroundAnims() { Log("background"); }

// ---- Entity visuals ----------------------------------------------------------

void FakeVisuals::LoadFlags() { Log("flags"); }
void FakeVisuals::LoadPlobAddons() { Log("load plob addons"); }

// ---- Cameras -------------------------------------------------------------------

TaskObject* FakeCameras::CreateCameraMan(IXCamera*) {
  Log("create CameraMan");
  ChildTask* p = ZymCreate<ChildTask>();
  // The name has to be set before the task is initialized, or Initialize would fill in
  // "ChildTask".
  p->m_Name = "CameraMan";
  return p;
}

// ---- Game logic --------------------------------------------------------------

TaskObject* FakeGameLogic::GetGameLogic() { return g_Answers.m_pGameLogic; }
bool FakeGameLogic::HasTurnLogic() { return g_Answers.m_bTurnLogic; }
bool FakeGameLogic::IsSuddenDeath() { return g_Answers.m_bSuddenDeath; }
void FakeGameLogic::RestartTurnLogic() { Log("turn logic"); }
// Both briefing questions read one flag, so a test cannot have a briefing that is visible but not
// active.
bool FakeGameLogic::IsBriefingActiveAndVisible() { return g_Answers.m_bBriefing; }
bool FakeGameLogic::IsBriefingVisible() { return g_Answers.m_bBriefing; }
void FakeGameLogic::ResetPlobAnims() { Log("plob anims"); }
void FakeGameLogic::SetPlobAddons() { Log("plob addons"); }
void FakeGameLogic::EndCurrentEvent() { Log("end event"); }
void FakeTutorials::HideTutorialPopUps() { Log("hide tutorial"); }

void FakeApplication::ResetClearColour() { Log("reset clear colour"); }

// ---- Fixture -----------------------------------------------------------------

void GameFlowFixture::SetUp() {
  flowtest::StartEngine();
  // The engine finds the children's classes by name once they are
  // registered, as the program's units register theirs.
  static const bool s_bRegistered = [] {
    // This runs on the first SetUp of the process only, as the initializer of a local static. The
    // classes are registered before the two init calls so that those calls cover them.
    for (ZymClass* pClass : {&FrontEndParserMan::c_class, &FrontendBackground::c_class, &FrontendMan::c_class,
                             &GameLogic::c_class, &AIMan::c_class, &TestArea::c_class, &GameshareScreen::c_class})
      ZymClassManager::RegisterClass(pClass);
    ZymClassManager::InitClasses();
    ZymClassManager::InitAllClasses();
    return true;
  }();
  (void)s_bRegistered;
  g_Calls.clear();
  g_Answers = Answers();
  // The phase is a global of the scheduler, so the old value is kept for TearDown to put back.
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  // The optionals let a registration start here and end in TearDown, not with the fixture's
  // construction and destruction. One FakeFrontEnd object serves three interfaces, so front end,
  // screen and alert calls land in the log together.
  m_UseFrontEnd.emplace(g_FrontEnd, &m_FrontEnd);
  m_UseScreens.emplace(g_Screens, &m_FrontEnd);
  m_UseAlerts.emplace(g_Alerts, &m_FrontEnd);
  m_UseNetwork.emplace(g_Network, &m_Network);
  m_UseLandscape.emplace(g_Landscape, &m_Landscape);
  m_UseVisuals.emplace(g_Visuals, &m_Visuals);
  m_UseCameras.emplace(g_Cameras, &m_Cameras);
  m_UseGameLogic.emplace(g_InGame, &m_GameLogic);
  m_UseTutorials.emplace(g_Tutorials, &m_Tutorials);
  m_UseApplication.emplace(g_App, &m_Application);
  m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
  // Set before the loading screen is created, so that it has the test's time from its first
  // moment.
  LoadMan::SetClock(&FixtureClock);
  m_pApp.reset(new flowtest::TestApp());
  // Zv4Logo, Font and Wipes are the names that the loading screen tests look for on the instances
  // shown.
  m_pResources.reset(new flowtest::FakeResources({"TVNoise", "Font", "Wipes", "white", "Zv4Logo"}));
  m_pParticles = ZymCreate<ParticleService>();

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
  m_pParticles = nullptr;
  m_pResources.reset();
  m_pApp.reset();
  LoadMan::SetClock(nullptr);
  // The registrations end in the reverse of the order in which SetUp made them, after the objects
  // that could use them have been released.
  m_UseFlow.reset();
  m_UseApplication.reset();
  m_UseTutorials.reset();
  m_UseGameLogic.reset();
  m_UseCameras.reset();
  m_UseVisuals.reset();
  m_UseLandscape.reset();
  m_UseNetwork.reset();
  m_UseAlerts.reset();
  m_UseScreens.reset();
  m_UseFrontEnd.reset();
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
}

GameFlow* GameFlowFixture::MakeGameFlow() {
  // The local pointer holds the flow until the task manager has it as root. The plain pointer
  // returned owns nothing and is good only while the manager keeps that root.
  ZymPtr<GameFlow> p(ZymCreate<GameFlow>());
  m_pMan->SetRootTask(p);
  return p;
}

// Lists direct children only, and gives an empty list when there is no root. A ChildTask appears
// under m_Name, so the camera task shows as "CameraMan"; any other task shows under its class
// name.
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
