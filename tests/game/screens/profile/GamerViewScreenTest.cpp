// The gamer profile view on its layout: the title from the gamer or, with
// an invalid gamer, the local profile's name; the flag preview shown only
// with a flag and placed beside the menu; the items disabled while signed
// out or outside the front end; the pushes that leave it.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Xrm/XSpriteSetInstance.h"
#include "data/FlagData.h"
#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "screens/profile/UserProfileViewScreen.h"

namespace profilemenutest {

// A named gamer.
class GamerViewHooks : public ProfileMenuHooks {
 public:
  // Only 42 counts as valid, so a test picks its case by the number it pushes: 42 gives the
  // gamer's own title, 7 the local profile's name.
  bool IsGamerValid(uint64_t gamer) override { return gamer == 42; }
  XString GetGamerName(uint64_t) override { return XString("Rival"); }
  XString GetGamerIcons(uint64_t) override { return XString("[*]"); }
  void ReleaseViewedGamer(uint64_t gamer) override { m_Released.push_back(gamer); }
  std::vector<uint64_t> m_Released;
};

class GamerViewScreenTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    // One m_View answers through all four interfaces, so what a test sets on it holds whichever of
    // them is asked.
    m_UseViewLobby.emplace(g_Lobby, &m_View);
    m_UseViewScreens.emplace(g_OnlineScreens, &m_View);
    m_UseViewAccount.emplace(g_OnlineAccount, &m_View);
    m_UseViewHooks.emplace(g_GamerProfiles, &m_View);
    m_pFlow->m_nState = UserProfileViewScreen::kFrontEndState;
    // The sprite set is loaded under the preview's name before any test calls Push, so that the
    // view can make its preview from it.
    ZymPtr<XSpriteSetDescriptor> pPreview = widgettest::WhiteSpriteSet(UserProfileViewScreen::kPreviewName);
    LoadBundle("bundles:/Preview.bdl", {{UserProfileViewScreen::kPreviewName, pPreview.Get()}});
    Store({{"Me", kDataSource_Profile}});
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(UserProfileViewScreen::kAlert);
    // The interfaces are given up in the reverse of the order in SetUp, and before the base
    // fixture goes down.
    m_UseViewHooks.reset();
    m_UseViewAccount.reset();
    m_UseViewScreens.reset();
    m_UseViewLobby.reset();
    ProfileScreensFixture::TearDown();
  }
  UserProfileViewScreen* Push(uint64_t gamer, FlagData* pFlag) {
    UserProfileViewScreen::ScreenStackPush(gamer, pFlag);
    return Active<UserProfileViewScreen>();
  }
  // Reads the visibility of the first sprite only. A missing preview and a hidden one both give
  // false, so a test that means "made but hidden" has to check GetPreview for null first.
  static bool PreviewShown(UserProfileViewScreen* p) {
    XSpriteSetInstance* pPreview = p->GetPreview();
    return pPreview && pPreview->EditSpriteVisibilities() && pPreview->EditSpriteVisibilities()[0] != 0;
  }
  // Declared ahead of the four optionals that point to it: members are destroyed in reverse order,
  // so it outlives them even if TearDown did not reset them.
  GamerViewHooks m_View;
  std::optional<ScopedGameInterface<ILobby>> m_UseViewLobby;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseViewScreens;
  std::optional<ScopedGameInterface<IOnlineAccount>> m_UseViewAccount;
  std::optional<ScopedGameInterface<IGamerProfiles>> m_UseViewHooks;
};

TEST_F(GamerViewScreenTest, AnInvalidGamerShowsTheLocalNameNoFlagAndNoViewsDuringAGame) {
  m_pFlow->m_nState = GameFlow::kState_InGame;
  UserProfileViewScreen* pScreen = Push(7, nullptr);
  ASSERT_NE(nullptr, pScreen);
  EXPECT_STREQ("Me", pScreen->GetShownTitle().c_str());
  ASSERT_NE(nullptr, pScreen->GetPreview()) << "the preview is made";
  EXPECT_FALSE(PreviewShown(pScreen)) << "no flag, no preview";
  ScrolledMenu* pMenu = MenuOf("UserProfileView");
  EXPECT_EQ((std::vector<std::string>{"FEText.MedalCabinet", "WiFi.Opt.Lsnapshot", "WiFi.Opt.Summary",
                                      "FEText.ViewLocation", "WiFi.Opt.Landview", "WiFi.Opt.Schemeview"}),
            Texts(pMenu));
  // Same order as the texts above: only the medal cabinet (0) and the location (3) stay enabled;
  // the snapshot, the summary and the two views do not.
  EXPECT_EQ((std::vector<bool>{true, false, false, true, false, false}), Enabled(pMenu));
}

TEST_F(GamerViewScreenTest, AValidGamerWithAFlagShowsIconsNameAndThePreviewBesideTheMenu) {
  m_View.m_bSignedIn = true;
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  UserProfileViewScreen* pScreen = Push(42, pFlag.Get());
  ASSERT_NE(nullptr, pScreen);
  EXPECT_STREQ("[*]Rival", pScreen->GetShownTitle().c_str());
  EXPECT_TRUE(PreviewShown(pScreen));
  EXPECT_EQ((std::vector<bool>{true, true, true, true, true, true}), Enabled(MenuOf("UserProfileView")));
  // The visibility is checked straight after the push, the position only after a step.
  Step(pScreen);
  BaseWindow* pBox = pScreen->GetRootWindow()->FindChild("UserProfileView");
  const XVector2f size = pBox->GetSize();
  const XVector3 at = pBox->GraphicAbsolutePosition();
  const XCoord3f placed = pScreen->GetPreview()->EditSpritePositions()[0];
  // Takes the box's position as its centre: half the width to the left, then 22 in; half the
  // height along +y, then 11 more. A box of 200 by 100 at (0, 0) would put the preview at (-78,
  // 61).
  EXPECT_FLOAT_EQ(at.x - 0.5f * size.x + 22.0f, placed.x);
  EXPECT_FLOAT_EQ(at.y + 0.5f * size.y + 11.0f, placed.y);
  EXPECT_FLOAT_EQ(14.0f, pScreen->GetPreview()->EditSpriteSizes()[0].x);
}

TEST_F(GamerViewScreenTest, TheItemsLeaveForTheGamersScreensAndBackReleasesTheGamer) {
  UserProfileViewScreen* pScreen = Push(42, nullptr);
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileView");
  Press(pMenu, 4);
  EXPECT_TRUE(UserProfileViewScreen::c_bLeaving);
  EXPECT_EQ(nullptr, pScreen->GetPreview()) << "the preview goes with the leave";
  // Opening the land view is only recorded by the hooks and pushes no screen, so the same menu can
  // still be pressed, even though the view is already marked as leaving.
  Press(pMenu, 5);
  EXPECT_EQ((std::vector<std::string>{"land 42", "scheme 42"}), m_View.m_Opened);
  Press(pMenu, 0);
  EXPECT_EQ((std::vector<std::string>{"Below", "View Profile", "MedalCabinet"}), Stack());
  m_pManager->ScreenStackPop();
  Drain();
  // Back to the view: a new screen, no longer leaving.
  pScreen = Active<UserProfileViewScreen>();
  ASSERT_NE(nullptr, pScreen);
  // The flag is static and was set by the earlier screen, so it reads false here only if it was
  // cleared on the way back.
  EXPECT_FALSE(UserProfileViewScreen::c_bLeaving);
  Circle(pScreen->GetRootWindow()->FindChild("UserProfileView"));
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  // Comparing the whole list also counts the releases: two view screens have existed for gamer 42,
  // yet it may be released just once.
  EXPECT_EQ(std::vector<uint64_t>{42}, m_View.m_Released);
}

TEST_F(GamerViewScreenTest, TheSnapshotRequestAsksThenWaitsForTheDownloads) {
  m_View.m_bSignedIn = true;
  UserProfileViewScreen* pScreen = Push(42, nullptr);
  ASSERT_NE(nullptr, pScreen);
  Press(MenuOf("UserProfileView"), 1);
  EXPECT_EQ("WiFi.Req.Dsnapshot", AlertText());
  // Answer 2 turns the request down: one step later the screen is idle and the alert gone. Answer
  // 1 below accepts it, and the test gives that path two steps.
  Answer(2);
  Step(pScreen);
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_FALSE(GenericScreen::IsInStack(UserProfileViewScreen::kAlert));
  Press(MenuOf("UserProfileView"), 1);
  Answer(1);
  Step(pScreen);
  Step(pScreen);
  EXPECT_TRUE(pScreen->IsIdle()) << "downloads that end (or fail) end the wait";
  EXPECT_FALSE(GenericScreen::IsInStack(UserProfileViewScreen::kAlert));
  EXPECT_TRUE(UserProfileViewScreen::c_bLeaving);
}

}  // namespace profilemenutest
