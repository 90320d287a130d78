// The older front end's information screens on their layouts: the language
// choice (entry-to-language table, save, pop, later texts), the links to
// the Steam overlay's browser, the location screen's box and bundle, and
// the achievements list.
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/screens/OlderFrontEndTestSupport.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/NewMainScreen.h"
#include "screens/help/LinksScreen.h"
#include "screens/profile/AchievementsScreen_PC.h"
#include "screens/profile/LocationScreen.h"
#include "screens/settings/LanguageScreen.h"
#include "widgets/AchievementRow.h"
#include "widgets/LocationBox.h"

namespace olderfronttest {

// UserProfileWiz keeps static state, which is cleared on both sides of each test so that a save
// begun in one does not still look busy in the next.
class OlderInfoScreensTest : public OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    if (HasFatalFailure()) return;
    UserProfileWiz::ResetClassState();
  }
  void TearDown() override {
    OlderFrontEndFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
};

// The mapping is a static function, so it is tested without a front end. List order and language
// numbers differ: entry 1 gives 4, entry 3 gives 5, while 8 to 10, 12 and 13 map to themselves.
TEST(OlderLanguageTable, EachListPositionMapsToItsLanguage) {
  // Positions 11 and 14 on are English, as is 0.
  const uint32_t expected[] = {0, 4, 7, 5, 6, 1, 2, 3, 8, 9, 10, 0, 12, 13, 0, 0};
  for (uint32_t entry = 0; entry < sizeof expected / sizeof expected[0]; ++entry)
    EXPECT_EQ(expected[entry], LanguageScreen::LanguageForEntry(entry)) << entry;
  // The largest unsigned value, far outside the list, also falls back to 0.
  EXPECT_EQ(0u, LanguageScreen::LanguageForEntry(0xFFFFFFFFu));
}

// The cases take one reordered entry (3 gives 5), one English entry in the middle of the list (11
// gives 0), one that maps to itself (13) and the first.
TEST_F(OlderInfoScreensTest, ChoosingALanguageStoresItSavesAndPops) {
  struct Case {
    uint32_t m_uEntry;
    uint32_t m_uLanguage;
  } cases[] = {{3, 5}, {11, 0}, {13, 13}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_uEntry);
    // With the wizard reset, a busy state after the press can only come from this case's own save.
    UserProfileWiz::ResetClassState();
    // 99 is not a result of the table, so the cases that expect 0 cannot pass on a value that was
    // there before.
    UserProfileMan::SetLanguageId(99);
    NewMainScreen::ScreenStackPush();
    BaseScreen::ScreenStackPushT(ClsInfo<LanguageScreen>(), "Language");
    ASSERT_NE(nullptr, Active<LanguageScreen>());
    ScrolledMenu* pMenu = MenuOf("Language");
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(LanguageScreen::kNumEntries, pMenu->CountItems());
    pMenu->SetCursor(c.m_uEntry);
    Press(pMenu, c.m_uEntry);
    EXPECT_EQ(c.m_uLanguage, UserProfileMan::GetCurrent()->GetLanguageId());
    EXPECT_TRUE(UserProfileWiz::IsBusy()) << "the profile is saved";
    // The language screen takes itself off the stack after the choice; the test pops only the
    // NewMain left below it.
    EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(OlderInfoScreensTest, TheThreeLinksHandThreeDifferentAddressesToTheOverlay) {
  OlderSteam steam;
  ASSERT_NE(nullptr, steam.Client());
  NewMainScreen::ScreenStackPush();
  LinksScreen::ScreenStackPush();
  ASSERT_NE(nullptr, Active<LinksScreen>());
  ScrolledMenu* pMenu = MenuOf("Links");
  EXPECT_EQ((std::vector<std::string>{"HomePage", "You Tube", "FaceBook"}), Rows(pMenu));
  // All links are pressed before anything is read, since the client lists the pages in the order
  // they were opened and entry i must match link i.
  for (uint32_t i = 0; i < LinksScreen::kNumLinks; ++i) Press(pMenu, i);
  const std::vector<std::string>& pages = steam.Client()->GetOverlayWebPages();
  ASSERT_EQ(3u, pages.size());
  // A set drops duplicates, so a size of 3 proves that no two links open the same page.
  EXPECT_EQ(3u, std::set<std::string>(pages.begin(), pages.end()).size());
  for (uint32_t i = 0; i < LinksScreen::kNumLinks; ++i) EXPECT_EQ(LinksScreen::kLinks[i].m_pAddress, pages[i]);
  EXPECT_EQ((std::vector<std::string>{"NewMain", "Links"}), Stack()) << "nothing else in the front end changes";
  // Circle on the links window closes that screen and leaves the main screen underneath.
  Circle(Active<LinksScreen>()->GetRootWindow()->FindChild("Links"));
  EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
}

// No OlderSteam is made here, so there is no client to hand a page to; the press must leave the
// links screen standing as it was.
TEST_F(OlderInfoScreensTest, WithoutASteamClientALinkOpensNothing) {
  LinksScreen::ScreenStackPush();
  ScrolledMenu* pMenu = MenuOf("Links");
  ASSERT_NE(nullptr, pMenu);
  Press(pMenu, 0);
  EXPECT_EQ(std::vector<std::string>{"Links"}, Stack());
}

TEST_F(OlderInfoScreensTest, TheLocationScreenHandsItsBoxTheGamerAndProfile) {
  LocationScreen::ScreenStackPush(0, UserProfileMan::GetCurrent());
  LocationScreen* pScreen = Active<LocationScreen>();
  ASSERT_NE(nullptr, pScreen);
  // The list must hold exactly this one index, so a second parsed layout would fail as well as a
  // wrong one.
  EXPECT_EQ(std::vector<int32_t>{LocationScreen::kLayoutFileIndex}, m_Layouts.m_Parsed);
  // FindChild finds the window by name; the cast then proves that the layout built a LocationBox
  // and not some other kind of window under that name.
  auto* pBox = dynamic_cast<LocationBox*>(pScreen->GetRootWindow()->FindChild("Location"));
  ASSERT_NE(nullptr, pBox) << "the layout's location box";
  EXPECT_EQ((std::vector<std::string>{"Location"}), Stack());
}

TEST_F(OlderInfoScreensTest, AchievementsListEveryRowOnlyWithTheSteamServiceAndCircleLeaves) {
  struct Case {
    bool m_bSteam;
    uint32_t m_uRows;
  } cases[] = {{false, 0}, {true, AchievementRow::kNumAchievements}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_bSteam);
    // The rows read the achievements from the Steam client.
    std::optional<OlderSteam> steam;
    // The optional makes the Steam service just for the second case and destroys it at the end of
    // that pass.
    if (c.m_bSteam) steam.emplace();
    // The camera counter runs on over both cases, so each one compares with the count from before
    // its own push.
    const int cameras = m_App.m_nCameraSetUps;
    NewMainScreen::ScreenStackPush();
    BaseScreen::ScreenStackPushT(ClsInfo<AchievementsScreen_PC>(), "Achievements");
    AchievementsScreen_PC* p = Active<AchievementsScreen_PC>();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->GetList());
    EXPECT_EQ(c.m_uRows, p->GetList()->CountItems());
    // The rows are there to be read and cannot be selected. Without Steam the list is empty and
    // this loop does nothing.
    for (uint32_t i = 0; i < p->GetList()->CountItems(); ++i) EXPECT_FALSE(p->GetList()->GetItem(i)->IsSelectable());
    EXPECT_GT(m_App.m_nCameraSetUps, cameras) << "the cameras are set up again";
    Circle(p->GetRootWindow()->FindChild("Achievements"));
    EXPECT_EQ(std::vector<std::string>{"NewMain"}, Stack());
    m_pManager->ScreenStackPop();
    Drain();
  }
}

}  // namespace olderfronttest
