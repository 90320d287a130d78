// Shared by the older front end's screen tests: the settings screens'
// fixture with the layouts read from the data folder (as the widgets'
// parser reads them from the packed text data) and noted, screen hooks that
// note the pushes and requests they are asked for, a game flow whose state
// the screens read and whose pending request they set, and a Steam hub in
// this process with a signed-in client whose clock the test sets.
#pragma once

#include <chrono>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "SettingsScreensTestSupport.h"
#include "TestDataPaths.h"
#include "XBase/ZymPtr.h"
#include "core/TxtFilenames.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/FrontendMan.h"
#include "game/base/ScopedGameInterface.h"
#include "online/api/LobbyFallback.h"
#include "online/api/OnlineScreensFallback.h"
#include "profile/UserProfileWiz.h"
#include "steam/SteamContext.h"
#include "steam/hub/SteamHub.h"
#include "steam/hub/SteamHubStore.h"
#include "steam/hub/SteamLocalLink.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/api/MenusFallback.h"

namespace olderfronttest {

// Layouts from data/text by their file id, each file read noted.
class OlderLayoutHooks : public MenusFallback {
 public:
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file < 0 || uint32_t(file) >= kNumTxtFiles || !kTxtFilenames[file]) return false;
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/" + kTxtFilenames[file], std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    m_Parsed.push_back(file);
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "Layout");
  }
  std::vector<int32_t> m_Parsed;
};

// The Steam service's answers as a test sets them, and the requests noted.
class OlderScreensHooks : public LobbyFallback, public OnlineScreensFallback {
 public:
  bool IsInLobby() override { return m_bInLobby; }
  bool SteamLobbyScreenExists() override { return m_bLobbyScreen; }
  void PushSteamLobbyScreen() override { m_Calls.push_back("lobby"); }
  void SubmitLeaderboardData() override { m_Calls.push_back("leaderboards"); }
  bool m_bInLobby = false;
  bool m_bLobbyScreen = false;
  std::vector<std::string> m_Calls;
};

// Noon on a calendar day as local time, so the day holds in any time zone.
inline uint32_t OlderLocalNoon(int year, int month, int day) {
  std::tm tm = {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return uint32_t(std::mktime(&tm));
}

// A hub of our Steam layer in this process and a signed-in client of it as
// the current one; the hub's clock is the Steam time.
class OlderSteam {
 public:
  OlderSteam() {
    m_pStore = SteamHubStore::Open(":memory:");
    if (m_pStore) m_pHub = std::make_unique<SteamHub>(*m_pStore);
    if (m_pHub) m_pClient = SteamContext::Connect(std::make_unique<SteamLocalLink>(*m_pHub), "Golfer", 1000);
    SteamContext::MakeCurrent(m_pClient.get());
  }
  ~OlderSteam() { SteamContext::MakeCurrent(nullptr); }
  SteamContext* Client() const { return m_pClient.get(); }
  // Moves the hub's clock and waits (at most ten seconds) until the client
  // has heard of it.
  bool Set(uint32_t now) {
    if (!m_pClient) return false;
    m_pHub->SetServerTime(now);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      m_pClient->RunCallbacks();
      const uint32_t seen = m_pClient->GetServerRealTime();
      if (seen >= now && seen < now + 60) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      m_pClient->WaitForMessage(5);
    }
  }

 private:
  std::unique_ptr<SteamHubStore> m_pStore;
  std::unique_ptr<SteamHub> m_pHub;
  std::unique_ptr<SteamContext> m_pClient;
};

class OlderFrontEndFixture : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseLayouts.emplace(g_Menus, &m_Layouts);
    m_UseLobby.emplace(g_Lobby, &m_Hooks);
    m_UseScreens.emplace(g_OnlineScreens, &m_Hooks);
    // The game's flow, served to the areas below as the program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    m_pData = std::make_unique<CommonGameData>();
    // The profile wizard takes the save requests.
    m_pWiz = ZymCreate<UserProfileWiz>();
    // The menu's screens are pushed on an empty stack.
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
  }
  void TearDown() override {
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    m_pData.reset();
    m_pWiz = nullptr;
    m_UseFlow.reset();
    m_pFlow = nullptr;
    m_UseScreens.reset();
    m_UseLobby.reset();
    m_UseLayouts.reset();
    ScreenFixture::TearDown();
  }
  // The names of the screen descriptors on the stack, bottom first.
  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < m_pManager->GetStackSize(); ++i) names.push_back(m_pManager->GetStackEntry(i)->GetName());
    return names;
  }
  // The scrolled menu of the list box of that name on the active screen.
  ScrolledMenu* MenuOf(const char* pBox) {
    BaseScreen* p = m_pManager->GetActiveScreen();
    ListBox* pList = p && p->GetRootWindow() ? dynamic_cast<ListBox*>(p->GetRootWindow()->FindChild(pBox)) : nullptr;
    return pList ? pList->pMenu() : nullptr;
  }
  // The identifiers of the menu's rows.
  static std::vector<std::string> Rows(ScrolledMenu* pMenu) {
    std::vector<std::string> ids;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i)
      ids.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
    return ids;
  }
  // Presses the row of the menu, then runs the queued callbacks.
  void Press(ScrolledMenu* pMenu, uint32_t row) {
    ASSERT_NE(nullptr, pMenu);
    ASSERT_LT(row, pMenu->CountItems());
    pMenu->GetItem(row)->OnCross();
    Drain();
  }
  // Circle on the window, then the queued callbacks.
  void Circle(BaseWindow* pWindow) {
    ASSERT_NE(nullptr, pWindow);
    pWindow->OnCircle();
    Drain();
  }

  OlderLayoutHooks m_Layouts;
  OlderScreensHooks m_Hooks;
  ZymPtr<GameFlow> m_pFlow;
  std::optional<ScopedGameInterface<IMenus>> m_UseLayouts;
  std::optional<ScopedGameInterface<ILobby>> m_UseLobby;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseScreens;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<UserProfileWiz> m_pWiz;
};

}  // namespace olderfronttest
