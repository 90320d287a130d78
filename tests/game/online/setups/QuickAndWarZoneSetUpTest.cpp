// The quick and war-zone set-ups over the network layer and a scripted
// lobby. Quick: Start searches at once, a dead session is retried until
// back on the searching alert gives up, and a live one leads to the lobby
// of the match type; its clean-up closes all three alerts and a network
// error restarts the front end. War zone: Start waits for the answer, three
// failed searches offer to host, the hosted lobby has one public slot, the
// war-zone theme and a scheme picked by the clock; a new-player message
// naming this gamer joins only when the session's host sent it.
#include "SetUpsTestSupport.h"
#include "XBase/ZymClock.h"
#include "net/SessionMessages.h"
#include "net/hAccount.h"
#include "net/hString.h"
#include "net/tFinder.h"
#include "net/tMatch.h"
#include "net/tSession.h"
#include "online/QuickMatchSetUp.h"
#include "online/WarZoneMatchSetUp.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace setuptest {
namespace {

// Drives the quick and war-zone forms frame by frame: a test pushes the screen, presses a row by
// its identifier, answers the alert on top and pumps the network layer until an alert, a step or
// the screen stack shows the outcome. The fixture's scripted lobby plays the remote side; tests
// change its fields to let a creation go through or a message arrive. Teams and schemes go into
// the profile before the screen is pushed. This clock value serves the joining test alone, which
// moves it by hand.
uint32_t g_now = 0;
uint32_t TestClock() { return g_now; }

class NetSetUpTest : public SetUpsFixture {
 protected:
  // Drains after the push and then asks for the active screen. The result may be null, so tests
  // that use the screen assert on it first.
  template <class T>
  ZymPtr<T> Push() {
    T::ScreenStackPush();
    Drain();
    return ZymPtr<T>(Active<T>());
  }
  // Finds the row by identifier, so a test does not depend on the menu's order. A missing list,
  // menu or row ends in a non-fatal failure, and the test goes on.
  void PressRow(XboxLiveMatchSetUp* p, const char* pId) {
    ScrolledMenu* pMenu = p->GetList() ? p->GetList()->pMenu() : nullptr;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i)
      if (std::string(pMenu->GetItem(i)->GetIdentifier().c_str()) == pId) return Press(pMenu, i);
    ADD_FAILURE() << "no row " << pId;
  }
  // Checks the condition before each step, so one that already holds costs no step, and once more
  // after the loop, so one met by the last step still counts. The condition may run again after it
  // has held and must give the same answer.
  template <class F>
  bool StepUntil(BaseScreen* p, F done, int count = 40) {
    for (int i = 0; i < count && !done(); ++i) NetStep(p);
    return done();
  }
  bool OnStack(const char* pName) const {
    for (const std::string& s : Stack())
      if (s == pName) return true;
    return false;
  }
  // An open session of the lobby this machine is in.
  void OpenSession() {
    net::Startup(1);
    net::session.Init(false);
    for (int i = 0; i < 64 && !net::session.Get()->IsInState(net::tTask::kState_Open); ++i) net::Update();
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(net::session.Get()->IsInState(net::tTask::kState_Open));
  }
};

using QuickTest = NetSetUpTest;
using WarZoneTest = NetSetUpTest;

TEST_F(QuickTest, StartSearchesAtOnceAndBackOnTheSearchingAlertGivesUp) {
  AddTeam({"Alpha", 0});
  ZymPtr<QuickMatchSetUp> p = Push<QuickMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  EXPECT_EQ(TopAlertText(), "WiFi.Req.Search");
  // No answer is given here: a single step moves on from the question to the search. The count of
  // 1 below shows that the first alert was closed and not merely covered.
  NetStep(p.Get());
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  EXPECT_EQ(AlertCount(), 1);
  // No session comes alive: the search goes on.
  NetStep(p.Get(), 12);
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  EXPECT_NE(p->GetStep(), &QuickMatchSetUp::Update_Idle);
  Answer(2);
  NetStep(p.Get());
  EXPECT_EQ(p->GetStep(), &QuickMatchSetUp::Update_Idle);
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(net::session.IsValid());
  // Further steps must not take the search up again.
  NetStep(p.Get(), 3);
  EXPECT_EQ(p->GetStep(), &QuickMatchSetUp::Update_Idle);
  EXPECT_TRUE(OnStack("QuickMatchSetUp"));
}

TEST_F(QuickTest, ALiveSessionLeadsToTheLobbyOfTheMatchType) {
  AddTeam({"Alpha", 0});
  struct Case {
    uint32_t type;
    const char* lobby;
    const char* other;
  };
  for (const Case& c : {Case{0, "WifiRankedLobbyScreen", "WifiPlayerLobbyScreen"},
                        Case{1, "WifiPlayerLobbyScreen", "WifiRankedLobbyScreen"}}) {
    SCOPED_TRACE(c.type);
    while (m_pManager->GetStackSize() > 0) m_pManager->ScreenStackPop();
    Drain();
    ZymPtr<QuickMatchSetUp> p = Push<QuickMatchSetUp>();
    ASSERT_TRUE(p);
    // The session is already open when Start is pressed, so the search meets a live one within the
    // 12 steps allowed below.
    OpenSession();
    p->SetMatchType(c.type);
    PressRow(p.Get(), "Start");
    ASSERT_TRUE(StepUntil(
        p.Get(), [&] { return !OnStack("QuickMatchSetUp"); }, 12));
    ASSERT_FALSE(Stack().empty());
    EXPECT_EQ(Stack().back(), c.lobby);
    EXPECT_FALSE(OnStack(c.other));
    EXPECT_EQ(AlertCount(), 0);
    // Kill only takes effect over later updates. The next case opens the session again, so this
    // one must be dead before Done.
    net::session.Kill();
    for (int i = 0; i < 16 && !net::session.IsDead(); ++i) net::Update();
    net::session.Done();
  }
}

TEST_F(QuickTest, CleanUpHidesAllThreeAlertsAndANetworkErrorRestartsTheFrontEnd) {
  AddTeam({"Alpha", 0});
  {
    ZymPtr<QuickMatchSetUp> p = Push<QuickMatchSetUp>();
    ASSERT_TRUE(p);
    // Raised by hand under the three identifiers, with no search running, so only the screen's
    // removal can close them.
    for (const char* pId : {"wfhsus", "cmsu", "wffgs"})
      GenericScreen::ShowAlertEx(pId, "x", "FEText.Yes", "FEText.No", nullptr, nullptr, true);
    ASSERT_EQ(AlertCount(), 3);
    m_pManager->ScreenStackPop();
    Drain();
    EXPECT_EQ(AlertCount(), 0);
    // Even with none shown.
    p = Push<QuickMatchSetUp>();
    m_pManager->ScreenStackPop();
    Drain();
    EXPECT_EQ(AlertCount(), 0);
  }
  // A value other than 0, so that the reset to 0 checked at the end is visible.
  m_pData->SetReturnScreen(4);
  ZymPtr<QuickMatchSetUp> p = Push<QuickMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  NetStep(p.Get());
  ASSERT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  NetStep(p.Get(), 2);
  EXPECT_TRUE(p->IsErrorShown());
  EXPECT_FALSE(GenericScreen::IsInStack("wffgs"));
  EXPECT_TRUE(OnStack("QuickMatchSetUp"));
  // The form stays on the stack while the error stands and leaves on the first step after it is
  // cleared.
  WiFiError::Reset();
  NetStep(p.Get());
  EXPECT_FALSE(OnStack("QuickMatchSetUp"));
  EXPECT_EQ(m_pData->GetReturnScreen(), 0u);
  EXPECT_TRUE(AttractScreen::g_skip);
}

TEST_F(WarZoneTest, ThreeFailedSearchesOfferToHostAWarZoneLobbyWithOnePublicSlot) {
  AddTeam({"Alpha", 0});
  // Three of the five titles count: WarZone, WarZone1 and WarZoneNight, the last although it comes
  // from the player's profile. "FEText.War" is too short to match the key, and "FEText.Pro"
  // differs from it.
  for (const SchemeRow& row :
       {SchemeRow{"FEText.Pro", 0, kDataSource_Default}, SchemeRow{"FEText.WarZone", 0, kDataSource_Default},
        SchemeRow{"FEText.WarZone1", 0, kDataSource_Default}, SchemeRow{"FEText.War", 0, kDataSource_Default},
        SchemeRow{"FEText.WarZoneNight", 0, kDataSource_Profile}})
    AddScheme(row);
  ZymPtr<WarZoneMatchSetUp> p = Push<WarZoneMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  NetStep(p.Get(), 3);
  // The question waits for the player.
  EXPECT_EQ(TopAlertText(), "WiFi.Req.Search");
  Answer(1);
  NetStep(p.Get());
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Req.Host"; }));
  EXPECT_EQ(p->GetAttempts(), 2u);
  EXPECT_EQ(AlertCount(), 1);
  Answer(1);
  NetStep(p.Get());
  // Read straight after the step that picked the scheme, since later steps move the clock. With
  // three schemes a clock of 100 would pick index 1, as 100 % 3 is 1.
  const uint32_t clock = m_uTime;
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.StartLobby");
  // Every title that begins with the war-zone key.
  ASSERT_EQ(p->GetWarZoneSchemeCount(), 3u);
  EXPECT_EQ(p->GetChosenScheme(), clock % 3);
  const std::string chosen = p->GetWarZoneScheme(p->GetChosenScheme())->GetTitle()->GetName().c_str();
  ASSERT_TRUE(StepUntil(p.Get(), [&] { return m_Lobby.m_created == 1; }));
  EXPECT_EQ(net::finder.Get()->GetSetup()->GetOpenPubSlots(), 1);
  EXPECT_EQ(net::finder.Get()->GetSetup()->GetOpenPriSlots(), 0);
  EXPECT_EQ(std::string(CommonGameData::GetScheme()->GetTitle()->GetName().c_str()), chosen);
  EXPECT_EQ(g_uRopeRaceFannyLevel, WiFiData::kNoRopeRace);
  // The screen has asked for its lobby, which left the field at 1. The test now answers for the
  // service, marking the lobby both created and entered, and only then is the form expected to go.
  m_Lobby.m_created = 2;
  m_Lobby.m_entered = 2;
  ASSERT_TRUE(StepUntil(p.Get(), [&] { return !OnStack("WarZoneMatchSetUp"); }));
  ASSERT_FALSE(Stack().empty());
  EXPECT_EQ(Stack().back(), "WifiRankedLobbyScreen");
  EXPECT_EQ(m_pData->GetGameData().m_nTheme, 5u);
}

TEST_F(WarZoneTest, HostingWithoutAWarZoneSchemeIsReportedAndLeavesTheFormUsable) {
  AddTeam({"Alpha", 0});
  // The profile's only scheme does not match, so hosting has to stop before a lobby is requested;
  // m_created still being 0 below proves it.
  AddScheme({"FEText.Pro", 0, kDataSource_Default});
  ZymPtr<WarZoneMatchSetUp> p = Push<WarZoneMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  Answer(1);
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Req.Host"; }));
  Answer(1);
  ASSERT_TRUE(StepUntil(
      p.Get(), [] { return TopAlertText() == "WiFi.Err.StartLobby"; }, 4));
  EXPECT_EQ(AlertCount(), 1);
  EXPECT_EQ(m_Lobby.m_created, 0);
  Answer(1);
  NetStep(p.Get());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(p->GetStep(), &WarZoneMatchSetUp::Update_Idle);
  EXPECT_TRUE(OnStack("WarZoneMatchSetUp"));
}

TEST_F(WarZoneTest, AtMost30WarZoneSchemesAreCollected) {
  AddTeam({"Alpha", 0});
  // Two more than the 30 that fit. The temporary string behind c_str() lives until the end of this
  // statement, which covers the whole AddScheme call.
  for (int i = 0; i < 32; ++i) AddScheme({("FEText.WarZone" + std::to_string(i)).c_str(), 0, kDataSource_Default});
  ZymPtr<WarZoneMatchSetUp> p = Push<WarZoneMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  Answer(1);
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Req.Host"; }));
  Answer(1);
  NetStep(p.Get());
  EXPECT_EQ(p->GetWarZoneSchemeCount(), WarZoneMatchSetUp::kMaxWarZoneSchemes);
  EXPECT_LT(p->GetChosenScheme(), WarZoneMatchSetUp::kMaxWarZoneSchemes);
}

TEST_F(WarZoneTest, ANetworkErrorHidesTheAlertsAndTheStepsGoOnAfterwards) {
  AddTeam({"Alpha", 0});
  ZymPtr<WarZoneMatchSetUp> p = Push<WarZoneMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  ASSERT_EQ(TopAlertText(), "WiFi.Req.Search");
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  NetStep(p.Get(), 2);
  EXPECT_FALSE(GenericScreen::IsInStack("cmsu"));
  // The alert is gone but the step has not moved, so the error neither answers the question nor
  // cancels it. Unlike the quick form, this one also stays on the stack once the error is cleared.
  EXPECT_EQ(p->GetStep(), &WarZoneMatchSetUp::Update_Wait_SearchReq);
  WiFiError::Reset();
  NetStep(p.Get());
  EXPECT_TRUE(OnStack("WarZoneMatchSetUp"));
  EXPECT_EQ(p->GetStep(), &WarZoneMatchSetUp::Update_Wait_SearchReq);
}

TEST_F(WarZoneTest, OnlyTheHostsNewPlayerMessageNamingThisGamerJoins) {
  using nettest::kHost;
  using nettest::kPeerA;
  using nettest::kPeerB;
  AddTeam({"Alpha", 0});
  // This machine is a plain member here, so the host's messages come from somebody else.
  m_Lobby.m_bHost = false;
  m_Lobby.m_local = kPeerA;
  m_Lobby.m_members = {kHost, kPeerA, kPeerB};
  // The test's clock carries on from the engine's, never going back.
  g_now = ZymGetSystemTime();
  ZymSetClockSource(&TestClock);
  OpenSession();
  net::hAccount account;
  net::hString name;
  name.Init("ann");
  account.Init(name, net::hString());
  account.SignIn();
  net::gamer.Init(account);
  // The test clock moves only when told to, so each round adds 100 before the update; 64 rounds
  // add 6400 at most.
  for (int i = 0; i < 64 && !net::gamer.IsSignedIn(); ++i) {
    g_now += 100;
    net::Update();
  }
  ASSERT_TRUE(net::gamer.IsSignedIn());
  ASSERT_EQ(net::gamer.GetId(), kPeerA);

  ZymPtr<WarZoneMatchSetUp> p = Push<WarZoneMatchSetUp>();
  ASSERT_TRUE(p);
  PressRow(p.Get(), "Start");
  Answer(1);
  ASSERT_TRUE(StepUntil(
      p.Get(), [&] { return p->GetStep() == &WarZoneMatchSetUp::Update_Wait_Session_2; }, 8));
  // Builds the message as the type byte followed by the 64-bit id, lowest byte first: an id of
  // 0x0102 gives 02, 01 and six zero bytes.
  auto newPlayer = [](uint64_t id) {
    nettest::Bytes bytes{SessionMessages::kType_NewPlayer};
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(id >> (8 * i)));
    return bytes;
  };
  // From another member, naming this gamer; from the host, naming another.
  m_Lobby.m_inbox[kPeerB].push_back(newPlayer(kPeerA));
  m_Lobby.m_inbox[kHost].push_back(newPlayer(kPeerB));
  // Six steps give both messages time to be read, so a form still searching has passed them over.
  NetStep(p.Get(), 6);
  EXPECT_TRUE(OnStack("WarZoneMatchSetUp"));
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  EXPECT_FALSE(OnStack("WifiRankedLobbyScreen"));
  // From the host, naming this gamer.
  m_Lobby.m_inbox[kHost].push_back(newPlayer(kPeerA));
  ASSERT_TRUE(StepUntil(
      p.Get(), [&] { return !OnStack("WarZoneMatchSetUp"); }, 8));
  ASSERT_FALSE(Stack().empty());
  EXPECT_EQ(Stack().back(), "WifiRankedLobbyScreen");
  ASSERT_NE(CommonGameData::GetScheme(), nullptr);
  // No scheme was added to the profile in this test, so the one found here was set up by the join
  // itself.
  EXPECT_EQ(CommonGameData::GetScheme()->GetGameType(), 3);
  EXPECT_EQ(m_pData->GetGameData().m_nTheme, 5u);
  // The clock source outlives the test unless it is put back.
  ZymSetClockSource(nullptr);
}

}  // namespace
}  // namespace setuptest
