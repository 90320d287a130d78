// The golf trophy room: the room behind it by the course trophies won, the
// descriptions of locked and won trophies with their scores, moving the
// highlight over the two rows and to the back button, the hotspots of
// locked trophies, and closing once.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "profile/UserProfileMan.h"
#include "scoring/RuvaTrophyMan.h"
#include "screens/career/TrophyScreen.h"

namespace trophytest {

// Builds a stand-alone trophy panel, its texts and a trophy manager, then drives the room by hand.
// Open pushes the room, Browse runs it until input counts, and Frame advances panel and logic
// together.
class TrophyScreenTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    std::vector<vistest::Clip> clips = {{"PanelOn", 0.1f}, {"PanelOff", 0.1f}};
    std::vector<vistest::MeshNode> nodes;
    // Five kinds for ten places give 50 clips, named from "Unlocked01" to "ShadowUnSelected10".
    for (const char* pKind : {"Unlocked", "Selected", "UnSelected", "ShadowSelected", "ShadowUnSelected"})
      for (int p = 1; p <= 10; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%02d", pKind, p);
        clips.push_back({name, 0.1f});
      }
    // Places 1 to 5 form the upper row at height 40 and 6 to 10 the lower at -20. The columns are
    // 60 apart, so place 7 stands at x = 60, right below place 2.
    for (int p = 1; p <= 10; ++p)
      nodes.push_back({"locator" + std::to_string(p), XVector3{float(60 * ((p - 1) % 5)), p <= 5 ? 40.0f : -20.0f, 0}});
    nodes.push_back({"locator12", XVector3{0, -70, 0}});
    nodes.push_back({"locator13", XVector3{0, -100, 0}});
    LoadMesh("TrophyPanel", clips, 22, nodes);
    LoadTexts({{"FEText.CavernTrophy", "Cavern"},
               {"FEText.CavernDescLocked", "Win the cavern"},
               {"FEText.CavernDescUnlocked", "Won by %TeamName% at %ParScore%"},
               {"FEText.KeepUpsTrophy", "Keep ups"}});
    m_pTrophies = std::make_unique<RuvaTrophyMan>();
    // The awards and the last highlight are static and outlive a test, so both are reset here.
    UserProfileMan::SetRuvaTrophiesAwarded(0, 0);
    TrophyScreen::ms_uLastHighlightIndex = 0;
    // A screen underneath keeps the stack from running empty when a test pops the room.
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
  }
  void TearDown() override {
    // The base goes first so that the trophy manager still exists while the screens are taken
    // down.
    ScreenFixture::TearDown();
    m_pTrophies.reset();
  }
  // A failed push is reported here but still returns null, so callers assert on the result before
  // using it.
  TrophyScreen* Open() {
    TrophyScreen::ScreenStackPush();
    TrophyScreen* p = Active<TrophyScreen>();
    EXPECT_NE(nullptr, p);
    return p;
  }
  // Runs the room until it browses (the 500 ms delay and the opening clip).
  void Browse(TrophyScreen* p) {
    // The limit of 200 frames turns a room that never starts browsing into a failure in place of
    // an endless loop.
    for (int i = 0; i < 200 && p->GetState() != TrophyScreen::kState_Browsing; ++i) Frame(p);
    ASSERT_EQ(TrophyScreen::kState_Browsing, p->GetState());
  }
  // The panel's clips advance, then the room's logic runs (which may pop
  // and end the room).
  void Frame(TrophyScreen* p) {
    if (p->GetPanel()) p->GetPanel()->Update(0.016f);
    Step(p);
  }
  std::unique_ptr<RuvaTrophyMan> m_pTrophies;
};

// Bits 0 to 3 are the course trophies, and their number picks the room: bits 0 and 2 make two,
// hence "TrophyRoom03". Other bits, such as 5 and 9, do not count.
TEST_F(TrophyScreenTest, TheRoomShowsMoreForEachCourseTrophyWon) {
  struct Case {
    uint32_t m_uMask;
    const char* m_pRoom;
  } cases[] = {{0, "TrophyRoom01"},
               {1u << 9 | 1u << 5, "TrophyRoom01"},
               {1u << 3, "TrophyRoom02"},
               {1u << 0 | 1u << 2, "TrophyRoom03"},
               {1u << 0 | 1u << 1 | 1u << 2, "TrophyRoom04"},
               {0xF, "TrophyRoom04"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uMask);
    // The awards are set before the room opens, and the room is popped after the check, so that
    // each mask gets a newly built room.
    UserProfileMan::SetRuvaTrophiesAwarded(c.m_uMask, 0);
    TrophyScreen* p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ(c.m_pRoom, p->GetBackgroundName());
    m_pManager->ScreenStackPop();
  }
}

TEST_F(TrophyScreenTest, DescriptionsShowHowToWinOrTheWinnersScore) {
  struct Case {
    int32_t m_iScore;
    const char* m_pShown;
  } cases[] = {{0, "0"}, {3, "+3"}, {-2, "-2"}};
  // A positive score gets a plus sign, and zero stands without a sign.
  for (const Case& c : cases) EXPECT_STREQ(c.m_pShown, TrophyScreen::FormatScore(c.m_iScore).c_str());

  TrophyScreen* p = Open();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(0u, p->GetHighlighted());
  EXPECT_STREQ("Win the cavern", p->GetDescription().c_str());
  ASSERT_NE(nullptr, p->GetTitle());
  EXPECT_STREQ("Cavern", p->GetTitle()->GetText().c_str());
  m_pManager->ScreenStackPop();

  // The trophy at highlight 0 is number 3 in the award mask and in the score list, so bit 3 and
  // element 3 belong to the Cavern trophy shown first.
  UserProfileMan::SetRuvaTrophiesAwarded(1u << 3, 3);
  UserProfileData* pProfile = UserProfileMan::GetCurrent();
  ASSERT_NE(nullptr, pProfile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iScore);
    // The next line writes to element 3 through a raw pointer, so the list must hold at least four
    // scores.
    ASSERT_GT(pProfile->m_RuvaScoreTrophyAward.GetCount(), 3u);
    pProfile->m_RuvaScoreTrophyAward.Edit(pProfile->m_RuvaScoreTrophyAward.GetCount())[3] = c.m_iScore;
    p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("Won by  at " + std::string(c.m_pShown), p->GetDescription().c_str());
    m_pManager->ScreenStackPop();
  }
}

TEST_F(TrophyScreenTest, TheHighlightWalksTheRowsAndDownFromTheLowerRowLeadsToBack) {
  // Index 4 is the end of the upper row. It is set before opening because the room takes its
  // starting highlight from it.
  TrophyScreen::ms_uLastHighlightIndex = 4;
  TrophyScreen* p = Open();
  ASSERT_NE(nullptr, p);
  p->RightPressed();
  EXPECT_EQ(4u, p->GetHighlighted()) << "no moves before the panel is open";
  Browse(p);
  p->RightPressed();
  EXPECT_EQ(5u, p->GetHighlighted()) << "from the end of the upper row to the start of the lower";
  p->LeftPressed();
  EXPECT_EQ(4u, p->GetHighlighted());
  // Down adds five within the rows, from 4 to 9 in the same column.
  p->DownPressed();
  EXPECT_EQ(9u, p->GetHighlighted());
  p->RightPressed();
  EXPECT_EQ(9u, p->GetHighlighted()) << "nothing past the last";
  p->DownPressed();
  EXPECT_TRUE(p->DoesBackButtonHaveFocus());
  p->LeftPressed();
  EXPECT_EQ(9u, p->GetHighlighted()) << "the trophies ignore Left while Back has the cursor";
  // The first Up just takes the cursor back from the button and leaves the highlight at 9; it
  // takes the second to move to 4.
  p->UpPressed();
  EXPECT_FALSE(p->DoesBackButtonHaveFocus());
  EXPECT_EQ(9u, p->GetHighlighted());
  p->UpPressed();
  EXPECT_EQ(4u, p->GetHighlighted());
  // A locked trophy's hotspot lies 6 lower than a won one's.
  XVector2f locked{0, 0}, won{0, 0};
  float hw = 0, hh = 0;
  p->GetTrophyHotspot(0, locked, hw, hh);
  EXPECT_EQ(28.0f, hw);
  // The award changes while the room is open, so the second call shows that the hotspot follows
  // the current award state.
  UserProfileMan::SetRuvaTrophiesAwarded(1u << 3, 3);
  p->GetTrophyHotspot(0, won, hw, hh);
  EXPECT_FLOAT_EQ(won.y - 6.0f, locked.y);
  // Back closes once; the room remembers the highlight.
  const int32_t depth = m_pManager->GetStackSize();
  p->BackPressed();
  p->BackPressed();
  // The state is read before more frames run, while the room is still certain to exist.
  EXPECT_EQ(uint32_t(TrophyScreen::kState_CloseRequested), p->GetState());
  // The loop ends as soon as the depth changes, because p must not be used after the pop. A depth
  // of exactly one less shows that the second Back did not close another screen.
  for (int i = 0; i < 200 && m_pManager->GetStackSize() == depth; ++i) Frame(p);
  // (The room is gone once popped.)
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
  EXPECT_EQ(4u, TrophyScreen::ms_uLastHighlightIndex);
}

}  // namespace trophytest
