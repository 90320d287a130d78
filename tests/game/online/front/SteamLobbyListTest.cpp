// The lobby browser's data source against the in-process hub: thirteen
// hosts publish public player matches (and one a ranked match, which is not
// listed); the search keeps them with the data their hosts publish and
// pages them twelve and one; paging past either end changes nothing; a
// second refresh while one runs is ignored; the page fills a menu with a
// title row and one row per lobby; a row's action takes the lobby as the
// one to join. On the games screen the games are browsed and joined by the
// keys.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "frontend/BaseWindow.h"
#include "frontend/FrontendMan.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/SteamLobbyList.h"
#include "widgets/ScrolledMenu.h"

namespace {

class SteamLobbyListTest : public fronttest::HubScreensFixture {
 protected:
  void SetUp() override {
    fronttest::HubScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    m_pSeeker = std::make_unique<onlinetest::Peer>(*m_Online.hub, "seeker", true);
    g_eDistanceFilter = 3;
  }
  void TearDown() override {
    if (SteamLobbyList* p = SteamLobbyList::c_pInstance) p->Release();
    m_Hosts.clear();
    m_pSeeker.reset();
    fronttest::HubScreensFixture::TearDown();
  }
  void HostLobbies(int count, NetSteam::GameStyleEnum style) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "host" + std::to_string(m_Hosts.size());
      m_Hosts.push_back(std::make_unique<onlinetest::Peer>(*m_Online.hub, name.c_str()));
      onlinetest::Peer& host = *m_Hosts.back();
      host.Steam().SetGameStyle(style);
      host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
      m_Online.Host(host, 4);
    }
  }
  // Screen steps with the clients' frames.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      FramePeers(m_Hosts, *m_pSeeker);
      Run(1);
    }
  }
  bool Settle(SteamLobbyList& list) {
    for (int i = 0; i < 600; ++i) {
      if (!list.IsRefreshing()) return true;
      FramePeers(m_Hosts, *m_pSeeker);
    }
    return !list.IsRefreshing();
  }

  std::unique_ptr<onlinetest::Peer> m_pSeeker;
  std::vector<std::unique_ptr<onlinetest::Peer>> m_Hosts;
};

TEST_F(SteamLobbyListTest, ThirteenPublicLobbiesPageAsTwelveAndOne) {
  HostLobbies(13, NetSteam::kStyle_JustForFun);
  HostLobbies(1, NetSteam::kStyle_Ranked);
  m_pSeeker->Use();
  SteamLobbyList* pList = SteamLobbyList::SpawnInstance();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(SteamLobbyList::SpawnInstance(), pList);
  pList->Refresh();
  EXPECT_TRUE(pList->IsRefreshing());
  // A second refresh while the first runs changes nothing.
  pList->Refresh();
  ASSERT_TRUE(Settle(*pList));
  EXPECT_TRUE(pList->TakeDataUpdated());
  EXPECT_FALSE(pList->TakeDataUpdated());
  ASSERT_EQ(pList->GetCount(), 13u);
  EXPECT_EQ(pList->GetPage(), 1u);
  EXPECT_EQ(pList->GetFirst(), 0u);
  EXPECT_EQ(pList->GetEnd(), 12u);
  // The hosts' data: name, scheme text key, slots.
  std::vector<std::string> names;
  for (uint32_t i = 0; i < pList->GetCount(); ++i) {
    const SteamLobbyList::Entry& e = pList->GetEntry(i);
    names.push_back(e.m_szName);
    EXPECT_STREQ(e.m_szSettings, "FEText.Pro");
    EXPECT_STREQ(e.m_szFilled, "1");
    EXPECT_STREQ(e.m_szAvailable, "4");
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.front(), "host0");
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n == "host13"; }), 0);

  EXPECT_FALSE(pList->GoToPreviousPage());
  EXPECT_EQ(pList->GetPage(), 1u);
  ASSERT_TRUE(pList->GoToNextPage());
  EXPECT_EQ(pList->GetPage(), 2u);
  EXPECT_EQ(pList->GetFirst(), 12u);
  EXPECT_EQ(pList->GetEnd(), 13u);
  EXPECT_FALSE(pList->GoToNextPage());
  EXPECT_EQ(pList->GetFirst(), 12u);
  ASSERT_TRUE(pList->GoToPreviousPage());
  EXPECT_EQ(pList->GetEnd(), 12u);
  pList->GoToLastPage();
  EXPECT_EQ(pList->GetPage(), 2u);
  EXPECT_EQ(pList->GetFirst(), 12u);
  EXPECT_EQ(pList->GetEnd(), 13u);

  // The last page in a menu: a title row and the one lobby.
  ZymPtr<ScrolledMenu> pMenu = ScrolledMenu::Create("Games", XVector3{0.0f, 0.0f, 0.0f}, true, 200.0f,
                                                    kTextJustification_Left, 2, MakeTop("Browser"));
  ASSERT_TRUE(pMenu);
  EXPECT_TRUE(pList->FillScreen(pMenu.Get()));
  EXPECT_EQ(pMenu->CountItems(), 2u);
  pList->GoToFirstPage();
  EXPECT_TRUE(pList->FillScreen(pMenu.Get()));
  EXPECT_EQ(pMenu->CountItems(), 13u);
  pList->ClearLobbies();
  EXPECT_FALSE(pList->FillScreen(pMenu.Get()));
  EXPECT_EQ(pMenu->CountItems(), 0u);

  // A row's action takes its lobby as the one to join.
  pList->SetLobbyToJoin(pList->GetEntry(12).m_uLobby);
  m_pSeeker->Steam().JoinLobby(0);
  ASSERT_TRUE(onlinetest::RunUntil({m_pSeeker.get()}, [&] { return m_pSeeker->Steam().IsInLobby(); }));
  EXPECT_EQ(m_pSeeker->Steam().GetLobbyID(), pList->GetEntry(12).m_uLobby);
}

TEST_F(SteamLobbyListTest, TheGamesScreenSearchesEveryFiveSecondsAndShowsDotsWhileNothingIsListed) {
  m_pSeeker->Use();
  CurrentGamesScreen_PC::ScreenStackPush();
  Run(1);
  auto* pScreen = dynamic_cast<CurrentGamesScreen_PC*>(m_pManager->GetActiveScreen());
  ASSERT_NE(pScreen, nullptr);
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  ASSERT_NE(pBrowser, nullptr);
  EXPECT_TRUE(pScreen->IsSearchingShown());
  // No open game: the dots grow every two seconds and wrap after five.
  std::vector<uint32_t> dots;
  for (int s = 0; s < 7; ++s) {
    Steps((int)(CurrentGamesScreen_PC::kDotsMs / 16) + 1);
    dots.push_back(pScreen->GetDots());
  }
  EXPECT_EQ(dots, std::vector<uint32_t>({1, 2, 3, 4, 5, 0, 1}));
  EXPECT_TRUE(pScreen->IsSearchingShown());
  EXPECT_FALSE(pBrowser->IsRefreshing());

  // Two games open: the next search lists them and the text goes.
  HostLobbies(2, NetSteam::kStyle_JustForFun);
  m_pSeeker->Use();
  Steps((int)(CurrentGamesScreen_PC::kRefreshMs / 16) + 40);
  EXPECT_FALSE(pScreen->IsSearchingShown());
  ASSERT_NE(pScreen->GetResults(), nullptr);
  EXPECT_EQ(pScreen->GetResults()->CountItems(), 3u);

  // A new distance empties the list at once and searches sooner.
  const uint32_t before = pScreen->GetRefreshTimer();
  pScreen->DistanceChoice() = 0;
  pScreen->OnFilterDistChange();
  EXPECT_EQ(g_eDistanceFilter, 1);
  EXPECT_EQ(pScreen->GetRefreshTimer(), before + CurrentGamesScreen_PC::kDistanceHeadStartMs);
  EXPECT_EQ(pScreen->GetResults()->CountItems(), 0u);

  // Leaving destroys the browser.
  m_pManager->ScreenStackPop();
  Run(2);
  EXPECT_EQ(SteamLobbyList::c_pInstance, nullptr);
}

// The games listed are browsed and joined by the keys: the cursor starts on
// the distance, Down takes it to the first game and on down the list, Up
// from the first game goes back to the distance; a search that brings the
// page again keeps the cursor on its game; Return on a game takes it as the
// one to join and goes back to the set-up. Every key goes to the window
// that has the focus and on to its parents, as the front end routes the
// pad.
TEST_F(SteamLobbyListTest, TheGamesListedAreBrowsedAndJoinedByTheKeys) {
  HostLobbies(2, NetSteam::kStyle_JustForFun);
  m_pSeeker->Use();
  CurrentGamesScreen_PC::ScreenStackPush();
  Run(1);
  auto* pScreen = dynamic_cast<CurrentGamesScreen_PC*>(m_pManager->GetActiveScreen());
  ASSERT_NE(pScreen, nullptr);
  ASSERT_NE(pScreen->GetResultsBox(), nullptr);
  ASSERT_NE(pScreen->GetDistanceBox(), nullptr);
  for (int i = 0; i < 2000 && pScreen->IsSearchingShown(); ++i) Steps(1);
  ASSERT_FALSE(pScreen->IsSearchingShown());
  ScrolledMenu* pGames = pScreen->GetResults();
  ASSERT_EQ(pGames->CountItems(), 3u);
  auto focused = [&] { return m_pManager->GetFocusHelper().GetFocusedWindow(); };
  // A key goes to the focused window and on up its parents.
  auto key = [&](void (BaseWindow::*pKey)()) {
    ASSERT_NE(focused(), nullptr);
    for (ZymPtr<BaseWindow> w(focused()); w; w = ZymPtr<BaseWindow>(w->GetParent())) (w.Get()->*pKey)();
    Steps(2);
  };
  EXPECT_TRUE(BaseWindow::HasCursorOver(pScreen->GetDistanceBox()));
  key(&BaseWindow::OnDown);
  EXPECT_TRUE(BaseWindow::HasCursorOver(pScreen->GetResultsBox()));
  EXPECT_EQ(pGames->GetCursor(), 1u);
  key(&BaseWindow::OnDown);
  EXPECT_EQ(pGames->GetCursor(), 2u);
  // The next search fills the page again: the cursor stays on its game.
  Steps((int)(CurrentGamesScreen_PC::kRefreshMs / 16) + 40);
  EXPECT_TRUE(BaseWindow::HasCursorOver(pScreen->GetResultsBox()));
  EXPECT_EQ(pGames->GetCursor(), 2u);
  key(&BaseWindow::OnUp);
  EXPECT_EQ(pGames->GetCursor(), 1u);
  key(&BaseWindow::OnUp);
  EXPECT_TRUE(BaseWindow::HasCursorOver(pScreen->GetDistanceBox()));
  key(&BaseWindow::OnDown);
  key(&BaseWindow::OnDown);
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  ASSERT_NE(pBrowser, nullptr);
  const uint64_t chosen = pBrowser->GetEntry(pBrowser->GetFirst() + 1).m_uLobby;
  key(&BaseWindow::OnCross);
  Run(2);
  EXPECT_EQ(SteamLobbyList::c_pInstance, nullptr);
  EXPECT_NE(m_pManager->GetActiveScreen(), pScreen);
  // The lobby found is the one chosen: joining it enters that lobby.
  m_pSeeker->Steam().JoinLobby(0);
  ASSERT_TRUE(onlinetest::RunUntil({m_pSeeker.get()}, [&] { return m_pSeeker->Steam().IsInLobby(); }));
  EXPECT_EQ(m_pSeeker->Steam().GetLobbyID(), chosen);
}

}  // namespace
