// The creature's footing on a fixture landscape (flat ground, a wall rising
// 5 over a run of 1, a ramp of slope 0.5 and water on demand): the ground test, turning, the
// walk and its clips, falls with their damage, recovery, the wake-up of
// neighbours and the footing fields of the snapshot.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "backdrop/api/BackdropFallback.h"
#include "core/ParserMan.h"
#include "course/api/HazardsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "screens/api/DebugToolsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace footingtest {

constexpr int32_t kGroundRow = 200;
constexpr float kUnit = 0.24f;
// The wall's foot: pixel column where it leaves the ground.
constexpr int32_t kWallFoot = 400;
// A ramp of slope 0.5 rising to the left from this column, 30 rows high.
constexpr int32_t kRampFoot = 80;

// Water at a fixed height.
class Water : public BackdropFallback {
 public:
  float m_fLevel = 0.0f;
  bool GetWaterLevel(float& level) override {
    level = m_fLevel;
    return true;
  }
};

// Records the calls the footing makes into the parts not built here.
class Recorder : public DebugToolsFallback, public HazardsFallback {
 public:
  std::vector<std::string> m_Calls;
};

class PlobFootingTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f},
                        {"Turn", 0.4f},
                        {"Recover", 0.8f},
                        {"RecoverFront", 0.8f},
                        {"RecoverBack", 0.8f},
                        {"Fall2", 1.5f},
                        {"Fall3", 1.0f},
                        {"WalkD6", 1.0f},
                        {"WalkD1", 1.0f},
                        {"Walk", 1.0f},
                        {"WalkU1", 1.0f},
                        {"WalkU2", 1.0f},
                        {"WalkU6", 1.0f},
                        {"WalkShallow", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    const XColor4ub earth = {90, 60, 30, 255};
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, earth);
    // The wall: k rows above the ground it starts k / 5 columns further
    // right, a slope of 5 on square pixels.
    for (int32_t k = 1; k <= kGroundRow; ++k)
      for (int32_t x = kWallFoot + k / 5; x < 512; ++x) land.SetPixel(x, kGroundRow - k, earth);
    for (int32_t k = 1; k <= 30; ++k)
      for (int32_t x = 0; x <= kRampFoot - 2 * k; ++x) land.SetPixel(x, kGroundRow - k, earth);
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_fGroundY = land.PixelToWorldY(kGroundRow);
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    for (ZymPtr<Plob>& p : m_Made) p->CleanUp();
    m_Made.clear();
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pScheme = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // A fresh creature outside the manager's table.
  ZymPtr<Plob> MakePlob(float x, float y, uint32_t state) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_Plob);
    ZymPtr<Plob> p(pObject ? ZymFromPrimaryInterface<Plob>(pObject.Get()) : nullptr);
    if (!p) return p;
    p->Initialize();
    p->SetPosition(x, y, true);
    p->ChangePlobState(state);
    m_Made.push_back(p);
    return p;
  }
  // The manager's current creature, standing in Idle.
  Plob* CurrentPlob(float x) {
    Plob* p = m_pPlobs->CreateDummyPlob();
    if (!p) return nullptr;
    m_pPlobs->SetCurrentPlob((uint32_t)m_pPlobs->GetPlobIndex(p));
    p->SetActive(true);
    p->SetPosition(x, Standing(), true);
    p->ChangePlobState(Plob::Idle);
    return p;
  }
  void SetTweaks(const char* pText) {
    ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
    m_pPlobs->SetDefaultTweaks();
    m_pPlobs->RegisterTweakTokens(pParser.Get());
    ASSERT_TRUE(pParser->ParseBuffer(pText, (uint32_t)std::strlen(pText)));
    m_pPlobs->DeriveTweaks();
  }
  // The height a creature stands at on the flat ground.
  float Standing() const { return m_fGroundY + 1.001f * kUnit; }
  // The world x of a pixel column.
  static float X(int32_t column) { return (float)column * kUnit; }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<PlobMan> m_pPlobs;
  std::vector<ZymPtr<Plob>> m_Made;
  float m_fGroundY = 0.0f;
};

TEST_F(PlobFootingTest, GroundTestCases) {
  // Below the world's floor: put at 0 and on the ground; at exactly 0
  // there is no ground.
  ZymPtr<Plob> p = MakePlob(20.0f, -3.0f, Plob::Idle);
  ASSERT_TRUE(p);
  p->SetVelocity(5.0f, -7.0f, false);
  EXPECT_TRUE(p->CheckForPlobOnGround(true, false, false, false, false));
  EXPECT_EQ(p->GetPosition().y, 0.0f);
  EXPECT_EQ(p->GetVelocity().x, 0.0f);
  EXPECT_EQ(p->GetVelocity().y, 0.0f);
  EXPECT_FALSE(p->CheckForPlobOnGround(true, false, false, false, false));
  // Test only: reported, not moved.
  p->SetPosition(20.0f, -3.0f, true);
  EXPECT_TRUE(p->CheckForPlobOnGround(true, false, false, false, true));
  EXPECT_EQ(p->GetPosition().y, -3.0f);

  // Above the flat ground: the probe depth decides. Idle reaches 7 below
  // the probe top (5 above the feet), Falling only 6.
  struct Case {
    const char* name;
    uint32_t state;
    float above;
    bool bGround;
  };
  for (const Case& c :
       {Case{"idle 1.5 above", Plob::Idle, 1.5f, true}, Case{"falling 1.5 above", Plob::Falling, 1.5f, false},
        Case{"falling 0.5 above", Plob::Falling, 0.5f, true}, Case{"idle 3 above", Plob::Idle, 3.0f, false}}) {
    SCOPED_TRACE(c.name);
    ZymPtr<Plob> q = MakePlob(30.0f, m_fGroundY + c.above, c.state);
    q->SetVelocity(0.0f, -10.0f, false);
    EXPECT_EQ(q->CheckForPlobOnGround(true, false, false, true, false), c.bGround);
    if (c.bGround) {
      EXPECT_NEAR(q->GetPosition().y, Standing(), 1e-4);
      EXPECT_EQ(q->GetVelocity().y, 0.0f);
      EXPECT_TRUE(q->IsAtRest());
    } else {
      EXPECT_EQ(q->GetPosition().y, m_fGroundY + c.above);
    }
  }
}

TEST_F(PlobFootingTest, StandsOnBodiesButNotOnCratesUnlessSlidingNorEverOnTheFlag) {
  // A body 40 units above the ground, its top at 42: a barrel carries the
  // creature, a crate does not (unless it slides), the hole's flag never
  // does (a golfer beside the cup stands on the green).
  struct Case {
    uint32_t cls, state;
    bool bGround;
  };
  for (const Case& c : {Case{0x10, Plob::Idle, true}, Case{0x8, Plob::Idle, false}, Case{0x8, Plob::Sliding, true},
                        Case{0x8000, Plob::Idle, false}, Case{0x8000, Plob::Sliding, false}}) {
    SCOPED_TRACE(std::to_string(c.cls) + " " + std::to_string(c.state));
    ZymPtr<CollidableEntity> pBody = ZymCreate<CollidableEntity>();
    pBody->Initialize();
    pBody->SetPosition(50.0f, 40.0f, false);
    CollisionVolume volume;
    volume.m_fHalfWidth = 3.0f;
    volume.m_fHalfHeight = 2.0f;
    volume.m_uClass = c.cls;
    volume.m_vCentre = XVector3{50.0f, 40.0f, 0.0f};
    ASSERT_GE(pBody->AddCollisionVolume(volume), 0);
    ZymPtr<Plob> p = MakePlob(50.0f, 43.0f, c.state);
    EXPECT_EQ(p->CheckForPlobOnGround(true, false, false, false, false), c.bGround);
    if (c.bGround) {
      EXPECT_NEAR(p->GetPosition().y, 42.0f + 1.001f * kUnit, 1e-4);
    }
    pBody->CleanUp();
  }
}

TEST_F(PlobFootingTest, TurnsOnAWalkButtonOrAnAimBehind) {
  struct Case {
    const char* name;
    uint32_t facing, pad;
    float aim;
    bool bTurning;
    float aimAfter;
  };
  const Case cases[] = {
      {"aim 100 facing right", 1, 0, 100.0f, true, 80.0f},
      {"aim -100 facing left", 0, 0, -100.0f, true, -80.0f},
      {"left facing right", 1, Plob::kPadLeft, 45.0f, true, 45.0f},
      {"right facing left", 0, Plob::kPadRight, 45.0f, true, 45.0f},
      {"left facing left", 0, Plob::kPadLeft, 45.0f, false, 45.0f},
      {"left facing left aiming behind", 0, Plob::kPadLeft, 100.0f, false, 100.0f},
      {"right facing right", 1, Plob::kPadRight, 45.0f, false, 45.0f},
      {"both buttons", 1, Plob::kPadLeft | Plob::kPadRight, 45.0f, false, 45.0f},
  };
  // In a golf game a player's creature walks only to its ball.
  CommonGameData::SetLogicType(CommonGameData::kLogicType_Golf);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = CurrentPlob(30.0f);
    ASSERT_TRUE(p);
    p->SetFacing(c.facing, true);
    p->m_fAimAngle = c.aim;
    p->m_Pad.m_uHeld = c.pad;
    p->HandleInput();
    EXPECT_EQ(p->m_eState == Plob::Turning, c.bTurning);
    EXPECT_EQ(p->m_fAimAngle, c.aimAfter);
    EXPECT_EQ(p->m_eFacing, c.facing);
    // Without a turn a walk button leaves the creature where it stands:
    // its walk has no speed and the next update ends it.
    if (!c.bTurning) {
      p->UpdateState(0);
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
      EXPECT_EQ(p->GetPosition().x, 30.0f);
    }
  }
}

TEST_F(PlobFootingTest, AWalkButtonWalksAPlayersCreatureInABattleGameOnly) {
  struct Case {
    const char* name;
    uint32_t logicType, facing, pad;
    int direction;  // -1 left, 0 stands, +1 right
  };
  const Case cases[] = {
      {"battle, right facing right", CommonGameData::kLogicType_Default, 1, Plob::kPadRight, +1},
      {"battle, left facing left", CommonGameData::kLogicType_Default, 0, Plob::kPadLeft, -1},
      {"lesson, right facing right", CommonGameData::kLogicType_Tutorial, 1, Plob::kPadRight, +1},
      {"battle, both buttons", CommonGameData::kLogicType_Default, 1, Plob::kPadLeft | Plob::kPadRight, 0},
      {"golf, right facing right", CommonGameData::kLogicType_Golf, 1, Plob::kPadRight, 0},
      {"golf, left facing left", CommonGameData::kLogicType_Golf, 0, Plob::kPadLeft, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommonGameData::SetLogicType(c.logicType);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = CurrentPlob(30.0f);
    ASSERT_TRUE(p);
    p->SetFacing(c.facing, true);
    p->m_fAimAngle = 45.0f;
    p->m_Pad.m_uHeld = c.pad;
    p->HandleInput();
    ASSERT_NE(p->m_eState, (uint32_t)Plob::Turning);
    // The state update starts or ends the walk; the move is the step's.
    p->UpdateState(0);
    if (p->m_eState == Plob::Walking) p->MovePlob();
    const float x = p->GetPosition().x;
    if (c.direction > 0) {
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Walking);
      EXPECT_GT(x, 30.0f);
    } else if (c.direction < 0) {
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Walking);
      EXPECT_LT(x, 30.0f);
    } else {
      EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
      EXPECT_EQ(x, 30.0f);
    }
  }
}

TEST_F(PlobFootingTest, TurnFlipsHalfWayAndEndsInIdle) {
  Plob* p = CurrentPlob(30.0f);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->m_uTurnTime, 20u);  // "Turn" 0.4 s / 20
  p->SetFacing(1, true);
  p->m_uTime = 1000;
  p->m_fAimAngle = 100.0f;
  EXPECT_TRUE(p->HandleInput_WalkButtons());
  ASSERT_EQ(p->m_eState, (uint32_t)Plob::Turning);
  EXPECT_EQ(p->m_uTimer, 1020u);
  EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), p->GetMesh()->GetAnimID("Turn"));
  EXPECT_EQ(p->GetMesh()->GetAnimSpeed(), 20.0f);
  EXPECT_EQ(p->m_fGravityFactor, 0.0f);
  struct Step {
    uint32_t time, facing, state;
  };
  for (const Step& s : {Step{1009, 1, Plob::Turning}, Step{1010, 0, Plob::Turning}, Step{1019, 0, Plob::Turning},
                        Step{1020, 0, Plob::Idle}}) {
    SCOPED_TRACE(s.time);
    p->m_uTime = s.time;
    p->UpdateState(s.time);
    EXPECT_EQ(p->m_eFacing, s.facing);
    EXPECT_EQ(p->m_eState, s.state);
  }
  EXPECT_EQ(p->GetOrientation().y, 0.0f);
  EXPECT_EQ(p->m_uTimer, 0u);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);

  // A phantom turns in one update.
  ZymPtr<Plob> q = MakePlob(40.0f, Standing(), Plob::Idle);
  q->SetPhantomPlob(true);
  q->SetFacing(0, true);
  q->m_fAimAngle = -120.0f;
  q->m_uTime = 50;
  q->HandleInput_WalkButtons();
  EXPECT_EQ(q->m_fAimAngle, -60.0f);
  q->UpdateState(50);
  EXPECT_EQ(q->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(q->m_eFacing, 1u);
  EXPECT_NEAR(q->GetOrientation().y, 3.14159265f, 1e-6);
}

TEST_F(PlobFootingTest, WalkButtonsCancelASkipGoButNotAHeldSurrender) {
  Recorder recorder;
  ScopedGameInterface<IDebugTools> use(g_DebugTools, &recorder);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &recorder);
  struct Case {
    uint32_t utility, flags;
    bool bCancelled;
  };
  for (const Case& c : {Case{42, 0, true}, Case{43, 0, true}, Case{43, 0x2000, false}, Case{13, 0, false}}) {
    SCOPED_TRACE(c.utility);
    m_pPlobs->RemoveDummyPlobs();
    Plob* p = CurrentPlob(30.0f);
    p->SetFacing(1, true);
    p->m_uUtility = c.utility;
    p->m_uFlags |= c.flags;
    p->m_Pad.m_uHeld = Plob::kPadLeft;
    recorder.m_Calls.clear();
    EXPECT_TRUE(p->HandleInput_WalkButtons());
    EXPECT_EQ(p->m_uUtility == Plob::kNone, c.bCancelled);
  }
}

TEST_F(PlobFootingTest, AutomaticWalkStopsNearItsTarget) {
  ZymPtr<Plob> p = MakePlob(30.0f, Standing(), Plob::Walking);
  p->m_uFlags2 |= Plob::kFlag2WalkRight;
  p->m_Pad.m_uHeld = Plob::kPadRight;
  p->SetFacing(1, true);
  p->m_fWalkSpeed = 20.0f;
  p->m_vTargetPos = XVector3{32.5f, Standing(), 0.0f};
  p->HandleInput_Walking();
  EXPECT_EQ(p->m_uFlags2 & Plob::kFlag2WalkRight, Plob::kFlag2WalkRight);
  p->m_vTargetPos.x = 31.9f;
  p->HandleInput_Walking();
  EXPECT_EQ(p->m_uFlags2 & Plob::kFlag2WalkRight, 0u);
  EXPECT_EQ(p->m_Pad.m_uHeld & Plob::kPadRight, 0u);
  EXPECT_EQ(p->m_fWalkSpeed, 0.0f);
}

TEST_F(PlobFootingTest, WallOfSlopeFiveBlocksBelowItsTangent) {
  // Feet on the ground 1.2 left of the wall's foot, walking right at 10:
  // the two wall rays meet the wall 5 apart in height and about 1 apart
  // across. The step is not even tried: the ground test, which measures
  // the slope, does not run.
  const float x0 = X(kWallFoot) - 1.2f;
  for (const char* pTweaks : {"MaxWalkableSlope = 70\r\n", "MaxWalkableSlope = 78\r\n"}) {
    SCOPED_TRACE(pTweaks);
    SetTweaks(pTweaks);
    ZymPtr<Plob> p = MakePlob(x0, Standing(), Plob::Walking);
    p->m_uFlags |= Plob::kFlagOnGround;
    p->m_fWalkSpeed = 10.0f;
    p->m_fGroundSlope = 123.0f;
    p->MovePlob();
    EXPECT_EQ(p->GetPosition().x, x0);
    EXPECT_EQ(p->GetPosition().y, Standing());
    EXPECT_EQ(p->m_fGroundSlope, 123.0f);
  }
  // Above the tangent the wall rays let the step be tried; the feet would
  // end inside the wall, so it is taken back all the same.
  SetTweaks("MaxWalkableSlope = 80\r\n");
  ZymPtr<Plob> p = MakePlob(x0, Standing(), Plob::Walking);
  p->m_uFlags |= Plob::kFlagOnGround;
  p->m_fWalkSpeed = 10.0f;
  p->m_fGroundSlope = 123.0f;
  p->MovePlob();
  EXPECT_EQ(p->GetPosition().x, x0);
  EXPECT_EQ(p->GetPosition().y, Standing());
  EXPECT_NE(p->m_fGroundSlope, 123.0f);
}

TEST_F(PlobFootingTest, WalksUpAGentleRampAndTestsForLandBehind) {
  SetTweaks("MaxWalkableSlope = 70\r\nFallTestY = -2\r\n");
  // 100 steps left at 10 from 4.8 right of the ramp's foot: 16 units, the
  // last 11.2 of them up the ramp, every step taken.
  const float x0 = X(kRampFoot) + 4.8f;
  ZymPtr<Plob> p = MakePlob(x0, Standing(), Plob::Walking);
  p->m_uFlags |= Plob::kFlagOnGround;
  p->m_fWalkSpeed = -10.0f;
  for (uint32_t i = 0; i < 100; ++i) p->MovePlob();
  EXPECT_NEAR(p->GetPosition().x, x0 - 16.0f, 1e-3);
  // Standing on its uphill probe, 2 further up the ramp.
  EXPECT_NEAR(p->GetPosition().y, Standing() + 0.5f * 13.2f, 0.5f);
  // The walking fall test looks 16 left of the feet and 2 down: the flat
  // ground holds land there, beyond the left edge of the level there is
  // none.
  struct Case {
    float x;
    uint32_t flag;
  };
  for (const Case& c : {Case{40.0f, 0u}, Case{10.0f, 0x8u}}) {
    SCOPED_TRACE(c.x);
    p->SetPosition(c.x, c.x == 40.0f ? Standing() : m_fGroundY + 7.4f, true);
    p->m_uFlags2 = (p->m_uFlags2 & ~0x8u) | (c.flag ^ 0x8u);
    p->MovePlob();
    EXPECT_EQ(p->m_uFlags2 & 0x8u, c.flag);
  }
}

TEST_F(PlobFootingTest, WalkClipBySlopeAndShallowWater) {
  ZymPtr<Plob> p = MakePlob(30.0f, Standing(), Plob::Walking);
  BaseMesh* pMesh = p->GetMesh();
  ASSERT_TRUE(pMesh);
  struct Case {
    float slope;  // the smoothed slope, kept equal to the measured one
    const char* clip;
  };
  // Degrees d = slope * 180 / pi, times 1.15 up and 0.85 down; clip index
  // (d + 72.5) / 11.25.
  for (const Case& c : {Case{0.0f, "Walk"}, Case{0.2f, "WalkU1"}, Case{0.3f, "WalkU2"}, Case{2.0f, "WalkU6"},
                        Case{-0.2f, "WalkD1"}, Case{-2.0f, "WalkD6"}}) {
    SCOPED_TRACE(c.clip);
    p->m_fGroundSlope = p->m_fGroundSlopeSmoothed = c.slope;
    p->WalkPlob();
    EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID(c.clip));
    EXPECT_EQ(p->m_iWalkAnim, pMesh->GetAnimID(c.clip));
    EXPECT_TRUE(p->m_uFlags & Plob::kFlagFallAnim);
  }
  // Pace: 100 from the target, flat: (1 + 5 / 200) * (2 + 0.02 * 80).
  p->m_vTargetPos = XVector3{130.0f, 0.0f, 0.0f};
  p->m_fGroundSlope = p->m_fGroundSlopeSmoothed = 0.0f;
  p->WalkPlob();
  EXPECT_NEAR(pMesh->GetAnimSpeed(), 1.025f * 3.6f, 1e-5);
  // The same clip again keeps its time and takes the new pace only.
  pMesh->SetAnimTime(0.25f, false);
  p->m_vTargetPos.x = 40.0f;
  p->WalkPlob();
  EXPECT_EQ(pMesh->GetAnimTime(), 0.25f);
  EXPECT_NEAR(pMesh->GetAnimSpeed(), 1.025f * 2.0f, 1e-5);
  // Within 32 of the water: "WalkShallow" on any slope.
  Water water;
  ScopedGameInterface<IBackdrop> use(g_Backdrop, &water);
  water.m_fLevel = Standing() - 31.0f;
  p->m_fGroundSlope = p->m_fGroundSlopeSmoothed = 2.0f;
  p->WalkPlob();
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("WalkShallow"));
  water.m_fLevel = Standing() - 33.0f;
  p->WalkPlob();
  EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID("WalkU6"));
}

TEST_F(PlobFootingTest, WalkingOffTheGroundFallsAndIdleInTheAirFalls) {
  // Past the right edge of the level there is no land.
  ZymPtr<Plob> p = MakePlob(130.0f, 20.0f, Plob::Walking);
  p->m_fWalkSpeed = 10.0f;
  p->m_uFlags |= Plob::kFlagOnGround;
  p->UpdateState(0);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
  EXPECT_EQ(p->m_uFlags & Plob::kFlagOnGround, 0u);
  EXPECT_EQ(p->m_fGravityFactor, 1.0f);
  EXPECT_FALSE(p->IsAtRest());

  ZymPtr<Plob> q = MakePlob(30.0f, 40.0f, Plob::Idle);
  q->m_uFlags &= ~Plob::kFlagOnGround;
  q->SetAtRest(true);
  q->UpdateState(0);
  EXPECT_EQ(q->m_eState, (uint32_t)Plob::Falling);
  EXPECT_FALSE(q->IsAtRest());
  // Idle on the ground rests and forgets the fall.
  ZymPtr<Plob> r = MakePlob(30.0f, m_fGroundY + 1.0f, Plob::Idle);
  r->m_fFallTopY = 80.0f;
  r->UpdateState(0);
  EXPECT_EQ(r->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(r->IsAtRest());
  EXPECT_EQ(r->m_fFallTopY, 0.0f);
  EXPECT_NEAR(r->GetPosition().y, Standing(), 1e-4);
}

TEST_F(PlobFootingTest, FallDamageCases) {
  struct Case {
    const char* name;
    const char* tweaks;
    float height;
    uint32_t prevState;
    bool bPhantom, bLowGravity, bTurnOver;
    // Whether a pain sound is drawn from the logic stream (also without
    // a speech bank, the same on every peer).
    bool bPain;
  };
  const Case cases[] = {
      {"exactly the minimum", "", 40.0f, Plob::Falling, false, false, false, false},
      {"one above the minimum", "", 41.0f, Plob::Falling, false, false, true, true},
      {"far above", "", 500.0f, Plob::Falling, false, false, true, true},
      {"after a fire punch", "", 100.0f, Plob::FirePunching, false, false, false, true},
      {"a phantom", "", 100.0f, Plob::Falling, true, false, false, false},
      {"low gravity: 100 counts 33", "", 100.0f, Plob::Falling, false, true, false, false},
      {"low gravity: 125 counts 41.25", "", 125.0f, Plob::Falling, false, true, true, true},
      {"equal minimum and maximum", "MinFallDamageHeight = 50\r\nMaxFallDamageHeight = 50\r\n", 100.0f, Plob::Falling,
       false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTweaks(c.tweaks[0] ? c.tweaks : "Walk Speed = 10\r\n");
    m_pCollisions->SetGravity(XVector3{0.0f, c.bLowGravity ? -100.0f : -200.0f, 0.0f});
    ZymPtr<Plob> p = MakePlob(30.0f, Standing(), Plob::Idle);
    p->m_ePrevState = c.prevState;
    p->SetPhantomPlob(c.bPhantom);
    p->m_fFallTopY = Standing() + c.height;
    p->m_uFlags |= Plob::kFlagLongFall;
    const XRandom::State_t before = XApp::SSRGetLogicalState();
    p->ApplyFallDamage();
    EXPECT_EQ((p->m_uFlags & Plob::kFlagTurnOver) != 0, c.bTurnOver);
    EXPECT_EQ(std::memcmp(&before, &XApp::SSRGetLogicalState(), sizeof(before)) != 0, c.bPain);
    if (c.tweaks[0]) {
      // Nothing at all happens: the fall record stays.
      EXPECT_EQ(p->m_fFallTopY, Standing() + c.height);
    } else {
      EXPECT_EQ(p->m_fFallTopY, 0.0f);
      EXPECT_EQ(p->m_uFlags & Plob::kFlagLongFall, 0u);
    }
  }
}

TEST_F(PlobFootingTest, RealFallsLandAndJudgeTheirHeight) {
  Recorder recorder;
  ScopedGameInterface<IDebugTools> use(g_DebugTools, &recorder);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &recorder);
  struct Case {
    float height;
    bool bTurnOver;
  };
  for (const Case& c : {Case{20.0f, false}, Case{60.0f, true}}) {
    SCOPED_TRACE(c.height);
    recorder.m_Calls.clear();
    ZymPtr<Plob> p = MakePlob(30.0f, Standing() + c.height, Plob::Falling);
    PlobSimData sim;
    p->m_pSimData = &sim;
    p->SetActive(true);
    p->m_uFlags &= ~Plob::kFlagOnGround;
    p->SetAtRest(false);
    uint32_t t = 0;
    // The long fall lands hard and recovers first.
    bool bRecovered = false;
    for (uint32_t i = 0; i < 2000 && (p->m_eState == Plob::Falling || p->m_eState == Plob::Recovering); ++i) {
      p->LogicUpdate(t += 16);
      bRecovered = bRecovered || p->m_eState == Plob::Recovering;
    }
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Idle);
    EXPECT_EQ(bRecovered, c.bTurnOver);
    // A creature that recovered stands at its next update.
    p->LogicUpdate(t += 16);
    ASSERT_EQ(p->m_eState, (uint32_t)Plob::Idle);
    EXPECT_EQ((p->m_uFlags & Plob::kFlagTurnOver) != 0, c.bTurnOver);
    EXPECT_TRUE(p->m_uFlags & Plob::kFlagOnGround);
    EXPECT_EQ(p->m_fFallTopY, 0.0f);
    EXPECT_NEAR(p->GetPosition().y, Standing(), 0.5f);
    EXPECT_GT(p->m_uFallSpeedSum, 0u);
    // The computer player's record hears of a fall beyond the minimum.
    EXPECT_EQ(sim.m_bFallen != 0, c.bTurnOver);
    p->m_pSimData = nullptr;
  }
}

TEST_F(PlobFootingTest, ParachuteOpensInALongFallWhenChosen) {
  struct Case {
    uint32_t selected, flags;
    // A weapon manager lets the creature use the parachute.
    bool bWeapons, bOpens;
  };
  for (const Case& c : {Case{45, 0, true, true}, Case{45, 0x40000000, true, false}, Case{13, 0, true, false},
                        Case{45, 0, false, false}}) {
    SCOPED_TRACE(std::to_string(c.selected) + " " + std::to_string(c.flags) + " " + std::to_string(c.bWeapons));
    ZymPtr<WeaponMan> pWeapons;
    if (c.bWeapons) {
      pWeapons = ZymCreate<WeaponMan>();
      Logged([&] { pWeapons->Initialize(); });
    }
    ZymPtr<Plob> p = MakePlob(30.0f, 100.0f, Plob::Falling);
    PlobSimData sim;
    p->m_pSimData = &sim;
    p->m_uSelected = c.selected;
    p->m_uFlags |= c.flags;
    p->m_fFallTopY = 150.0f;
    p->UpdateState(0);
    EXPECT_EQ(p->m_eState, c.bOpens ? (uint32_t)Plob::OnParachute : (uint32_t)Plob::Falling);
    EXPECT_EQ(sim.m_bParachuteOpened != 0, c.bOpens);
    // Without an open parachute the long fall starts with "Fall3".
    EXPECT_EQ((p->m_uFlags & Plob::kFlagLongFall) != 0, !c.bOpens);
    if (!c.bOpens) {
      EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), p->GetMesh()->GetAnimID("Fall3"));
    } else {
      EXPECT_EQ(p->m_fGravityFactor, Plob::kParachuteGravity);
      EXPECT_EQ(p->m_uUtility, Plob::kUtilityParachute);
    }
    p->m_pSimData = nullptr;
    if (pWeapons) pWeapons->CleanUp();
  }
}

TEST_F(PlobFootingTest, RecoveryClipFollowsTheFallClipTime) {
  ZymPtr<Plob> p = MakePlob(30.0f, Standing(), Plob::Falling);
  BaseMesh* pMesh = p->GetMesh();
  ASSERT_EQ(p->m_uRecoverTime, 800u);
  struct Case {
    float fallTime;
    const char* clip;
  };
  // "Fall2" times: front up to 0.166 and from 0.633 to 0.933; back from
  // 0.466 to 0.633 and from 1.066; "Recover" between.
  for (const Case& c : {Case{0.1f, "RecoverFront"}, Case{0.3f, "Recover"}, Case{0.5f, "RecoverBack"},
                        Case{0.7f, "RecoverFront"}, Case{1.0f, "Recover"}, Case{1.2f, "RecoverBack"}}) {
    SCOPED_TRACE(c.fallTime);
    p->ChangePlobState(Plob::Falling);
    pMesh->PlayAnim((uint32_t)pMesh->GetAnimID("Fall2"), 1.0f, false, false, c.fallTime, false);
    p->m_uTime = 500;
    p->ChoosePlobRecovery(XVector3{3.0f, -1.0f, 0.0f});
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Recovering);
    EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID(c.clip));
    EXPECT_EQ(p->m_uTimer, 1300u);
  }
  // A soft landing (|v|^2 of 9) does not recover.
  p->ChangePlobState(Plob::Falling);
  p->ChoosePlobRecovery(XVector3{3.0f, 0.0f, 0.0f});
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
  // The recovery ends at its timer in Idle, judging the fall.
  p->m_uTime = 100;
  p->ChoosePlobRecovery(XVector3{0.0f, -50.0f, 0.0f});
  p->m_fFallTopY = Standing() + 100.0f;
  p->m_uTime = 899;
  p->UpdateState(899);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Recovering);
  EXPECT_EQ(p->m_uFlags & Plob::kFlagTurnOver, 0u);
  p->m_uTime = 900;
  p->UpdateState(900);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(p->m_uFlags & Plob::kFlagTurnOver);
}

TEST_F(PlobFootingTest, WakingARestingCreatureWakesItsNeighbours) {
  Plob* a = m_pPlobs->CreateDummyPlob();
  Plob* b = m_pPlobs->CreateDummyPlob();
  Plob* far = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(a && b && far);
  for (Plob* p : {a, b, far}) {
    p->SetActive(true);
    p->ChangePlobState(Plob::Idle);
  }
  a->SetPosition(30.0f, Standing(), true);
  b->SetPosition(34.0f, Standing(), true);
  far->SetPosition(80.0f, Standing(), true);
  struct Case {
    bool bBCurrent, bBWakes;
  };
  // Without a turn logic the current creature is spared.
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.bBCurrent);
    m_pPlobs->SetCurrentPlob(c.bBCurrent ? 1 : 2);
    for (Plob* p : {a, b, far}) p->SetAtRest(true);
    a->SetAtRest(false);
    EXPECT_EQ(!b->IsAtRest(), c.bBWakes);
    EXPECT_TRUE(far->IsAtRest());
  }
}

TEST_F(PlobFootingTest, SnapshotCarriesTheFootingFields) {
  ZymPtr<Plob> p = MakePlob(30.0f, Standing(), Plob::Turning);
  p->m_vTargetPos = XVector3{1234.5f, -678.25f, 0.0f};
  p->m_iWalkAnim = 3;
  p->m_bTurnHalfway = 1;
  p->m_fTailConformFactor = 0.5f;
  p->m_fAimAngleTarget = -30.0f;
  p->m_uFallSpeedSum = 777;
  std::vector<uint8_t> bytes(p->GetDataSize());
  {
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    ASSERT_EQ(p->SnapshotTo(out), 841u);
  }
  ZymPtr<Plob> q = MakePlob(0.0f, 0.0f, Plob::Idle);
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    EXPECT_EQ(q->RestoreFrom(in), 841u);
    EXPECT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(q->m_vTargetPos.x, 1234.5f);
  EXPECT_EQ(q->m_vTargetPos.y, -678.25f);
  EXPECT_EQ(q->m_iWalkAnim, 3);
  EXPECT_EQ(q->m_bTurnHalfway, 1u);
  EXPECT_EQ(q->m_fTailConformFactor, 0.5f);
  EXPECT_EQ(q->m_fAimAngleTarget, -30.0f);
  EXPECT_EQ(q->m_uFallSpeedSum, 777u);
  // The half-way flag sits 16 bytes after the target's x; 2 is refused
  // and nothing is stored.
  const float x = 1234.5f;
  size_t at = 0;
  for (; at + 4 <= 704; ++at)
    if (std::memcmp(bytes.data() + at, &x, 4) == 0) break;
  ASSERT_LT(at + 16, 704u);
  ASSERT_EQ(bytes[at + 16], 1u);
  bytes[at + 16] = 2;
  ZymPtr<Plob> r = MakePlob(0.0f, 0.0f, Plob::Idle);
  std::string log = Logged([&] {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    r->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed());
  });
  EXPECT_NE(log.find("half-way"), std::string::npos);
  EXPECT_EQ(r->m_eState, (uint32_t)Plob::Idle);
  EXPECT_EQ(r->m_vTargetPos.x, 0.0f);
}

}  // namespace footingtest
