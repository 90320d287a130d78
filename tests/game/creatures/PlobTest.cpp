// The creature: its state after Initialize, its snapshot (also into Dying
// with the death plunger), and the state machine's changes and input
// dispatch, with the state handlers of later parts recorded by a fake.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "ai/api/ComputerPlayerFallback.h"
#include "backdrop/api/BackdropFallback.h"
#include "course/api/HazardsFallback.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/base/ScopedPlayListener.h"
#include "game/visuals/VisualsTestSupport.h"
#include "physics/CollisionMan.h"
#include "screens/api/DebugToolsFallback.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "tutorials/api/TutorialsFallback.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace {

// Records what the machine asks of the areas above it: a state change or
// a state's own work asks nothing.
class FakeStates : public DebugToolsFallback, public HazardsFallback {
 public:
  std::vector<std::string> m_Calls;
  void FubaromatonTest(Plob*) override { m_Calls.push_back("test"); }
  bool HaveHazardsChanged() override {
    m_Calls.push_back("hazards");
    return false;
  }
};

class PlobTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh(
        "flimzo",
        {{"Base", 1.0f}, {"Turn", 0.4f}, {"Recover", 0.8f}, {"TurnJetpack", 0.5f}, {"Wave", 1.0f}, {"Breathe", 1.0f}});
    LoadMesh("DeathPlunger", {{"Base", 1.0f}});
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // A fresh creature, not in the manager's table.
  ZymPtr<Plob> MakePlob() {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_Plob);
    ZymPtr<Plob> p(pObject ? ZymFromPrimaryInterface<Plob>(pObject.Get()) : nullptr);
    if (p) p->Initialize();
    return p;
  }
  std::vector<uint8_t> Snap(Plob* p) {
    std::vector<uint8_t> bytes(p->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(p->SnapshotTo(out), 841u);
    EXPECT_FALSE(out.IsOverflowed());
    return bytes;
  }
  void Restore(Plob* p, const std::vector<uint8_t>& bytes) {
    for (bool bApply : {false, true}) {
      SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
      EXPECT_EQ(p->RestoreFrom(in), 841u);
      EXPECT_FALSE(in.IsFailed());
    }
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(PlobTest, FreshCreature) {
  ZymPtr<Plob> p = MakePlob();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
  EXPECT_EQ(p->m_ePrevState, (uint32_t)Plob::Idle);
  EXPECT_EQ(p->m_eFacing, 0u);
  EXPECT_FLOAT_EQ(p->m_fAimAngle, 45.0f);
  EXPECT_FLOAT_EQ(p->GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(p->GetPosition().y, -20.0f);
  EXPECT_EQ(p->GetDataSize(), 841u);
  EXPECT_EQ(p->m_iHitPoints, 100);
  EXPECT_EQ(p->m_iActivityId, -1);
  EXPECT_EQ(p->m_uFlags, Plob::kFlagVisible | Plob::kFlagOnGround);
  EXPECT_NEAR(p->GetCollisionRadius(), 5.70156f, 1e-4);
  EXPECT_FLOAT_EQ(p->m_fMass, 5.0f);
  EXPECT_FLOAT_EQ(p->m_fWalkSpeedScale, 10.0f);
  // Durations from the clips: "Turn" 0.4 s / 20, "TurnJetpack", "Recover".
  EXPECT_EQ(p->m_uTurnTime, 20u);
  EXPECT_EQ(p->m_uJetPackTurnTime, 500u);
  EXPECT_EQ(p->m_uRecoverTime, 800u);
  EXPECT_EQ(p->GetCollisionClass(), CollisionMan::kClassPlob);
  EXPECT_EQ(p->GetCollisionMask(), Plob::kMask & ~Plob::kMaskDropped);
  ASSERT_TRUE(p->GetMesh());
  EXPECT_TRUE(p->GetMesh()->m_pMesh);
  EXPECT_FLOAT_EQ(p->GetMesh()->GetOverallScale(), 1.5f);
  EXPECT_EQ(Plob::m_IdleAnimIdx[20], p->GetMesh()->GetAnimID("Wave"));
  EXPECT_EQ(Plob::m_IdleAnimIdx[21], -1);
  p->CleanUp();
}

TEST_F(PlobTest, FacingAndCollisionMask) {
  ZymPtr<Plob> p = MakePlob();
  EXPECT_FALSE(p->SetFacing(0, false));
  EXPECT_TRUE(p->SetFacing(0, true));
  EXPECT_TRUE(p->SetFacing(1, false));
  EXPECT_EQ(p->m_eFacing, 1u);
  EXPECT_NEAR(p->GetOrientation().y, 3.14159265f, 1e-5);
  p->EnableCollisions(0xFFFFFFFFu);
  EXPECT_EQ(p->GetCollisionMask() & 0xC6u, 0u);
  p->SetPhantomPlob(true);
  EXPECT_TRUE(p->IsPhantom());
  EXPECT_EQ(p->GetCollisionClass(), CollisionMan::kClassPhantomPlob);
  p->CleanUp();
}

TEST_F(PlobTest, SnapshotRestoreSnapshotIsIdentical) {
  ZymPtr<Plob> p = MakePlob();
  p->m_Stats[30] = 7;
  p->m_fAimAngle = 12.5f;
  p->m_uFlags2 = 0x21;
  p->m_Pad.m_uHeld = 0x800;
  p->SetFuseSetting(4);
  std::vector<uint8_t> first = Snap(p.Get());
  // Body block and state words sit where the layout puts them.
  uint32_t word = 0;
  std::memcpy(&word, &first[124 + 4], 4);
  EXPECT_EQ(word, (uint32_t)Plob::Falling);
  p->m_fAimAngle = 80.0f;
  p->ChangePlobState(Plob::Idle);
  p->m_Pad.Clear();
  p->SetFuseSetting(1);
  Restore(p.Get(), first);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
  EXPECT_FLOAT_EQ(p->m_fAimAngle, 12.5f);
  EXPECT_EQ(p->GetFuseSetting(), 4u);
  EXPECT_EQ(Snap(p.Get()), first);
  p->CleanUp();
}

TEST_F(PlobTest, RestoreIntoDyingPlacesTheDeathPlunger) {
  Plob* p = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(p);
  p->m_fScale = 2.0f;
  p->SetPosition(30.0f, 40.0f, true);
  p->ChangePlobState(Plob::Dying);
  std::vector<uint8_t> dying = Snap(p);
  Restore(p, dying);
  p->PostRestoreSnapshot();
  BaseMesh* pDeath = m_pPlobs->GetDeathMesh();
  ASSERT_TRUE(pDeath && pDeath->m_pMesh);
  EXPECT_FLOAT_EQ(pDeath->m_pMesh->GetScale().x, 3.0f);
  EXPECT_FLOAT_EQ(pDeath->m_pMesh->GetScale().y, 3.0f);
  EXPECT_EQ(Snap(p), dying);
  // Into any other state the plunger goes.
  p->ChangePlobState(Plob::Idle);
  Restore(p, Snap(p));
  p->PostRestoreSnapshot();
  EXPECT_FALSE(pDeath->m_pMesh);
  // Tidying the creature takes the plunger away as well.
  p->ChangePlobState(Plob::Dying);
  Restore(p, Snap(p));
  p->PostRestoreSnapshot();
  ASSERT_TRUE(pDeath->m_pMesh);
  p->TidyUpPlob();
  EXPECT_FALSE(pDeath->m_pMesh);
}

TEST_F(PlobTest, HostileSnapshotIsRefused) {
  ZymPtr<Plob> p = MakePlob();
  std::vector<uint8_t> good = Snap(p.Get());
  for (uint32_t bad : {0u, 3u, 0x20000000u}) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(&bytes[128], &bad, 4);
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), true);
    p->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed()) << bad;
    EXPECT_EQ(p->m_eState, (uint32_t)Plob::Falling);
  }
  p->CleanUp();
}

TEST_F(PlobTest, StateChanges) {
  FakeStates fake;
  ScopedGameInterface<IDebugTools> use(g_DebugTools, &fake);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &fake);
  ZymPtr<Plob> p = MakePlob();
  // To the current state: previous kept, step zeroed.
  p->m_uStateStep = 5;
  EXPECT_EQ(p->ChangePlobState(Plob::Falling), (uint32_t)Plob::Falling);
  EXPECT_EQ(p->m_ePrevState, (uint32_t)Plob::Idle);
  EXPECT_EQ(p->m_uStateStep, 0u);
  // Into Idle restarts the idle animations: a creature that is not the
  // current one breathes.
  p->ChangePlobState(Plob::Idle);
  EXPECT_EQ(p->m_ePrevState, (uint32_t)Plob::Falling);
  ASSERT_GE(Plob::m_IdleAnimIdx[Plob::kIdleBreathe], 0);
  EXPECT_EQ(p->GetMesh()->GetCurrentAnim(), Plob::m_IdleAnimIdx[Plob::kIdleBreathe]);
  // The stroke is left (back to Idle) when it is entered again.
  p->ChangePlobState(Plob::RuvaPowerBar);
  p->ChangePlobState(Plob::RuvaPowerBar);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  p->ChangePlobState(Plob::InShot);
  // Dying (or Drowning) takes the death mark away.
  p->m_uMarkedForDeath = 2;
  p->ChangePlobState(Plob::Dying);
  EXPECT_EQ(p->m_uMarkedForDeath, 0u);
  // Out of a teleport the creature is visible again.
  p->ChangePlobState(Plob::Teleporting);
  p->m_uFlags &= ~Plob::kFlagVisible;
  p->ChangePlobState(Plob::Idle);
  EXPECT_TRUE(p->m_uFlags & Plob::kFlagVisible);
  const std::vector<std::string> expected = {};
  EXPECT_EQ(fake.m_Calls, expected);
  // Targeting returns to Idle once the turn is over.
  p->ChangePlobState(Plob::Targeting);
  p->m_uFlags |= Plob::kFlagTurnOver;
  p->UpdateState(0);
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::Idle);
  p->CleanUp();
}

TEST_F(PlobTest, InputReachesOnlyTheCurrentCreatureOncePerEdge) {
  FakeStates fake;
  ScopedGameInterface<IDebugTools> use(g_DebugTools, &fake);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &fake);
  Plob* pOther = m_pPlobs->CreateDummyPlob();
  Plob* p = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(p && pOther);
  m_pPlobs->SetCurrentPlob(1);
  ASSERT_TRUE(m_pPlobs->IsCurrentPlob(p));
  fake.m_Calls.clear();
  // Not current: no handler runs, whatever the pad holds: the ready drill
  // stays ready.
  pOther->ChangePlobState(Plob::UsingDrill);
  pOther->m_uStateStep = Plob::kDrillReady;
  pOther->m_uUtility = Plob::kUtilityDrill;
  pOther->m_Pad.m_uHeld = Plob::kPadFire;
  pOther->HandleInput();
  EXPECT_EQ(pOther->m_uStateStep, Plob::kDrillReady);
  // Current: a held fire reaches the drill once. The press starts the
  // drilling; a second press would stop it again, so the held updates and
  // the release must not reach it as presses.
  p->ChangePlobState(Plob::UsingDrill);
  p->m_uStateStep = Plob::kDrillReady;
  p->m_uUtility = Plob::kUtilityDrill;
  for (uint32_t held : {Plob::kPadFire, Plob::kPadFire, Plob::kPadFire, 0u, 0u}) {
    p->m_Pad.m_uHeld = held;
    p->HandleInput();
  }
  EXPECT_EQ(p->m_eState, (uint32_t)Plob::UsingDrill);
  EXPECT_EQ(p->m_uStateStep, Plob::kDrillDrilling);
  // A second press stops it.
  p->m_Pad.m_uHeld = Plob::kPadFire;
  p->HandleInput();
  EXPECT_NE(p->m_eState, (uint32_t)Plob::UsingDrill);
  // An inactive creature returns 16 without moving.
  const XVector3 before = p->GetPosition();
  EXPECT_FALSE(p->IsActive());
  EXPECT_EQ(p->LogicUpdate(100), 16);
  EXPECT_EQ(p->GetPosition().y, before.y);
  EXPECT_EQ(p->m_uTime, 0u);
}

TEST_F(PlobTest, ManagerQueries) {
  uint32_t count = 99;
  EXPECT_EQ(m_pPlobs->GetPlobsInRange(XVector3{0.0f, 0.0f, 0.0f}, 100.0f, count, nullptr), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), nullptr);
  EXPECT_FALSE(m_pPlobs->IsCurrentPlob(nullptr));
  Plob* a = m_pPlobs->CreateDummyPlob();
  Plob* b = m_pPlobs->CreateDummyPlob();
  a->SetActive(true);
  b->SetActive(true);
  a->SetPosition(0.0f, 0.0f, true);
  b->SetPosition(3.0f, 4.0f, true);
  Plob** pList = m_pPlobs->GetPlobsInRange(XVector3{0.0f, 0.0f, 0.0f}, 5.0f, count, nullptr);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(pList[0], a);
  EXPECT_EQ(pList[1], b);
  m_pPlobs->GetPlobsInRange(XVector3{0.0f, 0.0f, 0.0f}, 4.99f, count, a);
  EXPECT_EQ(count, 0u);
  m_pPlobs->SetCurrentPlob(5);  // beyond the count: ignored
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), nullptr);
  for (uint32_t i = 2; i < PlobMan::kMaxPlobs; ++i) EXPECT_TRUE(m_pPlobs->CreateDummyPlob());
  EXPECT_EQ(m_pPlobs->CreateDummyPlob(), nullptr);
}

}  // namespace

namespace {

TEST(PlobManTurnEffects, PoisonAndTotemLimits) {
  struct Case {
    int32_t hp, pending, amount;
  };
  // Poison 5: never past the last hit point, nothing when none is left.
  for (Case c : {Case{100, 0, 5}, Case{6, 0, 5}, Case{5, 0, 4}, Case{3, 1, 1}, Case{2, 1, 0}, Case{1, 0, 0},
                 Case{0, 0, 0}, Case{10, 20, 0}}) {
    SCOPED_TRACE(std::to_string(c.hp) + " " + std::to_string(c.pending));
    EXPECT_EQ(PlobMan::PoisonAmount(c.hp, c.pending, 5), c.amount);
  }
  struct TotemCase {
    int32_t score, hp, pending, amount;
  };
  for (TotemCase c :
       {TotemCase{1, 100, 0, 2}, TotemCase{3, 2, 0, 1}, TotemCase{1, 1, 0, 0}, TotemCase{-1, 100, 0, -2},
        TotemCase{-2, 249, 0, -1}, TotemCase{-1, 250, 0, 0}, TotemCase{-1, 0, 0, 0}, TotemCase{0, 100, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.score) + " " + std::to_string(c.hp));
    EXPECT_EQ(PlobMan::TotemAmount(c.score, c.hp, c.pending), c.amount);
  }
}

TEST_F(PlobTest, FeedbackProddingAndSuddenDeath) {
  EXPECT_EQ(m_pPlobs->GetPlobFeedback(), 1u);
  EXPECT_EQ(m_pPlobs->GetFirstNewlyKilledPlobIndex(), -1);
  Plob* a = m_pPlobs->CreateDummyPlob();
  Plob* b = m_pPlobs->CreateDummyPlob();
  a->SetActive(true);
  b->SetActive(true);
  m_pPlobs->SetCurrentPlob(0);
  struct Case {
    uint32_t flags, feedback;
  };
  for (Case c :
       {Case{Plob::kFlagActive, 0}, Case{Plob::kFlagActive | Plob::kFlagTurnOver, 1},
        Case{Plob::kFlagActive | Plob::kFlagTurnOver | 0x2000, 3}, Case{0, 1}, Case{Plob::kFlagActive | 0x80000000u, 4},
        Case{Plob::kFlagTurnOver | 0x80000000u, 5}, Case{Plob::kFlagPhantom | Plob::kFlagTurnOver, 0}}) {
    a->m_uFlags = c.flags;
    EXPECT_EQ(m_pPlobs->GetPlobFeedback(), c.feedback) << std::hex << c.flags;
  }
  a->m_uFlags = Plob::kFlagActive | Plob::kFlagVisible;
  // Nearest and prodding: b rests at (10, 0) on the ground.
  a->SetPosition(0.0f, 0.0f, true);
  b->SetPosition(10.0f, 0.0f, true);
  EXPECT_EQ(m_pPlobs->GetNearestPlob(XVector3{7.0f, 0.0f, 0.0f}), b);
  EXPECT_EQ(m_pPlobs->GetNearestPlob(XVector3{5.0f, 0.0f, 0.0f}), a);  // a tie: the first
  b->ChangePlobState(Plob::Idle);
  b->SetAtRest(true);
  const float reach = b->GetCollisionVolume()->m_fRadius;
  m_pPlobs->ProdNearbyPlobs(XVector3{10.0f, 2.5f + reach + 1.5f, 0.0f}, 1.0f, nullptr, false);
  EXPECT_TRUE(b->IsAtRest());
  m_pPlobs->ProdNearbyPlobs(XVector3{10.0f, 2.5f + reach + 0.5f, 0.0f}, 1.0f, b, false);
  EXPECT_TRUE(b->IsAtRest());
  m_pPlobs->ProdNearbyPlobs(XVector3{10.0f, 2.5f + reach + 0.5f, 0.0f}, 1.0f, nullptr, false);
  EXPECT_FALSE(b->IsAtRest());
  // Killed, sudden death.
  b->m_iHitPoints = 0;
  EXPECT_EQ(m_pPlobs->GetFirstNewlyKilledPlobIndex(), 1);
  b->ChangePlobState(Plob::Dying);
  EXPECT_EQ(m_pPlobs->GetFirstNewlyKilledPlobIndex(), -1);
  a->m_iHitPoints = 80;
  m_pPlobs->ActivateSuddenDeath();
  EXPECT_EQ(a->m_iHitPoints, 1);
  EXPECT_EQ(b->m_iHitPoints, 0);
}

}  // namespace

namespace {

TEST_F(PlobTest, GestureEndTurnAndDummyRemoval) {
  Plob* a = m_pPlobs->CreateDummyPlob();
  Plob* b = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(a && b);
  a->SetActive(true);
  a->ChangePlobState(Plob::Idle);
  a->m_bGestureRequest = 1;
  EXPECT_EQ(a->LogicUpdate(16), 16);
  EXPECT_EQ(a->m_uTime, 16u);
  EXPECT_EQ(a->m_eState, (uint32_t)Plob::Gesturing);
  EXPECT_EQ(a->m_bGestureRequest, 0);
  EXPECT_EQ(a->GetMesh()->GetCurrentAnim(), a->GetMesh()->GetAnimID("Wave"));
  // The turn ends: the stroke goes back to Idle and the turn is over.
  a->ChangePlobState(Plob::RuvaPowerBar);
  a->EndTurn();
  EXPECT_EQ(a->m_eState, (uint32_t)Plob::Idle);
  EXPECT_TRUE(a->m_uFlags & Plob::kFlagTurnOver);
  // A phantom's turn is never marked over.
  b->SetPhantomPlob(true);
  b->EndTurn();
  EXPECT_FALSE(b->m_uFlags & Plob::kFlagTurnOver);
  m_pPlobs->SetCurrentPlob(1);
  m_pPlobs->RemoveDummyPlobs();
  EXPECT_EQ(m_pPlobs->GetNumPlobs(), 1u);
  EXPECT_EQ(m_pPlobs->GetPlob(1), nullptr);
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), nullptr);
  EXPECT_EQ(m_pPlobs->GetPlob(0), a);
}

}  // namespace

namespace {

TEST_F(PlobTest, ThePhantomWaitsHiddenAndIsNeverCurrentWithoutATrial) {
  Plob* pPhantom = m_pPlobs->GetPhantom();
  ASSERT_TRUE(pPhantom);
  EXPECT_TRUE(pPhantom->IsPhantom());
  EXPECT_FALSE(pPhantom->IsActive());
  EXPECT_TRUE(pPhantom->IsSuspended());
  EXPECT_STREQ(pPhantom->m_sName.c_str(), "Phantom plob(AI)");
  EXPECT_EQ(pPhantom->GetCollisionClass(), CollisionMan::kClassPhantomPlob);
  EXPECT_EQ(m_pPlobs->GetPhantomBase(), nullptr);
  Plob* a = m_pPlobs->CreateDummyPlob();
  m_pPlobs->SetCurrentPlob(0);
  pPhantom->Activate();
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), a);
  EXPECT_EQ(m_pPlobs->GetRealPlob(), a);
  EXPECT_FALSE(m_pPlobs->IsCurrentPlob(pPhantom));
  EXPECT_TRUE(m_pPlobs->IsCurrentPlob(a));
  // The plunger has no instance until a creature dies.
  ASSERT_TRUE(m_pPlobs->GetDeathMesh());
  EXPECT_FALSE(m_pPlobs->GetDeathMesh()->m_pMesh);
}

// Records every step of the logic update that asks above the creature
// (the rope's steps are the creature's own, see PlobRopeTest): the debug
// hook, for the current creature only.
class StepStates : public FakeStates {};

class StepNeighbours : public TurnsFallback,
                       public ScopedPlayListener,
                       public ComputerPlayerFallback,
                       public TutorialsFallback {
 public:
  int32_t m_iTurnState = -1;
  bool m_bTutorial = false, m_bDrowningHack = false, m_bLocal = true, m_bAI = false, m_bRopeBusy = false;
  std::vector<int32_t> m_Damage;
  bool GetTurnLogicState(uint32_t& state) override {
    state = (uint32_t)m_iTurnState;
    return m_iTurnState >= 0;
  }
  bool IsBaseLessonRunning() override { return m_bTutorial; }
  bool IsDrowningPlobHack() override { return m_bDrowningHack; }
  bool IsTeamLocal(uint32_t) override { return m_bLocal; }
  bool IsAITeam(uint32_t) override { return m_bAI; }
  bool IsAIRopePlannerBusy() override { return m_bRopeBusy; }
  // The tutorial step allows no walking to the left.
  void MaskTutorialInput(GamePad& pad) override { pad.m_uHeld &= ~Plob::kPadLeft; }
  void OnDamage(const XVector3&, int32_t amount, bool, bool) override { m_Damage.push_back(amount); }
};

class HighWater : public BackdropFallback {
 public:
  bool GetWaterLevel(float& level) override {
    level = 1.0e6f;
    return true;
  }
};

TEST_F(PlobTest, LogicUpdateRunsItsStepsInOrder) {
  StepStates states;
  StepNeighbours neighbours;
  ScopedGameInterface<IDebugTools> useStates(g_DebugTools, &states);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &states);
  ScopedGameInterface<ITurns> useNeighboursTurns(g_Turns, &neighbours);
  ScopedGameInterface<IComputerPlayer> useNeighboursComputer(g_ComputerPlayer, &neighbours);
  ScopedGameInterface<ITutorials> useNeighboursTutorials(g_Tutorials, &neighbours);
  Plob* pOther = m_pPlobs->CreateDummyPlob();
  Plob* p = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(p && pOther);
  m_pPlobs->SetCurrentPlob(1);
  p->SetActive(true);
  pOther->SetActive(true);
  // Below the floor (put on it) but not out of the world (below -100).
  p->SetPosition(0.0f, -50.0f, true);
  pOther->SetPosition(0.0f, -50.0f, true);
  p->ChangePlobState(Plob::InShot);
  p->m_uFlags |= Plob::kFlagContention;
  pOther->ChangePlobState(Plob::Sliding);
  // Sliding on: its own update keeps it sliding, no contention test.
  pOther->m_fWalkSpeed = 30.0f;
  pOther->m_uFlags |= Plob::kFlagContention;
  using Calls = std::vector<std::string>;
  struct Case {
    bool bWater;
    int32_t turnState;
    Calls current, other;
  };
  // The current creature's Fubaromaton test comes before the aim
  // preview's refresh, which every creature's step makes (asking the
  // hazards whether they changed).
  const Case cases[] = {
      {false, 5, {"test", "hazards"}, {"hazards"}},
      // Under water both drown.
      {true, 3, {"test", "hazards"}, {"hazards"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turnState);
    HighWater water;
    BackdropFallback dry;
    ScopedGameInterface<IBackdrop> useWater(g_Backdrop, c.bWater ? (IBackdrop*)&water : &dry);
    neighbours.m_iTurnState = c.turnState;
    states.m_Calls.clear();
    p->m_fSpin = p->m_fAftertouch = 0.5f;
    EXPECT_EQ(p->LogicUpdate(16), 16);
    EXPECT_EQ(states.m_Calls, c.current);
    // Only the pre-turn clears the current creature's spin and aftertouch.
    EXPECT_EQ(p->m_fSpin, c.turnState == 3 ? 0.0f : 0.5f);
    EXPECT_EQ(p->m_fAftertouch, c.turnState == 3 ? 0.0f : 0.5f);
    states.m_Calls.clear();
    pOther->LogicUpdate(16);
    EXPECT_EQ(states.m_Calls, c.other);
    // Under water both drown.
    EXPECT_EQ(p->m_eState, c.bWater ? (uint32_t)Plob::Drowning : (uint32_t)Plob::InShot);
    EXPECT_EQ(pOther->m_eState, c.bWater ? (uint32_t)Plob::Drowning : (uint32_t)Plob::Sliding);
  }
  // Back on land for the rest.
  p->ChangePlobState(Plob::InShot);
  pOther->ChangePlobState(Plob::Sliding);
  pOther->m_fWalkSpeed = 30.0f;

  // A damage number is shown once.
  p->m_iDamageToShow = 12;
  p->LogicUpdate(32);
  p->LogicUpdate(48);
  EXPECT_EQ(neighbours.m_Damage, (std::vector<int32_t>{12}));
  EXPECT_EQ(p->m_iDamageToShow, 0);

  // In a tutorial with the drowning hack an inactive creature plays on and
  // its turn is never over; without a tutorial it stays out.
  for (bool bTutorial : {false, true}) {
    pOther->SetActive(false);
    pOther->m_uFlags |= Plob::kFlagTurnOver;
    neighbours.m_bTutorial = neighbours.m_bDrowningHack = bTutorial;
    states.m_Calls.clear();
    pOther->LogicUpdate(64);
    EXPECT_EQ(pOther->IsActive(), bTutorial);
    EXPECT_EQ((pOther->m_uFlags & Plob::kFlagTurnOver) == 0, bTutorial);
    // Only a creature that plays on takes the step's time.
    EXPECT_EQ(pOther->m_uTime == 64u, bTutorial);
  }
  neighbours.m_bTutorial = neighbours.m_bDrowningHack = false;

  // An invisible creature is drawn only outside golf and for a local team.
  struct Sight {
    uint32_t logicType;
    bool bLocal, bVisible;
  };
  p->m_uFlags2 |= Plob::kFlag2Invisible;
  for (const Sight& v :
       {Sight{CommonGameData::kLogicType_Golf, true, false}, Sight{0, true, true}, Sight{0, false, false}}) {
    CommonGameData::SetLogicType(v.logicType);
    neighbours.m_bLocal = v.bLocal;
    p->LogicUpdate(80);
    EXPECT_EQ(p->m_bVisible != 0, v.bVisible);
  }
  p->m_uFlags2 &= ~Plob::kFlag2Invisible;
  p->LogicUpdate(96);
  EXPECT_EQ(p->m_bVisible, 1);
}

TEST_F(PlobTest, AutomaticWalkAndTutorialMask) {
  const std::pair<float, float> factors[] = {{0.0f, 2.0f},  {19.9f, 2.0f},  {20.0f, 2.0f},  {70.0f, 3.0f},
                                             {95.0f, 3.5f}, {170.0f, 5.0f}, {171.0f, 5.0f}, {1.0e9f, 5.0f}};
  for (const auto& [distance, factor] : factors) EXPECT_FLOAT_EQ(Plob::AutoWalkFactor(distance), factor) << distance;

  StepStates states;
  StepNeighbours neighbours;
  ScopedGameInterface<IDebugTools> useStates(g_DebugTools, &states);
  ScopedGameInterface<IHazards> useHazards(g_Hazards, &states);
  ScopedGameInterface<ITurns> useNeighboursTurns(g_Turns, &neighbours);
  ScopedGameInterface<IComputerPlayer> useNeighboursComputer(g_ComputerPlayer, &neighbours);
  ScopedGameInterface<ITutorials> useNeighboursTutorials(g_Tutorials, &neighbours);
  ZymPtr<Plob> p = MakePlob();
  ASSERT_TRUE(p);
  p->SetPosition(XVector3{100.0f, 0.0f, 0.0f}, false);
  struct Case {
    uint32_t walk;
    float targetX;
    bool bTutorial;
    uint32_t pad;
    float speed;
  };
  const Case cases[] = {
      {Plob::kFlag2WalkLeft, 5.0f, false, Plob::kPadLeft, -35.0f},
      {Plob::kFlag2WalkRight, 110.0f, false, Plob::kPadRight, 20.0f},
      // The tutorial masks the walk's own button.
      {Plob::kFlag2WalkLeft, 5.0f, true, 0, -35.0f},
  };
  for (const Case& c : cases) {
    p->m_uFlags2 = (p->m_uFlags2 & ~(Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight)) | c.walk;
    p->m_Pad.Clear();
    p->m_vTargetPos.x = c.targetX;
    neighbours.m_bTutorial = c.bTutorial;
    p->ProcessInput(0, 0, 0);
    EXPECT_EQ(p->m_Pad.m_uHeld & (Plob::kPadLeft | Plob::kPadRight), c.pad);
    EXPECT_FLOAT_EQ(p->m_fWalkSpeed, c.speed);
  }
  // A computer creature takes nothing while its rope planner is busy.
  neighbours.m_bTutorial = false;
  neighbours.m_bAI = neighbours.m_bRopeBusy = true;
  p->m_fWalkSpeed = 0.0f;
  p->m_Pad.Clear();
  p->ProcessInput(0, 0, 0);
  EXPECT_EQ(p->m_Pad.m_uHeld, 0u);
  EXPECT_EQ(p->m_fWalkSpeed, 0.0f);
  p->CleanUp();
}

TEST_F(PlobTest, VolumeIndexTheCollisionManagerLacksIsNoVolume) {
  // A restore from a damaged peer can leave a creature with a volume index
  // the collision manager's table does not hold (within its capacity, past
  // its count): the creature and its manager then treat it as having no
  // volume.
  Plob* p = m_pPlobs->CreateDummyPlob();
  ASSERT_TRUE(p);
  p->SetActive(true);
  ASSERT_TRUE(p->FindPlobVolume());
  const std::vector<uint8_t> good = Snap(p);
  std::vector<uint8_t> bad = good;
  // The body block follows the creature's 704 bytes; its volume index is
  // its 33rd word.
  const int32_t beyond = (int32_t)CollisionMan::kMaxVolumes - 1;
  ASSERT_LT(m_pCollisions->GetNumVolumes(), CollisionMan::kMaxVolumes - 1);
  std::memcpy(&bad[704 + 128], &beyond, 4);
  Restore(p, bad);
  EXPECT_EQ(p->GetCollisionVolumeId(), beyond);
  EXPECT_EQ(p->FindPlobVolume(), nullptr);
  EXPECT_EQ(p->LogicUpdate(16), 16);
  m_pPlobs->ProdNearbyPlobs(p->GetPosition(), 100.0f, nullptr, false);
  Restore(p, good);
  EXPECT_TRUE(p->FindPlobVolume());
}

}  // namespace
