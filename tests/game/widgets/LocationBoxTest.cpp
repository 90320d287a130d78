// The location box: the pin moved by the stick and the directions (tap,
// hold), kept on the map; the edit and view modes; accepting into the
// profile record or a gamer's public profile; the front-end manager's
// hand-over of all pad input while the pin moves.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/GameInterfaceSlot.h"
#include "data/UserProfileData.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "input/VPadStatus.h"
#include "social/api/GamerProfilesFallback.h"
#include "widgets/LocationBox.h"
#include "widgets/MenusService.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"
#include "widgets/api/IMenus.h"

namespace locationtest {

// Milliseconds as the location box sees them. SetUp hands Clock to the box and sets the value back
// to 10000, since a global keeps what the last test left in it. Tests step time by plain
// assignment, so the hold delay can be checked to the millisecond.
uint32_t g_now = 0;
uint32_t Clock() { return g_now; }

// A gamer's public profile held here.
class FakeProfiles : public GamerProfilesFallback {
 public:
  // One id at a time counts as local. A test sets m_local before it makes the box: with m_local 7,
  // gamer 7 gets the edit mode and gamer 9 only the view.
  bool IsLocalGamer(uint64_t gamer) override { return gamer == m_local; }
  double GetLatitude(uint64_t) override { return m_latitude; }
  double GetLongitude(uint64_t) override { return m_longitude; }
  // Stores gamer, latitude, longitude in that order, the latitude first although it is the pin's
  // y. The busy flag then stays up until the test clears it, so an upload lasts as long as the
  // test wants.
  void UploadLocation(uint64_t gamer, double latitude, double longitude) override {
    m_uploaded.push_back({(double)gamer, latitude, longitude});
    m_bBusy = true;
  }
  bool IsUploadBusy(uint64_t) override { return m_bBusy; }

  uint64_t m_local = 0;
  double m_latitude = 0.0;
  double m_longitude = 0.0;
  bool m_bBusy = false;
  std::vector<std::vector<double>> m_uploaded;
};

class LocationBoxTest : public itemtest::ItemFixture {
 protected:
  // Two screens are pushed so that leaving "Location" takes the stack from 2 to 1, which the
  // saving test counts. The fatal-failure check is needed because a failed ASSERT in the base
  // SetUp returns only from that function, not from this one.
  void SetUp() override {
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XSpriteSetDescriptor> pMap = itemtest::Sheet("LocationMap", 128, 256);
    ZymPtr<XSpriteSetDescriptor> pPin = itemtest::Sheet("icons03", 128, 1024);
    LoadBundle("bundles:/Location.bdl",
               {{"FE_menus", pFrames.Get()}, {"LocationMap", pMap.Get()}, {"icons03", pPin.Get()}});
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Location");
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
    m_pOldClock = LocationBox::SetClock(&Clock);
    g_now = 10000;
    // The fake is a member of the fixture and goes away with it, so the earlier service is kept
    // here and registered again in TearDown.
    m_pOld = g_GamerProfiles.Register(&m_profiles);
  }
  // The service and the clock go back before the base teardown. The instance pointer is looked at
  // last: once the base is done, no location box may be left.
  void TearDown() override {
    g_GamerProfiles.Register(m_pOld);
    LocationBox::SetClock(m_pOldClock);
    itemtest::ItemFixture::TearDown();
    EXPECT_EQ(nullptr, LocationBox::c_pTheInstance);
  }

  // Gamer 0 and a null profile stand for "none". The local ZymPtr lets go on return, so the
  // caller's raw pointer is good only as long as the screen's window holds the box. After a screen
  // change m_pScreen must be fetched again before the next call.
  LocationBox* Make(uint64_t gamer, UserProfileData* pProfile) {
    ZymPtr<LocationBox> p =
        LocationBox::Create("Location", XVector3{0.0f, 0.0f, 0.0f}, "", m_pScreen->GetRootWindow(), m_pScreen);
    EXPECT_TRUE(p);
    if (!p) return nullptr;
    p->Init(gamer, pProfile);
    return p.Get();
  }
  // One update of editing with the pad: the buttons held, those newly
  // pressed, those released and the stick.
  static void Pad(LocationBox* p, uint32_t held, uint32_t pressed, uint32_t released = 0, int8_t sx = 0,
                  int8_t sy = 0) {
    // Every value is overwritten, so nothing carries over from the call before. A fresh press is
    // passed as both held and pressed, and its later updates as held only.
    GamePad& pad = p->GetPad();
    pad.m_uHeld = held;
    pad.m_uPressed = pressed;
    pad.m_uReleased = released;
    pad.m_Axes[0] = sx;
    pad.m_Axes[1] = sy;
    p->ProcessPad();
  }
  // 255 means no pin or no frame array, so a missing pin fails the comparison instead of crashing.
  static uint8_t PinFrame(LocationBox* p) {
    XSpriteSetInstance* pPin = p->GetPin();
    return pPin && pPin->EditSpriteFrames() ? pPin->EditSpriteFrames()[0] : 255;
  }
  // Gives the untranslated text keys in menu order. Without a menu the list is empty, which is how
  // the view mode is told apart, and an item of another class shows as "?".
  static std::vector<std::string> MenuTexts(LocationBox* p) {
    std::vector<std::string> texts;
    for (uint32_t i = 0; p->GetMenu() && i < p->GetMenu()->CountItems(); ++i) {
      auto* pItem = dynamic_cast<TextMenuItem*>(p->GetMenu()->GetItem(i));
      texts.push_back(pItem ? pItem->GetTextKey().c_str() : "?");
    }
    return texts;
  }

  BaseScreen* m_pScreen = nullptr;
  FakeProfiles m_profiles;
  IGamerProfiles* m_pOld = nullptr;
  LocationBox::ClockFn m_pOldClock = nullptr;
};

// The step of 1.5 is shared out by each axis's part of the sum of both deflections, with stick
// down meaning a smaller y. For (20, -40) the sum is 60, so x gets 1.5 * 20 / 60 = 0.5 and y gets
// 1.5 * 40 / 60 = 1.0. How far the stick is pushed does not matter: (0, -100) moves the full 1.5.
// At rest the sum is 0 and the pin must stay put.
TEST_F(LocationBoxTest, TheStickMovesThePinOneAndAHalfUnitsAnUpdateSplitBetweenTheAxes) {
  struct Case {
    const char* pName;
    int8_t sx, sy;
    float dx, dy;
  };
  const Case cases[] = {
      {"full diagonal down right", 127, 127, 0.75f, -0.75f},
      {"full diagonal up left", -127, -127, -0.75f, 0.75f},
      {"straight right", 127, 0, 1.5f, 0.0f},
      {"straight up", 0, -100, 0.0f, 1.5f},
      {"a third across", 20, -40, 0.5f, 1.0f},
      {"at rest", 0, 0, 0.0f, 0.0f},
  };
  LocationBox* p = Make(0, nullptr);
  ASSERT_NE(nullptr, p);
  p->EditLocation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Each case starts from the same place, far enough from the map's edges that the limits cannot
    // shorten a step.
    p->SetLocation(XVector3{0.0f, 20.0f, 0.0f});
    Pad(p, 0, 0, 0, c.sx, c.sy);
    EXPECT_NEAR(c.dx, p->GetLocation().x, 1e-5f);
    EXPECT_NEAR(20.0f + c.dy, p->GetLocation().y, 1e-5f);
  }
}

// A press moves 1 unit at once, and the hold begins strictly after 500 ms: at 500 the pin is still
// at 1, at 501 it goes to 2.5. From then on each update adds 1.5, whatever time has passed.
TEST_F(LocationBoxTest, ATapMovesOneUnitAndAHoldMovesOnlyAfterHalfASecond) {
  LocationBox* p = Make(0, nullptr);
  ASSERT_NE(nullptr, p);
  p->EditLocation();
  p->SetLocation(XVector3{0.0f, 0.0f, 0.0f});
  Pad(p, VPadStatus::kRight, VPadStatus::kRight);
  EXPECT_FLOAT_EQ(1.0f, p->GetLocation().x);
  for (uint32_t t : {16u, 250u, 500u}) {
    g_now = 10000 + t;
    Pad(p, VPadStatus::kRight, 0);
    EXPECT_FLOAT_EQ(1.0f, p->GetLocation().x) << t << " ms held";
  }
  g_now = 10501;
  Pad(p, VPadStatus::kRight, 0);
  EXPECT_FLOAT_EQ(2.5f, p->GetLocation().x);
  g_now = 10517;
  Pad(p, VPadStatus::kRight, 0);
  EXPECT_FLOAT_EQ(4.0f, p->GetLocation().x);
  // Each direction its own way; a new press starts the wait again.
  Pad(p, VPadStatus::kUp | VPadStatus::kRight, VPadStatus::kUp);
  // Right is still held, but the new press of up restarts the wait for both, so x stays at 4 while
  // y takes its single step.
  EXPECT_FLOAT_EQ(4.0f, p->GetLocation().x);
  EXPECT_FLOAT_EQ(1.0f, p->GetLocation().y);
  // Left is given as pressed without being held, and still moves x from 4 to 3: the press alone
  // makes the step.
  Pad(p, VPadStatus::kDown, VPadStatus::kDown | VPadStatus::kLeft);
  EXPECT_FLOAT_EQ(3.0f, p->GetLocation().x);
  EXPECT_FLOAT_EQ(0.0f, p->GetLocation().y);
}

// The limits are -128 to 128 across and -44 to 84 up. Steps are cut at the edge, not refused:
// 127.5 + 1 becomes 128 and 83.5 + 1 becomes 84. The stick's -0.75 on each axis is cut the same
// way in the opposite corner.
TEST_F(LocationBoxTest, ThePinStaysOnTheMap) {
  LocationBox* p = Make(0, nullptr);
  ASSERT_NE(nullptr, p);
  p->EditLocation();
  p->SetLocation(XVector3{127.5f, 83.5f, 0.0f});
  Pad(p, VPadStatus::kRight | VPadStatus::kUp, VPadStatus::kRight | VPadStatus::kUp);
  EXPECT_FLOAT_EQ(128.0f, p->GetLocation().x);
  EXPECT_FLOAT_EQ(84.0f, p->GetLocation().y);
  p->SetLocation(XVector3{-127.5f, -43.5f, 0.0f});
  Pad(p, 0, 0, 0, -127, 127);
  EXPECT_FLOAT_EQ(-128.0f, p->GetLocation().x);
  EXPECT_FLOAT_EQ(-44.0f, p->GetLocation().y);
}

TEST_F(LocationBoxTest, EditingShowsTheMovingPinTakesAllInputAndEndsWhenCrossIsReleased) {
  UserProfileData profile;
  profile.SetLongitude(-30.0f);
  profile.SetLatitude(40.0f);
  LocationBox* p = Make(0, &profile);
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("FEText.EditLocation", p->GetTitleKey().c_str());
  EXPECT_EQ((std::vector<std::string>{"FEText.SetLocation", "FEText.Accept"}), MenuTexts(p));
  // Longitude is the pin's x and latitude its y, one unit to a degree.
  EXPECT_EQ("(-30, 40, 0)", itemtest::V(p->GetLocation()));
  EXPECT_EQ(LocationBox::kPinFrameRest, PinFrame(p));
  EXPECT_FALSE(g_Menus->GiveInputToModalLocationBox(0, 0, 0)) << "not editing";

  // The first entry starts the editing.
  auto* pSet = dynamic_cast<TextMenuItem*>(p->GetMenu()->GetItem(0));
  ASSERT_NE(nullptr, pSet);
  pSet->OnCross();
  Drain();
  EXPECT_TRUE(p->IsEditing());
  EXPECT_EQ(LocationBox::kPinFrameMoving, PinFrame(p));
  MenusService& hooks = MenusService::Instance();
  EXPECT_TRUE(hooks.GiveInputToModalLocationBox(0, 0, 0)) << "the box takes the input";
  // The pin sprite gets its place in LogicUpdate, so the box must be updated before the positions
  // are read.
  p->LogicUpdate(0);
  ASSERT_NE(nullptr, p->GetPin()->EditSpritePositions());
  EXPECT_FLOAT_EQ(-30.0f, p->GetPin()->EditSpritePositions()[0].x);
  EXPECT_FLOAT_EQ(40.0f, p->GetPin()->EditSpritePositions()[0].y);

  // The release bit alone ends the editing, with nothing held or pressed.
  Pad(p, 0, 0, VPadStatus::kCross);
  EXPECT_FALSE(p->IsEditing());
  EXPECT_EQ(LocationBox::kPinFrameRest, PinFrame(p));
  EXPECT_FALSE(hooks.GiveInputToModalLocationBox(0, 0, 0));
  // Ending the edit keeps the new place in the box only; the profile is written by Save.
  EXPECT_FALSE(profile.GetNeedsSaved()) << "nothing saved yet";
}

TEST_F(LocationBoxTest, AnotherGamersLocationIsOnlyShownMapAndPinLowered) {
  m_profiles.m_latitude = 30.25;
  m_profiles.m_longitude = 40.5;
  m_profiles.m_local = 7;
  LocationBox* p = Make(9, nullptr);
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("FEText.ViewLocation", p->GetTitleKey().c_str());
  EXPECT_TRUE(MenuTexts(p).empty());
  // The view mode takes 25 from the latitude, 30.25 to 5.25, and leaves the longitude alone. In
  // the edit mode below, the same data stays at 30.25.
  EXPECT_EQ("(40.5, 5.25, 0)", itemtest::V(p->GetLocation()));
  EXPECT_EQ("(260, 135)", itemtest::V(p->GetSize()));
  ASSERT_NE(nullptr, p->GetMap());
  EXPECT_FLOAT_EQ(-5.0f, p->GetMap()->EditSpritePositions()[0].y);
  // The local gamer's own location can be set.
  LocationBox* pOwn = Make(7, nullptr);
  ASSERT_NE(nullptr, pOwn);
  EXPECT_STREQ("FEText.EditLocation", pOwn->GetTitleKey().c_str());
  EXPECT_EQ(2u, MenuTexts(pOwn).size());
  EXPECT_EQ("(40.5, 30.25, 0)", itemtest::V(pOwn->GetLocation()));
}

TEST_F(LocationBoxTest, AcceptingSavesToTheProfileAndTheGamerAndThenLeavesTheScreen) {
  // Neither gamer nor profile: only the screen goes.
  LocationBox* p = Make(0, nullptr);
  ASSERT_NE(nullptr, p);
  p->SetLocation(XVector3{5.0f, 6.0f, 0.0f});
  p->Save();
  EXPECT_EQ(1, m_pManager->GetStackSize());
  EXPECT_TRUE(m_profiles.m_uploaded.empty());
  // Save has popped the screen, so another is pushed and the transition forced before the active
  // screen is read for the next box.
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Location");
  m_pManager->ScreenStackForceTransition();
  m_pScreen = m_pManager->GetActiveScreen();

  // A profile: written and marked for saving.
  UserProfileData profile;
  p = Make(0, &profile);
  ASSERT_NE(nullptr, p);
  p->SetLocation(XVector3{-12.5f, 33.0f, 0.0f});
  p->Save();
  EXPECT_FLOAT_EQ(-12.5f, profile.GetLongitude());
  EXPECT_FLOAT_EQ(33.0f, profile.GetLatitude());
  EXPECT_TRUE(profile.GetNeedsSaved());
  EXPECT_EQ(1, m_pManager->GetStackSize());
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Location");
  m_pManager->ScreenStackForceTransition();
  m_pScreen = m_pManager->GetActiveScreen();

  // A gamer: uploaded, and the screen goes once the upload is over.
  m_profiles.m_local = 3;
  p = Make(3, nullptr);
  ASSERT_NE(nullptr, p);
  p->SetLocation(XVector3{1.0f, 2.0f, 0.0f});
  p->Save();
  ASSERT_EQ(1u, m_profiles.m_uploaded.size());
  // Gamer 3, then latitude 2 from y, then longitude 1 from x.
  EXPECT_EQ((std::vector<double>{3.0, 2.0, 1.0}), m_profiles.m_uploaded[0]);
  EXPECT_TRUE(p->IsUploadPending());
  // LogicUpdate polls the busy flag, and the screen stays while it is up.
  p->LogicUpdate(0);
  EXPECT_EQ(2, m_pManager->GetStackSize()) << "still uploading";
  // The upload ends: the screen goes, and the box with it.
  m_profiles.m_bBusy = false;
  p->LogicUpdate(0);
  // The update that sees the upload finished also removes the screen and the box, so p must not be
  // used after it.
  EXPECT_EQ(1, m_pManager->GetStackSize());
  EXPECT_EQ(nullptr, LocationBox::c_pTheInstance);
}

}  // namespace locationtest
