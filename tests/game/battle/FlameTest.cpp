// The flames: their hurting contacts (at most one a second, dead on the
// third), the bodies they wake but never hurt, their lifetime in turns,
// their death in water, an explosion's fling capped at "FlameMaxSpeed",
// the land burning and its activity, the weapon manager's pool through the
// battle objects' service, and the flame's snapshot record.
#include <cmath>

#include "BattleWorldTestSupport.h"
#include "battle/BattleObjectsService.h"
#include "battle/Flame.h"
#include "core/GameOptions.h"

namespace {

using battleworld::Block;

class FlameTest : public battleworld::BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    m_pFlame = ZymCreate<Flame>();
    vistest::Logged([&] { m_pFlame->Initialize(); });
  }
  void TearDown() override {
    m_pFlame->CleanUp();
    m_pFlame = nullptr;
    BattleWorld::TearDown();
  }
  // A flame thrown at the point with no speed, stepped until it settles.
  void Settle(const XVector3& at, int32_t lifetime = 5) {
    m_pFlame->CreateFlame(at, XVector3{0.0f, 0.0f, 0.0f}, lifetime);
    for (uint32_t i = 0; i < 400 && m_pFlame->GetState() != Flame::FLAME_SETTLED; ++i) {
      Step();
    }
    ASSERT_EQ(m_pFlame->GetState(), Flame::FLAME_SETTLED);
  }
  void Step() {
    m_uTime += 16;
    vistest::Logged([&] { m_pFlame->LogicUpdate(m_uTime); });
  }
  float Speed() const {
    const XVector3& v = m_pFlame->GetVelocity();
    return std::sqrt(v.x * v.x + v.y * v.y);
  }

  ZymPtr<Flame> m_pFlame;
  uint32_t m_uTime = 100000;
};

TEST_F(FlameTest, HurtsANeighbourAtMostOnceASecondAndDiesOnItsThirdHurt) {
  Settle(XVector3{20.0f, GroundTop() + 2.0f, 0.0f});
  ZymPtr<Block> pCrate = ZymCreate<Block>();
  pCrate->Place(0x8, XVector3{21.0f, GroundTop() + 2.0f, 0.0f});
  std::vector<uint32_t> hurtAt;
  int32_t last = pCrate->m_iPendingDamage;
  for (uint32_t i = 0; i < 400 && m_pFlame->IsAlive(); ++i) {
    Step();
    if (pCrate->m_iPendingDamage != last) {
      EXPECT_EQ(pCrate->m_iPendingDamage - last, (int32_t)GameOptions::GetFlameObjectDamage());
      hurtAt.push_back(m_uTime);
      last = pCrate->m_iPendingDamage;
    }
  }
  ASSERT_EQ(hurtAt.size(), 3u);
  EXPECT_GE(hurtAt[1] - hurtAt[0], 1000u);
  EXPECT_GE(hurtAt[2] - hurtAt[1], 1000u);
  // Dead at the third hurt: parked, volume off, no state, nothing more.
  EXPECT_FALSE(m_pFlame->IsAlive());
  EXPECT_EQ(m_pFlame->GetState(), Flame::FLAME_NONE);
  EXPECT_EQ(m_pFlame->GetPosition().x, Flame::kParkedAt);
  EXPECT_EQ(m_pFlame->GetCollisionVolume()->m_uFlags & CollisionVolume::kEnabled, 0u);
  for (uint32_t i = 0; i < 100; ++i) Step();
  EXPECT_EQ(pCrate->m_iPendingDamage, last);
  pCrate->CleanUp();
}

TEST_F(FlameTest, WakesButNeverHurtsAGravestoneAndIgnoresOtherClasses) {
  Settle(XVector3{20.0f, GroundTop() + 2.0f, 0.0f});
  struct Case {
    uint32_t m_uClass;
    bool m_bWoken;
  };
  const Case cases[] = {{0x20, true}, {0x4, false}, {0x8000, false}};
  for (const Case& c : cases) {
    ZymPtr<Block> pBody = ZymCreate<Block>();
    pBody->Place(c.m_uClass, XVector3{21.0f, GroundTop() + 2.0f, 0.0f});
    m_pFlame->m_NextObjectCheck = 0;
    Step();
    EXPECT_EQ(!pBody->IsAtRest(), c.m_bWoken) << "class " << c.m_uClass;
    EXPECT_EQ(pBody->m_iPendingDamage, 0) << "class " << c.m_uClass;
    EXPECT_EQ(m_pFlame->m_HitsLeft, Flame::kHits) << "class " << c.m_uClass;
    pBody->CleanUp();
  }
}

TEST_F(FlameTest, ThrowsACreatureUpAndAwayAndCountsTheHurt) {
  Plob* pPlob = Standing(21.0f, Plob::Idle);
  ASSERT_NE(pPlob, nullptr);
  Settle(XVector3{20.0f, GroundTop() + 1.0f, 0.0f});
  m_pFlame->m_NextObjectCheck = 0;
  pPlob->SetPosition(21.0f, StandingY(), true);
  pPlob->SetVelocity(0.0f, 0.0f, false);
  Step();
  const float push = GameOptions::GetFlameObjectPush();
  // Facing left (0) and still: thrown towards +x.
  EXPECT_FLOAT_EQ(pPlob->GetVelocity().x, 0.34f * push);
  EXPECT_FLOAT_EQ(pPlob->GetVelocity().y, 0.94f * push);
  // The creature's damage is its own to book; the flame counts the hurt.
  EXPECT_EQ(m_pFlame->m_HitsLeft, Flame::kHits - 1);
}

TEST_F(FlameTest, DiesAtTheStartOfItsUpdateOnceItsLifetimeInTurnsIsOver) {
  m_pTurn->m_uTurnCounter = 7;
  Settle(XVector3{20.0f, GroundTop() + 2.0f, 0.0f}, 2);
  EXPECT_EQ(m_pFlame->m_ExpiryTurn, 9u);
  m_pTurn->m_uTurnCounter = 8;
  Step();
  EXPECT_TRUE(m_pFlame->IsAlive());
  m_pTurn->m_uTurnCounter = 9;
  Step();
  EXPECT_FALSE(m_pFlame->IsAlive());
  EXPECT_EQ(m_pFlame->GetPosition().x, Flame::kParkedAt);
}

TEST_F(FlameTest, AFlameBelowTheWaterDiesAtOnce) {
  m_pFlame->CreateFlame(InTheAir(), XVector3{0.0f, 0.0f, 0.0f}, 5);
  Step();
  ASSERT_TRUE(m_pFlame->IsAlive());
  m_Water.Flood(InTheAir().y + 10.0f);
  Step();
  EXPECT_FALSE(m_pFlame->IsAlive());
  EXPECT_EQ(m_pFlame->m_Activity, -1);
}

TEST_F(FlameTest, AnExplosionFlingsASettledFlameNoFasterThanTheCap) {
  Settle(XVector3{20.0f, GroundTop() + 2.0f, 0.0f});
  const float cap = GameOptions::GetFlameMaxSpeed();
  struct Case {
    XVector3 m_vPush;
    XVector3 m_vExpected;
  };
  const Case cases[] = {
      {{3.0f * cap, 4.0f * cap, 0.0f}, {0.6f * cap, 0.8f * cap, 0.0f}},
      {{0.0f, 10.0f * cap, 0.0f}, {0.0f, cap, 0.0f}},
      {{3.0f, 4.0f, 0.0f}, {3.0f, 4.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    m_pFlame->SetVelocity(0.0f, 0.0f, false);
    m_pFlame->ChangeState(Flame::FLAME_SETTLED);
    BattleObjectsService::Instance().BlastFlame(m_pFlame.Get(), c.m_vPush);
    EXPECT_EQ(m_pFlame->GetState(), Flame::FLAME_FLYING);
    EXPECT_NEAR(m_pFlame->GetVelocity().x, c.m_vExpected.x, 1e-3f);
    EXPECT_NEAR(m_pFlame->GetVelocity().y, c.m_vExpected.y, 1e-3f);
    EXPECT_LE(Speed(), cap * 1.0001f);
    EXPECT_FLOAT_EQ(m_pFlame->m_fGravityFactor, Flame::kFlyingGravity);
  }
  // Something that is not a flame is left alone.
  ZymPtr<Block> pCrate = ZymCreate<Block>();
  pCrate->Place(0x800, XVector3{60.0f, 40.0f, 0.0f});
  BattleObjectsService::Instance().BlastFlame(pCrate.Get(), XVector3{100.0f, 0.0f, 0.0f});
  EXPECT_TRUE(pCrate->m_Impulses.empty());
  pCrate->CleanUp();
}

TEST_F(FlameTest, SinksOnlyWhileTheLandBurnsAndHoldsTheTurnMeanwhile) {
  Settle(XVector3{20.0f, GroundTop() + 2.0f, 0.0f});
  // Between turn-end burns: no sinking, no activity.
  const XVector3 rest = m_pFlame->GetPosition();
  for (uint32_t i = 0; i < 20; ++i) Step();
  EXPECT_EQ(m_pFlame->GetPosition().y, rest.y);
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_EQ(m_pFlame->m_Activity, -1);
  // The turn's end: the flame burns for "FlameLandBurnTime", sinking.
  m_pFlame->StartBurningLand();
  EXPECT_NE(m_pFlame->m_Activity, -1);
  m_pFlame->m_BurnEndTime = m_uTime + GameOptions::GetFlameLandBurnTime();
  m_pFlame->m_NextBurnTime = m_uTime;
  Step();
  EXPECT_FLOAT_EQ(m_pFlame->GetVelocity().y, -15.0f);
  // Stopping the burn (the next turn's start) stops the sinking and frees
  // the turn.
  m_pFlame->StopBurningLand();
  EXPECT_EQ(m_pFlame->m_BurnEndTime, 0u);
  EXPECT_EQ(Speed(), 0.0f);
  EXPECT_EQ(m_pFlame->m_Activity, -1);
}

TEST_F(FlameTest, TheWeaponManagersPoolThrowsReusesAndBurnsOnlyLiveFlames) {
  XVector3 at = {20.0f, GroundTop() + 10.0f, 0.0f};
  m_pWeapons->SpawnFlames(3, at, XVector3{0.0f, 0.0f, 0.0f}, 2);
  uint32_t alive = 0;
  for (uint32_t i = 0; i < WeaponMan::kPools[WeaponMan::kPoolFlames].m_uCount; ++i) {
    TaskObject* p = m_pWeapons->GetPoolObject(WeaponMan::kPoolFlames, i);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->GetClass()->IsA(&Flame::c_class));
    Flame* pFlame = static_cast<Flame*>(p);
    if (pFlame->IsAlive()) {
      ++alive;
      EXPECT_EQ(pFlame->GetState(), Flame::FLAME_FLYING);
      EXPECT_EQ(pFlame->m_ExpiryTurn, m_pTurn->m_uTurnCounter + 2);
      EXPECT_GT(pFlame->GetVelocity().y, 0.0f);
    }
  }
  EXPECT_EQ(alive, 3u);
  // Every flame's activity is dropped at the turn's start; at its end only
  // the live ones burn and hold the turn (a dead one would hold it for
  // ever, being suspended).
  m_pWeapons->TurnStarted();
  EXPECT_EQ(Activities(3), 0u);
  m_pWeapons->TurnEnded();
  EXPECT_EQ(Activities(3), 3u);
  m_pWeapons->TurnStarted();
  EXPECT_EQ(Activities(3), 0u);
  // More than the pool holds: the oldest are reused, 30 stay alive.
  m_pWeapons->SpawnFlames(40, at, XVector3{0.0f, 0.0f, 0.0f}, 2);
  alive = 0;
  for (uint32_t i = 0; i < WeaponMan::kPools[WeaponMan::kPoolFlames].m_uCount; ++i)
    alive += static_cast<Flame*>(m_pWeapons->GetPoolObject(WeaponMan::kPoolFlames, i))->IsAlive() ? 1 : 0;
  EXPECT_EQ(alive, WeaponMan::kPools[WeaponMan::kPoolFlames].m_uCount);
}

TEST_F(FlameTest, TheSnapshotRecordIsByteExactAndABadOneIsRefused) {
  m_pFlame->CreateFlame(InTheAir(), XVector3{1.0f, 2.0f, 0.0f}, 4);
  m_pFlame->m_NextDamageTime = 0x11223344;
  m_pFlame->m_HitsLeft = 2;
  const std::vector<uint8_t> bytes = battleworld::Snapshot(*m_pFlame);
  ASSERT_EQ(bytes.size(), 177u);
  EXPECT_EQ(m_pFlame->GetDataSize(), 177u);
  EXPECT_EQ(battleworld::U32At(bytes, 0), (uint32_t)Flame::FLAME_FLYING);
  EXPECT_EQ(battleworld::U32At(bytes, 4), m_pFlame->m_ExpiryTurn);
  EXPECT_EQ(battleworld::U32At(bytes, 12), (uint32_t)m_pFlame->m_Activity);
  EXPECT_EQ(battleworld::U32At(bytes, 20), 0x11223344u);
  EXPECT_EQ(battleworld::U32At(bytes, 32), 2u);
  EXPECT_EQ(battleworld::U32At(bytes, 36), Flame::kAlive);
  // A restore into a fresh flame gives the same record.
  ZymPtr<Flame> pCopy = ZymCreate<Flame>();
  vistest::Logged([&] { pCopy->Initialize(); });
  ASSERT_TRUE(battleworld::Restore(*pCopy, bytes));
  EXPECT_EQ(battleworld::Snapshot(*pCopy), bytes);
  struct Bad {
    size_t m_at;
    uint32_t m_value;
  };
  const Bad bad[] = {
      {0, 3},
      {0, 0xFFFFFFFFu},  // no such state
      {36, 3},
      {36, 0},  // a bit besides the alive one; alive but no state
      {32, 4},
      {32, 0xFFFFFFFFu},  // hits left outside 0 to 3
      {12, 0xFFFFFFFEu},  // an activity below none
  };
  for (const Bad& b : bad) {
    std::vector<uint8_t> broken = bytes;
    battleworld::PutU32At(broken, b.m_at, b.m_value);
    bool bRestored = true;
    vistest::Logged([&] { bRestored = battleworld::Restore(*pCopy, broken); });
    EXPECT_FALSE(bRestored) << "offset " << b.m_at << " value " << b.m_value;
  }
  std::vector<uint8_t> shortRecord(bytes.begin(), bytes.begin() + 100);
  bool bRestored = true;
  vistest::Logged([&] { bRestored = battleworld::Restore(*pCopy, shortRecord); });
  EXPECT_FALSE(bRestored);
  EXPECT_EQ(battleworld::Snapshot(*pCopy), bytes);
  pCopy->CleanUp();
}

}  // namespace
