// The medal screens on their layouts: the cabinet's place in a game and in
// the front end and its way back, and the profile editor opening it on the
// signed-in gamer's view or else on the edited profile; the notice's check
// (the keys of the medals earned, the public profile's bits and the upload
// under its notice), a medal recorded once never shown again, and Continue
// saving only once the upload is over.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "screens/profile/MedalBox.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "screens/profile/MedalNotifyScreen.h"
#include "screens/profile/UserProfileEditScreen.h"

namespace profilemenutest {

class MedalScreensTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    UserProfileWiz::ResetClassState();
    MedalNotifyScreen::c_bSessionOpen = false;
    Store({{"Me", kDataSource_Profile}});
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(MedalNotifyScreen::kUploadAlert);
    MedalNotifyScreen::c_bSessionOpen = false;
    ProfileScreensFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
  MedalNotifyScreen* PushNotice() {
    BaseScreen::ScreenStackPushT(ClsInfo<MedalNotifyScreen>(), "Medals");
    return Active<MedalNotifyScreen>();
  }
  // Medals 0 (every tutorial) and 7 (five wins in a row) earned.
  static void EarnZeroAndSeven() {
    UserProfileMan::GetCurrent()->SetCompletedTutorials(3);
    UserProfileMan::GetCurrent()->SetOnlineWinsSinceLoss(5);
  }
  std::vector<std::string> MedalRows() { return Rows(MenuOf("MedalNotify")); }
};

TEST_F(MedalScreensTest, TheCabinetSitsByWhereItOpensAndBackPopsIt) {
  struct Case {
    const char* name;
    uint32_t state;
    XVector3 position;
    bool useLand;
  } cases[] = {
      {"in the front end", 2, {0.0f, 20.0f, 0.0f}, true},
      {"in a game", MedalCabinetScreen::kInGameState, {240.0f, 136.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pFlow->m_nState = c.state;
    MedalCabinetScreen::ScreenStackPush(0, nullptr);
    MedalCabinetScreen* pScreen = Active<MedalCabinetScreen>();
    ASSERT_NE(nullptr, pScreen);
    ASSERT_NE(nullptr, pScreen->GetMedalBox());
    const XVector3 at = pScreen->GetMedalBox()->RelativePosition();
    EXPECT_FLOAT_EQ(c.position.x, at.x);
    EXPECT_FLOAT_EQ(c.position.y, at.y);
    EXPECT_EQ(c.useLand, pScreen->GetUseLand());
    EXPECT_STREQ("FEText.Back", pScreen->GetRootWindow()->GetDefButtonText(1).c_str());
    Circle(pScreen->GetMedalBox());
    EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  }
}

TEST_F(MedalScreensTest, TheProfileEditorOpensTheCabinetOnTheSignedInGamersViewElseOnItsProfile) {
  // The edited copy holds medal 1, the current profile no longer does; the
  // signed-in gamer's public profile holds offline medal 2 and network
  // medal 0 (box medal 6). Its network id and its view's number differ: the
  // box names a gamer by the view's number.
  struct Case {
    const char* name;
    uint64_t gamer;
    uint64_t view;
    std::vector<uint32_t> awarded;
    std::set<uint64_t> asked;
  } cases[] = {
      {"signed in", 77, 5, {2, 6}, {5}},
      {"signed out", 0, 0, {1}, {}},
  };
  m_Profile.m_uViewOfflineMedals = 0x4;
  m_Profile.m_uViewNetworkMedals = 0x1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Profile.m_uGamer = c.gamer;
    m_Profile.m_uView = c.view;
    m_Profile.m_Asked.clear();
    UserProfileMan::SetIsMedalAwarded(1, true);
    ZymPtr<UserProfileData> pEdited = UserProfileMan::CloneProfile();
    UserProfileMan::SetIsMedalAwarded(1, false);
    UserProfileEditScreen::ScreenStackPush(pEdited.Get());
    ScrolledMenu* pMenu = MenuOf("UserProfileEdit");
    const std::vector<std::string> texts = Texts(pMenu);
    const size_t row = std::find(texts.begin(), texts.end(), "FEText.MedalCabinet") - texts.begin();
    ASSERT_LT(row, texts.size());
    Press(pMenu, uint32_t(row));
    EXPECT_EQ((std::vector<std::string>{"Below", "Edit Profile", "MedalCabinet"}), Stack());
    MedalCabinetScreen* pScreen = Active<MedalCabinetScreen>();
    ASSERT_NE(nullptr, pScreen);
    ASSERT_NE(nullptr, pScreen->GetMedalBox());
    std::vector<uint32_t> awarded;
    for (uint32_t i = 0; i < MedalBox::kNumMedals; ++i)
      if (pScreen->GetMedalBox()->IsAwarded(i)) awarded.push_back(i);
    EXPECT_EQ(c.awarded, awarded);
    EXPECT_EQ(c.asked, m_Profile.m_Asked);
    m_pManager->ScreenStackPop();
    m_pManager->ScreenStackPop();
    Drain();
    ASSERT_EQ(std::vector<std::string>{"Below"}, Stack());
  }
}

TEST_F(MedalScreensTest, EarningZeroAndSevenListsTheirKeysAndSetsThePublicBits) {
  EarnZeroAndSeven();
  m_Profile.m_uGamer = 77;
  MedalNotifyScreen* pScreen = PushNotice();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ((std::vector<std::string>{"Pre", "", "FEText.MedalName1", "FEText.MedalName8", "", "Post"}), MedalRows());
  EXPECT_TRUE(UserProfileMan::GetIsMedalAwarded(0));
  EXPECT_TRUE(UserProfileMan::GetIsMedalAwarded(7));
  EXPECT_FALSE(UserProfileMan::GetIsMedalAwarded(1));
  ASSERT_EQ(1u, m_Profile.m_MedalUploads.size());
  EXPECT_EQ((ProfileMenuHooks::MedalUpload{77, 0x1, 0x2}), m_Profile.m_MedalUploads[0]);
  EXPECT_TRUE(GenericScreen::IsInStack(MedalNotifyScreen::kUploadAlert));
  EXPECT_TRUE(pScreen->IsUploadPending());
  // Continue while the upload runs saves nothing and leaves the screen up.
  pScreen->OnContinue();
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  EXPECT_FALSE(MedalNotifyScreen::c_bSessionOpen);
  Step(pScreen, 3);
  EXPECT_FALSE(pScreen->IsUploadPending());
  EXPECT_FALSE(GenericScreen::IsInStack(MedalNotifyScreen::kUploadAlert));
  pScreen->OnContinue();
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "the save that closes the screen";
}

TEST_F(MedalScreensTest, WithoutAGamerMedalsAreRecordedWithoutUploadOrNotice) {
  EarnZeroAndSeven();
  MedalNotifyScreen* pScreen = PushNotice();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(6u, MedalRows().size());
  EXPECT_TRUE(UserProfileMan::GetIsMedalAwarded(7));
  EXPECT_TRUE(m_Profile.m_MedalUploads.empty());
  EXPECT_FALSE(GenericScreen::IsInStack(MedalNotifyScreen::kUploadAlert));
  pScreen->OnContinue();
  EXPECT_TRUE(UserProfileWiz::IsBusy());
}

TEST_F(MedalScreensTest, ARecordedMedalIsNeverShownAgainButANewScreenBeforeContinueShowsTheSame) {
  EarnZeroAndSeven();
  ASSERT_NE(nullptr, PushNotice());
  const std::vector<std::string> first = MedalRows();
  m_pManager->ScreenStackPop();
  Drain();
  // The session is still open: the same medals, no new check.
  ASSERT_NE(nullptr, PushNotice());
  EXPECT_EQ(first, MedalRows());
  Active<MedalNotifyScreen>()->OnContinue();
  m_pManager->ScreenStackPop();
  Drain();
  // A new check: both are recorded, so nothing is listed.
  ASSERT_NE(nullptr, PushNotice());
  EXPECT_TRUE(MedalRows().empty());
}

}  // namespace profilemenutest
