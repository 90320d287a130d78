// The team and scheme editors: the scheme options' mapping both ways, the
// scheme box's name checks, room and saving; the team box's opening tab,
// name trimming and checks, accepting and leaving, its shop options, its
// previews and the shop items' graphic it holds; the management screens'
// starting entries and limits, and the customise menu's start-up shortcut.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XTextInstance.h"
#include "core/GameOptionFlags.h"
#include "creatures/PlobNameGenerator.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/StaticText.h"
#include "game/screens/EditorScreensTestSupport.h"
#include "golf/WeaponData.h"
#include "profile/Shop.h"
#include "profile/UserProfileWiz.h"
#include "screens/setup/CustomiseSchemeScreen.h"
#include "screens/setup/CustomiseScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/GameSetUp.h"
#include "screens/setup/HostsCustomSchemeScreen.h"
#include "screens/setup/ManageSchemesScreen.h"
#include "screens/setup/ManageTeamsScreen.h"
#include "screens/setup/SchemeBox.h"
#include "screens/setup/TeamBox.h"
#include "visuals/BaseMesh.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"

namespace editorstest {

using editortest::S;

// ---- Scheme options, both ways ---------------------------------------------------

class SchemeOptionMapping : public ::testing::Test {
 protected:
  // The mapping tests call SchemeBox's static ReadOptions and WriteOptions on schemes of their
  // own, so they need the engine started but no screen, profile or wizard.
  void SetUp() override { vistest::StartEngine(); }
};

// Each row sets one stored field, reads the scheme into list indices and writes those back. A turn
// time of 25 is not in the list, so it reads as index 0 and is written back as 15. A turn time of
// 90 is in the list, reads as index 5 and comes back as 90.
TEST_F(SchemeOptionMapping, StoredValuesOutsideTheListsShowTheFirstValueAndAreWrittenBackAsIt) {
  // The lambdas capture nothing, so they convert to plain function pointers and the whole table
  // can be a constant array.
  struct Case {
    const char* pWhat;
    void (*set)(SchemeData&);
    // A pointer to member names the index under test, which lets one loop check a different field
    // of Options for each row.
    uint32_t SchemeBox::Options::*pIndex;
    uint32_t expectedIndex;
    int (*written)(const SchemeData&);
    int expectedWritten;
  };
  // Rows with a listed value must survive the round trip, such as health 255 at index 4. Unlisted
  // ones fall to index 0 and change the scheme: health 120 comes back as 50. The two land rows set
  // the game type but check the jet pack fuel, because writing the landscape index also writes
  // fuel: 255 for index 2 and 200 for index 1.
  const Case cases[] = {
      {"turn time 25", [](SchemeData& s) { s.SetTurnTime(25); }, &SchemeBox::Options::m_uTurnTime, 0,
       [](const SchemeData& s) { return int(s.GetTurnTime()); }, 15},
      {"turn time 90", [](SchemeData& s) { s.SetTurnTime(90); }, &SchemeBox::Options::m_uTurnTime, 5,
       [](const SchemeData& s) { return int(s.GetTurnTime()); }, 90},
      {"health 120", [](SchemeData& s) { s.SetPlobHealth(120); }, &SchemeBox::Options::m_uPlobHealth, 0,
       [](const SchemeData& s) { return int(s.GetPlobHealth()); }, 50},
      {"health infinite", [](SchemeData& s) { s.SetPlobHealth(255); }, &SchemeBox::Options::m_uPlobHealth, 4,
       [](const SchemeData& s) { return int(s.GetPlobHealth()); }, 255},
      {"weapon crates 50", [](SchemeData& s) { s.SetWeaponCrateChancePC(50); }, &SchemeBox::Options::m_uWeaponCrates, 0,
       [](const SchemeData& s) { return int(s.GetWeaponCrateChancePC()); }, 0},
      {"health crates 40", [](SchemeData& s) { s.SetHealthCrateChancePC(40); }, &SchemeBox::Options::m_uHealthCrates, 2,
       [](const SchemeData& s) { return int(s.GetHealthCrateChancePC()); }, 40},
      {"rounds 4", [](SchemeData& s) { s.SetRoundsToWin(4); }, &SchemeBox::Options::m_uRounds, 0,
       [](const SchemeData& s) { return int(s.GetRoundsToWin()); }, 1},
      {"round time 30", [](SchemeData& s) { s.SetRoundTime(30); }, &SchemeBox::Options::m_uRoundTime, 6,
       [](const SchemeData& s) { return int(s.GetRoundTime()); }, 30},
      {"health in crates 75", [](SchemeData& s) { s.SetHealthInCrates(75); }, &SchemeBox::Options::m_uHealthInCrates, 2,
       [](const SchemeData& s) { return int(s.GetHealthInCrates()); }, 75},
      {"exits land", [](SchemeData& s) { s.SetGameType(2); }, &SchemeBox::Options::m_uLandscapeType, 2,
       [](const SchemeData& s) { return int(s.GetJetPackFuel()); }, 255},
      {"forts land", [](SchemeData& s) { s.SetGameType(1); }, &SchemeBox::Options::m_uLandscapeType, 1,
       [](const SchemeData& s) { return int(s.GetJetPackFuel()); }, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pWhat);
    // A new scheme and new options for each row keep one row's written values out of the next.
    // WriteOptions writes more than the field under test.
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    c.set(*pScheme);
    SchemeBox::Options options;
    SchemeBox::ReadOptions(*pScheme, options);
    EXPECT_EQ(c.expectedIndex, options.*c.pIndex);
    SchemeBox::WriteOptions(options, *pScheme);
    EXPECT_EQ(c.expectedWritten, c.written(*pScheme));
  }
}

// One index stands for three stored fields: the random flag, the fuse time and the disable flag.
// The steps run on one scheme on purpose, so each write has to undo or keep what the step before
// it left.
TEST_F(SchemeOptionMapping, MinesGoRandomWithFuseThreeAndBackToAFixedFuse) {
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  SchemeBox::Options options;
  SchemeBox::ReadOptions(*pScheme, options);
  options.m_uMines = 4;
  SchemeBox::WriteOptions(options, *pScheme);
  EXPECT_TRUE(pScheme->GetMineRandomFuseTime());
  EXPECT_EQ(3, pScheme->GetMineFuseTime());
  EXPECT_EQ(0, pScheme->GetDisableMines());
  // The fuse of 3 is stored along with the random flag, and the pair reads back as index 4. A
  // change to either side of the mapping must keep that pair together.
  SchemeBox::ReadOptions(*pScheme, options);
  EXPECT_EQ(4u, options.m_uMines);
  options.m_uMines = 2;
  SchemeBox::WriteOptions(options, *pScheme);
  // Going back to a fixed fuse has to clear the random flag as well as store the 2. With the flag
  // left set, the scheme would still count as random.
  EXPECT_FALSE(pScheme->GetMineRandomFuseTime());
  EXPECT_EQ(2, pScheme->GetMineFuseTime());
  // Off keeps the fuse fields as they are.
  options.m_uMines = 5;
  SchemeBox::WriteOptions(options, *pScheme);
  EXPECT_EQ(1, pScheme->GetDisableMines());
  EXPECT_EQ(2, pScheme->GetMineFuseTime());
  // The fuse is still 2 here, the value written for index 2, yet the scheme reads as 5. The
  // disable flag therefore has to be looked at ahead of the fuse.
  SchemeBox::ReadOptions(*pScheme, options);
  EXPECT_EQ(5u, options.m_uMines);
  // Dud mines: any index but 0 disables them.
  options.m_uDudMines = 1;
  SchemeBox::WriteOptions(options, *pScheme);
  EXPECT_TRUE(pScheme->GetDisableMineDuds());
}

// The two settings borrow fields of a weapon entry: the shotgun aim goes into its turn delay and
// the rope swings into its ammunition. The values 1 and 2 differ so that a swap of the two fields
// would show.
TEST_F(SchemeOptionMapping, TheTwoTweaksLiveInEntryFiftyOfTheWeaponArray) {
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  SchemeBox::Options options;
  options.m_uShotgunAim = 1;
  options.m_uRopeSwings = 2;
  SchemeBox::WriteOptions(options, *pScheme);
  // A fatal check, because the lines below index the array at this entry and would read past its
  // end if the array were shorter.
  ASSERT_GT(pScheme->m_WeaponData.GetCount(), SchemeBox::kTweakEntry);
  EXPECT_EQ(1, pScheme->m_WeaponData[SchemeBox::kTweakEntry]->GetTurnDelay());
  EXPECT_EQ(2, pScheme->m_WeaponData[SchemeBox::kTweakEntry]->GetAmmo());
  // Reading into fresh options proves that the values come from the scheme and are not left over
  // from the ones written above.
  SchemeBox::Options back;
  SchemeBox::ReadOptions(*pScheme, back);
  EXPECT_EQ(1u, back.m_uShotgunAim);
  EXPECT_EQ(2u, back.m_uRopeSwings);
}

// ---- The editors on screen -------------------------------------------------------

class EditorsTest : public editortest::EditorFixture {
 protected:
  void SetUp() override {
    // The base fixture has to come first, since the lines below use the current profile and the
    // texts it makes available.
    editortest::EditorFixture::SetUp();
    // A fatal failure in the base's SetUp ends only that function. Without this check the rest
    // would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The tests compare alerts with these texts after their placeholders are filled in.
    // Team.Default.Reds shows as Crimson, so a test can tell a built-in team's key from the name a
    // player sees.
    LoadTexts({{"FEText.DuplicateTeamName", "%TeamName% is taken"},
               {"FEText.DuplicateSchemeName", "%SchemeName% is taken"},
               {"Net.Req.Discard", "Discard %PROFILE%?"},
               {"FEText.DiscardReq", "Discard?"},
               {"FEText.NewTeamName", "New team"},
               {"Team.Default.Reds", "Crimson"},
               {"FEText.RandomPlobNames", "Ann,Bob,Cid,Dot,Eve"}});
    m_pWiz = ZymCreate<UserProfileWiz>();
    UserProfileWiz::ResetClassState();
    // The opening category is static and outlives a test, so it is put back both here and in
    // TearDown.
    TeamBox::c_uInitialCat = TeamBox::kTeamDecides;
    // With both lists emptied, a test's teams and schemes get the indices in which it adds them,
    // starting at 0. Several tests rely on those positions.
    Profile()->m_TeamList.Remove(0, Profile()->m_TeamList.GetCount());
    Profile()->m_SchemeList.Remove(0, Profile()->m_SchemeList.GetCount());
  }
  void TearDown() override {
    // A test may end with a question still on screen. These are the identifiers of the alerts that
    // can be up, and they are taken down before the base fixture is torn down.
    for (const char* pAlert : {"tb", "dt", "etn", "dtn", "esn", "dsn", "ds"}) GenericScreen::HideAlertEx(pAlert);
    editortest::EditorFixture::TearDown();
    // The wizard is let go before its class state is reset, so that the next test starts with no
    // save in progress.
    m_pWiz = nullptr;
    UserProfileWiz::ResetClassState();
    TeamBox::c_uInitialCat = TeamBox::kTeamDecides;
  }
  static UserProfileData* Profile() { return UserProfileMan::GetCurrent(); }
  // A team stored in the current profile.
  TeamData* AddTeam(const char* pName, bool bBuiltIn = false, bool bTranslatable = false) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    // A translatable title holds a text key in place of the name itself, so the name on show comes
    // from the loaded texts.
    pTeam->SetTitle(Title(pName, bTranslatable).Get());
    // The data source is what makes a team built-in. The editor greys the rows of such a team, and
    // the management screen passes over it.
    pTeam->SetDataSource(bBuiltIn ? kDataSource_Default : kDataSource_Profile);
    // Tests work with the record InsertTeam hands back, not with the local one, which this
    // function lets go of on return.
    return UserProfileMan::InsertTeam(pTeam.Get());
  }
  SchemeData* AddScheme(const char* pName, bool bBuiltIn = false) {
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    pScheme->SetTitle(Title(pName).Get());
    pScheme->SetDataSource(bBuiltIn ? kDataSource_Default : kDataSource_Profile);
    return UserProfileMan::InsertScheme(pScheme.Get());
  }
  // The team editor on the team (a new one when null), built and updated
  // once.
  TeamBox* EditTeam(TeamData* pTeam) {
    // Both ways leave the editor as the active screen, so the lines below need not know which was
    // taken.
    if (pTeam)
      CustomiseTeamScreen::PushEditTeam(pTeam);
    else
      CustomiseTeamScreen::PushNewTeam();
    auto* pScreen = Active<CustomiseTeamScreen>();
    // Callers get null when the editor did not open or has no box yet, and are expected to assert
    // on it before going on.
    if (!pScreen || !pScreen->GetBox()) return nullptr;
    // The first update runs here, before the test sees the box, so work the box puts off until an
    // update is already done. EditScheme does not do this, and its callers see the box as it was
    // built.
    Update();
    return pScreen->GetBox();
  }
  SchemeBox* EditScheme(SchemeData* pScheme) {
    if (pScheme)
      CustomiseSchemeScreen::PushEditScheme(pScheme);
    else
      CustomiseSchemeScreen::PushNewScheme();
    auto* pScreen = Active<CustomiseSchemeScreen>();
    return pScreen ? pScreen->GetBox() : nullptr;
  }
  // One update of the box on the active editor screen, then the callbacks.
  void Update() {
    // Time moves on by 16 with each call, so the box is never updated twice with the same time.
    m_uTime += 16;
    // The screen is looked up by type at each call, since an earlier update may have closed the
    // editor. If neither editor is active, this only moves the time and runs the callbacks.
    if (auto* pTeamScreen = dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen()))
      if (pTeamScreen->GetBox()) pTeamScreen->GetBox()->LogicUpdate(m_uTime);
    if (auto* pSchemeScreen = dynamic_cast<CustomiseSchemeScreen*>(m_pManager->GetActiveScreen()))
      if (pSchemeScreen->GetBox()) pSchemeScreen->GetBox()->LogicUpdate(m_uTime);
    Drain();
  }
  void Type(SWKeyboard2* pKeyboard, const char* pText) {
    // A fatal check in a helper ends the helper and not the test that called it. The failure is
    // still recorded.
    ASSERT_NE(nullptr, pKeyboard);
    pKeyboard->SetText(pText);
    // Return confirms the text. The result reaches the box through the callbacks, so a test must
    // not look at the name before the drain below.
    pKeyboard->HandleKeyPress(KeyboardInputHelper::kKey_Return);
    Drain();
  }
  static std::string TopAlertText() {
    GenericScreen* p = GenericScreen::GetInstance();
    // The count is checked before 1 is taken from it, because with no alerts the index would wrap
    // round to a huge number.
    if (!p || p->GetAlertCount() == 0) return "";
    return p->GetAlert(uint32_t(p->GetAlertCount() - 1)).m_strText.c_str();
  }
  // Gives the names as shown, in the profile's order, with built-in keys already turned into their
  // texts.
  static std::vector<std::string> TeamNames() {
    std::vector<std::string> names;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (TeamData* p = it.Next(); p; p = it.Next()) names.push_back(S(TeamBox::DisplayName(p)));
    return names;
  }
  static OptionMenuItem* Option(ScrolledMenu* pList, const char* pId) {
    // A missing list, a missing row and a row of another type all give null, so tests assert on
    // the result before using it.
    return pList ? dynamic_cast<OptionMenuItem*>(pList->FindChild(pId)) : nullptr;
  }
  static std::vector<std::string> Ids(ScrolledMenu* pList) {
    std::vector<std::string> ids;
    // The null check stands in the loop's condition, so a missing list gives an empty result and
    // the comparison in the test fails without a crash.
    for (uint32_t i = 0; pList && i < pList->CountItems(); ++i) ids.push_back(S(pList->GetItem(i)->GetIdentifier()));
    return ids;
  }

  uint32_t m_uTime = 0;
  // Held by the fixture so that the wizard lives as long as the test. One test replaces it halfway
  // to get rid of a save in progress.
  ZymPtr<UserProfileWiz> m_pWiz;
};

TEST_F(EditorsTest, ANewTeamOpensOnTheNamesTabAndItsKeyboardOpensByItself) {
  // Set to true first, so that the check below can only pass if opening the editor cleared it.
  GameSetUp::c_bRememberTeams = true;
  TeamBox* pBox = EditTeam(nullptr);
  ASSERT_NE(nullptr, pBox);
  EXPECT_FALSE(GameSetUp::c_bRememberTeams) << "a new team makes the local match set-up start afresh";
  EXPECT_EQ(unsigned(TeamBox::kTab_Names), pBox->GetTab());
  EXPECT_NE(nullptr, pBox->GetKeyboard());
  const std::vector<std::string> ids = Ids(pBox->GetList());
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ("Team", ids.front());
  // Delete and Save and exit stand in their own list at the box's foot:
  // after the scrolling rows, Save and exit lay out of sight.
  EXPECT_EQ((std::vector<std::string>{"Delete", "Accept"}), Ids(pBox->GetCommonList()));
  // A new team cannot be deleted.
  EXPECT_FALSE(pBox->GetCommonList()->FindChild("Delete")->IsEnabled());
}

// The tab arrows answered only the mouse.
TEST_F(EditorsTest, TheTabArrowsTakeTheCursorAndSwitchTabsByKeys) {
  TeamData* pTeam = AddTeam("Blues");
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  // A stored team opens on the set-up tab, where a new one opens on the names. The steps below
  // count on this start.
  ASSERT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
  StaticText* pLeft = pBox->GetTabArrow(false);
  StaticText* pRight = pBox->GetTabArrow(true);
  ASSERT_NE(nullptr, pLeft);
  ASSERT_NE(nullptr, pRight);
  // Up past the first row reaches the right arrow; Left the left one.
  pBox->GetList()->OnUp();
  // Cursor moves take effect through the callbacks, so each key press in this test is followed by
  // a drain before anything is checked.
  Drain();
  EXPECT_TRUE(pRight->HasCursorOver());
  pRight->OnLeft();
  Drain();
  EXPECT_TRUE(pLeft->HasCursorOver());
  // Return on an arrow switches the tab and leaves the cursor there.
  pLeft->OnCross();
  Drain();
  EXPECT_EQ(unsigned(TeamBox::kTab_Names), pBox->GetTab());
  EXPECT_TRUE(pLeft->HasCursorOver());
  pLeft->OnRight();
  Drain();
  pRight->OnCross();
  Drain();
  EXPECT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
  // Down goes back to the rows, and past the last row to Save and exit.
  pRight->OnDown();
  Drain();
  EXPECT_FALSE(pRight->HasCursorOver());
  EXPECT_NE(nullptr, BaseWindow::HasCursorOver(pBox->GetList()));
  // Placing the cursor on the last row first means that a single Down has to leave the list,
  // whatever number of rows the tab has.
  pBox->GetList()->SetCursor(pBox->GetList()->CountItems() - 1);
  pBox->GetList()->OnDown();
  Drain();
  EXPECT_NE(nullptr, BaseWindow::HasCursorOver(pBox->GetCommonList()));
}

// Down from the last row put the cursor on a new team's greyed Delete team,
// where Return did nothing.
TEST_F(EditorsTest, AGreyedRowAtTheBoxsFootNeverTakesTheCursor) {
  // The rows differ in which of the foot's two entries are enabled. Delete is greyed for a new
  // team and for a built-in one, so Down must reach Accept there, while a stored team stops at
  // Delete.
  struct Case {
    const char* pName;
    bool bNew, bBuiltIn;
    // The row of the foot list that Down from the last row reaches.
    const char* pReached;
  };
  const Case cases[] = {
      {"a new team", true, false, "Accept"},
      {"a stored team", false, false, "Delete"},
      {"a built-in team", false, true, "Accept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // The built-in team is added under a text key and marked translatable, as its name is looked
    // up. The others use plain names.
    TeamBox* pBox =
        EditTeam(c.bNew ? nullptr : AddTeam(c.bBuiltIn ? "Team.Default.Reds" : "Blues", c.bBuiltIn, c.bBuiltIn));
    ASSERT_NE(nullptr, pBox);
    // A new team opens with its keyboard up. Typing a name closes it and gives the cursor back to
    // the rows, without which Down below would not start from them.
    if (c.bNew) Type(pBox->GetKeyboard(), "Robo");
    ScrolledMenu* pFoot = pBox->GetCommonList();
    ASSERT_NE(nullptr, pFoot);
    if (c.bBuiltIn) {
      // Every row of a built-in team is greyed: the box opens on Save and
      // exit, and Up from it goes on to the tab arrows.
      EXPECT_TRUE(pFoot->FindChild("Accept")->HasCursorOver());
      pFoot->OnUp();
      Drain();
      EXPECT_TRUE(pBox->GetTabArrow(true)->HasCursorOver());
    } else {
      ScrolledMenu* pList = pBox->GetList();
      pList->SetCursor(pList->CountItems() - 1);
      pList->OnDown();
      Drain();
      EXPECT_TRUE(pFoot->FindChild(c.pReached)->HasCursorOver());
      // Up from Save and exit passes over a greyed Delete to the rows.
      pFoot->FindChild("Accept")->OnCursorOver();
      // The row's own cursor state and the list's highlight are both set, so that Up starts from
      // Save and exit and not from the row reached before.
      pFoot->SetHighlight(static_cast<BaseMenuItem*>(pFoot->FindChild("Accept")));
      pFoot->OnUp();
      Drain();
      // For a new team Delete is greyed, so Up passes it and the rows get the cursor. For a stored
      // team Delete is enabled and takes the cursor, so the rows must not have it. The one
      // comparison with bNew covers both.
      EXPECT_EQ(c.bNew, BaseWindow::HasCursorOver(pList) != nullptr);
    }
    // The editor is closed before the next case, so that each one opens its box on the same empty
    // stack.
    m_pManager->ScreenStackPop();
    Drain();
  }
}

// The colour a text shows: its first character's.
XColor4ub Shows(LimitedSizeText* pText) {
  XTextInstance* pInstance = pText ? pText->GetTextInstance() : nullptr;
  uint32_t count = 0;
  // EditColors gives the number of colours through its argument, so count stays 0 when there is no
  // text instance.
  const XColor4ub* pColours = pInstance ? pInstance->EditColors(count) : nullptr;
  // A missing or empty text gives an all-zero colour instead of reading the array.
  return count && pColours ? pColours[0] : XColor4ub{0, 0, 0, 0};
}

// After a new team was named, its Player rows stood in the gold that marks
// the cursor everywhere else while the Team row, which held the cursor, was
// white, and no row's box was lit: which row held the cursor was unclear.
TEST_F(EditorsTest, OnlyTheNamesRowWithTheCursorIsLit) {
  TeamBox* pBox = EditTeam(nullptr);
  ASSERT_NE(nullptr, pBox);
  Type(pBox->GetKeyboard(), "Robo");
  ScrolledMenu* pList = pBox->GetList();
  ASSERT_NE(nullptr, pList);
  // The team's row and four player rows. Row 2 below is therefore Player 2.
  ASSERT_EQ(5u, pList->CountItems());
  // The colour of a plain row: the box's Save and exit without the cursor.
  auto* pAccept = dynamic_cast<TextMenuItem*>(pBox->GetCommonList()->FindChild("Accept"));
  ASSERT_NE(nullptr, pAccept);
  // The colour is read after a graphic update, and the rows below are treated the same way, so
  // that both sides of the comparison show their present state.
  pAccept->GraphicUpdate(m_uTime);
  const XColor4ub plain = Shows(pAccept->GetText());
  // The cursor on the Team row after naming, then Down twice onto Player 2.
  for (uint32_t cursor : {0u, 2u}) {
    SCOPED_TRACE(testing::Message() << "the cursor on row " << cursor);
    for (uint32_t i = 0; i < cursor; ++i) {
      pList->OnDown();
      Drain();
    }
    // Brings the box up to date after the cursor moves and before the rows are looked at.
    Update();
    for (uint32_t i = 0; i < pList->CountItems(); ++i) {
      SCOPED_TRACE(S(pList->GetItem(i)->GetIdentifier()));
      auto* pRow = dynamic_cast<TabularTextItem*>(pList->GetItem(i));
      ASSERT_NE(nullptr, pRow);
      ASSERT_NE(nullptr, pRow->GetBackgroundBox());
      pRow->GraphicUpdate(m_uTime);
      const bool bCursor = i == cursor;
      // The cursor and the lit box are checked on all five rows, so a highlight left behind on the
      // former row fails as surely as a missing one on the new row.
      EXPECT_EQ(bCursor, pRow->HasCursorOver());
      EXPECT_EQ(bCursor, pRow->GetBackgroundBox()->IsHighlighted());
      // The box stands in front of the box's panel, as Save and exit's.
      EXPECT_EQ(pAccept->GetBackgroundBox()->GetScene(), pRow->GetBackgroundBox()->GetScene());
      const XColor4ub shown = Shows(pRow->GetColumnText(1));
      // The colour is compared for rows without the cursor. What colour the cursor's row takes is
      // left open here.
      if (!bCursor) {
        EXPECT_TRUE(shown == plain) << int(shown.r) << "," << int(shown.g) << "," << int(shown.b);
      }
    }
  }
}

TEST_F(EditorsTest, ANewTeamInsideTheWizardOpensOnTheSetUpTab) {
  // With this flag set, the same call that opens on the names tab elsewhere has to open on the
  // set-up tab.
  IntroWizard::c_bRun = true;
  TeamBox* pBox = EditTeam(nullptr);
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
}

// The cases run in order on one box, so the name under edit changes as they go. Spaces alone trim
// to nothing and count as empty. "blues" passes beside "Blues" because the comparison minds upper
// and lower case. "Crimson" clashes with the built-in team's shown name, not its key. "Greens"
// passes because the stored record of the team under edit is not a rival.
TEST_F(EditorsTest, TeamNamesAreTrimmedAndCheckedAgainstTheOtherTeams) {
  AddTeam("Blues");
  AddTeam("Team.Default.Reds", true, true);
  TeamData* pOwn = AddTeam("Greens");
  struct Case {
    const char* pTyped;
    const char* pAlert;  // null: accepted
    const char* pStored;
  };
  const Case cases[] = {
      {"  Reds  ", nullptr, "Reds"}, {"   ", "etn", nullptr},     {"blues", nullptr, "blues"},
      {"Blues", "dtn", nullptr},     {"Crimson", "dtn", nullptr}, {"Greens", nullptr, "Greens"},
  };
  TeamBox* pBox = EditTeam(pOwn);
  ASSERT_NE(nullptr, pBox);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.pTyped + "\"");
    // Taken anew for each case, since an accepted case changes the name that a later refused one
    // must leave alone.
    const std::string before = S(TeamBox::DisplayName(pBox->GetTeam()));
    pBox->EditTeamName();
    Type(pBox->GetKeyboard(), c.pTyped);
    EXPECT_EQ(nullptr, pBox->GetKeyboard());
    if (c.pAlert) {
      // Each refusal has its own alert: "etn" for an empty name and "dtn" for a duplicate.
      EXPECT_TRUE(GenericScreen::IsInStack(c.pAlert));
      EXPECT_EQ(before, S(TeamBox::DisplayName(pBox->GetTeam())));
      // Okay opens the keyboard again.
      GenericScreen::SetOptionEx(1);
      // The answer is acted on in the box's update, so the alert goes and the keyboard returns
      // only after this call.
      Update();
      EXPECT_FALSE(GenericScreen::IsInStack(c.pAlert));
      ASSERT_NE(nullptr, pBox->GetKeyboard());
      // Escape shuts the reopened keyboard without a name, so the next case opens its own.
      pBox->GetKeyboard()->HandleKeyPress(KeyboardInputHelper::kKey_Escape);
      Drain();
    } else {
      EXPECT_EQ(c.pStored, S(TeamBox::DisplayName(pBox->GetTeam())));
      // A typed name is plain text. Were it still marked translatable, it would be looked up as a
      // text key.
      EXPECT_FALSE(pBox->GetTeam()->GetTitle()->GetTranslatable());
    }
  }
  // The duplicate's message names the team it clashes with.
  pBox->EditTeamName();
  Type(pBox->GetKeyboard(), "Crimson");
  EXPECT_NE(std::string::npos, TopAlertText().find("Crimson is taken")) << TopAlertText();
}

TEST_F(EditorsTest, AcceptInsertsTheTeamAndSavesWhileBackAlwaysAsks) {
  AddTeam("Blues");
  TeamBox* pBox = EditTeam(nullptr);
  ASSERT_NE(nullptr, pBox);
  Type(pBox->GetKeyboard(), "Reds");
  // Until Accept the new team lives in the editor alone, and the profile still lists one team.
  EXPECT_EQ((std::vector<std::string>{"Blues"}), TeamNames());
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  pBox->Accept();
  EXPECT_EQ((std::vector<std::string>{"Blues", "Reds"}), TeamNames());
  // A busy wizard is the sign that a save has been started.
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  EXPECT_EQ(TeamBox::kTeamDecides, TeamBox::c_uInitialCat);
  EXPECT_TRUE(Stack().empty());

  // Editing an unchanged stored team still asks before leaving.
  m_pWiz = nullptr;
  // The save started above would keep the wizard busy to the end. A fresh wizard lets the last
  // check of this test prove that leaving without saving starts none.
  UserProfileWiz::ResetClassState();
  m_pWiz = ZymCreate<UserProfileWiz>();
  ASSERT_FALSE(UserProfileWiz::IsBusy());
  // The closing of the first editor is carried through at once, so that the second one is pushed
  // onto a settled stack.
  m_pManager->ScreenStackForceTransition(false);
  TeamData* pStored = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, 0);
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* p = it.Next(); p; p = it.Next())
    if (S(TeamBox::DisplayName(p)) == "Reds") pStored = p;
  ASSERT_NE(nullptr, pStored);
  pBox = EditTeam(pStored);
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
  pBox->Discard();
  ASSERT_TRUE(GenericScreen::IsInStack("tb"));
  EXPECT_EQ("Discard Reds?", TopAlertText());
  // Answer 2 stays in the editor and answer 1, used further down, leaves it. Both are tried on the
  // same box.
  GenericScreen::SetOptionEx(2);
  Update();
  EXPECT_EQ((std::vector<std::string>{"CustomiseTeamScreen"}), Stack());
  pBox->Discard();
  GenericScreen::SetOptionEx(1);
  Update();
  EXPECT_TRUE(Stack().empty());
  // Leaving by this way must not save, in contrast to Accept above.
  EXPECT_FALSE(UserProfileWiz::IsBusy());
}

// The two letters of "Al" are too few for the question that names the team, whereas "Reds" in the
// test before gets it.
TEST_F(EditorsTest, AShortTeamNameGetsTheGenericQuestionAndDeleteRemovesTheTeam) {
  TeamData* pTeam = AddTeam("Al");
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  pBox->Discard();
  EXPECT_EQ("Discard?", TopAlertText());
  // The question is answered with 2 to stay, because Delete below puts up one of its own.
  GenericScreen::SetOptionEx(2);
  Update();
  ASSERT_TRUE(pBox->GetCommonList()->FindChild("Delete")->IsEnabled());
  pBox->Delete();
  // Delete does nothing to the profile by itself. The team goes, and the save starts, once the
  // question is answered with 1.
  GenericScreen::SetOptionEx(1);
  Update();
  EXPECT_TRUE(TeamNames().empty());
  EXPECT_TRUE(UserProfileWiz::IsBusy());
}

TEST_F(EditorsTest, GrandMasterUnlockMarksTheStoredTeam) {
  // The catalogue owns the unlock from the start, so every stored team is
  // marked; one that was not is marked on Accept.
  ASSERT_TRUE(UserProfileMan::GetIsUnlocked(TeamBox::kGrandMasterUnlock));
  TeamData* pTeam = AddTeam("Golds");
  // Shows that the mark is missing to begin with, so the one found at the end must come from
  // Accept.
  ASSERT_FALSE(pTeam->GetIsGrandMaster());
  // Accept replaces the profile's record: the team is found again by ident.
  const auto ident = pTeam->GetIdent();
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  pBox->Accept();
  m_pManager->ScreenStackForceTransition(false);
  // The old pointer is not used after Accept. The stored record is fetched again by the ident
  // copied earlier.
  TeamData* pStored = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, ident);
  ASSERT_NE(nullptr, pStored);
  EXPECT_TRUE(pStored->GetIsGrandMaster());
}

TEST_F(EditorsTest, ShopOptionsOfferOnlyWhatTheTeamMayUseAndClampStoredValues) {
  TeamData* pTeam = AddTeam("Blues");
  // 200 lies past the end of the skins, and the box is expected to bring it down to 9.
  pTeam->SetSkin(200);
  pTeam->SetControl(0);
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  // Set-up: a human team shows the personality disabled; the computer
  // enables it at once.
  OptionMenuItem* pControl = Option(pBox->GetList(), "Control");
  OptionMenuItem* pCpu = Option(pBox->GetList(), "CPU");
  ASSERT_NE(nullptr, pControl);
  ASSERT_NE(nullptr, pCpu);
  EXPECT_FALSE(pCpu->IsEnabled());
  // One step to the right takes the control from 0, a human, to 1, the first computer level. The
  // personality row then moves it on to 2, so both rows act on the same stored field.
  pControl->OnRight();
  Drain();
  EXPECT_TRUE(pCpu->IsEnabled());
  EXPECT_EQ(1, pBox->GetTeam()->GetControl());
  pCpu->OnRight();
  Drain();
  EXPECT_EQ(2, pBox->GetTeam()->GetControl());
  // The skin stored past the last entry is clamped to it; the catalogues'
  // unoffered entries keep their places as empty options.
  pBox->SwitchToTab(TeamBox::kTab_Appearance);
  OptionMenuItem* pSkins = Option(pBox->GetList(), "FEText.Skins");
  ASSERT_NE(nullptr, pSkins);
  EXPECT_EQ(9u, pBox->GetValue(TeamBox::kValue_Skin));
  uint32_t offered = 0, skins = 0;
  const uint32_t now = Shop::GetSteamTime();
  for (const Shop::ShopItem& item : Shop::kSkinItems) {
    // Only skins are counted, so the counter matches the places in the option and not the places
    // in the whole table.
    if (item.category != Shop::kTable_Skins) continue;
    const bool bOffered = TeamBox::IsOffered(item, now, pTeam);
    // An entry that is not offered is replaced by an empty option and not left out. Dropping it
    // would shift the later ones, and stored skin numbers would then mean other skins.
    EXPECT_EQ(bOffered, S(pSkins->GetOption(skins)) != OptionMenuItem::kEmptyOption) << skins;
    offered += bOffered ? 1 : 0;
    ++skins;
  }
  EXPECT_EQ(skins, pSkins->GetOptionCount());
  // With fewer than two offered entries there is nothing to choose between, so the option is
  // greyed.
  EXPECT_EQ(offered >= 2, pSkins->IsEnabled());
  // An option of one or no offered entries is disabled.
  uint32_t value = 0;
  // A sold item's id that the catalogue does not own from the start.
  uint32_t sold = 0;
  while (sold < Shop::kNumItemIds && (Shop::GetIsHotelSoap(sold) || !Shop::FindItem(sold))) ++sold;
  // The search above stops at the end of the ids if it finds nothing, and this turns that outcome
  // into a failure before the id is used.
  ASSERT_LT(sold, Shop::kNumItemIds);
  // The first entry is owned from the start and the second must be unlocked. Unlocking it raises
  // the offered entries from one to two, which is just the step that enables the option.
  const Shop::ShopItem single[] = {{"FEText.Hat1", 0, 11, 1, Shop::kAlwaysOwned, 0, 0, 0, 0, 0},
                                   {"FEText.Hat2", 0, sold, 1, Shop::kSold, 0, 0, 0, 0, 0}};
  // The lock is set outright, so the outcome does not hang on what the profile held before.
  UserProfileMan::SetIsUnlocked(sold, false);
  ASSERT_FALSE(UserProfileMan::GetIsUnlocked(sold));
  EXPECT_FALSE(pBox->CreateTextOptionFromShop(value, "One", 1, single, 2)->IsEnabled());
  UserProfileMan::SetIsUnlocked(sold, true);
  EXPECT_TRUE(pBox->CreateTextOptionFromShop(value, "Two", 1, single, 2)->IsEnabled());
}

TEST_F(EditorsTest, ABuiltInTeamIsReadOnlyExceptAccept) {
  TeamData* pTeam = AddTeam("Team.Default.Reds", true, true);
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  for (unsigned int tab = 0; tab < TeamBox::kNumTabs; ++tab) {
    SCOPED_TRACE(tab);
    pBox->SwitchToTab(tab);
    // Both lists are asked for again after each change of tab, as the rows belong to the tab on
    // show.
    for (ScrolledMenu* pList : {pBox->GetList(), pBox->GetCommonList()}) {
      ASSERT_NE(nullptr, pList);
      // Guards against a list with too few rows, for which the loop below would prove little or
      // nothing.
      ASSERT_GE(pList->CountItems(), 2u);
      for (uint32_t i = 0; i < pList->CountItems(); ++i) {
        BaseMenuItem* pItem = pList->GetItem(i);
        const std::string id = S(pItem->GetIdentifier());
        // One comparison checks both directions: Accept must be enabled and all other rows must be
        // greyed.
        EXPECT_EQ(id == "Accept", pItem->IsEnabled()) << id;
      }
    }
  }
}

TEST_F(EditorsTest, ADateLimitedHatOutOfItsWindowBecomesTheFirstEntry) {
  const uint32_t now = Shop::GetSteamTime();
  uint32_t index = 0, outOfWindow = 0;
  bool bFound = false;
  for (const Shop::ShopItem& item : Shop::kHatItems) {
    if (item.category != Shop::kTable_Hats) continue;
    // The hat is chosen by the present time, so which one is used depends on the day the test
    // runs. The index counts hats alone, as the team's stored number does.
    if (item.availability == Shop::kSeasonal && !Shop::IsAvailableOnDate(&item, now)) {
      outOfWindow = index;
      bFound = true;
      break;
    }
    ++index;
  }
  ASSERT_TRUE(bFound) << "no seasonal hat lies out of its window today";
  TeamData* pTeam = AddTeam("Blues");
  pTeam->SetHelmet(uint8_t(outOfWindow));
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  // Both the option's value and the team's own record must drop to 0. Otherwise the box would show
  // one hat and store another.
  EXPECT_EQ(0u, pBox->GetValue(TeamBox::kValue_Hat));
  EXPECT_EQ(0, pBox->GetTeam()->GetHelmet());
}

TEST_F(EditorsTest, TriggersWrapAroundTheThreeTabs) {
  TeamBox* pBox = EditTeam(AddTeam("Blues"));
  ASSERT_NE(nullptr, pBox);
  ASSERT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
  // The triggers lead to the same tabs as the arrows: left from set-up gives the names, and right
  // comes back.
  pBox->OnLeftTrigger();
  EXPECT_EQ(unsigned(TeamBox::kTab_Names), pBox->GetTab());
  pBox->OnRightTrigger();
  EXPECT_EQ(unsigned(TeamBox::kTab_Setup), pBox->GetTab());
}

TEST_F(EditorsTest, RandomNamesFollowTheListAndEmptyTypedNamesKeepTheOldOne) {
  TeamBox* pBox = EditTeam(AddTeam("Blues"));
  ASSERT_NE(nullptr, pBox);
  pBox->SwitchToTab(TeamBox::kTab_Names);
  // The generator reads its list through the front-end service.
  ScopedGameInterface<IFrontEnd> useFrontEnd(g_FrontEnd, &FrontEndService::Instance());
  // Reset comes after the front end is in place, since the generator takes its list of names from
  // there.
  PlobNameGenerator::Reset();
  std::vector<std::string> names;
  for (unsigned int r = 0; r < 4; ++r) {
    pBox->RandomizePlobName(r);
    names.push_back(S(pBox->GetTeam()->m_PlobNames[r]));
  }
  const std::vector<std::string> all = {"Ann", "Bob", "Cid", "Dot", "Eve"};
  // The starting name may be any of the five, so the test finds where the sequence begins and
  // checks the order from there.
  auto first = std::find(all.begin(), all.end(), names[0]);
  ASSERT_NE(all.end(), first) << names[0];
  // The sequence runs round the end of the list. If the first name is Dot, at place 3, the four
  // names are Dot, Eve, Ann and Bob.
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(all[(size_t(first - all.begin()) + k) % all.size()], names[k]);
  pBox->EditPlobName(1);
  // Unlike an empty team name, an empty player name is dropped and the one before it stays.
  Type(pBox->GetKeyboard(), "");
  EXPECT_EQ(names[1], S(pBox->GetTeam()->m_PlobNames[1]));
  pBox->EditPlobName(1);
  Type(pBox->GetKeyboard(), "Zed");
  EXPECT_EQ("Zed", S(pBox->GetTeam()->m_PlobNames[1]));
}

TEST_F(EditorsTest, PreviewsFollowTheTeamAndGoWithTheAppearanceTab) {
  TeamData* pTeam = AddTeam("Blues");
  // 255 stands for a random dance, so the preview has to settle on one clip by itself.
  pTeam->SetVictoryDance(255);
  pTeam->SetGraveStone(27);
  TeamBox* pBox = EditTeam(pTeam);
  ASSERT_NE(nullptr, pBox);
  pBox->SwitchToTab(TeamBox::kTab_Appearance);
  BaseMesh* pPlob = pBox->GetPreviewPlob();
  ASSERT_NE(nullptr, pPlob);
  const int32_t clip = pPlob->GetCurrentAnim();
  std::set<int32_t> wins;
  // The clips that may be drawn run from Win2 to Win8. The test accepts any of them, as the draw
  // cannot be foretold.
  for (int i = 2; i <= 8; ++i) wins.insert(pPlob->GetAnimID(("Win" + std::to_string(i)).c_str()));
  EXPECT_EQ(1u, wins.count(clip));
  // The random dance is drawn once: other changes keep it.
  OptionMenuItem* pHud = Option(pBox->GetList(), "FEText.CustomHuds");
  ASSERT_NE(nullptr, pHud);
  pBox->TeamModified();
  EXPECT_EQ(clip, pPlob->GetCurrentAnim());
  // The drawn clip is for the preview only. The team must go on storing 255, or the dance would
  // cease to be random.
  EXPECT_EQ(255, pBox->GetTeam()->GetVictoryDance());
  ASSERT_NE(nullptr, pBox->GetPreviewGravestone());
  // The graphics are named from 1 and the stored numbers start at 0, so gravestone 27 shows G28.
  EXPECT_STREQ("G28", pBox->GetPreviewGravestone()->GetName());
  pBox->PreviewGravestone();
  EXPECT_EQ(1, pBox->GetPreviewMode());
  // Leaving the tab frees both.
  pBox->SwitchToTab(TeamBox::kTab_Names);
  EXPECT_EQ(nullptr, pBox->GetPreviewPlob());
  EXPECT_EQ(nullptr, pBox->GetPreviewGravestone());
  // The remembered dance and gravestone are reset with the meshes, so that they do not claim
  // something is on show when nothing is.
  EXPECT_EQ(TeamBox::kNoDance, pBox->GetShownDance());
  EXPECT_EQ(TeamBox::kNoGravestone, pBox->GetShownGravestone());
}

TEST_F(EditorsTest, TheShopItemsGraphicHangsOnTheBoxFromItsStartToItsCleanUp) {
  TeamData* pTeam = AddTeam("Blues");
  // The test takes its own hold on the box, and on the graphic below, because both are questioned
  // after the editor has let them go.
  ZymPtr<TeamBox> pBox(EditTeam(pTeam));
  ASSERT_NE(nullptr, pBox.Get());
  ZymPtr<IXResourceInstance> pItems(pBox->GetShopItems());
  ASSERT_NE(nullptr, pItems.Get());
  EXPECT_EQ(uint32_t(kResourceDescriptorType_SpriteSet), pItems->GetResourceType());
  EXPECT_EQ(pBox->GetLayer(), pItems->GetSceneIndex());
  // The graphic hangs under the box's resource and shares its layer, so it is placed and drawn
  // with the box.
  EXPECT_EQ(pBox->pResource(), pItems->GetParent());
  // The tabs come and go; the graphic stays.
  for (unsigned int tab : {TeamBox::kTab_Appearance, TeamBox::kTab_Names, TeamBox::kTab_Setup}) {
    pBox->SwitchToTab(tab);
    EXPECT_EQ(pItems.Get(), pBox->GetShopItems()) << tab;
    EXPECT_EQ(pBox->pResource(), pItems->GetParent()) << tab;
  }
  // Leaving the editor cleans the box up: the graphic is taken off the
  // box's and let go.
  m_pManager->ScreenStackPop();
  // The transition is forced through so that the screen's clean-up has run before the checks
  // below.
  m_pManager->ScreenStackForceTransition(false);
  ASSERT_EQ(nullptr, dynamic_cast<CustomiseTeamScreen*>(m_pManager->GetActiveScreen()));
  EXPECT_EQ(nullptr, pBox->GetShopItems());
  // Being let go by the box is not enough: the graphic must also be off its parent, which would
  // otherwise still hold it.
  EXPECT_EQ(nullptr, pItems->GetParent());
}

// ---- Schemes on screen -------------------------------------------------------------

TEST_F(EditorsTest, SchemeNamesMustBeFilledAndUnique) {
  AddScheme("Pro");
  // The second scheme added, hence at place 1 of the list, where the end of the test looks for it.
  SchemeData* pOwn = AddScheme("Mine");
  SchemeBox* pBox = EditScheme(pOwn);
  ASSERT_NE(nullptr, pBox);
  EXPECT_FALSE(pBox->IsModified());
  pBox->EditSchemeName();
  Type(pBox->GetKeyboard(), "");
  EXPECT_TRUE(GenericScreen::IsInStack("esn"));
  // After an empty name, answer 1 opens the keyboard again, just as with team names.
  GenericScreen::SetOptionEx(1);
  Update();
  ASSERT_NE(nullptr, pBox->GetKeyboard());
  Type(pBox->GetKeyboard(), "Pro");
  EXPECT_TRUE(GenericScreen::IsInStack("dsn"));
  EXPECT_EQ("Pro is taken", TopAlertText());
  // Answer 2 to the duplicate alert is followed by opening the keyboard by hand, and the scheme
  // has kept its old name until then.
  GenericScreen::SetOptionEx(2);
  Update();
  pBox->EditSchemeName();
  Type(pBox->GetKeyboard(), "Mine2");
  EXPECT_EQ("Mine2", S(pBox->GetScheme()->GetTitle()->GetName()));
  EXPECT_TRUE(pBox->IsModified());
  pBox->Accept();
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  EXPECT_NE(nullptr, UserProfileMan::GetCurrent()->m_SchemeList[1]);
  // Accept puts the renamed scheme back in the same place instead of adding another at the end.
  EXPECT_EQ("Mine2", S(UserProfileMan::GetCurrent()->m_SchemeList[1]->GetTitle()->GetName()));
}

TEST_F(EditorsTest, AFullSchemeListOffersOnlyExitForANewSchemeAndBuiltInsAreReadOnly) {
  // The list is filled to its limit, and the scheme at place 0 is made built-in for the second
  // half of the test.
  for (uint32_t i = 0; i < SchemeBox::kMaxSchemes; ++i) AddScheme(("S" + std::to_string(i)).c_str(), i == 0);
  ASSERT_EQ(SchemeBox::kMaxSchemes, UserProfileMan::GetSchemeCount(UserProfileMan::kDataAccess_Current));
  ZymPtr<SchemeData> pNew = ZymCreate<SchemeData>();
  pNew->SetTitle(Title("Extra").Get());
  pNew->SetDataSource(kDataSource_Profile);
  // The screen is pushed directly, with a copy of the profile and a scheme that is not in it, to
  // have a new scheme under edit while the list is full.
  CustomiseSchemeScreen::ScreenStackPush(UserProfileMan::CloneProfile().Get(), pNew.Get());
  SchemeBox* pBox = Active<CustomiseSchemeScreen>()->GetBox();
  ASSERT_NE(nullptr, pBox);
  auto* pAccept = dynamic_cast<TextMenuItem*>(pBox->GetList()->FindChild("Accept"));
  ASSERT_NE(nullptr, pAccept);
  // The row keeps its identifier and changes its text: with no room to store the scheme it offers
  // to leave and no longer to save.
  EXPECT_EQ("FEText.Exit", S(pAccept->GetTextKey()));
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  // A built-in scheme: every item disabled, the list at least five long.
  pBox = EditScheme(UserProfileMan::GetCurrent()->m_SchemeList[0]);
  ASSERT_NE(nullptr, pBox);
  EXPECT_GE(pBox->GetList()->CountItems(), 5u);
  for (uint32_t i = 0; i < pBox->GetList()->CountItems(); ++i)
    EXPECT_FALSE(pBox->GetList()->GetItem(i)->IsEnabled()) << S(pBox->GetList()->GetItem(i)->GetIdentifier());
  // On the weapon page the weapon chooser stays usable.
  pBox->SwitchToTab(3);
  // The chooser only picks which weapon is shown. It stays enabled so that a built-in scheme's
  // values can be looked through, while the rows that would change them are greyed.
  EXPECT_TRUE(pBox->GetList()->FindChild("Weapon")->IsEnabled());
  EXPECT_FALSE(pBox->GetList()->FindChild("Ammo")->IsEnabled());
}

TEST_F(EditorsTest, InfiniteAmmunitionWritesTwoFiftyFiveAndHighValuesReadAsInfinite) {
  SchemeData* pScheme = AddScheme("Mine");
  SchemeBox* pBox = EditScheme(pScheme);
  ASSERT_NE(nullptr, pBox);
  BaseMesh* pFirst = pBox->GetTabMesh(0);
  ASSERT_NE(nullptr, pFirst);
  EXPECT_EQ(pFirst->GetAnimID("Ebox1front"), pFirst->GetCurrentAnim());
  pBox->SwitchToTab(3);
  // The page left sends its emblem back; the new one comes to the front.
  EXPECT_EQ(pFirst->GetAnimID("Ebox1back"), pFirst->GetCurrentAnim());
  ASSERT_NE(nullptr, pBox->GetTabMesh(3));
  EXPECT_EQ(pBox->GetTabMesh(3)->GetAnimID("Ebox4front"), pBox->GetTabMesh(3)->GetCurrentAnim());
  OptionMenuItem* pAmmo = Option(pBox->GetList(), "Ammo");
  ASSERT_NE(nullptr, pAmmo);
  const uint32_t w = pBox->GetOptions().m_uWeapon;
  // The weapon's number is used below as an index into the scheme's weapon array, so it is checked
  // first.
  ASSERT_TRUE(gf_IsValidWeapon(w));
  for (int i = 0; i < 11; ++i) pAmmo->OnRight();
  Drain();
  // The last value is infinite; writing it stores 255.
  while (pBox->GetOptions().m_uAmmo != 10) {
    // Steps on until the option stands at index 10, the infinite entry, wherever the presses above
    // left it.
    pAmmo->OnRight();
    Drain();
  }
  EXPECT_EQ(255, pBox->GetScheme()->m_WeaponData[w]->GetAmmo());
  // Puts 12 into the scheme behind the option's back. WeaponSelected then reads the weapon's
  // values again, and a number beyond the finite choices must show as index 10.
  UserProfileMan::SetPatchTweak(pBox->GetScheme(), w, true, 12);
  pBox->WeaponSelected();
  EXPECT_EQ(10u, pBox->GetOptions().m_uAmmo);
}

// ---- Management --------------------------------------------------------------------

TEST_F(EditorsTest, TheTeamEntryRestsOnlyOnEditableTeamsAndCreateStopsAtSixteen) {
  // The one editable team is at place 0, and the two after it are built-in.
  AddTeam("Mine");
  AddTeam("Team.Default.Reds", true, true);
  AddTeam("Team.Default.Blues", true, true);
  ManageTeamsScreen::ScreenStackPush();
  ManageTeamsScreen* pScreen = Active<ManageTeamsScreen>();
  ASSERT_NE(nullptr, pScreen);
  ASSERT_NE(nullptr, pScreen->GetEditEntry());
  EXPECT_EQ(0u, pScreen->GetCurrentTeam());
  // With a single editable team, steps in either direction must come back to it and never rest on
  // places 1 or 2. Several rounds are made so that a slow drift would show.
  for (int step = 0; step < 3; ++step) {
    pScreen->GetEditEntry()->OnRight();
    Drain();
    EXPECT_EQ(0u, pScreen->GetCurrentTeam());
    pScreen->GetEditEntry()->OnLeft();
    Drain();
    EXPECT_EQ(0u, pScreen->GetCurrentTeam());
  }
  pScreen->OnEdit();
  CustomiseTeamScreen* pEditor = Active<CustomiseTeamScreen>();
  ASSERT_NE(nullptr, pEditor);
  EXPECT_EQ("Mine", S(TeamBox::DisplayName(pEditor->GetTeam())));
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  // Three teams exist already, so counting from 3 fills the profile exactly to its limit.
  for (uint32_t i = 3; i < UserProfileMan::kMaxTeams; ++i) AddTeam(("T" + std::to_string(i)).c_str());
  ManageTeamsScreen::ScreenStackPush();
  pScreen = Active<ManageTeamsScreen>();
  ASSERT_NE(nullptr, pScreen);
  auto* pBoxes = dynamic_cast<ListBox*>(pScreen->GetRootWindow()->FindChild("ManageTeams"));
  ASSERT_NE(nullptr, pBoxes);
  // At the limit the Create row is still there but greyed.
  EXPECT_FALSE(pBoxes->pMenu()->FindChild("Create")->IsEnabled());
}

TEST_F(EditorsTest, WithoutTeamsOrSchemesOnlyCreateIsOffered) {
  // A built-in team alone counts as having nothing to edit, so the list must look as if there were
  // no teams.
  AddTeam("Team.Default.Reds", true, true);
  ManageTeamsScreen::ScreenStackPush();
  ManageTeamsScreen* pTeams = Active<ManageTeamsScreen>();
  ASSERT_NE(nullptr, pTeams);
  // The entry is left out altogether and not just greyed, so code that uses it has to allow for
  // null.
  EXPECT_EQ(nullptr, pTeams->GetEditEntry());
  auto* pTeamBox = dynamic_cast<ListBox*>(pTeams->GetRootWindow()->FindChild("ManageTeams"));
  ASSERT_NE(nullptr, pTeamBox);
  EXPECT_EQ((std::vector<std::string>{"Create"}), Ids(pTeamBox->pMenu()));
  m_pManager->ScreenStackClear();
  ManageSchemesScreen::ScreenStackPush();
  ManageSchemesScreen* pSchemes = Active<ManageSchemesScreen>();
  ASSERT_NE(nullptr, pSchemes);
  EXPECT_EQ(nullptr, pSchemes->GetEditEntry());
  ASSERT_NE(nullptr, pSchemes->GetCreateEntry());
  EXPECT_TRUE(pSchemes->GetCreateEntry()->IsEnabled());
}

// The start is the remainder of 8 by the number of schemes. Three schemes give 2 and five give 3,
// while nine and twelve both give 8, so the index stays within a short list.
TEST_F(EditorsTest, SchemeChoicesStartAtEightModuloTheCount) {
  struct Case {
    uint32_t schemes;
    uint32_t start;
  };
  for (const Case& c : {Case{3, 2}, Case{5, 3}, Case{9, 8}, Case{12, 8}}) {
    SCOPED_TRACE(c.schemes);
    // The schemes of the case before are removed, or the counts would add up and the expected
    // starts would no longer fit.
    Profile()->m_SchemeList.Remove(0, Profile()->m_SchemeList.GetCount());
    for (uint32_t i = 0; i < c.schemes; ++i) AddScheme(("S" + std::to_string(i)).c_str());
    ManageSchemesScreen::ScreenStackPush();
    ManageSchemesScreen* pManage = Active<ManageSchemesScreen>();
    ASSERT_NE(nullptr, pManage);
    EXPECT_EQ(c.start, pManage->GetCurrentScheme());
    m_pManager->ScreenStackClear();
    BaseScreen::ScreenStackPushT(ClsInfo<HostsCustomSchemeScreen>(), "HostsCustomScheme");
    HostsCustomSchemeScreen* pHost = Active<HostsCustomSchemeScreen>();
    ASSERT_NE(nullptr, pHost);
    // The host's screen has to open on the same scheme as the management screen.
    EXPECT_EQ(c.start, pHost->GetChosenScheme());
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(EditorsTest, ApplyingAHostSchemeSetsTheGameSchemeAndTellsTheLobby) {
  AddScheme("A");
  AddScheme("B");
  AddScheme("C");
  BaseScreen::ScreenStackPushT(ClsInfo<HostsCustomSchemeScreen>(), "HostsCustomScheme");
  HostsCustomSchemeScreen* pHost = Active<HostsCustomSchemeScreen>();
  ASSERT_NE(nullptr, pHost);
  // Nothing is chosen beforehand. With three schemes the start is 8 modulo 3, which is 2, so the
  // scheme applied is the third, "C".
  pHost->OnApply();
  ASSERT_NE(nullptr, CommonGameData::GetScheme());
  EXPECT_EQ("C", S(CommonGameData::GetScheme()->GetTitle()->GetName()));
  // The fixture's hooks count the notices, and one apply must send exactly one.
  EXPECT_EQ(1, m_Hooks.m_iSchemeNotices);
  m_pManager->ScreenStackForceTransition(false);
  // Applying also closes the screen.
  EXPECT_TRUE(Stack().empty());
}

TEST_F(EditorsTest, SchemeCreationIsRefusedAtTwentyEightAndNewSchemesHaveNoAmmoForUnavailableWeapons) {
  for (uint32_t i = 0; i < SchemeBox::kMaxSchemes; ++i) AddScheme(("S" + std::to_string(i)).c_str());
  ManageSchemesScreen::ScreenStackPush();
  ManageSchemesScreen* pManage = Active<ManageSchemesScreen>();
  ASSERT_NE(nullptr, pManage);
  ASSERT_NE(nullptr, pManage->GetCreateEntry());
  EXPECT_FALSE(pManage->GetCreateEntry()->IsEnabled());
  // The limit greys the entry on the management screen but does not bind this function, so a new
  // scheme can still be built here with the list full.
  ZymPtr<SchemeData> pNew = CustomiseSchemeScreen::NewScheme();
  ASSERT_NE(nullptr, pNew.Get());
  EXPECT_EQ(kDataSource_Profile, pNew->GetDataSource());
  // Two bounds are kept: the number of weapon ids, which leaves out entries that are not weapons,
  // and the real length of the array.
  for (uint32_t w = 0; w < SchemeBox::kNumWeaponIds && w < pNew->m_WeaponData.GetCount(); ++w) {
    // Purchased weapons are passed over, as their starting values are not the concern of this
    // test.
    if (gf_WeaponPurchased(w)) continue;
    EXPECT_EQ(0, pNew->m_WeaponData[w]->GetAmmo()) << w;
    EXPECT_EQ(0, pNew->m_WeaponData[w]->GetTurnDelay()) << w;
  }
}

TEST_F(EditorsTest, TheCustomiseShortcutChoosesItsEntryOnTheSecondUpdate) {
  // The second word matches no entry. It shows that an unknown option is used up without opening
  // anything.
  for (const char* pOption : {"scheme", "nothing"}) {
    SCOPED_TRACE(pOption);
    std::snprintf(g_pszForceCustomiseMenuOption, sizeof g_pszForceCustomiseMenuOption, "%s", pOption);
    // The count allows one update to pass before the shortcut acts: after the first the stack is
    // unchanged, and at the second the entry is chosen.
    CustomiseScreen::uShortcutCountDown = 2;
    BaseScreen::ScreenStackPushT(ClsInfo<CustomiseScreen>(), "Customise");
    CustomiseScreen* pScreen = Active<CustomiseScreen>();
    ASSERT_NE(nullptr, pScreen);
    pScreen->LogicUpdate(16);
    Drain();
    // Forced after both updates, so that the stack is read once any pushed screen has arrived.
    m_pManager->ScreenStackForceTransition(false);
    EXPECT_EQ((std::vector<std::string>{"Customise"}), Stack());
    pScreen->LogicUpdate(32);
    Drain();
    m_pManager->ScreenStackForceTransition(false);
    // The option is cleared even when it matched nothing, so it cannot act again the next time the
    // menu opens.
    EXPECT_EQ('\0', g_pszForceCustomiseMenuOption[0]);
    if (std::string(pOption) == "scheme")
      EXPECT_EQ((std::vector<std::string>{"Customise", "ManageSchemes"}), Stack());
    else
      EXPECT_EQ((std::vector<std::string>{"Customise"}), Stack());
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

}  // namespace editorstest
