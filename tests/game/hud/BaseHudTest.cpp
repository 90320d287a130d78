// What an element that overrides only the required operations does with the
// manager's optional calls, and the slot mouse record's resets.
#include <gtest/gtest.h>

#include "hud/BaseHud.h"
#include "hud/HudElementData.h"

namespace {

// Implements only what every element must; counts sprite builds.
class PlainElement : public BaseHud {
 public:
  void LogicUpdate() override {}
  void Initialize() override {}
  void CleanUp() override {}
  void Show(TransitionMethodEnum) override {}
  void Hide(TransitionMethodEnum) override {}
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  // Counting here makes a rebuild visible to the test, since OnEvent is inherited from BaseHud.
  void SetupSprites() override { ++m_uSpriteBuilds; }
  uint32_t m_uSpriteBuilds = 0;
};

TEST(BaseHudTest, OnlyTheCameraEventRebuildsTheSprites) {
  struct Case {
    HudDefs2::Event event;
    uint32_t builds;
  } cases[] = {
      {HudDefs2::kEvent_NewTurn, 0},
      {HudDefs2::kEvent_PauseLeft, 0},
      {HudDefs2::kEvent_CamerasSetUp, 1},
  };
  for (const Case& c : cases) {
    // A fresh element for each event starts the count at 0, so a build from one case cannot leak
    // into the next.
    PlainElement element;
    element.OnEvent(c.event);
    EXPECT_EQ(element.m_uSpriteBuilds, c.builds) << "event " << c.event;
  }
}

TEST(BaseHudTest, AnElementWithoutOverridesNeverHoldsTheTurnOrTakesTheMouse) {
  PlainElement element;
  EXPECT_FALSE(element.IsBusy());
  // The last point has a negative x and a very large y, so the refusal is also checked far from
  // the middle; with both flags this gives 12 calls.
  const float points[][2] = {{0, 0}, {320, 240}, {-5, 10000}};
  for (const auto& p : points) {
    for (bool down : {false, true}) {
      for (bool cancel : {false, true}) {
        EXPECT_FALSE(element.ProcessMouseInput(4, p[0], p[1], down, cancel));
      }
    }
  }
  EXPECT_FALSE(element.HitTest(10, 10));
}

TEST(BaseHudTest, SlotRecordResetsAndConsumesClicks) {
  HudElementData data;
  EXPECT_EQ(data.m_bReleasePending, 1);
  EXPECT_EQ(data.m_uPressedArea, 0u);
  EXPECT_EQ(data.m_uClickedArea, 0u);

  // Each field gets a value that differs from its default, so what ConsumeClick changes and what
  // it leaves can be told apart.
  data.m_bReleasePending = 0;
  data.m_uPressedArea = 3;
  data.m_uClickedArea = 2;
  data.ConsumeClick();
  EXPECT_EQ(data.m_uClickedArea, 0u);
  EXPECT_EQ(data.m_bReleasePending, 1);
  EXPECT_EQ(data.m_uPressedArea, 3u) << "a consumed click leaves the held area";

  // ConsumeClick left this at 1, which is also the value Reset gives, so it goes back to 0 first.
  // m_uPressedArea still holds 3 from above and gives Reset something to clear.
  data.m_bReleasePending = 0;
  data.m_uClickedArea = 5;
  data.Reset();
  EXPECT_EQ(data.m_bReleasePending, 1);
  EXPECT_EQ(data.m_uPressedArea, 0u);
  EXPECT_EQ(data.m_uClickedArea, 0u);
}

}  // namespace
