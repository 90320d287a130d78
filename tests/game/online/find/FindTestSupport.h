// Shared by the game search screens' tests: the older front end with the
// social stand-in, the network layer started in infrastructure mode over a
// scripted lobby with a signed-in gamer, and helpers that run the layer
// and a screen's steps together and read a data page's enabled keys.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "../boards/BoardsTestSupport.h"
#include "XBase/ZymClock.h"
#include "game/net/ScriptedLobby.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "match/WiFiError.h"
#include "net/hAccount.h"
#include "net/hDataPage.h"
#include "net/hString.h"
#include "net/net.h"
#include "net/tDataDesc.h"
#include "net/tDataPage.h"

namespace findtest {

// The clock of every test here: it never goes back from one test to the
// next, also past the hub's clock, since the network layer keeps some times
// between its runs.
inline uint32_t& Now() {
  static uint32_t s_now = 7000;
  return s_now;
}
inline uint32_t ReadNow() { return Now(); }
inline void MoveClockOn() { Now() = std::max(Now(), onlinetest::Clock()) + 1000000; }

inline net::hString Name(const char* pText) {
  net::hString s;
  s.Init(pText);
  return s;
}

// The keys of a page whose enable bit is set.
inline std::set<std::string> EnabledKeys(const net::hDataPage& page) {
  std::set<std::string> keys;
  const net::tDataPage* p = page.Get();
  if (!p) return keys;
  const net::tDataDesc* pDesc = p->GetDesc();
  for (const net::tDataDesc::tItem* it = pDesc->GetHead(); it != pDesc->GetTail(); ++it)
    if (p->GetEnableMask() & (1u << pDesc->IndexOf(it))) keys.insert(it->m_pName ? it->m_pName : "");
  return keys;
}

class FindFixture : public boardtest::BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    WiFiError::Reset();
    MoveClockOn();
    ZymSetClockSource(&ReadNow);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get()->IsInState(net::tTask::kState_Open); }));
    net::hAccount account;
    account.Init(Name("Golfer"), net::hString());
    account.SignIn();
    net::gamer.Init(account);
    ASSERT_TRUE(PumpUntil([] { return net::gamer.IsSignedIn(); }, 64, 100));
  }
  void TearDown() override {
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    m_Social.m_clan.Done();
    net::finder.Kill();
    net::session.Kill();
    net::Shutdown();
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }, 256));
    net::Update();
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    WiFiError::Reset();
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
  // The layer and the screen's update, in turn, until the condition holds.
  template <class S>
  static bool StepUntil(S* pScreen, const std::function<bool()>& condition, int limit = 64) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      net::Update();
      pScreen->LogicUpdate(16);
    }
    return condition();
  }
  void JoinClan(const char* pName) {
    m_Social.m_clan.Init(net::gamer, Name(pName));
    ASSERT_TRUE(m_Social.m_clan.IsValid());
    PumpUntil([&] { return !m_Social.m_clan.IsBusy(); });
    m_Social.m_bMember = true;
  }
  template <class S>
  S* Active() {
    m_pManager->ScreenStackForceTransition();
    Drain();
    return dynamic_cast<S*>(m_pManager->GetActiveScreen());
  }

  nettest::ScriptedLobby m_lobby;
};

}  // namespace findtest
