// A whole golf stroke on a flat fixture level, played the way the game
// plays it: the managers hang in a task tree that the task manager steps
// every 16 ms, the creature, the held club and the ball talk through the
// services the program registers, and the player is a script of pad words
// (aim steps, then the fire button held for the driver's 184 charging
// updates). The ball must leave at the speed and angle the club gives, then
// fly, bounce and rest on the same bits in every freshly built world; with
// tap-tap control the bar that falls back to 0 abandons the stroke.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XMath/XMatrix3.h"
#include "ai/api/ShotPlannerFallback.h"
#include "camera/CamerasService.h"
#include "creatures/CreaturesService.h"
#include "creatures/CurrentPlobService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/ClubRecord.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "scoring/StatsService.h"
#include "tasks/ActivityMan.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/GameLogicService.h"
#include "turns/TurnsService.h"

using namespace vistest;

namespace {

// The level: 512 x 256 pixels at 0.24 units a pixel, solid from row 200.
constexpr int32_t kLevelWidth = 512;
constexpr int32_t kLevelHeight = 256;
constexpr int32_t kGroundRow = 200;
constexpr float kUnitsPerPixel = 0.24f;

// The golf ball's fixture data, scaled down to keep the shot on the
// level, and the driver's figures.
constexpr float kMinShotPower = 20.0f;
constexpr float kMaxShotPower = 60.0f;
constexpr float kDriverScaler = 0.9f;
constexpr float kFairwayScaler = 0.95f;
constexpr float kPowerUpSpeed = 0.0143f;
constexpr float kRiseFactor = 1.0025f;
constexpr uint32_t kAimSteps = 10;
constexpr uint32_t kHeldUpdates = 184;

// Pad words of the script.
constexpr uint32_t kPadUp = 0x8;

// The commentary lines, by their text keys.
class Commentary : public ScopedPlayListener {
 public:
  std::vector<std::string> m_Lines;
  void OnCommentary(const XString& text, bool, bool) override { m_Lines.push_back(text.c_str()); }
};
class Texts : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override { return XString(pKey); }
};

// The shot planner as the game has it while no computer player plays,
// noting the ball's velocity when the held club asks whether the shot was a
// lucky one: the launch has set the ball going, and no physics step has
// moved it yet.
class LaunchWatch : public ShotPlannerFallback {
 public:
  Round* m_pBall = nullptr;
  bool m_bSeen = false;
  XVector3 m_vLaunch = {0.0f, 0.0f, 0.0f};
  bool IsLuckyShot() override {
    if (m_pBall && !m_bSeen && m_pBall->IsInFlight()) {
      m_bSeen = true;
      m_vLaunch = m_pBall->GetVelocity();
    }
    return ShotPlannerFallback::IsLuckyShot();
  }
};

// What one scripted stroke left behind.
struct Result {
  bool bLaunched = false;
  XVector3 launch = {0.0f, 0.0f, 0.0f};
  float aim = 0.0f;
  uint32_t pressToLaunch = 0;
  bool bRested = false;
  uint32_t x = 0, y = 0;
  uint32_t restSteps = 0;
  uint32_t bounces = 0;
  float groundY = 0.0f;
  float restX = 0.0f, restY = 0.0f;
  float startX = 0.0f;
  std::vector<std::string> lines;
  uint32_t state = 0;
};

class FlatStrokeTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_uSavedLogicPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    // The swing clips of the creature and of the club in its hand, each
    // long enough for the strike at 0.5 s.
    const std::vector<Clip> swing = {
        {"Base", 1.0f}, {"AimClub", 1.0f}, {"AimPutter", 0.9f}, {"Overdrive", 0.8f}, {"Fluff", 0.6f}};
    LoadMesh("flimzo", swing);
    LoadMesh("ClubHeld", swing);
  }
  void TearDown() override {
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedLogicPhase;
    VisualsFixture::TearDown();
  }

  // Builds the world, plays the script and takes the world down again, so
  // that each run starts from nothing carried over.
  Result Play(bool bTapTap) {
    Result r;
    XApp::SSRCreateLogicalState(1);
    Trackable::ResetIDs();
    auto pData = std::make_unique<CommonGameData>();
    ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(pScheme.Get());
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    pTeam->SetNumPlobs(1);
    pTeam->SetbRuvaTeamControlTapTap(bTapTap);
    EXPECT_TRUE(pData->AppendGameSlot(pTeam.Get(), 0, "T"));
    CommonGameData::SetGameType(5);
    CommonGameData::SetLogicType(CommonGameData::kLogicType_Golf);
    pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    pData->CompleteFrontendToGameData();

    Commentary commentary;
    Texts texts;
    ScopedGameInterface<IFrontEnd> useTexts(g_FrontEnd, &texts);
    LaunchWatch launch;
    ScopedGameInterface<IShotPlanner> useLaunch(g_ShotPlanner, &launch);
    ScopedGameInterface<ICurrentPlob> useCurrentPlob(g_CurrentPlob, &CurrentPlobService::Instance());
    // What the physics asks, answered as in the game (the hole has no
    // hazards).
    ScopedGameInterface<IGameLogic> useGame(g_InGame, &GameLogicService::Instance());
    ScopedGameInterface<IStats> useStats(g_Stats, &StatsService::Instance());
    ScopedGameInterface<IWeapons> useWeaponMan(g_Weapons, &WeaponsService::Instance());
    ScopedGameInterface<ITurns> useTurns(g_Turns, &TurnsService::Instance());
    ScopedGameInterface<ICameras> useCameras(g_Cameras, &CamerasService::Instance());
    ScopedGameInterface<ICreatures> useCreatures(g_Creatures, &CreaturesService::Instance());

    // The task tree in the game's order of managers.
    ZymPtr<TaskObject> pRoot = ZymCreate<TaskObject>();
    m_pTaskMan->SetRootTask(pRoot);
    std::vector<ZymPtr<TaskObject>> managers;
    const auto add = [&](TaskObject* p, bool bInitialise = true) {
      Logged([&] {
        if (bInitialise) p->Initialize();
        m_pTaskMan->AddChild(pRoot, p);
      });
      managers.push_back(ZymPtr<TaskObject>(p));
    };
    ZymPtr<ActivityMan> pActivities = ZymCreate<ActivityMan>();
    add(pActivities.Get());
    ZymPtr<CollisionMan> pCollisions = ZymCreate<CollisionMan>();
    add(pCollisions.Get());
    ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
    // The level is made below, not loaded.
    add(pLand.Get(), false);
    ZymPtr<PlobMan> pPlobs = ZymCreate<PlobMan>();
    add(pPlobs.Get());
    ZymPtr<WeaponMan> pWeapons = ZymCreate<WeaponMan>();
    add(pWeapons.Get());
    ZymPtr<EventsManager> pEvents = ZymCreate<EventsManager>();
    add(pEvents.Get());

    // Flat rock from the ground row down; one collision type, fairway.
    BaseLandscape& land = pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnitsPerPixel);
    Logged([&] { EXPECT_TRUE(land.CreateBlankLandscape(kLevelWidth, kLevelHeight, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kGroundRow; row < kLevelHeight; ++row)
      for (int32_t x = 0; x < kLevelWidth; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (bool bEdited = true; bEdited;) {
      land.UpdateCollisionMap();
      bEdited = false;
      for (uint32_t i = 0; i < land.GetChunkCount(); ++i)
        if (land.GetChunkState(i) == BaseLandscape::kChunkEdited) bEdited = true;
    }
    r.groundY = land.PixelToWorldY(kGroundRow);
    auto pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
    pCourse->m_NumCollisionTypes = 1;
    pCourse->m_CollisionTypes[0].m_LandscapeType = 0;
    pCollisions->SetCourseInfo(pCourse.get());

    // The golf ball and the driver.
    WeaponData& ball = *pWeapons->GetWeaponData(kWeaponId_RuvaBall);
    ball.m_fMinShotPower = kMinShotPower;
    ball.m_fMaxShotPower = kMaxShotPower;
    ball.m_fPowerUpTime = 0.0f;
    ball.m_fGravityFactor = 1.0f;
    ball.m_burstCount = 1;
    ball.m_shotsPerBurst = 1;
    pWeapons->SetCurrentClub(0, false);
    ClubRecord& driver = pWeapons->GetClubs().GetClub(0);
    driver.m_fShotPowerScaler = kDriverScaler;
    driver.m_fMinAimAngle = 0.0f;
    driver.m_fMaxAimAngle = 60.0f;
    driver.m_Meter.m_uNumElems = 0;
    for (float& l : driver.m_Meter.m_fLieScalers) l = 1.0f;
    driver.m_Meter.m_fLieScalers[0] = kFairwayScaler;
    driver.m_Meter.m_fPowerUpSpeed = kPowerUpSpeed;
    driver.m_Meter.m_fRiseFactor = kRiseFactor;

    // The manager places its creatures in its first step; then the
    // creature stands on the ground facing +x with the ball chosen.
    Logged([&] { m_pTaskMan->LogicUpdate(0); });
    EXPECT_FALSE(pPlobs->IsPlacementPending());
    EXPECT_EQ(pPlobs->GetNumPlobs(), 1u);
    Plob* p = pPlobs->GetPlob(0);
    pPlobs->SetCurrentPlob(0);
    p->SetActive(true);
    // Feet a little over a pixel above the ground, as a creature stands.
    p->SetPosition(XVector3{30.0f, r.groundY + 1.001f * kUnitsPerPixel, 0.0f}, true);
    p->SetFacing(1, true);
    p->m_fAimAngle = p->m_fAimAngleTarget = 0.0f;
    p->ChangePlobState(Plob::Idle);
    p->m_uWeapon = Plob::kWeaponRuvaBall;
    pWeapons->SelectWeapon(Plob::kWeaponRuvaBall);
    Round* pBall = pWeapons->GetRuvaBallRound();
    EXPECT_TRUE(pBall);
    launch.m_pBall = pBall;

    uint32_t last = 0;
    const auto step = [&](uint32_t held) {
      p->m_Pad.m_uPressed = held & ~last;
      p->m_Pad.m_uReleased = last & ~held;
      p->m_Pad.m_uHeld = held;
      last = held;
      Logged([&] { m_pTaskMan->LogicUpdate(0); });
    };
    // Settles on the ground first.
    for (uint32_t i = 0; i < 60; ++i) step(0);
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
    EXPECT_TRUE(p->m_uFlags & Plob::kFlagOnGround);
    r.startX = p->GetPosition().x;
    // The aim steps.
    for (uint32_t i = 0; i < kAimSteps; ++i) step(kPadUp);
    step(0);
    r.aim = p->m_fAimAngle;
    commentary.m_Lines.clear();

    if (bTapTap) {
      // One press starts the stroke; let go, the bar rises, turns back at
      // the top and falls to 0 by itself.
      step(Plob::kPadFire);
      for (uint32_t i = 0; i < 1000 && p->m_eState == Plob::RuvaPowerBar; ++i) step(0);
    } else if (pBall) {
      // The press starts the stroke; the button stays down for the
      // charging updates, then the swing and the strike follow.
      step(Plob::kPadFire);
      for (uint32_t i = 0; i < kHeldUpdates; ++i) {
        EXPECT_FALSE(pBall->IsInFlight()) << "launched in charging update " << i;
        step(Plob::kPadFire);
      }
      EXPECT_EQ(p->m_fPowerBarLevel, 1.0f);
      uint32_t n = kHeldUpdates + 1;
      for (; n < 400 && !pBall->IsInFlight(); ++n) step(0);
      r.bLaunched = pBall->IsInFlight() && launch.m_bSeen;
      r.pressToLaunch = n;
      r.launch = launch.m_vLaunch;
      for (; r.restSteps < 6000 && !pBall->IsAtRest(); ++r.restSteps) step(0);
      r.bRested = pBall->IsAtRest();
      r.bounces = pBall->GetNumBounces();
      r.restX = pBall->GetPosition().x;
      r.restY = pBall->GetPosition().y;
      std::memcpy(&r.x, &r.restX, 4);
      std::memcpy(&r.y, &r.restY, 4);
    }
    r.lines = commentary.m_Lines;
    r.state = p->m_eState;

    // The world goes in the reverse of its making.
    m_pTaskMan->KillAll();
    pCollisions->SetCourseInfo(nullptr);
    pPlobs->CleanUp();
    pWeapons->CleanUp();
    managers.clear();
    return r;
  }

  uint32_t m_uSavedLogicPhase = 0;
};

TEST_F(FlatStrokeTest, DriverStrokeLaunchesAtTheClubsSpeedAndRestsOnTheSameBitsEveryRun) {
  const Result first = Play(false);
  ASSERT_TRUE(first.bLaunched);
  // Ten aim steps of 1.5 degrees, inside the driver's range.
  EXPECT_EQ(first.aim, 15.0f);
  // The full bar: the driver's meter without segments passes the level 1,
  // and the launch speed is M + ((S x L) x P) x X in single precision. The
  // ball leaves along the aim towards +x: (-V, 0, 0) as a row times the
  // identity post-rotated about z by pi - (-aim in radians).
  const float P = 1.0f;
  const float SL = kDriverScaler * kFairwayScaler;
  const float SLP = SL * P;
  const float V = kMinShotPower + SLP * kMaxShotPower;
  XMatrix3 m;
  m.SetIdentity();
  m.PostRotateZ(3.14159265f - -(15.0f * 0.017453292f));
  EXPECT_EQ(first.launch.x, -V * m.m11);
  EXPECT_EQ(first.launch.y, -V * m.m12);
  EXPECT_EQ(first.launch.z, 0.0f);
  // Whatever the engine's rotation, that is the speed V at 15 degrees.
  const double a = 15.0 * 3.14159265358979323846 / 180.0;
  const double speed = std::hypot((double)first.launch.x, (double)first.launch.y);
  EXPECT_NEAR(speed, V, V * 1e-3);
  EXPECT_NEAR(std::atan2((double)first.launch.y, (double)first.launch.x), a, 2e-3);
  // The bar fills in the 184th charging update; the swing from 0 at speed
  // 1.6 x 0.5 + 1.2 = 2 reaches the strike at 0.5 s of clip in 250 ms.
  EXPECT_GT(first.pressToLaunch, kHeldUpdates + 1);
  EXPECT_LE(first.pressToLaunch, kHeldUpdates + 1 + 1 + 16 + 2);
  // It flies, bounces and rests on the ground beyond where it would first
  // come down without air: with gravity 200 the vacuum carry is
  // V^2 sin 2a / 200, and the level's ground stays flat all the way.
  ASSERT_TRUE(first.bRested);
  EXPECT_GE(first.bounces, 1u);
  EXPECT_GT(first.restY, first.groundY);
  EXPECT_LT(first.restY, first.groundY + 2.0f);
  const double carry = (double)V * V * std::sin(2.0 * a) / 200.0;
  EXPECT_GT(first.restX, first.startX + 0.5 * carry);
  EXPECT_LT(first.restX, (float)(kLevelWidth * kUnitsPerPixel));
  EXPECT_EQ(first.lines.front(), "FEText.Shot");

  const Result again = Play(false);
  ASSERT_TRUE(again.bRested);
  EXPECT_EQ(again.x, first.x);
  EXPECT_EQ(again.y, first.y);
  EXPECT_EQ(again.restSteps, first.restSteps);
  EXPECT_EQ(again.bounces, first.bounces);
  EXPECT_EQ(again.pressToLaunch, first.pressToLaunch);
  EXPECT_EQ(std::memcmp(&again.launch, &first.launch, sizeof(XVector3)), 0);
}

TEST_F(FlatStrokeTest, TapTapBarFallingBackToZeroAbandonsTheStroke) {
  const Result r = Play(true);
  EXPECT_EQ(r.state, (uint32_t)Plob::Idle);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"FEText.Shot", "FEText.LeaveShot"}));
  EXPECT_FALSE(r.bLaunched);
}

}  // namespace
