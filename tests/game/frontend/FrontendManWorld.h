// Shared by the front-end manager and focus tests: the window world, whose
// front-end manager under the root task is initialised here, screen descriptors that note
// when they build and when they are freed, a logic clock stepped by 16 ms,
// and stand-ins of the screens, alerts, menus and network that note what
// the manager asks of them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "XApp/TaskManager.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "online/api/NetworkFallback.h"
#include "screens/api/ScreensFallback.h"
#include "widgets/api/AlertsFallback.h"
#include "widgets/api/MenusFallback.h"

namespace fetest {

// What the test descriptors did, in order: "build A" when a screen is built
// from descriptor A, "~A" when descriptor A is freed.
extern std::vector<std::string> g_Log;

// A descriptor whose screen is a plain screen; it notes its builds and its
// end, and which screen it built.
class TestDescriptor : public ScreenStack {
 public:
  explicit TestDescriptor(const char* pName) : ScreenStack(pName) {}
  ~TestDescriptor() override;
  void Create() override;

  // The descriptor name of the screens built, by screen.
  static std::map<const BaseScreen*, std::string> s_Built;
};

// The manager's neighbours above it: the screens (IScreens), noting every
// push and flag call of the return from a game, and the alert screen, the
// menus' keyboard and the network, whose answers the test sets.
class RecordingHooks : public ScreensFallback, public AlertsFallback, public MenusFallback, public NetworkFallback {
 public:
  void PushRuvaFoyerScreen() override { m_Calls.push_back("RuvaFoyerScreen"); }
  void PushRuvaMultiplayerScreen() override { m_Calls.push_back("RuvaMultiplayerScreen"); }
  void PushGameSetUp() override { m_Calls.push_back("GameSetUp"); }
  void PushNextHoleScreen(int32_t challenge, bool bFlag) override {
    m_Calls.push_back("NextHoleScreen(" + std::to_string(challenge) + (bFlag ? ", true)" : ", false)"));
  }
  void PushRuvaSinglePlayerScreen() override { m_Calls.push_back("RuvaSinglePlayerScreen"); }
  void PushCampaignScreen() override { m_Calls.push_back("CampaignScreen"); }
  void PushTournamentScreen() override { m_Calls.push_back("TournamentScreen"); }
  void PushCareerScreen() override { m_Calls.push_back("CareerScreen"); }
  void PushSelectHoleScreen() override { m_Calls.push_back("SelectHoleScreen"); }
  void PushRuvaChallengeTypeScreen() override { m_Calls.push_back("RuvaChallengeTypeScreen"); }
  void PushRuvaChallengeHoleScreen() override { m_Calls.push_back("RuvaChallengeHoleScreen"); }
  void PushMultiHotSeatScreen() override { m_Calls.push_back("MultiHotSeatScreen"); }
  void PushMultiGameTypeScreen() override { m_Calls.push_back("MultiGameTypeScreen"); }
  void SetRestartStandardMatch() override { m_Calls.push_back("RestartStandardMatch"); }
  void SetReplayCareerHole() override { m_Calls.push_back("ReplayCareerHole"); }
  BaseWindow* GetOnScreenKeyboard() override { return m_pKeyboard; }
  bool IsAlertOnScreen() override { return m_bAlert; }
  bool IsMatchInPlay() override { return m_bMatchInPlay; }
  bool IsPauseMenuOnScreen() override { return m_bPauseMenu; }
  bool IsOnlineUtilsBusy() override { return m_bNetworkBusy; }

  std::vector<std::string> m_Calls;
  BaseWindow* m_pKeyboard = nullptr;
  bool m_bAlert = false;
  bool m_bMatchInPlay = false;
  bool m_bPauseMenu = false;
  bool m_bNetworkBusy = false;
};

class FrontendManWorld : public wintest::WindowFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One logic update of the manager, 16 ms after the last.
  void Step();
  // Pushes a test descriptor.
  void Push(const char* pName) { m_pManager->ScreenStackPush(new TestDescriptor(pName)); }
  // The descriptor name of the current screen; "" without one.
  std::string Current() const;
  // Screens alive under the manager.
  uint32_t LiveScreens() const;
  // A callback that notes its run in m_Ran under the name.
  ZymPtr<FrontEndCallback> Note(const char* pName) { return FE::Bind(&FrontendManWorld::Ran, this, XString(pName)); }
  void Ran(XString name) { m_Ran.push_back(name.c_str()); }

  std::vector<std::string> m_Ran;

  RecordingHooks m_Hooks;
  uint32_t m_uTime = 1000;

 private:
  IScreens* m_pOldScreens = nullptr;
  IAlerts* m_pOldAlerts = nullptr;
  IMenus* m_pOldMenus = nullptr;
  INetwork* m_pOldNetwork = nullptr;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace fetest
