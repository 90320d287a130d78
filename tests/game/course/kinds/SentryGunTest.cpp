// The sentry gun on a small flat world with creatures of two allied groups:
// whom it picks (moving enemies only, in range and in sight, the nearest),
// the fire on every second step with the ammunition of a turn, the 30
// degree limit that loses a target below, the lightning's side change and
// colour, the firing tests the computer player asks, the end at 0 hit
// points or in the water, and the 193-byte record with what a restore
// refuses.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "backdrop/WaterMan.h"
#include "battle/BattleObjectsService.h"
#include "core/GameOptions.h"
#include "course/CourseObjectsService.h"
#include "course/SentryGun.h"
#include "game/creatures/CreatureWorldTestSupport.h"
#include "game/golf/GolfTestSupport.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"
#include "visuals/BaseMesh.h"

namespace sentryguntest {

constexpr float kDeg = 0.017453292f;

class SentryGunTest : public creaturetest::CreatureWorldFixture {
 protected:
  void SetUp() override {
    SetUpWorld({}, true);
    LoadMesh("SentryGunBase", {});
    LoadMesh("SentryGunTop", {{"SGActive", 0.2f}});
    Trackable::ResetIDs();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(3);
    GameOptions::Reset();
    CommonGameData::GameData& game = m_pData->GetGameData();
    game.m_nNumTeams = 2;
    game.m_Slots[0].m_nAlliedGroup = 0;
    game.m_Slots[1].m_nAlliedGroup = 1;
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pTurns = ZymCreate<TurnLogic>();
    m_pTurns->m_eMainState = TurnLogic::InTurn;
    m_pTurns->m_uTurnCounter = 1;
    m_pGun = ZymCreate<SentryGun>();
    m_pGun->Initialize();
  }
  void TearDown() override {
    m_pGun->CleanUp();
    m_pGun = nullptr;
    m_pWater = nullptr;
    m_pTurns = nullptr;
    m_pActivities = nullptr;
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    CreatureWorldFixture::TearDown();
  }
  // The gun of group 0 standing on the ground at x, facing right, still.
  void PlaceGun(float x, float y = -1.0f) {
    if (y < 0.0f) y = m_fGroundY;
    m_pGun->Reset(0, XVector3{x - SentryGun::kSideStep, y + Plob::kShotOffset, 0.0f}, 1);
    m_pGun->SetAlliedGroupIndex(0, false);
    m_pGun->SetAtRest(true);
    const XVector3& p = m_pGun->GetPosition();
    m_pGun->m_vMuzzle = XVector3{p.x, p.y + SentryGun::kMuzzleHeight, 0.0f};
  }
  // A creature of the team standing at x that moved this step (or not).
  Plob* Creature(float x, uint32_t team, bool bMoved) {
    Plob* p = Standing(x, Plob::Idle);
    if (!p) return nullptr;
    p->m_uTeam = team;
    p->m_iHitPoints = 100;
    p->m_vPrevPosition = p->GetPosition();
    if (bMoved) p->m_vPrevPosition.x -= 0.5f;
    return p;
  }
  // Earth over the columns, from the top down to the ground.
  void Wall(int32_t fromColumn, int32_t toColumn) {
    BaseLandscape& land = m_pLand->GetLandscape();
    for (int32_t row = 0; row < kGroundRow; ++row)
      for (int32_t x = fromColumn; x < toColumn; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  uint32_t Step() {
    m_uTime += 16;
    golftest::Quiet([&] { m_pGun->LogicUpdate(m_uTime); });
    return m_pGun->m_uState;
  }
  std::vector<uint8_t> Record() {
    std::vector<uint8_t> bytes(m_pGun->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pGun->SnapshotTo(out), bytes.size());
    return bytes;
  }
  bool Restore(const std::vector<uint8_t>& bytes) {
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    bool bOk = false;
    golftest::Quiet([&] { bOk = m_pGun->RestoreFrom(check) == bytes.size() && !check.IsFailed(); });
    if (!bOk) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    m_pGun->RestoreFrom(apply);
    return true;
  }

  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<TurnLogic> m_pTurns;
  ZymPtr<SentryGun> m_pGun;
  ZymPtr<WaterMan> m_pWater;
  uint32_t m_uTime = 1000;
  uint32_t m_uSavedPhase = 0;
};

// Who becomes the target of a gun standing at x 30 (group 0).
TEST_F(SentryGunTest, PicksOnlyAMovingVisibleEnemyInRangeAndSightTheNearestFirst) {
  struct Case {
    const char* pName;
    float x;
    uint32_t team;
    bool bMoved;
    bool bInvisible;
    bool bWall;
    bool bPicked;
  };
  const Case cases[] = {
      {"moving enemy", 60.0f, 1, true, false, false, true},
      {"still enemy", 60.0f, 1, false, false, false, false},
      {"invisible enemy", 60.0f, 1, true, true, false, false},
      {"ally", 60.0f, 0, true, false, false, false},
      {"enemy behind land", 60.0f, 1, true, false, true, false},
      {"enemy beyond the range", 115.0f, 1, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    TearDown();
    SetUp();
    if (c.bWall) Wall(180, 200);
    PlaceGun(30.0f);
    // The gun's range (80) must matter only for the far case.
    if (c.x > 100.0f) m_pGun->SetPosition(-60.0f, m_pGun->GetPosition().y, true);
    const XVector3& g = m_pGun->GetPosition();
    m_pGun->m_vMuzzle = XVector3{g.x, g.y + SentryGun::kMuzzleHeight, 0.0f};
    Plob* p = Creature(c.x, c.team, c.bMoved);
    ASSERT_NE(p, nullptr);
    if (c.bInvisible) p->m_uFlags2 |= Plob::kFlag2Invisible;
    EXPECT_EQ(m_pGun->CheckForTargets(), c.bPicked);
    EXPECT_EQ(m_pGun->m_iTarget, c.bPicked ? m_pPlobs->GetPlobIndex(p) : -1);
  }

  // Of two moving enemies the nearer one, whatever the index order.
  TearDown();
  SetUp();
  PlaceGun(30.0f);
  Creature(70.0f, 1, true);
  Plob* pNear = Creature(50.0f, 1, true);
  EXPECT_TRUE(m_pGun->CheckForTargets());
  EXPECT_EQ(m_pGun->m_iTarget, m_pPlobs->GetPlobIndex(pNear));
  // While the game begins nothing is searched and the target stays.
  m_pTurns->m_eMainState = TurnLogic::BeginGame;
  EXPECT_FALSE(m_pGun->CheckForTargets());
  EXPECT_EQ(m_pGun->m_iTarget, m_pPlobs->GetPlobIndex(pNear));
}

// Placed, the gun returns to idle, alerts on a moving enemy, tracks it and
// fires on every second step until this turn's ammunition runs out; the
// next turn fills it again and the gun comes back.
TEST_F(SentryGunTest, FiresEverySecondStepUntilTheTurnsAmmunitionRunsOutAndRefillsNextTurn) {
  PlaceGun(30.0f);
  EXPECT_EQ(m_pGun->m_iAmmo, 80);
  EXPECT_EQ(m_pGun->m_uState, (uint32_t)SentryGun::kStateReturning);
  uint32_t state = SentryGun::kStateReturning;
  for (int i = 0; i < 10 && state != SentryGun::kStateIdle; ++i) state = Step();
  ASSERT_EQ(state, (uint32_t)SentryGun::kStateIdle);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);

  Creature(55.0f, 1, true);
  ASSERT_EQ(Step(), (uint32_t)SentryGun::kStateAlerted);
  EXPECT_EQ(m_pActivities->GetCount(), 1u) << "the turn waits for an alerted gun";
  m_pGun->m_iAmmo = 5;
  BaseMesh* pTop = m_pGun->GetTopMesh();
  ASSERT_NE(pTop, nullptr);
  const int32_t active = pTop->GetAnimID("SGActive");
  ASSERT_GE(active, 0);
  std::vector<int32_t> ammo;
  for (int i = 0; i < 200 && m_pGun->m_uState != SentryGun::kStateOutOfAmmo; ++i) {
    const int32_t before = m_pGun->m_iAmmo;
    Step();
    if (m_pGun->m_iAmmo < before) {
      EXPECT_EQ(pTop->GetCurrentAnim(), active) << "the top loops its clip while firing";
    }
    if (m_pGun->m_uState == SentryGun::kStateTracking || m_pGun->m_uState == SentryGun::kStateOutOfAmmo)
      ammo.push_back(m_pGun->m_iAmmo);
  }
  EXPECT_NE(pTop->GetCurrentAnim(), active) << "out of ammunition the clip stops";
  ASSERT_EQ(m_pGun->m_uState, (uint32_t)SentryGun::kStateOutOfAmmo);
  EXPECT_EQ(m_pGun->m_iActivityHandle, -1);
  EXPECT_EQ(m_pGun->m_iAmmo, 0);
  // Between two shots there is always a step without one.
  uint32_t shots = 0;
  for (size_t i = 1; i < ammo.size(); ++i) {
    if (ammo[i] < ammo[i - 1]) {
      ++shots;
      EXPECT_EQ(ammo[i - 1] - ammo[i], 1);
      if (i >= 2) {
        EXPECT_EQ(ammo[i - 1], ammo[i - 2]) << "two shots in a row at " << i;
      }
    }
  }
  EXPECT_GE(shots, 4u);
  // The rest of the turn it stays empty.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Step(), (uint32_t)SentryGun::kStateOutOfAmmo);
  // The next turn: full again and back to its sweep.
  m_pTurns->m_uTurnCounter = 2;
  EXPECT_EQ(Step(), (uint32_t)SentryGun::kStateReturning);
  EXPECT_EQ(m_pGun->m_iAmmo, 80);
  EXPECT_EQ(m_pGun->m_uAmmoTurn, 2u);
}

// A target that goes below the gun beyond 30 degrees from straight down
// is lost at the limit; the barrel never passes it.
TEST_F(SentryGunTest, ATargetBelowBeyondThirtyDegreesIsLostAtTheLimit) {
  // The gun hangs 30 units above the ground, its barrel pointing left.
  PlaceGun(60.0f, m_fGroundY + 30.0f);
  Plob* p = Creature(57.0f, 1, true);
  m_pGun->m_fBarrelAngle = m_pGun->m_fGoalAngle = 90.0f * kDeg;
  m_pGun->m_uState = SentryGun::kStateTracking;
  m_pGun->m_iTarget = m_pPlobs->GetPlobIndex(p);
  uint32_t state = SentryGun::kStateTracking;
  for (int i = 0; i < 200 && state == SentryGun::kStateTracking; ++i) {
    state = Step();
    EXPECT_GE(m_pGun->m_fBarrelAngle, SentryGun::kMinAngle - 1e-6f);
  }
  EXPECT_EQ(state, (uint32_t)SentryGun::kStateReturning);
  EXPECT_EQ(m_pGun->m_iTarget, -1);
  EXPECT_FLOAT_EQ(m_pGun->m_fBarrelAngle, SentryGun::kMinAngle);
  EXPECT_FLOAT_EQ(m_pGun->m_fGoalAngle, 90.0f * kDeg);
  EXPECT_EQ(m_pGun->m_iAmmo, 80) << "no shot while turning";
}

// The lightning's side change: the gun takes the striker's group and its
// colour, then ignores that group's creatures and picks the other's.
TEST_F(SentryGunTest, ASideChangeTakesTheColourAndTheTargetsOfTheNewSide) {
  struct Case {
    int32_t group;
    uint32_t colour;
  };
  // The side colours (red, green, blue, alpha) with every channel up to
  // 128 halved; no group is grey.
  const uint8_t* c0 = CommonGameData::kTeamColours[0];
  const uint8_t* c1 = CommonGameData::kTeamColours[1];
  auto half = [](uint8_t v) { return (uint32_t)(v <= 128 ? v / 2 : v); };
  const Case cases[] = {
      {-1, 0xffafafafu},
      {0, half(c0[0]) | half(c0[1]) << 8 | half(c0[2]) << 16 | (uint32_t)c0[3] << 24},
      {1, half(c1[0]) | half(c1[1]) << 8 | half(c1[2]) << 16 | (uint32_t)c1[3] << 24},
  };
  PlaceGun(30.0f);
  for (const Case& c : cases) {
    m_pGun->SetAlliedGroupIndex(c.group, false);
    EXPECT_EQ(m_pGun->m_iAlliedGroup, c.group);
    EXPECT_EQ(m_pGun->GetColour(), c.colour) << c.group;
  }
  m_pGun->SetAlliedGroupIndex(0, false);
  Plob* pGroup0 = Creature(10.0f, 0, true);
  Plob* pGroup1 = Creature(60.0f, 1, true);
  EXPECT_TRUE(m_pGun->CheckForTargets());
  EXPECT_EQ(m_pGun->m_iTarget, m_pPlobs->GetPlobIndex(pGroup1));
  m_pGun->SetAlliedGroupIndex(1, false);
  EXPECT_TRUE(m_pGun->CheckForTargets());
  EXPECT_EQ(m_pGun->m_iTarget, m_pPlobs->GetPlobIndex(pGroup0));
}

// A creature's lightning strike reaches the gun through the creatures'
// neighbours: it takes the striker's side unless it is already on it;
// other classes and other bodies are left alone.
TEST_F(SentryGunTest, LightningTurnsAGunToTheStrikersSide) {
  PlaceGun(30.0f);
  CourseObjectsService& service = CourseObjectsService::Instance();
  struct Case {
    int32_t m_iBefore;
    uint32_t m_uClass;
    uint32_t m_uStriker;
    int32_t m_iAfter;
  };
  const Case cases[] = {
      {0, SentryGun::kCollisionClass, 1, 1},
      {-1, SentryGun::kCollisionClass, 0, 0},
      {1, SentryGun::kCollisionClass, 1, 1},
      {0, 0x80, 1, 0},
  };
  for (const Case& c : cases) {
    m_pGun->SetAlliedGroupIndex(c.m_iBefore, false);
    service.ZapSentryGun(m_pGun.Get(), c.m_uClass, c.m_uStriker);
    EXPECT_EQ(m_pGun->m_iAlliedGroup, c.m_iAfter) << c.m_iBefore << " class " << c.m_uClass;
    EXPECT_EQ(m_pGun->GetColour(), SentryGun::ColourOf(c.m_iAfter));
  }
  // A body of the gun's class that is no gun.
  ZymPtr<CollidableEntity> pOther = ZymCreate<CollidableEntity>();
  service.ZapSentryGun(pOther.Get(), SentryGun::kCollisionClass, 1);
  service.ZapSentryGun(nullptr, SentryGun::kCollisionClass, 1);
}

// The sentry gun weapon's deployment through the battle objects: the
// pool's gun stands beside the point on the side faced, with the alliance;
// any other object is left alone.
TEST_F(SentryGunTest, TheWeaponPlacesAGunBesideTheCreatureOnTheSideItFaces) {
  struct Case {
    uint32_t facing;
    float dx;
    float barrel;
  };
  const Case cases[] = {{0, -4.0f, 90.0f * kDeg}, {1, 4.0f, 270.0f * kDeg}};
  for (const Case& c : cases) {
    m_pGun->Deactivate();
    const XVector3 point{40.0f, m_fGroundY + 10.0f, 0.0f};
    BattleObjectsService::Instance().DeploySentryGun(m_pGun.Get(), point, c.facing, 1);
    EXPECT_TRUE(m_pGun->IsActive());
    EXPECT_EQ(m_pGun->m_iAlliedGroup, 1);
    EXPECT_EQ(m_pGun->GetPosition().x, 40.0f + c.dx);
    EXPECT_EQ(m_pGun->GetPosition().y, m_fGroundY + 10.0f - Plob::kShotOffset);
    EXPECT_FLOAT_EQ(m_pGun->m_fBarrelAngle, c.barrel);
    EXPECT_EQ(m_pGun->m_iAmmo, 80);
    EXPECT_EQ(m_pGun->m_iHitPoints, 50);
  }
  const uint32_t count = m_pActivities->GetCount();
  BattleObjectsService::Instance().DeploySentryGun(m_pActivities.Get(), XVector3{0.0f, 0.0f, 0.0f}, 1, 0);
  EXPECT_EQ(m_pActivities->GetCount(), count);
  EXPECT_EQ(m_pGun->m_iAlliedGroup, 1);
}

// The weapon manager's questions about the guns in its pool reach the gun
// through the battle objects' service; other bodies get the fallback's
// answers and are left alone.
TEST_F(SentryGunTest, TheWeaponManagersPoolQuestionsReachTheGun) {
  BattleObjectsService& objects = BattleObjectsService::Instance();
  m_pGun->Deactivate();
  EXPECT_FALSE(objects.IsSentryGunActive(m_pGun.Get()));
  objects.ResetSentryGun(m_pGun.Get(), 4321, XVector3{40.0f, m_fGroundY + 10.0f, 0.0f}, 0);
  EXPECT_TRUE(objects.IsSentryGunActive(m_pGun.Get()));
  EXPECT_EQ(objects.GetSentryGunResetTime(m_pGun.Get()), 4321u);
  objects.SetSentryGunAlliedGroup(m_pGun.Get(), 2);
  EXPECT_EQ(m_pGun->m_iAlliedGroup, 2);
  objects.DeactivateSentryGun(m_pGun.Get());
  EXPECT_FALSE(objects.IsSentryGunActive(m_pGun.Get()));
  // A creature is no gun.
  Plob* pPlob = Standing(60.0f, Plob::Idle);
  ASSERT_NE(pPlob, nullptr);
  EXPECT_FALSE(objects.IsSentryGunActive(pPlob));
  EXPECT_EQ(objects.GetSentryGunResetTime(pPlob), 0u);
  objects.ResetSentryGun(pPlob, 99, XVector3{0.0f, 0.0f, 0.0f}, 1);
  objects.SetSentryGunAlliedGroup(pPlob, 3);
  objects.DeactivateSentryGun(pPlob);
  EXPECT_EQ(m_pGun->m_iAlliedGroup, 2);
}

// The firing tests the computer player asks: range and sight, the creature
// itself never blocking.
TEST_F(SentryGunTest, FiringTestsWeighRangeAndLand) {
  // A wall over x 72 to 74.4 stands between x 30 and x 100.
  Wall(300, 310);
  PlaceGun(30.0f);
  Plob* pNear = Creature(50.0f, 1, false);
  Plob* pFar = Creature(100.0f, 1, false);
  struct Case {
    const char* pName;
    float fromX;
    const Plob* pPlob;
    bool bClear;
  };
  const Case cases[] = {
      {"near, open ground", 30.0f, pNear, true}, {"beyond the range", -40.0f, pNear, false},
      {"behind the wall", 30.0f, pFar, false},   {"past the wall", 80.0f, pFar, true},
      {"no creature", 30.0f, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SentryGun::TestFireFromPosition(XVector3{c.fromX, m_fGroundY, 0.0f}, c.pPlob), c.bClear) << c.pName;
  // From this gun to standing points: open, behind the wall, out of range.
  const float y = m_fGroundY + 1.0f;
  EXPECT_TRUE(m_pGun->TestFireAtPosition(XVector3{50.0f, y, 0.0f}, pNear));
  EXPECT_FALSE(m_pGun->TestFireAtPosition(XVector3{100.0f, y, 0.0f}, pFar));
  EXPECT_FALSE(m_pGun->TestFireAtPosition(XVector3{-60.0f, y, 0.0f}, pNear));
}

// Shot to 0 hit points, or standing below the water, the gun ends: no
// longer active, parked, its activity given back.
TEST_F(SentryGunTest, EndsAtZeroHitPointsOrBelowTheWater) {
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "hit points" : "water");
    TearDown();
    SetUp();
    PlaceGun(30.0f);
    EXPECT_EQ(m_pGun->m_iHitPoints, 50);
    m_pGun->m_uState = SentryGun::kStateIdle;
    Step();
    ASSERT_TRUE(m_pGun->IsActive());
    if (variant == 0) {
      m_pGun->AddPendingDamage(49, false, false);
      Step();
      ASSERT_TRUE(m_pGun->IsActive()) << "one hit point left";
      m_pGun->AddPendingDamage(1, false, false);
    } else {
      m_pWater = ZymCreate<WaterMan>();
      m_pWater->SetWaterLevel(m_pGun->GetPosition().y + 1.0f);
    }
    Step();
    EXPECT_FALSE(m_pGun->IsActive());
    EXPECT_EQ(m_pGun->m_uState, (uint32_t)SentryGun::kStateInactive);
    EXPECT_EQ(m_pGun->GetPosition().x, SentryGun::kParkedAt);
    EXPECT_EQ(m_pGun->m_iActivityHandle, -1);
  }
}

// The record: the gun's fourteen words, then the body's block; a restore
// brings them back and refuses values out of range without applying them.
TEST_F(SentryGunTest, RecordIsTheGunsWordsThenTheBodyAndRestoresAreChecked) {
  PlaceGun(30.0f);
  Plob* p = Creature(55.0f, 1, true);
  m_pGun->m_uState = SentryGun::kStateTracking;
  m_pGun->m_iTarget = m_pPlobs->GetPlobIndex(p);
  m_pGun->m_uPlacementTime = 77;
  m_pGun->m_iAmmo = 12;
  const std::vector<uint8_t> saved = Record();
  ASSERT_EQ(saved.size(), 193u);
  auto word = [&](size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, &saved[at], 4);
    return v;
  };
  EXPECT_EQ(word(0), (uint32_t)SentryGun::kStateTracking);
  EXPECT_EQ(word(4), 77u);
  float barrel = 0.0f;
  std::memcpy(&barrel, &saved[12], 4);
  EXPECT_FLOAT_EQ(barrel, 270.0f * kDeg);
  EXPECT_EQ((int32_t)word(20), m_pGun->m_iTarget);
  EXPECT_EQ((int32_t)word(24), 0);
  EXPECT_EQ((int32_t)word(40), 12);
  EXPECT_EQ(word(44), 1u);
  EXPECT_EQ((int32_t)word(48), -1);
  EXPECT_EQ(word(52), SentryGun::kFlagActive | SentryGun::kFlagSweepUp | SentryGun::kFlagFireToggle);

  // Changed, then restored: the record comes back byte for byte.
  m_pGun->m_uState = SentryGun::kStateIdle;
  m_pGun->m_iAmmo = 3;
  m_pGun->m_iAlliedGroup = 1;
  ASSERT_TRUE(Restore(saved));
  EXPECT_EQ(Record(), saved);

  struct Bad {
    const char* pName;
    size_t at;
    uint32_t value;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  uint32_t nanBits = 0;
  std::memcpy(&nanBits, &nan, 4);
  const Bad bad[] = {
      {"state", 0, SentryGun::kStateLast + 1},
      {"barrel angle", 12, nanBits},
      {"target", 20, PlobMan::kMaxPlobs},
      {"target below none", 20, (uint32_t)-2},
      {"group", 24, CommonGameData::kNumGameSlots},
      {"activity handle", 48, (uint32_t)-2},
      {"flags", 52, 0x10},
  };
  for (const Bad& b : bad) {
    std::vector<uint8_t> bytes = saved;
    std::memcpy(&bytes[b.at], &b.value, 4);
    m_pGun->m_iAmmo = 9;
    EXPECT_FALSE(Restore(bytes)) << b.pName;
    EXPECT_EQ(m_pGun->m_iAmmo, 9) << b.pName << ": nothing applied";
  }
  // A short record fails too.
  std::vector<uint8_t> shortRecord(saved.begin(), saved.begin() + 40);
  EXPECT_FALSE(Restore(shortRecord));
}

}  // namespace sentryguntest
