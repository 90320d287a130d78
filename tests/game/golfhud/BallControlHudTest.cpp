/*
 * Checks the golf HUD card that shows either a watch, the ball, the lay of the land or an
 * interactive object. Tests write the creature's utility state or the scoring's surface record,
 * ask the card for a content, step it by milliseconds and read back its phase, scale, texts and
 * picture paths. A change of content shrinks the old one, swaps at zero and grows the new one, so
 * expectations depend on how much time has been stepped. The last test replaces the global
 * creature and collision interfaces to feed the scoring a chosen surface.
 */
#include <gtest/gtest.h>

#include "GolfHudTestSupport.h"
#include "creatures/Plob.h"
#include "creatures/api/CreaturesFallback.h"
#include "creatures/api/ICreatures.h"
#include "game/base/ScopedGameInterface.h"
#include "golfhud/BallControlHud.h"
#include "physics/api/CollisionsFallback.h"
#include "physics/api/ICollisions.h"
#include "scoring/EventsManager.h"

namespace {

class BallControlHudTest : public golfhudtest::GolfHudFixture {
 protected:
  using Hud = BallControlHud;

  // The current creature's golf utility with the time it has left.
  void GiveUtility(uint32_t utility, uint32_t left) {
    // A value outside the utility count becomes the current utility but has no slot in the time
    // array, so its time is dropped instead of being written past the end.
    m_pPlob->m_eRuvaUtility = utility;
    if (utility < Plob::kNumRuvaUtilities) m_pPlob->m_uRuvaUtilityLeft[utility] = left;
  }
  // A shown card that completed a switch to the content.
  Hud& ShownWith(Hud::DisplayedControlEnum what) {
    Hud& hud = Make<Hud>();
    hud.Show(BaseHud::kTransition_Immediate);
    hud.SetWhatWeAreDisplaying(what);
    // A full switch needs about 500 ms and 40 steps of 16 ms give 640. The bound ends the loop
    // even if the card never settles, so callers assert the displayed content themselves where it
    // matters.
    for (int i = 0; i < 40 && hud.GetPhase() != Hud::kPhaseShown; ++i) Step(hud, 16);
    return hud;
  }
};

// The text is the time in ms divided by 10 and cut, not rounded: 1499 gives 149 hundredths,
// "01:49". From 1500 ms down, the expected green and blue follow 50 + 205 * left / 1500, cut to a
// whole number: 250 gives 84 and 1 gives 50.
TEST_F(BallControlHudTest, TheWatchReadsSecondsAndHundredthsAndReddensOverItsLastSeconds) {
  const struct {
    uint32_t left;
    const char* text;
    XColor4ub colour;
  } cases[] = {
      {1499, "01:49", {255, 254, 254, 255}}, {1500, "01:50", {255, 255, 255, 255}},
      {1501, "01:50", {255, 255, 255, 255}}, {250, "00:25", {255, 84, 84, 255}},
      {9990, "09:99", {255, 255, 255, 255}}, {1, "00:00", {255, 50, 50, 255}},
  };
  for (const auto& c : cases) {
    // The switch runs with 5000 ms left, so the watch has something to time. The case's own value
    // is written only after the card is shown.
    GiveUtility(Plob::Watch, 5000);
    Hud& hud = ShownWith(Hud::kDisplay_Watch);
    ASSERT_EQ(Hud::kDisplay_Watch, hud.GetDisplayed());
    ASSERT_TRUE(hud.GetWatchText()->GetVisibility());
    m_pPlob->m_uRuvaUtilityLeft[Plob::Watch] = c.left;
    Step(hud, 16);
    EXPECT_EQ(c.text, TextOf(hud.GetWatchText())) << c.left;
    EXPECT_TRUE(c.colour == ColourOf(hud.GetWatchText())) << c.left;
    // The shown time keeps the full milliseconds, not the value cut to hundredths.
    EXPECT_EQ(c.left, hud.GetShownTime());
  }
}

TEST_F(BallControlHudTest, TheWatchRewritesOnlyWhenTheHundredthsChange) {
  GiveUtility(Plob::Watch, 3000);
  Hud& hud = ShownWith(Hud::kDisplay_Watch);
  Step(hud, 16);
  ASSERT_EQ("03:00", TextOf(hud.GetWatchText()));
  m_pPlob->m_uRuvaUtilityLeft[Plob::Watch] = 2995;
  Step(hud, 16);
  // 2995 ms still reads 02:99 once: the hundredths changed.
  EXPECT_EQ("02:99", TextOf(hud.GetWatchText()));
  // A marker put in behind the card's back: if the next step rewrote the text, the "x" would be
  // gone. 2995 and 2991 both cut to 299 hundredths, so it has to survive.
  dynamic_cast<XTextInstance*>(hud.GetWatchText())->SetUTF8String("x", nullptr);
  m_pPlob->m_uRuvaUtilityLeft[Plob::Watch] = 2991;
  Step(hud, 16);
  EXPECT_EQ("x", TextOf(hud.GetWatchText()));
  // The remembered time moves only together with the text, so it stays at the 2995 of the last
  // rewrite.
  EXPECT_EQ(2995u, hud.GetShownTime());
}

// For this utility the stored number is a count, so 3 reads "3" and not a time such as "00:00".
TEST_F(BallControlHudTest, TheBlastShotCountsItsBlasts) {
  GiveUtility(Plob::BlastShot, 3);
  Hud& hud = ShownWith(Hud::kDisplay_Watch);
  Step(hud, 16);
  EXPECT_EQ("3", TextOf(hud.GetWatchText()));
}

TEST_F(BallControlHudTest, AWatchWithNothingToTimeShowsTheBall) {
  const struct {
    uint32_t utility;
    uint32_t left;
    Hud::DisplayedControlEnum pending;
  } cases[] = {
      {Plob::Watch, 0, Hud::kDisplay_Ball},
      {Plob::NoRuvaUtility, 0, Hud::kDisplay_Ball},
      {Plob::HeavyBall, 2000, Hud::kDisplay_Watch},
  };
  for (const auto& c : cases) {
    GiveUtility(c.utility, c.left);
    Hud& hud = Make<Hud>();
    hud.Show(BaseHud::kTransition_Immediate);
    // The choice between watch and ball is made inside this call: the pending content is read
    // before any step.
    hud.SetWhatWeAreDisplaying(Hud::kDisplay_Watch);
    EXPECT_EQ(Hud::kPhaseSwitching, hud.GetPhase());
    EXPECT_EQ(c.pending, hud.GetPending()) << c.utility;
  }
}

TEST_F(BallControlHudTest, AWatchThatRunsOutSwitchesToTheBall) {
  GiveUtility(Plob::ReverseGravity, 400);
  Hud& hud = ShownWith(Hud::kDisplay_Watch);
  ASSERT_EQ(Hud::kDisplay_Watch, hud.GetDisplayed());
  // The time is taken away while the watch is on show, so the step itself has to notice it and
  // start the switch without a new request.
  m_pPlob->m_uRuvaUtilityLeft[Plob::ReverseGravity] = 0;
  Step(hud, 16);
  EXPECT_EQ(Hud::kPhaseSwitching, hud.GetPhase());
  EXPECT_EQ(Hud::kDisplay_Ball, hud.GetPending());
  EXPECT_TRUE(hud.ShouldBeDisplayed() == false);
}

TEST_F(BallControlHudTest, ASwitchTakes250MsOutAnd250MsIn) {
  Hud& hud = ShownWith(Hud::kDisplay_LayOfLand);
  ASSERT_EQ(1.0f, hud.GetContentScale());
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_InteractiveObject);
  // Half of the 250 ms way out: 1 - 125 / 250 = 0.5, with the old content still on the card.
  Step(hud, 125);
  EXPECT_FLOAT_EQ(0.5f, hud.GetContentScale());
  EXPECT_EQ(Hud::kDisplay_LayOfLand, hud.GetDisplayed());
  EXPECT_TRUE(hud.ShouldBeDisplayed());
  Step(hud, 125);
  // At exactly zero left the content is not yet swapped.
  EXPECT_FLOAT_EQ(0.0f, hud.GetContentScale());
  EXPECT_EQ(Hud::kDisplay_LayOfLand, hud.GetDisplayed());
  Step(hud, 16);
  EXPECT_EQ(Hud::kDisplay_InteractiveObject, hud.GetDisplayed());
  EXPECT_EQ(Hud::kPhaseGrowing, hud.GetPhase());
  // The growing side has the same edge: full scale is reached while the phase is still growing,
  // and one more step is needed for the shown phase.
  Step(hud, 250);
  EXPECT_FLOAT_EQ(1.0f, hud.GetContentScale());
  EXPECT_EQ(Hud::kPhaseGrowing, hud.GetPhase());
  Step(hud, 16);
  EXPECT_EQ(Hud::kPhaseShown, hud.GetPhase());
  EXPECT_EQ("common:/HUD/shootHUD.tga", hud.GetShownPath(Hud::kImage_Interactive));
}

TEST_F(BallControlHudTest, AskingForTheDisplayedContentDuringASwitchGrowsItBack) {
  Hud& hud = ShownWith(Hud::kDisplay_LayOfLand);
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_InteractiveObject);
  // 1 - 100 / 250 = 0.6. Growing back continues from there, so 50 ms more give 0.6 + 0.2 = 0.8
  // rather than a restart from zero.
  Step(hud, 100);
  ASSERT_FLOAT_EQ(0.6f, hud.GetContentScale());
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_LayOfLand);
  EXPECT_EQ(Hud::kPhaseGrowing, hud.GetPhase());
  Step(hud, 50);
  EXPECT_FLOAT_EQ(0.8f, hud.GetContentScale());
  for (int i = 0; i < 10; ++i) Step(hud, 50);
  EXPECT_EQ(Hud::kPhaseShown, hud.GetPhase());
  EXPECT_EQ(Hud::kDisplay_LayOfLand, hud.GetDisplayed());
  EXPECT_FLOAT_EQ(1.0f, hud.GetContentScale());
}

TEST_F(BallControlHudTest, ASwitchCanChangeItsTargetAndTheSameRequestChangesNothing) {
  Hud& hud = ShownWith(Hud::kDisplay_LayOfLand);
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_Ball);
  Step(hud, 100);
  // Repeating the pending request must not restart the shrinking, so the scale stays at 0.6.
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_Ball);
  EXPECT_EQ(Hud::kPhaseSwitching, hud.GetPhase());
  EXPECT_FLOAT_EQ(0.6f, hud.GetContentScale());
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_InteractiveObject);
  EXPECT_EQ(Hud::kPhaseSwitching, hud.GetPhase());
  EXPECT_EQ(Hud::kDisplay_InteractiveObject, hud.GetPending());
  // A request for what is shown, outside a switch, changes nothing.
  for (int i = 0; i < 40 && hud.GetPhase() != Hud::kPhaseShown; ++i) Step(hud, 16);
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_InteractiveObject);
  EXPECT_EQ(Hud::kPhaseShown, hud.GetPhase());
}

TEST_F(BallControlHudTest, ACreatureOfAnotherTeamForcesNewPictures) {
  // The picture's number is one above the ball's index: 4 leads to BallHUD_5.
  m_pTeams[1]->SetBalls(4);
  Hud& hud = ShownWith(Hud::kDisplay_Ball);
  EXPECT_EQ("common:/HUD/Balls/BallHUD_1.tga", hud.GetShownPath(Hud::kImage_Ball));
  m_pPlob->m_uTeam = 1;
  // The same content is requested again, yet a switch starts because the team differs. The shown
  // team changes with the request, while the new path waits as pending until the swap.
  hud.SetWhatWeAreDisplaying(Hud::kDisplay_Ball);
  EXPECT_EQ(Hud::kPhaseSwitching, hud.GetPhase());
  EXPECT_EQ(1, hud.GetShownTeam());
  EXPECT_EQ("common:/HUD/Balls/BallHUD_5.tga", hud.GetPendingPath(Hud::kImage_Ball));
  for (int i = 0; i < 40 && hud.GetPhase() != Hud::kPhaseShown; ++i) Step(hud, 16);
  EXPECT_EQ("common:/HUD/Balls/BallHUD_5.tga", hud.GetShownPath(Hud::kImage_Ball));
}

// The surface under the golfer, as the scoring asks for it when a shot
// starts.
class GolferOfTeamZero : public CreaturesFallback {
 public:
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    position = XVector3{0.0f, 0.0f, 0.0f};
    team = 0;
    return true;
  }
};
// Reports the same kind for whatever position is asked, so the golfer's place has no influence on
// the result.
class SurfaceUnderGolfer : public CollisionsFallback {
 public:
  bool GetSurfaceKindAt(const XVector3&, uint32_t& kind) override {
    kind = m_uKind;
    return true;
  }
  uint32_t m_uKind = 0;
};

TEST_F(BallControlHudTest, TheLayOfTheLandShowsTheSurfaceTheShotStartsFrom) {
  // The ball's last landing reports a lie value of another kind, which the
  // card must not take for a surface: the stone's number, where the shot
  // starts from each of the kinds in turn (water having no picture).
  const struct {
    uint32_t surface;
    const char* land;
    const char* overlay;
  } cases[] = {
      {0, "common:/HUD/fairwayHUD.tga", ""},
      {1, "common:/HUD/greenHUD.tga", ""},
      {2, "common:/HUD/roughHUD.tga", "common:/HUD/rough_overlayHUD.tga"},
      {3, "common:/HUD/bunkerHUD.tga", "common:/HUD/bunker_overlayHUD.tga"},
      {4, "common:/HUD/stoneHUD.tga", ""},
      {EventsManager::kSurface_None, "", ""},
  };
  GolferOfTeamZero golfer;
  SurfaceUnderGolfer surface;
  ScopedGameInterface<ICreatures> useGolfer(g_Creatures, &golfer);
  ScopedGameInterface<ICollisions> useSurface(g_Collisions, &surface);
  ZymPtr<EventsManager> pEvents = ZymCreate<EventsManager>();
  pEvents->Initialize();
  for (const auto& c : cases) {
    pEvents->ResetHoleData();
    // The landing reports 4, the stone's number, in each round. A card reading the landing would
    // show the stone picture for all six surfaces.
    pEvents->RoundLandedOn(0, 0, 4);
    surface.m_uKind = c.surface;
    // The start surface is recorded here, so the kind has to be set before this call and the card
    // made after it.
    pEvents->ResetShotData(0);
    ASSERT_EQ(c.surface, pEvents->GetRecord(0).m_uStartSurface);
    Hud& hud = Make<Hud>();
    hud.Show(BaseHud::kTransition_Immediate);
    EXPECT_EQ(c.land, hud.GetShownPath(Hud::kImage_Land)) << c.surface;
    EXPECT_EQ(c.overlay, hud.GetShownPath(Hud::kImage_LandOverlay)) << c.surface;
    EXPECT_EQ("common:/HUD/Balls/BallHUD_1.tga", hud.GetShownPath(Hud::kImage_Ball));
  }
}

}  // namespace
