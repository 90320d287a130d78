// The spectator: one ball reaction per turn and what a hit does (a knock on
// the head or a slow ball: recovering; a fast ball: thrown, or only a nudge
// in multiplayer golf); an explosion's push moves it only up and down;
// applause and groans refused near a live round or while busy; the course
// hat by the folder's exact name; the "LookAround" pose by where the round
// is; the death that puts up no gravestone without a number and leaves the
// spectator out of play; drowning once thrown below the water; and the 229-byte record with what a restore
// refuses.
#include <cmath>

#include "CourseKindsTestSupport.h"
#include "backdrop/WaterMan.h"
#include "course/CivilianPlob.h"
#include "course/CourseObjectsService.h"

namespace civilianplobtest {

using coursekinds::KindsFixture;

// Spot where Make() places and homes each spectator. The tests measure distances, heights and the
// water level from it.
constexpr float kAtX = 100.0f, kAtY = 50.0f;

// Drives a spectator by direct calls (Hit, Step, SetState) rather than by running the game loop,
// so each test decides exactly which event or time comes next.
class CivilianPlobTest : public KindsFixture {
 protected:
  // Spectators are cleaned up before the base fixture takes down the world they were made in, so
  // this order must stay.
  void TearDown() override {
    for (ZymPtr<CivilianPlob>& p : m_Made) p->CleanUp();
    m_Made.clear();
    KindsFixture::TearDown();
  }
  // The returned reference stays valid until TearDown because m_Made holds a pointer to the
  // object. Growth of the vector moves the pointers, not the spectators, so a test may keep
  // several references at once.
  CivilianPlob& Make() {
    ZymPtr<CivilianPlob> p = ZymCreate<CivilianPlob>();
    golftest::Quiet([&] { p->Initialize(); });
    p->SetPosition(kAtX, kAtY, true);
    p->SetHome(XVector3{kAtX, kAtY, 0.0f});
    // Grants the turn's single ball reaction. Without it a later Hit() could not be relied on to
    // change the state.
    p->TurnStarted();
    m_Made.push_back(p);
    return *p;
  }
  // The game type stays set until it is written again, so loops that mix both modes set Tournament
  // first in each pass.
  void Multiplayer() { m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_HotSeat; }
  // The ball meets the spectator with the velocity.
  void Hit(CivilianPlob& c, const XVector3& v, bool bSimulation = false) {
    // The ball sits 300 units to the left, so the contact comes only from the direct
    // CollisionEvent call below. The same velocity goes to the ball and to the event, so both
    // sources agree.
    BallAt(XVector3{kAtX - 300.0f, kAtY, 0.0f});
    if (bSimulation) m_pBall->m_uRoundFlags |= Round::kSimulation;
    m_pBall->SetVelocity(v, false);
    golftest::Quiet([&] { c.CollisionEvent(m_pBall.Get(), v, XVector3{-1.0f, 0.0f, 0.0f}, nullptr); });
  }
  void Step(CivilianPlob& c, uint32_t time) {
    golftest::Quiet([&] { c.LogicUpdate(time); });
  }
  // Notifications() hands over what has gathered since its last call. Tests therefore call it once
  // and drop the result before a hit, so that only that hit is counted here.
  uint32_t GoldNotifications() {
    uint32_t n = 0;
    for (const RuvaScoringMan::sNotification& k : Notifications())
      if (k.m_eKind == RuvaScoringMan::kTargetGold) ++n;
    return n;
  }
  std::vector<ZymPtr<CivilianPlob>> m_Made;
};

TEST_F(CivilianPlobTest, ABallHitReactsOncePerTurnAsItsSpeedAndTheGameSay) {
  struct Case {
    const char* pWhat;
    XVector3 velocity;
    bool bMultiplayer;
    CivilianPlob::CivilianPlobStates_t state;
    uint32_t anim;
  };
  // The slow ball moves at about 95 units and the fast one at about 300, so the cases fix the
  // limit between them only roughly. In multiplayer the fast ball must end in the same state and
  // clip as the slow one.
  const Case cases[] = {
      {"on the head", {20.0f, 150.0f, 0.0f}, false, CivilianPlob::kRecovering, CivilianPlob::kAnim_Recover},
      {"slow ball", {90.0f, -30.0f, 0.0f}, false, CivilianPlob::kRecovering, CivilianPlob::kAnim_RecoverBack},
      {"fast ball", {300.0f, 10.0f, 0.0f}, false, CivilianPlob::kBlasted, CivilianPlob::kAnim_Fall1},
      {"fast ball, multiplayer",
       {300.0f, 10.0f, 0.0f},
       true,
       CivilianPlob::kRecovering,
       CivilianPlob::kAnim_RecoverBack},
  };
  for (const Case& k : cases) {
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    if (k.bMultiplayer) Multiplayer();
    // A new spectator for each case, since the previous one has spent its reaction for the turn.
    CivilianPlob& c = Make();
    Notifications();
    Hit(c, k.velocity);
    EXPECT_EQ(c.GetState(), k.state) << k.pWhat;
    EXPECT_EQ(c.GetCurrentAnim(), (uint32_t)k.anim) << k.pWhat;
    EXPECT_EQ(c.GetReactionsLeft(), 0u) << k.pWhat;
    // The hot seat scores no notifications.
    EXPECT_EQ(GoldNotifications(), k.bMultiplayer ? 0u : 1u) << k.pWhat;
    EXPECT_TRUE(c.HasActivityHandle()) << k.pWhat;
  }
}

TEST_F(CivilianPlobTest, ASecondHitInATurnOrASimulatedBallGetsNoReaction) {
  CivilianPlob& c = Make();
  // A simulated ball must neither change the state nor use up the reaction, otherwise a predicted
  // shot would rob the real one of its effect.
  Hit(c, XVector3{20.0f, -10.0f, 0.0f}, true);
  EXPECT_EQ(c.GetState(), CivilianPlob::kIdle);
  EXPECT_EQ(c.GetReactionsLeft(), 1u);
  // Applause counts as interruptible: the real hit that follows still takes effect.
  c.SetState(CivilianPlob::kApplauding);
  ASSERT_EQ(c.GetState(), CivilianPlob::kApplauding);
  Hit(c, XVector3{20.0f, -10.0f, 0.0f});
  ASSERT_EQ(c.GetState(), CivilianPlob::kRecovering);
  // Back on its feet in the same turn: the next hit is ignored.
  c.SetState(CivilianPlob::kIdle);
  Notifications();
  // This velocity would throw a spectator that had a reaction left, as the same hit shows after
  // TurnStarted() below. Staying idle therefore comes from the spent reaction, not from a weak
  // ball.
  Hit(c, XVector3{300.0f, 0.0f, 0.0f});
  EXPECT_EQ(c.GetState(), CivilianPlob::kIdle);
  EXPECT_EQ(GoldNotifications(), 0u);
  c.TurnStarted();
  Hit(c, XVector3{300.0f, 0.0f, 0.0f});
  EXPECT_EQ(c.GetState(), CivilianPlob::kBlasted);
}

TEST_F(CivilianPlobTest, AnExplosionPushMovesTheSpectatorOnlyUpAndDown) {
  CivilianPlob& c = Make();
  // The sideways part of the push, -400, only turns the spectator to the left. Its x must stay at
  // exactly kAtX through the 30 steps of 16 ms.
  c.BlastCivilian(XVector3{-400.0f, 150.75f, 0.0f}, true);
  EXPECT_EQ(c.GetState(), CivilianPlob::kBlasted);
  EXPECT_EQ(c.GetFacingDirection(), Hazard::kFacingLeft);
  EXPECT_TRUE(c.IsBlastedByExplosion());
  float highest = kAtY;
  for (uint32_t t = 16; t <= 16 * 30; t += 16) {
    Step(c, t);
    EXPECT_EQ(c.GetPosition().x, kAtX) << t;
    highest = std::max(highest, c.GetPosition().y);
  }
  EXPECT_GT(highest, kAtY + 1.0f);
  // A dying spectator takes no further blast.
  CivilianPlob& d = Make();
  // A slow hit starts the recovery, and the step at 1000 ends it because there are no clips to
  // play, which brings the spectator to dying.
  Hit(d, XVector3{20.0f, -10.0f, 0.0f});
  Step(d, 1000);
  ASSERT_EQ(d.GetState(), CivilianPlob::kDying);
  d.BlastCivilian(XVector3{0.0f, 100.0f, 0.0f}, false);
  EXPECT_EQ(d.GetState(), CivilianPlob::kDying);
  // The explosion manager's call through the course objects' service
  // throws a spectator straight up and leaves a body of another kind alone.
  CivilianPlob& e = Make();
  CourseObjectsService::Instance().BlastCivilian(&e);
  EXPECT_EQ(e.GetState(), CivilianPlob::kBlasted);
  EXPECT_TRUE(e.IsBlastedByExplosion());
  float top = kAtY;
  for (uint32_t t = 16; t <= 16 * 30; t += 16) {
    Step(e, t);
    EXPECT_EQ(e.GetPosition().x, kAtX) << t;
    top = std::max(top, e.GetPosition().y);
  }
  EXPECT_GT(top, kAtY + 1.0f);
  // A null body must be accepted. Nothing is checked afterwards; it is enough that the call
  // returns.
  CourseObjectsService::Instance().BlastCivilian(nullptr);
}

TEST_F(CivilianPlobTest, ApplauseIsRefusedNearALiveRoundOrWhileBusy) {
  struct Case {
    const char* pWhat;
    float distance;
    bool bSimulation;
    bool bBlasted;
    bool bTaken;
  };
  // The limit is inclusive: a round at exactly 20 units still refuses. The blasted case keeps its
  // round 100 units away, so only the busy state can be the reason for refusal.
  const Case cases[] = {
      {"round within 20", 19.9f, false, false, false}, {"round at 20", 20.0f, false, false, false},
      {"round beyond 20", 20.5f, false, false, true},  {"simulated round near", 5.0f, true, false, true},
      {"blasted", 100.0f, false, true, false},
  };
  for (const Case& k : cases) {
    for (CivilianPlob::CivilianPlobStates_t request : {CivilianPlob::kApplauding, CivilianPlob::kDisappointed}) {
      CivilianPlob& c = Make();
      BallAt(XVector3{kAtX, kAtY + k.distance, 0.0f});
      if (k.bSimulation) m_pBall->m_uRoundFlags |= Round::kSimulation;
      // The distance is taken to the active round, so placing the ball is not enough. It is reset
      // to null at the end of each pass so that the next spectator starts without a live round.
      m_pWeapons->SetCurrentActiveRound(m_pBall.Get());
      if (k.bBlasted) c.BlastCivilian(XVector3{0.0f, 10.0f, 0.0f}, true);
      c.SetState(request);
      EXPECT_EQ(c.GetState() == request, k.bTaken) << k.pWhat;
      m_pWeapons->SetCurrentActiveRound(nullptr);
    }
  }
}

TEST_F(CivilianPlobTest, TheHatFollowsTheCourseFolderNameExactly) {
  // Matching is sensitive to case and to trailing spaces. Unknown, empty and null names all fall
  // back to hat 0.
  const struct {
    const char* pFolder;
    uint32_t hat;
  } cases[] = {{"England", 0}, {"Graveyard", 1}, {"PirateCave", 2}, {"Funfair", 3}, {"funfair", 0},
               {"FUNFAIR", 0}, {"Funfair ", 0},  {"Space", 0},      {"", 0},        {nullptr, 0}};
  for (const auto& k : cases)
    EXPECT_EQ(CivilianPlob::HatForCourseFolder(k.pFolder), k.hat) << (k.pFolder ? k.pFolder : "null");
}

TEST_F(CivilianPlobTest, TheLookAroundPoseFollowsTheRoundAndMirrorsFacingLeft) {
  // Facing right, the pose is the counter-clockwise angle from the right divided by pi: 45 degrees
  // gives 0.25, straight below gives 1.5. Facing left mirrors dx first, so (10, 10) is read as 135
  // degrees and gives 0.75, while straight up and down keep their values.
  const struct {
    const char* pWhat;
    float dx, dy;
    float right, left;
  } cases[] = {
      {"straight above", 0.0f, 10.0f, 0.5f, 0.5f},     {"ahead to the right", 10.0f, 0.0f, 0.0f, 1.0f},
      {"to the left", -10.0f, 0.0f, 1.0f, 0.0f},       {"straight below", 0.0f, -10.0f, 1.5f, 1.5f},
      {"up to the right", 10.0f, 10.0f, 0.25f, 0.75f},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(CivilianPlob::LookAroundTime(k.dx, k.dy, Hazard::kFacingRight), k.right, 1e-5f) << k.pWhat;
    EXPECT_NEAR(CivilianPlob::LookAroundTime(k.dx, k.dy, Hazard::kFacingLeft), k.left, 1e-5f) << k.pWhat;
  }
}

TEST_F(CivilianPlobTest, ASinglePlayerHitEndsInDeathOutOfPlayAndAMultiplayerOneInIdle) {
  // Single player runs first, so the turn statistic checked below holds just that one death.
  for (bool bMultiplayer : {false, true}) {
    m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
    if (bMultiplayer) Multiplayer();
    CivilianPlob& c = Make();
    Hit(c, XVector3{20.0f, -10.0f, 0.0f});
    ASSERT_EQ(c.GetState(), CivilianPlob::kRecovering);
    // Without clips the recovery is over at once.
    Step(c, 1000);
    if (bMultiplayer) {
      EXPECT_EQ(c.GetState(), CivilianPlob::kIdle);
      EXPECT_FALSE(c.HasActivityHandle());
      EXPECT_FALSE(c.IsOutOfPlay());
      continue;
    }
    ASSERT_EQ(c.GetState(), CivilianPlob::kDying);
    EXPECT_EQ(m_pStats->GetTurnStat(CivilianPlob::kStatMinorEvents), 1u);
    // Dying began at 1000 and lasts 2000 ms, so 2999 is the last millisecond before it ends.
    Step(c, 2999);
    EXPECT_EQ(c.GetState(), CivilianPlob::kDying);
    Step(c, 3000);
    // A dead spectator also ends in idle, so the state alone does not tell it from a living one;
    // IsOutOfPlay() does. Once out of play, even its own position counts as safe for a round.
    EXPECT_EQ(c.GetState(), CivilianPlob::kIdle);
    EXPECT_TRUE(c.IsOutOfPlay());
    EXPECT_FALSE(c.HasActivityHandle());
    EXPECT_TRUE(c.IsRoundSafeHere(c.GetPosition(), false));
  }
}

TEST_F(CivilianPlobTest, AThrownSpectatorBelowTheWaterDrownsAndLeavesPlay) {
  ZymPtr<WaterMan> pWater = ZymCreate<WaterMan>();
  // Puts the surface at y = 20, below the starting height, so the spectator has to rise and fall
  // back before it can drown.
  pWater->SetWaterLevel(kAtY - 30.0f);
  CivilianPlob& c = Make();
  c.BlastCivilian(XVector3{0.0f, 50.0f, 0.0f}, true);
  uint32_t t = 16;
  // The time bound makes a spectator that never reaches the water fail the assertion below instead
  // of looping forever.
  for (; c.GetState() == CivilianPlob::kBlasted && t < 16 * 1000; t += 16) Step(c, t);
  ASSERT_EQ(c.GetState(), CivilianPlob::kDrowning);
  EXPECT_LE(c.GetPosition().y, kAtY - 30.0f);
  EXPECT_EQ(c.m_fAirResistance, CivilianPlob::kDrownDrag);
  // The step at which drowning starts depends on the fall, so the time limits are counted from the
  // recorded start.
  const uint32_t start = c.GetStateStart();
  // Held up by its drag it does not reach -150 before the 4000 ms are up.
  c.m_fGravityFactor = 0.0f;
  c.SetVelocity(0.0f, 0.0f, false);
  Step(c, start + CivilianPlob::kDrownTime - 1);
  EXPECT_EQ(c.GetState(), CivilianPlob::kDrowning);
  EXPECT_FALSE(c.IsOutOfPlay());
  Step(c, start + CivilianPlob::kDrownTime);
  EXPECT_EQ(c.GetState(), CivilianPlob::kIdle);
  EXPECT_TRUE(c.IsOutOfPlay());
  EXPECT_FALSE(c.HasActivityHandle());
}

TEST_F(CivilianPlobTest, TheRecordIs229BytesAndARestoreChecksWhatItReads) {
  CivilianPlob& c = Make();
  // A number other than the default shows that the word at offset 16 really carries it.
  c.SetGravestoneNumber(3);
  Hit(c, XVector3{300.0f, 0.0f, 0.0f});
  const std::vector<uint8_t> bytes = Record(c);
  ASSERT_EQ(bytes.size(), 229u);
  EXPECT_EQ(WordAt(bytes, 0), (uint32_t)CivilianPlob::kAnim_Fall1);
  EXPECT_EQ(WordAt(bytes, 12), (uint32_t)CivilianPlob::kBlasted);
  EXPECT_EQ(WordAt(bytes, 16), 3u);
  EXPECT_EQ(bytes[20], 0u);
  EXPECT_EQ(WordAt(bytes, 24), 0u);
  CivilianPlob& d = Make();
  ASSERT_TRUE(Restore(d, bytes));
  EXPECT_EQ(Record(d), bytes);

  // Each row damages one field of a good record. A state must be exactly one known bit,
  // gravestones run up to 11 with -1 for none (0xFFFFFFFE is -2), and reactions are 0 or 1.
  const struct {
    const char* pWhat;
    size_t at;
    uint32_t value;
    bool bByte;
  } bad[] = {
      {"clip beyond the table", 0, CivilianPlob::kNumAnims, false},
      {"state of two bits", 12, 3, false},
      {"state zero", 12, 0, false},
      {"gravestone beyond the pool", 16, 12, false},
      {"gravestone below none", 16, 0xFFFFFFFEu, false},
      {"blasted byte 2", 20, 2, true},
      {"out-of-play byte 2", 21, 2, true},
      {"padding", 22, 1, true},
      {"two reactions", 24, 2, false},
  };
  for (const auto& k : bad) {
    std::vector<uint8_t> b = bytes;
    // Offsets 20 to 23 hold separate single bytes, so those rows change one byte only. The other
    // fields are words written lowest byte first.
    if (k.bByte)
      b[k.at] = (uint8_t)k.value;
    else
      for (int i = 0; i < 4; ++i) b[k.at + i] = (uint8_t)(k.value >> (8 * i));
    EXPECT_FALSE(Restore(d, b)) << k.pWhat;
    // A refused restore must leave the spectator untouched, so nothing may be applied before the
    // whole record has passed. This also lets the same spectator serve every row.
    EXPECT_EQ(Record(d), bytes) << k.pWhat;
  }
  // One byte short, 228 instead of 229, with otherwise valid contents.
  const std::vector<uint8_t> shortRecord(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(Restore(d, shortRecord));
}

}  // namespace civilianplobtest
