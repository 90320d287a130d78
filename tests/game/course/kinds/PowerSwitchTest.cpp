// The power switches of a hole: the manager standing them on the ground
// and setting the hole's initial power without a sound or a score, the
// hit rules (one flip a turn whichever switch the ball meets, the 800 ms
// latch of a switch that outlives the turn, no flip by a simulated ball or
// by anything but the golf ball and the golf mine), the flip's score, no
// switches in a multiplayer golf game, and the snapshot records of the
// switch (149 bytes) and the manager (9 bytes) with what a restore refuses.
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "course/HazardsMan.h"
#include "course/MagnetHazard.h"
#include "course/PowerSwitch.h"
#include "course/PowerSwitchMan.h"
#include "data/CommonGameData.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Round.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/RuvaScoringMan.h"
#include "scoring/StatsMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"

namespace powerswitchtest {

constexpr float kPixel = 0.5f;
constexpr uint32_t kWidth = 256, kHeight = 128, kGroundRow = 60, kGapFrom = 200;

class PowerSwitchTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    Trackable::ResetIDs();
    m_uSwitchSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(1);
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    m_pData->GetGameData().m_nCurrentCourse = 0;
    m_pData->GetGameData().m_nCurrentHole = 0;
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kPixel);
    land.CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0});
    // Ground from row 60 down, except a gap over columns 200 and up.
    for (uint32_t row = kGroundRow; row < kHeight; ++row)
      for (uint32_t x = 0; x < kGapFrom; ++x) land.SetPixel((int32_t)x, (int32_t)row, XColor4ub{90, 60, 30, 255});
    for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pScoring = ZymCreate<RuvaScoringMan>();
    golftest::Quiet([&] { m_pScoring->Initialize(); });
    m_pBall = ZymCreate<golftest::TestRound>();
    m_pBall->Initialize();
    m_pBall->SetPosition(30.0f, 30.0f, true);
  }
  void TearDown() override {
    if (m_pHazards) {
      for (uint32_t i = 0; i < HazardsMan::kMaxMagnets; ++i)
        if (MagnetHazard* p = m_pHazards->GetMagnet(i)) p->CleanUp();
      m_pHazards = nullptr;
    }
    if (m_pMan) {
      for (uint32_t i = 0; i < PowerSwitchMan::kMaxSwitches; ++i)
        if (PowerSwitch* p = m_pMan->GetSwitch(i)) p->CleanUp();
    }
    m_pMan = nullptr;
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pScoring = nullptr;
    m_pStats = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSwitchSavedPhase;
    vistest::VisualsFixture::TearDown();
  }
  RuvaCourseCatalogue::CourseInfo& Course() { return *m_pData->GetCourseInfo(0); }
  // A hole with switches at the pixel points and the initial power.
  void MakeHole(std::vector<RuvaCourseCatalogue::HolePoint> points, uint32_t initialPower) {
    Course().m_NumPowerSwitches[0] = (uint32_t)points.size();
    for (size_t i = 0; i < points.size(); ++i) Course().m_PowerSwitches[0][i] = points[i];
    Course().m_InitialPower[0] = initialPower;
    m_pMan = ZymCreate<PowerSwitchMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
  }
  // The hole's hazards: two magnets, one pulling and one pushing, each
  // with a range of 40 pixels, built by the hazards manager.
  void MakeMagnets() {
    RuvaCourseCatalogue::CourseInfo& c = Course();
    c.m_NumHazards[0] = 2;
    for (uint32_t k = 0; k < 2; ++k) {
      RuvaCourseCatalogue::HazardInfo& r = c.m_Hazards[0][k];
      r.m_HazardType = HazardsMan::kType_Magnet;
      r.m_HazardX = 40 + 80 * k;
      r.m_HazardY = 20;
      r.m_HazardScanRange = 40;
      r.m_HazardStrength = k == 0 ? -1.0f : 1.0f;
    }
    m_pHazards = ZymCreate<HazardsMan>();
    golftest::Quiet([&] { m_pHazards->Initialize(); });
    ASSERT_NE(m_pHazards->GetMagnet(1), nullptr);
  }
  // Every magnet of the hole is powered, or none is; stepped, a powered
  // one pulls or pushes a point 10 units away.
  void ExpectMagnetsPowered(bool bPowered, uint32_t time) {
    for (uint32_t k = 0; k < 2; ++k) {
      MagnetHazard* p = m_pHazards->GetMagnet(k);
      EXPECT_EQ(p->IsPowered(), bPowered) << k;
      golftest::Quiet([&] { p->LogicUpdate(time); });
      const XVector3 at = p->GetPosition();
      EXPECT_EQ(p->GetForceAtPoint(XVector3{at.x + 10.0f, at.y, 0.0f}).x != 0.0f, bPowered) << k;
    }
  }
  // The ball meets switch i at the time (the switch has stepped to it).
  void Hit(uint32_t i, uint32_t time) {
    PowerSwitch* p = m_pMan->GetSwitch(i);
    ASSERT_NE(p, nullptr);
    golftest::Quiet([&] {
      p->LogicUpdate(time);
      p->CollisionEvent(m_pBall.Get(), XVector3{0.0f, -10.0f, 0.0f}, XVector3{0.0f, 1.0f, 0.0f}, nullptr);
    });
  }
  // A new turn: the per-turn statistics are cleared.
  void NewTurn() { m_pStats->StartNewTurn(); }
  std::vector<RuvaScoringMan::sNotification> Notifications() {
    std::vector<RuvaScoringMan::sNotification> out;
    RuvaScoringMan::sNotification n;
    while (m_pScoring->PopNotification(n)) out.push_back(n);
    return out;
  }
  // Every switch shows the manager's power.
  void ExpectShown(bool bOn) {
    EXPECT_EQ(m_pMan->IsPowerOn(), bOn);
    for (uint32_t i = 0; i < m_pMan->GetSwitchCount(); ++i) EXPECT_EQ(m_pMan->GetSwitch(i)->IsPowered(), bOn) << i;
  }
  template <class T>
  static std::vector<uint8_t> Record(T& task) {
    std::vector<uint8_t> bytes(task.GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(task.SnapshotTo(out), bytes.size());
    return bytes;
  }
  template <class T>
  static bool Restore(T& task, const std::vector<uint8_t>& bytes) {
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    bool bOk = false;
    golftest::Quiet([&] { bOk = task.RestoreFrom(check) == bytes.size() && !check.IsFailed(); });
    if (!bOk) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    task.RestoreFrom(apply);
    return true;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<RuvaScoringMan> m_pScoring;
  ZymPtr<golftest::TestRound> m_pBall;
  ZymPtr<PowerSwitchMan> m_pMan;
  ZymPtr<HazardsMan> m_pHazards;
  uint32_t m_uSwitchSavedPhase = 0;
};

TEST_F(PowerSwitchTest, TheManagerStandsTheSwitchesOnTheGroundAndSetsTheInitialPowerSilently) {
  struct Case {
    uint32_t initialPower;
    bool bOn;
  };
  for (const Case c : {Case{0, false}, Case{1, true}, Case{7, true}}) {
    // Over ground the switch stands on row 60; over the gap it keeps its
    // own row.
    MakeHole({{20, 10}, {60, 30}, {210, 20}}, c.initialPower);
    ASSERT_EQ(m_pMan->GetSwitchCount(), 3u);
    ExpectShown(c.bOn);
    const struct {
      float x, y;
    } want[3] = {{20 * kPixel, (kHeight - kGroundRow) * kPixel},
                 {60 * kPixel, (kHeight - kGroundRow) * kPixel},
                 {210 * kPixel, (kHeight - 20) * kPixel}};
    for (uint32_t i = 0; i < 3; ++i) {
      const PowerSwitch* p = m_pMan->GetSwitch(i);
      EXPECT_FLOAT_EQ(p->GetPosition().x, want[i].x) << i;
      EXPECT_FLOAT_EQ(p->GetPosition().y, want[i].y) << i;
      EXPECT_TRUE(p->IsAtRest());
      EXPECT_FALSE(p->IsLatched());
    }
    EXPECT_TRUE(Notifications().empty()) << "the set-up scores nothing";
    for (uint32_t i = 0; i < 3; ++i) m_pMan->GetSwitch(i)->CleanUp();
  }
}

TEST_F(PowerSwitchTest, OneFlipATurnWhicheverSwitchTheBallMeets) {
  MakeHole({{20, 10}, {60, 10}}, 0);
  ExpectShown(false);
  Hit(0, 100);
  ExpectShown(true);
  const auto scored = Notifications();
  ASSERT_EQ(scored.size(), 1u);
  EXPECT_EQ(scored[0].m_eKind, RuvaScoringMan::kPowerSwitch);
  EXPECT_EQ(scored[0].m_iPoints, 100);
  EXPECT_EQ(m_pStats->GetTurnStat(PowerSwitch::kStatPowerSwitchUsed), 1u);
  // The other switch in the same turn: nothing.
  Hit(1, 200);
  ExpectShown(true);
  EXPECT_TRUE(Notifications().empty());
  // The next turn the other switch flips the power back.
  NewTurn();
  Hit(1, 5000);
  ExpectShown(false);
  EXPECT_EQ(Notifications().size(), 1u);
}

TEST_F(PowerSwitchTest, TheLatchOfASwitchOutlivesTheTurn) {
  MakeHole({{20, 10}}, 0);
  Hit(0, 1000);
  ExpectShown(true);
  PowerSwitch* p = m_pMan->GetSwitch(0);
  EXPECT_TRUE(p->IsLatched());
  EXPECT_EQ(p->GetLatchEnd(), 1800u);
  // A new turn, but the same switch 799 ms after the hit: nothing, and the
  // turn's flip is still free.
  NewTurn();
  Hit(0, 1799);
  ExpectShown(true);
  EXPECT_EQ(m_pStats->GetTurnStat(PowerSwitch::kStatPowerSwitchUsed), 0u);
  // At 800 ms the latch opens before the hit is looked at.
  Hit(0, 1800);
  ExpectShown(false);
  EXPECT_EQ(p->GetLatchEnd(), 2600u);
}

TEST_F(PowerSwitchTest, OnlyTheGolfBallAndTheGolfMineInPlayFlipThePower) {
  struct Case {
    const char* pWhat;
    uint32_t collisionClass;
    bool bSimulation;
    bool bFlips;
  };
  const Case cases[] = {
      {"golf ball", CollisionMan::kClassRound, false, true},
      {"golf mine", CollisionMan::kClassMine, false, true},
      {"simulated golf ball", CollisionMan::kClassRound, true, false},
      {"round of another class", CollisionMan::kClassCrate, false, false},
  };
  for (const Case& c : cases) {
    MakeHole({{20, 10}}, 1);
    NewTurn();
    m_pBall->SetCollisionClass(c.collisionClass);
    if (c.bSimulation)
      m_pBall->m_uRoundFlags |= Round::kSimulation;
    else
      m_pBall->m_uRoundFlags &= ~Round::kSimulation;
    Hit(0, 100);
    EXPECT_EQ(m_pMan->IsPowerOn(), !c.bFlips) << c.pWhat;
    EXPECT_EQ(m_pMan->GetSwitch(0)->IsLatched(), c.bFlips) << c.pWhat;
    Notifications();
    m_pMan->GetSwitch(0)->CleanUp();
  }
  // A body that is no round, and a landscape contact.
  MakeHole({{20, 10}}, 1);
  ZymPtr<CollidableEntity> pBody = ZymCreate<CollidableEntity>();
  pBody->Initialize();
  pBody->AddCollisionVolume(CollisionVolume{});
  pBody->SetCollisionClass(CollisionMan::kClassRound);
  PowerSwitch* p = m_pMan->GetSwitch(0);
  p->CollisionEvent(pBody.Get(), XVector3{}, XVector3{}, nullptr);
  p->CollisionEvent(nullptr, XVector3{}, XVector3{}, nullptr);
  EXPECT_TRUE(m_pMan->IsPowerOn());
  EXPECT_FALSE(p->IsLatched());
  pBody->CleanUp();
}

TEST_F(PowerSwitchTest, TheSwitchesPowerTheHolesMagnets) {
  MakeMagnets();
  MakeHole({{20, 10}}, 0);
  ExpectMagnetsPowered(false, 16);
  Hit(0, 100);
  ExpectMagnetsPowered(true, 116);
  NewTurn();
  Hit(0, 2000);
  ExpectMagnetsPowered(false, 2016);
}

TEST_F(PowerSwitchTest, AMultiplayerGolfGameHasNoSwitchesAndItsMagnetsArePowered) {
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat;
  ASSERT_TRUE(CommonGameData::IsMultiplayerRuvaGame());
  MakeMagnets();
  MakeHole({{20, 10}, {60, 10}}, 0);
  EXPECT_EQ(m_pMan->GetSwitchCount(), 0u);
  EXPECT_EQ(m_pMan->GetSwitch(0), nullptr);
  ExpectMagnetsPowered(true, 16);
}

TEST_F(PowerSwitchTest, TheSwitchRecordIsFieldByFieldAndRestoresChecked) {
  MakeHole({{20, 10}}, 1);
  Hit(0, 0x01020304);
  PowerSwitch& s = *m_pMan->GetSwitch(0);
  ASSERT_TRUE(s.IsLatched());
  ASSERT_FALSE(s.IsPowered());
  const std::vector<uint8_t> bytes = Record(s);
  ASSERT_EQ(bytes.size(), 149u);
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 12);
  const uint32_t end = 0x01020304 + 800;
  const std::vector<uint8_t> want = {
      0x04, 0x03, 0x02, 0x01, (uint8_t)end, (uint8_t)(end >> 8), (uint8_t)(end >> 16), (uint8_t)(end >> 24),
      1,    0,    0,    0};
  EXPECT_EQ(head, want);
  // Into a fresh switch, then written again: the same bytes.
  ZymPtr<PowerSwitch> pOther = ZymCreate<PowerSwitch>();
  golftest::Quiet([&] { pOther->Initialize(); });
  ASSERT_TRUE(Restore(*pOther, bytes));
  EXPECT_TRUE(pOther->IsLatched());
  EXPECT_EQ(Record(*pOther), bytes);
  // Flag bytes that were never written.
  for (uint32_t at : {8u, 9u, 10u, 11u}) {
    std::vector<uint8_t> bad = bytes;
    bad[at] = at < 10 ? 2 : 1;
    EXPECT_FALSE(Restore(*pOther, bad)) << at;
  }
  EXPECT_EQ(Record(*pOther), bytes) << "a refused record changes nothing";
  std::vector<uint8_t> shortened(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Restore(*pOther, shortened));
  pOther->CleanUp();
}

TEST_F(PowerSwitchTest, TheManagerRecordIsNineBytesAndItsCountIsChecked) {
  MakeHole({{20, 10}, {60, 10}}, 1);
  const std::vector<uint8_t> bytes = Record(*m_pMan);
  const std::vector<uint8_t> want = {2, 0, 0, 0, 1, 0, 0, 0, bytes[8]};
  EXPECT_EQ(bytes, want);
  EXPECT_TRUE(Restore(*m_pMan, bytes));
  struct Bad {
    uint32_t at;
    uint8_t value;
  };
  for (const Bad b : {Bad{0, 3}, Bad{0, 11}, Bad{3, 1}, Bad{4, 2}, Bad{5, 1}}) {
    std::vector<uint8_t> bad = bytes;
    bad[b.at] = b.value;
    EXPECT_FALSE(Restore(*m_pMan, bad)) << b.at << " " << (int)b.value;
  }
  EXPECT_TRUE(m_pMan->IsPowerOn());
  EXPECT_EQ(m_pMan->GetSwitchCount(), 2u);
}

}  // namespace powerswitchtest
