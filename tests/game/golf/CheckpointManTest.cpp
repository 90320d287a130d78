// The checkpoints: their world positions from the course record, the
// crossings a watched round records, the choice at the end of the turn,
// explosions invalidating them, the ground below the active one, the
// snapshot block and its refusals; the golf area's service, through which
// the areas above reach them; and the stack the crossings live in.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GolfDataTestSupport.h"
#include "GolfTestSupport.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "golf/AIStack.h"
#include "golf/CheckpointMan.h"
#include "golf/Round.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

// The weapon manager with test rounds in the golf ball's and golf mine's
// places (their own classes come with the golf rounds).
class CheckpointWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaMinePlace = 21;
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// The golfer's x.
class CheckpointGolfer : public CreaturesFallback {
 public:
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    if (!m_bPresent) return false;
    position = XVector3{m_fX, 0.0f, 0.0f};
    team = 0;
    return true;
  }

  bool m_bPresent = true;
  float m_fX = 0.0f;
};

constexpr int32_t kLandWidth = 1024;
constexpr int32_t kLandHeight = 256;
constexpr int32_t kGroundRow = 200;
// Four pixels to the world unit both ways.
constexpr float kUnitsPerPixel = 0.25f;

class CheckpointManTest : public testing::Test {
 protected:
  void SetUp() override {
    golfdata::StartEngine();
    m_pData = std::make_unique<CommonGameData>();
    m_pData->GetGameData().m_nCurrentCourse = 1;
    m_pData->GetGameData().m_nCurrentHole = 5;
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnitsPerPixel);
    golfdata::Logged([&] {
      ASSERT_TRUE(land.CreateBlankLandscape(kLandWidth, kLandHeight, false, XColor4ub{0, 0, 0, 0}));
    });
    for (int32_t row = kGroundRow; row < kLandHeight; ++row)
      for (int32_t x = 0; x < kLandWidth; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_pWeapons = ZymCreate<CheckpointWeaponMan>();
    golfdata::Logged([&] { m_pWeapons->Initialize(); });
    m_pBall = MakeRound(kWeaponId_RuvaBall, CheckpointWeaponMan::kRuvaBallPlace);
    m_pMine = MakeRound(kWeaponId_RuvaMine, CheckpointWeaponMan::kRuvaMinePlace);
    m_pBall->m_uRoundFlags |= Round::kInFlight;
    m_pBall->m_vPosition.y = 7.0f;
  }
  void TearDown() override {
    m_pMan = nullptr;
    if (m_pBall) m_pBall->CleanUp();
    if (m_pMine) m_pMine->CleanUp();
    m_pBall = m_pMine = nullptr;
    if (m_pWeapons) m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pLand = nullptr;
    m_pData.reset();
  }

  // The hole's checkpoints at level pixels, and a manager initialised on
  // them.
  void MakeMan(const std::vector<std::pair<uint32_t, uint32_t>>& pixels) {
    RuvaCourseCatalogue::CourseInfo* pCourse = m_pData->GetCourseInfo(1);
    pCourse->m_NumCheckpoints[5] = (uint32_t)pixels.size();
    for (uint32_t i = 0; i < pixels.size() && i < RuvaCourseCatalogue::kMaxCheckpoints; ++i)
      pCourse->m_Checkpoints[5][i] = {pixels[i].first, pixels[i].second};
    m_pMan = ZymCreate<CheckpointMan>();
    m_Log = golfdata::Logged([&] { m_pMan->Initialize(); });
  }
  // Checkpoints at world x 100 and 200.
  void MakeTwo() { MakeMan({{400, 150}, {800, 150}}); }
  ZymPtr<golftest::TestRound> MakeRound(int32_t id, uint32_t place) {
    ZymPtr<golftest::TestRound> p(ZymCreate<golftest::TestRound>());
    p->Initialize();
    p->m_pWeaponData = m_pWeapons->GetWeaponData(id);
    m_pWeapons->Place(place, p.Get());
    return p;
  }
  // The ball moves from its last x to x in one step.
  void Step(float x) {
    m_pBall->m_vPrevPosition = m_pBall->m_vPosition;
    m_pBall->m_vPosition.x = x;
    m_pMan->LogicUpdate(0);
  }
  // The ball appears at x (no step is taken).
  void Start(float x) { m_pBall->m_vPosition.x = x; }
  void Fly(std::initializer_list<float> xs) {
    for (float x : xs) Step(x);
  }
  std::vector<uint32_t> Stack() const {
    std::vector<uint32_t> v;
    const AIStack& s = m_pMan->GetCrossed();
    for (int32_t d = 0; d < (int32_t)s.size(); ++d) v.insert(v.begin(), s.top(-d));
    return v;
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<CheckpointMan> m_pMan;
  ZymPtr<CheckpointWeaponMan> m_pWeapons;
  ZymPtr<golftest::TestRound> m_pBall, m_pMine;
  CheckpointGolfer m_Golfer;
  ScopedGameInterface<ICreatures> m_UseGolfer{g_Creatures, &m_Golfer};
  std::string m_Log;
};

TEST_F(CheckpointManTest, InitializeTakesTheHolesCheckpointsIntoTheWorld) {
  MakeMan({{400, 150}, {12, 256}, {0, 0}});
  EXPECT_EQ(CheckpointMan::c_pTheInstance, m_pMan.Get());
  ASSERT_EQ(m_pMan->GetNumCheckpoints(), 3u);
  struct Expected {
    float x, y;
  };
  // y counts up from the bottom of the 256-pixel image.
  const Expected kWorld[] = {{100.0f, 26.5f}, {3.0f, 0.0f}, {0.0f, 64.0f}};
  for (uint32_t i = 0; i < 3; ++i) {
    const CheckpointMan::Checkpoint* p = m_pMan->GetCheckpoint(i);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->m_vPosition.x, kWorld[i].x) << i;
    EXPECT_FLOAT_EQ(p->m_vPosition.y, kWorld[i].y) << i;
    EXPECT_EQ(p->m_vPosition.z, 0.0f);
    EXPECT_TRUE(p->m_bValid);
  }
  EXPECT_EQ(m_pMan->GetCheckpoint(3), nullptr);
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), -1);
  EXPECT_EQ(m_pMan->GetRoundPosition().x, 0.0f);
  EXPECT_EQ(m_pMan->GetUpdateType(), 6);
  EXPECT_EQ(m_pMan->LogicUpdate(0), 16);
  EXPECT_EQ(m_pMan->GetDataSize(), 21u);
}

TEST_F(CheckpointManTest, CountsBeyondTheListAndMissingDataLeaveASafeList) {
  MakeMan(std::vector<std::pair<uint32_t, uint32_t>>(16, {4, 4}));
  m_pData->GetCourseInfo(1)->m_NumCheckpoints[5] = 40;
  m_Log = golfdata::Logged([&] { m_pMan->Initialize(); });
  EXPECT_EQ(m_pMan->GetNumCheckpoints(), 16u);
  EXPECT_NE(m_Log.find("CheckpointMan"), std::string::npos);
  // A hole beyond the course's slots, then no landscape, then no game data.
  m_pData->GetGameData().m_nCurrentHole = RuvaCourseCatalogue::kNumHoleSlots;
  m_Log = golfdata::Logged([&] { m_pMan->Initialize(); });
  EXPECT_EQ(m_pMan->GetNumCheckpoints(), 0u);
  EXPECT_NE(m_Log.find("CheckpointMan"), std::string::npos);
  m_pData->GetGameData().m_nCurrentHole = 5;
  m_pLand = nullptr;
  golfdata::Logged([&] { m_pMan->Initialize(); });
  EXPECT_EQ(m_pMan->GetNumCheckpoints(), 0u);
  m_pData.reset();
  golfdata::Logged([&] { m_pMan->Initialize(); });
  EXPECT_EQ(m_pMan->GetNumCheckpoints(), 0u);
  Fly({50.0f, 150.0f});
  EXPECT_TRUE(m_pMan->GetCrossed().empty());
}

TEST_F(CheckpointManTest, LostBallPicksTheLastCheckpointBetweenGolferAndBall) {
  MakeTwo();
  struct Case {
    const char* name;
    std::vector<float> flight;
    float golferX;
    int32_t active;
  };
  const std::vector<Case> kCases = {
      {"crosses 100 and 200, lost at 250", {50, 120, 210, 250}, 0, 1},
      {"back over 200, lost at 150", {0, 120, 210, 150}, 0, 0},
      {"never reaches a checkpoint", {40, 90}, 0, -1},
      // The golfer stands past 100: only 200 lies between it and the ball.
      {"golfer past the first", {120, 210, 250}, 150, 1},
      // Both crossed, but the ball came back behind the golfer.
      {"ball back behind the golfer", {120, 210, 20}, 50, -1},
      // Shot to the left from 300.
      {"leftwards", {300, 250, 150, 50}, 300, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    m_pMan->TurnStarted();
    Start(c.flight.front());
    for (size_t i = 1; i < c.flight.size(); ++i) Step(c.flight[i]);
    EXPECT_EQ(m_pMan->GetRoundPosition().x, c.flight.back());
    m_Golfer.m_fX = c.golferX;
    m_pMan->TurnEnded();
    EXPECT_EQ(m_pMan->GetActiveCheckpoint(), c.active);
  }
  m_pMan->TurnStarted();
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), -1);
  EXPECT_TRUE(m_pMan->GetCrossed().empty());
}

TEST_F(CheckpointManTest, CrossingsOnTheStack) {
  MakeMan({{400, 150}, {800, 150}, {1200, 150}, {1600, 150}});
  // Over 300 (index 2) and back: one entry while it is on top.
  Start(250);
  Fly({320, 280, 320});
  EXPECT_EQ(Stack(), (std::vector<uint32_t>{2}));
  // On over 400 (index 3), then back over 400 and 300: 300 again.
  Fly({420, 380, 280});
  EXPECT_EQ(Stack(), (std::vector<uint32_t>{2, 3, 2}));
  // One step over 100 and 200 records only the first in index order.
  m_pMan->TurnStarted();
  Start(0);
  Fly({250});
  EXPECT_EQ(Stack(), (std::vector<uint32_t>{0}));
  // A checkpoint at the previous or the current x is not crossed.
  m_pMan->TurnStarted();
  Start(50);
  Fly({100, 150, 200, 190});
  EXPECT_EQ(Stack(), (std::vector<uint32_t>{}));
  // Steps with no watched round change nothing.
  m_pBall->m_uRoundFlags &= ~Round::kInFlight;
  const float before = m_pMan->GetRoundPosition().x;
  Fly({90, 110});
  EXPECT_TRUE(m_pMan->GetCrossed().empty());
  EXPECT_EQ(m_pMan->GetRoundPosition().x, before);
}

TEST_F(CheckpointManTest, WatchesTheBallInFlightElseTheMineNeverASimulation) {
  MakeTwo();
  struct Case {
    const char* name;
    uint32_t ballFlags, mineFlags;
    // 1 the ball's crossing is recorded, 2 the mine's, 0 none.
    int watched;
  };
  const uint32_t kFlying = Round::kInFlight;
  const uint32_t kSimulated = Round::kInFlight | Round::kSimulation;
  const Case kCases[] = {
      {"ball and mine flying", kFlying, kFlying, 1},
      {"ball resting", 0, kFlying, 2},
      {"ball simulated", kSimulated, kFlying, 2},
      {"ball resting, mine simulated", 0, kSimulated, 0},
      {"both resting", 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    m_pMan->TurnStarted();
    // The ball crosses 100, the mine 200, in the same step.
    m_pBall->m_uRoundFlags = c.ballFlags;
    m_pMine->m_uRoundFlags = c.mineFlags;
    m_pBall->m_vPrevPosition.x = 90.0f;
    m_pBall->m_vPosition.x = 110.0f;
    m_pMine->m_vPrevPosition.x = 190.0f;
    m_pMine->m_vPosition.x = 210.0f;
    m_pMan->LogicUpdate(0);
    const std::vector<uint32_t> expected =
        c.watched == 0 ? std::vector<uint32_t>{} : std::vector<uint32_t>{uint32_t(c.watched - 1)};
    EXPECT_EQ(Stack(), expected);
  }
  // Without a weapon manager nothing is watched.
  m_pMan->TurnStarted();
  m_pBall->m_uRoundFlags = kFlying;
  m_pBall->CleanUp();
  m_pMine->CleanUp();
  m_pBall = m_pMine = nullptr;
  m_pWeapons->CleanUp();
  m_pWeapons = nullptr;
  ASSERT_EQ(WeaponMan::c_pTheInstance, nullptr);
  m_pMan->LogicUpdate(0);
  EXPECT_TRUE(m_pMan->GetCrossed().empty());
}

TEST_F(CheckpointManTest, ExplosionsInvalidateNearbyCheckpointsUntilInitialised) {
  MakeTwo();
  const XVector3 p = m_pMan->GetCheckpoint(0)->m_vPosition;
  // 20 units away: radius 30 and the exact radius 20 take it, 19.9 not.
  m_pMan->InvalidateRegion(p.x + 12.0f, p.y + 16.0f, 19.9f);
  EXPECT_TRUE(m_pMan->GetCheckpoint(0)->m_bValid);
  m_pMan->InvalidateRegion(p.x + 12.0f, p.y + 16.0f, 20.0f);
  EXPECT_FALSE(m_pMan->GetCheckpoint(0)->m_bValid);
  EXPECT_TRUE(m_pMan->GetCheckpoint(1)->m_bValid);
  // An invalid checkpoint is neither crossed nor chosen.
  Fly({50, 120, 210, 250});
  EXPECT_EQ(Stack(), (std::vector<uint32_t>{1}));
  Fly({150});
  m_pMan->TurnEnded();
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), -1);
  m_pMan->InvalidateRegion(p.x - 20.0f, p.y, 30.0f);
  golfdata::Logged([&] { m_pMan->Initialize(); });
  EXPECT_TRUE(m_pMan->GetCheckpoint(0)->m_bValid);
}

TEST_F(CheckpointManTest, ChosenCheckpointInvalidatedAfterTheCrossingIsSkipped) {
  MakeTwo();
  Fly({50, 120, 210, 250});
  m_pMan->InvalidateRegion(200.0f, 26.5f, 1.0f);
  m_pMan->TurnEnded();
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), 0);
}

TEST_F(CheckpointManTest, NoGolferMeansNoCheckpoint) {
  MakeTwo();
  Fly({50, 120, 210, 250});
  m_Golfer.m_bPresent = false;
  m_Log = golfdata::Logged([&] { m_pMan->TurnEnded(); });
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), -1);
  EXPECT_NE(m_Log.find("CheckpointMan"), std::string::npos);
}

TEST_F(CheckpointManTest, GroundBelowTheActiveCheckpoint) {
  // 100 and 200 high above the ground; 300 more than 100 rows above it.
  MakeMan({{400, 150}, {800, 201}, {1200, 20}});
  XVector3 out = {9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(m_pMan->GetCheckpointGroundPosition(&out));
  EXPECT_EQ(out.x + out.y + out.z, 0.0f);
  struct Case {
    std::vector<float> flight;
    bool bFound;
    float x, y;
  };
  // The land starts at row 200. From the air the landscape's ground level
  // is that first land row (56 rows up from the bottom, 14 units); from
  // inside the land, scanning up, the first free row 199 (14.25).
  const Case kCases[] = {
      {{50, 120, 150}, true, 100.0f, 14.0f},
      {{150, 220, 250}, true, 200.0f, 14.25f},
      {{250, 320, 350}, false, 0.0f, 0.0f},
  };
  for (const Case& c : kCases) {
    m_pMan->TurnStarted();
    Start(c.flight.front());
    for (size_t i = 1; i < c.flight.size(); ++i) Step(c.flight[i]);
    m_Golfer.m_fX = c.flight.front();
    m_pMan->TurnEnded();
    ASSERT_GE(m_pMan->GetActiveCheckpoint(), 0);
    out = XVector3{9.0f, 9.0f, 9.0f};
    EXPECT_EQ(m_pMan->GetCheckpointGroundPosition(&out), c.bFound) << c.flight.back();
    EXPECT_FLOAT_EQ(out.x, c.x);
    EXPECT_FLOAT_EQ(out.y, c.y);
    EXPECT_EQ(out.z, 0.0f);
  }
  // Without a landscape there is no ground.
  m_pLand = nullptr;
  EXPECT_FALSE(m_pMan->GetCheckpointGroundPosition(&out));
  EXPECT_EQ(out.x, 0.0f);
}

// The areas above golf play reach the checkpoints only through the golf
// area's service: each call is the checkpoint manager's own.
TEST_F(CheckpointManTest, TheAreasAboveReachTheCheckpointsThroughTheService) {
  MakeTwo();
  WeaponsService* s = WeaponsService::Checkpoints();
  ASSERT_EQ(s, &WeaponsService::Instance());
  struct Case {
    const char* name;
    std::vector<float> flight;
    bool bCutFirst;
    int32_t active;
    bool bGround;
  };
  // The ball crosses 100 and 200 and is lost at 250: the last crossed one
  // is chosen, or the other when an explosion took it; never reached, none.
  const Case kCases[] = {
      {"both crossed", {50, 120, 210, 250}, false, 1, true},
      {"the second cut", {50, 120, 210, 250}, true, 0, true},
      {"none reached", {40, 90}, false, -1, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    golfdata::Logged([&] { m_pMan->Initialize(); });
    s->CheckpointsTurnStarted();
    EXPECT_TRUE(m_pMan->GetCrossed().empty());
    Start(c.flight.front());
    for (size_t i = 1; i < c.flight.size(); ++i) Step(c.flight[i]);
    if (c.bCutFirst) {
      const XVector3 p = m_pMan->GetCheckpoint(1)->m_vPosition;
      s->InvalidateCheckpointRegion(p.x, p.y, 1.0f);
      EXPECT_FALSE(m_pMan->GetCheckpoint(1)->m_bValid);
    }
    m_Golfer.m_fX = 0.0f;
    s->CheckpointsTurnEnded();
    EXPECT_EQ(m_pMan->GetActiveCheckpoint(), c.active);
    XVector3 viaService = {9.0f, 9.0f, 9.0f}, direct = {8.0f, 8.0f, 8.0f};
    EXPECT_EQ(s->GetCheckpointGroundPosition(&viaService), c.bGround);
    EXPECT_EQ(m_pMan->GetCheckpointGroundPosition(&direct), c.bGround);
    EXPECT_EQ(viaService.x, direct.x);
    EXPECT_EQ(viaService.y, direct.y);
  }
  m_pMan = nullptr;
  EXPECT_EQ(WeaponsService::Checkpoints(), nullptr);
}

std::vector<uint8_t> Block(int32_t active, uint32_t count, float x, float y, float z, uint8_t task) {
  std::vector<uint8_t> b(21);
  SnapshotWriter w(b.data(), 21);
  w.PutS32(active);
  w.PutU32(count);
  w.PutFloat(x);
  w.PutFloat(y);
  w.PutFloat(z);
  w.PutU8(task);
  return b;
}

TEST_F(CheckpointManTest, SnapshotBlockRoundTrips) {
  MakeTwo();
  Fly({50, 120, 210, 250});
  m_pMan->TurnEnded();
  ASSERT_EQ(m_pMan->GetActiveCheckpoint(), 1);
  std::vector<uint8_t> out(21, 0xEE);
  SnapshotWriter w(out.data(), 21);
  EXPECT_EQ(m_pMan->SnapshotTo(w), 21u);
  EXPECT_FALSE(w.IsOverflowed());
  // Active 1, two checkpoints, the round at (250, 7, 0), little-endian.
  const std::vector<uint8_t> head(out.begin(), out.begin() + 20);
  const std::vector<uint8_t> expected = Block(1, 2, 250.0f, 7.0f, 0.0f, 0);
  EXPECT_EQ(head, std::vector<uint8_t>(expected.begin(), expected.begin() + 20));
  EXPECT_EQ(out[0], 1u);
  EXPECT_EQ(out[4], 2u);
  EXPECT_EQ(out[8] | out[9] << 8 | out[10] << 16 | out[11] << 24, 0x437A0000);

  ZymPtr<CheckpointMan> pOther = ZymCreate<CheckpointMan>();
  golfdata::Logged([&] { pOther->Initialize(); });
  SnapshotReader check(out.data(), 21, false);
  EXPECT_EQ(pOther->RestoreFrom(check), 21u);
  EXPECT_FALSE(check.IsFailed());
  EXPECT_EQ(pOther->GetActiveCheckpoint(), -1);
  SnapshotReader apply(out.data(), 21, true);
  EXPECT_EQ(pOther->RestoreFrom(apply), 21u);
  EXPECT_FALSE(apply.IsFailed());
  EXPECT_EQ(pOther->GetActiveCheckpoint(), 1);
  EXPECT_EQ(pOther->GetNumCheckpoints(), 2u);
  EXPECT_EQ(pOther->GetRoundPosition().x, 250.0f);
  EXPECT_EQ(pOther->GetRoundPosition().y, 7.0f);
  m_pMan = pOther;
}

TEST_F(CheckpointManTest, HostileSnapshotBlocksAreRefused) {
  MakeTwo();
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  const std::vector<Case> kCases = {
      {"count beyond the list", Block(-1, 17, 0, 0, 0, 0)}, {"active beyond the count", Block(2, 2, 0, 0, 0, 0)},
      {"active below none", Block(-2, 2, 0, 0, 0, 0)},      {"active without checkpoints", Block(0, 0, 0, 0, 0, 0)},
      {"huge active", Block(0x7FFFFFFF, 16, 0, 0, 0, 0)},   {"short", std::vector<uint8_t>(13, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SnapshotReader in(c.block.data(), (uint32_t)c.block.size(), true);
    m_Log = golfdata::Logged([&] { m_pMan->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(m_pMan->GetActiveCheckpoint(), -1);
    EXPECT_EQ(m_pMan->GetNumCheckpoints(), 2u);
  }
  // The largest block accepted.
  const std::vector<uint8_t> last = Block(15, 16, 1, 2, 3, 0);
  SnapshotReader in(last.data(), 21, true);
  m_pMan->RestoreFrom(in);
  EXPECT_FALSE(in.IsFailed());
  EXPECT_EQ(m_pMan->GetActiveCheckpoint(), 15);
  // Entries beyond those the hole gave have no ground.
  XVector3 out;
  EXPECT_FALSE(m_pMan->GetCheckpointGroundPosition(&out));
}

TEST(AIStack, PushPopTopAndTheBound) {
  AIStack s;
  EXPECT_TRUE(s.empty());
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.top(), 0u);
  for (uint32_t v : {7u, 8u, 9u}) EXPECT_TRUE(s.push(v, "v"));
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.top(0), 9u);
  EXPECT_EQ(s.top(-1), 8u);
  EXPECT_EQ(s.top(-2), 7u);
  EXPECT_EQ(s.top(-3), 0u);
  EXPECT_EQ(s.top(1), 0u);
  s.pop(2);
  EXPECT_EQ(s.size(), 1u);
  EXPECT_EQ(s.top(), 7u);
  s.pop(5);
  EXPECT_TRUE(s.empty());
  s.pop(1);
  EXPECT_TRUE(s.empty());
  for (uint32_t i = 0; i < AIStack::kCapacity; ++i) ASSERT_TRUE(s.push(i));
  std::string logged;
  bool bPushed = true;
  logged = golfdata::Logged([&] { bPushed = s.push(999); });
  EXPECT_FALSE(bPushed);
  EXPECT_NE(logged.find("AIStack"), std::string::npos);
  EXPECT_EQ(s.size(), AIStack::kCapacity);
  EXPECT_EQ(s.top(), AIStack::kCapacity - 1);
  s.clear();
  EXPECT_TRUE(s.empty());
}

}  // namespace
