// The board snapshot slots: the profile screens' download of the four
// snapshot files through the online area and the slot list on them (empty
// slots read "Net.Txt.Empty" and do nothing), the stored title read only
// when terminated within the file, and a save that the storage refuses
// ending in its error and popping the save screen.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "XBase/ZymClock.h"
#include "frontend/ScreenStack.h"
#include "game/net/ScriptedLobby.h"
#include "match/WiFiStats.h"
#include "net/hAccount.h"
#include "net/hGamer.h"
#include "net/hStatsViewer.h"
#include "net/net.h"
#include "net/tGamer.h"
#include "net/tStatsViewer.h"
#include "net/tStorage.h"
#include "online/OnlineScreensService.h"
#include "online/WiFiBoardSnapshotLoadScreen.h"
#include "online/WiFiBoardSnapshotSaveScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "social/UserProfileUtils.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace boardtest {
namespace {

uint32_t& SlotsNow() {
  static uint32_t s_now = 900000;
  return s_now;
}
uint32_t SlotsReadNow() { return SlotsNow(); }

// The save screen is made by its opener, who hands it the snapshot.
class SaveDescriptor final : public ScreenStack {
 public:
  explicit SaveDescriptor(std::vector<uint8_t> bytes) : ScreenStack("Board SnapshotSave"), m_bytes(std::move(bytes)) {}
  void Create() override {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WiFiBoardSnapshotSaveScreen);
    ZymPtr<WiFiBoardSnapshotSaveScreen> pScreen(
        pObject ? ZymFromPrimaryInterface<WiFiBoardSnapshotSaveScreen>(pObject.Get()) : nullptr);
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(pScreen->SetSnapshot(m_bytes.data(), uint32_t(m_bytes.size())));
    pScreen->Initialize();
    TaskMan::c_pTheInstance->AddChild(FrontendMan::c_pTheInstance, pScreen.Get());
    TaskMan::c_pTheInstance->m_bTreeChanged = 1;
  }

 private:
  std::vector<uint8_t> m_bytes;
};

class SnapshotSlotsTest : public BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    SlotsNow() += 100000;
    ZymSetClockSource(&SlotsReadNow);
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    for (int i = 0; i < 64 && !net::matron.Get()->IsInState(net::tTask::kState_Open); ++i) net::Update();
    net::hAccount account;
    net::hString name;
    name.Init("Golfer");
    account.Init(name, net::hString());
    account.SignIn();
    net::gamer.Init(account);
    for (int i = 0; i < 64 && !net::gamer.IsSignedIn(); ++i) {
      SlotsNow() += 100;
      net::Update();
    }
    ASSERT_TRUE(net::gamer.IsSignedIn());
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(WiFiBoardSnapshotSaveScreen::kAlert);
    while (m_pManager && m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    net::Shutdown();
    for (int i = 0; i < 256 && !net::matron.IsDead(); ++i) net::Update();
    net::Update();
    g_LobbyService.Register(nullptr);
    ZymSetClockSource(nullptr);
    BoardsFixture::TearDown();
  }
  // The gamer's storage once it is open, the slots' clock stepped on
  // meanwhile; null when it never opens.
  static net::tStorage* OpenStorage(net::hGamer& gamer) {
    net::tStorage* pStorage = gamer.Get() ? gamer.Get()->GetStorage() : nullptr;
    for (int i = 0; i < 64 && !(pStorage && pStorage->IsInState(net::tTask::kState_Open)); ++i) {
      SlotsNow() += 100;
      net::Update();
      pStorage = gamer.Get() ? gamer.Get()->GetStorage() : nullptr;
    }
    return pStorage;
  }
  // Downloads the snapshots of the gamer the number names, to the end, and
  // opens the slots screen: its list, or null when the download does not
  // start or no list shows.
  ScrolledMenu* DownloadAndOpenSlots(uint64_t gamer) {
    OnlineScreensService& service = OnlineScreensService::Instance();
    if (!service.StartBoardSnapshotDownloads(gamer)) {
      ADD_FAILURE() << "the snapshot download did not start";
      return nullptr;
    }
    for (int i = 0; i < 8 && service.AreBoardSnapshotDownloadsBusy(); ++i) net::Update();
    EXPECT_FALSE(service.AreBoardSnapshotDownloadsBusy());
    service.PushBoardSnapshotScreen();
    m_pManager->ScreenStackForceTransition();
    Drain();
    return MenuOf(WiFiBoardSnapshotLoadScreen::kListName);
  }
  static std::vector<std::string> Labels(ScrolledMenu* pMenu) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TextMenuItem*>(pMenu->GetItem(i));
      texts.push_back(p ? p->GetTextKey().c_str() : "?");
    }
    return texts;
  }

  nettest::ScriptedLobby m_lobby;
};

TEST(BoardSnapshotTitle, IsReadOnlyWhenTerminatedWithinTheFile) {
  struct Case {
    std::string bytes;
    const char* title;
  };
  const Case cases[] = {{std::string("GAMEWeekly\0rest", 15), "Weekly"}, {std::string("CLAN\0", 5), ""},
                        {std::string("CLANReds\0", 9), "Reds"},          {"GAMEOpen", ""},
                        {std::string("gameWeekly\0", 11), ""},           {"GAM", ""}};
  for (const Case& c : cases)
    EXPECT_STREQ(WiFiBoardSnapshotLoadScreen::StoredTitle(c.bytes.data(), uint32_t(c.bytes.size())).c_str(), c.title)
        << c.bytes;
  EXPECT_TRUE(WiFiBoardSnapshotLoadScreen::StoredTitle(nullptr, 10).IsEmpty());
}

TEST_F(SnapshotSlotsTest, TheProfileDownloadListsFourEmptySlotsThatDoNothing) {
  OnlineScreensService& service = OnlineScreensService::Instance();
  EXPECT_FALSE(service.StartBoardSnapshotDownloads(0));
  ASSERT_TRUE(service.StartBoardSnapshotDownloads(net::gamer.GetId()));
  EXPECT_FALSE(service.AreBoardSnapshotDownloadsBusy());
  service.PushBoardSnapshotScreen();
  m_pManager->ScreenStackForceTransition();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Board SnapshotLoad"}));
  ScrolledMenu* pMenu = MenuOf(WiFiBoardSnapshotLoadScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_EQ(Labels(pMenu), std::vector<std::string>(4, "Net.Txt.Empty"));
  Press(pMenu, 2);
  m_pManager->ScreenStackForceTransition();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Board SnapshotLoad"}));
  Circle(m_pManager->GetActiveScreen()->GetRootWindow()->FindChild(WiFiBoardSnapshotLoadScreen::kListName));
  EXPECT_TRUE(Stack().empty());
}

// A profile view hands over the number under which it holds the gamer it
// shows: the slots list that gamer's snapshots, not the signed-in gamer's,
// and a number no view holds starts nothing.
TEST_F(SnapshotSlotsTest, AProfileViewDownloadsTheSnapshotsOfTheGamerItShows) {
  LoadTexts({{"FEText.Month7", "July"}, {"Net.Txt.Empty", "Empty"}});
  net::hAccount account;
  net::hString sueName;
  sueName.Init("Sue");
  account.Init(sueName, net::hString());
  net::hGamer sue;
  sue.Init(account);
  net::tStorage* pStorage = OpenStorage(sue);
  ASSERT_NE(pStorage, nullptr);
  const std::vector<uint8_t> bytes = GameSnapshot("Cup", {{1, "Sue", 90}, {2, "Golfer", 80}});
  net::hString name;
  name.Init("public:\\scoreboard2.dat");
  // 4 July 2022, noon UTC.
  ASSERT_TRUE(pStorage->Stock(name, 9, bytes.data(), uint32_t(bytes.size()), 1656936000u));
  const uint64_t view = UserProfileUtils::HoldViewedGamer(sue);

  EXPECT_FALSE(OnlineScreensService::Instance().StartBoardSnapshotDownloads(view + 100));
  ScrolledMenu* pMenu = DownloadAndOpenSlots(view);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Labels(pMenu), (std::vector<std::string>{"Empty", "Empty", "Cup - 4 July 2022", "Empty"}));

  UserProfileUtils::ReleaseViewedGamer(view);
  for (int i = 0; i < 256 && !sue.IsDead(); ++i) net::Update();
  sue.Done();
}

// The profile screens' statistics summary: a viewer of the all-gamers
// board of the permanent period over the one name of the gamer, the
// signed-in gamer named by its id; a number naming no gamer starts none.
TEST_F(SnapshotSlotsTest, TheStatisticsSummaryViewsTheAllGamersBoardForTheOneGamer) {
  OnlineScreensService& service = OnlineScreensService::Instance();
  const net::hStatsViewer before = service.GetSummaryViewer();
  EXPECT_FALSE(service.StartStatsSummary(0));
  EXPECT_FALSE(service.StartStatsSummary(net::gamer.GetId() + 1));
  EXPECT_EQ(service.GetSummaryViewer().Get(), before.Get());
  ASSERT_TRUE(service.StartStatsSummary(net::gamer.GetId()));
  const net::hStatsViewer& viewer = service.GetSummaryViewer();
  ASSERT_TRUE(viewer.IsValid());
  const int64_t board = WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Permanent);
  ASSERT_GT(board, 0);
  EXPECT_EQ(viewer.Get()->GetBoard(), uint64_t(board));
  EXPECT_EQ(viewer.Get()->GetArgument(), 1);
  EXPECT_EQ(viewer.Get()->GetFirstRank(), 0u);
  // The fetch runs on the network layer's updates and ends with no rows,
  // as no server answers here.
  for (int i = 0; i < 16 && viewer.IsBusy(); ++i) net::Update();
  EXPECT_FALSE(viewer.IsBusy());
  EXPECT_EQ(viewer.Get()->GetCount(), 0);
  service.ReleaseHandles();
  EXPECT_FALSE(service.GetSummaryViewer().IsValid());
}

TEST_F(SnapshotSlotsTest, AStoredSnapshotIsLabelledAndShownWithTheCursorOnTheGamersLastRow) {
  LoadTexts({{"FEText.Month3", "March"}, {"Net.Txt.Empty", "Empty"}});
  net::tStorage* pStorage = OpenStorage(net::gamer);
  ASSERT_NE(pStorage, nullptr);
  std::vector<SnapRow> rows;
  const char* names[] = {"Ann", "golfer", "Cy", "GOLFER", "Ed"};
  for (int i = 0; i < 5; ++i) rows.push_back({i + 1, names[i], 100 - i});
  const std::vector<uint8_t> bytes = GameSnapshot("Weekly", rows);
  net::hString name;
  name.Init("public:\\scoreboard1.dat");
  // 14 March 2021, noon UTC.
  ASSERT_TRUE(pStorage->Stock(name, 7, bytes.data(), uint32_t(bytes.size()), 1615723200u));

  ScrolledMenu* pMenu = DownloadAndOpenSlots(net::gamer.GetId());
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Labels(pMenu), (std::vector<std::string>{"Empty", "Weekly - 14 March 2021", "Empty", "Empty"}));
  Press(pMenu, 1);
  m_pManager->ScreenStackForceTransition();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"Board SnapshotLoad", "Board SnapshotView"}));
  ScrolledMenu* pView = MenuOf(WiFiBoardSnapshotViewScreen::kListName);
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->CountItems(), 10u);
  // The last row naming the signed-in gamer, case ignored.
  EXPECT_EQ(pView->GetCursor(), 3u);
}

TEST_F(SnapshotSlotsTest, ASaveTheStorageRefusesEndsInItsErrorAndLeaves) {
  m_pManager->ScreenStackPush(new SaveDescriptor(GameSnapshot("Mine", {{1, "Golfer", 10}})));
  m_pManager->ScreenStackForceTransition();
  Drain();
  auto* p = dynamic_cast<WiFiBoardSnapshotSaveScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiBoardSnapshotSaveScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Labels(pMenu), std::vector<std::string>(4, "Net.Txt.Empty"));
  Press(pMenu, 1);
  EXPECT_EQ(p->GetSlot(), 1u);
  EXPECT_EQ(AlertText(), "WiFi.Pen.Usnapshot");
  // Slot choices are refused while a step runs.
  Press(pMenu, 3);
  EXPECT_EQ(p->GetSlot(), 1u);
  for (int i = 0; i < 4; ++i) p->LogicUpdate(16);
  EXPECT_EQ(AlertId(), WiFiBoardSnapshotSaveScreen::kAlert);
  EXPECT_EQ(AlertText(), "WiFi.Err.Usnapshot");
  EXPECT_EQ(AlertCount(), 1);
  Answer(1);
  p->LogicUpdate(16);
  Drain();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(AlertCount(), 0);
}

TEST(BoardSnapshotSave, RefusesASnapshotLargerThanItsBuffer) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WiFiBoardSnapshotSaveScreen);
  ZymPtr<WiFiBoardSnapshotSaveScreen> p(pObject ? ZymFromPrimaryInterface<WiFiBoardSnapshotSaveScreen>(pObject.Get())
                                                : nullptr);
  if (!p) GTEST_SKIP() << "the class is registered by the game's start-up";
  const std::vector<uint8_t> big(WiFiBoardSnapshotSaveScreen::kMaxSize + 1, 'x');
  EXPECT_FALSE(p->SetSnapshot(big.data(), uint32_t(big.size())));
  EXPECT_TRUE(p->SetSnapshot(big.data(), WiFiBoardSnapshotSaveScreen::kMaxSize));
}

}  // namespace
}  // namespace boardtest
