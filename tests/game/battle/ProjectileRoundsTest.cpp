// The battle's projectile rounds as the weapon manager pools them: each
// place holds its class bound to its weapon record with the right record
// size; which resets keep the landing comment of the pooled round; the
// explosion pictures by the side in play; the fuse countdown the napalm
// strike never shows; the petrol bomb's silent explosion; and the snapshot
// blocks of the banana and cluster bombs.
#include <cstring>
#include <string>
#include <vector>

#include "BattleRoundTestSupport.h"
#include "battle/AirStrikeRound.h"
#include "battle/ArmageddonRound.h"
#include "battle/BananaRound.h"
#include "battle/BazookaRound.h"
#include "battle/ClusterRound.h"
#include "battle/DynamiteRound.h"
#include "battle/GasStrikeRound.h"
#include "battle/GrenadeRound.h"
#include "battle/NapalmStrikeRound.h"
#include "battle/PetrolBombRound.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

namespace {

using battletest::BattleRoundFixture;
using vistest::Logged;

class ProjectileRoundsTest : public BattleRoundFixture {
 protected:
  std::vector<uint8_t> Snapshot(ProjectileRound& r) {
    std::vector<uint8_t> bytes(r.GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(r.SnapshotTo(out), bytes.size());
    return bytes;
  }
};

struct PoolCase {
  int32_t m_iWeapon;
  const ZymClass* m_pClass;
  uint32_t m_uCount;
  uint32_t m_uDataSize;
};

TEST_F(ProjectileRoundsTest, EveryPlaceHoldsItsClassBoundToItsRecord) {
  const PoolCase cases[] = {
      {6, &AirStrikeRound::c_class, 5, 209},     {35, &ArmageddonRound::c_class, 4, 209},
      {4, &BananaRound::c_class, 8, 213},        {0, &BazookaRound::c_class, 1, 209},
      {3, &ClusterRound::c_class, 8, 213},       {5, &DynamiteRound::c_class, 1, 209},
      {25, &GasStrikeRound::c_class, 5, 209},    {2, &GrenadeRound::c_class, 1, 209},
      {36, &NapalmStrikeRound::c_class, 5, 209}, {33, &PetrolBombRound::c_class, 1, 209},
  };
  for (const PoolCase& c : cases) {
    SCOPED_TRACE(c.m_iWeapon);
    std::vector<Round*> seen;
    for (uint32_t i = 0; i < c.m_uCount; ++i) {
      Round* p = m_pMan->GetRoundOfWeapon(c.m_iWeapon, (int32_t)i);
      ASSERT_NE(p, nullptr) << "place " << i;
      EXPECT_TRUE(p->GetClass()->IsA(c.m_pClass));
      EXPECT_EQ(p->GetWeaponId(), c.m_iWeapon);
      EXPECT_EQ(p->GetWeaponData(), m_pMan->GetWeaponData(c.m_iWeapon));
      EXPECT_EQ(p->GetDataSize(), c.m_uDataSize);
      EXPECT_FALSE(p->IsInFlight());
      for (Round* q : seen) EXPECT_NE(p, q);
      seen.push_back(p);
    }
  }
  // The pool getters hand out the first round at rest of their own pool.
  struct Getter {
    Round* (WeaponMan::*m_pGet)();
    const ZymClass* m_pClass;
  };
  const Getter getters[] = {
      {&WeaponMan::GetBananaRound, &BananaRound::c_class},
      {&WeaponMan::GetClusterRound, &ClusterRound::c_class},
      {&WeaponMan::GetAirStrikeRound, &AirStrikeRound::c_class},
      {&WeaponMan::GetGasStrikeRound, &GasStrikeRound::c_class},
      {&WeaponMan::GetNapalmStrikeRound, &NapalmStrikeRound::c_class},
  };
  for (const Getter& g : getters) {
    Round* pFirst = (m_pMan.Get()->*g.m_pGet)();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->GetClass()->IsA(g.m_pClass));
    LaunchStill(*pFirst, XVector3{50.0f, 60.0f, 0.0f});
    Round* pSecond = (m_pMan.Get()->*g.m_pGet)();
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pSecond, pFirst);
    EXPECT_TRUE(pSecond->GetClass()->IsA(g.m_pClass));
  }
}

TEST_F(ProjectileRoundsTest, OnlyTheRocketTheStrikeBombAndTheGrenadeKeepTheLandingCommentAcrossShots) {
  struct Case {
    int32_t m_iWeapon;
    bool m_bKeeps;
  };
  const Case cases[] = {{0, true},  {6, true},  {2, true},   {35, false}, {4, false},
                        {3, false}, {5, false}, {25, false}, {36, false}, {33, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iWeapon);
    ProjectileRound* p = RoundOf(c.m_iWeapon);
    ASSERT_NE(p, nullptr);
    p->m_uSpeechSaid = 1;
    LaunchStill(*p, XVector3{50.0f, 60.0f, 0.0f});
    EXPECT_TRUE(p->IsInFlight());
    EXPECT_EQ(p->m_uSpeechSaid, c.m_bKeeps ? 1u : 0u);
  }
}

TEST_F(ProjectileRoundsTest, ExplosionPicturesFollowTheSideInPlayAtTheResetOrTheNapalmBlast) {
  MakeTeams({1, 2, 0, 7});
  struct Case {
    int32_t m_iWeapon;
    const char* m_pPictures[4];  // dark, light, neither, unknown side
  };
  const Case cases[] = {
      {6, {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"}},
      {0, {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"}},
      {5, {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"}},
      {2, {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"}},
      {33, {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"}},
      {3, {"ExplosionsSmallDark", "ExplosionsSmallLight", "ExplosionsSmall", "ExplosionsSmall"}},
      {4, {"ExplosionsBanana", "ExplosionsBanana", "ExplosionsBanana", "ExplosionsBanana"}},
      {35, {"Explosions", "Explosions", "Explosions", "Explosions"}},
      {25, {"ExplosionsGas", "ExplosionsGas", "ExplosionsGas", "ExplosionsGas"}},
  };
  for (const Case& c : cases) {
    for (uint32_t team = 0; team < 4; ++team) {
      SCOPED_TRACE(testing::Message() << "weapon " << c.m_iWeapon << " team " << team);
      CommonGameData::SetCurrentTeam(team);
      ProjectileRound* p = RoundOf(c.m_iWeapon);
      ASSERT_NE(p, nullptr);
      LaunchStill(*p, XVector3{50.0f, 60.0f, 0.0f});
      EXPECT_STREQ(p->m_ExplosionMesh->GetName(), c.m_pPictures[team]);
      // A later change of side leaves the picture of this flight.
      CommonGameData::SetCurrentTeam((team + 1) % 4);
      Logged([&] { p->Explode(); });
      EXPECT_STREQ(p->m_ExplosionMesh->GetName(), c.m_pPictures[team]);
      p->DeactivateRound(Round::kResultBattleEnded);
    }
  }
  // The napalm strike chooses when it bursts.
  ProjectileRound* pNapalm = RoundOf(36);
  ASSERT_NE(pNapalm, nullptr);
  const char* const napalm[4] = {"ExplosionsDark", "ExplosionsLight", "Explosions", "Explosions"};
  for (uint32_t team = 0; team < 4; ++team) {
    SCOPED_TRACE(team);
    CommonGameData::SetCurrentTeam((team + 1) % 4);
    LaunchStill(*pNapalm, XVector3{50.0f, 60.0f, 0.0f});
    CommonGameData::SetCurrentTeam(team);
    Logged([&] { pNapalm->Explode(); });
    EXPECT_STREQ(pNapalm->m_ExplosionMesh->GetName(), napalm[team]);
    pNapalm->DeactivateRound(Round::kResultBattleEnded);
  }
}

TEST_F(ProjectileRoundsTest, TheNapalmStrikeShowsNoFuseCountdown) {
  struct Case {
    int32_t m_iWeapon;
    bool m_bShown;
  };
  // The grenade has a fuse and shows it; the napalm strike is given one
  // here and still does not.
  const Case cases[] = {{2, true}, {36, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iWeapon);
    ProjectileRound* p = RoundOf(c.m_iWeapon);
    ASSERT_NE(p, nullptr);
    WeaponData& w = *m_pMan->GetWeaponData(c.m_iWeapon);
    w.m_round.fFuseTime = 3.0f;
    m_pMan->HideNumberSprites();
    LaunchStill(*p, XVector3{50.0f, 60.0f, 0.0f});
    Run(*p, 16, 32);
    EXPECT_TRUE(p->IsInFlight());
    EXPECT_EQ(m_pMan->AreNumberSpritesShown(), c.m_bShown);
  }
}

TEST_F(ProjectileRoundsTest, ThePetrolBombBurstsWithoutAnExplosionSound) {
  struct Case {
    int32_t m_iWeapon;
    uint32_t m_uSounds;
  };
  const Case cases[] = {{33, 0}, {2, 1}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_iWeapon);
    ProjectileRound* p = RoundOf(c.m_iWeapon);
    ASSERT_NE(p, nullptr);
    m_World.m_uExplosionSounds = 0;
    m_World.m_Explosions.clear();
    LaunchStill(*p, XVector3{50.0f, 60.0f, 0.0f});
    Logged([&] { p->Explode(); });
    EXPECT_EQ(m_World.m_Explosions.size(), 1u);
    EXPECT_EQ(m_World.m_uExplosionSounds, c.m_uSounds);
    p->DeactivateRound(Round::kResultBattleEnded);
  }
}

TEST_F(ProjectileRoundsTest, BombBlocksLeadWithTheGraceCounterAndRefuseImpossibleOnes) {
  for (int32_t weapon : {4, 3}) {
    SCOPED_TRACE(weapon);
    ProjectileRound* pFrom = RoundOf(weapon, 0);
    ProjectileRound* pTo = RoundOf(weapon, 1);
    ASSERT_TRUE(pFrom && pTo);
    LaunchStill(*pFrom, XVector3{40.0f, 70.0f, 0.0f}, true, 100);
    pFrom->m_uBounceCount = 3;
    const std::vector<uint8_t> bytes = Snapshot(*pFrom);
    ASSERT_EQ(bytes.size(), 213u);
    // The grace counter of a fresh sub-round, little-endian, then the
    // projectile's own block of the same round.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{2, 0, 0, 0}));
    std::vector<uint8_t> base(209);
    SnapshotWriter out(base.data(), (uint32_t)base.size());
    EXPECT_EQ(pFrom->ProjectileRound::SnapshotTo(out), 209u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end()), base);

    // Restored into another round of the pool it writes the same bytes.
    {
      SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
      EXPECT_EQ(pTo->RestoreFrom(in), 213u);
      EXPECT_FALSE(in.IsFailed());
    }
    std::vector<uint8_t> again = Snapshot(*pTo);
    // The task's own byte may differ between the two tasks; all else
    // is the record.
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end() - 1),
              std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));

    // A counter outside 0 to 2 fails the reader and changes nothing.
    for (int32_t bad : {3, -1}) {
      SCOPED_TRACE(bad);
      std::vector<uint8_t> broken = bytes;
      std::memcpy(broken.data(), &bad, 4);
      pTo->DeactivateRound(Round::kResultBattleEnded);
      const std::vector<uint8_t> before = Snapshot(*pTo);
      SnapshotReader in(broken.data(), (uint32_t)broken.size(), true);
      Logged([&] { pTo->RestoreFrom(in); });
      EXPECT_TRUE(in.IsFailed());
      EXPECT_EQ(Snapshot(*pTo), before);
    }
  }
}

}  // namespace
