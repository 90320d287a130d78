// The golf power bar: dim and bright segments around the level with the
// partial segment inside the one the level reached (the segments ahead
// dimmer while it rises), segments coloured by the grade the lie and aim
// leave them, the needle's limits, no rebuild without a change, new frames
// for another club, and the flag animation chosen by the wind.
#include <gtest/gtest.h>

#include "GolfHudSheetsTestSupport.h"
#include "golf/ClubMeterInfo.h"
#include "golf/WeaponMan.h"
#include "golfhud/PowerHudRuva3.h"
#include "physics/CollidableEntity.h"

using namespace golfhudsheets;

namespace {

const XColor4ub kBlack{0, 0, 0, 255};

class PowerHudRuva3Test : public GolfHudSheetsFixture {
 protected:
  void SetUp() override {
    GolfHudSheetsFixture::SetUp();
    if (HasFatalFailure()) return;
    StartHud();
    m_pWeapons = ZymCreate<WeaponMan>();
    // The driver in quarters (plain, plain, fluff, overdrive), the iron in
    // four other segments, all exact in single precision.
    SetMeter(0, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}, {1.0f, 1.0f, 0.2f, 1.1f});
    SetMeter(1, {0.0f, 0.125f, 0.5f, 0.625f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    m_pWeapons->SetCurrentClub(0, false);
    m_pBar = std::make_unique<PowerHudRuva3>(&m_pHud->GetTracker());
    vistest::Logged([&] { m_pBar->Initialize(); });
  }
  void TearDown() override {
    if (m_pBar) m_pBar->CleanUp();
    m_pBar.reset();
    m_pWeapons = nullptr;
    GolfHudSheetsFixture::TearDown();
  }
  void SetMeter(uint32_t club, const std::vector<float>& edges, const std::vector<float>& adjustments) {
    ClubMeterInfo& meter = m_pWeapons->GetClubs().GetClub(club).m_Meter;
    meter.m_uNumElems = (uint32_t)adjustments.size();
    meter.m_fZeroOffset = 1.0f;
    for (uint32_t k = 0; k < meter.m_uNumElems; ++k) {
      meter.m_Elems[k].m_fStart = edges[k];
      meter.m_Elems[k].m_fEnd = edges[k + 1];
      meter.m_Elems[k].m_fShotAdjustment = adjustments[k];
    }
  }
  XSpriteSetInstance* Bar() { return m_pBar->GetBarSprites(); }
  // Segment k's colour at a brightness, as the bar works it out.
  XColor4ub SegmentColour(uint32_t k, float brightness) {
    const ClubMeterInfo& meter = m_pWeapons->GetClubs().GetClub(0).m_Meter;
    XColor4ub c{};
    ClubMeterInfo::CalcElementColor(meter.AdjustPowerFromZero(meter.m_Elems[k].m_fLiveAdjustment), c, brightness);
    return c;
  }

  ZymPtr<WeaponMan> m_pWeapons;
  std::unique_ptr<PowerHudRuva3> m_pBar;
};

TEST_F(PowerHudRuva3Test, SegmentsBelowTheLevelAreBrightAndThePartialShowsTheRiseIntoTheReachedOne) {
  ASSERT_NE(nullptr, Bar());
  struct Case {
    float level;
    // Brightness of segments 0 to 3: 'd' dim, 'b' bright.
    const char* pBrightness;
    bool bPartial;
  };
  const Case cases[] = {
      {0.5f, "bbdd", false},   // exactly at segment 2's start
      {0.75f, "bbbd", false},  // exactly at segment 2's end
      {0.625f, "bbdd", true},  // inside segment 2
      {0.0f, "dddd", false},  {1.0f, "bbbb", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    m_pBar->SetPowerLevel(c.level);
    XSpriteSetInstance* pSet = Bar();
    ASSERT_EQ(pSet->GetNumSprites(), 7u);
    // Ahead of a rising level the segments dim further than at rest.
    const float dim = c.level > 0.0f ? 0.45f : 1.0f;
    for (uint32_t k = 0; k < 4; ++k) {
      const bool bBright = c.pBrightness[k] == 'b';
      EXPECT_EQ(pSet->EditSpriteColors()[k + 1], SegmentColour(k, bBright ? 2.5f : dim)) << k;
      EXPECT_EQ(pSet->EditSpriteVisibilities()[k + 1], 1) << k;
    }
    EXPECT_EQ(pSet->EditSpriteVisibilities()[5], c.bPartial ? 1 : 0);
  }
  // The partial of level 0.625 covers the first half of segment 2, in its
  // bright colour, over the dim segment.
  m_pBar->SetPowerLevel(0.625f);
  XSpriteSetInstance* pSet = Bar();
  const float q = (143.5f * 0.625f - 71.75f) * 0.5f;
  EXPECT_FLOAT_EQ(pSet->EditSpritePositions()[5].x, -71.75f + 71.75f + q);
  EXPECT_FLOAT_EQ(pSet->EditSpriteSizes()[5].x, q);
  EXPECT_EQ(pSet->EditSpriteColors()[5], SegmentColour(2, 2.5f));
  EXPECT_NE(SegmentColour(2, 2.5f), SegmentColour(2, 1.0f));
  EXPECT_NE(SegmentColour(2, 0.45f), SegmentColour(2, 1.0f));
}

// The golfer in play and its aim, as the meter asks for them.
class Golfer : public CreaturesFallback {
 public:
  CollidableEntity* GetCurrentPlob() override { return m_pPlob; }
  bool GetCurrentPlobAimAngle(float& degrees) override {
    degrees = m_fAim;
    return m_pPlob != nullptr;
  }
  CollidableEntity* m_pPlob = nullptr;
  float m_fAim = 0.0f;
};

TEST_F(PowerHudRuva3Test, SegmentsShowTheGradeTheAimLeavesThem) {
  ZymPtr<CollidableEntity> pPlob;
  vistest::Logged([&] {
    pPlob = ZymCreate<CollidableEntity>();
    pPlob->Initialize();
  });
  Golfer golfer;
  golfer.m_pPlob = pPlob.Get();
  ScopedGameInterface<ICreatures> useGolfer(g_Creatures, &golfer);
  m_pWeapons->GetClubs().GetClub(0).m_fMinAimAngle = 0.0f;
  m_pWeapons->GetClubs().GetClub(0).m_fMaxAimAngle = 45.0f;
  ClubMeterInfo& meter = m_pWeapons->GetClubs().GetClub(0).m_Meter;
  meter.m_fZeroOffset = 0.2f;
  XColor4ub plain{}, fluff{};
  ClubMeterInfo::CalcElementColor(1.0f, plain, 1.0f);
  ClubMeterInfo::CalcElementColor(0.0f, fluff, 1.0f);
  // Aimed within the club's range, the plain segments are green.
  golfer.m_fAim = 10.0f;
  m_pBar->BuildPowerBar(false, true);
  EXPECT_EQ(Bar()->EditSpriteColors()[1], plain);
  // Aimed far above it, every stroke halves: a plain segment's release
  // grades (0.5 - 0.2) / 0.8, a mishit, and shows so.
  golfer.m_fAim = 200.0f;
  m_pBar->LogicUpdate();
  XColor4ub mishit{};
  ClubMeterInfo::CalcElementColor(0.375f, mishit, 1.0f);
  EXPECT_EQ(Bar()->EditSpriteColors()[1], mishit);
  EXPECT_NE(mishit, plain);
  EXPECT_EQ(Bar()->EditSpriteColors()[3], fluff) << "the fluff segment stays red";
  vistest::Logged([&] { pPlob->CleanUp(); });
}

TEST_F(PowerHudRuva3Test, TheNeedleShowsOnlyInsideItsLimits) {
  const struct {
    float level;
    bool bShown;
  } cases[] = {{0.004f, false}, {0.996f, false}, {0.006f, true}, {0.995f, true}, {0.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    m_pBar->SetPowerLevel(c.level);
    XSpriteSetInstance* pSet = Bar();
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(pSet->EditSpriteVisibilities()[6], c.bShown ? 1 : 0);
    if (c.bShown) {
      EXPECT_FLOAT_EQ(pSet->EditSpritePositions()[6].x, -71.75f + 143.5f * c.level);
    }
  }
}

TEST_F(PowerHudRuva3Test, NothingIsRebuiltWithoutAChange) {
  m_pBar->SetPowerLevel(0.3f);
  // A mark the bar would overwrite with any build.
  Bar()->EditSpriteColors()[0] = kBlack;
  m_pBar->SetPowerLevel(0.3f);
  EXPECT_EQ(Bar()->EditSpriteColors()[0], kBlack) << "the same level";
  for (int i = 0; i < 3; ++i) m_pBar->LogicUpdate();
  EXPECT_EQ(Bar()->EditSpriteColors()[0], kBlack) << "steps without a change";
  m_pBar->SetPowerLevel(0.31f);
  EXPECT_EQ(Bar()->EditSpriteColors()[0], (XColor4ub{255, 255, 255, 255}));
  Bar()->EditSpriteColors()[0] = kBlack;
  m_pBar->RequestRebuild();
  m_pBar->LogicUpdate();
  EXPECT_EQ(Bar()->EditSpriteColors()[0], (XColor4ub{255, 255, 255, 255})) << "a rebuild request";
}

TEST_F(PowerHudRuva3Test, AnotherClubRedoesTheFramesWithTheSameSegmentCount) {
  XSpriteSetInstance* pSet = Bar();
  ASSERT_NE(nullptr, pSet);
  // Segment 1 of the driver runs 0.25 to 0.5, of the iron 0.125 to 0.5.
  EXPECT_FLOAT_EQ(pSet->EditFramePositions()[2].x, (0.25f * 467.0f + 22.0f) / 512.0f);
  EXPECT_FLOAT_EQ(pSet->EditFrameSizes()[2].x, 0.25f * 467.0f / 512.0f);
  m_pWeapons->SetCurrentClub(1, false);
  m_pBar->LogicUpdate();
  pSet = Bar();
  EXPECT_EQ(pSet->GetNumSprites(), 7u);
  EXPECT_FLOAT_EQ(pSet->EditFramePositions()[2].x, (0.125f * 467.0f + 22.0f) / 512.0f);
  EXPECT_FLOAT_EQ(pSet->EditFrameSizes()[2].x, 0.375f * 467.0f / 512.0f);
  // No club: the plate alone.
  m_pWeapons->SetCurrentClub(4, false);
  m_pBar->LogicUpdate();
  EXPECT_EQ(Bar()->GetNumSprites(), 3u);
  EXPECT_EQ(Bar()->EditSpriteVisibilities()[0], 1);
  EXPECT_EQ(Bar()->EditSpriteVisibilities()[1], 0);
  EXPECT_EQ(Bar()->EditSpriteVisibilities()[2], 0);
}

TEST_F(PowerHudRuva3Test, TheFlagAnimationFollowsTheWindsStrengthAndDirection) {
  const struct {
    float wind;
    const char* pAnim;
  } cases[] = {
      {0.0f, "Flag01"},  {0.33f, "Flag01"}, {-0.33f, "Flag01"}, {0.5f, "Flag02"},       {0.75f, "Flag02"},
      {0.76f, "Flag04"}, {-0.5f, "Flag03"}, {-0.76f, "Flag05"}, {-0.000001f, "Flag01"},
  };
  for (const auto& c : cases) EXPECT_STREQ(PowerHudRuva3::WindAnimName(c.wind), c.pAnim) << c.wind;
}

}  // namespace
