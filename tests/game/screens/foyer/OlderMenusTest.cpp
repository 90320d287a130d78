// The older front end's menus on their layouts: the main menu's entries and
// pushes, the forced "/MAINMENU" entry, the holiday-hat check against the
// Steam clock, the single-player menu, the shop screen's way out and its one
// save, the what's-new pages and the movie list.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ZymHelp/ZymUserDocPath.h"
#include "core/GameOptionFlags.h"
#include "data/DataSource.h"
#include "data/TeamData.h"
#include "engine/XBase/StorageTestSupport.h"
#include "frontend/TextMan.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/screens/OlderFrontEndTestSupport.h"
#include "profile/Medals.h"
#include "profile/MemStickUtil.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/foyer/SinglePlayerScreen.h"
#include "screens/golfers/SelectGolferScreen.h"
#include "screens/help/MoviesSelectScreen.h"
#include "screens/help/WhatsNewScreen.h"
#include "screens/help/WhatsNewTopicScreen.h"
#include "screens/shop/RuvaShopScreen.h"
#include "screens/shop/ShopScreen.h"
#include "widgets/basescreens/GenericScreen.h"

namespace olderfronttest {

// Drives the older menus by pushing a screen, finding its menu by name, pressing rows or Circle,
// and comparing the names on the screen stack. NewMainScreen keeps its hat check and countdowns in
// statics that outlive any one menu, so the fixture sets them, the forced option and the profile
// storage to known values before each test. Date-dependent tests set the Steam clock and then step
// the menu, since the hat check runs in its update. Storage tests must step the profile task until
// it is idle before they read a result.
class OlderMenusTest : public OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so this stops before the
    // rest runs on a half-built fixture.
    if (HasFatalFailure()) return;
    NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_CheckDue;
    // Both countdowns start at 2, which lets the first update pass and makes the second one act.
    NewMainScreen::g_nHeadingToLobby = 2;
    NewMainScreen::uShortcutCountDown = 2;
    g_pszForceMainMenuOption[0] = '\0';
    UserProfileWiz::ResetClassState();
  }
  void TearDown() override {
    g_pszForceMainMenuOption[0] = '\0';
    // A test that stopped early may have left the box up. It is hidden before the base fixture is
    // torn down, and only if there is an alert screen to ask.
    if (GenericScreen::GetInstance()) GenericScreen::HideAlertEx(NewMainScreen::kSpecialDayBox);
    OlderFrontEndFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
  NewMainScreen* PushMain() {
    NewMainScreen::ScreenStackPush();
    return Active<NewMainScreen>();
  }
  // The row index of a seasonal hat by its window's first day and month.
  static uint32_t SeasonalHat(uint8_t day, uint8_t month) {
    // The row index found here is also the value a team stores as its helmet, so the tests can
    // pass it straight to AddTeam. The first row with availability 3 and exactly this start day
    // and month wins.
    for (uint32_t i = 0; i < sizeof(Shop::kHatItems) / sizeof(Shop::kHatItems[0]); ++i)
      if (Shop::kHatItems[i].availability == 3 && Shop::kHatItems[i].startDay == day &&
          Shop::kHatItems[i].startMonth == month)
        return i;
    // Zero stands for "not found" and is also the helmet value of a bare head, so a caller must
    // check for it before using the result.
    return 0;
  }
  // A failed ASSERT here leaves only this helper, not the calling test. The cast keeps just the
  // low eight bits, so a hat row must be at most 255.
  static void AddTeam(uint32_t ident, DataSource source, uint32_t hat) {
    ZymPtr<TeamData> p(ZymCreate<TeamData>());
    p->SetIdent(ident);
    p->SetDataSource(source);
    p->SetHelmet(static_cast<unsigned char>(hat));
    ASSERT_NE(nullptr, UserProfileMan::InsertTeam(p.Get()));
  }
  static uint32_t HelmetOf(uint32_t ident) {
    TeamData* p = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, ident);
    // A missing team gives a value that no helmet set by AddTeam can have, so it is not mistaken
    // for a team whose hat was removed, which reads 0.
    return p ? p->GetHelmet() : 0xFFFFFFFFu;
  }
  static bool BoxShowing() { return GenericScreen::IsInStack(NewMainScreen::kSpecialDayBox); }
  static std::string BoxText() {
    GenericScreen* p = GenericScreen::GetInstance();
    // Without this check a count of 0 would make the index below -1, which turns into a huge
    // unsigned number. The text returned is that of the last alert in the list.
    if (!p || p->GetAlertCount() <= 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
  }
  // Steps the profile storage task until it is idle.
  void RunStorage() {
    // The limit of 100 steps makes a task that never becomes idle fail the check below instead of
    // hanging the test.
    for (int i = 0; i < 100 && UserProfileWiz::IsBusy(); ++i) m_pWiz->LogicUpdate(0);
    EXPECT_FALSE(UserProfileWiz::IsBusy());
  }
  // Confirms the holiday box, then one menu update reads the answer.
  void Confirm(NewMainScreen* pMain) {
    GenericScreen::SetOptionEx(1);
    Step(pMain);
  }
};

TEST_F(OlderMenusTest, TheMainMenuListsItsEntriesAndEachPushesItsScreen) {
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  // Comparing with a list of one entry also catches a second parse or an extra layout, not just a
  // missing one.
  EXPECT_EQ(std::vector<int32_t>{NewMainScreen::kLayoutFileIndex}, m_Layouts.m_Parsed);
  ScrolledMenu* pMenu = MenuOf("NewMain");
  EXPECT_EQ((std::vector<std::string>{"Single Player", "Shop", "Options", "WhatsNew", "Links"}), Rows(pMenu));
  ASSERT_NE(nullptr, CommonGameData::c_pTheInstance);
  EXPECT_TRUE(CommonGameData::c_pTheInstance->GetAutoPlay());
  struct Case {
    uint32_t m_uRow;
    const char* m_pPushed;
  } cases[] = {{0, "SinglePlayer"}, {1, "Shop"}, {2, "Options_ZUB2"}, {3, "WhatsNew"}, {4, "Links"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pPushed);
    // The menu is looked up again on each pass because going back builds it anew, so a pointer
    // kept from the pass before would be stale.
    Press(MenuOf("NewMain"), c.m_uRow);
    EXPECT_EQ((std::vector<std::string>{"NewMain", c.m_pPushed}), Stack());
    m_pManager->ScreenStackPop();
    Drain();
    ASSERT_EQ((std::vector<std::string>{"NewMain"}), Stack());
  }
  // The calls are read after all five pushes, so the list also shows that together they made just
  // this one noted call.
  EXPECT_EQ(std::vector<std::string>{"leaderboards"}, m_Hooks.m_Calls) << "single player submits the leaderboards";
}

TEST_F(OlderMenusTest, TheForcedShopOpensOnTheSecondUpdateOnceARunAndAnUnknownValueIsDropped) {
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  // With the hat check finished, no holiday box can come up during these updates and only the
  // forced option is left to act.
  NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_Finished;
  std::strcpy(g_pszForceMainMenuOption, "SHOP");
  Step(pMain);
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack()) << "not on the first update";
  Step(pMain);
  EXPECT_EQ((std::vector<std::string>{"NewMain", "Shop"}), Stack());
  EXPECT_EQ('\0', g_pszForceMainMenuOption[0]);
  m_pManager->ScreenStackPop();
  Drain();
  // The push ended the menu; the pop built it anew.
  pMain = Active<NewMainScreen>();
  ASSERT_NE(nullptr, pMain);
  // The countdown is spent: the option set again does nothing this run.
  std::strcpy(g_pszForceMainMenuOption, "SHOP");
  // Four updates are twice the starting countdown, so a rebuilt menu that started counting again
  // would have pushed the shop by now.
  Step(pMain, 4);
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());

  // A value that names no entry is dropped on the second update.
  NewMainScreen::uShortcutCountDown = 2;
  std::strcpy(g_pszForceMainMenuOption, "NOWHERE");
  Step(pMain, 2);
  EXPECT_EQ('\0', g_pszForceMainMenuOption[0]);
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
}

TEST_F(OlderMenusTest, AJoinedLobbyPushesItsScreenOnTheSecondUpdateInTheLobby) {
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_Finished;
  m_Hooks.m_bInLobby = true;
  Step(pMain);
  EXPECT_TRUE(m_Hooks.m_Calls.empty());
  Step(pMain);
  EXPECT_EQ(std::vector<std::string>{"lobby"}, m_Hooks.m_Calls);
  // With the lobby screen there, the count starts again.
  m_Hooks.m_bLobbyScreen = true;
  // The hook only notes the call and pushes no screen, so the test sets the flag itself. One
  // update with the flag set is enough to bring the count back to 2.
  Step(pMain);
  EXPECT_EQ(2u, NewMainScreen::g_nHeadingToLobby);
}

TEST_F(OlderMenusTest, AnOwnTeamLosesAnExpiredHatAndBuiltInTeamsKeepTheirs) {
  OlderSteam steam;
  // 10 June lies outside the Valentine window that opens on 11 February, so the hat given below
  // counts as expired.
  ASSERT_TRUE(steam.Set(OlderLocalNoon(2026, 6, 10)));
  const uint32_t valentine = SeasonalHat(11, 2);
  ASSERT_NE(0u, valentine);
  // Each of the other two teams differs from team 40 in one point: 41 has the same hat but a
  // built-in source, 42 the same source but an ordinary hat. Only both conditions together cost a
  // team its hat.
  AddTeam(40, kDataSource_Profile, valentine);
  AddTeam(41, kDataSource_Default, valentine);
  AddTeam(42, kDataSource_Profile, 1);  // an ordinary hat stays
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  Step(pMain);
  EXPECT_EQ(0u, HelmetOf(40));
  EXPECT_EQ(valentine, HelmetOf(41));
  EXPECT_EQ(1u, HelmetOf(42));
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_RemovedBox), NewMainScreen::c_eHolidayHatsDialogVisible);
  EXPECT_TRUE(BoxShowing());
  // The sentence is searched for rather than compared with the whole text, so the box may say more
  // than this.
  EXPECT_NE(std::string::npos, BoxText().find(TextMan::GetText("FEText.SpecialDayBoxNoLongerAvailable").c_str()))
      << BoxText();
  // Confirmed: the check is due again on the next update and, with no
  // special day on 10 June, ends for the run.
  Confirm(pMain);
  EXPECT_FALSE(BoxShowing());
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_CheckDue), NewMainScreen::c_eHolidayHatsDialogVisible);
  // Team 40 now wears hat 0, so this second check finds nothing left to remove and can go on to
  // the special-day question.
  Step(pMain);
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_Finished), NewMainScreen::c_eHolidayHatsDialogVisible);
}

TEST_F(OlderMenusTest, TheSpecialDayShowsOncePerWindowAndNotInTheSameWindowAYearLater) {
  OlderSteam steam;
  // The menu can be pushed before the date is set, because the check reads the clock during an
  // update and not while the menu is built.
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  // Valentine's window opens on 11 February.
  ASSERT_TRUE(steam.Set(OlderLocalNoon(2026, 2, 11)));
  Step(pMain);
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_SpecialDayBox), NewMainScreen::c_eHolidayHatsDialogVisible);
  EXPECT_TRUE(BoxShowing());
  Confirm(pMain);
  // Confirming this box ends the check for the run, whereas confirming the box about removed hats
  // makes it due again.
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_Finished), NewMainScreen::c_eHolidayHatsDialogVisible);

  // Later visits in the same window, this year or the next, show nothing
  // and keep checking.
  for (uint32_t when : {OlderLocalNoon(2026, 2, 15), OlderLocalNoon(2027, 2, 12)}) {
    // A finished check would show no box on any date. Making it due again means the missing box
    // must come from the window already having been shown, both on 15 February 2026 and on 12
    // February 2027.
    NewMainScreen::c_eHolidayHatsDialogVisible = NewMainScreen::kHolidayHats_CheckDue;
    ASSERT_TRUE(steam.Set(when));
    Step(pMain, 2);
    EXPECT_FALSE(BoxShowing());
    EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_CheckDue), NewMainScreen::c_eHolidayHatsDialogVisible);
  }
}

TEST_F(OlderMenusTest, WithNoSpecialDayTheCheckEndsAndIsNotRepeatedWhenTheDateChanges) {
  OlderSteam steam;
  ASSERT_TRUE(steam.Set(OlderLocalNoon(2026, 6, 10)));
  NewMainScreen* pMain = PushMain();
  ASSERT_NE(nullptr, pMain);
  Step(pMain);
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_Finished), NewMainScreen::c_eHolidayHatsDialogVisible);
  // On this date a check that is due shows the special-day box, so its absence below shows that a
  // finished check does not look at the date again.
  ASSERT_TRUE(steam.Set(OlderLocalNoon(2026, 2, 11)));
  Step(pMain, 2);
  EXPECT_FALSE(BoxShowing());
  EXPECT_EQ(uint32_t(NewMainScreen::kHolidayHats_Finished), NewMainScreen::c_eHolidayHatsDialogVisible);
}

TEST_F(OlderMenusTest, TheSinglePlayerMenuReachesTheCampaignAndTournamentAndCircleGoesBack) {
  NewMainScreen::ScreenStackPush();
  SinglePlayerScreen::ScreenStackPush();
  ASSERT_NE(nullptr, Active<SinglePlayerScreen>());
  ScrolledMenu* pMenu = MenuOf("SinglePlayer");
  EXPECT_EQ((std::vector<std::string>{"Campaign", "Tournament"}), Rows(pMenu));
  Press(pMenu, 0);
  EXPECT_EQ((std::vector<std::string>{"NewMain", "SinglePlayer", "CampaignScreen"}), Stack());
  m_pManager->ScreenStackPop();
  ASSERT_NE(nullptr, Active<SinglePlayerScreen>());
  // The earlier pointer belongs to the menu as it was before the push, so the menu is looked up
  // again after the pop.
  pMenu = MenuOf("SinglePlayer");
  Press(pMenu, 1);
  EXPECT_EQ((std::vector<std::string>{"NewMain", "SinglePlayer", "TournamentScreen"}), Stack());
  m_pManager->ScreenStackPop();
  ASSERT_NE(nullptr, Active<SinglePlayerScreen>());
  Circle(Active<SinglePlayerScreen>()->GetRootWindow()->FindChild("SinglePlayer"));
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
}

// The front end the profile task reports to: the task ends every save it
// carries out, written or not, with one screen-pop call.
class SaveEndings : public FrontEndFallback {
 public:
  void ScreenStackPop(int32_t count) override { m_Pops.push_back(count); }
  // Holds one entry for each call, in order. The value is the number of screens to pop, so 0 marks
  // a save that ended without closing a screen.
  std::vector<int32_t> m_Pops;
};

// The user folder pointed at a temporary folder until destruction.
class TemporaryUserFolder {
 public:
  // The old path is copied before the body overwrites it, and m_Dir is declared first so its path
  // exists by then. The added slash lets file names be appended directly.
  TemporaryUserFolder() : m_Previous(g_UserDocPath) {
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s/", m_Dir.Path().c_str());
    MemStickUtil::Reset();
  }
  ~TemporaryUserFolder() {
    // The destructor body runs before the members are destroyed, so the old path is back in place
    // before the temporary folder object goes away.
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s", m_Previous.c_str());
    MemStickUtil::Reset();
  }
  std::string File(const char* pName) const { return m_Dir.Path(pName); }

 private:
  TempDir m_Dir;
  std::string m_Previous;
};

TEST_F(OlderMenusTest, LeavingTheShopPopsItThenRequestsExactlyOneSave) {
  TemporaryUserFolder folder;
  SaveEndings endings;
  // Locals are destroyed in reverse order, so this scope ends before the SaveEndings object it
  // points to, and the temporary folder goes last.
  ScopedGameInterface<IFrontEnd> useEndings(g_FrontEnd, &endings);
  ASSERT_FALSE(Medals::MedalsPending()) << "pending medals on an unchanged profile skip the save";
  // The storage is opened, as at the start of the game (no profile file
  // yet), before the shop is visited.
  UserProfileWiz::Open();
  RunStorage();
  ASSERT_TRUE(UserProfileWiz::IsOpened());
  // Opening the storage may have noted calls of its own. Clearing them leaves only what leaving
  // the shop causes.
  endings.m_Pops.clear();

  NewMainScreen::ScreenStackPush();
  ShopScreen::ScreenStackPush();
  ShopScreen* pShop = Active<ShopScreen>();
  ASSERT_NE(nullptr, pShop);
  BaseWindow* pBox = pShop->GetRootWindow()->FindChild("Shop");
  ASSERT_NE(nullptr, pBox) << "the layout's shop box";
  // The task must be idle here, or the busy check after Circle could be seeing earlier work
  // instead of the save requested on the way out.
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  Circle(pBox);
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "a save is requested";
  // The task carries out every save asked for, one after another; run it
  // until it is idle and count the saves it ended.
  RunStorage();
  // Two saves would give {0, 0}, and a save that also closed a screen would give a number other
  // than 0.
  EXPECT_EQ(std::vector<int32_t>{0}, endings.m_Pops) << "one save, popping nothing more";
  // The ending call comes whether or not the file was written, so the count alone does not prove
  // success. The status and the size of the file on disk do.
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ(675840u, ReadFile(folder.File("Profile_PROFILES.DAT")).size());
  EXPECT_EQ((std::vector<std::string>{"NewMain"}), Stack());
}

TEST_F(OlderMenusTest, TheGolfShopPageOnlyGoesBackAndTheGolferPageTakesNoInput) {
  NewMainScreen::ScreenStackPush();
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaShopScreen>(), "RuvaShop");
  RuvaShopScreen* pShop = Active<RuvaShopScreen>();
  ASSERT_NE(nullptr, pShop);
  EXPECT_STREQ("FEText.Back", pShop->GetRootWindow()->GetDefButtonText(0).c_str());
  EXPECT_TRUE(pShop->GetTitleString().IsEmpty()) << "no title";
  EXPECT_EQ(nullptr, pShop->GetBackButton()) << "no back button";
  Circle(pShop->GetRootWindow());
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());

  // The name given here is the one the stack lists, which is why the check below expects
  // "SelectGolfer" and not the class name.
  BaseScreen::ScreenStackPushT(ClsInfo<SelectGolferScreen>(), "SelectGolfer");
  SelectGolferScreen* pGolfer = Active<SelectGolferScreen>();
  ASSERT_NE(nullptr, pGolfer);
  EXPECT_STREQ("Text.SinglePlayer", pGolfer->GetTitleString().c_str());
  EXPECT_EQ(nullptr, pGolfer->GetBackButton());
  Circle(pGolfer->GetRootWindow());
  EXPECT_EQ((std::vector<std::string>{"NewMain", "SelectGolfer"}), Stack()) << "Circle does nothing";
}

TEST_F(OlderMenusTest, EveryWhatsNewTopicPushesItsPageAndCircleComesBack) {
  NewMainScreen::ScreenStackPush();
  WhatsNewScreen::ScreenStackPush();
  ASSERT_NE(nullptr, Active<WhatsNewScreen>());
  ScrolledMenu* pList = MenuOf("WhatsNew");
  // A null list counts as 0 topics, so a missing menu fails this assertion instead of being
  // dereferenced.
  ASSERT_EQ(WhatsNewScreen::kNumTopics, pList ? pList->CountItems() : 0u);
  for (uint32_t topic = 0; topic < WhatsNewScreen::kNumTopics; ++topic) {
    SCOPED_TRACE(topic);
    // The list is built anew each time the page below comes back.
    pList = MenuOf("WhatsNew");
    ASSERT_NE(nullptr, pList);
    // The row index is the topic number: row 0 is "Topic0", and pressing it must open the page
    // whose GetTopic returns 0.
    EXPECT_EQ("Topic" + std::to_string(topic), std::string(pList->GetItem(topic)->GetIdentifier().c_str()));
    Press(pList, topic);
    WhatsNewTopicScreen* pPage = Active<WhatsNewTopicScreen>();
    ASSERT_NE(nullptr, pPage);
    EXPECT_EQ(topic, pPage->GetTopic());
    EXPECT_EQ((std::vector<std::string>{"NewMain", "WhatsNew", "WhatsNewTopicScreen"}), Stack());
    ScrolledMenu* pRows = MenuOf("HelpTopic");
    ASSERT_NE(nullptr, pRows);
    EXPECT_GT(pRows->CountItems(), 0u) << "the body's lines";
    // The body's lines are ordinary rows of the menu, so each must refuse navigation or the cursor
    // could stop on plain text.
    for (uint32_t i = 0; i < pRows->CountItems(); ++i) EXPECT_FALSE(pRows->GetItem(i)->IsNavigable());
    Circle(pPage->GetRootWindow()->FindChild("HelpTopic"));
    EXPECT_EQ((std::vector<std::string>{"NewMain", "WhatsNew"}), Stack());
  }
  Circle(Active<WhatsNewScreen>()->GetRootWindow()->FindChild("WhatsNew"));
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
}

TEST_F(OlderMenusTest, ATopicWithAnEmptyBodyShowsItsTitleOnly) {
  LoadTexts({{"FEText.WhatsNewTitle2", "Two"}, {"FEText.WhatsNewTopic2", ""}});
  WhatsNewTopicScreen::ScreenStackPush(2);
  ASSERT_NE(nullptr, Active<WhatsNewTopicScreen>());
  ScrolledMenu* pRows = MenuOf("HelpTopic");
  ASSERT_NE(nullptr, pRows);
  // An empty body gives no row at all rather than one blank row, while the list itself still
  // exists.
  EXPECT_EQ(0u, pRows->CountItems());
}

TEST_F(OlderMenusTest, ANewProfileSeesOnlyTheIntroAndCreditsAndCreditsAskTheGameFlow) {
  BaseScreen::ScreenStackPushT(ClsInfo<MoviesSelectScreen>(), "MoviesSelect");
  ASSERT_NE(nullptr, Active<MoviesSelectScreen>());
  ScrolledMenu* pMenu = MenuOf("MoviesSelect");
  ASSERT_NE(nullptr, pMenu);
  // The movies take rows 0 to kNumMovies - 1 and Credits follows as the extra last row, so
  // kNumMovies is also the index of Credits.
  ASSERT_EQ(MoviesSelectScreen::kNumMovies + 1, pMenu->CountItems());
  std::vector<bool> enabled;
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) enabled.push_back(pMenu->GetItem(i)->IsEnabled());
  // Nine flags mean eight movies and Credits: rows 0 and 8 are open, and rows 1 to 7 stay disabled
  // for a profile that has unlocked nothing.
  EXPECT_EQ((std::vector<bool>{true, false, false, false, false, false, false, false, true}), enabled);
  EXPECT_STREQ("Credits", pMenu->GetItem(MoviesSelectScreen::kNumMovies)->GetIdentifier().c_str());
  Press(pMenu, 0);
  // This also shows that no request was pending before Credits is pressed, so the one read at the
  // end comes from that press.
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest) << "a movie entry starts nothing";
  Press(pMenu, MoviesSelectScreen::kNumMovies);
  EXPECT_EQ(GameFlow::kRequest_Credits, m_pFlow->m_nRequest);
}

}  // namespace olderfronttest
