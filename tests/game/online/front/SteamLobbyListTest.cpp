// The lobby browser's data source against the in-process hub: thirteen
// hosts publish public player matches (and one a ranked match, which is not
// listed); the search keeps them with the data their hosts publish and
// pages them twelve and one; paging past either end changes nothing; a
// second refresh while one runs is ignored; the page fills a menu with a
// title row and one row per lobby; a row's action takes the lobby as the
// one to join. On the games screen the games are browsed and joined by the
// keys, and paged by its five page meshes.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TestDataPaths.h"
#include "frontend/BaseWindow.h"
#include "frontend/FrontendMan.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/CurrentGamesScreen_PC.h"
#include "online/SteamLobbyList.h"
#include "shell/api/ApplicationFallback.h"
#include "widgets/FrontEndParserMan.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/MenusService.h"
#include "widgets/MeshMenuItem.h"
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
  void HostLobbies(int count, NetSteam::GameStyleEnum style, NetSteam::SchemeModeEnum scheme = NetSteam::kScheme_Pro) {
    for (int i = 0; i < count; ++i) {
      const std::string name = "host" + std::to_string(m_Hosts.size());
      m_Hosts.push_back(std::make_unique<onlinetest::Peer>(*m_Online.hub, name.c_str()));
      onlinetest::Peer& host = *m_Hosts.back();
      host.Steam().SetGameStyle(style);
      host.Steam().SetSchemeMode(scheme);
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

// A host publishes its settings as a text key, which can be longer than the
// entry's field: the list keeps the key's text, never a cut key that it
// would show as it is ("FEText.CustomMa"). A text that is no key of the
// table is kept as it is, cut to the field.
TEST_F(SteamLobbyListTest, TheSettingsColumnKeepsTheTextOfTheKeyTheHostPublished) {
  LoadTexts({{"FEText.CustomMatch", "Custom Match"}, {"FEText.Pro", "Pro"}});
  const struct {
    const char* published;
    const char* kept;
  } cases[] = {
      {"FEText.CustomMatch", "Custom Match"},
      {"FEText.Pro", "Pro"},
      {"Full plobage", "Full plobage"},
      {"A scheme name far longer than the field", "A scheme name f"},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    SteamLobbyList::Entry entry;
    SteamLobbyList::TakeLobbyData(entry, "alice", c.published, "1", "2");
    EXPECT_STREQ(entry.m_szSettings, c.kept) << (c.published ? c.published : "(null)");
    EXPECT_STREQ(entry.m_szName, "alice");
  }
  // Through the hub: a custom match's host is listed as "Custom Match".
  HostLobbies(1, NetSteam::kStyle_JustForFun, NetSteam::kScheme_Custom);
  m_pSeeker->Use();
  SteamLobbyList* pList = SteamLobbyList::SpawnInstance();
  ASSERT_NE(pList, nullptr);
  pList->Refresh();
  ASSERT_TRUE(Settle(*pList));
  ASSERT_EQ(pList->GetCount(), 1u);
  EXPECT_STREQ(pList->GetEntry(0).m_szSettings, "Custom Match");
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

// The menus as the game answers them, with the games screen's layout read
// from the data folder as the widgets' parser reads it from the packed text
// data.
class GamesLayout : public IMenus {
 public:
  void LoadMenuTweaks() override { Menus().LoadMenuTweaks(); }
  TaskObject* ShowPopupWindow(const char* pName, const char* pText, TaskObject* pOwner) override {
    return Menus().ShowPopupWindow(pName, pText, pOwner);
  }
  void ClosePopupWindow(const char* pName, TaskObject* pOwner, TaskObject* pWindow) override {
    Menus().ClosePopupWindow(pName, pOwner, pWindow);
  }
  uint32_t GetNumActivePopUps() override { return Menus().GetNumActivePopUps(); }
  BaseWindow* GetOnScreenKeyboard() override { return Menus().GetOnScreenKeyboard(); }
  bool IsNavigableMenuItem(BaseWindow* pWindow) override { return Menus().IsNavigableMenuItem(pWindow); }
  bool GiveInputToModalLocationBox(uint32_t time, uint32_t mask, uint32_t flags) override {
    return Menus().GiveInputToModalLocationBox(time, mask, flags);
  }
  void ShowPrompt(const char* pIdentifier, const XString& text, const XString& positive1, const XString& positive2,
                  const XString& negative, const ZymPtr<FrontEndCallback>& pPositive1,
                  const ZymPtr<FrontEndCallback>& pPositive2, const ZymPtr<FrontEndCallback>& pNegative) override {
    Menus().ShowPrompt(pIdentifier, text, positive1, positive2, negative, pPositive1, pPositive2, pNegative);
  }
  void OnClosePrompt() override { Menus().OnClosePrompt(); }
  bool ParseLayoutFile(int32_t file, BaseScreen* pScreen) override {
    if (file != CurrentGamesScreen_PC::kLayoutFileIndex) return Menus().ParseLayoutFile(file, pScreen);
    std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/FrontEnd/CurrentGames.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FrontEndParserMan::ParseBuffer(text.data(), uint32_t(text.size()),
                                          pScreen ? pScreen->GetRootWindow() : nullptr, pScreen, "CurrentGames");
  }

 private:
  static IMenus& Menus() { return MenusService::Instance(); }
};

// The application's cameras as a screen asks for them: the calls counted.
class CountingCameras : public ApplicationFallback {
 public:
  void SetupCameras() override { ++m_uSetups; }
  void RefreshCameras() override { ++m_uRefreshes; }
  uint32_t m_uSetups = 0, m_uRefreshes = 0;
};

// The five page meshes stand in the layout's grid "DVDMenu", each a mesh
// item of its own mesh under a 20 x 20 hot area (30 apart, centred on the
// grid); the cursor over a hot area or an item plays its mesh's clip "anim"
// and no other's; a select on an item or its hot area pages the list as its
// name says, "Home" nowhere. The screen refreshes the cameras once built.
TEST_F(SteamLobbyListTest, TheFivePageMeshesPageTheGamesAndSwellUnderThePointer) {
  const char* const kNames[CurrentGamesScreen_PC::kNumNavMeshes] = {"Begining", "Previous", "Home", "Next", "Last"};
  for (const char* pName : kNames) LoadMesh(pName, {{"still", 1.0f}, {"anim", 0.3f}});
  CountingCameras cameras;
  ScopedGameInterface<IApplication> useCameras(g_App, &cameras);
  GamesLayout layout;
  ScopedGameInterface<IMenus> useLayout(g_Menus, &layout);
  HostLobbies(13, NetSteam::kStyle_JustForFun);
  m_pSeeker->Use();
  CurrentGamesScreen_PC::ScreenStackPush();
  Run(1);
  auto* pScreen = dynamic_cast<CurrentGamesScreen_PC*>(m_pManager->GetActiveScreen());
  ASSERT_NE(pScreen, nullptr);
  EXPECT_EQ(cameras.m_uRefreshes, 1u);
  GridBox* pNav = pScreen->GetNavigation();
  ASSERT_NE(pNav, nullptr);
  EXPECT_STREQ(pNav->GetIdentifier().c_str(), "DVDMenu");
  GridMenu* pGrid = pNav->GetMenu();
  ASSERT_NE(pGrid, nullptr);
  ASSERT_EQ(pGrid->GetItemCount(), CurrentGamesScreen_PC::kNumNavMeshes);
  std::vector<BaseWindow*> hot(CurrentGamesScreen_PC::kNumNavMeshes, nullptr);
  for (uint32_t c = 0; c < pNav->GetChildCount(); ++c)
    if (BaseWindow* pChild = pNav->GetChild(c))
      for (uint32_t i = 0; i < CurrentGamesScreen_PC::kNumNavMeshes; ++i)
        if (pChild->GetIdentifier() == kNames[i]) hot[i] = pChild;
  for (uint32_t i = 0; i < CurrentGamesScreen_PC::kNumNavMeshes; ++i) {
    SCOPED_TRACE(kNames[i]);
    auto* pItem = dynamic_cast<MeshMenuItem*>(pGrid->GetItem(i));
    ASSERT_NE(pItem, nullptr);
    EXPECT_STREQ(pItem->GetIdentifier().c_str(), kNames[i]);
    ASSERT_NE(pScreen->GetNavMesh(i), nullptr);
    EXPECT_EQ(pItem->GetMesh(), pScreen->GetNavMesh(i));
    ASSERT_NE(hot[i], nullptr);
    EXPECT_EQ(hot[i]->RelativePosition().x, 30.0f * (float)i - 60.0f);
    EXPECT_EQ(hot[i]->RelativePosition().y, 4.0f);
    EXPECT_EQ(hot[i]->GetSize().x, 20.0f);
    EXPECT_EQ(hot[i]->GetSize().y, 20.0f);
  }

  // The pointer over a hot area: its own mesh's clip plays, no other's.
  auto weight = [&](uint32_t i) {
    XMeshInstance* pMesh = pScreen->GetNavMesh(i);
    uint32_t clip = 0;
    if (!pMesh || pMesh->GetAnimIndex("anim", clip) != ZYM_OK || !pMesh->GetAnimInstance()) return -1.0f;
    return pMesh->GetAnimInstance()->GetClipState(clip).m_fWeight;
  };
  for (uint32_t i = 0; i < CurrentGamesScreen_PC::kNumNavMeshes; ++i) EXPECT_EQ(weight(i), 0.0f) << kNames[i];
  hot[3]->OnCursorOver();
  Run(1);
  for (uint32_t i = 0; i < CurrentGamesScreen_PC::kNumNavMeshes; ++i)
    EXPECT_EQ(weight(i) > 0.0f, i == 3) << kNames[i] << " " << weight(i);
  // The cursor over an item (the pointer finds the item first, the keys
  // move over the items): its mesh swells too.
  pGrid->GetItem(1)->OnCursorOver();
  Run(1);
  for (uint32_t i = 0; i < CurrentGamesScreen_PC::kNumNavMeshes; ++i)
    EXPECT_EQ(weight(i) > 0.0f, i == 1 || i == 3) << kNames[i] << " " << weight(i);

  // Thirteen games make two pages; each select pages as its name says.
  for (int i = 0; i < 2000 && pScreen->IsSearchingShown(); ++i) Steps(1);
  ASSERT_FALSE(pScreen->IsSearchingShown());
  SteamLobbyList* pBrowser = SteamLobbyList::c_pInstance;
  ASSERT_NE(pBrowser, nullptr);
  ASSERT_EQ(pBrowser->GetCount(), 13u);
  struct Select {
    BaseWindow* pWindow;
    uint32_t page;
  };
  const Select selects[] = {{hot[3], 2},
                            {hot[2], 2},
                            {hot[1], 1},
                            {hot[4], 2},
                            {hot[0], 1},
                            {pGrid->GetItem(4), 2},
                            {pGrid->GetItem(2), 2},
                            {pGrid->GetItem(0), 1}};
  for (const Select& s : selects) {
    SCOPED_TRACE(s.pWindow->GetIdentifier().c_str());
    s.pWindow->OnCross();
    Steps(2);
    EXPECT_EQ(pBrowser->GetPage(), s.page);
  }
}

}  // namespace
