// The game search form over the network layer in infrastructure mode: the
// page a search writes (which keys are on and their values) for a table of
// criteria, the rank window measured on the all-gamers board, the landscape
// rule, the clan item, the bounded scheme list, and the paths that end
// without a search: the player declining, and a search that finds nothing
// ending in its error and the rebuilt form.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FindTestSupport.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "frontend/TextMan.h"
#include "match/WiFiStats.h"
#include "net/hFinder.h"
#include "net/hStatsViewer.h"
#include "net/tStatsViewer.h"
#include "online/WiFiFindSetupScreen.h"
#include "profile/UserProfileMan.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

namespace findtest {
namespace {

using Form = WiFiFindSetupScreen;

// The criteria are static and outlive a form, so they are zeroed before and after each test and
// between the cases of a table. Otherwise one search's choices would show up in the next form.
void ResetCriteria() {
  Form::m_play_mode = Form::m_clan_mode = Form::m_rank_mode = Form::m_max_players = 0;
  Form::m_round_time = Form::m_round_count = Form::m_turn_time = Form::m_land_mode = 0;
  Form::m_scheme_mode = 0;
}

// A key can hold a value while it is switched off, so the enabled keys and the values are kept
// apart and checked separately.
struct Page {
  std::set<std::string> on;
  std::map<std::string, int64_t> values;
};

class FindSetupTest : public FindFixture {
 protected:
  void SetUp() override {
    FindFixture::SetUp();
    if (HasFatalFailure()) return;
    ResetCriteria();
    // With this flag set, the searches of these tests run to the no-match error that Search()
    // waits for.
    m_lobby.m_bNoLobbies = true;
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(Form::kAlert);
    ResetCriteria();
    FindFixture::TearDown();
  }
  Form* Push(uint32_t gameType) {
    Form::ScreenStackPush(gameType);
    return Active<Form>();
  }
  // Confirms a search and runs it until the form shows the error of a
  // search without matches; the viewer's answer is set on its way.
  void Search(Form* p, uint64_t topRank = 0, uint64_t boardRows = 0) {
    p->OnSearch();
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_EQ(AlertId(), Form::kAlert);
    ASSERT_EQ(AlertText(), "WiFi.Req.Search");
    Answer(1);
    p->LogicUpdate(16);
    ASSERT_EQ(AlertText(), "WiFi.Pen.Search");
    // The form creates its viewer in the update that takes the confirmation. The answer has to be
    // delivered to it before StepUntil, because the search needs the player's rank to fill in its
    // page.
    net::tStatsViewer* pViewer = p->GetViewer().Get();
    ASSERT_NE(pViewer, nullptr);
    EXPECT_EQ(pViewer->GetBoard(),
              uint64_t(WiFiStats::GetBoardId(WiFiStats::kBoard_AllGamers, WiFiStats::kMode_Permanent)));
    // A topRank of 0 stands for a player without a row on the board: nothing is delivered for the
    // gamer, and the middle rank then comes from the row count alone.
    if (topRank != 0) pViewer->Deliver(Name("Golfer").Get(), topRank);
    pViewer->DeliverBoardRows(boardRows);
    ASSERT_TRUE(StepUntil(p, [] { return AlertText() == "WiFi.Err.Search"; }));
    EXPECT_FALSE(p->GetViewer().IsValid());
  }
  // The page is read from the finder, which still holds it after the search has failed, so call
  // this after Search() and before another search replaces it.
  static Page ReadPage() {
    Page page;
    const net::hDataPage data = net::finder.GetDataPage();
    page.on = EnabledKeys(data);
    for (const char* pKey : {"aGameMode", "aPlayMode", "aClanMode", "aLandMode", "aSchemeMode", "aMaxPlayers",
                             "aRoundCount", "aRoundTimer", "aTurnTimer"}) {
      // The start value of -99 is none of the expected values, so a key that the read leaves
      // untouched fails its comparison instead of passing as 0.
      int32_t v = -99;
      data.GetSint32(pKey, &v);
      page.values[pKey] = v;
    }
    for (const char* pKey : {"aMinRank", "aMidRank", "aMaxRank"}) {
      int64_t v = -99;
      data.GetSint64(pKey, &v);
      page.values[pKey] = v;
    }
    return page;
  }
  static std::vector<std::string> LandOptions(const Form* p) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < p->GetLandCount(); ++i) texts.push_back(p->GetLandOption(i));
    return texts;
  }
  static void ClearSchemes() {
    // The schemes are collected first and removed afterwards, so that the iterator does not walk a
    // list that is changing under it.
    std::vector<SchemeData*> schemes;
    UserProfileMan::SchemeIter si(UserProfileMan::kDataAccess_Current);
    while (SchemeData* s = si.Next()) schemes.push_back(s);
    for (SchemeData* s : schemes) UserProfileMan::RemoveScheme(s);
  }
  // A translatable title is a text key that the form looks up, and any other title is shown as it
  // stands. The game type and the source decide whether the form lists the scheme.
  static SchemeData* AddScheme(const char* pTitle, bool bTranslatable, uint8_t gameType, DataSource source) {
    ZymPtr<SchemeData> pScheme = UserProfileMan::CreateScheme();
    ZymPtr<StringName> pName(ZymCreate<StringName>());
    pName->SetName(pTitle);
    pName->SetTranslatable(bTranslatable);
    pScheme->SetTitle(pName.Get());
    pScheme->SetGameType(gameType);
    pScheme->SetDataSource(source);
    return UserProfileMan::InsertScheme(pScheme.Get());
  }
};

TEST_F(FindSetupTest, TheSearchPageSwitchesOffEveryKeyThePlayerDoesNotCareAbout) {
  // The numbers from play to land are option indices, not the values written to the page. The set
  // of enabled keys is compared in full, while the values cover just the keys a case names,
  // including some that are off.
  struct Case {
    const char* what;
    uint32_t gameType;
    uint32_t play, rankMode, players, roundTime, rounds, turn, land;
    std::set<std::string> on;
    std::map<std::string, int64_t> values;
  };
  // Several options are shifted on their way to the page. Play mode 2 is written as 1, landscape
  // 12 as 11, and players 3 as 4. The timings follow their option lists instead: round time 1
  // gives 0 and 7 gives 30, round count 3 gives 5, and turn time 6 gives 90.
  const Case cases[] = {
      {"first visit",
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       {"aGameMode", "aClanMode", "aMinRank", "aMidRank", "aMaxRank"},
       {{"aGameMode", 0}, {"aClanMode", 0}, {"aLandMode", 0}, {"aMinRank", 0}, {"aMaxRank", Form::kMaxRank}}},
      {"fort keeps random and leaves the landscape off",
       1,
       0,
       0,
       0,
       0,
       0,
       0,
       5,
       {"aGameMode", "aClanMode", "aMinRank", "aMidRank", "aMaxRank"},
       {{"aGameMode", 1}, {"aLandMode", 0}}},
      {"rope race, first landscape name",
       2,
       0,
       0,
       0,
       0,
       0,
       0,
       2,
       {"aGameMode", "aClanMode", "aLandMode", "aMinRank", "aMidRank", "aMaxRank"},
       {{"aGameMode", 2}, {"aLandMode", 1}}},
      {"rope race, custom",
       2,
       0,
       0,
       0,
       0,
       0,
       0,
       12,
       {"aGameMode", "aClanMode", "aLandMode", "aMinRank", "aMidRank", "aMaxRank"},
       {{"aLandMode", 11}}},
      {"deathmatch, custom landscape",
       0,
       0,
       0,
       0,
       0,
       0,
       0,
       2,
       {"aGameMode", "aClanMode", "aLandMode", "aMinRank", "aMidRank", "aMaxRank"},
       {{"aLandMode", 1}}},
      {"for fun with timings: the rank keys go off",
       0,
       1,
       0,
       3,
       1,
       3,
       6,
       0,
       {"aGameMode", "aPlayMode", "aClanMode", "aMaxPlayers", "aRoundTimer", "aRoundCount", "aTurnTimer"},
       {{"aPlayMode", 0}, {"aMaxPlayers", 4}, {"aRoundTimer", 0}, {"aRoundCount", 5}, {"aTurnTimer", 90}}},
      {"for points forces the landscape back to random",
       0,
       2,
       0,
       1,
       7,
       1,
       1,
       2,
       {"aGameMode", "aPlayMode", "aClanMode", "aMaxPlayers", "aRoundTimer", "aRoundCount", "aTurnTimer", "aMinRank",
        "aMidRank", "aMaxRank"},
       {{"aPlayMode", 1},
        {"aMaxPlayers", 2},
        {"aRoundTimer", 30},
        {"aRoundCount", 1},
        {"aTurnTimer", 15},
        {"aLandMode", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The criteria must be in place before Push(), because the form takes them over while it is
    // built.
    ResetCriteria();
    Form::m_play_mode = c.play;
    Form::m_rank_mode = c.rankMode;
    Form::m_max_players = c.players;
    Form::m_round_time = c.roundTime;
    Form::m_round_count = c.rounds;
    Form::m_turn_time = c.turn;
    Form::m_land_mode = c.land;
    Form* p = Push(c.gameType);
    ASSERT_NE(p, nullptr);
    Search(p);
    const Page page = ReadPage();
    EXPECT_EQ(page.on, c.on);
    for (const auto& [key, value] : c.values) EXPECT_EQ(page.values.at(key), value) << key;
    // The error's answer rebuilds the form, which keeps the criteria.
    Answer(2);
    p->LogicUpdate(16);
    EXPECT_TRUE(p->IsIdle());
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(Stack().back(), "WiFiFindSetupScreen");
    // The landscape is not compared here, since a search for points sets it back to 0 and it would
    // differ from the case's 2.
    EXPECT_EQ(Form::m_play_mode, c.play);
    EXPECT_EQ(Form::m_turn_time, c.turn);
    // The form is popped so that the next case builds a new one for its own game type.
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(FindSetupTest, TheRankWindowCentresOnThePlayersPlaceOnTheAllGamersBoard) {
  // MiddleRank takes the player's own rank when there is one and the number of board rows
  // otherwise. RankWindow then spreads the mode's distance to both sides and keeps the result
  // between 0 and kMaxRank.
  struct Case {
    uint32_t mode;
    uint64_t topRank;
    uint64_t rows;
    int64_t minimum, middle, maximum;
  };
  // Mode 1 reaches 50 places each way: rank 30 gives -20, raised to 0, and 80. Mode 2 reaches 100,
  // so an unranked player on a board of 1200 rows gets 1100 to 1300. Mode 3 reaches 500 and mode 4
  // reaches 1000, where the last case's upper end of 17179869500 is cut to kMaxRank. Mode 0 leaves
  // the window fully open whatever the rank.
  const Case cases[] = {
      {1, 30, 5000, 0, 30, 80},
      {2, 0, 1200, 1100, 1200, 1300},
      {0, 777, 5000, 0, 777, Form::kMaxRank},
      {3, 0, 0, 0, 0, 500},
      {4, 17179868500ll, 0, 17179867500ll, 17179868500ll, Form::kMaxRank},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " rank " << c.topRank << " rows " << c.rows);
    // The window by itself, then through a search.
    int64_t minimum = -1;
    int64_t maximum = -1;
    Form::RankWindow(c.mode, Form::MiddleRank(c.topRank, c.rows), &minimum, &maximum);
    EXPECT_EQ(minimum, c.minimum);
    EXPECT_EQ(maximum, c.maximum);
    ResetCriteria();
    Form::m_rank_mode = c.mode;
    Form* p = Push(0);
    ASSERT_NE(p, nullptr);
    // The same rank and row count now travel through the viewer, so the page must agree with the
    // direct calculation above.
    Search(p, c.topRank, c.rows);
    const Page page = ReadPage();
    EXPECT_EQ(page.values.at("aMinRank"), c.minimum);
    EXPECT_EQ(page.values.at("aMidRank"), c.middle);
    EXPECT_EQ(page.values.at("aMaxRank"), c.maximum);
    Answer(1);
    p->LogicUpdate(16);
    m_pManager->ScreenStackPop();
    Drain();
  }
  // A rank past the window's range counts as its end.
  EXPECT_EQ(Form::MiddleRank(uint64_t(1) << 40, 0), Form::kMaxRank);
}

TEST_F(FindSetupTest, DecliningTheSearchMakesNoNetworkRequest) {
  Form* p = Push(0);
  ASSERT_NE(p, nullptr);
  // Cleared after the push, so that only calls made from the question onwards are counted.
  m_lobby.m_calls.clear();
  p->OnSearch();
  ASSERT_EQ(AlertText(), "WiFi.Req.Search");
  Answer(2);
  // Several rounds run, so a request that started a few updates after the refusal would be noticed
  // too.
  for (int i = 0; i < 4; ++i) {
    net::Update();
    p->LogicUpdate(16);
  }
  EXPECT_TRUE(p->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(p->GetViewer().IsValid());
  EXPECT_FALSE(net::finder.IsValid());
  EXPECT_TRUE(m_lobby.m_calls.empty());
}

TEST_F(FindSetupTest, WhileANetworkErrorRunsTheFormHidesItsAlertAndWaits) {
  Form* p = Push(0);
  ASSERT_NE(p, nullptr);
  p->OnSearch();
  ASSERT_EQ(AlertId(), Form::kAlert);
  // The confirmation is given before the error is raised, so the form has a yes waiting when its
  // next update finds WiFiError busy. It must put the error first and not act on that answer.
  Answer(1);
  WiFiError::SetError("Net.Err.Test");
  ASSERT_TRUE(WiFiError::IsBusy());
  for (int i = 0; i < 3; ++i) p->LogicUpdate(16);
  // The confirmed search did not start: no viewer, the alert hidden.
  EXPECT_FALSE(p->GetViewer().IsValid());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(p->IsIdle());
  // The fixture's own Reset() comes only after it has popped the screens and pumped the layer, so
  // the error is cleared here already.
  WiFiError::Reset();
}

TEST_F(FindSetupTest, TheLandscapeItemFollowsTheGameTypeAndThePlayMode) {
  // The options of each game type.
  Form* p = Push(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LandOptions(p), std::vector<std::string>{"WiFi.Opt.Random"});
  // The pointer is not used after a pop, which may free the form; each game type gets a newly
  // pushed one.
  m_pManager->ScreenStackPop();
  Drain();
  p = Push(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(LandOptions(p), (std::vector<std::string>{"WiFi.Opt.DontCare", "WiFi.Opt.Random", "WiFi.Opt.Custom"}));
  m_pManager->ScreenStackPop();
  Drain();
  p = Push(2);
  ASSERT_NE(p, nullptr);
  const std::vector<std::string> rope = LandOptions(p);
  // The 13 entries are don't care, random, ten landscape names at indices 2 to 11, and custom. The
  // names do not follow their numbers: Race5 comes first and Race4 last.
  ASSERT_EQ(rope.size(), 13u);
  EXPECT_EQ(rope[0], "WiFi.Opt.DontCare");
  EXPECT_EQ(rope[1], "WiFi.Opt.Random");
  EXPECT_EQ(rope[2], TextMan::GetText("Text.Land.Race5").c_str());
  EXPECT_EQ(rope[11], TextMan::GetText("Text.Land.Race4").c_str());
  EXPECT_EQ(rope[12], "WiFi.Opt.Custom");
  ASSERT_NE(p->GetLandItem(), nullptr);
  EXPECT_EQ(p->GetLandItem()->GetOptionCount(), 13u);

  // For points sets the landscape back and disables it; for fun enables it.
  Form::m_land_mode = 4;
  Form::m_play_mode = 2;
  // Writing the static does not reach the form by itself; OnPlayMode is what applies the new
  // choice to the landscape item.
  p->OnPlayMode();
  EXPECT_EQ(Form::m_land_mode, 0u);
  EXPECT_FALSE(p->GetLandItem()->IsEnabled());
  Form::m_play_mode = 1;
  p->OnPlayMode();
  EXPECT_TRUE(p->GetLandItem()->IsEnabled());
  m_pManager->ScreenStackPop();
  Drain();

  // A fort's landscape item stays disabled.
  p = Push(1);
  ASSERT_NE(p, nullptr);
  // Going to for points and back is the change that enables the item again for other game types,
  // so it is repeated here on a fort.
  Form::m_play_mode = 2;
  p->OnPlayMode();
  Form::m_play_mode = 0;
  p->OnPlayMode();
  EXPECT_FALSE(p->GetLandItem()->IsEnabled());
}

TEST_F(FindSetupTest, TheClanItemAndTheClansIdFollowThePlayersClan) {
  // Without a clan the item is disabled at its first option.
  Form::m_clan_mode = 2;
  Form* p = Push(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Form::m_clan_mode, 0u);
  ASSERT_NE(p->GetClanItem(), nullptr);
  EXPECT_FALSE(p->GetClanItem()->IsEnabled());
  EXPECT_EQ(p->GetClanItem()->GetCurrentIndex(), 0u);
  EXPECT_EQ(std::string(p->GetClanItem()->GetOption(0).c_str()), "WiFi.Opt.ClanMode1");
  Search(p);
  EXPECT_EQ(EnabledKeys(net::finder.GetDataPage()).count("aClanId"), 0u);
  Answer(1);
  p->LogicUpdate(16);
  m_pManager->ScreenStackPop();
  Drain();

  // With a clan each clan mode searches with its description; the two
  // clan modes carry the clan's id.
  JoinClan("Reds");
  const int64_t id = int64_t(m_Social.m_clan.GetId());
  for (uint32_t mode : {1u, 2u}) {
    Form::m_clan_mode = mode;
    p = Push(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->GetClanItem()->IsEnabled());
    EXPECT_EQ(Form::m_clan_mode, mode);
    Search(p);
    const net::hDataPage page = net::finder.GetDataPage();
    EXPECT_EQ(EnabledKeys(page).count("aClanId"), 1u);
    int64_t clanId = 0;
    page.GetSint64("aClanId", &clanId);
    EXPECT_EQ(clanId, id);
    int32_t clanMode = -1;
    page.GetSint32("aClanMode", &clanMode);
    EXPECT_EQ(clanMode, int32_t(mode));
    // The finder's number is not the clan mode itself: mode 1 searches with 3 and mode 2 with 2.
    EXPECT_EQ(net::finder.Get()->GetNumber(), mode == 1 ? 3u : 2u);
    Answer(1);
    p->LogicUpdate(16);
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(FindSetupTest, TheSchemeListHoldsTheBuiltInSchemesOfTheGameTypeUpToItsBound) {
  // The profile's existing schemes are removed so that the list can be compared entry by entry.
  ClearSchemes();
  AddScheme("FEText.Beginner", true, 0, kDataSource_Default);
  // This scheme is left out for its game type and "Mine" for its source, so three of the five are
  // listed between don't care and custom.
  AddScheme("FEText.Racing", true, 2, kDataSource_Default);
  AddScheme("Mine", false, 0, DataSource(1));
  AddScheme("Full Plobage", false, 0, kDataSource_Default);
  AddScheme("Odd one", false, 0, kDataSource_Default);
  // Five entries allow the choices 0 to 4, so 9 is out of range.
  Form::m_scheme_mode = 9;
  Form* p = Push(0);
  ASSERT_NE(p, nullptr);
  // A choice past the list falls back to don't care.
  EXPECT_EQ(Form::m_scheme_mode, 0u);
  std::vector<std::string> entries;
  for (uint32_t i = 0; i < p->GetSchemeCount(); ++i) entries.push_back(p->GetSchemeOption(i));
  EXPECT_EQ(entries, (std::vector<std::string>{"WiFi.Opt.DontCare", TextMan::GetText("FEText.Beginner").c_str(),
                                               "Full Plobage", "Odd one", "WiFi.Opt.Custom"}));
  // Each entry's code: don't care, the known titles, any other title and
  // custom.
  const int32_t codes[] = {0, 1, 4, 7, 7};
  for (uint32_t i = 0; i < 5; ++i) {
    // GetSchemeCode reads the static choice at the time of the call, so no new form is needed for
    // each entry.
    Form::m_scheme_mode = i;
    EXPECT_EQ(p->GetSchemeCode(), codes[i]) << i;
  }
  Form::m_scheme_mode = 2;
  Search(p);
  int32_t scheme = -1;
  net::finder.GetDataPage().GetSint32("aSchemeMode", &scheme);
  // Entry 2 is "Full Plobage" with code 4, and the page carries the code less one.
  EXPECT_EQ(scheme, 3);
  EXPECT_EQ(EnabledKeys(net::finder.GetDataPage()).count("aSchemeMode"), 1u);
  Answer(1);
  p->LogicUpdate(16);
  m_pManager->ScreenStackPop();
  Drain();

  // More built-in schemes than the entries hold: the first ones are listed.
  for (int i = 0; i < 30; ++i) AddScheme(("Extra " + std::to_string(i)).c_str(), false, 0, kDataSource_Default);
  p = Push(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetSchemeCount(), Form::kMaxEntries);
  EXPECT_EQ(std::string(p->GetSchemeOption(Form::kMaxEntries - 1)), "WiFi.Opt.Custom");
  // Don't care and the three earlier schemes take indices 0 to 3, so "Extra 0" is at 4 and "Extra
  // 24" at 28. Custom keeps the last place, and "Extra 25" to "Extra 29" are dropped.
  EXPECT_EQ(std::string(p->GetSchemeOption(Form::kMaxEntries - 2)), "Extra 24");
}

TEST_F(FindSetupTest, BackPopsTheForm) {
  Form* p = Push(0);
  ASSERT_NE(p, nullptr);
  ScrolledMenu* pMenu = MenuOf(Form::kListName);
  ASSERT_NE(pMenu, nullptr);
  // Nine option items and the search item.
  ASSERT_EQ(pMenu->CountItems(), 10u);
  auto* pSearch = dynamic_cast<TextMenuItem*>(pMenu->GetItem(9));
  ASSERT_NE(pSearch, nullptr);
  EXPECT_EQ(std::string(pSearch->GetTextKey().c_str()), "WiFi.Hdr.Search");
  // The depth is taken with the form on the stack, so the press must remove exactly one entry.
  const size_t depth = Stack().size();
  Circle(p->GetRootWindow()->FindChild(Form::kListName));
  EXPECT_EQ(Stack().size(), depth - 1);
}

}  // namespace
}  // namespace findtest
