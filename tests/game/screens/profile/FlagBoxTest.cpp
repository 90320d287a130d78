// The downloaded flag box: the profile row and the profile's own teams
// (built-in ones never), filled to ten rows; a team copy with the new flag
// under the same ident, the profile changing only its flag, one save each;
// its place in a game and in the front end; back dropping the flag.
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "data/FlagData.h"
#include "data/TeamData.h"
#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "screens/profile/TeafileScreen.h"

namespace profilemenutest {

// Each test gives the current profile a set of teams, opens the box over a plain screen, presses a
// row or goes back, and then looks at what the profile holds and whether a save is running.
class FlagBoxTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be asked
    // for here before its objects are used.
    if (HasFatalFailure()) return;
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    // The busy state belongs to the class and outlives a test. It is reset here and in TearDown so
    // that a save begun by one test is not taken for a save of the next.
    UserProfileWiz::ResetClassState();
    Store({{"Me", kDataSource_Profile}});
    // The box is created on the active screen, so one has to be there first.
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Download");
    m_pFlag = ZymCreate<FlagData>();
    // The tests recognise the flag by its address, not by this content.
    m_pFlag->SetType(2);
    m_pFlag->m_Data.Edit(4)[0] = 9;
  }
  void TearDown() override {
    // The box is let go before the base fixture takes down what it stands on.
    m_pBox = nullptr;
    ProfileScreensFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
  // Replaces the current profile's teams with these (title, source, ident).
  static void Teams(const std::vector<std::tuple<const char*, DataSource, uint32_t>>& teams) {
    // The teams are gathered first and removed afterwards, so the profile's list does not change
    // under the iterator.
    std::vector<TeamData*> old;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    for (TeamData* p = it.Next(); p; p = it.Next()) old.push_back(p);
    for (TeamData* p : old) UserProfileMan::RemoveTeam(p);
    for (const auto& [title, source, ident] : teams) {
      ZymPtr<TeamData> p(ZymCreate<TeamData>());
      ZymPtr<StringName> pTitle(ZymCreate<StringName>());
      pTitle->SetName(XString(title));
      p->SetTitle(pTitle.Get());
      p->SetIdent(ident);
      // A marker value: a copied team that still has helmet 7 has kept its other fields.
      p->SetHelmet(7);
      TeamData* pStored = UserProfileMan::InsertTeam(p.Get());
      ASSERT_NE(nullptr, pStored);
      // Set on the team that InsertTeam returned, as that is the one the profile holds and the box
      // judges by its source.
      pStored->SetDataSource(source);
    }
  }
  // The returned pointer is good while m_pBox holds the box, that is until the next Open or
  // TearDown.
  TeafileScreen* Open() {
    m_pBox = TeafileScreen::Create(m_pManager->GetActiveScreen(), m_pFlag.Get());
    Drain();
    return m_pBox.Get();
  }
  static std::vector<std::string> BoxTexts(TeafileScreen* p) { return Texts(p->pMenu()); }
  ZymPtr<FlagData> m_pFlag;
  ZymPtr<TeafileScreen> m_pBox;
};

// The only team is a built-in one, so it gets no row: one profile row and ten blanks make 11.
TEST_F(FlagBoxTest, AProfileWithoutTeamsOfItsOwnShowsTheProfileAndTenEmptyRows) {
  Teams({{"Stock", kDataSource_Default, 1}});
  TeafileScreen* pBox = Open();
  ASSERT_NE(nullptr, pBox);
  const std::vector<std::string> texts = BoxTexts(pBox);
  ASSERT_EQ(11u, texts.size());
  EXPECT_EQ("Me", texts[0]);
  for (size_t i = 1; i < texts.size(); ++i) EXPECT_EQ("", texts[i]) << i;
  // The blank rows are menu entries only and have no team behind them.
  EXPECT_TRUE(pBox->GetTeams().empty());
  EXPECT_EQ(0u, pBox->pMenu()->GetCursor());
}

// Stock stands between the other two in the profile but is skipped, so Blues, the third team
// stored, is at row 2. A shared team counts as the profile's own.
TEST_F(FlagBoxTest, OnlyTheProfilesOwnTeamsAreOfferedAndAChosenOneIsCopiedWithTheFlag) {
  Teams({{"Reds", kDataSource_Profile, 3}, {"Stock", kDataSource_Default, 1}, {"Blues", kDataSource_Shared, 5}});
  TeafileScreen* pBox = Open();
  ASSERT_NE(nullptr, pBox);
  const std::vector<std::string> texts = BoxTexts(pBox);
  ASSERT_EQ(11u, texts.size()) << "two teams and eight empty rows after the profile";
  EXPECT_EQ("Reds", texts[1]);
  EXPECT_EQ("Blues", texts[2]);
  EXPECT_EQ("", texts[3]);
  // Kept only to compare addresses: after the press the profile holds another object under ident
  // 5, and the old one must not be read through this pointer.
  TeamData* pBefore = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, 5);
  ASSERT_NE(nullptr, pBefore);
  // The player moves to the row and presses it.
  pBox->pMenu()->SetCursor(2);
  Press(pBox->pMenu(), 2);
  TeamData* pAfter = UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, 5);
  ASSERT_NE(nullptr, pAfter);
  EXPECT_NE(pBefore, pAfter) << "a copy replaced the team";
  EXPECT_EQ(m_pFlag.Get(), pAfter->GetFlagData());
  EXPECT_EQ(7u, pAfter->GetHelmet()) << "the other fields stay";
  EXPECT_STREQ("Blues", pAfter->GetTitle()->GetName().c_str());
  // Reds was not chosen and must not have received the flag.
  EXPECT_NE(m_pFlag.Get(), UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, 3)->GetFlagData());
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "one save";
  EXPECT_FALSE(pBox->IsVisible()) << "the box closed";
}

TEST_F(FlagBoxTest, TheProfileRowChangesOnlyTheProfilesFlag) {
  Teams({{"Reds", kDataSource_Profile, 3}});
  // Another marker: the mode and the title would be lost if the row replaced the profile's data
  // instead of setting its flag.
  UserProfileMan::GetCurrent()->SetSkinColourMode(2);
  TeafileScreen* pBox = Open();
  ASSERT_NE(nullptr, pBox);
  Press(pBox->pMenu(), 0);
  UserProfileData* pCurrent = UserProfileMan::GetCurrent();
  EXPECT_EQ(m_pFlag.Get(), pCurrent->GetFlagData());
  EXPECT_EQ("Me", ProfileTitle(pCurrent));
  EXPECT_EQ(2u, pCurrent->GetSkinColourMode());
  EXPECT_NE(m_pFlag.Get(), UserProfileMan::GetTeam(UserProfileMan::kDataAccess_Current, 3)->GetFlagData());
  EXPECT_TRUE(UserProfileWiz::IsBusy());
}

TEST_F(FlagBoxTest, ItSitsByWhereItOpensAndBackDropsTheFlag) {
  struct Case {
    uint32_t state;
    float x, y;
  } cases[] = {{3, 0.0f, 0.0f}, {5, 240.0f, 136.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The state is set before the box opens, because its place follows from it: (0, 0) for state 3
    // and (240, 136) for state 5.
    m_pFlow->m_nState = c.state;
    TeafileScreen* pBox = Open();
    ASSERT_NE(nullptr, pBox);
    EXPECT_FLOAT_EQ(c.x, pBox->RelativePosition().x);
    EXPECT_FLOAT_EQ(c.y, pBox->RelativePosition().y);
    Circle(pBox);
    EXPECT_FALSE(pBox->IsVisible());
    EXPECT_NE(m_pFlag.Get(), UserProfileMan::GetCurrent()->GetFlagData());
    EXPECT_FALSE(UserProfileWiz::IsBusy()) << "nothing saved";
  }
}

// With one team, row 0 is the profile, row 1 is Reds and rows 2 to 10 are blank, so the cursor at
// 5 is on a row without a team. The handler is called directly and goes by the cursor; the box
// must stay open and no save may start.
TEST_F(FlagBoxTest, RowsWithoutATeamDoNothing) {
  Teams({{"Reds", kDataSource_Profile, 3}});
  TeafileScreen* pBox = Open();
  ASSERT_NE(nullptr, pBox);
  pBox->pMenu()->SetCursor(5);
  pBox->OnTeam();
  EXPECT_TRUE(pBox->IsVisible());
  EXPECT_FALSE(UserProfileWiz::IsBusy());
}

}  // namespace profilemenutest
