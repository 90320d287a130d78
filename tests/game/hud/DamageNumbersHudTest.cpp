// The damage numbers: two logic draws per spawn whatever is shown, the
// digits, sizes and colours of an amount, the ring of 50 slots, the flight
// of a number step by step until it drops out of play, and the tweaks.
#include <climits>
#include <gtest/gtest.h>
#include <vector>

#include "ElementsTestSupport.h"
#include "core/ParserMan.h"
#include "hud/DamageNumbersHud.h"
#include "hud/MetaSpriteMan.h"
#include "shell/api/ApplicationFallback.h"

using namespace elementstest;

namespace {

// A HUD ten times the world, moved by (5, -3).
class ScaledHud : public ApplicationFallback {
 public:
  void WorldToHUD(const XVector3& world, XVector3& hud, bool) override {
    hud = XVector3{world.x * 10.0f + 5.0f, world.y * 10.0f - 3.0f, 0.0f};
  }
};

class DamageNumbersHudTest : public ElementsFixture {
 protected:
  void SetUp() override {
    ElementsFixture::SetUp();
    MetaSpriteMan::Init(12, 650);
    m_Numbers.Initialize();
    m_Numbers.m_NormalSize = {5.0f, 6.0f};
    m_Numbers.m_CritSize = {8.0f, 9.0f};
    m_Numbers.m_MaxedSize = {6.5f, 7.0f};
    m_Numbers.m_fMinHeight = 0.5f;
    m_Numbers.m_fHeightVar = 0.25f;
    m_Numbers.m_fSpread = 2.0f;
    m_Numbers.m_fGravity = 0.125f;
    m_Numbers.m_fDrag = 0.5f;
  }
  void TearDown() override {
    m_Numbers.CleanUp();
    MetaSpriteMan::Done();
    ElementsFixture::TearDown();
  }
  MetaSprite& Digit(uint32_t slot, uint32_t d) { return m_Numbers.GetSprites()[slot * 3 + d]; }

  ScaledHud m_Hud;
  ScopedGameInterface<IApplication> m_UseHud{g_App, &m_Hud};
  DamageNumbersHud m_Numbers;
};

TEST_F(DamageNumbersHudTest, InitializeTakes150HiddenSpritesInAVisibleSet) {
  ASSERT_NE(m_Numbers.GetSpriteSet(), nullptr);
  EXPECT_EQ(m_Numbers.GetSpriteSet()->GetCount(), 150u);
  EXPECT_EQ(m_Numbers.GetSpriteSet()->m_bVisible, 1);
  EXPECT_EQ(m_Numbers.GetSprites(), m_Numbers.GetSpriteSet()->m_pFirst);
  for (uint32_t i = 0; i < 150; ++i) EXPECT_EQ(m_Numbers.GetSprites()[i].m_bVisible, 0) << i;
  EXPECT_EQ(m_Numbers.GetNextSlot(), 0);
  for (uint32_t s = 0; s < 50; ++s) EXPECT_FALSE(m_Numbers.IsActive(s));
}

TEST_F(DamageNumbersHudTest, EverySpawnDrawsExactlyTwoLogicNumbers) {
  struct Case {
    int amount;
    bool critical, maxed;
  } cases[] = {{7, false, false},   {42, true, false},      {100, false, true},
               {999, true, true},   {1000, false, false},   {0, false, false},
               {-25, false, false}, {INT_MIN, true, false}, {INT_MAX, false, true}};
  auto spawnAll = [&](DamageNumbersHud& numbers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.amount);
      const XRandom::State_t before = XApp::SSRGetLogicalState();
      numbers.SpawnDamage(XVector3{1.0f, 2.0f, 0.0f}, c.amount, c.critical, c.maxed);
      EXPECT_EQ(DrawsBetween(before, XApp::SSRGetLogicalState()), 2);
      // Flying and drawing draw nothing.
      const XRandom::State_t flying = XApp::SSRGetLogicalState();
      numbers.LogicUpdate();
      numbers.GraphicUpdate();
      EXPECT_EQ(DrawsBetween(flying, XApp::SSRGetLogicalState()), 0);
    }
  };
  spawnAll(m_Numbers);
  // Without a sprite batcher the numbers draw the same: the fixture's
  // element is done with its sprites before the batcher goes.
  MetaSpriteMan::Done();
  DamageNumbersHud withoutSprites;
  vistest::Logged([&] { withoutSprites.Initialize(); });
  ASSERT_EQ(withoutSprites.GetSprites(), nullptr);
  spawnAll(withoutSprites);
}

TEST_F(DamageNumbersHudTest, TheFirstDrawLiftsTheNumberAndTheSecondSpreadsIt) {
  struct Case {
    uint32_t first, second;
    float x, y;
  } cases[] = {
      // Halves: no sideways speed, half the extra lift.
      {0x00800000, 0x00800000, 0.0f, 0.625f},
      {0x00000000, 0x00000000, -1.0f, 0.5f},
      {0x00FFFFFE, 0x00000000, -1.0f, 0.75f},
      {0x00000000, 0x00FFFFFE, 1.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SetNextLogicWords({c.first, c.second});
    const int32_t slot = m_Numbers.GetNextSlot();
    m_Numbers.SpawnDamage(XVector3{3.0f, 4.0f, 0.0f}, 5, false, false);
    EXPECT_NEAR(m_Numbers.GetSpeed(slot).x, c.x, 1e-6f);
    EXPECT_NEAR(m_Numbers.GetSpeed(slot).y, c.y, 1e-6f);
    EXPECT_EQ(m_Numbers.GetSpeed(slot).z, 0.0f);
    EXPECT_EQ(m_Numbers.GetPosition(slot).x, 3.0f);
    EXPECT_EQ(m_Numbers.GetPosition(slot).y, 4.0f);
  }
}

TEST_F(DamageNumbersHudTest, AmountsShowUpToThreeCentredDigitsInTheirMarksSizeAndColour) {
  const XColor4ub red = {255, 0, 0, 255}, yellow = {255, 240, 30, 255}, green = {0, 255, 0, 255};
  struct Case {
    int amount;
    bool critical, maxed;
    int digits[3];  // hundreds, tens, units; -1 hidden
    float w, h;
    XColor4ub colour;
  } cases[] = {
      {7, false, false, {-1, -1, 7}, 5.0f, 6.0f, red},
      {42, false, false, {-1, 4, 2}, 5.0f, 6.0f, red},
      {100, false, false, {1, 0, 0}, 5.0f, 6.0f, red},
      {305, false, true, {3, 0, 5}, 6.5f, 7.0f, red},
      {10, true, false, {-1, 1, 0}, 8.0f, 9.0f, yellow},
      // Both marks: the critical look wins.
      {999, true, true, {9, 9, 9}, 8.0f, 9.0f, yellow},
      {0, false, false, {-1, -1, 0}, 5.0f, 6.0f, red},
      // A negative amount shows its size in green, whatever the marks.
      {-5, true, true, {-1, -1, 5}, 8.0f, 9.0f, green},
      {-60, false, false, {-1, 6, 0}, 5.0f, 6.0f, green},
      // Three digit sprites show at most 999.
      {1000, false, false, {9, 9, 9}, 5.0f, 6.0f, red},
      {123456, false, true, {9, 9, 9}, 6.5f, 7.0f, red},
      {-1000, false, false, {9, 9, 9}, 5.0f, 6.0f, green},
      {INT_MIN, false, false, {9, 9, 9}, 5.0f, 6.0f, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // A used slot first shows three digits, so hidden ones are hidden anew.
    const uint32_t slot = (uint32_t)m_Numbers.GetNextSlot();
    m_Numbers.SpawnDamage(XVector3{0.0f, 0.0f, 0.0f}, 888, false, false);
    for (int i = 0; i < 49; ++i) m_Numbers.SpawnDamage(XVector3{0.0f, 0.0f, 0.0f}, 1, false, false);
    ASSERT_EQ((uint32_t)m_Numbers.GetNextSlot(), slot);
    while (MetaSpriteMan::IsRebuildPending()) MetaSpriteMan::Pump();
    m_Numbers.SpawnDamage(XVector3{0.0f, 0.0f, 0.0f}, c.amount, c.critical, c.maxed);
    EXPECT_TRUE(MetaSpriteMan::IsRebuildPending());
    int shown = 0;
    for (uint32_t d = 0; d < 3; ++d) {
      SCOPED_TRACE(d);
      const MetaSprite& sprite = Digit(slot, d);
      EXPECT_EQ(sprite.m_bVisible, c.digits[d] >= 0 ? 1 : 0);
      if (c.digits[d] < 0) continue;
      ++shown;
      EXPECT_EQ(sprite.m_uResource, 13);
      EXPECT_EQ(sprite.m_uFrame, c.digits[d] + 1);
      EXPECT_EQ(sprite.m_fWidth, c.w);
      EXPECT_EQ(sprite.m_fHeight, c.h);
      EXPECT_EQ(sprite.m_Colour, c.colour);
    }
    // One digit at 0, two at -w and +w, three at -2w, 0 and +2w.
    EXPECT_EQ(m_Numbers.GetFirstDigitOffset(slot), (float)(shown - 5) * c.w);
    EXPECT_EQ(m_Numbers.GetDigitPitch(slot), 2.0f * c.w);
  }
}

TEST_F(DamageNumbersHudTest, TheFiftyFirstNumberTakesTheFirstSlotStillFlying) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(m_Numbers.GetNextSlot(), i);
    m_Numbers.SpawnDamage(XVector3{(float)i, 10.0f, 0.0f}, 1, false, false);
  }
  EXPECT_EQ(m_Numbers.GetNextSlot(), 0);
  m_Numbers.LogicUpdate();
  EXPECT_TRUE(m_Numbers.IsActive(0));
  const XVector3 second = m_Numbers.GetPosition(1);
  m_Numbers.SpawnDamage(XVector3{77.0f, 20.0f, 0.0f}, 64, true, false);
  EXPECT_EQ(m_Numbers.GetPosition(0).x, 77.0f);
  EXPECT_EQ(m_Numbers.GetPosition(0).y, 20.0f);
  EXPECT_EQ(Digit(0, 1).m_uFrame, 7);
  EXPECT_EQ(Digit(0, 1).m_bVisible, 1);
  EXPECT_EQ(m_Numbers.GetNextSlot(), 1);
  EXPECT_EQ(m_Numbers.GetPosition(1).x, second.x) << "the next slot keeps its number";
  EXPECT_EQ(m_Numbers.GetPosition(1).y, second.y);
}

TEST_F(DamageNumbersHudTest, ANumberFliesUpFallsBackAndStopsBelowTheFloor) {
  // Upward 0.5 + 0.25 / 2, no sideways speed.
  SetNextLogicWords({0x00800000, 0x00800000});
  m_Numbers.SpawnDamage(XVector3{2.0f, 3.0f, 0.0f}, 42, false, false);
  float y = 3.0f, vy = 0.625f;
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    m_Numbers.LogicUpdate();
    // The digits are placed at the point before it moves: HUD (25, 10y - 3),
    // two digits at -w and +w with the unused hundreds sprite 2w further
    // left.
    const float hudY = y * 10.0f - 3.0f;
    const float xs[3] = {25.0f - 4.0f * 5.0f + 5.0f, 25.0f - 5.0f, 25.0f + 5.0f};
    for (uint32_t d = 0; d < 3; ++d) {
      EXPECT_FLOAT_EQ(Digit(0, d).m_fX, xs[d]);
      EXPECT_FLOAT_EQ(Digit(0, d).m_fY, hudY);
    }
    y = y + vy;
    vy = vy * 0.5f - 0.125f;
    EXPECT_EQ(m_Numbers.GetPosition(0).y, y);
    EXPECT_EQ(m_Numbers.GetSpeed(0).y, vy);
    EXPECT_EQ(m_Numbers.GetPosition(0).x, 2.0f);
  }
  // The speed tends to -0.25 a step: from about 3.5 it passes -1000 after
  // about 4000 steps and then stays where it is.
  int steps = 0;
  while (m_Numbers.IsActive(0) && steps < 10000) {
    m_Numbers.LogicUpdate();
    ++steps;
  }
  EXPECT_GT(steps, 3900);
  EXPECT_LT(steps, 4100);
  const XVector3 rest = m_Numbers.GetPosition(0);
  const float lastX = Digit(0, 2).m_fX, lastY = Digit(0, 2).m_fY;
  m_Numbers.LogicUpdate();
  EXPECT_EQ(m_Numbers.GetPosition(0).y, rest.y);
  EXPECT_EQ(Digit(0, 2).m_fY, lastY);
  EXPECT_EQ(Digit(0, 2).m_fX, lastX);
  // Never hidden: its sprites stay as they were until the slot is reused.
  EXPECT_EQ(Digit(0, 2).m_bVisible, 1);
  // Slots never spawned do not move.
  EXPECT_FALSE(m_Numbers.IsActive(1));
  EXPECT_EQ(m_Numbers.GetPosition(1).y, -1000.0f);
}

TEST_F(DamageNumbersHudTest, ShowAndHideChangeNothing) {
  m_Numbers.SpawnDamage(XVector3{0.0f, 0.0f, 0.0f}, 5, false, false);
  m_Numbers.Hide(BaseHud::kTransition_Immediate);
  m_Numbers.Show(BaseHud::kTransition_Animated);
  EXPECT_EQ(m_Numbers.GetSpriteSet()->m_bVisible, 1);
  EXPECT_EQ(Digit(0, 2).m_bVisible, 1);
}

TEST_F(DamageNumbersHudTest, TheNineTweaksComeFromTheTweakText) {
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  m_Numbers.InitTweaks(pParser.Get());
  const char kText[] =
      "DamageNumbersSize = (4, 5)\r\nDamageNumbersCritSize = (6, 7)\r\nDamageNumbersMaxedSize = (8, 9)\r\n"
      "DamageNumbersMinHeight = 1.5\r\nDamageNumbersHeightVar = 2.5\r\nDamageNumbersSpread = 3.5\r\n"
      "DamageNumbersGravity = 0.25\r\nDamageNumbersDrag = 0.75\r\n";
  ASSERT_TRUE(pParser->ParseBuffer(kText, sizeof(kText) - 1));
  m_Numbers.DoneTweaks();
  EXPECT_EQ(m_Numbers.m_NormalSize.x, 4.0f);
  EXPECT_EQ(m_Numbers.m_NormalSize.y, 5.0f);
  EXPECT_EQ(m_Numbers.m_CritSize.x, 6.0f);
  EXPECT_EQ(m_Numbers.m_CritSize.y, 7.0f);
  EXPECT_EQ(m_Numbers.m_MaxedSize.x, 8.0f);
  EXPECT_EQ(m_Numbers.m_MaxedSize.y, 9.0f);
  EXPECT_EQ(m_Numbers.m_fMinHeight, 1.5f);
  EXPECT_EQ(m_Numbers.m_fHeightVar, 2.5f);
  EXPECT_EQ(m_Numbers.m_fSpread, 3.5f);
  EXPECT_EQ(m_Numbers.m_fGravity, 0.25f);
  EXPECT_EQ(m_Numbers.m_fDrag, 0.75f);
}

}  // namespace
