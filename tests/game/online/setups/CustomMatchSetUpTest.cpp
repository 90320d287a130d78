// The custom set-up over the network layer and a scripted lobby: a private
// match publishes a lobby at once with one public slot more than the
// players chosen; a ranked or player match searches three times, then
// offers to host with the scheme and game modes of its choice; a lobby that
// cannot be published is reported and leaves the form usable; a network
// error closes the alerts and, once gone, restarts the front end.
#include "SetUpsTestSupport.h"
#include "net/tFinder.h"
#include "net/tMatch.h"
#include "online/CustomMatchSetUp.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace setuptest {
namespace {

using CMSU = CustomMatchSetUp;

// Pushes the custom form on a profile of one team and ten schemes, then steps it frame by frame.
// m_Lobby stands for the lobby: the set-up's request shows as m_created becoming 1, and the test
// writes the answer itself, 2 for success or 3 for refusal. Without that answer the set-up keeps
// waiting.
class CustomMatchSetUpTest : public SetUpsFixture {
 protected:
  void SetUp() override {
    SetUpsFixture::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked for
    // here before the profile is filled.
    if (HasFatalFailure()) return;
    // The form's Start does nothing without a team, so each test needs at least one.
    AddTeam({"Alpha", 0});
    // Six schemes of game type 0, two of 1, two of 2.
    for (const SchemeRow& row : {SchemeRow{"A0", 0, kDataSource_Default}, SchemeRow{"B0", 1, kDataSource_Default},
                                 SchemeRow{"A1", 0, kDataSource_Default}, SchemeRow{"C0", 2, kDataSource_Default},
                                 SchemeRow{"A2", 0, kDataSource_Default}, SchemeRow{"A3", 0, kDataSource_Default},
                                 SchemeRow{"B1", 1, kDataSource_Default}, SchemeRow{"A4", 0, kDataSource_Default},
                                 SchemeRow{"C1", 2, kDataSource_Default}, SchemeRow{"A5", 0, kDataSource_Profile}})
      AddScheme(row);
  }
  // Returns null when the form did not become the active screen, which callers assert on.
  // OnMatchTypeChanged puts m_as_select back to entry 1 for types 1 and 2, so a test must write
  // its scheme choice after this call, not before.
  ZymPtr<CMSU> Push(uint32_t matchType) {
    CMSU::ScreenStackPush();
    Drain();
    ZymPtr<CMSU> p(Active<CMSU>());
    if (!p) return p;
    p->SetMatchType(matchType);
    p->OnMatchTypeChanged();
    return p;
  }
  // Looks the row up by identifier because its position differs between the forms. A missing list
  // or row is a non-fatal failure, so the test goes on and its later checks fail too.
  void PressStart(CMSU* p) {
    ScrolledMenu* pMenu = p->GetList() ? p->GetList()->pMenu() : nullptr;
    for (uint32_t i = 0; pMenu && i < pMenu->CountItems(); ++i)
      if (std::string(pMenu->GetItem(i)->GetIdentifier().c_str()) == "Start") return Press(pMenu, i);
    ADD_FAILURE() << "no Start row";
  }
  // Steps until the condition holds (at most the count); true when it did.
  template <class F>
  bool StepUntil(CMSU* p, F done, int count = 40) {
    // The condition is tested before each step, so one that already holds costs no step, and it is
    // evaluated again for the result; it must therefore have no side effects.
    for (int i = 0; i < count && !done(); ++i) NetStep(p);
    return done();
  }
  bool OnStack() const { return OnStackNamed("CustomMatchSetUp"); }
  // Matches at any depth, so a screen covered by another still counts as present.
  bool OnStackNamed(const char* pName) const {
    for (const std::string& s : Stack())
      if (s == pName) return true;
    return false;
  }
};

TEST_F(CustomMatchSetUpTest, APrivateMatchPublishesAtOnceAndGivesWayToThePlayerLobby) {
  ZymPtr<CMSU> p = Push(2);
  ASSERT_TRUE(p);
  EXPECT_TRUE(net::IsInfra());
  XboxLiveMatchSetUp::m_as_select = 1;  // "B0", game type 1
  ASSERT_EQ(p->GetPlayersChoice(), 2u);
  PressStart(p.Get());
  // Start only raises the request alert; the work begins on the next step, which swaps it for the
  // pending one. The count of 1 below shows that the two do not pile up.
  EXPECT_EQ(TopAlertId(), "cmsu");
  EXPECT_EQ(TopAlertText(), "WiFi.Req.StartLobby");
  NetStep(p.Get());
  EXPECT_EQ(TopAlertId(), "wfhsus");
  EXPECT_EQ(TopAlertText(), "WiFi.Pen.StartLobby");
  EXPECT_EQ(AlertCount(), 1);
  // Every scheme of the profile; the modes from the chosen one's type.
  EXPECT_EQ(p->GetHostSchemeCount(), 10u);
  // A private match's host table is not filtered by game type, so the index is the form's own
  // choice, 1.
  EXPECT_EQ(p->GetHostSchemeIndex(), 1u);
  EXPECT_EQ(p->GetSchemeMode(), 2u);
  EXPECT_EQ(p->GetGameMode(), 1u);
  ASSERT_TRUE(StepUntil(p.Get(), [&] { return m_Lobby.m_created == 1; }));
  ASSERT_TRUE(net::finder.IsValid());
  // The players choice is an index, here 2 for the "2-4" entry, and 2 + 1 gives the 3 public
  // slots.
  EXPECT_EQ(net::finder.Get()->GetSetup()->GetOpenPubSlots(), 3);
  EXPECT_EQ(net::finder.Get()->GetSetup()->GetOpenPriSlots(), 0);
  EXPECT_EQ(g_uRopeRaceFannyLevel, WiFiData::kNoRopeRace);
  ASSERT_NE(CommonGameData::GetScheme(), nullptr);
  EXPECT_EQ(std::string(CommonGameData::GetScheme()->GetTitle()->GetName().c_str()), "B0");
  // The lobby is created and entered: the set-up gives way.
  EXPECT_TRUE(OnStack());
  m_Lobby.m_created = 2;
  m_Lobby.m_entered = 2;
  ASSERT_TRUE(StepUntil(p.Get(), [&] { return !OnStack(); }));
  // A private match's lobby is the player lobby.
  ASSERT_FALSE(Stack().empty());
  EXPECT_EQ(Stack().back(), "WifiPlayerLobbyScreen");
  EXPECT_FALSE(OnStackNamed("WifiRankedLobbyScreen"));
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(CustomMatchSetUpTest, ThreeDeadSearchesOfferToHostWithTheSchemeAndModesOfTheChoice) {
  struct Case {
    const char* name;
    uint32_t type, select;
    // The index counts within the schemes of the chosen game type, not within the profile: A4 is
    // the profile's entry 7 but entry 4 of A0 to A5. Type 0 goes with modes 0 and 2, type 1 with 2
    // and 1, type 2 with 1 and 12.
    uint32_t index, schemeMode, gameMode;
    uint8_t gameType;
    const char* chosen;
  };
  const Case cases[] = {
      {"ranked 0", 0, 0, 1, 0, 2, 0, "A1"}, {"ranked 1", 0, 1, 2, 0, 2, 0, "A2"}, {"ranked 2", 0, 2, 0, 2, 1, 1, "B0"},
      {"ranked 3", 0, 3, 3, 0, 2, 0, "A3"}, {"player 1", 1, 1, 1, 0, 2, 0, "A1"}, {"player 3", 1, 3, 0, 1, 12, 2, "C0"},
      {"player 4", 1, 4, 0, 2, 1, 1, "B0"}, {"player 6", 1, 6, 4, 0, 2, 0, "A4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZymPtr<CMSU> p = Push(c.type);
    ASSERT_TRUE(p);
    XboxLiveMatchSetUp::m_as_select = c.select;
    PressStart(p.Get());
    EXPECT_EQ(TopAlertText(), "WiFi.Req.Search");
    NetStep(p.Get());
    EXPECT_EQ(TopAlertText(), "WiFi.Pen.Searching");
    ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Req.Host"; }));
    // The first search is not a retry, so three searches leave the counter at 2.
    EXPECT_EQ(p->GetSearchRetries(), 2u);
    EXPECT_EQ(AlertCount(), 1);
    // Answer 1 accepts the offer to host; 2 declines it.
    Answer(1);
    NetStep(p.Get());
    EXPECT_EQ(TopAlertText(), "WiFi.Pen.StartLobby");
    EXPECT_EQ(p->GetHostSchemeIndex(), c.index);
    EXPECT_EQ(p->GetSchemeMode(), c.schemeMode);
    EXPECT_EQ(p->GetGameMode(), c.gameMode);
    EXPECT_EQ(p->GetHostPlayers(), p->GetPlayersChoice());
    ASSERT_GT(p->GetHostSchemeCount(), c.index);
    for (uint32_t i = 0; i < p->GetHostSchemeCount(); ++i)
      EXPECT_EQ(p->GetHostScheme(i)->GetGameType(), c.gameType) << i;
    EXPECT_EQ(std::string(p->GetHostSchemeName(c.index).c_str()), c.chosen);
    m_pManager->ScreenStackPop();
    Drain();
    EXPECT_EQ(AlertCount(), 0);
    // The finder and the session are globals that outlive the popped form, so they are ended here
    // to let the next case start from nothing.
    net::finder.Kill();
    net::session.Kill();
    net::finder.Done();
    net::session.Done();
  }
}

TEST_F(CustomMatchSetUpTest, NoOnTheHostOfferOrALobbyThatCannotStartLeavesTheFormUsable) {
  ZymPtr<CMSU> p = Push(1);
  ASSERT_TRUE(p);
  XboxLiveMatchSetUp::m_as_select = 1;
  PressStart(p.Get());
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Req.Host"; }));
  Answer(2);
  NetStep(p.Get());
  EXPECT_EQ(p->GetStep(), &CMSU::Update_Idle);
  EXPECT_EQ(AlertCount(), 0);

  // Host from the start (a private match) and have the lobby refused.
  p->SetMatchType(2);
  p->OnMatchTypeChanged();
  // The type change has put the scheme choice back to 1, which is B0, so hosting has a valid
  // scheme and only the lobby can fail.
  PressStart(p.Get());
  ASSERT_TRUE(StepUntil(p.Get(), [&] { return m_Lobby.m_created == 1; }));
  m_Lobby.m_created = 3;
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Err.StartLobby"; }));
  EXPECT_EQ(AlertCount(), 1);
  // Both are already gone while the error is still showing, before the player answers it.
  EXPECT_FALSE(net::session.IsValid());
  EXPECT_FALSE(net::finder.IsValid());
  Answer(1);
  NetStep(p.Get());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(p->GetStep(), &CMSU::Update_Idle);
  EXPECT_TRUE(OnStack());
}

TEST_F(CustomMatchSetUpTest, AHostChoiceWithoutASchemeIsReportedInsteadOfStarting) {
  // Drops the ten schemes of SetUp, among which choice 5 would be valid; the team goes too and is
  // added again.
  ClearProfile();
  AddTeam({"Alpha", 0});
  AddScheme({"A0", 0, kDataSource_Default});
  ZymPtr<CMSU> p = Push(2);
  ASSERT_TRUE(p);
  XboxLiveMatchSetUp::m_as_select = 5;  // beyond the one scheme
  PressStart(p.Get());
  ASSERT_TRUE(StepUntil(p.Get(), [] { return TopAlertText() == "WiFi.Err.StartLobby"; }));
  // Still 0: the missing scheme is found before any lobby is asked for.
  EXPECT_EQ(m_Lobby.m_created, 0);
  Answer(2);
  NetStep(p.Get());
  EXPECT_EQ(p->GetStep(), &CMSU::Update_Idle);
}

TEST_F(CustomMatchSetUpTest, TheHostSchemeTableHoldsAtMost30Schemes) {
  for (int i = 0; i < 35; ++i) AddScheme({("S" + std::to_string(i)).c_str(), 0, kDataSource_Default});
  ZymPtr<CMSU> p = Push(2);
  ASSERT_TRUE(p);
  XboxLiveMatchSetUp::m_as_select = 0;
  PressStart(p.Get());
  NetStep(p.Get());
  EXPECT_EQ(p->GetHostSchemeCount(), CMSU::kMaxHostSchemes);
  // The profile holds 10 + 35 = 45 schemes and the table keeps the first 30 in order, so entry 29
  // is S19 (29 - 10).
  EXPECT_EQ(std::string(p->GetHostSchemeName(29).c_str()), "S19");
}

TEST_F(CustomMatchSetUpTest, ANetworkErrorStopsTheStepsAndRestartsTheFrontEndOnceGone) {
  // A value other than 0, so that the 0 at the end proves a reset.
  m_pData->SetReturnScreen(7);
  ZymPtr<CMSU> p = Push(0);
  ASSERT_TRUE(p);
  PressStart(p.Get());
  NetStep(p.Get());
  ASSERT_EQ(TopAlertText(), "WiFi.Pen.Searching");
  // Kept to show that three steps under the error do not advance the set-up.
  const CMSU::Step step = p->GetStep();
  WiFiError::SetError(WiFiError::kError_NotAvailable);
  NetStep(p.Get(), 3);
  EXPECT_TRUE(p->HasSeenNetworkError());
  EXPECT_EQ(p->GetStep(), step);
  EXPECT_FALSE(GenericScreen::IsInStack("wffgs"));
  EXPECT_FALSE(GenericScreen::IsInStack("cmsu"));
  EXPECT_TRUE(OnStack());
  WiFiError::Reset();
  // One step without the error is enough to leave the form.
  NetStep(p.Get());
  EXPECT_FALSE(OnStack());
  EXPECT_EQ(m_pData->GetReturnScreen(), 0u);
  EXPECT_TRUE(AttractScreen::g_skip);
  EXPECT_TRUE(AttractScreen::g_leave);
}

}  // namespace
}  // namespace setuptest
