// The club power meter: its segment layouts, overdrive and fluff bands,
// the angle and lie adjustments of the current creature, the output power
// and its grading, the live adjustments, the bar colours and the putter's
// flag marker.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "GolfDataTestSupport.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/ClubMeterInfo.h"
#include "golf/RuvaClubs.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"

namespace {

TEST(ClubMeterInfo, ConstructedEmpty) {
  ClubMeterInfo meter;
  EXPECT_STREQ(meter.m_pName, "invalid");
  EXPECT_EQ(meter.m_uNumElems, 0u);
  EXPECT_EQ(meter.m_fZeroOffset, 0.0f);
  EXPECT_EQ(meter.m_uGoodSegment, 0u);
  EXPECT_STREQ(meter.Print("Driver").m_pName, "Driver");
  // No segments: every level passes through.
  EXPECT_EQ(meter.GetOutputPowerAngle(0.7f, 30.0f), 0.7f);
  float out = 5.0f;
  EXPECT_FALSE(meter.GetPercentPreviewDots(out));
  EXPECT_EQ(out, 0.0f);
}

TEST(ClubMeterInfo, BlankSegmentsFillTheBar) {
  struct Case {
    uint32_t a, b;
    float bottomWidth, topWidth;
  };
  // Widths run from 1/a to 1/b before the stretch to 1; equal ends give
  // equal segments.
  const Case kCases[] = {{40, 40, 0.025f, 0.025f}, {15, 15, 1.0f / 15, 1.0f / 15}, {20, 55, 0, 0}, {10, 75, 0, 0}};
  for (const Case& c : kCases) {
    ClubMeterInfo meter;
    meter.SetSegmentsBlank(c.a, c.b);
    ASSERT_GT(meter.m_uNumElems, 0u);
    ASSERT_LE(meter.m_uNumElems, ClubMeterInfo::kMaxElems);
    const ClubMeterElem* e = meter.m_Elems;
    EXPECT_EQ(e[0].m_fStart, 0.0f);
    EXPECT_EQ(e[meter.m_uNumElems - 1].m_fEnd, 1.0f) << c.a;
    for (uint32_t i = 0; i < meter.m_uNumElems; ++i) {
      EXPECT_EQ(e[i].m_fShotAdjustment, 1.0f);
      if (i > 0) {
        EXPECT_EQ(e[i].m_fStart, e[i - 1].m_fEnd);
      }
      EXPECT_GT(e[i].m_fEnd, e[i].m_fStart);
    }
    if (c.bottomWidth > 0.0f) {
      for (uint32_t i = 0; i < meter.m_uNumElems; ++i)
        EXPECT_NEAR(e[i].m_fEnd - e[i].m_fStart, c.bottomWidth, 1e-5f) << c.a << " " << i;
    } else {
      // Narrowing towards the top.
      EXPECT_GT(e[0].m_fEnd - e[0].m_fStart, e[meter.m_uNumElems - 2].m_fEnd - e[meter.m_uNumElems - 2].m_fStart);
    }
  }
  ClubMeterInfo driver;
  driver.SetSegmentsBlank(40, 40);
  EXPECT_EQ(driver.m_uNumElems, 40u);
  ClubMeterInfo putter;
  putter.SetSegmentsBlank(15, 15);
  EXPECT_EQ(putter.m_uNumElems, 15u);
  // More than 40 would be needed: 40 stretched to reach the top.
  ClubMeterInfo fine;
  fine.SetSegmentsBlank(100, 100);
  EXPECT_EQ(fine.m_uNumElems, 40u);
  EXPECT_NEAR(fine.m_Elems[0].m_fEnd, 0.025f, 1e-6f);
  EXPECT_EQ(fine.m_Elems[39].m_fEnd, 1.0f);
}

TEST(ClubMeterInfo, OverdriveAndFluffBands) {
  ClubMeterInfo meter;
  meter.SetSegmentsBlank(40, 40);
  meter.SetSegmentsOverdrive(2, 1);
  for (uint32_t i = 0; i < 40; ++i) {
    const float expected = (i == 39 || i == 36) ? 0.2f : (i == 37 || i == 38) ? 1.1f : 1.0f;
    EXPECT_EQ(meter.m_Elems[i].m_fShotAdjustment, expected) << i;
  }
  EXPECT_EQ(meter.m_fZeroOffset, 0.2f);
  EXPECT_EQ(meter.m_uGoodSegment, 35u);
  // Laid out again: the old bands go.
  meter.SetSegmentsOverdrive(1, 2);
  EXPECT_EQ(meter.m_Elems[39].m_fShotAdjustment, 0.2f);
  EXPECT_EQ(meter.m_Elems[38].m_fShotAdjustment, 0.2f);
  EXPECT_EQ(meter.m_Elems[37].m_fShotAdjustment, 1.1f);
  EXPECT_EQ(meter.m_Elems[36].m_fShotAdjustment, 0.2f);
  EXPECT_EQ(meter.m_Elems[35].m_fShotAdjustment, 0.2f);
  EXPECT_EQ(meter.m_uGoodSegment, 34u);
  // No bands: all plain, zero offset 1, the top segment is good.
  meter.SetSegmentsOverdrive(0, 0);
  EXPECT_EQ(meter.m_fZeroOffset, 1.0f);
  EXPECT_EQ(meter.m_uGoodSegment, 39u);
}

TEST(ClubMeterInfo, BandsLargerThanTheMeterStayInside) {
  ClubMeterInfo meter;
  meter.SetSegmentsBlank(15, 15);
  // The catalogue's byte values may ask for more segments than there are.
  meter.SetSegmentsOverdrive(200, 255);
  for (uint32_t i = 0; i < meter.m_uNumElems; ++i) EXPECT_EQ(meter.m_Elems[i].m_fShotAdjustment, 0.2f) << i;
  EXPECT_EQ(meter.m_fZeroOffset, 0.2f);
  meter.SetSegmentsOverdrive(14, 1);
  EXPECT_EQ(meter.m_Elems[14].m_fShotAdjustment, 0.2f);
  EXPECT_EQ(meter.m_Elems[0].m_fShotAdjustment, 1.1f);
}

TEST(ClubMeterInfo, AdjustPowerFromZero) {
  ClubMeterInfo meter;
  meter.SetSegmentsBlank(40, 40);
  meter.SetSegmentsOverdrive(2, 1);
  EXPECT_FLOAT_EQ(meter.AdjustPowerFromZero(0.3f), 0.125f);
  EXPECT_FLOAT_EQ(meter.AdjustPowerFromZero(0.2f), 0.0f);
  EXPECT_EQ(meter.AdjustPowerFromZero(1.0f), 1.0f);
  EXPECT_EQ(meter.AdjustPowerFromZero(1.1f), 1.1f);
  // Without fluff the zero offset is 1: ratios pass unchanged.
  meter.SetSegmentsOverdrive(0, 0);
  EXPECT_EQ(meter.AdjustPowerFromZero(0.5f), 0.5f);
  EXPECT_FALSE(std::isnan(meter.AdjustPowerFromZero(0.99f)));
}

TEST(ClubMeterInfo, BandsAndColours) {
  struct Case {
    float x;
    uint32_t band;
  };
  const Case kBands[] = {{-1.0f, 0}, {0.0f, 0}, {0.2f, 1}, {0.33f, 1}, {0.5f, 2}, {1.0f, 3}, {1.05f, 4}, {1.1f, 4}};
  for (const Case& c : kBands) EXPECT_EQ(ClubMeterInfo::GetBand(c.x), c.band) << c.x;
  EXPECT_EQ(ClubMeterInfo::GetBand(1.2f), ClubMeterInfo::kNumBands);

  XColor4ub c{};
  ClubMeterInfo::CalcElementColor(0.0f, c, 0.0f);
  EXPECT_EQ(c, (XColor4ub{190, 5, 1, 255}));
  // Between the keys 0.66 and 1.0 each channel moves its share of the way
  // from the lower key's colour to the upper one's, truncated.
  ClubMeterInfo::CalcElementColor(0.83f, c, 0.0f);
  const float t = (0.83f - 0.66f) / (1.0f - 0.66f);
  EXPECT_EQ(c.r, uint8_t(190 + int(t * -143.0f)));
  EXPECT_EQ(c.g, uint8_t(5 + int(t * 190.0f)));
  EXPECT_EQ(c.b, uint8_t(1 + int(t * 7.0f)));
  EXPECT_EQ(c.a, 255);
  // At a key exactly: that key's colour; brightened and capped at 255.
  ClubMeterInfo::CalcElementColor(1.0f, c, 2.5f);
  EXPECT_EQ(c, (XColor4ub{117, 255, 20, 255}));
  ClubMeterInfo::CalcElementColor(1.1f, c, 1.0f);
  EXPECT_EQ(c, (XColor4ub{150, 255, 0, 255}));
  // Above the top key: the top colour.
  ClubMeterInfo::CalcElementColor(1.5f, c, 1.0f);
  EXPECT_EQ(c, (XColor4ub{150, 255, 0, 255}));

  ClubMeterElem e;
  const float kAdjustments[] = {0.2f, 1.0f, 1.1f, 1.3f};
  const float kKeys[] = {0.33f, 1.0f, 1.1f, 1.0f};
  for (size_t i = 0; i < std::size(kAdjustments); ++i) {
    e.m_fShotAdjustment = kAdjustments[i];
    EXPECT_EQ(e.GetShotAdjustmentLive(), kKeys[i]) << kAdjustments[i];
  }
}

// ---- With a current creature ------------------------------------------------

class Golfer : public CreaturesFallback {
 public:
  CollidableEntity* GetCurrentPlob() override { return m_pPlob; }
  bool GetCurrentPlobAimAngle(float& degrees) override {
    if (!m_pPlob) return false;
    degrees = m_fAim;
    return true;
  }
  CollidableEntity* m_pPlob = nullptr;
  float m_fAim = 0.0f;
};

// A course whose every point is of one surface kind, a creature standing
// on it and the clubs in play with the driver in hand.
class ClubMeterLieTest : public testing::Test {
 protected:
  void SetUp() override {
    golfdata::StartEngine();
    m_pData = std::make_unique<CommonGameData>();
    golfdata::Logged([&] {
      m_pCollision = ZymCreate<CollisionMan>();
      m_pCollision->Initialize();
    });
    m_pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
    m_pCourse->m_NumCollisionTypes = 1;
    m_pCollision->SetCourseInfo(m_pCourse.get());
    SetLie(0);
    golfdata::Logged([&] {
      m_pPlob = ZymCreate<CollidableEntity>();
      m_pPlob->Initialize();
    });
    m_pPlob->SetPosition(50.0f, 20.0f, false);
    m_Golfer.m_pPlob = m_pPlob.Get();
    m_Clubs.LoadRuvaTweaksDefault();
    m_Clubs.SetCurrentClub(RuvaClubs::kClubDriver);
    RuvaClubs::c_pTheInstance = &m_Clubs;
  }
  void TearDown() override {
    RuvaClubs::c_pTheInstance = nullptr;
    golfdata::Logged([&] {
      m_pFlags = nullptr;
      m_pPlob = nullptr;
      m_pCollision->SetCourseInfo(nullptr);
      m_pCollision = nullptr;
    });
    m_pData.reset();
  }
  void SetLie(uint32_t kind) { m_pCourse->m_CollisionTypes[0].m_LandscapeType = kind; }
  ClubMeterInfo& Driver() { return m_Clubs.GetClub(RuvaClubs::kClubDriver).m_Meter; }
  // The hole's flag manager with its flag standing at the point.
  void PutFlagAt(const XVector3& at) {
    if (!m_pFlags) {
      m_pFlags = ZymCreate<RuvaFlagMan>();
      golfdata::Logged([&] { m_pFlags->Initialize(); });
    }
    ASSERT_TRUE(m_pFlags->GetFlag());
    m_pFlags->GetFlag()->SetPosition(at, true);
  }

  Golfer m_Golfer;
  ScopedGameInterface<ICreatures> m_Use{g_Creatures, &m_Golfer};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollision;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<CollidableEntity> m_pPlob;
  ZymPtr<RuvaFlagMan> m_pFlags;
  RuvaClubs m_Clubs;
};

TEST_F(ClubMeterLieTest, AngleAndLieAdjustments) {
  ClubMeterInfo& meter = Driver();
  // The driver aims 0 to 45 degrees.
  struct Case {
    float angle;
    float angleAdjust;
  };
  const Case kCases[] = {{20.0f, 0.0f}, {-10.0f, 0.5f}, {-4.0f, 0.8f}, {49.0f, 0.8f}, {-40.0f, 0.5f}, {0.0f, 0.0f}};
  for (const Case& c : kCases) {
    float angleAdjust = -1.0f, lieAdjust = -1.0f;
    meter.CalcAdjusts(c.angle, angleAdjust, lieAdjust);
    EXPECT_FLOAT_EQ(angleAdjust, c.angleAdjust) << c.angle;
    EXPECT_EQ(lieAdjust, 1.0f) << c.angle;  // fairway
  }
  SetLie(2);  // rough: the driver's 0.3
  float angleAdjust, lieAdjust;
  meter.CalcAdjusts(20.0f, angleAdjust, lieAdjust);
  EXPECT_FLOAT_EQ(lieAdjust, 0.3f);
  // A surface kind beyond stone has no scaler.
  SetLie(5);
  meter.CalcAdjusts(20.0f, angleAdjust, lieAdjust);
  EXPECT_EQ(lieAdjust, 0.0f);
  // Without a club in hand the angle is not judged; without a creature
  // nothing is.
  m_Clubs.SetCurrentClub(RuvaClubs::kClubNone);
  SetLie(3);
  meter.CalcAdjusts(-10.0f, angleAdjust, lieAdjust);
  EXPECT_EQ(angleAdjust, 0.0f);
  EXPECT_FLOAT_EQ(lieAdjust, 0.3f);
  m_Golfer.m_pPlob = nullptr;
  meter.CalcAdjusts(-10.0f, angleAdjust, lieAdjust);
  EXPECT_EQ(angleAdjust, 0.0f);
  EXPECT_EQ(lieAdjust, 0.0f);
}

TEST_F(ClubMeterLieTest, OutputPowerAndGrading) {
  ClubMeterInfo& meter = Driver();
  meter.SetSegmentsOverdrive(2, 1);
  // Plain segment 10 (0.25 to 0.275), fairway, in range.
  EXPECT_FLOAT_EQ(meter.GetOutputPowerAngle(0.26f, 20.0f), 0.26f);
  // Overdrive segment 37 and the top fluff segment.
  EXPECT_FLOAT_EQ(meter.GetOutputPowerAngle(0.94f, 20.0f), 0.94f * 1.1f);
  EXPECT_FLOAT_EQ(meter.GetOutputPowerAngle(0.99f, 20.0f), 0.99f * 0.2f);
  EXPECT_FLOAT_EQ(meter.m_Elems[39].m_fLiveAdjustment, 0.2f);
  // A boundary belongs to the lower segment.
  meter.GetOutputPowerAngle(meter.m_Elems[36].m_fEnd, 20.0f);
  EXPECT_FLOAT_EQ(meter.m_Elems[36].m_fLiveAdjustment, 0.2f);
  // A sand shot from a plain segment grades (0.3 - 0.2) / 0.8.
  SetLie(3);
  const float level = 0.5f;
  const float ratio = meter.GetOutputPowerAngle(level, 20.0f) / level;
  EXPECT_FLOAT_EQ(ratio, 0.3f);
  EXPECT_FLOAT_EQ(meter.AdjustPowerFromZero(ratio), 0.125f);
  // Angle and lie together; the creature's own angle.
  m_Golfer.m_fAim = -10.0f;
  EXPECT_FLOAT_EQ(meter.GetOutputPower(level), level * 0.5f * 0.3f);
  // Outside every segment the level passes.
  EXPECT_EQ(meter.GetOutputPowerAngle(1.5f, 20.0f), 1.5f);
  // The best plain shot: the middle of segment 35 on sand.
  EXPECT_FLOAT_EQ(meter.GetMaxGoodOutputPower(20.0f),
                  0.3f * (meter.m_Elems[35].m_fStart + meter.m_Elems[35].m_fEnd) * 0.5f);
}

TEST_F(ClubMeterLieTest, LiveAdjustmentsReportTheirChanges) {
  ClubMeterInfo& meter = Driver();
  // A lie that lowers a plain layout within its colour band is a change
  // too: the power bar shows the value itself.
  EXPECT_TRUE(meter.UpdateAdjustmentsLive(false));
  meter.m_fLieScalers[0] = 0.9f;
  EXPECT_TRUE(meter.UpdateAdjustmentsLive(false));
  EXPECT_FLOAT_EQ(meter.m_Elems[0].m_fLiveAdjustment, 0.9f);
  meter.m_fLieScalers[0] = 1.0f;
  meter.SetSegmentsOverdrive(2, 1);
  EXPECT_TRUE(meter.UpdateAdjustmentsLive(true));  // from 0 to the plain values
  EXPECT_FALSE(meter.UpdateAdjustmentsLive(true));
  EXPECT_EQ(meter.m_Elems[37].m_fLiveAdjustment, 1.1f);
  // Fairway, aim in range: the same bands.
  m_Golfer.m_fAim = 20.0f;
  EXPECT_FALSE(meter.UpdateAdjustmentsLive(false));
  // Rough lowers every segment.
  SetLie(2);
  EXPECT_TRUE(meter.UpdateAdjustmentsLive(false));
  EXPECT_FLOAT_EQ(meter.m_Elems[0].m_fLiveAdjustment, 0.3f);
  EXPECT_FLOAT_EQ(meter.m_Elems[37].m_fLiveAdjustment, 1.1f * 0.3f);
  // Plain ignores the lie.
  EXPECT_TRUE(meter.UpdateAdjustmentsLive(true));
  EXPECT_EQ(meter.m_Elems[0].m_fLiveAdjustment, 1.0f);
}

TEST_F(ClubMeterLieTest, PutterFlagMarker) {
  ClubMeterInfo& putter = m_Clubs.GetClub(RuvaClubs::kClubPutter).m_Meter;
  putter.m_fFlagRange = 10.0f;
  PutFlagAt(XVector3{80.0f, 20.0f, 0.0f});  // 3 flag ranges away
  SetLie(1);
  float out = -1.0f;
  // Only with the putter in hand.
  EXPECT_FALSE(putter.GetPercentPutterFlag(out));
  EXPECT_EQ(out, -1.0f);
  m_Clubs.SetCurrentClub(RuvaClubs::kClubPutter);
  EXPECT_TRUE(putter.GetPercentPutterFlag(out));
  EXPECT_EQ(out, 1.0f);
  PutFlagAt(XVector3{46.0f, 20.0f, 0.0f});
  EXPECT_TRUE(putter.GetPercentPutterFlag(out));
  EXPECT_FLOAT_EQ(out, 0.4f);
  // Off the green, or without a flag: unchanged.
  out = -1.0f;
  SetLie(0);
  EXPECT_FALSE(putter.GetPercentPutterFlag(out));
  SetLie(1);
  m_pFlags = nullptr;
  EXPECT_FALSE(putter.GetPercentPutterFlag(out));
  EXPECT_EQ(out, -1.0f);
}

}  // namespace
