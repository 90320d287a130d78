// The host set-up form over the older front end's layout and the network
// layer in infrastructure mode over a scripted lobby: the fresh visit, the
// private places bounded by the player count and the finder's open places
// that follow from them, the published page, the rope-race landscape that
// fixes the landscape of the next networked game, for points forcing a
// random landscape, the ad hoc form, the refused start for a game type
// without a scheme, and the whole way from the connection choice through
// the sign-in and the hub to the published match.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "MenusTestSupport.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "landscape/LandscapeUtils.h"
#include "match/WiFiGameMachine.h"
#include "net/hDataPage.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/tFinder.h"
#include "net/tMatch.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "screens/landscape/NewLandscapeScreen.h"

namespace menustest {
namespace {

using Keys_t = std::vector<std::string>;

// Columns are title, game type, rounds, round time and turn time. The form lists just the schemes
// of its own game type, so Scheme() counts within those: for type 2 the list is rows 2 and 4, and
// index 1 means "My own scheme". Reordering or adding rows shifts the values expected below.
const std::vector<SchemeRow> kSchemes = {
    {"FEText.Beginner", 0, 3, 10, 30}, {"FEText.Forts", 1, 1, 0, 45},  {"FEText.Racing", 2, 5, 25, 20},
    {"FEText.Pro", 0, 1, 15, 15},      {"My own scheme", 2, 3, 5, 90},
};

// Signing in is left to each test, because the ad hoc tests start the network layer in the other
// mode instead.
class WiFiHostSetupScreenTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    // A fatal assertion in the base set-up returns from that function alone, so this check stops
    // the schemes being added to a profile that may not exist.
    if (HasFatalFailure()) return;
    UseSchemes(kSchemes);
  }
  // Pushing just puts the descriptor on the stack; Top runs the transition that builds the screen.
  // The result is null when another class is on top, and the raw pointer does not keep the form
  // alive once it leaves the stack.
  WiFiHostSetupScreen* Open(uint32_t gameType) {
    WiFiHostSetupScreen::ScreenStackPush(gameType);
    return Top<WiFiHostSetupScreen>();
  }
  // Gives null for a missing menu, a row past the end or a row that is not an option item, so
  // callers have one pointer to assert.
  static OptionMenuItem* Option(ScrolledMenu* pMenu, uint32_t row) {
    return pMenu && row < pMenu->CountItems() ? dynamic_cast<OptionMenuItem*>(pMenu->GetItem(row)) : nullptr;
  }
  // A null item gives an empty list, which then fails the comparison instead of crashing the test.
  static Keys_t OptionsOf(OptionMenuItem* pItem) {
    Keys_t options;
    for (uint32_t i = 0; pItem && i < pItem->GetOptionCount(); ++i) options.push_back(pItem->GetOption(i).c_str());
    return options;
  }
  // Confirms the start and runs the steps until the form hands over to the
  // lobby (or gives up after a few hundred steps).
  void StartAndPublish(WiFiHostSetupScreen* pHost) {
    ASSERT_NE(pHost->GetStartItem(), nullptr);
    // Goes through the row's own choice, not through OnStartLobby, so the link between the row and
    // its handler is tested too.
    pHost->GetStartItem()->OnCross();
    Drain();
    ASSERT_EQ(AlertText(), "WiFi.Req.StartLobby");
    // Answers count from 1 here: 1 is Yes and 2 is No.
    Answer(1);
    // The form leaves (freed) and the open lobby takes its place.
    for (int i = 0; i < 400 && TopName() != "WiFiLobbyScreen"; ++i) Run(pHost);
    // The loop looks at the top of the stack before each step, so a form that has handed over is
    // not stepped again. Callers must not use pHost after this point. A failure prints the message
    // that was showing.
    ASSERT_EQ(TopName(), "WiFiLobbyScreen") << AlertText();
    const Keys_t names = Stack();
    // The form must be gone from the whole stack, not merely covered by the lobby.
    ASSERT_EQ(std::count(names.begin(), names.end(), std::string("WiFiHostSetupScreen")), 0);
  }
  // Reads the finder's page, so it has to be called before the finder is killed. The start value
  // is one that no test expects: a read that leaves it untouched shows up as a failed comparison.
  static int32_t PageInt(const char* pKey) {
    int32_t value = -12345;
    net::finder.GetDataPage().GetSint32(pKey, &value);
    return value;
  }
  // The clan id and the rank keys are read as 64-bit values, unlike the mode and count keys.
  static int64_t PageLong(const char* pKey) {
    int64_t value = -12345;
    net::finder.GetDataPage().GetSint64(pKey, &value);
    return value;
  }
};

TEST_F(WiFiHostSetupScreenTest, AFreshVisitShowsFourPlayersNoPrivatePlacesAndTheFirstChoices) {
  SignIn();
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_Deathmatch);
  ASSERT_NE(pHost, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiHostSetupScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  // The infrastructure form has eight rows. The tests reach some by position: play mode is 0, clan
  // 1, players 3 and scheme 5, with the start row last.
  ASSERT_EQ(pMenu->CountItems(), 8u);
  EXPECT_EQ(Keys(pMenu).back(), "WiFi.Hdr.StartLobby");
  EXPECT_EQ(pHost->PlayMode(), 0u);
  EXPECT_EQ(pHost->ClanMode(), 0u);
  EXPECT_EQ(pHost->RankMode(), 0u);
  // Players() is an option index, not a count: index 0 means 2 players, so 2 means 4.
  EXPECT_EQ(pHost->Players(), 2u);
  EXPECT_EQ(pHost->PrivateSlots(), 0u);
  EXPECT_EQ(pHost->Scheme(), 0u);
  EXPECT_EQ(pHost->Landscape(), 0u);
  // Without a clan the clan item cannot be changed.
  EXPECT_FALSE(pMenu->GetItem(1)->IsEnabled());
  // The host takes one of the four places itself, which leaves at most three to reserve.
  EXPECT_EQ(OptionsOf(pHost->GetPrivateSlotsItem()), Keys_t({"0", "1", "2", "3"}));
  // Both deathmatch schemes, in the profile's order.
  EXPECT_EQ(OptionsOf(Option(pMenu, 5)),
            Keys_t({TextMan::GetText("FEText.Beginner").c_str(), TextMan::GetText("FEText.Pro").c_str()}));
  EXPECT_EQ(OptionsOf(pHost->GetLandscapeItem()), Keys_t({"WiFi.Opt.Random", "WiFi.Opt.Custom"}));
  EXPECT_TRUE(pHost->GetStartItem()->IsEnabled());
}

TEST_F(WiFiHostSetupScreenTest, ThePrivatePlacesFollowThePlayerCountAndSetTheFindersOpenPlaces) {
  struct Case {
    uint32_t privateSlots;
    int lefts;  // player item steps down from 4 players
    uint32_t wantPrivate;
    Keys_t options;
    // The expected places add up as open public = players - 1 for the host - private. With 4
    // players and 1 private place that is 4 - 1 - 1 = 2.
    int32_t pub;
    int32_t pri;
    int32_t maxPlayers;
  };
  // In the first case 3 private places are set for 4 players. Two steps down leave 2 players, so
  // the private places are cut to 1, the options shrink to 0 and 1, and no public place is left.
  // The second case changes no count and keeps its choice.
  const Case cases[] = {
      {3, 2, 1, {"0", "1"}, 0, 1, 2},
      {1, 0, 1, {"0", "1", "2", "3"}, 2, 1, 4},
      {3, 1, 2, {"0", "1", "2"}, 0, 2, 3},
  };
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.privateSlots) + " " + std::to_string(c.lefts));
    // The previous case ended with the lobby on the stack, so it has to go before a new form
    // opens.
    ClearStack();
    WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_Deathmatch);
    ASSERT_NE(pHost, nullptr);
    ScrolledMenu* pMenu = MenuOf(WiFiHostSetupScreen::kListName);
    OptionMenuItem* pPlayers = Option(pMenu, 3);
    ASSERT_NE(pPlayers, nullptr);
    // PrivateSlots() hands out a reference, so this writes the value directly. The cut to the
    // allowed range is then seen when the player item changes.
    pHost->PrivateSlots() = c.privateSlots;
    for (int i = 0; i < c.lefts; ++i) {
      pPlayers->OnLeft();
      Drain();
    }
    EXPECT_EQ(pHost->Players(), uint32_t(2 - c.lefts));
    EXPECT_EQ(pHost->PrivateSlots(), c.wantPrivate);
    EXPECT_EQ(OptionsOf(pHost->GetPrivateSlotsItem()), c.options);
    StartAndPublish(pHost);
    ASSERT_TRUE(net::finder.IsValid());
    // The set-up belongs to the finder, so it is read before the finder is killed below.
    net::tMatch* pSetup = net::finder.Get()->GetSetup();
    ASSERT_NE(pSetup, nullptr);
    EXPECT_EQ(pSetup->GetOpenPubSlots(), c.pub);
    EXPECT_EQ(pSetup->GetOpenPriSlots(), c.pri);
    EXPECT_EQ(PageInt("aMaxPlayers"), c.maxPlayers);
    // The form gave way to the lobby.
    EXPECT_EQ(Stack(), Keys_t({"WiFiLobbyScreen"}));
    // Session and finder are global and outlive the form. Each case ends them, pumps the layer
    // until both are dead and then calls Done, so that the next case's checks see its own match.
    net::session.Kill();
    net::finder.Kill();
    PumpUntil([] { return net::session.IsDead() && net::finder.IsDead(); });
    net::session.Done();
    net::finder.Done();
  }
}

TEST_F(WiFiHostSetupScreenTest, TheHostPublishesEveryKeyOfItsMatch) {
  // A name other than SignIn's default shows that the published host name comes from the gamer
  // signed in.
  SignIn("Hostess");
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_RopeRace);
  ASSERT_NE(pHost, nullptr);
  pHost->RankMode() = 1;
  pHost->Scheme() = 1;  // "My own scheme": rounds 3, round time 5, turn 90
  StartAndPublish(pHost);
  EXPECT_EQ(PageInt("aGameMode"), 2);
  EXPECT_EQ(PageInt("aPlayMode"), 0);
  EXPECT_EQ(PageInt("aClanMode"), 0);
  EXPECT_EQ(PageInt("aLandMode"), 0);
  // This key does not carry the form's index: Scheme() is 1 here while the page holds 6.
  EXPECT_EQ(PageInt("aSchemeMode"), 6);
  EXPECT_EQ(PageInt("aMaxPlayers"), 4);
  EXPECT_EQ(PageInt("aRoundCount"), 3);
  EXPECT_EQ(PageInt("aRoundTimer"), 5);
  EXPECT_EQ(PageInt("aTurnTimer"), 90);
  EXPECT_EQ(PageLong("aClanId"), 0);
  // Not on the empty board: the middle is the board's row count (0), the
  // window 0 to 50.
  EXPECT_EQ(PageLong("aMinRank"), 0);
  EXPECT_EQ(PageLong("aMidRank"), 0);
  EXPECT_EQ(PageLong("aMaxRank"), 50);
  net::hString host;
  net::finder.GetDataPage().GetString("aHostName", &host);
  // Asserted first, so that a missing host name ends the test here with a plain failure.
  ASSERT_NE(host.GetText(), nullptr);
  EXPECT_STREQ(host.GetText(), "Hostess");
  EXPECT_TRUE(net::session.IsValid());
}

TEST_F(WiFiHostSetupScreenTest, ARefusedLobbyReleasesTheAttemptAndRebuildsTheFormWithTheSameChoices) {
  SignIn();
  // Must be set before the start, because Run applies the outcome at the first step that finds a
  // lobby being created.
  m_lobbyOutcome = 3;
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_RopeRace);
  ASSERT_NE(pHost, nullptr);
  // Option 4 is a named race landscape and would fix level 3 for the next game. That makes the
  // check for kNoRace below meaningful: the failed attempt has to take the level back.
  pHost->Landscape() = 4;
  pHost->Players() = 1;
  // The value was written directly, so the handler is called by hand. Index 1 is 3 players, which
  // gives the private options 0 to 2 checked at the end.
  pHost->OnMaxPlayersChanged();
  pHost->OnStartLobby();
  Answer(1);
  for (int i = 0; i < 400 && AlertText() != "WiFi.Err.StartLobby"; ++i) Run(pHost);
  ASSERT_EQ(AlertText(), "WiFi.Err.StartLobby");
  EXPECT_EQ(AlertId(), "wfhsus");
  // A failed start must leave neither finder nor session behind, or the next attempt would begin
  // with old ones.
  EXPECT_FALSE(net::finder.IsValid());
  EXPECT_FALSE(net::session.IsValid());
  EXPECT_EQ(g_uRopeRaceFannyLevel, LandscapeScreenWrapper::kNoRace);
  EXPECT_EQ(Stack(), Keys_t({"WiFiHostSetupScreen"}));
  Answer(2);
  Run(pHost);
  EXPECT_TRUE(pHost->IsIdle());
  EXPECT_EQ(AlertCount(), 0);
  // The form is built again after the message is answered, so the menu is looked up anew instead
  // of using an older pointer.
  EXPECT_EQ(MenuOf(WiFiHostSetupScreen::kListName)->CountItems(), 8u);
  EXPECT_EQ(pHost->Landscape(), 4u);
  EXPECT_EQ(pHost->Players(), 1u);
  EXPECT_EQ(OptionsOf(pHost->GetPrivateSlotsItem()), Keys_t({"0", "1", "2"}));
  EXPECT_EQ(Stack(), Keys_t({"WiFiHostSetupScreen"}));
}

// A landscape file of 100 bytes whose one placement record is of the type
// given (9 is an exit point).
std::vector<uint8_t> LandscapeBlob(uint32_t placementType) {
  std::vector<uint8_t> blob(100, 0);
  blob[21] = 1;
  blob[24] = 28;
  blob[28] = uint8_t(placementType);
  return blob;
}

TEST_F(WiFiHostSetupScreenTest, TheSavedCustomLandscapeGoesWithTheMatchWhenItFitsTheGameType) {
  struct Case {
    const char* what;
    uint32_t gameType;
    int32_t placementType;  // -1: no saved landscape
    const char* alert;      // shown once the load is over ("" none)
    bool bPublished;
  };
  const Case cases[] = {
      {"race with an exit", WiFiHostSetupScreen::kGameType_RopeRace, 9, "", true},
      {"race without an exit", WiFiHostSetupScreen::kGameType_RopeRace, 3, "Text.LandCantRace", false},
      {"deathmatch", WiFiHostSetupScreen::kGameType_Deathmatch, 3, "", true},
      {"nothing saved", WiFiHostSetupScreen::kGameType_Deathmatch, -1, "", false},
  };
  // The document path is a global that the loop points at temporary folders, so it is kept here
  // and put back at the end.
  char savedPath[kUserDocPathSize];
  std::memcpy(savedPath, g_UserDocPath, sizeof(savedPath));
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // mkdtemp replaces the X characters in place, so each case needs its own writable copy of the
    // pattern.
    char pattern[] = "/tmp/zymhostland.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
    // With nothing saved, -1 ends up as type byte 255, which does no harm: that case neither saves
    // the blob nor compares it.
    const std::vector<uint8_t> blob = LandscapeBlob(uint32_t(c.placementType));
    if (c.placementType >= 0) LandscapeUtils::Save(blob.data(), uint32_t(blob.size()), nullptr, 0, nullptr, nullptr);
    // A refused case can follow a published one and still expects a landscape size of 0, so the
    // match state is reset for each case.
    WiFiGame::Reset(WiFiGame::kMode_Offline);
    ClearStack();

    WiFiHostSetupScreen* pHost = Open(c.gameType);
    ASSERT_NE(pHost, nullptr);
    // Custom is the last option of either list: index 1 of 2 in deathmatch, index 11 of 12 in a
    // rope race.
    pHost->Landscape() = pHost->GetLandscapeCount() - 1;
    ASSERT_STREQ(pHost->GetLandOption(pHost->Landscape()), "WiFi.Opt.Custom");
    pHost->OnStartLobby();
    Answer(1);
    // One step comes first because the loop runs only while the pending message is showing. It
    // ends when the lobby opens or when that message is replaced or removed.
    Run(pHost);
    for (int i = 0; i < 400 && TopName() != "WiFiLobbyScreen" && AlertText() == "WiFi.Pen.StartLobby"; ++i) Run(pHost);
    EXPECT_EQ(TopName() == "WiFiLobbyScreen", c.bPublished);
    // The landscape the match will hand to its peers.
    const WiFiGame::Match& match = WiFiGame::Current();
    const uint32_t size = match.m_landSize;
    if (c.bPublished) {
      ASSERT_EQ(size, blob.size());
      EXPECT_EQ(std::vector<uint8_t>(match.m_pLandData, match.m_pLandData + size), blob);
      // The key carries the option's index, so the same custom choice is 11 for a rope race and 1
      // for a deathmatch.
      EXPECT_EQ(PageInt("aLandMode"), c.gameType == WiFiHostSetupScreen::kGameType_RopeRace ? 11 : 1);
      // A custom landscape travels as data with the match, so no level of the race order is fixed.
      EXPECT_EQ(g_uRopeRaceFannyLevel, LandscapeScreenWrapper::kNoRace);
      net::session.Kill();
      net::finder.Kill();
      PumpUntil([] { return net::session.IsDead() && net::finder.IsDead(); });
      net::session.Done();
      net::finder.Done();
    } else {
      EXPECT_EQ(size, 0u);
      EXPECT_EQ(AlertText(), c.alert);
      EXPECT_FALSE(net::finder.IsValid());
      // Where an alert is expected it must be answered before the form is idle again; with nothing
      // saved the form returns to idle without one.
      if (*c.alert) {
        Answer(1);
        Run(pHost);
      }
      EXPECT_TRUE(pHost->IsIdle());
      EXPECT_EQ(AlertCount(), 0);
      EXPECT_EQ(Stack(), Keys_t({"WiFiHostSetupScreen"}));
      m_pManager->ScreenStackPop();
      Drain();
    }
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // end the test.
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
  }
  std::memcpy(g_UserDocPath, savedPath, sizeof(savedPath));
  WiFiGame::Reset(WiFiGame::kMode_Offline);
}

TEST_F(WiFiHostSetupScreenTest, ARopeRaceOnANamedLandscapeFixesTheLevelOfTheNextGame) {
  struct Case {
    uint32_t landscape;
    int32_t landMode;
    uint8_t level;
  };
  // Option n fixes level n - 1: option 3 gives level 2 and option 10 gives level 9. Option 0 is
  // random and fixes none. The page carries the option's own number, not the level.
  const Case cases[] = {{3, 3, 2}, {1, 1, 0}, {10, 10, 9}, {0, 0, LandscapeScreenWrapper::kNoRace}};
  SignIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.landscape);
    ClearStack();
    WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_RopeRace);
    ASSERT_NE(pHost, nullptr);
    // Twelve options are random, the ten named race landscapes and custom.
    ASSERT_EQ(pHost->GetLandscapeCount(), 12u);
    EXPECT_STREQ(pHost->GetLandOption(0), "WiFi.Opt.Random");
    EXPECT_STREQ(pHost->GetLandOption(11), "WiFi.Opt.Custom");
    // Option 3 names the third landscape of the rope-race order.
    char key[32];
    // Option 3 is entry 2 of the order, since option 0 is random. The entries count from 0 and the
    // text keys from 1, hence the added 1.
    std::snprintf(key, sizeof(key), "Text.Land.Race%d", int(NewLandscapeScreen::g_uRopeRaceFannyOrder[2]) + 1);
    EXPECT_STREQ(pHost->GetLandOption(3), TextMan::GetText(key).c_str());
    pHost->Landscape() = c.landscape;
    StartAndPublish(pHost);
    EXPECT_EQ(PageInt("aLandMode"), c.landMode);
    EXPECT_EQ(g_uRopeRaceFannyLevel, c.level);
    net::session.Kill();
    net::finder.Kill();
    PumpUntil([] { return net::session.IsDead() && net::finder.IsDead(); });
    net::session.Done();
    net::finder.Done();
  }
}

TEST_F(WiFiHostSetupScreenTest, TheFixedRopeRaceLandscapeLastsUntilTheMatchIsOver) {
  struct Case {
    WiFiGame::eMode mode;
    uint8_t level;
  };
  // The lobby and all-gamers modes come while the match is still ahead or running, so they keep
  // level 6; the unranked and offline modes clear it.
  const Case cases[] = {{WiFiGame::kMode_Lobby, 6},
                        {WiFiGame::kMode_AllGamers, 6},
                        {WiFiGame::kMode_Unranked, LandscapeScreenWrapper::kNoRace},
                        {WiFiGame::kMode_Offline, LandscapeScreenWrapper::kNoRace}};
  for (const Case& c : cases) {
    // Set again for each case, because the reset of the case before may have cleared it.
    g_uRopeRaceFannyLevel = 6;
    WiFiGame::Reset(c.mode);
    EXPECT_EQ(g_uRopeRaceFannyLevel, c.level) << c.mode;
  }
  WiFiGame::Reset(WiFiGame::kMode_Offline);
}

TEST_F(WiFiHostSetupScreenTest, ForPointsForcesARandomLandscapeAndFortOffersOnlyRandom) {
  SignIn();
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_Deathmatch);
  ASSERT_NE(pHost, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiHostSetupScreen::kListName);
  // Option 1 is custom in a deathmatch. Starting away from 0 shows that the change of play mode
  // really forces the landscape back to random.
  pHost->Landscape() = 1;
  OptionMenuItem* pPlay = Option(pMenu, 0);
  ASSERT_NE(pPlay, nullptr);
  pPlay->OnRight();
  // The item's change reaches the form through queued callbacks, so nothing may be checked before
  // they have run.
  Drain();
  EXPECT_EQ(pHost->PlayMode(), 1u);
  EXPECT_EQ(pHost->Landscape(), 0u);
  EXPECT_FALSE(pHost->GetLandscapeItem()->IsEnabled());
  pPlay->OnLeft();
  Drain();
  EXPECT_TRUE(pHost->GetLandscapeItem()->IsEnabled());
  m_pManager->ScreenStackPop();
  Drain();

  pHost = Open(WiFiHostSetupScreen::kGameType_Fort);
  ASSERT_NE(pHost, nullptr);
  EXPECT_EQ(OptionsOf(pHost->GetLandscapeItem()), Keys_t({"WiFi.Opt.Random"}));
  // With a single option there is nothing to choose, so the item is disabled even though the play
  // mode was not touched.
  EXPECT_FALSE(pHost->GetLandscapeItem()->IsEnabled());
}

TEST_F(WiFiHostSetupScreenTest, TheAdhocFormHasOnlyPlayersSchemeLandscapeAndStart) {
  net::Startup(0);
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_Deathmatch);
  ASSERT_NE(pHost, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiHostSetupScreen::kListName);
  ASSERT_EQ(pMenu->CountItems(), 4u);
  // The ad hoc form has no private places, so this getter returns null and code shared by both
  // modes has to allow for that.
  EXPECT_EQ(pHost->GetPrivateSlotsItem(), nullptr);
  EXPECT_EQ(Keys(pMenu).back(), "WiFi.Hdr.StartLobby");
  // The players row is 0 here, not 3 as in infrastructure mode.
  OptionMenuItem* pPlayers = Option(pMenu, 0);
  ASSERT_NE(pPlayers, nullptr);
  EXPECT_EQ(OptionsOf(pPlayers), Keys_t({"2", "3", "4"}));
  pPlayers->OnLeft();
  Drain();
  // The form starts at index 2 for 4 players, and one step down gives index 1 for 3.
  EXPECT_EQ(pHost->Players(), 1u);
}

TEST_F(WiFiHostSetupScreenTest, TheAdhocHostGoesStraightToTheLobbyWithoutAPage) {
  net::Startup(0);
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_RopeRace);
  ASSERT_NE(pHost, nullptr);
  pHost->Landscape() = 2;
  pHost->OnStartLobby();
  Answer(1);
  // One step is enough, since ad hoc mode has no page to publish and no lobby service to wait for.
  Run(pHost);
  EXPECT_EQ(Stack(), Keys_t({"WiFiLobbyScreen"}));
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(net::finder.IsValid());
  EXPECT_FALSE(net::session.IsValid());
  // Option 2 fixes level 1, so the level is set on the ad hoc way too, although nothing is
  // published.
  EXPECT_EQ(g_uRopeRaceFannyLevel, 1u);
}

TEST_F(WiFiHostSetupScreenTest, AGameTypeWithoutASchemeCannotBeStarted) {
  // Replaces the fixture's five schemes before the form opens, leaving a deathmatch scheme and
  // none for a rope race.
  UseSchemes({{"FEText.Beginner", 0, 3, 10, 30}});
  SignIn();
  WiFiHostSetupScreen* pHost = Open(WiFiHostSetupScreen::kGameType_RopeRace);
  ASSERT_NE(pHost, nullptr);
  EXPECT_EQ(pHost->GetSchemeCount(), 0u);
  ASSERT_NE(pHost->GetStartItem(), nullptr);
  EXPECT_FALSE(pHost->GetStartItem()->IsEnabled());
  // Calling the handler directly goes past the disabled row and shows that the handler refuses by
  // itself: no question is asked and the form stays idle.
  pHost->OnStartLobby();
  Drain();
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_TRUE(pHost->IsIdle());
}

TEST_F(WiFiHostSetupScreenTest, BackClearsTheRopeRaceLevelAndLeaves) {
  SignIn();
  WiFiHostSetupScreen::ScreenStackPush(WiFiHostSetupScreen::kGameType_RopeRace);
  WiFiHostSetupScreen* pHost = Top<WiFiHostSetupScreen>();
  ASSERT_NE(pHost, nullptr);
  // Set by hand to stand for a level left from an earlier start; leaving the form must not pass it
  // on to the next game.
  g_uRopeRaceFannyLevel = 4;
  pHost->OnCancel();
  Drain();
  EXPECT_EQ(g_uRopeRaceFannyLevel, LandscapeScreenWrapper::kNoRace);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(WiFiHostSetupScreenTest, FromTheConnectionChoiceThroughTheSignInAndTheHubToAPublishedMatch) {
  ASSERT_EQ(net::GetMode(), 0);
  // A profile already marked online and saved: the hub opens in the step
  // that sees the sign-in end.
  UserProfileMan::SetIsOnlineProfile(true);
  UserProfileMan::GetCurrent()->SetNeedsSaved(false);
  WiFiSelectScreen::ScreenStackPush();
  // Held: the push of the hub ends the screen at once.
  ZymPtr<WiFiSelectScreen> pSelect(Top<WiFiSelectScreen>());
  ASSERT_TRUE(pSelect);
  Choose(MenuOf(WiFiSelectScreen::kListName), 1);
  EXPECT_TRUE(pSelect->IsBusy());
  // The account service signs in (creating the account of this profile).
  for (int i = 0; i < 2000 && pSelect->IsBusy(); ++i) {
    // Together with the 16 that Run adds, each pass moves the clock by 116, so the waits of the
    // sign-in end within the limit of passes.
    Now() += 100;
    Run(pSelect.Get());
    if (GenericScreen::IsInStack(WiFiUtils::kAlert) && AlertId() == WiFiUtils::kAlert) Answer(1);
  }
  ASSERT_FALSE(pSelect->IsBusy());
  ASSERT_TRUE(WiFiSelectScreen::GetAccountFlag());
  EXPECT_TRUE(net::IsInfra());
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen"}));

  ZymPtr<WiFiMultiplayerScreen> pHub(Top<WiFiMultiplayerScreen>());
  ASSERT_TRUE(pHub);
  Choose(MenuOf(WiFiMultiplayerScreen::kListName), 0);
  ASSERT_NE(pHub->GetGameTypePopup(), nullptr);
  pHub->GetGameTypePopup()->OnDeathmatch();
  Drain();
  // The pop-up only records the choice; the hub reads it in its next step and then pushes the
  // form.
  Run(pHub.Get());
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiHostSetupScreen"}));

  WiFiHostSetupScreen* pHost = Top<WiFiHostSetupScreen>();
  ASSERT_NE(pHost, nullptr);
  StartAndPublish(pHost);
  // The lobby takes the form's place while the connection choice and the hub stay beneath it.
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen", "WiFiMultiplayerScreen", "WiFiLobbyScreen"}));
  EXPECT_EQ(PageInt("aGameMode"), 0);
  EXPECT_EQ(PageInt("aSchemeMode"), 0);
  ASSERT_TRUE(net::session.IsValid());
  EXPECT_FALSE(net::session.IsDead());
  // The published match reached the lobby service.
  const auto& calls = m_lobby.m_calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "create"), calls.end());
  // The form was left at its default of 4 players, and that count must reach the lobby service.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "max 4"), calls.end());
}

TEST_F(WiFiHostSetupScreenTest, ASignInThatMarksTheProfileOnlineSavesItBeforeTheHubOpens) {
  // The profile starts as not online, so the sign-in has to mark it and that change has to be
  // saved. The test before this one skips the save by starting with the mark already set.
  UserProfileMan::SetIsOnlineProfile(false);
  UserProfileMan::GetCurrent()->SetNeedsSaved(false);
  WiFiSelectScreen::ScreenStackPush();
  ZymPtr<WiFiSelectScreen> pSelect(Top<WiFiSelectScreen>());
  ASSERT_TRUE(pSelect);
  pSelect->OnConInfra();
  // Runs until the account service has finished and the save has begun. The second condition also
  // keeps the loop going while the service has not started yet.
  for (int i = 0; i < 2000 && (WiFiUtils::IsBusy() || !UserProfileWiz::IsBusy()); ++i) {
    Now() += 100;
    Run(pSelect.Get());
  }
  EXPECT_TRUE(WiFiSelectScreen::GetAccountFlag());
  EXPECT_TRUE(UserProfileMan::IsProfileModified());
  // The save runs: the screen waits for it, the hub is not open yet.
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  // A few more steps show that the screen keeps waiting and does not open the hub early.
  Run(pSelect.Get(), 4);
  EXPECT_TRUE(pSelect->IsBusy());
  EXPECT_EQ(Stack(), Keys_t({"WiFiSelectScreen"}));
  // The menu already offers the disconnection, because the connection is up while the save is
  // still running.
  EXPECT_EQ(Keys(MenuOf(WiFiSelectScreen::kListName)).back(), "Net.Opt.DisInfra");
}

}  // namespace
}  // namespace menustest
