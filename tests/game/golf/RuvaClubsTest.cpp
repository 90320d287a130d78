// The golf clubs and tunables: defaults, "Ruva.txt" over them, the team's
// catalogue clubs as modifiers (never compounding), the aim angles and zoom
// levels, refused catalogue choices and the text keys.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>

#include "GolfDataTestSupport.h"
#include "TestDataPaths.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/RuvaClubs.h"

namespace {

using golfdata::Logged;

constexpr uint32_t kRuvaTxt = RuvaClubs::kTweakFileId;

class RuvaClubsTest : public golfdata::ParserTest {
 protected:
  void SetUp() override {
    golfdata::ParserTest::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    for (uint32_t i = 0; i < 2; ++i) {
      m_Teams[i] = ZymCreate<TeamData>();
      ASSERT_TRUE(m_pData->AppendGameSlot(m_Teams[i].Get(), 0, "T"));
    }
  }
  void TearDown() override {
    m_pData.reset();
    golfdata::ParserTest::TearDown();
  }
  ClubTweakCatalogue::ClubTweakModifiers& Entry(uint32_t kind, uint32_t choice) {
    return m_pData->m_ClubTweakModifiers[5 * kind + choice];
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<TeamData> m_Teams[2];
  RuvaClubs m_Clubs;
};

TEST_F(RuvaClubsTest, DefaultsWithPlainModifiers) {
  m_Clubs.Initialise();
  const ClubRecord& driver = m_Clubs.GetClub(RuvaClubs::kClubDriver);
  EXPECT_EQ(driver.m_fShotPowerScaler, 1.0f);
  EXPECT_FLOAT_EQ(driver.m_Meter.GetPowerUpSpeed(), 0.0143f);
  EXPECT_FLOAT_EQ(driver.m_Meter.m_fRiseFactor, 1.0025f);
  EXPECT_EQ(m_Clubs.GetClubAimAngle(RuvaClubs::kClubDriver), 22.5f);
  EXPECT_STREQ(driver.m_Meter.m_pName, "Driver");
  EXPECT_EQ(driver.m_Meter.m_uNumElems, 40u);
  const ClubRecord& putter = m_Clubs.GetClub(RuvaClubs::kClubPutter);
  EXPECT_EQ(putter.m_fMinAimAngle, 0.0f);
  EXPECT_EQ(putter.m_fMaxAimAngle, 0.0f);
  EXPECT_EQ(m_Clubs.GetClubAimAngle(RuvaClubs::kClubPutter), 0.0f);
  EXPECT_FLOAT_EQ(putter.m_Meter.m_fLieScalers[0], 0.8f);
  EXPECT_FLOAT_EQ(putter.m_Meter.m_fLieScalers[3], 0.3f);
  const ClubRecord& wedge = m_Clubs.GetClub(RuvaClubs::kClubSandWedge);
  EXPECT_EQ(wedge.m_fShotPowerScaler, 0.5f);
  EXPECT_EQ(m_Clubs.GetClubAimAngle(RuvaClubs::kClubSandWedge), 52.5f);
  EXPECT_STREQ(wedge.m_Meter.m_pName, "Wedge");
  EXPECT_FLOAT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_Meter.m_fLieScalers[2], 0.6f);
  const uint32_t kZoom[] = {2, 1, 0, 0};
  for (uint32_t c = 0; c < RuvaClubs::kNumClubs; ++c) {
    EXPECT_EQ(m_Clubs.GetClubZoomLevel(c), kZoom[c]);
    // Choice 0 of each kind: skins 1, 6, 11, 16.
    EXPECT_EQ(m_Clubs.GetClub(c).m_Meter.m_uSkin, 5 * c + 1);
    EXPECT_EQ(m_Clubs.GetClub(c).m_Meter.m_fFlagRange, 1.0f);
  }
  EXPECT_EQ(m_Clubs.GetTunables().m_fDriverOffTee, 0.7f);
  EXPECT_EQ(m_Clubs.GetTunables().m_fUtilityTimeWatch, 10.0f);
  EXPECT_EQ(m_Clubs.GetTunables().m_uUtilityShotsBlastShot, 5u);
  EXPECT_EQ(m_Clubs.GetCurrentClub(), RuvaClubs::kClubNone);
}

TEST_F(RuvaClubsTest, TuningFileThenModifiersClampTheAimRanges) {
  LoadTexts({{kRuvaTxt,
              "DriverMinAimAngle = -10\r\nIronMaxAimAngle = 120\r\nPutterShotPowerScaler = 0.25\r\n"
              "UtilityTimeWatch = 12\r\nUtilityShotsBlastShot = 3\r\nSandWedgeRoughScaler = 0.7\r\n"}});
  m_Clubs.InitTunables();
  m_Clubs.LoadRuvaTweaksDefault();
  // Without the modifiers the file's values stand.
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubDriver).m_fMinAimAngle, -10.0f);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_fMaxAimAngle, 120.0f);
  EXPECT_EQ(m_Clubs.GetClubAimAngle(RuvaClubs::kClubDriver), 17.5f);
  EXPECT_EQ(m_Clubs.GetClubAimAngle(RuvaClubs::kClubIron), 60.0f);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubPutter).m_fShotPowerScaler, 0.25f);
  EXPECT_FLOAT_EQ(m_Clubs.GetClub(RuvaClubs::kClubSandWedge).m_Meter.m_fLieScalers[2], 0.7f);
  EXPECT_EQ(m_Clubs.GetTunables().m_fUtilityTimeWatch, 12.0f);
  EXPECT_EQ(m_Clubs.GetTunables().m_uUtilityShotsBlastShot, 3u);
  m_Clubs.ApplyRuvaTeamModifiers(1);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubDriver).m_fMinAimAngle, 0.0f);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_fMaxAimAngle, 90.0f);
  EXPECT_EQ(m_Clubs.GetTunables().m_fUtilityTimeWatch, 12.0f);
}

// The game's own tuning file gives the flight tunables whose defaults do
// nothing: aftertouch that turns the trails and pushes the ball, a reversed
// and a heavier gravity, and a parachute that still lets the ball come down.
TEST_F(RuvaClubsTest, TheGamesOwnTuningFileGivesTheFlightTunables) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/Ruva.txt", std::ios::binary);
  ASSERT_TRUE(in);
  LoadTexts({{kRuvaTxt, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())}});
  m_Clubs.InitTunables();
  m_Clubs.LoadRuvaTweaksDefault();
  const RuvaClubs::Tunables& t = m_Clubs.GetTunables();
  // A full aftertouch turns the trails by at least one quarter turn.
  EXPECT_GE((int32_t)t.m_fAftertouchMaxQuadrants, 1);
  EXPECT_GT(t.m_fAftertouchMaxForce, 0.0f);
  EXPECT_LT(t.m_fUtilityReverseGravity, 0.0f);
  EXPECT_GT(t.m_fUtilityHeavyBall, 1.0f);
  EXPECT_GT(t.m_fUtilityParachuteGravity, 0.0f);
  EXPECT_LT(t.m_fUtilityParachuteGravity, 1.0f);
  // The rest of the file still reads as before.
  EXPECT_EQ(t.m_fDriverOffTee, 0.7f);
  EXPECT_EQ(t.m_fUtilityTimeReverseGravity, 10.0f);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubPutter).m_fMinPower, 0.01f);
}

TEST_F(RuvaClubsTest, CatalogueClubsModifyWithoutCompounding) {
  m_Teams[1]->SetDriver(2);
  m_Teams[1]->SetPutter(4);
  ClubTweakCatalogue::ClubTweakModifiers& d = Entry(0, 2);
  d.m_ModMaxPower = 1.2f;
  d.m_ModPowerUpRate = 2.0f;
  d.m_ModPowerUpRateAccel = 1.5f;
  d.m_ModHUDRange = 33.0f;
  d.m_ModShotOverdrive = 2;
  d.m_ModShotFluff = 1;
  Entry(3, 4).m_ModHUDRange = 40.0f;
  // Slot 0's team chose entry 0s: untouched by these.
  m_Clubs.Initialise();
  EXPECT_EQ(m_Clubs.GetClub(0).m_fShotPowerScaler, 1.0f);
  for (int turn = 0; turn < 2; ++turn) {
    m_Clubs.ApplyRuvaTeamModifiers(1);
    const ClubRecord& driver = m_Clubs.GetClub(RuvaClubs::kClubDriver);
    EXPECT_FLOAT_EQ(driver.m_fShotPowerScaler, 1.2f) << turn;
    EXPECT_FLOAT_EQ(driver.m_Meter.GetPowerUpSpeed(), 1.1f * 2.0f * 0.013f) << turn;
    EXPECT_FLOAT_EQ(driver.m_Meter.m_fRiseFactor, 1.0025f * 1.5f) << turn;
    EXPECT_EQ(driver.m_Meter.m_fFlagRange, 33.0f);
    EXPECT_EQ(driver.m_Meter.m_uSkin, 3u);
    EXPECT_EQ(driver.m_Meter.m_Elems[37].m_fShotAdjustment, 1.1f);
    EXPECT_EQ(driver.m_Meter.m_Elems[39].m_fShotAdjustment, 0.2f);
    EXPECT_EQ(driver.m_Meter.m_uGoodSegment, 35u);
    EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubPutter).m_Meter.m_fFlagRange, 40.0f);
    EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubPutter).m_Meter.m_uSkin, 20u);
  }
  // Back to slot 0: the records are the plain ones again.
  m_Clubs.ApplyRuvaTeamModifiers(0);
  EXPECT_EQ(m_Clubs.GetClub(0).m_fShotPowerScaler, 1.0f);
  EXPECT_EQ(m_Clubs.GetClub(0).m_Meter.m_fZeroOffset, 1.0f);
}

// The project's putters: the flag marker of a flag d units away stands at
// d over the club's range on the bar, and a putt on the green rolls about
// 22 units per unit of the bar (times the club's power). So the range is a
// distance of that order, and the bar is plain at every level up to 0.7 of
// it: the marker's level is a good putt, not a fluff that barely moves the
// ball and costs a mishit's points.
TEST_F(RuvaClubsTest, TheProjectsPuttersMarkTheFlagAtAGoodPutt) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/Clubs.txt", std::ios::binary);
  LoadTexts({{ClubTweakCatalogue::kClubsFileId, std::string(std::istreambuf_iterator<char>(in), {})}});
  m_pData->LoadRuvaTweaksModifiers();
  for (uint32_t choice = 0; choice < 5; ++choice) {
    SCOPED_TRACE(choice);
    m_Teams[1]->SetPutter(choice);
    m_Clubs.ApplyRuvaTeamModifiers(1);
    const ClubMeterInfo& putter = m_Clubs.GetClub(RuvaClubs::kClubPutter).m_Meter;
    const float range = 22.0f * Entry(3, choice).m_ModMaxPower;
    EXPECT_NEAR(putter.m_fFlagRange, range, 0.5f);
    for (uint32_t k = 0; k < putter.m_uNumElems; ++k)
      if (putter.m_Elems[k].m_fStart < 0.7f) {
        EXPECT_EQ(putter.m_Elems[k].m_fShotAdjustment, 1.0f) << k;
      }
  }
}

TEST_F(RuvaClubsTest, ChoiceOutsideTheCatalogueIsRefused) {
  m_Teams[1]->SetIron(7);
  Entry(1, 0).m_ModMaxPower = 0.5f;
  const std::string log = Logged([&] { m_Clubs.ApplyRuvaTeamModifiers(1); });
  EXPECT_NE(log.find("chose club 7 of kind 1"), std::string::npos) << log;
  EXPECT_FLOAT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_fShotPowerScaler, 0.8f * 0.5f);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_Meter.m_uSkin, 6u);
  // A slot without a team keeps the club records as read.
  m_Clubs.ApplyRuvaTeamModifiers(3);
  EXPECT_EQ(m_Clubs.GetClub(RuvaClubs::kClubIron).m_fShotPowerScaler, 0.8f);
}

TEST(RuvaClubsText, ClubAndUtilityKeys) {
  EXPECT_STREQ(RuvaClubs::GetClubTextID(0), "Text.Driver");
  EXPECT_STREQ(RuvaClubs::GetClubTextID(2), "Text.SandWedge");
  EXPECT_STREQ(RuvaClubs::GetClubTextID(3), "Text.Putter");
  EXPECT_EQ(RuvaClubs::GetClubTextID(4), nullptr);
  EXPECT_STREQ(RuvaClubs::GetRuvaUtilityTextID(0), "TEXT.Watch");
  EXPECT_STREQ(RuvaClubs::GetRuvaUtilityTextID(5), "TEXT.RubberBall");
}

TEST(RuvaClubsDeathTest, IdsOutsideTheirRangesAssert) {
  RuvaClubs clubs;
  EXPECT_DEATH(clubs.SetCurrentClub(5), "");
  EXPECT_DEATH(clubs.GetClub(4), "");
  EXPECT_DEATH(RuvaClubs::GetRuvaUtilityTextID(6), "");
}

}  // namespace
