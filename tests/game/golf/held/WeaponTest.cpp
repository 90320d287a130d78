// The held weapon: the golf launch speed (club scaler, lie, meter output,
// minimum, the driver off the tee), the aim clamps and the kamikaze snap,
// the firing states, the trails and club sounds by grade, the swing and
// idle clips on the club and the creature, the reports of swing clips that
// would hold the strike, the snapshot block, and a thrown totem's alliance
// and worship line.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "battle/api/BattleObjectsFallback.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/golf/GolfTestSupport.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "scoring/EventsManager.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

namespace {

using golftest::TestRound;
using vistest::Clip;

// Lets a test put its own rounds into the manager, either at a single place or into a pool, and
// then look at them after the weapon has launched them.
class HeldTestWeaponMan : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
  // An entry the manager made is cleaned up before the test's object takes
  // its place.
  void PlaceInPool(uint32_t pool, uint32_t i, TaskObject* p) {
    // The comparison with p lets the same object be placed twice without being cleaned up in
    // between.
    if (TaskObject* pMade = GetPoolObject(pool, i); pMade && pMade != p) pMade->CleanUp();
    PlacePoolObject(pool, i, p);
  }
};

// The creature and the turn as the held weapon asks for them.
class HeldWorld : public golftest::FakeGolfWorld {
 public:
  uint32_t m_uTurns = 1;
  uint32_t m_uForfeits = 0;
  bool m_bLucky = false;
  float m_fSpin = 0.0f;
  BaseMesh* m_pPlobMesh = nullptr;
  bool m_bHuman = true;
  // In state 5 the reticle may show; of the states tried in the reticle test only 20 does the
  // same.
  uint32_t m_uMainState = 5;
  bool m_bPanel = false;
  std::vector<bool> m_Reticle;
  bool IsCurrentPlobHuman() override { return m_bHuman; }
  uint32_t GetTurnState() override { return m_uMainState; }
  bool IsWeaponsPanelOpen() override { return m_bPanel; }
  uint32_t GetNumTurns(uint32_t) override { return m_uTurns; }
  uint32_t GetTeamNumShotsEndedAsForfeit(uint32_t) override { return m_uForfeits; }
  bool IsLuckyShot() override { return m_bLucky; }
  float GetCurrentPlobSpinPower() override { return m_fSpin; }
  BaseMesh* GetCurrentPlobMesh() override { return m_pPlobMesh; }
  void EnableHudComponent(uint32_t component, bool bOn) override {
    // Only component 3, the reticle, is recorded; calls for other parts of the display are
    // dropped, so m_Reticle holds just the reticle's switches in their order.
    if (component == 3) m_Reticle.push_back(bOn);
  }
};

// Clips of the club and the creature: the swing clips long enough for the
// strike at 0.5 s, and the four idles.
const std::vector<Clip> kClubClips = {
    {"Base", 1.0f},      {"AimClub", 1.0f},   {"AimPutter", 0.8f}, {"Overdrive", 1.2f}, {"Fluff", 0.6f},
    {"ClubIdle1", 2.0f}, {"ClubIdle2", 2.0f}, {"ClubIdle3", 2.0f}, {"ClubIdle4", 2.0f}, {"Draw", 0.3f}};

// Each text its key (the world records the commentary line a weapon
// shows), and the alliance a thrown totem joins.
class TotemWorld : public FrontEndFallback, public BattleObjectsFallback {
 public:
  // One entry for each call, in the order of the throws.
  std::vector<uint32_t> m_Alliances;
  XString GetText(const char* pKey) override { return XString(pKey); }
  void SetTotemAlliance(Round*, uint32_t alliance) override { m_Alliances.push_back(alliance); }
};

// Arms the manager's own held weapon with a TestRound in the golf ball's place and a creature that
// has a mesh. The tests then drive the weapon through Arm(), Strike() and Step() and read the
// result from the ball, the two meshes and the fake world.
class WeaponTest : public vistest::VisualsFixture {
 protected:
  void SetUp() override {
    vistest::VisualsFixture::SetUp();
    Trackable::ResetIDs();
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    XApp::SSRCreateLogicalState(7);
    // Club and creature get the same clip names, as a swing or an idle is played on both; the
    // meshes must be loaded before they are asked for by name.
    LoadMesh("ClubHeld", kClubClips);
    LoadMesh("Golfer", kClubClips);
    m_pData = std::make_unique<CommonGameData>();
    golftest::Quiet([&] {
      m_pCollision = ZymCreate<CollisionMan>();
      m_pCollision->Initialize();
      // Without gravity the velocity read after a strike is still the launch velocity, and a level
      // shot keeps y at exactly 0.
      m_pCollision->SetGravity(XVector3{0.0f, 0.0f, 0.0f});
      m_pPlob = ZymCreate<CollidableEntity>();
      m_pPlob->Initialize();
    });
    m_pCourse = std::make_unique<RuvaCourseCatalogue::CourseInfo>();
    m_pCourse->m_NumCollisionTypes = 1;
    m_pCollision->SetCourseInfo(m_pCourse.get());
    SetLie(0);
    m_pPlob->SetPosition(50.0f, 20.0f, false);
    m_World.m_pPlob = m_pPlob.Get();
    m_pEvents = ZymCreate<EventsManager>();

    m_pPlobMesh = ZymCreate<BaseMesh>();
    m_pPlobMesh->Initialize();
    m_pPlobMesh->InitialiseMesh("Golfer");
    m_pPlobMesh->CreateMesh(BaseMesh::kOwnScene);
    // Arming looks at the creature's swing clips, so the mesh must have its instance by now.
    ASSERT_TRUE(m_pPlobMesh->m_pMesh);
    m_World.m_pPlobMesh = m_pPlobMesh.Get();

    m_pMan = ZymCreate<HeldTestWeaponMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    m_pBall = ZymCreate<TestRound>();
    m_pBall->Initialize();
    // TestRound does not get its weapon data from the manager here, so it is set by hand before
    // the ball goes into its place.
    m_pBall->m_pWeaponData = m_pMan->GetWeaponData(kWeaponId_RuvaBall);
    m_pMan->Place(HeldTestWeaponMan::kRuvaBallPlace, m_pBall.Get());
    m_pWeapon = m_pMan->GetWeapon();
    ASSERT_NE(m_pWeapon, nullptr);

    // The golf ball leaves at 70 to 235 without charging; the club mesh.
    WeaponData& ball = *m_pMan->GetWeaponData(kWeaponId_RuvaBall);
    // With every scaler 1, full power is 70 + 235 = 305. The zero charge time below makes the
    // weapon reach full charge in one step.
    ball.m_fMinShotPower = 70.0f;
    ball.m_fMaxShotPower = 235.0f;
    ball.m_fPowerUpTime = 0.0f;
    ball.m_burstCount = 1;
    ball.m_shotsPerBurst = 1;
    ball.m_resources.names[WeaponData::kRes_HeldMesh] = "ClubHeld";
    ball.m_resources.names[WeaponData::kRes_AimAnim] = "AimClub";
    ball.m_resources.names[WeaponData::kRes_FireAnim] = "AimClub";
    ball.m_resources.names[WeaponData::kRes_DrawAnim] = "Draw";
  }
  // The ball and the borrowed weapon pointer go before the manager, and the manager before the
  // meshes and the creature it worked with. The collision manager is given no course before it is
  // released.
  void TearDown() override {
    m_pBall->CleanUp();
    m_pBall = nullptr;
    m_pWeapon = nullptr;
    golftest::Quiet([&] {
      m_pMan->CleanUp();
      m_pMan = nullptr;
      m_pEvents = nullptr;
      m_pPlobMesh = nullptr;
      m_pPlob = nullptr;
      m_pCollision->SetCourseInfo(nullptr);
      m_pCollision = nullptr;
    });
    m_pData.reset();
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
    vistest::VisualsFixture::TearDown();
  }
  // Changes the one collision type in place, after the collision manager has been given the
  // course. The kind is also the index into the club's m_fLieScalers.
  void SetLie(uint32_t kind) { m_pCourse->m_CollisionTypes[0].m_LandscapeType = kind; }
  ClubRecord& Club(uint32_t club) { return m_pMan->GetClubs().GetClub(club); }
  // The club in hand with every scaler 1 and a meter that passes the level.
  void PlainClub(uint32_t club) {
    // The aim range is left as it is, so a test that needs the putter at aim 0 has to widen that
    // range itself.
    ClubRecord& c = Club(club);
    c.m_fShotPowerScaler = 1.0f;
    c.m_Meter.m_uNumElems = 0;
    for (float& l : c.m_Meter.m_fLieScalers) l = 1.0f;
  }
  // A new selection of the golf ball with the club in hand.
  void ArmLogged(uint32_t club) {
    // The fired mark of the last shot is cleared first. The club is set before ResetWeapon,
    // because arming clamps the aim to the range of the club in hand.
    m_pMan->SetWeaponFired(false);
    m_pMan->SetCurrentClub(club, false);
    m_pWeapon->ResetWeapon(kWeaponId_RuvaBall);
  }
  void Arm(uint32_t club) {
    // For tests that do not read the log; the test of the swing clip reports calls ArmLogged()
    // directly, to catch what arming writes.
    golftest::Quiet([&] { ArmLogged(club); });
  }
  // Presses fire at the level and steps until the ball has left; the
  // ball's speed along the level aim (aim 0, facing left: all in -x).
  float Strike(float level) {
    m_pWeapon->SetAimAngle(0.0f);
    m_pWeapon->SetFacing(0);
    m_pWeapon->SetPowerLevel(level);
    m_pWeapon->HandleFireButton(true);
    // Firing takes three steps: into charging, into firing, and the shot itself. The limit of four
    // leaves one spare and keeps a weapon that never fires from hanging the test.
    for (uint32_t i = 0; i < 4 && !m_pWeapon->HasFired(); ++i) golftest::Quiet([&] { Step(); });
    EXPECT_TRUE(m_pWeapon->HasFired());
    EXPECT_TRUE(m_pBall->IsInFlight());
    EXPECT_EQ(m_pBall->GetVelocity().y, 0.0f);
    // Facing 0 shoots towards negative x, so the sign is turned to give a positive speed.
    return -m_pBall->GetVelocity().x;
  }
  void Step() {
    // One 16 ms step, so 100 ms of waiting are over after seven calls.
    m_uNow += 16;
    m_pWeapon->LogicUpdate(m_uNow);
  }
  std::vector<uint8_t> Snapshot(Weapon* p) {
    std::vector<uint8_t> bytes(p->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    // The block must fill exactly the size the weapon announces, or the records after it would be
    // read from the wrong place.
    EXPECT_EQ(p->SnapshotTo(out), bytes.size());
    return bytes;
  }
  bool Restore(Weapon* p, const std::vector<uint8_t>& bytes) {
    // Two passes over the same bytes: the first reader only checks, and only if it did not fail
    // does the second apply them. So a bad block is refused before any field of the weapon has
    // been touched.
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    golftest::Quiet([&] { p->RestoreFrom(check); });
    if (check.IsFailed()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    p->RestoreFrom(apply);
    return !apply.IsFailed();
  }

  HeldWorld m_World;
  // Must follow m_World, from which it is built, and so is destroyed before it.
  golftest::UseFakeWorld m_UseWorld{m_World};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollision;
  std::unique_ptr<RuvaCourseCatalogue::CourseInfo> m_pCourse;
  ZymPtr<CollidableEntity> m_pPlob;
  ZymPtr<BaseMesh> m_pPlobMesh;
  ZymPtr<EventsManager> m_pEvents;
  ZymPtr<HeldTestWeaponMan> m_pMan;
  ZymPtr<TestRound> m_pBall;
  // Owned by the manager and valid only as long as m_pMan is.
  Weapon* m_pWeapon = nullptr;
  uint32_t m_uNow = 1000;
  uint32_t m_uSavedPhase = 0;
};

TEST_F(WeaponTest, FullPowerWithPlainScalersLeavesAtTheMaximumPlusTheMinimumExceptWithThePutter) {
  struct Case {
    uint32_t club;
    float speed;
  };
  // The putter adds no minimum and leaves at 235; the others add it and leave at 305. All factors
  // are 1, so the speeds can be compared exactly.
  const Case kCases[] = {{RuvaClubs::kClubPutter, 235.0f},
                         {RuvaClubs::kClubIron, 70.0f + 235.0f},
                         {RuvaClubs::kClubSandWedge, 70.0f + 235.0f},
                         {RuvaClubs::kClubDriver, 70.0f + 235.0f}};
  for (const Case& c : kCases) {
    PlainClub(c.club);
    if (c.club == RuvaClubs::kClubPutter) {
      // The putter's own aim range must hold the level aim.
      Club(c.club).m_fMinAimAngle = 0.0f;
    }
    Arm(c.club);
    EXPECT_EQ(Strike(1.0f), c.speed) << c.club;
    // The ball must be out of flight before the next case can launch it.
    m_pBall->DeactivateRound(Round::kResultAtRest);
  }
}

TEST_F(WeaponTest, PuttFromTheGreenCarriesTheGreenScalerTwiceAndNoMinimum) {
  SetLie(1);
  ClubRecord& putter = Club(RuvaClubs::kClubPutter);
  // Index 1 belongs to the lie set above; the other lies keep their own scalers.
  putter.m_Meter.m_fLieScalers[1] = 0.8f;
  putter.m_fShotPowerScaler = 0.9f;
  Arm(RuvaClubs::kClubPutter);
  // SetAimAngle returns the angle after clamping to the putter's range. The meter is asked with
  // that value, as the weapon does not shoot at the 0 passed in.
  const float aim = m_pWeapon->SetAimAngle(0.0f);
  const float level = 0.6f;
  const float P = putter.m_Meter.GetOutputPowerAngle(level, aim);
  const float green = putter.m_Meter.m_fLieScalers[1];
  // The factor before P is 0.9 * 0.8 = 0.72, and the 70 of the minimum is left out. The brackets
  // keep the order of the products, since another order may round differently.
  const float expected = ((putter.m_fShotPowerScaler * green) * P) * 235.0f;
  m_pWeapon->SetPowerLevel(level);
  m_pWeapon->HandleFireButton(true);
  // One step to start charging, one to reach full charge, one to shoot.
  for (int i = 0; i < 3; ++i) golftest::Quiet([&] { Step(); });
  ASSERT_TRUE(m_pBall->IsInFlight());
  // The putter aims in its own range; the speed along the aim.
  const XVector3 v = m_pBall->GetVelocity();
  // Degrees to radians. The cosine is the same for both signs, so only the size of the angle
  // matters for x; the length of the velocity must match at any angle.
  const float theta = -(m_pWeapon->GetAimAngle() * 0.017453292f);
  EXPECT_FLOAT_EQ(-v.x, expected * std::cos(theta));
  EXPECT_FLOAT_EQ(std::sqrt(v.x * v.x + v.y * v.y), expected);
}

TEST_F(WeaponTest, DriverOffTheTeeOnlyAfterTheFirstTurnThatCounts) {
  PlainClub(RuvaClubs::kClubDriver);
  const float offTee = m_pMan->GetClubs().GetTunables().m_fDriverOffTee;
  // With a factor of 1 the two kinds of case would give the same speed and the test could not
  // fail.
  ASSERT_NE(offTee, 1.0f);
  struct Case {
    uint32_t turns, forfeits, gameType;
    bool bOffTee;
  };
  // Forfeited shots do not count as turns: 3 turns with 2 forfeits is still the first, with 1
  // forfeit it is the second and the factor applies. In four of the game types it stays off even
  // at turn 5, while ChipIn uses it.
  const Case kCases[] = {
      {1, 0, CommonGameData::kRuvaGameType_Career, false},
      {2, 0, CommonGameData::kRuvaGameType_Career, true},
      {3, 2, CommonGameData::kRuvaGameType_HotSeat, false},
      {3, 1, CommonGameData::kRuvaGameType_HotSeat, true},
      {5, 0, CommonGameData::kRuvaGameType_SkillShot, false},
      {5, 0, CommonGameData::kRuvaGameType_TimeAttack, false},
      {5, 0, CommonGameData::kRuvaGameType_ChipIn, true},
      {5, 0, CommonGameData::kRuvaGameType_Targets, false},
      {5, 0, CommonGameData::kRuvaGameType_KeepieUppies, false},
  };
  for (const Case& c : kCases) {
    m_World.m_uTurns = c.turns;
    m_World.m_uForfeits = c.forfeits;
    m_pData->GetGameData().m_nRuvaGameType = c.gameType;
    Arm(RuvaClubs::kClubDriver);
    const float S = c.bOffTee ? 1.0f * offTee : 1.0f;
    // Without the factor this is 70 + 0.5 * 235 = 187.5; the factor acts on the charged part only
    // and not on the minimum.
    const float expected = 70.0f + ((S * 1.0f) * 0.5f) * 235.0f;
    EXPECT_EQ(Strike(0.5f), expected) << c.turns << " " << c.forfeits << " " << c.gameType;
    m_pBall->DeactivateRound(Round::kResultAtRest);
  }
}

TEST_F(WeaponTest, LieScalerOfTheSurfaceUnderTheCreature) {
  PlainClub(RuvaClubs::kClubIron);
  // Only lie 3 is changed, so the lower speed can come only from the surface under the creature:
  // 70 + 0.5 * 0.8 * 235 = 164, against 258 with a scaler of 1.
  Club(RuvaClubs::kClubIron).m_Meter.m_fLieScalers[3] = 0.5f;
  SetLie(3);
  Arm(RuvaClubs::kClubIron);
  // The meter passes the level; the lie scales the shot once more.
  EXPECT_EQ(Strike(0.8f), 70.0f + ((1.0f * 0.5f) * 0.8f) * 235.0f);
}

TEST_F(WeaponTest, AimIsClampedOnArmingAndOnEverySet) {
  Arm(RuvaClubs::kClubIron);
  // The iron's range is 0 to 90 and both ends belong to it. A NaN comes out as the minimum, so it
  // cannot get into the launch direction.
  const float kCases[][2] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {45.5f, 45.5f}, {90.0f, 90.0f}, {120.0f, 90.0f}, {NAN, 0.0f}};
  for (const auto& c : kCases) EXPECT_EQ(m_pWeapon->SetAimAngle(c[0]), c[1]) << c[0];
  ClubRecord& putter = Club(RuvaClubs::kClubPutter);
  putter.m_fMinAimAngle = -10.0f;
  putter.m_fMaxAimAngle = 10.0f;
  // The iron is still in hand, so 60 is accepted; only arming with the putter brings it down to
  // 10.
  m_pWeapon->SetAimAngle(60.0f);
  Arm(RuvaClubs::kClubPutter);
  EXPECT_EQ(m_pWeapon->GetAimAngle(), 10.0f);
  EXPECT_EQ(m_pWeapon->SetAimAngle(-30.0f), -10.0f);
  EXPECT_EQ(m_pWeapon->SetAimAngle(5.0f), 5.0f);
}

TEST_F(WeaponTest, KamikazeAimSnapsToTheNearestEighthOfATurn) {
  // The nearest multiple of 45 changes at 22.5 and 67.5, so 22.4 goes to 0 and 67.6 to 90.
  // Negative angles mirror this, and -100 is nearer to -90 than to -135.
  const float kCases[][2] = {{30.0f, 45.0f}, {-30.0f, -45.0f}, {22.4f, 0.0f}, {-22.4f, 0.0f},
                             {67.6f, 90.0f}, {90.0f, 90.0f},   {0.0f, 0.0f},  {-100.0f, -90.0f}};
  for (const auto& c : kCases) EXPECT_NEAR(Weapon::SnapAimTo45(c[0]), c[1], 1e-4f) << c[0];
}

TEST_F(WeaponTest, ArmingResetsTheSelectionAndFiringRunsThroughItsStates) {
  Arm(RuvaClubs::kClubIron);
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Ready);
  EXPECT_EQ(m_pWeapon->GetWeaponId(), kWeaponId_RuvaBall);
  EXPECT_EQ(m_pWeapon->GetBurstsLeft(), 1);
  EXPECT_EQ(m_pWeapon->GetNumShots(), 1u);
  // Arming switches the reticle exactly once, to off.
  EXPECT_EQ(m_World.m_Reticle, std::vector<bool>{false});
  // Nothing happens without fire.
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Ready);
  // From here each step makes one change of state: Ready to PoweringUp, to Firing, to Finished.
  // Firing itself happens in the step that leaves Firing.
  m_pWeapon->HandleFireButton(true);
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::PoweringUp);
  // No charge time: full at once.
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Firing);
  EXPECT_EQ(m_pWeapon->GetChargedPower(), 1.0f);
  golftest::Quiet([&] { Step(); });
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Finished);
  EXPECT_FALSE(m_pWeapon->IsFireHeld());
  EXPECT_TRUE(m_pMan->IsWeaponFired());
  EXPECT_EQ(m_pWeapon->GetRoundsInFlight(), 1);
  EXPECT_EQ(m_pMan->GetWeaponFeedback() & 2u, 0u);  // still waiting on the ball
  // Finished waits for the ball.
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Finished);
  golftest::Quiet([&] { m_pBall->DeactivateRound(Round::kResultAtRest); });
  // The round reports its end to the weapon at once, without a step; the state follows only on the
  // next one.
  EXPECT_EQ(m_pWeapon->GetRoundsInFlight(), 0);
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Idle);
  // The count never drops below 0.
  m_pWeapon->RoundDeactivated();
  EXPECT_EQ(m_pWeapon->GetRoundsInFlight(), 0);
}

TEST_F(WeaponTest, ReleasingWhileChargingFiresAtThePowerSoFar) {
  WeaponData& grenade = *m_pMan->GetWeaponData(2);
  grenade.m_fPowerUpTime = 1.0f;
  grenade.m_burstCount = 1;
  grenade.m_shotsPerBurst = 1;
  golftest::Quiet([&] { m_pWeapon->ResetWeapon(2); });
  m_pWeapon->HandleFireButton(true);
  Step();
  ASSERT_EQ(m_pWeapon->GetState(), Weapon::PoweringUp);
  // The charge grows by a fixed part per step, not by elapsed time: for a power-up time of 1 s it
  // is 1/54, about 0.0185.
  const float rate = 1.0f / (54.0f * 1.0f);
  EXPECT_EQ(m_pWeapon->GetChargeRate(), rate);
  Step();
  Step();
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::PoweringUp);
  m_pWeapon->HandleFireButton(false);
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Firing);
  // Five steps were made and three of them charged, giving about 0.0556. The sum is written as
  // repeated additions, because 3 * rate could round differently and the comparison is exact.
  EXPECT_EQ(m_pWeapon->GetChargedPower(), (rate + rate) + rate);
}

TEST_F(WeaponTest, BetweenBurstsWaitsForTheTimeAndForTheRoundsInFlight) {
  WeaponData& ball = *m_pMan->GetWeaponData(kWeaponId_RuvaBall);
  ball.m_burstCount = 2;
  ball.m_fTuningB = 0.1f;  // 100 ms after the first burst
  PlainClub(RuvaClubs::kClubIron);
  Arm(RuvaClubs::kClubIron);
  Strike(1.0f);
  ASSERT_EQ(m_pWeapon->GetState(), Weapon::BetweenBursts);
  // The wait is counted from the step that fired the first burst, 0.1 s being 100 ms.
  EXPECT_EQ(m_pWeapon->GetNextFireTime(), m_uNow + 100);
  // Ten steps are 160 ms, so the wait is over and its time is cleared to 0. The weapon still stays
  // between bursts, because the ball has not landed.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(m_pWeapon->GetNextFireTime(), 0u);
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::BetweenBursts);
  golftest::Quiet([&] { m_pBall->DeactivateRound(Round::kResultAtRest); });
  Step();
  EXPECT_EQ(m_pWeapon->GetState(), Weapon::Ready);
  // One of the two bursts has been used.
  EXPECT_EQ(m_pWeapon->GetBurstsLeft(), 1);
}

TEST_F(WeaponTest, TrailsAndClubSoundsByGrade) {
  struct Case {
    uint32_t club, quality;
    bool bLucky;
    int32_t trail, sound;
  };
  // Grades 0 and 2 count as good, 1 as overdriven and 3 as fluffed, and each club has its own
  // sounds for them. A lucky shot gets the super trail and the club's good sound whatever the
  // grade: club 0 with grade 1 sounds 5, but 6 when lucky. An unknown grade such as 7 gives
  // neither trail nor sound.
  const Case kCases[] = {
      {0, 0, false, Round::kTrailGood, 6},
      {0, 2, false, Round::kTrailGood, 6},
      {0, 1, false, Round::kTrailOverDriven, 5},
      {0, 3, false, Round::kTrailFluff, 4},
      {1, 1, false, Round::kTrailOverDriven, 8},
      {2, 3, false, Round::kTrailFluff, 7},
      {2, 2, false, Round::kTrailGood, 0},
      {3, 1, false, Round::kTrailOverDriven, 1},
      {3, 3, true, Round::kTrailSuper, 1},
      {0, 1, true, Round::kTrailSuper, 6},
      {1, 7, false, -1, -1},
      // No club in hand: the trail, but no club sound.
      {4, 1, false, Round::kTrailOverDriven, -1},
      {4, 0, true, Round::kTrailSuper, -1},
  };
  for (const Case& c : kCases) {
    // Both start at a value that no case expects, so an output that is not written shows.
    int32_t trail = 99, sound = 99;
    Weapon::GetShotFeedback(c.club, c.quality, c.bLucky, trail, sound);
    EXPECT_EQ(trail, c.trail) << c.club << " " << c.quality;
    EXPECT_EQ(sound, c.sound) << c.club << " " << c.quality;
  }
}

TEST_F(WeaponTest, ShotWithNoClubInHandLeavesAtTheUnscaledLevel) {
  // Gives the shot a grade although there is no club, so firing must cope with a graded shot for
  // which no club record exists.
  m_pEvents->SetShotQuality(m_World.m_uTeam, 1.5f);
  ASSERT_EQ(m_pEvents->GetShotQuality(m_World.m_uTeam), 1u);
  Arm(RuvaClubs::kClubNone);
  // Without a club the level is the power, unscaled.
  EXPECT_EQ(Strike(0.5f), 70.0f + ((1.0f * 1.0f) * 0.5f) * 235.0f);
}

TEST_F(WeaponTest, SwingSpeedFallsWithTheBarPosition) {
  // The speed is 1.6 * (0.5 - position) + 1.2: at 0 it is 0.8 + 1.2 = 2.0, in the middle 1.2, and
  // at 1 it is -0.8 + 1.2 = 0.4, so it stays positive over the whole bar.
  const float kCases[][2] = {{0.0f, 2.0f}, {0.5f, 1.2f}, {1.0f, 0.4f}, {0.25f, 1.6f}};
  for (const auto& c : kCases) EXPECT_FLOAT_EQ(Weapon::SwingSpeed(c[0]), c[1]) << c[0];
  // The sum in double precision, rounded once.
  EXPECT_EQ(Weapon::SwingSpeed(0.3f), (float)(1.6 * (0.5 - (double)0.3f) + 1.2));
}

TEST_F(WeaponTest, SwingPlaysTheGradedClipOnClubAndCreature) {
  struct Case {
    uint32_t club;
    float rating;
    const char* clip;
  };
  // A rating of 1.5 is overdriven, 0.9 good and 0.2 fluffed. The putter has one clip for all
  // grades and plays AimPutter even at 1.5.
  const Case kCases[] = {{RuvaClubs::kClubIron, 1.5f, "Overdrive"},
                         {RuvaClubs::kClubIron, 0.9f, "AimClub"},
                         {RuvaClubs::kClubDriver, 0.2f, "Fluff"},
                         {RuvaClubs::kClubPutter, 1.5f, "AimPutter"}};
  for (const Case& c : kCases) {
    Arm(c.club);
    // Set before the swing starts, because PlaySwingAnimation picks the clip from the grade.
    m_pEvents->SetShotQuality(m_World.m_uTeam, c.rating);
    m_pWeapon->PlaySwingAnimation(0.2f);
    BaseMesh* meshes[] = {m_pWeapon->GetMesh(), m_pPlobMesh.Get()};
    for (BaseMesh* pMesh : meshes) {
      EXPECT_EQ(pMesh->GetCurrentAnim(), pMesh->GetAnimID(c.clip)) << c.clip;
      EXPECT_EQ(pMesh->GetAnimSpeed(), Weapon::SwingSpeed(0.2f));
      // The bar position is also the time at which the clip starts. At 0.2 it runs at 1.6 * 0.3 +
      // 1.2 = 1.68.
      EXPECT_EQ(pMesh->GetAnimTime(), 0.2f);
    }
  }
  // The bar holds the club and the creature at the swing position.
  Arm(RuvaClubs::kClubPutter);
  // Unlike the swing, this needs no shot grade; it puts both meshes at the given time in the clip
  // of the club in hand.
  m_pWeapon->SetSwingPosition(0.35f);
  EXPECT_EQ(m_pPlobMesh->GetCurrentAnim(), m_pPlobMesh->GetAnimID("AimPutter"));
  EXPECT_EQ(m_pPlobMesh->GetAnimTime(), 0.35f);
  EXPECT_EQ(m_pWeapon->GetMesh()->GetAnimTime(), 0.35f);
}

TEST_F(WeaponTest, RandomIdleComesFromTheLogicStreamAndWaitsForTheRunningOne) {
  Arm(RuvaClubs::kClubIron);
  XApp::SSRCreateLogicalState(1234);
  // The low two bits give 0 to 3, and adding 1 gives the number in the clip's name. Drawing here
  // first tells which idle the weapon must choose from the same seed.
  const uint32_t pick = (XApp::SSRLogicalRand() & 3) + 1;
  // The value after the pick; it is still the next one at the end only if the weapon has drawn
  // exactly once.
  const uint32_t next = XApp::SSRLogicalRand();
  // Winds the stream back, so that the weapon draws the same value as above.
  XApp::SSRCreateLogicalState(1234);
  m_pWeapon->PlayRandomIdle();
  char name[16];
  std::snprintf(name, sizeof(name), "ClubIdle%u", (unsigned)pick);
  EXPECT_EQ(m_pWeapon->GetMesh()->GetCurrentAnim(), m_pWeapon->GetMesh()->GetAnimID(name));
  EXPECT_EQ(m_pPlobMesh->GetCurrentAnim(), m_pPlobMesh->GetAnimID(name));
  // Clip names count from 1 and the table from 0, so ClubIdle4 is GetIdleAnim(3).
  EXPECT_EQ(m_pWeapon->GetCurrentIdle(), m_pWeapon->GetIdleAnim(pick - 1));
  // While it runs no other is drawn: the stream is where it was.
  m_pWeapon->PlayRandomIdle();
  EXPECT_EQ(XApp::SSRLogicalRand(), next);
}

TEST_F(WeaponTest, SetupFindsTheClubClips) {
  Arm(RuvaClubs::kClubIron);
  BaseMesh* pMesh = m_pWeapon->GetMesh();
  ASSERT_TRUE(pMesh->m_pMesh);
  EXPECT_STREQ(pMesh->GetName(), "ClubHeld");
  // Clubs 0 to 2 share one aim clip; club 3, the putter, has its own for both aiming and firing.
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(m_pWeapon->GetAimAnim(c), pMesh->GetAnimID("AimClub"));
  EXPECT_EQ(m_pWeapon->GetAimAnim(3), pMesh->GetAnimID("AimPutter"));
  EXPECT_EQ(m_pWeapon->GetFireAnim(3), pMesh->GetAnimID("AimPutter"));
  // An index past the four clubs gives -1, the same value as for a clip that was not found.
  EXPECT_EQ(m_pWeapon->GetFireAnim(4), -1);
  EXPECT_EQ(m_pWeapon->GetDrawAnim(), pMesh->GetAnimID("Draw"));
  EXPECT_EQ(m_pWeapon->GetIdleAnim(3), pMesh->GetAnimID("ClubIdle4"));
  m_pWeapon->DrawWeapon();
  EXPECT_TRUE(m_pWeapon->IsDrawn());
  EXPECT_EQ(pMesh->GetCurrentAnim(), m_pWeapon->GetDrawAnim());
  // A weapon without a mesh name has neither mesh nor clips.
  m_pMan->GetWeaponData(7)->m_resources.names[WeaponData::kRes_HeldMesh] = "";
  golftest::Quiet([&] { m_pWeapon->ResetWeapon(7); });
  // The mesh object stays with the weapon and only its instance goes, so pMesh can still be used
  // here.
  EXPECT_FALSE(pMesh->m_pMesh);
  EXPECT_EQ(m_pWeapon->GetAimAnim(0), -1);
  EXPECT_EQ(m_pWeapon->GetIdleAnim(0), -1);
  // Starts away from 0, so that the check sees the function write the origin even when there is no
  // mesh to take it from.
  XVector3 origin = {1.0f, 1.0f, 1.0f};
  m_pWeapon->GetAimOrigin(origin);
  EXPECT_EQ(origin.x, 0.0f);
}

TEST_F(WeaponTest, ReticleFollowsTheWeaponTheGolferAndTheTurn) {
  Arm(RuvaClubs::kClubIron);
  struct Case {
    bool bDrawn, bPlob, bHuman;
    uint32_t state;
    bool bPanel, bShown;
  };
  // The first case has all conditions met and is shown. An undrawn weapon, a creature that is not
  // human, an open panel or one of the states 4, 10, 19 and 25 hides the reticle. Without a
  // creature the human check does not count, so the fourth case is shown.
  const Case kCases[] = {
      {true, true, true, 5, false, true},   {false, true, true, 5, false, false}, {true, true, false, 5, false, false},
      {true, false, false, 5, false, true}, {true, true, true, 4, false, false},  {true, true, true, 10, false, false},
      {true, true, true, 19, false, false}, {true, true, true, 20, false, true},  {true, true, true, 25, false, false},
      {true, true, true, 5, true, false},
  };
  for (const Case& c : kCases) {
    if (c.bDrawn)
      m_pWeapon->DrawWeapon();
    else
      m_pWeapon->HideWeapon();
    m_World.m_pPlob = c.bPlob ? m_pPlob.Get() : nullptr;
    m_World.m_bHuman = c.bHuman;
    m_World.m_uMainState = c.state;
    m_World.m_bPanel = c.bPanel;
    // Drawing and hiding may switch the reticle too; the list is emptied so that it holds only the
    // one switch made by ShowReticle().
    m_World.m_Reticle.clear();
    m_pWeapon->ShowReticle();
    EXPECT_EQ(m_World.m_Reticle, std::vector<bool>{c.bShown}) << c.bDrawn << c.bPlob << c.bHuman << " " << c.state;
  }
  // A weapon without the reticle setting never shows it.
  m_World.m_pPlob = m_pPlob.Get();
  golftest::Quiet([&] { m_pWeapon->ResetWeapon(5); });
  m_pWeapon->DrawWeapon();
  m_World.m_Reticle.clear();
  m_pWeapon->ShowReticle();
  EXPECT_EQ(m_World.m_Reticle, std::vector<bool>{false});
}

TEST_F(WeaponTest, SwingClipsThatEndBeforeTheStrikeAreReported) {
  // Clean meshes: nothing to report.
  std::string log = golfdata::Logged([&] { ArmLogged(RuvaClubs::kClubIron); });
  EXPECT_EQ(log.find("swing clip"), std::string::npos) << log;
  // A creature whose "Fluff" ends at 0.4 s and has no "Overdrive".
  LoadMesh("ShortGolfer", {{"Base", 1.0f}, {"AimClub", 1.0f}, {"AimPutter", 1.0f}, {"Fluff", 0.4f}});
  // A local mesh, which the world holds only as a plain pointer; it must be taken out of the world
  // before the test ends.
  ZymPtr<BaseMesh> pShort(ZymCreate<BaseMesh>());
  pShort->Initialize();
  pShort->InitialiseMesh("ShortGolfer");
  pShort->CreateMesh(BaseMesh::kOwnScene);
  m_World.m_pPlobMesh = pShort.Get();
  log = golfdata::Logged([&] { ArmLogged(RuvaClubs::kClubIron); });
  EXPECT_NE(log.find("swing clip \"Fluff\" of the mesh \"ShortGolfer\""), std::string::npos) << log;
  EXPECT_NE(log.find("swing clip \"Overdrive\" of the mesh \"ShortGolfer\""), std::string::npos) << log;
  // AimClub lasts 1.0 s and reaches the strike at 0.5 s, so only the clip that is too short and
  // the missing one are named.
  EXPECT_EQ(log.find("\"AimClub\" of the mesh"), std::string::npos) << log;
  // A creature mesh without an instance.
  ZymPtr<BaseMesh> pNone(ZymCreate<BaseMesh>());
  pNone->Initialize();
  // The name is set but no instance is created, so the report can still name the mesh.
  pNone->InitialiseMesh("NoSuchGolfer");
  m_World.m_pPlobMesh = pNone.Get();
  log = golfdata::Logged([&] { ArmLogged(RuvaClubs::kClubIron); });
  EXPECT_NE(log.find("the mesh \"NoSuchGolfer\" has no instance"), std::string::npos) << log;
  // Puts the fixture's mesh back, as the two local ones are released at the end of the test and
  // the world would keep a dangling pointer.
  m_World.m_pPlobMesh = m_pPlobMesh.Get();
}

TEST_F(WeaponTest, SnapshotBlockAtItsOffsetsAndRestoredByteForByte) {
  PlainClub(RuvaClubs::kClubIron);
  Arm(RuvaClubs::kClubIron);
  // The values set here differ from each other, so two fields that changed places in the block
  // would show.
  m_pWeapon->SetPosition(XVector3{1.5f, -2.0f, 0.25f});
  m_pWeapon->SetAimAngle(33.0f);
  m_pWeapon->SetFacing(1);
  m_pWeapon->SetPowerLevel(0.75f);
  m_pWeapon->DrawWeapon();
  m_pWeapon->HandleFireButton(true);
  for (int i = 0; i < 3; ++i) golftest::Quiet([&] { Step(); });
  ASSERT_EQ(m_pWeapon->GetState(), Weapon::Finished);

  EXPECT_EQ(m_pWeapon->GetDataSize(), 77u);
  const std::vector<uint8_t> bytes = Snapshot(m_pWeapon);
  // Copies the bytes out, because a vector of bytes promises no alignment for a direct read of a
  // wider type.
  auto u32 = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  auto f32 = [&](size_t at) {
    float v;
    std::memcpy(&v, &bytes[at], 4);
    return v;
  };
  EXPECT_EQ(u32(0), (uint32_t)kWeaponId_RuvaBall);
  EXPECT_EQ(u32(4), (uint32_t)Weapon::Finished);
  EXPECT_EQ(f32(8), 1.5f);
  EXPECT_EQ(f32(12), -2.0f);
  EXPECT_EQ(f32(16), 0.25f);
  EXPECT_EQ(f32(20), 33.0f);
  EXPECT_EQ(u32(24), 1u);
  EXPECT_EQ(bytes[28], 0);  // fire held, cleared when firing
  EXPECT_EQ(bytes[29], 1);  // fired
  EXPECT_EQ(bytes[30], 1);  // drawn
  EXPECT_EQ(bytes[31], 0);
  EXPECT_EQ(bytes[32], 0);
  EXPECT_EQ(bytes[33] | bytes[34] | bytes[35], 0);
  // The charge and the bar level are separate: the charge has run to full, while the level keeps
  // the 0.75 that was set.
  EXPECT_EQ(f32(40), 1.0f);          // charged power
  EXPECT_EQ(f32(44), 0.75f);         // power level
  // The charge rate is 1 / (54 * time), which is infinite for a time of 0; the block must carry
  // that value and not refuse it.
  EXPECT_TRUE(std::isinf(f32(48)));  // no charge time
  EXPECT_EQ(u32(52), 0u);            // bursts left
  EXPECT_EQ(u32(56), 0u);            // shots left
  EXPECT_EQ(u32(60), 1u);            // the ball in flight
  EXPECT_EQ(f32(64), 0.0f);
  // The task's own byte comes last, after the 76 bytes of the weapon's fields, which makes the
  // size 77.
  EXPECT_EQ(bytes[76], 0);  // the task's byte: not suspended

  // A second weapon takes the block and writes it back unchanged.
  ZymPtr<Weapon> pOther(ZymCreate<Weapon>());
  golftest::Quiet([&] { pOther->Initialize(); });
  ASSERT_TRUE(Restore(pOther.Get(), bytes));
  // The block holds the weapon's id and not a pointer. The weapon data and the number of shots are
  // looked up from the id here, so this call must follow every restore.
  pOther->PostRestoreSnapshot();
  EXPECT_EQ(Snapshot(pOther.Get()), bytes);
  EXPECT_EQ(pOther->GetWeaponData(), m_pMan->GetWeaponData(kWeaponId_RuvaBall));
  EXPECT_EQ(pOther->GetNumShots(), 1u);
}

TEST_F(WeaponTest, HostileSnapshotIsRefusedAndChangesNothing) {
  Arm(RuvaClubs::kClubIron);
  const std::vector<uint8_t> good = Snapshot(m_pWeapon);
  // Takes the block by value, so each bad block is a copy of the good one with a single field
  // changed.
  auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    std::memcpy(&b[at], &v, 4);
    return b;
  };
  const float nan = NAN;
  uint32_t nanBits;
  std::memcpy(&nanBits, &nan, 4);
  std::vector<uint8_t> flag = good;
  // Byte 30 is the drawn flag, for which only 0 and 1 are valid.
  flag[30] = 2;
  // In order: two weapon ids out of range, a state, a facing, a negative and a huge count of
  // rounds in flight, a NaN in the aim and in the position, the bad flag, and a block cut to 40 of
  // its 77 bytes.
  const std::vector<std::vector<uint8_t>> kBad = {
      put32(good, 0, 50),
      put32(good, 0, (uint32_t)-2),
      put32(good, 4, 6),
      put32(good, 24, 2),
      put32(good, 60, (uint32_t)-1),
      put32(good, 60, 100000),
      put32(good, 20, nanBits),
      put32(good, 8, nanBits),
      flag,
      std::vector<uint8_t>(good.begin(), good.begin() + 40),
  };
  for (size_t i = 0; i < kBad.size(); ++i) {
    EXPECT_FALSE(Restore(m_pWeapon, kBad[i])) << i;
    // The whole weapon is compared after each refusal, so a field written before the fault was
    // found would show.
    EXPECT_EQ(Snapshot(m_pWeapon), good) << i;
  }
  // Id -1 (none) restores and leaves no weapon data.
  ASSERT_TRUE(Restore(m_pWeapon, put32(good, 0, (uint32_t)-1)));
  // With id -1 there is nothing to look up, so the data pointer must be cleared and not left on
  // the weapon held before.
  m_pWeapon->PostRestoreSnapshot();
  EXPECT_EQ(m_pWeapon->GetWeaponData(), nullptr);
  EXPECT_EQ(m_pWeapon->GetNumShots(), 0u);
}

TEST_F(WeaponTest, ATotemJoinsItsSlotsAllianceAndATeamOfASideAnnouncesItsWorship) {
  // The current creature is of game slot 2, whose alliance is its own
  // index; its team's side picks the line.
  ZymPtr<TeamData> teams[3];
  // Three teams are needed for slot 2 to exist; slot 0 serves below as the wrong answer.
  for (ZymPtr<TeamData>& t : teams) {
    t = ZymCreate<TeamData>();
    ASSERT_TRUE(m_pData->AppendGameSlot(t.Get(), 0, "T"));
  }
  ASSERT_EQ(m_World.m_uTeam, 2u);
  ASSERT_EQ(CommonGameData::GetGameSlotAlliedGroup(2), 2u);
  // One free totem for each throw.
  std::vector<ZymPtr<TestRound>> totems;
  for (uint32_t i = 0; i < 4; ++i) {
    totems.push_back(ZymCreate<TestRound>());
    totems.back()->Initialize();
    // Weapon 26 throws the totem; the rounds get its data by hand, like the ball in SetUp.
    totems.back()->m_pWeaponData = m_pMan->GetWeaponData(26);
    m_pMan->PlaceInPool(WeaponMan::kPoolTotems, i, totems.back().Get());
  }
  TotemWorld totemWorld;
  // Both interfaces are globals; the scoped objects put this world in their place for the rest of
  // the test and give the former ones back at its end.
  ScopedGameInterface<IFrontEnd> useTexts(g_FrontEnd, &totemWorld);
  ScopedGameInterface<IBattleObjects> useTotems(g_BattleObjects, &totemWorld);
  // Side 2 has the light line and side 1 the dark one; sides 0 and 3 say nothing.
  struct Case {
    uint8_t side;
    std::vector<std::string> said;
  } cases[] = {{2, {"Com.Light.Worship.Fired"}}, {1, {"Com.Dark.Worship.Fired"}}, {0, {}}, {3, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    teams[2]->SetAffiliation(c.side);
    // Slot 0 gets a side with a different line, so reading the wrong team shows: when slot 2 has
    // side 0 or 3, slot 0 has side 2 and would announce the light line.
    teams[0]->SetAffiliation(c.side == 2 ? 1 : 2);
    m_World.m_Said.clear();
    golftest::Quiet([&] {
      m_pWeapon->ResetWeapon(26);
      m_pWeapon->FireWeapon(m_uNow);
    });
    EXPECT_EQ(m_World.m_Said, c.said);
  }
  // The alliance is set on every throw, also on the two that announce nothing.
  EXPECT_EQ(totemWorld.m_Alliances, (std::vector<uint32_t>{2, 2, 2, 2}));
  // The totems are the test's own, so it cleans them up itself before the manager goes in
  // TearDown.
  for (ZymPtr<TestRound>& p : totems) p->CleanUp();
}

}  // namespace
