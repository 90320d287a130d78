// Helpers of the start-up service, game flow and loading screen tests: a
// call log that the stand-ins of the interfaces above the game flow write
// to, tasks of the class names the game flow creates its children by that
// record what is done to them, and a fixture with a game task manager, the
// loading screen, an application base, a particle service, the resources
// the flow shows and the stand-ins registered. Nothing here waits for real
// time: the loading screen reads the fixture's clock.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "XBase/ZymPtr.h"
#include "XSPx/ParticleService.h"
#include "ZymHelp/Zym3dAppBase.h"
#include "camera/api/CamerasFallback.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "flow/LoadMan.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "online/api/NetworkFallback.h"
#include "screens/api/ScreensFallback.h"
#include "shell/api/ApplicationFallback.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"
#include "turns/api/GameLogicFallback.h"
#include "tutorials/api/TutorialsFallback.h"
#include "visuals/api/EntityVisualsFallback.h"
#include "widgets/api/AlertsFallback.h"

namespace gameflowtest {

// Everything the stand-ins saw, in order.
extern std::vector<std::string> g_Calls;
// The calls that start with the prefix.
std::vector<std::string> CallsStartingWith(const std::string& prefix);

// What the stand-ins answer.
struct Answers {
  uint32_t m_uSystemTime = 1000;
  uint32_t m_nSteamGameStyle = 0;
  bool m_bNetActive = false;
  bool m_bNetInPlay = false;
  bool m_bAlert = false;
  bool m_bBriefing = false;
  bool m_bHomeMenuOnScreen = false;
  bool m_bActiveScreen = false;
  bool m_bInvitation = false;
  bool m_bTurnLogic = false;
  bool m_bSuddenDeath = false;
  int32_t m_nCantJoinOption = -1;
  // Whether the single-player chain's next game is set up.
  bool m_bNextGameSetUp = true;
  // Updates the network layer takes to report itself dead (~0u: never).
  uint32_t m_uNetDeadAfter = 0;
  uint32_t m_uNetUpdates = 0;
  bool m_bMatronKilled = false;
  // The game logic the in-game stand-in reports.
  TaskObject* m_pGameLogic = nullptr;
};
extern Answers g_Answers;

ZYM_DECLARE_CLASS(ChildTask);

// A child of the game flow; logs its start and clean-up under its name
// (its class name unless given one) and keeps the input modes it gets.
class ChildTask : public TaskObject {
  ZYM_CLASS(ChildTask);

 public:
  void Initialize() override;
  void CleanUp() override;
  void ProcessInput(uint32_t time, uint32_t mode, uint32_t id) override;

  std::string m_Name;
  std::vector<uint32_t> m_InputModes;
};

// The stand-ins of the areas above the game flow.
class FakeFrontEnd : public FrontEndFallback, public ScreensFallback, public AlertsFallback {
 public:
  void InitCamera(IXCamera*) override;
  void FrontendInGame() override;
  void PushAttractScreen() override;
  void PushPauseMenu() override;
  void ClearScreenStack() override;
  bool HasActiveScreen() override;
  void HideActiveScreenWindow() override;
  bool IsPauseMenuOnScreen() override;
  bool PlayCampaign(uint32_t index) override;
  bool PlayWarZoneMission(uint32_t index) override;
  bool PlayPuzzle(uint32_t index) override;
  bool IsAlertOnScreen() override;
  int32_t GetAlertOption(const char* pIdentifier) override;
  void HideAlert(const char* pIdentifier) override;
  void KillAlertScreen() override;
  void LoadLanguageFile() override;
  void FreeLanguageFile() override;
  // "<key>", and the key logged.
  XString GetText(const char* pKey) override;
};

class FakeNetwork : public NetworkFallback {
 public:
  uint32_t GetSteamGameStyle() override;
  bool HasAcceptedInvitation() override;
  void NetUpdate() override;
  void NetShutdown() override;
  void KillNetMatron() override;
  bool IsNetMatronDead() override;
  bool IsMatchActive() override;
  bool IsMatchInPlay() override;
  void ResetMatch(uint32_t how) override;
};

class FakeLandscape : public LandscapeServiceFallback {
 public:
  void UpdateRestartSnapshot() override;
  void ChooseRandomTheme(bool bAll) override;
  void SetTheme(uint32_t theme) override;
  void LoadThemeResources(uint32_t what) override;
  void InitializeRandomLandscape() override;
  void ResetRandomLandscape() override;
  void ResetBackgroundAnims() override;
};

class FakeVisuals : public EntityVisualsFallback {
 public:
  void LoadFlags() override;
  void LoadPlobAddons() override;
};

class FakeCameras : public CamerasFallback {
 public:
  // A ChildTask named "CameraMan".
  TaskObject* CreateCameraMan(IXCamera* pGameCamera) override;
};

class FakeGameLogic : public GameLogicFallback {
 public:
  TaskObject* GetGameLogic() override;
  bool HasTurnLogic() override;
  bool IsSuddenDeath() override;
  void RestartTurnLogic() override;
  bool IsBriefingActiveAndVisible() override;
  bool IsBriefingVisible() override;
  void ResetPlobAnims() override;
  void SetPlobAddons() override;
  void EndCurrentEvent() override;
};

class FakeTutorials : public TutorialsFallback {
 public:
  void HideTutorialPopUps() override;
};

class FakeApplication : public ApplicationFallback {
 public:
  void ResetClearColour() override;
};

// The clock the fixture gives the loading screen.
uint32_t FixtureClock();

// The engine started once; the stand-ins registered; a game task manager
// and a loading screen of the test's own; an application base (not started)
// for the time scale and the quit; the scheduler's phase set to the timed
// update, as during a logic step.
class GameFlowFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A game flow made root of the game task tree (which runs Initialize).
  GameFlow* MakeGameFlow();
  // One logic step of the game task manager, which first asks the game
  // flow (through the registered flow service) to open the home menu when
  // it is due.
  void Step() { m_pMan->LogicUpdate(0); }
  void Steps(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Step();
  }
  // The names of the game flow's children, in order.
  std::vector<std::string> Children() const;

  FakeFrontEnd m_FrontEnd;
  FakeNetwork m_Network;
  FakeLandscape m_Landscape;
  FakeVisuals m_Visuals;
  FakeCameras m_Cameras;
  FakeGameLogic m_GameLogic;
  FakeTutorials m_Tutorials;
  FakeApplication m_Application;
  std::optional<ScopedGameInterface<IFrontEnd>> m_UseFrontEnd;
  std::optional<ScopedGameInterface<IScreens>> m_UseScreens;
  std::optional<ScopedGameInterface<IAlerts>> m_UseAlerts;
  std::optional<ScopedGameInterface<INetwork>> m_UseNetwork;
  std::optional<ScopedGameInterface<ILandscapeService>> m_UseLandscape;
  std::optional<ScopedGameInterface<IEntityVisuals>> m_UseVisuals;
  std::optional<ScopedGameInterface<ICameras>> m_UseCameras;
  std::optional<ScopedGameInterface<IGameLogic>> m_UseGameLogic;
  std::optional<ScopedGameInterface<ITutorials>> m_UseTutorials;
  std::optional<ScopedGameInterface<IApplication>> m_UseApplication;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  std::unique_ptr<flowtest::TestApp> m_pApp;
  std::unique_ptr<flowtest::FakeResources> m_pResources;
  ZymPtr<ParticleService> m_pParticles;
  ZymPtr<TaskMan> m_pMan;
  ZymPtr<LoadMan> m_pLoad;
  std::unique_ptr<CommonGameData> m_pData;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace gameflowtest
