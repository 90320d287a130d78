// The weapon manager's battle objects: the pools and their reuse of the
// oldest entry, the placements of mines, electromagnets, sentry guns,
// targets and flames, the landscape's placements at the start of a game,
// the wake-ups near a point, the electromagnets' combined force, the
// Armageddon shower, and the mines and flames in use the weapons' service
// reports. The objects' own classes are not built: the pools are
// filled with test objects, and a fake of the battle objects keeps what the
// manager reads and sets on them.
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "GolfTestSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "battle/api/BattleObjectsFallback.h"
#include "core/GameOptions.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

namespace {

using golftest::TestRound;

// Stamps resets and creations in the order they happen.
uint32_t s_uClock = 0;

// A pooled round as the battle weapons keep it: the stamp and magnet mode
// of its last reset, its placed, dud and flag bits, its strength and how
// its flights ended.
class BattleRound : public TestRound {
 public:
  // Taken from s_uClock, which rises by one at each reset or creation, so the lowest stamp is the
  // oldest entry. Tests overwrite it to choose which entry is reused next.
  uint32_t m_uResetStamp = 0;
  // 9 is neither of the modes 0 and 1, so a round that was never reset stands out.
  uint32_t m_uMode = 9;
  bool m_bPlaced = false;
  bool m_bDud = false;
  bool m_bFlag = false;
  float m_fStrength = 0.0f;
  std::vector<int32_t> m_Endings;
  // Records the manager's magnet mode as it is during the reset, which is how a test sees the mode
  // a placement chose. Placed and dud are cleared here, so the manager has to set them after the
  // reset. The flag is left as it was.
  void ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) override {
    m_uResetStamp = ++s_uClock;
    m_uMode = WeaponMan::c_pTheInstance->GetMagnetMode();
    m_bPlaced = m_bDud = false;
    Round::ResetRound(time, start, bIgnore, bSub);
  }
  // Keeps each result in order, so a test can tell an entry that was ended and reused from one
  // that was only reset.
  void DeactivateRound(eShotResult result) override {
    m_Endings.push_back(result);
    Round::DeactivateRound(result);
  }
};

// A pooled sentry gun, practice target or flame.
class BattleBody : public CollidableEntity {
 public:
  bool m_bActive = false;
  uint32_t m_uStamp = 0;
  // 9 and the group's 99 lie outside the values the tests pass, so a body that was never set up
  // cannot pass for one that was.
  uint32_t m_uFacing = 9;
  int32_t m_iGroup = 99;
  uint32_t m_uDeactivations = 0;
  XVector3 m_vAt = {0.0f, 0.0f, 0.0f};
  XVector3 m_vVelocity = {0.0f, 0.0f, 0.0f};
  int32_t m_iKind = -1;
  bool m_bBurning = false;
  bool m_bBurningLand = false;
};

// The cast is unchecked: a round handed to the mine and electromagnet functions must be one that
// FillRounds put in the pool.
BattleRound* AsRound(Round* p) { return static_cast<BattleRound*>(p); }
// The fake's own bodies; null for the game's own objects (the flames the
// pool builds from their registered class), which the fake leaves alone.
BattleBody* AsBody(CollidableEntity* p) { return dynamic_cast<BattleBody*>(p); }

class FakeBattleObjects : public BattleObjectsFallback {
 public:
  // Null is the result of AsBody for an object that is not a test body, and is ignored. The count
  // shows that a reused entry was ended first.
  static void Deactivate(BattleBody* b) {
    if (!b) return;
    b->m_bActive = false;
    ++b->m_uDeactivations;
  }
  bool m_bSuperSheep = false;
  uint32_t GetMineResetTime(Round* p) override { return AsRound(p)->m_uResetStamp; }
  void SetMinePlaced(Round* p) override { AsRound(p)->m_bPlaced = true; }
  void SetMineDud(Round* p, bool bDud) override { AsRound(p)->m_bDud = bDud; }
  void SetMineFlag(Round* p, bool bFlag) override { AsRound(p)->m_bFlag = bFlag; }
  uint32_t GetElectromagnetResetTime(Round* p) override { return AsRound(p)->m_uResetStamp; }
  uint32_t GetElectromagnetMode(Round* p) override { return AsRound(p)->m_uMode; }
  float GetElectromagnetStrength(Round* p) override { return AsRound(p)->m_fStrength; }
  // An object that is not a test body reads as not active with stamp 0, and calls that would
  // change it do nothing.
  bool IsSentryGunActive(CollidableEntity* p) override { return AsBody(p) && AsBody(p)->m_bActive; }
  uint32_t GetSentryGunResetTime(CollidableEntity* p) override { return AsBody(p) ? AsBody(p)->m_uStamp : 0; }
  void DeactivateSentryGun(CollidableEntity* p) override { Deactivate(AsBody(p)); }
  // The time passed in is ignored in favour of the test clock, so entries reset at the same game
  // time still have a clear order.
  void ResetSentryGun(CollidableEntity* p, uint32_t, const XVector3& at, uint32_t facing) override {
    BattleBody* b = AsBody(p);
    if (!b) return;
    b->m_bActive = true;
    b->m_uStamp = ++s_uClock;
    b->m_vAt = at;
    b->m_uFacing = facing;
  }
  void SetSentryGunAlliedGroup(CollidableEntity* p, int32_t group) override {
    if (BattleBody* b = AsBody(p)) b->m_iGroup = group;
  }
  bool IsWeaponTargetActive(CollidableEntity* p) override { return AsBody(p) && AsBody(p)->m_bActive; }
  uint32_t GetWeaponTargetResetTime(CollidableEntity* p) override { return AsBody(p) ? AsBody(p)->m_uStamp : 0; }
  void DeactivateWeaponTarget(CollidableEntity* p) override { Deactivate(AsBody(p)); }
  void ResetWeaponTarget(CollidableEntity* p, uint32_t, const XVector3& at) override {
    BattleBody* b = AsBody(p);
    if (!b) return;
    b->m_bActive = true;
    b->m_uStamp = ++s_uClock;
    b->m_vAt = at;
  }
  bool IsFlameInUse(CollidableEntity* p) override { return AsBody(p) && AsBody(p)->m_bActive; }
  uint32_t GetFlameCreationTime(CollidableEntity* p) override { return AsBody(p) ? AsBody(p)->m_uStamp : 0; }
  bool IsFlameBurning(CollidableEntity* p) override { return AsBody(p) && AsBody(p)->m_bBurning; }
  void CreateFlame(CollidableEntity* p, const XVector3& at, const XVector3& velocity, int32_t kind) override {
    BattleBody* b = AsBody(p);
    if (!b) return;
    b->m_bActive = true;
    b->m_uStamp = ++s_uClock;
    b->m_vAt = at;
    b->m_vVelocity = velocity;
    b->m_iKind = kind;
  }
  void DestroyFlame(CollidableEntity* p) override { Deactivate(AsBody(p)); }
  void StartBurningLand(CollidableEntity* p) override {
    if (BattleBody* b = AsBody(p)) b->m_bBurningLand = true;
  }
  void StopBurningLand(CollidableEntity* p) override {
    if (BattleBody* b = AsBody(p)) b->m_bBurningLand = false;
  }
  // The answer does not depend on the round, so a test can claim flight for a sheep that is not
  // the active round.
  bool IsSuperSheepFlying(Round*) override { return m_bSuperSheep; }
};

// Opens the manager's pool and single entries to the tests, so that their own objects can stand in
// them.
class BattleWeaponMan : public WeaponMan {
 public:
  // The entry the manager made (a battle round whose class is built) is
  // cleaned up before the test's object, or nothing, takes its place.
  void Pool(uint32_t pool, uint32_t i, TaskObject* p) {
    // An object put back into its own entry is not cleaned up, as it goes on being used.
    if (TaskObject* pMade = GetPoolObject(pool, i); pMade && pMade != p) pMade->CleanUp();
    PlacePoolObject(pool, i, p);
  }
  void EmptyPool(uint32_t pool) {
    for (uint32_t i = 0; i < kPools[pool].m_uCount; ++i) Pool(pool, i, nullptr);
  }
  void Single(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// The manager and the collision manager; pools are filled on request. With
// a landscape: 512 x 256 pixels of 0.24 units with flat ground from row 200
// down.
class WeaponManBattleTest : public testing::Test {
 protected:
  // The land is thus 512 x 0.24 = 122.88 units wide and 256 x 0.24 = 61.44 high.
  static constexpr float kUnit = 0.24f;
  // Rows count from the top while world y counts from the bottom, so the ground's surface lies at
  // (256 - 200) x 0.24 = 13.44.
  static constexpr int32_t kGroundRow = 200;

  // The scheme, collision manager and activity manager exist before the weapon manager is
  // initialised. TearDown releases them after it.
  void SetUp() override {
    golftest::StartEngine();
    // The manager draws the logic stream as it does in a timed update.
    m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
    Trackable::ResetIDs();
    GameOptions::Reset();
    // Restarting the clock gives each test stamps from 1 on, so a stamp set to 0 by hand is older
    // than any real one.
    s_uClock = 0;
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pMan = ZymCreate<BattleWeaponMan>();
    golftest::Quiet([&] { m_pMan->Initialize(); });
    // The logic stream is seeded last, so draws made during the set-up cannot shift the numbers a
    // test gets.
    XApp::SSRCreateLogicalState(11);
  }
  // The test objects are cleaned up while the weapon and collision managers still exist. The
  // managers then go in the reverse order of their creation.
  void TearDown() override {
    for (auto& p : m_Rounds) p->CleanUp();
    for (auto& p : m_Bodies) p->CleanUp();
    m_Rounds.clear();
    m_Bodies.clear();
    m_pMan->CleanUp();
    m_pMan = nullptr;
    m_pLand = nullptr;
    m_pActivities = nullptr;
    m_pCollisions = nullptr;
    m_pScheme = nullptr;
    m_pData.reset();
    // The phase is a global and would otherwise leak into tests outside this fixture.
    TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  }
  void MakeLand() {
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(kUnit);
    golftest::Quiet([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    // Only the rows from 200 down get opaque pixels. The rest stays the blank, fully transparent
    // landscape.
    for (int32_t row = kGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
  }
  // Fills the pool with rounds of the weapon record (collision radius r).
  std::vector<BattleRound*> FillRounds(uint32_t pool, int32_t weapon, float radius = 1.0f) {
    std::vector<BattleRound*> out;
    for (uint32_t i = 0; i < WeaponMan::kPools[pool].m_uCount; ++i) {
      ZymPtr<BattleRound> p(ZymCreate<BattleRound>());
      p->Initialize();
      // The rounds take the manager's own weapon record, so the manager has to be initialised
      // before a pool is filled.
      p->m_pWeaponData = m_pMan->GetWeaponData(weapon);
      p->GetCollisionVolume()->m_fRadius = radius;
      m_pMan->Pool(pool, i, p.Get());
      out.push_back(p.Get());
      // The fixture keeps a reference, so the raw pointers returned stay valid until TearDown even
      // if the pool entry is replaced.
      m_Rounds.push_back(p);
    }
    return out;
  }
  std::vector<BattleBody*> FillBodies(uint32_t pool, float radius = 2.0f) {
    std::vector<BattleBody*> out;
    for (uint32_t i = 0; i < WeaponMan::kPools[pool].m_uCount; ++i) {
      ZymPtr<BattleBody> p(ZymCreate<BattleBody>());
      p->Initialize();
      CollisionVolume v;
      v.m_fHalfWidth = v.m_fHalfHeight = 1.0f;
      // The volume starts centred on the body. Its radius is then set to the value asked for,
      // which the lifts and the wake-ups are measured with.
      v.m_vCentre = p->GetPosition();
      p->AddCollisionVolume(v);
      p->GetCollisionVolume()->m_fRadius = radius;
      m_pMan->Pool(pool, i, p.Get());
      out.push_back(p.Get());
      m_Bodies.push_back(p);
    }
    return out;
  }
  // The game options with the number of Armageddon meteors from a tweak
  // text.
  static void SetMeteorOption(uint32_t n) {
    // The option goes through the same packed text a tuning file would. Reset must run while this
    // local parser still lives, because that is when the count is read. It then stays until the
    // next Reset.
    ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
    const std::string packed =
        golfdata::PackTexts({{(uint32_t)GameOptions::kFileId, "NumArmageddonMeteors = " + std::to_string(n) + "\r\n"}});
    ASSERT_EQ(ZYM_OK,
              pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), (uint32_t)packed.size()));
    GameOptions::Reset();
    ASSERT_EQ(GameOptions::GetNumArmageddonMeteors(), n);
  }

  // Declared before the binding that points at it, and so destroyed after it. The fake world below
  // follows the same order.
  FakeBattleObjects m_Objects;
  ScopedGameInterface<IBattleObjects> m_UseObjects{g_BattleObjects, &m_Objects};
  golftest::FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<BattleWeaponMan> m_pMan;
  std::vector<ZymPtr<BattleRound>> m_Rounds;
  std::vector<ZymPtr<BattleBody>> m_Bodies;
  uint32_t m_uSavedPhase = 0;
};

// ---- Pools ----------------------------------------------------------------

TEST_F(WeaponManBattleTest, FragmentStrikeFerretAndTotemPoolsGiveTheFirstFreeEntryOrNone) {
  struct Case {
    uint32_t pool;
    int32_t weapon;
    // A pointer to the pool's getter lets one body of checks serve all seven pools.
    Round* (WeaponMan::*get)();
  } cases[] = {
      {WeaponMan::kPoolCluster, 3, &WeaponMan::GetClusterRound},
      {WeaponMan::kPoolBanana, 4, &WeaponMan::GetBananaRound},
      {WeaponMan::kPoolAirStrikes, 6, &WeaponMan::GetAirStrikeRound},
      {WeaponMan::kPoolGasStrikes, 25, &WeaponMan::GetGasStrikeRound},
      {WeaponMan::kPoolNapalmStrikes, 36, &WeaponMan::GetNapalmStrikeRound},
      {WeaponMan::kPoolFerrets, 23, &WeaponMan::GetFerretRound},
      {WeaponMan::kPoolTotems, 26, &WeaponMan::GetTotemRound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    // Initialize may have put entries of its own in the pool, so it is emptied before the check
    // for none.
    m_pMan->EmptyPool(c.pool);
    EXPECT_EQ((m_pMan.Get()->*c.get)(), nullptr) << "an empty pool gives none";
    std::vector<BattleRound*> rounds = FillRounds(c.pool, c.weapon);
    XVector3 at = {10.0f, 30.0f, 0.0f};
    // Entries 0 and 2 fly: entry 1 is the first free one.
    rounds[0]->ResetRound(0, at, false, true);
    rounds[2]->ResetRound(0, at, false, true);
    EXPECT_EQ((m_pMan.Get()->*c.get)(), rounds[1]);
    // Entry 1 is taken as well now. These pools do not end a flying round to make room, unlike the
    // mines, and so give null.
    for (BattleRound* p : rounds) p->ResetRound(0, at, false, true);
    EXPECT_EQ((m_pMan.Get()->*c.get)(), nullptr) << "a full pool gives none";
  }
}

TEST_F(WeaponManBattleTest, AFullMinePoolReusesTheMineResetFirst) {
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15);
  // With duds off, a placement with dud 0 is live and draws no random number.
  CommonGameData::GetScheme()->SetDisableMineDuds(true);
  // 32 placements fill the pool exactly, one entry each in pool order, as the x values 1 to 32
  // show.
  for (uint32_t i = 0; i < 32; ++i) {
    XVector3 at = {1.0f + (float)i, 20.0f, 0.0f};
    m_pMan->PlaceMine(at, 0, false);
  }
  EXPECT_EQ(m_pMan->GetNumActiveMines(), 32u);
  for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(mines[i]->GetPosition().x, 1.0f + (float)i) << i;

  // The 33rd mine takes the place of the first one placed: it ends with
  // result 18 and is placed again, live.
  XVector3 at = {50.0f, 20.0f, 0.0f};
  m_pMan->PlaceMine(at, 1, true);
  EXPECT_EQ(mines[0]->GetPosition().x, 50.0f);
  ASSERT_EQ(mines[0]->m_Endings.size(), 1u);
  EXPECT_EQ(mines[0]->m_Endings[0], Round::kResultBattleEnded);
  EXPECT_TRUE(mines[0]->m_bPlaced);
  EXPECT_TRUE(mines[0]->m_bDud);
  EXPECT_TRUE(mines[0]->m_bFlag);
  // One mine ended and one was placed, so the number in use is unchanged.
  EXPECT_EQ(m_pMan->GetNumActiveMines(), 32u);
  for (uint32_t i = 1; i < 32; ++i) EXPECT_TRUE(mines[i]->m_Endings.empty()) << i;

  // The one reset longest ago goes next, wherever it stands in the pool.
  const uint32_t oldest[] = {1, 17, 31};
  for (uint32_t k : oldest) {
    // All the stamps but one are made equal, so only entry k can be the oldest. Entry 31 shows
    // that the search reaches the end of the pool.
    for (BattleRound* p : mines) p->m_uResetStamp = 1000;
    mines[k]->m_uResetStamp = 5;
    XVector3 again = {60.0f + (float)k, 20.0f, 0.0f};
    m_pMan->PlaceMine(again, 2, false);
    EXPECT_EQ(mines[k]->GetPosition().x, 60.0f + (float)k) << k;
    EXPECT_FALSE(mines[k]->m_bDud) << k;
  }
}

TEST_F(WeaponManBattleTest, APlacedMineIsLiftedByItsRadiusTakenOutOfTheActivitiesAndFollowsTheDudRule) {
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15, 1.5f);
  XVector3 at = {10.0f, 20.0f, 0.0f};
  // Dud 2 asks for a live mine without a draw, dud 1 for a dud, and dud 0 leaves it to the random
  // rule tested below.
  m_pMan->PlaceMine(at, 2, false);
  // The point passed in is itself moved, by 0.5 plus the radius: 20 + 0.5 + 1.5 = 22.
  EXPECT_EQ(at.y, 20.0f + 0.5f + 1.5f);
  EXPECT_EQ(mines[0]->GetPosition().y, at.y);
  EXPECT_TRUE(mines[0]->m_bPlaced);
  // The reset may have entered the mine as an activity. A placed mine must end up with none, so
  // the manager's count is 0.
  EXPECT_EQ(mines[0]->GetActivityId(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);

  // Dud 0 draws one number of the logic stream: a dud at 0.97 or more,
  // unless the scheme turns duds off (then nothing is drawn).
  for (bool bNoDuds : {false, true}) {
    CommonGameData::GetScheme()->SetDisableMineDuds(bNoDuds);
    uint32_t duds = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      // The first draw of the seed is looked at in advance, and the stream is then set back so
      // that PlaceMine draws the same number.
      XApp::SSRCreateLogicalState(seed);
      const float r = XApp::SSRLogicalRandFloat();
      XApp::SSRCreateLogicalState(seed);
      XVector3 p = {10.0f, 20.0f, 0.0f};
      m_pMan->PlaceMine(p, 0, false);
      // After 32 placements the pool starts reusing entries, so the mine just placed is found by
      // its highest stamp and not by its index.
      BattleRound* pMine = nullptr;
      for (BattleRound* m : mines)
        if (!pMine || m->m_uResetStamp > pMine->m_uResetStamp) pMine = m;
      EXPECT_EQ(pMine->m_bDud, !bNoDuds && r >= 0.97f) << seed;
      // The stream went on by exactly the draws made.
      const float next = XApp::SSRLogicalRandFloat();
      XApp::SSRCreateLogicalState(seed);
      XApp::SSRLogicalRandFloat();
      const float second = XApp::SSRLogicalRandFloat();
      // With duds allowed one number was used, so the next is the seed's second. With duds off it
      // is still the first.
      EXPECT_EQ(next, bNoDuds ? r : second) << seed;
      duds += pMine->m_bDud ? 1 : 0;
    }
    if (!bNoDuds) {
      // Without this check the loop could pass with no dud seen. At 3 in 100, about 6 of 200 are
      // to be expected.
      EXPECT_GT(duds, 0u) << "some of 200 seeds give a dud";
    }
  }
}

TEST_F(WeaponManBattleTest, ElectromagnetsTakeTheirModeAtTheResetAndReuseTheOldest) {
  std::vector<BattleRound*> magnets = FillRounds(WeaponMan::kPoolElectromagnets, 37, 2.0f);
  ASSERT_EQ(m_pMan->GetMagnetMode(), 1u);
  for (uint32_t i = 0; i < 12; ++i) {
    XVector3 at = {(float)i, 10.0f, 0.0f};
    // True stands for mode 0 and false for mode 1. The manager switches its own mode for the
    // reset, because that is when the round copies it, and then switches back.
    m_pMan->PlaceElectromagnet(at, i % 2 == 0, 30 + i);
    // The lift is the same as a mine's: 10 + 0.5 + the radius of 2.
    EXPECT_EQ(at.y, 12.5f);
    EXPECT_EQ(magnets[i]->m_uMode, i % 2 == 0 ? 0u : 1u) << i;
    EXPECT_EQ(magnets[i]->m_iHitPoints, (int32_t)(30 + i));
    EXPECT_EQ(m_pMan->GetMagnetMode(), 1u) << "the player's mode comes back";
  }
  // Entry 0 was placed first, but a stamp of 0 makes entry 4 the oldest. Reuse therefore goes by
  // time and not by position.
  magnets[4]->m_uResetStamp = 0;
  XVector3 at = {99.0f, 10.0f, 0.0f};
  m_pMan->PlaceElectromagnet(at, true, 7);
  EXPECT_EQ(magnets[4]->GetPosition().x, 99.0f);
  EXPECT_EQ(magnets[4]->m_uMode, 0u);
  ASSERT_EQ(magnets[4]->m_Endings.size(), 1u);
  EXPECT_EQ(magnets[4]->m_Endings[0], Round::kResultBattleEnded);
}

TEST_F(WeaponManBattleTest, SentryGunsAndTargetsReuseTheOneResetFirst) {
  std::vector<BattleBody*> guns = FillBodies(WeaponMan::kPoolSentryGuns, 3.0f);
  for (uint32_t i = 0; i < 8; ++i) {
    XVector3 at = {(float)i, 10.0f, 0.0f};
    // The values differ from gun to gun, with groups from -1 to 6 and hit points from 40 to 47, so
    // a mixed-up argument shows.
    m_pMan->PlaceSentryGun(at, i % 2, (int32_t)i - 1, 40 + i);
    EXPECT_EQ(guns[i]->m_vAt.y, 10.0f) << "a sentry gun stands where it is put";
    EXPECT_EQ(guns[i]->m_uFacing, i % 2);
    EXPECT_EQ(guns[i]->m_iGroup, (int32_t)i - 1);
    EXPECT_EQ(guns[i]->m_iHitPoints, (int32_t)(40 + i));
  }
  guns[6]->m_uStamp = 0;
  // All eight guns are active, so the getter ends the oldest one and hands it out. Placing is a
  // separate step.
  EXPECT_EQ(m_pMan->GetSentryGun(), guns[6]);
  EXPECT_EQ(guns[6]->m_uDeactivations, 1u);

  std::vector<BattleBody*> targets = FillBodies(WeaponMan::kPoolWeaponTargets, 3.0f);
  for (uint32_t i = 0; i < 8; ++i) {
    XVector3 at = {(float)i, 10.0f, 0.0f};
    m_pMan->PlaceTarget(at);
    // Unlike a sentry gun, a target is lifted: 10 + 0.5 + the radius of 3.
    EXPECT_EQ(at.y, 13.5f);
    EXPECT_EQ(targets[i]->m_vAt.y, 13.5f);
    EXPECT_EQ(m_pMan->GetNumActiveWeaponTargets(), i + 1);
  }
  targets[3]->m_uStamp = 0;
  XVector3 at = {77.0f, 10.0f, 0.0f};
  m_pMan->PlaceTarget(at);
  EXPECT_EQ(targets[3]->m_vAt.x, 77.0f);
  EXPECT_EQ(targets[3]->m_uDeactivations, 1u);
  // The ninth target replaced one, so the pool stays at its eight.
  EXPECT_EQ(m_pMan->GetNumActiveWeaponTargets(), 8u);
  m_pMan->RemoveAllTargets();
  EXPECT_EQ(m_pMan->GetNumActiveWeaponTargets(), 0u);
}

// ---- Flames -----------------------------------------------------------------

TEST_F(WeaponManBattleTest, FlamesFanOutEvenlyAroundTheVertical) {
  std::vector<BattleBody*> flames = FillBodies(WeaponMan::kPoolFlames);
  const float f = GameOptions::GetFlameInitialSpeed();
  struct Case {
    uint32_t count;
    // The angles fit a fan of 120 degrees cut into count + 1 steps. Three flames give 120 / 4 =
    // 30, so -30, 0 and 30. Five give 120 / 6 = 20, so -40 to 40.
    std::vector<float> degrees;
  } cases[] = {
      {1, {0.0f}},
      {3, {-30.0f, 0.0f, 30.0f}},
      {5, {-40.0f, -20.0f, 0.0f, 20.0f, 40.0f}},
  };
  const XVector3 base = {3.0f, -2.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Clearing the flag directly frees the entries without raising their deactivation counts,
    // which the last check of this test relies on.
    for (BattleBody* p : flames) p->m_bActive = false;
    m_pMan->SpawnFlames(c.count, XVector3{5.0f, 6.0f, 0.0f}, base, 4);
    for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(flames[i]->m_bActive, i < c.count) << i;
    for (uint32_t i = 0; i < c.count; ++i) {
      // The base velocity is added to each flame's own, so it is taken off before the angle and
      // speed are measured.
      const XVector3 v = {flames[i]->m_vVelocity.x - base.x, flames[i]->m_vVelocity.y - base.y, 0.0f};
      // The angle is 0 straight up and grows towards negative x, hence the minus sign.
      const float degrees = std::atan2(-v.x, v.y) * 180.0f / 3.14159265f;
      EXPECT_NEAR(degrees, c.degrees[i], 0.001f) << i;
      const float s = std::sqrt(v.x * v.x + v.y * v.y);
      // The speed may vary by a tenth either way around the option's value. The small margin
      // allows for rounding.
      EXPECT_GE(s, 0.9f * f - 0.0001f);
      EXPECT_LE(s, 1.1f * f + 0.0001f);
      EXPECT_EQ(flames[i]->m_vAt.x, 5.0f);
      EXPECT_EQ(flames[i]->m_iKind, 4);
    }
  }
  // Thirty burn: the next takes the place of the one created first.
  m_pMan->SpawnFlames(30, XVector3{1.0f, 1.0f, 0.0f}, base, 1);
  // Five flames of the last case were still in use. The 30 took the 25 free entries and then
  // replaced entries 0 to 4, so entry 12 has not been ended yet. Stamp 0 now makes it the oldest.
  flames[12]->m_uStamp = 0;
  m_pMan->SpawnFlames(1, XVector3{8.0f, 8.0f, 0.0f}, base, 2);
  EXPECT_EQ(flames[12]->m_vAt.x, 8.0f);
  EXPECT_EQ(flames[12]->m_iKind, 2);
  EXPECT_EQ(flames[12]->m_uDeactivations, 1u);
}

TEST_F(WeaponManBattleTest, TheServiceTellsTheMinesApartAndListsTheFlamesInUse) {
  WeaponsService& service = WeaponsService::Instance();
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15);
  std::vector<BattleRound*> magnets = FillRounds(WeaponMan::kPoolElectromagnets, 37);
  std::vector<BattleBody*> flames = FillBodies(WeaponMan::kPoolFlames);
  // The mine pool's bodies are the battle mines a creature does not slide
  // out of; nothing else is.
  EXPECT_TRUE(service.IsMineRound(mines.front()));
  EXPECT_TRUE(service.IsMineRound(mines.back()));
  EXPECT_FALSE(service.IsMineRound(magnets.front()));
  EXPECT_FALSE(service.IsMineRound(flames.front()));
  EXPECT_FALSE(service.IsMineRound(nullptr));
  // The flames in use, in pool order, are what a dropped crate keeps clear
  // of; at most the room given.
  float xs[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
  EXPECT_EQ(service.GetDropObstacleFlames(xs, 4), 0u);
  flames[2]->SetPosition(XVector3{20.0f, 5.0f, 0.0f}, false);
  // Flame 7 has a position but is never made active, so its 70 must not appear in the list.
  flames[7]->SetPosition(XVector3{70.0f, 5.0f, 0.0f}, false);
  flames[9]->SetPosition(XVector3{90.0f, 5.0f, 0.0f}, false);
  flames[2]->m_bActive = flames[9]->m_bActive = true;
  ASSERT_EQ(service.GetDropObstacleFlames(xs, 4), 2u);
  EXPECT_EQ(xs[0], 20.0f);
  EXPECT_EQ(xs[1], 90.0f);
  // The values are cleared so that the second call shows it writes no further than the one place
  // it was given.
  xs[0] = xs[1] = -1.0f;
  ASSERT_EQ(service.GetDropObstacleFlames(xs, 1), 1u);
  EXPECT_EQ(xs[0], 20.0f);
  EXPECT_EQ(xs[1], -1.0f);
}

TEST_F(WeaponManBattleTest, TurnsStopAndStartTheFlamesBurningTheLand) {
  std::vector<BattleBody*> flames = FillBodies(WeaponMan::kPoolFlames);
  // None of these flames is in use, and both calls still reach all of them. Burning the land
  // starts when a turn ends and stops when the next one starts.
  m_pMan->TurnEnded();
  for (BattleBody* p : flames) EXPECT_TRUE(p->m_bBurningLand);
  m_pMan->TurnStarted();
  for (BattleBody* p : flames) EXPECT_FALSE(p->m_bBurningLand);
}

// ---- Wake-ups ----------------------------------------------------------------

TEST_F(WeaponManBattleTest, ProddingWakesObjectsWhoseCirclesReachThePoint) {
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15);
  // Mines of radius 1 at x = 10: a prod at x = 0 with radius r reaches
  // them when r + 1 >= 10.
  struct Case {
    bool bInUse;
    bool bAtRest;
    // With r = 8.9 the reach is 8.9 + 1 = 9.9, just short of the mine at distance 10. With 9.0 it
    // touches, and touching counts.
    float r;
    bool bWoken;
    bool bCountCleared;
  } cases[] = {
      {true, true, 9.0f, true, false},   {true, true, 8.9f, false, false},   {true, false, 9.0f, false, true},
      {true, false, 8.0f, false, false}, {false, true, 20.0f, false, false},
  };
  for (const Case& c : cases) {
    BattleRound* p = mines[0];
    XVector3 at = {10.0f, 20.0f, 0.0f};
    // Each case starts from a fresh flight of the same mine, so nothing carries over from the case
    // before.
    p->ResetRound(0, at, false, true);
    p->GetCollisionVolume()->m_fRadius = 1.0f;
    // Only the flight bit is removed. The mine keeps its place and radius, so being out of use is
    // the only reason left to skip it.
    if (!c.bInUse) p->m_uRoundFlags &= ~Round::kInFlight;
    p->SetAtRest(c.bAtRest);
    // Any count above 0 would do. It lets the check below tell a cleared count from an untouched
    // one.
    p->m_uStationaryCount = 7;
    m_pMan->ProdNearbyMines(XVector3{0.0f, 20.0f, 0.0f}, c.r);
    // A mine that was moving is never at rest afterwards, woken or not, so for it only the count
    // shows whether the prod had an effect.
    EXPECT_EQ(!p->IsAtRest(), c.bWoken || !c.bAtRest) << c.r;
    // A moving mine within reach also starts its count again, which puts off its coming to rest.
    EXPECT_EQ(p->m_uStationaryCount, c.bCountCleared || c.bWoken ? 0u : 7u) << c.r;
  }

  // The other pools wake only what is taken and at rest.
  std::vector<BattleBody*> guns = FillBodies(WeaponMan::kPoolSentryGuns, 1.0f);
  std::vector<BattleBody*> targets = FillBodies(WeaponMan::kPoolWeaponTargets, 1.0f);
  for (std::vector<BattleBody*>* pList : {&guns, &targets}) {
    BattleBody* p = (*pList)[2];
    p->SetPosition(10.0f, 20.0f, true);
    for (bool bActive : {false, true}) {
      p->m_bActive = bActive;
      p->SetAtRest(true);
      // Both prods run for either list, as each acts on its own pool. The reach is again 9 + 1 =
      // 10, exactly the distance.
      m_pMan->ProdNearbySentryGuns(XVector3{0.0f, 20.0f, 0.0f}, 9.0f);
      m_pMan->ProdNearbyWeaponTargets(XVector3{0.0f, 20.0f, 0.0f}, 9.0f);
      EXPECT_EQ(p->IsAtRest(), !bActive);
    }
  }
  std::vector<BattleRound*> totems = FillRounds(WeaponMan::kPoolTotems, 26);
  XVector3 at = {10.0f, 20.0f, 0.0f};
  totems[3]->ResetRound(0, at, false, true);
  totems[3]->GetCollisionVolume()->m_fRadius = 1.0f;
  totems[3]->SetAtRest(true);
  m_pMan->ProdNearbyTotems(XVector3{0.0f, 20.0f, 0.0f}, 9.0f);
  EXPECT_FALSE(totems[3]->IsAtRest());
}

// ---- Electromagnetic force ---------------------------------------------------

TEST_F(WeaponManBattleTest, TheCombinedForcePullsOrPushesWithinRangeAndLeavesTheCloseToAttractors) {
  std::vector<BattleRound*> magnets = FillRounds(WeaponMan::kPoolElectromagnets, 37);
  const float range = GameOptions::GetElectromagnetMaxRange();
  // With this constant the force is k x strength / distance squared, which at full strength and
  // the maximum range equals the option's force.
  const float k = range * range * GameOptions::GetElectromagnetForceAtMaxRange();
  struct Case {
    uint32_t mode;
    float strength;
    float distance;
    // Mode 0 pulls towards the magnet, so its force is positive, and mode 1 pushes. A pull ends at
    // a distance of 4 or less, a push does not. The force is capped at 1000, nothing acts beyond
    // the range, and a very small force counts as 0.
    float expectedX;  // the force on x; the magnet lies on +x
  } cases[] = {
      {0, 1.0f, 3.9f, 0.0f},
      {0, 1.0f, 4.0f, 0.0f},
      {0, 1.0f, 10.0f, std::min(k / 100.0f, 1000.0f)},
      {0, 0.5f, 40.0f, k * 0.5f / 1600.0f},
      {1, 1.0f, 40.0f, -k / 1600.0f},
      {1, 1.0f, 0.5f, -1000.0f},
      {1, 1.0f, range + 1.0f, 0.0f},
      {0, 0.000001f, 10.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    XVector3 at = {20.0f + c.distance, 30.0f, 0.0f};
    magnets[5]->ResetRound(0, at, false, true);
    // The mode has to be set after the reset, which overwrites it with the manager's.
    magnets[5]->m_uMode = c.mode;
    magnets[5]->m_fStrength = c.strength;
    // The 9s show that the function writes its result and does not add to what was there.
    XVector3 out = {9.0f, 9.0f, 9.0f};
    m_pMan->GetCombinedElectromagneticForceAtPoint(XVector3{20.0f, 30.0f, 0.0f}, out);
    // The tolerance is relative, so where 0 is expected the force must be exactly 0.
    EXPECT_NEAR(out.x, c.expectedX, std::fabs(c.expectedX) * 1e-5f);
    EXPECT_EQ(out.y, 0.0f);
  }
  // Two magnets either side pulling alike cancel; one that is not in use
  // counts for nothing.
  XVector3 left = {10.0f, 30.0f, 0.0f};
  magnets[7]->ResetRound(0, left, false, true);
  magnets[7]->m_uMode = 0;
  magnets[7]->m_fStrength = 1.0f;
  XVector3 right = {30.0f, 30.0f, 0.0f};
  magnets[5]->ResetRound(0, right, false, true);
  magnets[5]->m_uMode = 0;
  magnets[5]->m_fStrength = 1.0f;
  XVector3 out;
  m_pMan->GetCombinedElectromagneticForceAtPoint(XVector3{20.0f, 30.0f, 0.0f}, out);
  EXPECT_NEAR(out.x, 0.0f, 1e-3f);
  // With the left magnet out of use, the right one's pull at distance 10 is left alone: k / 100,
  // or the cap.
  magnets[7]->DeactivateRound(Round::kResultAtRest);
  m_pMan->GetCombinedElectromagneticForceAtPoint(XVector3{20.0f, 30.0f, 0.0f}, out);
  EXPECT_NEAR(out.x, std::min(k / 100.0f, 1000.0f), 1e-2f);
}

// ---- Placements at game start ------------------------------------------------

TEST_F(WeaponManBattleTest, StartPlacementsFollowTheSchemeAndSkipRandomObjectsInSinglePlayerGames) {
  MakeLand();
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15);
  std::vector<BattleRound*> magnets = FillRounds(WeaponMan::kPoolElectromagnets, 37);
  std::vector<BattleBody*> guns = FillBodies(WeaponMan::kPoolSentryGuns);
  std::vector<BattleBody*> flames = FillBodies(WeaponMan::kPoolFlames);
  // Rounds and bodies tell in different ways that they are in use, so the branch is chosen at
  // compile time by the element type.
  auto inUse = [](const auto& list) {
    uint32_t n = 0;
    for (auto* p : list) {
      if constexpr (std::is_same_v<std::decay_t<decltype(*p)>, BattleRound>)
        n += p->IsInFlight() ? 1 : 0;
      else
        n += p->m_bActive ? 1 : 0;
    }
    return n;
  };
  struct Case {
    // Asked for 5 mines, setting 0 places all 5, setting 2 places 2 and setting 1 none.
    uint8_t disableMines;
    uint32_t numMines;
    // Modes 1 and 7 both leave out the random electromagnets, guns and flames although the scheme
    // allows them. The 3 mines asked for are still placed in mode 1.
    uint32_t singlePlayerMode;
    bool bOthersDisabled;
    uint32_t mines, magnets, guns, flames;
  } cases[] = {
      {0, 5, 0, true, 5, 0, 0, 0},  {2, 5, 0, true, 2, 0, 0, 0},  {1, 5, 0, true, 0, 0, 0, 0},
      {0, 0, 0, false, 0, 2, 2, 4}, {0, 3, 1, false, 3, 0, 0, 0}, {0, 0, 7, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.disableMines << " " << c.numMines << " " << c.singlePlayerMode);
    // The pools are shared by the cases, so everything is taken out of use before the next count.
    for (BattleRound* p : mines) p->DeactivateRound(Round::kResultAtRest);
    for (BattleRound* p : magnets) p->DeactivateRound(Round::kResultAtRest);
    for (BattleBody* p : guns) p->m_bActive = false;
    for (BattleBody* p : flames) p->m_bActive = false;
    CommonGameData::GetScheme()->SetDisableMines(c.disableMines);
    CommonGameData::GetScheme()->SetDisableElectroMagnets(c.bOthersDisabled ? 1 : 0);
    CommonGameData::GetScheme()->SetDisableSentryGuns(c.bOthersDisabled ? 1 : 0);
    CommonGameData::GetScheme()->SetDisableFires(c.bOthersDisabled ? 1 : 0);
    m_pData->SetSinglePlayerMode(c.singlePlayerMode);
    m_pMan->PlaceLandscapeWeapons(c.numMines);
    EXPECT_EQ(inUse(mines), c.mines);
    EXPECT_EQ(inUse(magnets), c.magnets);
    EXPECT_EQ(inUse(guns), c.guns);
    EXPECT_EQ(inUse(flames), c.flames);
    for (BattleBody* p : guns) {
      if (p->m_bActive) {
        // A gun placed at random belongs to no group. Guns from the landscape's records get theirs
        // from the record.
        EXPECT_EQ(p->m_iGroup, -1);
      }
    }
    for (BattleBody* p : flames) {
      if (p->m_bActive) {
        EXPECT_EQ(p->m_iKind, 5);
      }
    }
  }
}

TEST_F(WeaponManBattleTest, TheLandscapesOwnRecordsArePlacedByKindEvenWithMinesDisabled) {
  MakeLand();
  std::vector<BattleRound*> mines = FillRounds(WeaponMan::kPoolMines, 15, 1.0f);
  std::vector<BattleRound*> magnets = FillRounds(WeaponMan::kPoolElectromagnets, 37, 1.0f);
  std::vector<BattleBody*> guns = FillBodies(WeaponMan::kPoolSentryGuns);
  std::vector<BattleBody*> targets = FillBodies(WeaponMan::kPoolWeaponTargets, 1.0f);
  std::vector<BattleBody*> flames = FillBodies(WeaponMan::kPoolFlames);
  // The position is in landscape pixels with y counted from the top. The meaning of the three
  // parameters depends on the kind, and -1 leaves one at its default.
  auto record = [](uint32_t kind, float x, float y, int32_t p1, int32_t p2, int32_t p3) {
    CommonGameData::ObjectPlacement r;
    r.m_nKind = kind;
    r.m_fX = x;
    r.m_fY = y;
    r.m_nParam[0] = p1;
    r.m_nParam[1] = p2;
    r.m_nParam[2] = p3;
    return r;
  };
  const std::vector<CommonGameData::ObjectPlacement> records = {
      record(5, 20, 150, -1, 1000000, -1), record(3, 100, 150, 1, -1, -1), record(0, 10, 10, -1, -1, -1),
      record(5, 200, 150, 2, 3, -1),       record(6, 300, 150, 1, -1, -1), record(6, 310, 150, -1, 12, -1),
      record(7, 400, 150, -1, 0, -1),      record(7, 410, 150, 3, 1, 66),  record(8, 450, 150, -1, -1, -1),
  };
  CommonGameData::SetNumObjectPlacements((uint32_t)records.size());
  for (uint32_t i = 0; i < records.size(); ++i) CommonGameData::SetObjectPlacement(i, &records[i]);
  // Mines are turned off and the game is single player, so none of the 5 mines asked for nor any
  // random object is placed. What is found below comes from the records.
  CommonGameData::GetScheme()->SetDisableMines(1);
  m_pData->SetSinglePlayerMode(1);
  m_pMan->PlaceLandscapeWeapons(5);

  // Turns the pixel row into a world height: (256 - 150) x 0.24 = 25.44.
  const float y = (256.0f - 150.0f) * kUnit;
  EXPECT_EQ(m_pMan->GetNumActiveMines(), 1u);
  EXPECT_EQ(mines[0]->GetPosition().x, 100.0f * kUnit);
  // The lift is 0.5 plus the radius of 1, as for any placed mine.
  EXPECT_EQ(mines[0]->GetPosition().y, y + 1.5f);
  EXPECT_TRUE(mines[0]->m_bDud);
  EXPECT_FALSE(mines[0]->m_bFlag);
  // Parameter 1 gave mode 0 and -1 gave mode 1. Hit points of -1 fall back to the option, while 12
  // is taken as it stands.
  EXPECT_EQ(magnets[0]->m_uMode, 0u);
  EXPECT_EQ(magnets[0]->m_iHitPoints, (int32_t)GameOptions::GetElectromagnetInitialHealth());
  EXPECT_EQ(magnets[1]->m_uMode, 1u);
  EXPECT_EQ(magnets[1]->m_iHitPoints, 12);
  // The record with -1, 0, -1 faces 1 in group 0 with the option's health. The one with 3, 1, 66
  // faces 0 in group 2 with 66 hit points.
  EXPECT_EQ(guns[0]->m_uFacing, 1u);
  EXPECT_EQ(guns[0]->m_iGroup, 0);
  EXPECT_EQ(guns[0]->m_iHitPoints, (int32_t)GameOptions::GetSentryGunInitialHealth());
  EXPECT_EQ(guns[0]->m_vAt.y, y);
  EXPECT_EQ(guns[1]->m_uFacing, 0u);
  EXPECT_EQ(guns[1]->m_iGroup, 2);
  EXPECT_EQ(guns[1]->m_iHitPoints, 66);
  EXPECT_EQ(targets[0]->m_vAt.x, 450.0f * kUnit);
  EXPECT_EQ(targets[0]->m_vAt.y, y + 1.5f);
  // The first flame record's huge count burns each of the 30 flames once
  // (kind 0); the second's three flames of kind 2 take the places of the
  // three created first.
  for (uint32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(flames[i]->m_iKind, i < 3 ? 2 : 0) << i;
    EXPECT_EQ(flames[i]->m_vAt.x, (i < 3 ? 200.0f : 20.0f) * kUnit) << i;
    EXPECT_EQ(flames[i]->m_vAt.y, y) << "flames are not lifted";
  }
}

// ---- Armageddon ------------------------------------------------------------------

TEST_F(WeaponManBattleTest, ArmageddonDropsOneMeteorPerDelayOntoTheLandAndKeepsOneActivity) {
  MakeLand();
  std::vector<BattleRound*> meteors = FillRounds(WeaponMan::kPoolArmageddon, 35);
  m_pMan->StartArmageddon(1000);
  const int32_t first = m_pMan->GetArmageddonActivity();
  EXPECT_GE(first, 0);
  m_pMan->StartArmageddon(1000);
  EXPECT_EQ(m_pActivities->GetCount(), 1u) << "a second start keeps one activity";
  // The second start gives up the first activity and takes a new one, so the id changes while the
  // count stays 1.
  EXPECT_NE(m_pMan->GetArmageddonActivity(), first);
  const uint32_t total = GameOptions::GetNumArmageddonMeteors();
  ASSERT_GT(total, 4u);
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), total);
  // The first meteor is due 2000 after the start at 1000.
  EXPECT_EQ(m_pMan->GetNextMeteorTime(), 3000u);

  m_pMan->LogicUpdate(2992);
  for (BattleRound* p : meteors) EXPECT_FALSE(p->IsInFlight());
  // The meteor aims at x = r x the width, r the next draw.
  const BaseLandscape& land = m_pLand->GetLandscape();
  // The stream's state is saved around the look ahead, so the manager draws this same number for
  // its aim.
  const XRandom::State_t saved = XApp::SSRGetLogicalState();
  const float aimX = XApp::SSRLogicalRandFloat() * land.GetWorldWidth();
  XApp::SSRSetLogicalState(saved);
  m_pMan->LogicUpdate(3008);
  EXPECT_TRUE(meteors[0]->IsInFlight());
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), total - 1);
  // The delay counts from the update that dropped the meteor, 3008, and not from the time it was
  // due, 3000.
  EXPECT_EQ(m_pMan->GetNextMeteorTime(), 3008 + GameOptions::GetArmageddonMeteorDelay());
  ASSERT_NE(m_pMan->GetWeapon(), nullptr);
  EXPECT_EQ(m_pMan->GetWeapon()->GetRoundsInFlight(), 1);
  const XVector3 v = meteors[0]->GetVelocity();
  const float speed = GameOptions::GetArmageddonMeteorSpeed();
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), speed, speed * 1e-5f);
  EXPECT_LT(v.y, 0.0f);
  // The sine of 30 degrees is 0.5, so the sideways part is at most half the speed.
  EXPECT_LE(std::fabs(v.x), 0.5f * speed + 0.001f) << "within 30 degrees of the vertical";
  // Falling under the default gravity from 100 above the top it meets the
  // ground where it aimed.
  const XVector3 s = meteors[0]->GetPosition();
  const float top = land.GetWorldHeight() + 100.0f;
  EXPECT_EQ(s.y, top);
  const float ground = (256.0f - kGroundRow) * kUnit;
  const float g = 200.0f;
  // The time t solves top + v.y x t - g x t x t / 2 = ground. Here v.y is negative and the drop is
  // 161.44 - 13.44 = 148 units.
  const float fall = (v.y + std::sqrt(v.y * v.y + 2.0f * g * (top - ground))) / g;
  // The margin of 0.2 is less than one pixel of 0.24 units.
  EXPECT_NEAR(s.x + v.x * fall, aimX, 0.2f);

  // With every meteor round flying the shower waits without shortening.
  for (BattleRound* p : meteors) {
    XVector3 at = {1.0f, 90.0f, 0.0f};
    p->ResetRound(0, at, false, true);
  }
  // 9000 is passed with no round free, so the drop is put off and the number left does not change.
  m_pMan->LogicUpdate(9000);
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), total - 1);
  for (BattleRound* p : meteors) p->DeactivateRound(Round::kResultAtRest);

  uint32_t now = 9000;
  // The time limit keeps a shower that never ends from hanging the test. The checks after the loop
  // then fail instead.
  while (m_pMan->GetMeteorsLeft() > 0 && now < 100000) {
    now += 16;
    m_pMan->LogicUpdate(now);
    // Each meteor ends in the step it starts, so a free round is there for the next one.
    for (BattleRound* p : meteors)
      if (p->IsInFlight()) p->DeactivateRound(Round::kResultImpact);
  }
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), 0u);
  EXPECT_EQ(m_pMan->GetNextMeteorTime(), 0u);
  // The shower gives its activity back only when no meteor is left and none is flying.
  EXPECT_EQ(m_pMan->GetArmageddonActivity(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(WeaponManBattleTest, AShowerOfNoMeteorsOrWithoutMeteorRoundsEnds) {
  // The option's count is read at the start; a shower of none would hold
  // its activity for ever.
  struct Case {
    uint32_t meteors;
    bool bRunning;
  } cases[] = {{0, false}, {3, true}};
  for (const Case& c : cases) {
    SetMeteorOption(c.meteors);
    m_pMan->StartArmageddon(0);
    // Even a shower of none reports its count, but it must not keep an activity.
    EXPECT_EQ(m_pMan->GetMeteorsLeft(), c.meteors);
    EXPECT_EQ(m_pActivities->GetCount(), c.bRunning ? 1u : 0u);
    EXPECT_EQ(m_pMan->GetArmageddonActivity() >= 0, c.bRunning);
    // Ends the running shower of 3, so that nothing is carried into the rest of the test.
    m_pMan->EndArmageddon();
  }
  // The options are static, so the changed meteor count would otherwise stay in force.
  GameOptions::Reset();

  // Without any meteor round (none in the pool) the shower ends at its
  // first drop instead of holding the turn.
  m_pMan->EmptyPool(WeaponMan::kPoolArmageddon);
  m_pMan->StartArmageddon(0);
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
  // The start was at 0, so 2000 is exactly when the first drop is due and the empty pool is
  // noticed.
  golftest::Quiet([&] { m_pMan->LogicUpdate(2000); });
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

// ---- Snapshot ------------------------------------------------------------------------

TEST_F(WeaponManBattleTest, AShowerInTheSnapshotGoesOnAfterTheRestore) {
  MakeLand();
  std::vector<BattleRound*> meteors = FillRounds(WeaponMan::kPoolArmageddon, 35);
  m_pMan->StartArmageddon(100);
  std::vector<uint8_t> bytes(m_pMan->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  // The size announced and the size written must agree, since the buffer holds no more than
  // GetDataSize asked for.
  ASSERT_EQ(m_pMan->SnapshotTo(out), bytes.size());
  const uint32_t left = m_pMan->GetMeteorsLeft();
  const int32_t activity = m_pMan->GetArmageddonActivity();
  // The shower is really ended here, so the count, time and activity found later can only come
  // from the snapshot.
  m_pMan->EndArmageddon();
  SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
  m_pMan->RestoreFrom(in);
  ASSERT_FALSE(in.IsFailed());
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), left);
  // The time is stored as it was: the start at 100 plus 2000.
  EXPECT_EQ(m_pMan->GetNextMeteorTime(), 2100u);
  EXPECT_EQ(m_pMan->GetArmageddonActivity(), activity);
  // The restored shower has to go on dropping as well, so the update is run at the exact time due.
  m_pMan->LogicUpdate(2100);
  EXPECT_TRUE(meteors[0]->IsInFlight());
  EXPECT_EQ(m_pMan->GetMeteorsLeft(), left - 1);
}

TEST_F(WeaponManBattleTest, TheSuperSheepCountsOnlyWhileItIsTheActiveRound) {
  ZymPtr<BattleRound> pSheep(ZymCreate<BattleRound>());
  pSheep->Initialize();
  pSheep->m_pWeaponData = m_pMan->GetWeaponData(16);
  m_pMan->Single(10, pSheep.Get());
  // The sheep is in no pool that FillRounds filled, so it is added here for TearDown to clean up.
  m_Rounds.push_back(pSheep);
  m_Objects.m_bSuperSheep = true;
  // The fake already reports a flying sheep, but the round is not in flight. The manager needs
  // both, as the last check shows from the other side.
  EXPECT_FALSE(m_pMan->IsSuperSheepActive());
  XVector3 at = {5.0f, 50.0f, 0.0f};
  pSheep->ResetRound(0, at, false, false);
  EXPECT_TRUE(m_pMan->IsSuperSheepActive());
  m_Objects.m_bSuperSheep = false;
  EXPECT_FALSE(m_pMan->IsSuperSheepActive());
}

}  // namespace
