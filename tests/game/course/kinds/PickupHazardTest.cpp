// The pickup hazard: what the profile's availability makes of each kind
// (ghost coins, gone gifts, stars always there) and what each gives; the
// refusal of a kind no record may name; collection by the ball in play
// within the total range of the home (bound included), never in the hot
// seat nor by a simulated ball; each kind's statistics and score, the
// eighth coin of a turn onwards as a notable moment; the pickup gone once
// collected; the loop's two draws from the logic stream whether or not a
// mesh exists; its danger zone; and the 204-byte record with what a
// restore refuses.
#include "CourseKindsTestSupport.h"
#include "course/PickupHazard.h"

namespace pickuphazardtest {

using coursekinds::KindsFixture;

// Home, range and the offsets used below are small whole numbers that a float holds exactly, so a
// point at x = 106 lies at distance 6 with no rounding, and the cases on the bound test the
// comparison itself.
constexpr float kAtX = 100.0f, kAtY = 50.0f, kRange = 6.0f;

// Pickups made in one test all share the same home and stay in m_Made until the end. Step updates
// just the pickup it is given, so those of earlier cases do not take the ball in a later one.
class PickupHazardTest : public KindsFixture {
 protected:
  // The pickups are cleaned up and released before the base fixture takes down what it set up.
  void TearDown() override {
    for (ZymPtr<PickupHazard>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  // The kind and availability go in before Initialize, and the place and range after it. The
  // returned reference stays good while m_Made grows, since the vector moves its pointers and not
  // the pickups.
  PickupHazard& Make(uint32_t kind, bool bAvailable = true, uint32_t value = 10) {
    ZymPtr<PickupHazard> p = ZymCreate<PickupHazard>();
    p->SetPickupData(kind, bAvailable, 2725, value);
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetHome(XVector3{kAtX, kAtY, 0.0f});
    p->SetTotalRange(kRange);
    m_Made.push_back(p);
    return *p;
  }
  void Step(PickupHazard& p, uint32_t time = 100) {
    golftest::Quiet([&] { p.LogicUpdate(time); });
  }
  std::vector<ZymPtr<PickupHazard>> m_Made;
};

TEST_F(PickupHazardTest, TheProfileDecidesWhatEachKindBecomes) {
  struct Case {
    uint32_t kind;
    bool bAvailable;
    uint32_t kindAfter;
    bool bPresent;
    int32_t cash, shopItem, scoreMod;
  };
  // The value 10 passed by Make lands in one field by kind: cash for a coin, the shop item for a
  // gift, the score for a star. A gift that is gone still reports its item, while a ghost coin
  // reports zeros.
  const Case cases[] = {
      {PickupHazard::kCoin, true, PickupHazard::kCoin, true, 10, 0, 0},
      {PickupHazard::kCoin, false, PickupHazard::kGhostCoin, true, 0, 0, 0},
      {PickupHazard::kStar, true, PickupHazard::kStar, true, 0, 0, 10},
      {PickupHazard::kStar, false, PickupHazard::kStar, true, 0, 0, 10},
      {PickupHazard::kGift, true, PickupHazard::kGift, true, 0, 10, 0},
      {PickupHazard::kGift, false, PickupHazard::kGift, false, 0, 10, 0},
      {PickupHazard::kGhostCoin, true, PickupHazard::kGhostCoin, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    PickupHazard& p = Make(c.kind, c.bAvailable);
    EXPECT_EQ(p.GetKind(), c.kindAfter) << c.kind << " " << c.bAvailable;
    EXPECT_EQ(p.IsPresent(), c.bPresent) << c.kind << " " << c.bAvailable;
    // A pickup that is absent from the start already counts as collected, but not as new, because
    // nobody took it in this play.
    EXPECT_EQ(p.IsCollected(), !c.bPresent) << c.kind << " " << c.bAvailable;
    EXPECT_FALSE(p.IsNew());
    EXPECT_EQ(p.GetProfileId(), 2725u);
    // Starting from -1 shows that GetGoodies writes all three results, the zeros included.
    int32_t cash = -1, shopItem = -1, scoreMod = -1;
    p.GetGoodies(cash, shopItem, scoreMod);
    EXPECT_EQ(cash, c.cash) << c.kind;
    EXPECT_EQ(shopItem, c.shopItem) << c.kind;
    EXPECT_EQ(scoreMod, c.scoreMod) << c.kind;
  }
  // These lie just below and above the valid kinds, plus the largest value. A refused pickup is
  // never initialized here, so it stays out of m_Made and its CleanUp.
  for (const uint32_t kind : {0u, 5u, 0xFFFFFFFFu}) {
    ZymPtr<PickupHazard> p = ZymCreate<PickupHazard>();
    EXPECT_FALSE(p->SetPickupData(kind, true, 1, 1)) << kind;
    EXPECT_FALSE(p->IsPresent());
    EXPECT_TRUE(p->IsRoundSafeHere(XVector3{0.0f, 0.0f, 0.0f}, false));
  }
}

TEST_F(PickupHazardTest, TheBallInPlayCollectsWithinTheTotalRange) {
  struct Case {
    const char* pWhat;
    uint32_t state;
    XVector3 ball;
    uint32_t roundFlags;
    bool bCollected;
  };
  const Case cases[] = {
      {"at the edge of the range", TurnLogic::EndingTurn, {kAtX + kRange, kAtY, 0.0f}, 0, true},
      {"inside, while the player aims", TurnLogic::InTurn, {kAtX, kAtY + 1.0f, 0.0f}, 0, true},
      {"just beyond the range", TurnLogic::EndingTurn, {kAtX, kAtY - kRange - 0.01f, 0.0f}, 0, false},
      {"in the hot seat", TurnLogic::HotSeat, {kAtX, kAtY, 0.0f}, 0, false},
      {"simulated", TurnLogic::EndingTurn, {kAtX, kAtY, 0.0f}, Round::kSimulation, false},
  };
  for (const Case& c : cases) {
    PickupHazard& p = Make(PickupHazard::kCoin);
    m_pTurns->m_eMainState = c.state;
    BallAt(c.ball);
    // Flags are only added here, and the one case that adds any comes last.
    m_pBall->m_uRoundFlags |= c.roundFlags;
    Step(p);
    EXPECT_EQ(p.IsCollected(), c.bCollected) << c.pWhat;
    EXPECT_EQ(p.IsNew(), c.bCollected) << c.pWhat;
    EXPECT_EQ(p.IsPickedUp(), c.bCollected) << c.pWhat;
    EXPECT_TRUE(p.IsPresent()) << c.pWhat << ": still there while it plays its collection";
  }
  // Without a ball in play nothing is collected.
  PickupHazard& p = Make(PickupHazard::kCoin);
  // The last case left the turn state at EndingTurn, in which a ball does collect, so the missing
  // ball is all that prevents it here.
  NoBall();
  Step(p);
  EXPECT_FALSE(p.IsCollected());
}

TEST_F(PickupHazardTest, EachKindScoresAndCountsAsItShould) {
  struct Case {
    uint32_t kind;
    bool bAvailable;
    int32_t notification;  // -1: none
    uint32_t coins;
  };
  // A star is announced with the coin's notification yet adds nothing to the coin count; a ghost
  // coin has its own notification but counts as a coin.
  const Case cases[] = {
      {PickupHazard::kCoin, true, RuvaScoringMan::kCollectedCoin, 1},
      {PickupHazard::kCoin, false, RuvaScoringMan::kCollectedCoinGhost, 1},
      {PickupHazard::kStar, true, RuvaScoringMan::kCollectedCoin, 0},
      {PickupHazard::kGift, true, -1, 0},
  };
  for (const Case& c : cases) {
    // Clearing the turn's statistics lets each case expect the count of a single pickup.
    m_pStats->StartNewTurn();
    PickupHazard& p = Make(c.kind, c.bAvailable);
    BallAt(XVector3{kAtX, kAtY, 0.0f});
    Step(p);
    ASSERT_TRUE(p.IsCollected()) << c.kind;
    const auto scored = Notifications();
    if (c.notification < 0) {
      EXPECT_TRUE(scored.empty()) << c.kind;
    } else {
      ASSERT_EQ(scored.size(), 1u) << c.kind;
      EXPECT_EQ((int32_t)scored[0].m_eKind, c.notification) << c.kind;
      EXPECT_EQ(scored[0].m_Position.x, kAtX);
      EXPECT_EQ(scored[0].m_Position.y, kAtY);
    }
    EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatCoins), c.coins) << c.kind;
    EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatMinorEvents), c.coins) << c.kind;
  }
}

TEST_F(PickupHazardTest, TheEighthCoinOfATurnOnwardIsANotableMoment) {
  // No new turn starts inside the loop, so the count runs on over nine separate coins. Each coin
  // raises one of the two event counts: after the ninth, minor stands at 7 and major at 2.
  for (uint32_t n = 1; n <= 9; ++n) {
    PickupHazard& p = Make(PickupHazard::kCoin);
    BallAt(XVector3{kAtX, kAtY, 0.0f});
    Step(p);
    EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatCoins), n);
    EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatMinorEvents), n < 8 ? n : 7u) << n;
    EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatMajorEvents), n < 8 ? 0u : n - 7) << n;
  }
}

TEST_F(PickupHazardTest, ACollectedPickupIsGoneOnceItsCollectionHasPlayed) {
  PickupHazard& p = Make(PickupHazard::kGift);
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  Step(p, 100);
  ASSERT_TRUE(p.IsCollected());
  // No mesh plays here: the next step ends it.
  Step(p, 116);
  EXPECT_FALSE(p.IsPresent());
  // The point is the home itself, so it is safe only because the pickup is gone.
  EXPECT_TRUE(p.IsRoundSafeHere(XVector3{kAtX, kAtY, 0.0f}, false));
  // Gone, it collects nothing more and counts nothing more.
  const uint32_t coins = m_pStats->GetTurnStat(PickupHazard::kStatCoins);
  Step(p, 132);
  EXPECT_EQ(m_pStats->GetTurnStat(PickupHazard::kStatCoins), coins);
}

TEST_F(PickupHazardTest, APresentPickupDrawsTwoNumbersAtItsStartWithOrWithoutAMesh) {
  struct Case {
    uint32_t kind;
    bool bAvailable;
    uint32_t draws;
  };
  // The draws are counted by comparing streams: seed, make the pickup, take the next number; then
  // seed alike, skip the expected draws and take the next again. For the coin both must be the
  // third number of the stream, for the absent gift the first. A draw more or fewer would shift
  // every later logic number.
  for (const Case c : {Case{PickupHazard::kCoin, true, 2}, Case{PickupHazard::kGift, false, 0}}) {
    XApp::SSRCreateLogicalState(99);
    Make(c.kind, c.bAvailable);
    const uint32_t next = XApp::SSRLogicalRand();
    XApp::SSRCreateLogicalState(99);
    for (uint32_t i = 0; i < c.draws; ++i) XApp::SSRLogicalRand();
    EXPECT_EQ(next, XApp::SSRLogicalRand()) << c.kind;
  }
}

TEST_F(PickupHazardTest, APresentUncollectedPickupIsUnsafeWithinItsRange) {
  PickupHazard& p = Make(PickupHazard::kCoin);
  // Walking makes no exception here, unlike in the old woman's zone. The bound belongs to the
  // danger zone, as it does to collection: 106 is unsafe, 106.01 is safe.
  for (const bool bWalk : {false, true}) {
    EXPECT_FALSE(p.IsRoundSafeHere(XVector3{kAtX + kRange, kAtY, 0.0f}, bWalk));
    EXPECT_TRUE(p.IsRoundSafeHere(XVector3{kAtX + kRange + 0.01f, kAtY, 0.0f}, bWalk));
  }
}

TEST_F(PickupHazardTest, TheRecordIsThreeFlagsBeforeTheHazardAndRestoresChecked) {
  PickupHazard& p = Make(PickupHazard::kCoin);
  BallAt(XVector3{kAtX, kAtY, 0.0f});
  // One step collects the coin without ending it, the state in which all three flags are 1.
  Step(p);
  const std::vector<uint8_t> bytes = Record(p);
  ASSERT_EQ(bytes.size(), 204u);
  EXPECT_EQ(bytes[0], 1) << "present";
  EXPECT_EQ(bytes[1], 1) << "collected";
  EXPECT_EQ(bytes[2], 1) << "new";

  // The fresh star starts as present, not collected and not new, so the restore has to change two
  // of its flags.
  PickupHazard& other = Make(PickupHazard::kStar);
  ASSERT_TRUE(Restore(other, bytes));
  EXPECT_EQ(Record(other), bytes);
  struct Bad {
    uint8_t present, collected, isNew;
  };
  // The first three hold a flag that is neither 0 nor 1. The last two hold valid flags that
  // contradict each other: a pickup that is gone must be collected, and so must a new one.
  for (const Bad b : {Bad{2, 1, 1}, Bad{1, 2, 0}, Bad{1, 1, 2}, Bad{0, 0, 0}, Bad{1, 0, 1}}) {
    std::vector<uint8_t> bad = bytes;
    bad[0] = b.present;
    bad[1] = b.collected;
    bad[2] = b.isNew;
    EXPECT_FALSE(Restore(other, bad)) << (int)b.present << (int)b.collected << (int)b.isNew;
  }
  EXPECT_EQ(Record(other), bytes) << "a refused record changes nothing";
}

}  // namespace pickuphazardtest
