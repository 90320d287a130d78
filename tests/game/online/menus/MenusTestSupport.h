// Shared by the online menus' tests: the older front end's fixture with the
// layouts read from the data folder, the network layer over a scripted
// lobby on a clock the test moves, the current profile's schemes as the
// test lists them, and the name of the screen a menu handed over to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/ZymClock.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "game/net/ScriptedLobby.h"
#include "game/online/boards/BoardsTestSupport.h"
#include "match/WiFiError.h"
#include "match/WiFiUtils.h"
#include "net/hAccount.h"
#include "net/hGamer.h"
#include "net/net.h"
#include "net/tasklist.h"
#include "online/WiFiHostSetupScreen.h"
#include "online/WiFiMultiplayerScreen.h"
#include "online/WiFiSelectScreen.h"
#include "online/XboxLiveScreen.h"
#include "profile/UserProfileMan.h"
#include "screens/landscape/LandscapeScreenWrapper.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/TextMenuItem.h"

namespace menustest {

inline uint32_t& Now() {
  static uint32_t s_now = 9000;
  return s_now;
}
inline uint32_t ReadNow() { return Now(); }

struct SchemeRow {
  const char* title;
  uint8_t gameType;
  uint8_t rounds;
  uint8_t roundTime;
  uint8_t turnTime;
};

class MenusFixture : public boardtest::BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    Now() += 100000;
    ZymSetClockSource(&ReadNow);
    g_LobbyService.Register(&m_lobby);
    WiFiUtils::Reset();
    WiFiError::Reset();
    g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
  }
  void TearDown() override {
    for (const char* pAlert : {WiFiSelectScreen::kAlert, WiFiHostSetupScreen::kAlert, WiFiUtils::kAlert})
      for (int i = 0; i < 4; ++i) GenericScreen::HideAlertEx(pAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    WiFiUtils::Reset();
    WiFiError::Reset();
    net::finder.Kill();
    net::session.Kill();
    net::Shutdown();
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    g_uRopeRaceFannyLevel = LandscapeScreenWrapper::kNoRace;
    BoardsFixture::TearDown();
  }

  static bool PumpUntil(const std::function<bool()>& condition, int limit = 64, uint32_t step = 0) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      Now() += step;
      net::Update();
    }
    return condition();
  }
  // The layer in infrastructure mode with the local gamer signed in.
  void SignIn(const char* pName = "Golfer") {
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get() && net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    net::hAccount account;
    net::hString name;
    name.Init(pName);
    account.Init(name, net::hString());
    account.SignIn();
    net::gamer.Init(account);
    ASSERT_TRUE(PumpUntil([] { return net::gamer.IsSignedIn(); }, 64, 100));
  }
  // The current profile's schemes become exactly these.
  void UseSchemes(const std::vector<SchemeRow>& rows) {
    UserProfileData* pProfile = UserProfileMan::GetCurrent();
    ASSERT_NE(pProfile, nullptr);
    pProfile->m_SchemeList.Remove(0, pProfile->m_SchemeList.GetCount());
    for (const SchemeRow& row : rows) {
      ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
      ZymPtr<StringName> pTitle = ZymCreate<StringName>();
      pTitle->SetName(row.title);
      pTitle->SetTranslatable(true);
      pScheme->SetTitle(pTitle.Get());
      pScheme->SetGameType(row.gameType);
      pScheme->SetRoundsToWin(row.rounds);
      pScheme->SetRoundTime(row.roundTime);
      pScheme->SetTurnTime(row.turnTime);
      pProfile->m_SchemeList.Append(pScheme.Get());
    }
  }
  // The descriptor on top of the stack ("" for an empty stack): the screen
  // a menu handed over to, before any transition builds it.
  std::string TopName() const {
    const std::vector<std::string> names = Stack();
    return names.empty() ? std::string() : names.back();
  }
  // Empties the stack (a case's screens gone before the next case).
  void ClearStack() {
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
  }
  // The screen on top once the transition to it has run.
  template <class S>
  S* Top() {
    m_pManager->ScreenStackForceTransition();
    Drain();
    return dynamic_cast<S*>(m_pManager->GetActiveScreen());
  }
  // The text keys of the menu's rows and whether each can be chosen.
  static std::vector<std::string> Keys(ScrolledMenu* pMenu) {
    std::vector<std::string> keys;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      BaseMenuItem* pItem = pMenu->GetItem(i);
      auto* pText = dynamic_cast<TextMenuItem*>(pItem);
      keys.push_back(pText ? pText->GetTextKey().c_str() : "?");
    }
    return keys;
  }
  static std::vector<bool> Enabled(ScrolledMenu* pMenu) {
    std::vector<bool> flags;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) flags.push_back(pMenu->GetItem(i)->IsEnabled());
    return flags;
  }
  // Chooses the row (its select callback, then the queued callbacks).
  void Choose(ScrolledMenu* pMenu, uint32_t row) {
    ASSERT_NE(pMenu, nullptr);
    ASSERT_LT(row, pMenu->CountItems());
    pMenu->GetItem(row)->OnCross();
    Drain();
  }
  // Runs the screen's logic steps, the layer and the account service; a
  // lobby being created ends at the next step as m_lobbyOutcome says.
  void Run(BaseScreen* pScreen, uint32_t steps = 1) {
    for (uint32_t i = 0; i < steps; ++i) {
      if (m_lobby.m_created == 1) {
        m_lobby.m_created = m_lobbyOutcome;
        m_lobby.m_entered = 2;
      }
      Now() += 16;
      WiFiUtils::Update();
      net::Update();
      Step(pScreen, 1);
    }
  }

  nettest::ScriptedLobby m_lobby;
  // How a lobby being created ends: 2 made, 3 refused.
  int32_t m_lobbyOutcome = 2;
};

}  // namespace menustest
