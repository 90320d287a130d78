// The golf HUD element base: the transitions from Hidden to Chosen, the
// nine-slice backing panel, and the mouse button with its two hit zones,
// one-time clicks, press feedback and the rule for an element that is not
// usable while the golf bag is open.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GolfHudSheetsTestSupport.h"
#include "golfhud/BaseRuvaHudElement.h"
#include "hud/HudElementData.h"
#include "turns/TurnLogic.h"

using namespace golfhudsheets;

namespace {

// The slot passed with the mouse input and used to look up the element's record; the element is
// expected to report it as its id.
constexpr uint32_t kSlot = 13;
// The button: anchor (100, 50), panel 40 x 20, so the main zone is
// 80 < x < 120 and 37 < y < 63, the second zone 120 < x < 160.
constexpr float kMainX = 100.0f, kSecondX = 140.0f, kOutsideX = 200.0f, kY = 50.0f;

// A clickable element with both hit zones and a panel of known size, so that the tests can work
// out zones and slices by hand. The constructor argument selects the variant that does not grow
// when activated.
class TestElement : public BaseRuvaHudElement {
 public:
  explicit TestElement(bool bNoGrow) {
    m_bClickable = true;
    m_bSecondZone = true;
    if (bNoGrow) m_uFlags |= kFlagNoGrow;
  }
  void SetupSprites() override {
    // Nine sprites for a three by three panel. Count, anchor and size are set before the base
    // call, because the base lays the panel out from them.
    m_uSpriteCount = 9;
    m_vAnchor = XVector2f{100.0f, 50.0f};
    m_vPanelSize = XVector2f{40.0f, 20.0f};
    BaseRuvaHudElement::SetupSprites();
  }
  void SetUsableWithBagOpen(bool b) { m_bUsableWithBagOpen = b; }
};

class BaseRuvaHudElementTest : public GolfHudSheetsFixture {
 protected:
  void SetUp() override {
    GolfHudSheetsFixture::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is checked here before
    // the HUD is started on an incomplete fixture.
    if (HasFatalFailure()) return;
    StartHud();
  }
  void TearDown() override {
    // The element is cleaned up and destroyed before the fixture it was built on. The pointer is
    // null if a test never made one, and the element may already have been cleaned up by the test.
    if (m_pElement) m_pElement->CleanUp();
    m_pElement.reset();
    GolfHudSheetsFixture::TearDown();
  }
  TestElement& Make(bool bNoGrow = false) {
    // Assigning destroys the previous element without calling its CleanUp, so tests that call this
    // in a loop clean up at the end of each pass.
    m_pElement = std::make_unique<TestElement>(bNoGrow);
    m_pElement->Initialize();
    return *m_pElement;
  }
  // One manager step: shown (or hidden) by the animated method, then the
  // element's step.
  void Step(bool bShow = true) {
    // The request is repeated with each step, so these tests also rely on a repeated Show or Hide
    // not restarting a running transition.
    if (bShow)
      m_pElement->Show(BaseHud::kTransition_Animated);
    else
      m_pElement->Hide(BaseHud::kTransition_Animated);
    m_pElement->LogicUpdate();
  }
  // Steps until the state is reached; the number of steps taken.
  uint32_t StepUntil(uint32_t state, bool bShow = true, uint32_t most = 200) {
    // Gives 0 if the state already holds. If the limit is hit, the check below fails without
    // ending the test and the limit is returned.
    uint32_t n = 0;
    while (m_pElement->GetState() != state && n < most) {
      Step(bShow);
      ++n;
    }
    EXPECT_EQ(m_pElement->GetState(), state);
    return n;
  }
  // The last argument is the reset flag, kept false here; the reset test calls ProcessMouseInput
  // directly to set it.
  bool Mouse(float x, float y, bool bDown) { return m_pElement->ProcessMouseInput(kSlot, x, y, bDown, false); }
  HudElementData& Record() { return *m_pHud->GetElementData(kSlot); }
  XSpriteSetInstance* Sprites() { return Set(m_pElement->GetSpriteSet()); }

  std::unique_ptr<TestElement> m_pElement;
};

TEST_F(BaseRuvaHudElementTest, AnAnimatedAppearancePopsInFifteenStepsAndRepeatedShowsChangeNothing) {
  Make();
  ASSERT_NE(nullptr, m_pElement->GetNode());
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kHidden);
  EXPECT_EQ(StepUntil(BaseRuvaHudElement::kShown), 15u);
  EXPECT_EQ(m_pElement->GetScale(), 1.0f);
  EXPECT_TRUE(m_pElement->GetFlags() & BaseRuvaHudElement::kFlagAppeared);
  // Five more Show requests after the pop has ended must neither restart it nor disturb the scale.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kShown);
  EXPECT_EQ(m_pElement->GetScale(), 1.0f);
  EXPECT_EQ(m_pElement->GetNode()->GetScale().x, 1.0f);
}

TEST_F(BaseRuvaHudElementTest, ADisappearanceTakesTenStepsAndHidesTheSprites) {
  Make();
  m_pElement->Show(BaseHud::kTransition_Immediate);
  ASSERT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kShown);
  // The scale falls by 0.1 a step, so the way from 1.0 to 0 takes ten.
  EXPECT_EQ(StepUntil(BaseRuvaHudElement::kHidden, false), 10u);
  EXPECT_EQ(m_pElement->GetFlags() & (BaseRuvaHudElement::kFlagAppeared | BaseRuvaHudElement::kFlagActive), 0);
  XSpriteSetInstance* pSet = Sprites();
  ASSERT_NE(nullptr, pSet);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(pSet->EditSpriteVisibilities()[i], 0) << i;
}

TEST_F(BaseRuvaHudElementTest, AHideDuringTheAppearanceShrinksFromTheCurrentScale) {
  Make();
  // Six of the fifteen steps leave the element in the middle of its appearance, with enough scale
  // left to take off a full 0.1.
  for (int i = 0; i < 6; ++i) Step();
  ASSERT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kAppearing);
  const float scale = m_pElement->GetScale();
  ASSERT_GT(scale, 0.2f);
  Step(false);
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kDisappearing);
  // Shrinking from a fixed 1.0 would make the element jump to 0.9 here; it has to go on from the
  // scale it had.
  EXPECT_FLOAT_EQ(m_pElement->GetScale(), scale - 0.1f);
}

TEST_F(BaseRuvaHudElementTest, ActivationGrowsUnlessTheElementAsksNotTo) {
  struct Case {
    bool bNoGrow;
    uint32_t activeState;
    float activeScale;
    uint32_t afterDeactivation;
  };
  // The normal element settles at 1.2 and returns to Shown. The one that does not grow keeps scale
  // 1.0 and, even after 60 steps, remains in the Activating and Deactivating states, so code must
  // not wait for it to reach Active or Shown.
  const Case cases[] = {
      {false, BaseRuvaHudElement::kActive, 1.2f, BaseRuvaHudElement::kShown},
      {true, BaseRuvaHudElement::kActivating, 1.0f, BaseRuvaHudElement::kDeactivating},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bNoGrow);
    Make(c.bNoGrow);
    // A request made while hidden is dropped, not remembered, which is why it is made again after
    // Show.
    m_pElement->SetActive(true, 0);
    EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kHidden) << "ignored while hidden";
    m_pElement->Show(BaseHud::kTransition_Immediate);
    m_pElement->SetActive(true, 0);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(m_pElement->GetState(), c.activeState);
    EXPECT_NEAR(m_pElement->GetScale(), c.activeScale, 0.01f);
    EXPECT_TRUE(m_pElement->GetFlags() & BaseRuvaHudElement::kFlagActive);
    m_pElement->SetActive(false, 0);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(m_pElement->GetState(), c.afterDeactivation);
    EXPECT_NEAR(m_pElement->GetScale(), 1.0f, 0.01f);
    // An immediate hide goes to Hidden from either resting state, without passing through the
    // disappearance.
    m_pElement->Hide(BaseHud::kTransition_Immediate);
    EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kHidden);
    EXPECT_FALSE(m_pElement->GetFlags() & BaseRuvaHudElement::kFlagActive);
    m_pElement->CleanUp();
  }
}

TEST_F(BaseRuvaHudElementTest, APulseGoesOutToItsPeakAndBackToShown) {
  Make();
  m_pElement->DoPulseEffect();
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kHidden) << "only from Shown";
  m_pElement->Show(BaseHud::kTransition_Immediate);
  m_pElement->DoPulseEffect();
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kPulseOut);
  float peak = 0.0f;
  // The highest scale is collected over the whole pulse because the peak falls in the middle of
  // it. The limit of 60 keeps a pulse that never ends from hanging the test.
  for (int i = 0; i < 60 && m_pElement->GetState() != BaseRuvaHudElement::kShown; ++i) {
    Step();
    peak = std::max(peak, m_pElement->GetScale());
  }
  EXPECT_EQ(m_pElement->GetState(), BaseRuvaHudElement::kShown);
  EXPECT_NEAR(peak, 1.35f, 0.01f);
  EXPECT_NEAR(m_pElement->GetScale(), 1.0f, 0.01f);
}

TEST_F(BaseRuvaHudElementTest, TheBackingPanelIsANineSliceAroundThePanelWithTheRightColumnMirrored) {
  Make();
  XSpriteSetInstance* pSet = Sprites();
  ASSERT_NE(nullptr, pSet);
  ASSERT_EQ(pSet->GetNumSprites(), 9u);
  // Panel 40 x 20 at scale 0.3 with the 50 x 50 corner art: the corners
  // 13.5 and 10.5 units out, 7.5 units in half size.
  struct Slice {
    uint32_t k;
    float x, y, w, h;
  };
  // Sizes are half sizes. The panel scales to 12 x 6, so the middle slice is 6 by 3, and a corner
  // scales to 15, so it is 7.5. A corner's centre lies at 6 + 7.5 = 13.5 across and 3 + 7.5 = 10.5
  // up. The negative widths in the right column flip the art horizontally.
  const Slice slices[] = {
      {0, -13.5f, 10.5f, 7.5f, 7.5f},  {1, 0.0f, 10.5f, 6.0f, 7.5f},  {2, 13.5f, 10.5f, -7.5f, 7.5f},
      {3, -13.5f, 0.0f, 7.5f, 3.0f},   {4, 0.0f, 0.0f, 6.0f, 3.0f},   {5, 13.5f, 0.0f, -7.5f, 3.0f},
      {6, -13.5f, -10.5f, 7.5f, 7.5f}, {7, 0.0f, -10.5f, 6.0f, 7.5f}, {8, 13.5f, -10.5f, -7.5f, 7.5f},
  };
  for (const Slice& s : slices) {
    SCOPED_TRACE(s.k);
    EXPECT_EQ(pSet->EditSpriteFrames()[s.k], s.k);
    // Positions are relative to the element: the anchor (100, 50) does not appear in them.
    EXPECT_NEAR(pSet->EditSpritePositions()[s.k].x, s.x, 1e-4f);
    EXPECT_NEAR(pSet->EditSpritePositions()[s.k].y, s.y, 1e-4f);
    EXPECT_NEAR(pSet->EditSpriteSizes()[s.k].x, s.w, 1e-4f);
    EXPECT_NEAR(pSet->EditSpriteSizes()[s.k].y, s.h, 1e-4f);
  }
}

// One mouse sample. Presses and releases are found by comparing successive samples, so their order
// within a case matters.
struct MouseEvent {
  float x, y;
  bool bDown;
};

TEST_F(BaseRuvaHudElementTest, AClickNeedsThePressAndTheReleaseInTheSameZone) {
  struct Case {
    const char* pName;
    std::vector<MouseEvent> events;
    uint32_t clickedZone;
  };
  // Most cases begin with a sample that has the button up, since a press counts only after a
  // release has been seen; the last case leaves it out and gets no click. The zone height is 20 *
  // 1.3 = 26, so its upper edge is 50 + 13 = 63: 62.9 hits and 63.5 misses. A clicked zone of 0
  // means that neither zone reports a click.
  const Case cases[] = {
      {"main zone", {{kMainX, kY, false}, {kMainX, kY, true}, {kMainX, kY, false}}, 1},
      {"second zone", {{kSecondX, kY, false}, {kSecondX, kY, true}, {kSecondX, kY, false}}, 2},
      {"pressed outside, dragged on",
       {{kOutsideX, kY, false}, {kOutsideX, kY, true}, {kMainX, kY, true}, {kMainX, kY, false}},
       0},
      {"pressed on the main zone, released over the second",
       {{kMainX, kY, false}, {kMainX, kY, true}, {kSecondX, kY, true}, {kSecondX, kY, false}},
       0},
      {"pressed on the main zone, dragged off and back",
       {{kMainX, kY, false}, {kMainX, kY, true}, {kOutsideX, kY, true}, {kMainX, kY, true}, {kMainX, kY, false}},
       1},
      {"released outside", {{kMainX, kY, false}, {kMainX, kY, true}, {kOutsideX, kY, false}}, 0},
      {"the zone's edge is outside", {{80.0f, kY, false}, {80.0f, kY, true}, {80.0f, kY, false}}, 0},
      {"the hit box is 1.3 times the panel's height",
       {{kMainX, 62.9f, false}, {kMainX, 62.9f, true}, {kMainX, 62.9f, false}},
       1},
      {"above the hit box", {{kMainX, 63.5f, false}, {kMainX, 63.5f, true}, {kMainX, 63.5f, false}}, 0},
      {"no release seen yet", {{kMainX, kY, true}, {kMainX, kY, false}}, 0},
  };
  Make();
  m_pElement->Show(BaseHud::kTransition_Immediate);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Drops what the case before left in the shared record, including a release already seen, so
    // that each case starts from the same state.
    Record().Reset();
    for (const MouseEvent& e : c.events) Mouse(e.x, e.y, e.bDown);
    // Each case ends with the button up, so no press may remain, whether or not it became a click.
    EXPECT_EQ(Record().m_uPressedArea, 0u);
    EXPECT_EQ(m_pElement->IsClicked(kSlot, 1), c.clickedZone == 1);
    EXPECT_EQ(m_pElement->IsClicked(kSlot, 2), c.clickedZone == 2);
  }
}

TEST_F(BaseRuvaHudElementTest, AClickIsReportedOnceAndThePressWhileHeld) {
  Make();
  m_pElement->Show(BaseHud::kTransition_Immediate);
  EXPECT_FALSE(Mouse(kOutsideX, kY, false));
  EXPECT_TRUE(Mouse(kMainX, kY, false)) << "hovering takes the mouse";
  EXPECT_TRUE(Mouse(kMainX, kY, true));
  EXPECT_TRUE(m_pElement->IsBeingPressed(kSlot, 1));
  EXPECT_FALSE(m_pElement->IsBeingPressed(kSlot, 2));
  // The result tells whether the element takes the mouse. Once a press has begun on it, that no
  // longer depends on the pointer's position.
  EXPECT_TRUE(Mouse(kOutsideX, kY, true)) << "a press begun on the button keeps the mouse";
  EXPECT_TRUE(Mouse(kMainX, kY, false));
  EXPECT_FALSE(m_pElement->IsBeingPressed(kSlot, 1));
  EXPECT_TRUE(m_pElement->IsClicked(kSlot, 1));
  // Asking consumes the click, so the second question gets false. Code that needs the answer twice
  // has to keep it.
  EXPECT_FALSE(m_pElement->IsClicked(kSlot, 1));
  // The consumed click waits for a release before the next press counts.
  Mouse(kMainX, kY, true);
  EXPECT_FALSE(m_pElement->IsBeingPressed(kSlot, 1));
}

TEST_F(BaseRuvaHudElementTest, AResetOrAHiddenElementTracksNoPress) {
  Make();
  m_pElement->Show(BaseHud::kTransition_Immediate);
  Mouse(kMainX, kY, false);
  Mouse(kMainX, kY, true);
  // A reset in the middle of a press drops the press and sets the release as pending, so a button
  // still held cannot start a new one.
  EXPECT_FALSE(m_pElement->ProcessMouseInput(kSlot, 0.0f, 0.0f, false, true));
  EXPECT_EQ(Record().m_uPressedArea, 0u);
  EXPECT_EQ(Record().m_bReleasePending, 1);

  m_pElement->Hide(BaseHud::kTransition_Immediate);
  // The button-up sample comes first so that the missing release cannot be the reason for the
  // refused press; hiding has to be.
  Mouse(kMainX, kY, false);
  EXPECT_FALSE(Mouse(kMainX, kY, true));
  EXPECT_FALSE(Mouse(kMainX, kY, false));
  EXPECT_FALSE(m_pElement->IsClicked(kSlot, 1));
  EXPECT_EQ(m_pElement->GetElementId(), kSlot);
}

TEST_F(BaseRuvaHudElementTest, APressOnTheMainZoneGreysAndShrinksTheElement) {
  Make();
  m_pElement->Show(BaseHud::kTransition_Immediate);
  Mouse(kMainX, kY, false);
  Mouse(kMainX, kY, true);
  // The feedback is read after the element's own step, which carries the press recorded by the
  // mouse input over to the node and sprites. Only brightness and scale change; alpha stays 255.
  m_pElement->LogicUpdate();
  XSpriteSetInstance* pSet = Sprites();
  ASSERT_NE(nullptr, pSet);
  EXPECT_FLOAT_EQ(m_pElement->GetNode()->GetScale().x, 0.9f);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(pSet->EditSpriteColors()[i], (XColor4ub{180, 180, 180, 255})) << i;
  // Letting go has to bring back both full size and full colour at the next step.
  Mouse(kMainX, kY, false);
  m_pElement->LogicUpdate();
  EXPECT_FLOAT_EQ(m_pElement->GetNode()->GetScale().x, 1.0f);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(pSet->EditSpriteColors()[i], (XColor4ub{255, 255, 255, 255})) << i;
}

TEST_F(BaseRuvaHudElementTest, WithTheBagOpenAnElementNotUsableThenTakesNoPressOrClick) {
  ZymPtr<TurnLogic> pTurn(ZymCreate<TurnLogic>());
  // The open bag is a flag on the turn logic, so the object changed below has to be the one
  // registered as the global instance.
  ASSERT_EQ(TurnLogic::c_pTheInstance, pTurn.Get());
  pTurn->m_uFlags |= TurnLogic::kFlagWeaponsPanel;
  // Both settings get the same input, so the differences in press, shrinking and click come from
  // the usable setting alone.
  for (bool bUsable : {true, false}) {
    SCOPED_TRACE(bUsable);
    Make();
    m_pElement->SetUsableWithBagOpen(bUsable);
    m_pElement->Show(BaseHud::kTransition_Immediate);
    Record().Reset();
    Mouse(kMainX, kY, false);
    Mouse(kMainX, kY, true);
    m_pElement->LogicUpdate();
    EXPECT_EQ(m_pElement->IsBeingPressed(kSlot, 1), bUsable);
    EXPECT_FLOAT_EQ(m_pElement->GetNode()->GetScale().x, bUsable ? 0.9f : 1.0f);
    Mouse(kMainX, kY, false);
    EXPECT_EQ(m_pElement->IsClicked(kSlot, 1), bUsable);
    m_pElement->CleanUp();
  }
  // The loop ended with the element that is not usable while the bag is open, so clearing the flag
  // is what lets the click through here. The button was last reported up, so the press needs no
  // further release before it.
  pTurn->m_uFlags &= ~TurnLogic::kFlagWeaponsPanel;
  m_pElement->Show(BaseHud::kTransition_Immediate);
  Mouse(kMainX, kY, true);
  Mouse(kMainX, kY, false);
  EXPECT_TRUE(m_pElement->IsClicked(kSlot, 1)) << "usable again once the bag is closed";
}

}  // namespace
