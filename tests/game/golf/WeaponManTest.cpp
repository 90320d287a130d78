// The weapon manager: its start values and records, the pools created by
// class name (the places of classes not built stay empty), the active round
// and the golf rounds' path dots, the club change, the fire rules, the fuse
// time and magnet mode, the countdown's layout and its snapshot block; the
// golf area's service, through which the areas above reach the manager,
// with and without one.
#include <cstring>
#include <utility>
#include <vector>

#include "GolfTestSupport.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "core/GameOptions.h"
#include "frontend/api/FrontEndFallback.h"
#include "golf/CheckpointMan.h"
#include "golf/ScoreCardMan.h"
#include "golf/WeaponMan.h"
#include "golf/WeaponsService.h"
#include "golf/api/WeaponsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseParticleEffect.h"

namespace {

using golftest::FakeGolfWorld;
using golftest::TestRound;

// The manager with test rounds put in the golf ball's and golf mine's
// places (their own classes come with the golf rounds).
class TestWeaponMan : public WeaponMan {
 public:
  // These are positions in the manager's list of single rounds, not weapon ids. The two numberings
  // differ: the ball sits in place 22, while the snapshot test reads 13 as its weapon id.
  static constexpr uint32_t kRuvaMinePlace = 21;
  static constexpr uint32_t kRuvaBallPlace = 22;
  // Opens the inherited PlaceSingle to the fixture, so that MakeRound can put a test round where
  // the manager looks for the real one.
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

// Text source for the fixture's tests. It returns the key itself, so a test can compare an
// announcement with its key and does not depend on a language.
class Texts : public FrontEndFallback {
 public:
  XString GetText(const char* pKey) override {
    // This key stands for a format into which the caller puts the number. It gets a readable
    // pattern, and a fuse time of 1 is then announced as "Fuse 1 s", which the fuse test expects.
    if (std::strcmp(pKey, "Com.Fuse%d") == 0) return XString("Fuse %d s");
    return XString(pKey);
  }
};

// Builds a new manager for each test, with one test round for the ball and one for the mine, so no
// club, target or fired mark carries over from one test to the next.
class WeaponManTest : public testing::Test {
 protected:
  void SetUp() override {
    golftest::StartEngine();
    Trackable::ResetIDs();
    m_pMan = ZymCreate<TestWeaponMan>();
    // Creation alone must register the manager as the running instance, before Initialize. The
    // service and other code find it through this pointer.
    ASSERT_EQ(WeaponMan::c_pTheInstance, m_pMan.Get());
    golftest::Quiet([&] { m_pMan->Initialize(); });
    // The rounds come after the manager because MakeRound asks it for the weapon record and then
    // places the round in it.
    m_pBall = MakeRound(kWeaponId_RuvaBall, TestWeaponMan::kRuvaBallPlace);
    m_pMine = MakeRound(kWeaponId_RuvaMine, TestWeaponMan::kRuvaMinePlace);
  }
  // The rounds are cleaned up and released before the manager whose records they point to. The
  // last check matters beyond this fixture: the test of the service without a manager asserts at
  // its start that no instance is left.
  void TearDown() override {
    m_pBall->CleanUp();
    m_pMine->CleanUp();
    m_pBall = m_pMine = nullptr;
    m_pMan->CleanUp();
    m_pMan = nullptr;
    EXPECT_EQ(WeaponMan::c_pTheInstance, nullptr);
  }
  // The round gets its weapon record before it is placed, so the manager never holds one of these
  // rounds without a record. The returned pointer lets the test drive the same object that the
  // manager holds.
  ZymPtr<TestRound> MakeRound(int32_t id, uint32_t place) {
    ZymPtr<TestRound> p(ZymCreate<TestRound>());
    p->Initialize();
    p->m_pWeaponData = m_pMan->GetWeaponData(id);
    m_pMan->Place(place, p.Get());
    return p;
  }
  // The buffer is exactly as large as GetDataSize says, and SnapshotTo must report the same count.
  // A field added to the writer but not to the size, or the reverse, shows up here. Returning the
  // bytes lets tests compare whole snapshots.
  std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(m_pMan->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(m_pMan->SnapshotTo(out), bytes.size());
    return bytes;
  }
  // Restoring takes two passes over the same bytes. The first reader only checks (last argument
  // false), and a failure there returns before anything is applied; the second, a new reader
  // starting again at the first byte, applies the values. A refused snapshot therefore has to
  // leave the manager as it was, which the refusal test checks.
  bool Restore(const std::vector<uint8_t>& bytes) {
    SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
    golftest::Quiet([&] { m_pMan->RestoreFrom(check); });
    if (check.IsFailed()) return false;
    SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
    m_pMan->RestoreFrom(apply);
    return !apply.IsFailed();
  }

  // The order of these members matters. The fake world and the texts are declared before the
  // objects that install them, so they are constructed first and, since destruction runs
  // backwards, outlive the time in which they are installed.
  FakeGolfWorld m_World;
  golftest::UseFakeWorld m_UseWorld{m_World};
  Texts m_Texts;
  ScopedGameInterface<IFrontEnd> m_UseTexts{g_FrontEnd, &m_Texts};
  ZymPtr<TestWeaponMan> m_pMan;
  ZymPtr<TestRound> m_pBall, m_pMine;
};

TEST_F(WeaponManTest, StartsWithNoClubNoTargetAndTheDefaultRecords) {
  EXPECT_EQ(m_pMan->GetCurrentClub(), WeaponMan::kClubNone);
  // Mode 1 is the one announced as Repel and mode 0 as Attract, as the cycling test shows, so a
  // new manager starts with Repel.
  EXPECT_EQ(m_pMan->GetMagnetMode(), 1u);
  EXPECT_EQ(m_pMan->GetFuseTime(), 0u);
  EXPECT_FALSE(m_pMan->IsTargetPositionValid());
  XVector3 target;
  // The position is written even though no target is valid: x comes back as -1. Callers have to
  // ask IsTargetPositionValid and not judge by the coordinates.
  m_pMan->GetTargetPosition(target);
  EXPECT_EQ(target.x, -1.0f);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
  // Record lookup relies on each record carrying its own index as its id, so a record inserted or
  // moved in the table breaks this.
  for (int32_t id = 0; id < (int32_t)kNumWeaponRecords; ++id) EXPECT_EQ(m_pMan->GetWeaponData(id)->m_id, id);
  // The exact size of the block. The snapshot tests below read and overwrite fields at fixed byte
  // offsets, so a change of layout means going through those offsets as well.
  EXPECT_EQ(m_pMan->GetDataSize(), 221u);
  // The battle rounds' classes are built: the pools and singles are filled
  // (the mine pool, the bazooka).
  ASSERT_NE(m_pMan->GetMineRound(0), nullptr);
  EXPECT_EQ(m_pMan->GetMineRound(0)->GetWeaponId(), 15);
  ASSERT_NE(m_pMan->GetSingleRound(0), nullptr);
  EXPECT_EQ(m_pMan->GetSingleRound(0)->GetWeaponId(), 0);
  // The lookup goes by weapon id and still finds the round that was put in by place number, 22.
  EXPECT_EQ(m_pMan->GetSingleRound(kWeaponId_RuvaBall), m_pBall.Get());
}

TEST_F(WeaponManTest, ActiveRoundFollowsTheFlights) {
  XVector3 start = {0.0f, 50.0f, 0.0f};
  // With the last two arguments true and false the round starts as a main round and reports itself
  // to the manager as the active one. The sub-round at the end of this test passes false and true.
  m_pBall->ResetRound(0, start, true, false);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), m_pBall.Get());
  EXPECT_EQ(m_pMan->GetRuvaRound(), m_pBall.Get());
  // Ending the flight must clear both answers, or the manager would go on naming a round that is
  // no longer flying.
  m_pBall->DeactivateRound(Round::kResultAtRest);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
  EXPECT_EQ(m_pMan->GetRuvaRound(), nullptr);
  m_pMine->ResetRound(0, start, true, false);
  EXPECT_EQ(m_pMan->GetRuvaRound(), m_pMine.Get());
  // A sub-round never becomes the active round.
  m_pMine->DeactivateRound(Round::kResultReplaced);
  m_pBall->ResetRound(0, start, false, true);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);
}

TEST_F(WeaponManTest, PutterTurnsTheMinesPathDotsOffAndThePlannerTheBalls) {
  XVector3 start = {0.0f, 50.0f, 0.0f};
  m_pMine->ResetRound(0, start, true, false);
  auto dots = [](Round* p) { return (p->m_uPhysicsFlags & CollidableEntity::kPathDots) != 0; };
  // The rule behind the table: the ball shows path dots whenever nothing is being simulated, and
  // the mine needs in addition a club other than the putter. The third row repeats the first to
  // show that the dots come back after the putter is put away.
  struct Case {
    uint32_t club;
    bool bSimulating;
    bool mineDots;
    bool ballDots;
  } cases[] = {
      {1, false, true, true},  {WeaponMan::kClubPutter, false, false, true}, {1, false, true, true},
      {1, true, false, false}, {WeaponMan::kClubPutter, true, false, false},
  };
  for (const Case& c : cases) {
    m_pMan->SetCurrentClub(c.club, false);
    m_World.m_bSimulating = c.bSimulating;
    // This call does more than look up the round. The simulating mark is a plain field of the fake
    // world, so the manager can only notice it when asked here, and it then updates the dot flags
    // of both rounds, not just of the mine it returns. The flags have to be read after it.
    EXPECT_EQ(m_pMan->GetRuvaRound(), m_pMine.Get());
    EXPECT_EQ(dots(m_pMine.Get()), c.mineDots) << c.club << " " << c.bSimulating;
    EXPECT_EQ(dots(m_pBall.Get()), c.ballDots) << c.club << " " << c.bSimulating;
  }
}

TEST_F(WeaponManTest, ClubChangeAnnouncesOnceAndFollowsTheClubsAimAndZoom) {
  // The game camera, whose zoom distance is marked before each change.
  ZymPtr<CameraMan> pCameras(ZymCreate<CameraMan>());
  golftest::Quiet([&] { pCameras->Initialize(); });
  RuvaCamera* pCamera = pCameras->GetCamera();
  ASSERT_NE(pCamera, nullptr);
  // A marker put into the camera before each club change. If it is still there afterwards, the
  // manager did not touch the zoom.
  constexpr float kUnzoomed = -1.0f;
  ZymPtr<CollidableEntity> pPlob(ZymCreate<CollidableEntity>());
  m_World.m_pPlob = pPlob.Get();
  m_pMan->GetClubs().SetClubAimAngle(2, 52.5f);
  float aim = 0.0f;
  // A world that writes the aim angle it is given into a variable of the test, so the test can see
  // what the manager set for the current creature.
  struct Aim : FakeGolfWorld {
    float* m_pAim = nullptr;
    void SetCurrentPlobAimAngle(float a) override { *m_pAim = a; }
  };
  pCamera->m_fZoomDistance = kUnzoomed;
  golftest::Quiet([&] { m_pMan->SetCurrentClub(2, true); });
  EXPECT_EQ(pCamera->m_fZoomDistance, GameOptions::GetCameraZoom(m_pMan->GetClubs().GetClubZoomLevel(2)));
  // The same club again: no announcement, no zoom.
  pCamera->m_fZoomDistance = kUnzoomed;
  golftest::Quiet([&] { m_pMan->SetCurrentClub(2, true); });
  EXPECT_EQ(pCamera->m_fZoomDistance, kUnzoomed);
  // Two calls for club 2 leave one announcement and one log entry, because the second call finds
  // the club already chosen.
  EXPECT_EQ(m_World.m_Said, std::vector<std::string>{"Text.SandWedge"});
  EXPECT_EQ(m_World.m_Log, "club 2; ");
  Aim aimWorld;
  aimWorld.m_pAim = &aim;
  aimWorld.m_pPlob = pPlob.Get();
  // From here on the manager talks to the second world. The first keeps its one announcement,
  // which is why its count is still 1 further down.
  golftest::UseFakeWorld use(aimWorld);
  pCamera->m_fZoomDistance = kUnzoomed;
  // Going to club 1 first makes the later choice of club 2 a real change; choosing the current
  // club again would set neither aim nor zoom. The false argument asks for no announcement, and
  // the second world's list indeed stays empty.
  golftest::Quiet([&] { m_pMan->SetCurrentClub(1, false); });
  EXPECT_EQ(pCamera->m_fZoomDistance, GameOptions::GetCameraZoom(m_pMan->GetClubs().GetClubZoomLevel(1)));
  // The angle is set again right before the change, so the check does not depend on what the club
  // changes in between did to it.
  m_pMan->GetClubs().SetClubAimAngle(2, 52.5f);
  pCamera->m_fZoomDistance = kUnzoomed;
  golftest::Quiet([&] { m_pMan->SetCurrentClub(2, false); });
  EXPECT_EQ(aim, 52.5f);
  EXPECT_EQ(pCamera->m_fZoomDistance, GameOptions::GetCameraZoom(m_pMan->GetClubs().GetClubZoomLevel(2)));
  // No club: no commentary, no zoom.
  pCamera->m_fZoomDistance = kUnzoomed;
  m_pMan->SetCurrentClub(WeaponMan::kClubNone, true);
  EXPECT_EQ(m_pMan->GetCurrentClub(), WeaponMan::kClubNone);
  EXPECT_EQ(m_World.m_Said.size(), 1u);
  EXPECT_TRUE(aimWorld.m_Said.empty());
  EXPECT_EQ(pCamera->m_fZoomDistance, kUnzoomed);
  // Without a current creature the club changes but neither aim nor zoom.
  aimWorld.m_pPlob = nullptr;
  aim = 0.0f;
  golftest::Quiet([&] { m_pMan->SetCurrentClub(1, false); });
  EXPECT_EQ(m_pMan->GetCurrentClub(), 1u);
  EXPECT_EQ(aim, 0.0f);
  EXPECT_EQ(pCamera->m_fZoomDistance, kUnzoomed);
  // An index without a club text gives null, so callers have to test the result before using it as
  // a string.
  EXPECT_EQ(WeaponMan::GetClubTextID(4), nullptr);
  pCameras->CleanUp();
}

TEST_F(WeaponManTest, FireRulesByStateAndTheFiredFlag) {
  m_World.m_bTeamLogic = true;
  // Each row gives the creature's state, the fired mark, the weapon or utility id and the expected
  // answer. With the mark set, weapon 0 is refused, but 38 and 40 still pass. Ids from 38 on have
  // no weapon record, and GetWeaponData asserts on them. States are bits that combine: 45 passes
  // on the jet pack alone but not with the ninja rope added. Jumping refuses 0 and allows 5.
  struct Case {
    uint32_t state;
    bool bFired;
    uint32_t id;
    bool bCan;
  } cases[] = {
      {0, false, 0, true},
      {0, true, 0, false},
      {0, true, 40, true},
      {0, true, 38, true},
      {WeaponMan::kStateOnJetPack, false, 45, true},
      {WeaponMan::kStateOnJetPack, false, 1, false},
      {WeaponMan::kStateOnNinjaRope | WeaponMan::kStateOnJetPack, false, 45, false},
      {WeaponMan::kStateOnParachute, false, 44, true},
      {WeaponMan::kStateJumping, false, 0, false},
      {WeaponMan::kStateJumping, false, 5, true},
      {WeaponMan::kStateFalling, false, 39, false},
      {WeaponMan::kStateRopeFalling, false, 41, false},
      {0, false, 41, true},
  };
  for (const Case& c : cases) {
    m_World.m_uState = c.state;
    m_pMan->SetWeaponFired(c.bFired);
    EXPECT_EQ(m_pMan->CurrentPlobCanFire(c.id), c.bCan) << c.state << " " << c.bFired << " " << c.id;
  }
  // A tutorial lets a fired weapon fire again; no ammunition stops it.
  m_World.m_uState = 0;
  m_World.m_bTutorial = true;
  EXPECT_TRUE(m_pMan->CurrentPlobCanFire(0));
  m_World.m_uAmmo = 0;
  // Ammunition outranks the tutorial: the tutorial mark is still set here, and the answer turns to
  // no only because the count is 0.
  EXPECT_FALSE(m_pMan->CurrentPlobCanFire(0));
  // Without the team logic every weapon can be selected.
  m_World.m_bTeamLogic = false;
  // The ammunition count is still 0 at this point, so without the team logic it is not taken into
  // account for selecting.
  EXPECT_TRUE(m_pMan->CurrentPlobCanSelect(0, false));
}

TEST_F(WeaponManTest, FuseTimeCyclesAndMagnetModeFlips) {
  // A world in which the test chooses the held weapon. The id decides what the cycle call changes:
  // 2 cycles the fuse, 37 flips the magnet mode, and 0 has neither setting.
  struct Holding : FakeGolfWorld {
    int32_t m_iId = 2;
    uint32_t m_uFuse = 0;
    int32_t GetCurrentWeaponUtilityID() override { return m_iId; }
    void SetCurrentPlobFuseSetting(uint32_t s) override { m_uFuse = s; }
  } holding;
  golftest::UseFakeWorld use(holding);
  // The fuse starts at 0, runs from 1 to 5 and then wraps to 1. Cycling does not lead back to 0,
  // so that value appears only before a fuse has been chosen.
  for (uint32_t expected : {1u, 2u, 3u, 4u, 5u, 1u}) {
    ASSERT_TRUE(m_pMan->CycleFuseTimeOrMagnetMode());
    EXPECT_EQ(m_pMan->GetFuseTime(), expected);
    // Each step is also handed to the current creature, so its own setting and the manager's stay
    // equal.
    EXPECT_EQ(holding.m_uFuse, expected);
  }
  EXPECT_EQ(holding.m_Said.back(), "Fuse 1 s");
  holding.m_iId = 37;
  ASSERT_TRUE(m_pMan->CycleFuseTimeOrMagnetMode());
  EXPECT_EQ(m_pMan->GetMagnetMode(), 0u);
  EXPECT_EQ(holding.m_Said.back(), "Com.MagnetMode.Attract");
  ASSERT_TRUE(m_pMan->CycleFuseTimeOrMagnetMode());
  EXPECT_EQ(holding.m_Said.back(), "Com.MagnetMode.Repel");
  holding.m_iId = 0;
  // False tells the caller that the held weapon has nothing to cycle.
  EXPECT_FALSE(m_pMan->CycleFuseTimeOrMagnetMode());
  m_pMan->ResetMagnetAndAirstrikeSettings();
  EXPECT_EQ(m_pMan->GetMagnetMode(), 1u);
}

TEST_F(WeaponManTest, SnapshotWithTheBallInFlightRestoresWeaponClubAndFiredFlag) {
  XVector3 start = {0.0f, 50.0f, 0.0f};
  golftest::Quiet([&] { m_pMan->SetCurrentClub(1, false); });
  m_pBall->ResetRound(0, start, true, false);
  m_pMan->SetWeaponFired(true);
  m_pMan->SetTargetPosition(XVector3{1.0f, 2.0f, 3.0f});
  const std::vector<uint8_t> bytes = Snapshot();
  // Fields are copied out with memcpy because the block is a plain run of bytes, in which a field
  // need not be aligned for its type.
  int32_t activeWeapon;
  std::memcpy(&activeWeapon, bytes.data() + 156, 4);
  EXPECT_EQ(activeWeapon, 13);
  uint32_t club;
  std::memcpy(&club, bytes.data() + 212, 4);
  EXPECT_EQ(club, 1u);
  // The fired mark takes a single byte, so it is read directly and not as a four-byte number.
  EXPECT_EQ(bytes[196], 1);

  // Everything the snapshot should bring back is changed first. Otherwise the checks after the
  // restore would pass even if nothing had been applied.
  m_pBall->DeactivateRound(Round::kResultAtRest);
  golftest::Quiet([&] { m_pMan->SetCurrentClub(3, false); });
  m_pMan->SetWeaponFired(false);
  m_pMan->InvalidateTarget();
  ASSERT_TRUE(Restore(bytes));
  EXPECT_EQ(m_pMan->GetCurrentClub(), 1u);
  EXPECT_TRUE(m_pMan->IsWeaponFired());
  EXPECT_TRUE(m_pMan->IsTargetPositionValid());
  // The block holds the weapon id 13 and not an address, so the restore has to find the ball's
  // round again from that id.
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), m_pBall.Get());
  // Writing again after the restore must give the same bytes, which also covers fields that have
  // no check of their own here.
  EXPECT_EQ(Snapshot(), bytes);
}

TEST_F(WeaponManTest, RestoreRederivesTheSimulatedRound) {
  m_pMan->SetSimulatedWeapon(kWeaponId_RuvaBall);
  const std::vector<uint8_t> bytes = Snapshot();
  // With -1 no weapon is simulated, and the round is dropped together with the id.
  m_pMan->SetSimulatedWeapon(-1);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), nullptr);
  ASSERT_TRUE(Restore(bytes));
  // Runs after the values are applied. The block carries the simulated weapon's id, and the round
  // belonging to it is checked only after this step.
  m_pMan->PostRestoreSnapshot();
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), kWeaponId_RuvaBall);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  // An id without a round of its own keeps the round and records the id.
  m_pMan->SetSimulatedWeapon(18);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), m_pBall.Get());
  EXPECT_EQ(m_pMan->GetSimulatedWeapon(), 18);
  // The golf mine under the putter: simulated without path dots.
  golftest::Quiet([&] { m_pMan->SetCurrentClub(WeaponMan::kClubPutter, false); });
  // The flag is set by hand so that the check below proves that choosing the simulated weapon
  // cleared it, and not that it was off all along.
  m_pMine->m_uPhysicsFlags |= CollidableEntity::kPathDots;
  m_pMan->SetSimulatedWeapon(kWeaponId_RuvaMine);
  EXPECT_EQ(m_pMan->GetSimulatedRound(), m_pMine.Get());
  EXPECT_FALSE(m_pMine->m_uPhysicsFlags & CollidableEntity::kPathDots);
}

TEST_F(WeaponManTest, SnapshotReaderRefusesWhatTheManagerNeverWrites) {
  const std::vector<uint8_t> good = Snapshot();
  // Each row puts one value just outside, or well outside, what its field may hold. The active
  // weapon runs from -1 (none) to 37, and 0xFFFFFFFE read as a signed number is -2. The fuse ends
  // at 5, the magnet mode at 1 and the countdown at 99.
  const struct {
    uint32_t offset;
    uint32_t value;
  } bad[] = {
      {156, 38},           // active weapon without a record
      {156, 0xFFFFFFFEu},  // below none
      {160, 32},           // index beyond the largest pool
      {4, 6},              // fuse time
      {12, 2},             // magnet mode
      {168, 100},          // three digits
      {192, 50},           // simulated weapon
      {208, 0xFFFFFFF0u},  // Armageddon activity
      {212, 5},            // club
  };
  for (const auto& b : bad) {
    // Each case starts from a fresh copy of the good bytes, so exactly one field is wrong and a
    // refusal can only come from that field.
    std::vector<uint8_t> broken = good;
    std::memcpy(broken.data() + b.offset, &b.value, 4);
    EXPECT_FALSE(Restore(broken)) << b.offset;
  }
  // After all the refusals the manager still writes its first snapshot, so the checking pass
  // changed nothing.
  EXPECT_EQ(Snapshot(), good);
  // 200 of the 221 bytes: the block ends before the club at offset 212, so the reader runs out of
  // data and must report failure without applying the part that was there.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 200);
  EXPECT_FALSE(Restore(truncated));
  EXPECT_EQ(Snapshot(), good);
}

TEST(WeaponManCountdown, OneCentredDigitOrTwoEightApartGreenFromFifty) {
  // Frames are the digit plus one, since frame 1 shows 0. For 12 around x = 100 the tens digit 1
  // is frame 2 at x = 96 and the units digit 2 is frame 3 at x = 104, so the pair stays centred.
  // For 7 the single digit, frame 8, stands at 100 itself. The colour changes between 49 and 50.
  struct Case {
    uint32_t value;
    bool bTens;
    float unitsX;
    uint8_t tensFrame, unitsFrame;
    bool bGreen;
  } cases[] = {
      {7, false, 100.0f, 1, 8, false}, {12, true, 104.0f, 2, 3, false},  {49, true, 104.0f, 5, 10, false},
      {50, true, 104.0f, 6, 1, true},  {99, true, 104.0f, 10, 10, true}, {0, false, 100.0f, 1, 1, false},
  };
  for (const Case& c : cases) {
    const HudNumber::Layout l = WeaponMan::LayoutCountdown(c.value, 100.0f, 50.0f);
    EXPECT_EQ(l.m_bVisible[0], c.bTens) << c.value;
    EXPECT_TRUE(l.m_bVisible[1]);
    EXPECT_EQ(l.m_Position[1].x, c.unitsX) << c.value;
    EXPECT_EQ(l.m_Position[1].y, 50.0f);
    // The distance counts only when both digits are shown; the place of a hidden tens digit is
    // left open.
    if (c.bTens) {
      EXPECT_EQ(l.m_Position[1].x - l.m_Position[0].x, 8.0f);
    }
    // The frame is checked for a hidden tens digit too: for values below ten it is 1, the frame of
    // digit 0.
    EXPECT_EQ(l.m_Frame[0], c.tensFrame) << c.value;
    EXPECT_EQ(l.m_Frame[1], c.unitsFrame) << c.value;
    const XColor4ub green = {0, 255, 0, 255}, lightRed = {255, 128, 128, 255};
    const XColor4ub& want = c.bGreen ? green : lightRed;
    EXPECT_TRUE(l.m_Colour.r == want.r && l.m_Colour.g == want.g && l.m_Colour.b == want.b && l.m_Colour.a == want.a)
        << c.value;
  }
}

TEST_F(WeaponManTest, AnEighthImpactEffectIsNotShownWhileSevenEmit) {
  const XVector3 at = {4.0f, 5.0f, 0.0f};
  for (int32_t i = 0; i < 7; ++i) {
    // The result is the place taken, handed out in order from 0, and it is also the index for
    // GetImpactEffect.
    EXPECT_EQ(m_pMan->CreateImpactEffect(XString("GrassHit"), at), i);
    EXPECT_EQ(m_pMan->GetImpactEffect((uint32_t)i)->GetPosition().x, 4.0f);
  }
  // With all seven places emitting, none is taken over and the result is -1. A caller must check
  // for that before using it as an index.
  EXPECT_EQ(m_pMan->CreateImpactEffect(XString("GrassHit"), at), -1);
  // One that stopped emitting is taken again.
  m_pMan->GetImpactEffect(3)->DestroyEmitters(true, true);
  // The freed place 3 is reused although the new effect has another name, so a place is not tied
  // to the effect it showed before.
  EXPECT_EQ(m_pMan->CreateImpactEffect(XString("SandHit"), at), 3);
}

// The areas above golf play reach the weapon manager only through the golf
// area's service: each call is the manager's own.
TEST_F(WeaponManTest, TheAreasAboveDriveTheManagerThroughTheService) {
  // Running gives the service only while a manager exists and null otherwise, whereas Instance can
  // be called either way. The test without a manager relies on that difference.
  WeaponsService* s = WeaponsService::Running();
  ASSERT_EQ(s, &WeaponsService::Instance());
  // Records, options and clubs are the manager's own objects.
  EXPECT_EQ(s->GetWeaponData(5), m_pMan->GetWeaponData(5));
  EXPECT_EQ(&s->GetOptions(), &m_pMan->GetOptions());
  EXPECT_EQ(s->GetClubs(), &m_pMan->GetClubs());
  golftest::Quiet([&] { s->SetCurrentClub(WeaponMan::kClubPutter, false); });
  EXPECT_EQ(m_pMan->GetCurrentClub(), WeaponMan::kClubPutter);
  EXPECT_EQ(s->GetCurrentClub(), WeaponMan::kClubPutter);

  // The fire rules follow the fired mark set through the service.
  m_World.m_bTeamLogic = true;
  EXPECT_TRUE(s->CurrentPlobCanFire(0));
  s->SetWeaponFired(true);
  EXPECT_TRUE(m_pMan->IsWeaponFired());
  EXPECT_FALSE(s->CurrentPlobCanFire(0));
  // Id 40 passes despite the fired mark, as in the table of the fire rules, so the service adds no
  // rule of its own.
  EXPECT_TRUE(s->CurrentPlobCanFire(40));

  // The target, the strike direction and the fuse.
  s->SetTargetPosition(XVector3{1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(m_pMan->IsTargetPositionValid());
  EXPECT_TRUE(s->IsTargetPositionValid());
  XVector3 target = {0.0f, 0.0f, 0.0f};
  s->GetTargetPosition(target);
  EXPECT_EQ(target.y, 2.0f);
  s->InvalidateTarget();
  EXPECT_FALSE(m_pMan->IsTargetPositionValid());
  s->ToggleStrikeDirection();
  EXPECT_EQ(m_pMan->GetStrikeDirection(), 1u);
  EXPECT_EQ(s->GetStrikeDirection(), 1u);
  s->SetFuseTime(3);
  EXPECT_EQ(m_pMan->GetFuseTime(), 3u);
  EXPECT_EQ(s->GetMagnetMode(), m_pMan->GetMagnetMode());

  // The rounds: the golf ball in flight is the active one, and the pools
  // and singles are the manager's.
  XVector3 start = {0.0f, 50.0f, 0.0f};
  m_pBall->ResetRound(0, start, true, false);
  EXPECT_EQ(s->GetCurrentActiveRound(), m_pBall.Get());
  EXPECT_EQ(s->GetRuvaRound(), m_pBall.Get());
  EXPECT_EQ(s->GetRuvaBallRound(), m_pBall.Get());
  EXPECT_EQ(s->GetRuvaMineRound(), m_pMine.Get());
  EXPECT_EQ(s->GetSingleRound(kWeaponId_RuvaBall), m_pBall.Get());
  EXPECT_EQ(s->GetMineRound(0), m_pMan->GetMineRound(0));
  ASSERT_NE(s->GetMineRound(0), nullptr);
  // Clears only the manager's note of the active round; the ball itself is not deactivated by the
  // test.
  s->SetCurrentActiveRound(nullptr);
  EXPECT_EQ(m_pMan->GetCurrentActiveRound(), nullptr);

  // What a simulated shot writes is taken and put back whole.
  const IWeapons::SimulationFields before = s->GetSimulationFields();
  EXPECT_EQ(before.m_uFuseTime, 3u);
  s->SetFuseTime(5);
  s->SetTargetPosition(XVector3{9.0f, 9.0f, 9.0f});
  s->PutSimulationFields(before);
  EXPECT_EQ(m_pMan->GetFuseTime(), 3u);
  EXPECT_FALSE(m_pMan->IsTargetPositionValid());
}

// Without a weapon, checkpoint or score card manager the service answers as
// the fallback does: no weapon, round, record or clubs, nothing can fire, no
// checkpoint and no cards, and what would change a manager does nothing.
TEST(WeaponsServiceWithoutManager, TheServiceAnswersAsTheFallback) {
  ASSERT_EQ(WeaponMan::c_pTheInstance, nullptr);
  ASSERT_EQ(CheckpointMan::c_pTheInstance, nullptr);
  // The score cards are one program-wide object: it is taken away here.
  ScoreCardMan* const pCards = std::exchange(ScoreCardMan::c_pTheInstance, nullptr);
  EXPECT_EQ(WeaponsService::Running(), nullptr);
  EXPECT_EQ(WeaponsService::Checkpoints(), nullptr);
  EXPECT_EQ(WeaponsService::ScoreCards(), nullptr);
  WeaponsFallback fallback;
  // The service and the fallback go through the same checks, so the two cannot drift apart. The
  // casts give both addresses one type, which the braced list needs.
  for (IWeapons* p : {static_cast<IWeapons*>(&WeaponsService::Instance()), static_cast<IWeapons*>(&fallback)}) {
    // The setters run first with values that differ from the expected answers, such as club 1, so
    // the getters below would reveal anything that was stored.
    p->SetWeaponFired(true);
    p->SetTargetPosition(XVector3{1.0f, 2.0f, 3.0f});
    p->SetFuseTime(3);
    p->ToggleStrikeDirection();
    p->SetCurrentClub(1, false);
    p->AbortSimulation();
    EXPECT_EQ(p->GetWeapon(), nullptr);
    EXPECT_EQ(p->GetWeaponData(5), nullptr);
    EXPECT_EQ(p->GetClubs(), nullptr);
    EXPECT_EQ(p->GetCurrentClub(), WeaponMan::kClubNone);
    EXPECT_FALSE(p->CurrentPlobCanFire(0));
    EXPECT_FALSE(p->GetWeaponHasFired());
    EXPECT_FALSE(p->IsWeaponStillFiring());
    EXPECT_EQ(p->GetWeaponFeedback(), 0u);
    EXPECT_FALSE(p->IsTargetPositionValid());
    XVector3 target = {7.0f, 7.0f, 7.0f};
    p->GetTargetPosition(target);
    // The caller's vector is left alone, unlike with a running manager, which writes -1 for a
    // missing target.
    EXPECT_EQ(target.x, 7.0f);
    EXPECT_EQ(p->GetStrikeDirection(), 0u);
    EXPECT_FALSE(p->CycleFuseTimeOrMagnetMode());
    EXPECT_EQ(p->GetCurrentActiveRound(), nullptr);
    EXPECT_EQ(p->GetRuvaRound(), nullptr);
    EXPECT_EQ(p->GetSingleRound(0), nullptr);
    EXPECT_EQ(p->GetMineRound(0), nullptr);
    EXPECT_EQ(p->GetBananaRound(), nullptr);
    EXPECT_EQ(p->GetSentryGun(0), nullptr);
    EXPECT_EQ(p->GetNumActiveWeaponTargets(), 0u);
    // The options are handed out by reference, so there must be an object to refer to even without
    // a manager; its values are zero.
    EXPECT_EQ(p->GetOptions().m_fElectromagnetMaxRange, 0.0f);
    EXPECT_EQ(p->GetSimulationFields().m_iSimulatedWeapon, -1);
    // A simulation step ends at once, so a caller's loop ends.
    EXPECT_TRUE(p->SimulateWeapon(nullptr, false));
    p->CheckpointsTurnStarted();
    p->InvalidateCheckpointRegion(0.0f, 0.0f, 100.0f);
    p->CheckpointsTurnEnded();
    XVector3 ground = {7.0f, 7.0f, 7.0f};
    EXPECT_FALSE(p->GetCheckpointGroundPosition(&ground));
    // On false the position passed in is not written, so a caller keeps what it had.
    EXPECT_EQ(ground.y, 7.0f);
    p->CreateCustomGameScoreCard(3);
    p->SetScoreCardStrokes(10, 0, 0, 5);
    p->SetScoreCardPlayerName(10, 0, XString("Player"));
    EXPECT_EQ(p->GetNumPlayersInScoreCard(10), 0u);
    EXPECT_EQ(p->GetScoreCardStrokes(10, 0, 0), 0u);
    EXPECT_TRUE(p->GetScoreCardPlayerName(10, 0).IsEmpty());
  }
  // The card manager is put back for the tests that follow. The ASSERT checks, which would leave
  // the test early, all stand before it is taken away, and the later ones are EXPECT checks that
  // carry on after a failure, so this line is reached.
  ScoreCardMan::c_pTheInstance = pCards;
}

using WeaponManDeathTest = WeaponManTest;

// GoogleTest runs suites whose names end in DeathTest before the others, hence the second name for
// the same fixture. Each statement runs in a child process, so the manager here is unharmed, and
// the empty pattern accepts any message. The assertions must be active in the build for these
// checks to pass.
TEST_F(WeaponManDeathTest, IdsOutsideTheirRangesAssert) {
  // 38 is the first id past the last record, 37, and -1 lies just below the first. Although -1
  // means no weapon elsewhere, it must not be used to look up a record.
  EXPECT_DEATH(m_pMan->GetWeaponData(38), "");
  EXPECT_DEATH(m_pMan->GetWeaponData(-1), "");
  EXPECT_DEATH(m_pMan->SetCurrentClub(5, false), "");
  EXPECT_DEATH(m_pMan->GetPoolObject(0, 8), "");
  EXPECT_DEATH(m_pMan->GetPoolObject(13, 0), "");
}

}  // namespace
