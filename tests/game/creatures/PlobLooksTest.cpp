// The creature's looks: the idle clips chosen at a reset, an idle clip not
// restarted while it plays, the meshes placed on the body, the speech rules
// (a phantom never speaks, the random choice is drawn whatever the rules
// say, a freed bank says nothing, the service says a sound by creature
// id), the speech's logic-clock length and
// the looks fields of the snapshot.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "XApp/SSRandom.h"
#include "Xrm/XMeshInstance.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "hud/api/HudFallback.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/api/TurnsFallback.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace {

// Team 1 is a computer team.
class ComputerTeamOne : public TurnsFallback {
 public:
  bool IsAITeam(uint32_t team) override { return team == 1; }
};

// The end of a hole: the turn waits for reactions and the team logic's
// verdict is set by the test.
class GameOverWorld : public TurnsFallback, public HudFallback {
 public:
  uint32_t m_uTurnState = 12;
  bool m_bWinner = true;
  uint32_t m_uDeadPlobs = 0;
  bool m_bReticle = false;
  bool GetTurnLogicState(uint32_t& state) override {
    state = m_uTurnState;
    return true;
  }
  bool GetVictoryDance(uint32_t, uint32_t& dance, uint32_t& deadPlobs, uint32_t& numTeams) override {
    dance = 0;
    deadPlobs = m_uDeadPlobs;
    numTeams = 2;
    return m_bWinner;
  }
  bool IsHudComponentEnabled(uint32_t component) override { return component == 3 && m_bReticle; }
};

class PlobLooksTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadMesh("flimzo",
             {{"Base", 1.0f}, {"Breathe", 1.5f}, {"LowHealth", 1.5f}, {"Cheer", 1.5f}, {"Walk", 0.5f}, {"Win", 1.5f}});
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
    m_pOther = m_pPlobs->CreateDummyPlob();
    m_pCurrent = m_pPlobs->CreateDummyPlob();
    ASSERT_TRUE(m_pOther && m_pCurrent);
    m_pPlobs->SetCurrentPlob(m_pPlobs->GetPlobIndex(m_pCurrent));
    for (Plob* p : {m_pOther, m_pCurrent}) {
      p->SetActive(true);
      p->m_iHitPoints = 100;
    }
    m_pTaskMan->m_uGameClock = 5000;
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  static int32_t Playing(Plob* p) { return p->GetMesh() ? p->GetMesh()->GetCurrentAnim() : -2; }
  static int32_t Clip(uint32_t index) { return Plob::m_IdleAnimIdx[index]; }
  // Whether a speech was said at the current clock.
  bool Spoke() const { return m_pPlobs->GetLastSpeechTime() == m_pTaskMan->m_uGameClock; }
  void ClearSpeech() { m_pTaskMan->m_uGameClock += 1000; }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<PlobMan> m_pPlobs;
  Plob* m_pOther = nullptr;
  Plob* m_pCurrent = nullptr;
};

TEST_F(PlobLooksTest, TheIdleResetChoosesByHealthAndWhetherTheCreatureIsCurrent) {
  ASSERT_GE(Clip(Plob::kIdleBreathe), 0);
  ASSERT_GE(Clip(Plob::kIdleLowHealth), 0);
  struct Case {
    const char* name;
    bool bCurrent;
    int32_t hitPoints;
    bool bPoisoned;
    int32_t clip;  // -1: nothing plays
  };
  const Case cases[] = {
      {"healthy, not current, breathes", false, 100, false, Clip(Plob::kIdleBreathe)},
      {"healthy and current stays still", true, 100, false, -1},
      {"hurt, not current", false, 24, false, Clip(Plob::kIdleLowHealth)},
      {"at 25 still breathes", false, 25, false, Clip(Plob::kIdleBreathe)},
      {"hurt and current", true, 24, false, Clip(Plob::kIdleLowHealth)},
      {"poisoned and current", true, 100, true, Clip(Plob::kIdleLowHealth)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plob* p = c.bCurrent ? m_pCurrent : m_pOther;
    p->GetMesh()->StopAnim(false);
    p->m_iHitPoints = c.hitPoints;
    p->m_uFlags2 = c.bPoisoned ? Plob::kFlag2Poisoned : 0u;
    p->m_uIdleState = Plob::kIdleMarked;
    p->IdleAnimReset();
    EXPECT_EQ(Playing(p), c.clip);
    EXPECT_EQ(p->GetIdleState(), Plob::kIdleNone);
  }
}

TEST_F(PlobLooksTest, AComputerTeamCheersOnceWhenDueAndTheTurnWaitsForIt) {
  ComputerTeamOne computer;
  ScopedGameInterface<ITurns> use(g_Turns, &computer);
  m_pCurrent->m_uTeam = 1;
  m_pCurrent->GetMesh()->StopAnim(false);
  m_pCurrent->IdleAnimReset();
  EXPECT_EQ(Playing(m_pCurrent), -1);
  EXPECT_EQ(m_pCurrent->GetIdleActivityId(), -1);
  m_pCurrent->m_uFlags2 |= Plob::kFlag2CheerDue;
  m_pCurrent->IdleAnimReset();
  EXPECT_EQ(Playing(m_pCurrent), Clip(Plob::kIdleCheer));
  EXPECT_FALSE(m_pCurrent->m_uFlags2 & Plob::kFlag2CheerDue);
  EXPECT_GE(m_pCurrent->GetIdleActivityId(), 0);
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
  // The next reset ends the cheer's hold on the turn.
  m_pCurrent->IdleAnimReset();
  EXPECT_EQ(m_pCurrent->GetIdleActivityId(), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
}

TEST_F(PlobLooksTest, APlayingIdleClipIsNotRestarted) {
  BaseMesh* pMesh = m_pOther->GetMesh();
  m_pOther->IdleAnimPlay(Plob::kIdleBreathe, false, false, true);
  ASSERT_EQ(pMesh->GetCurrentAnim(), Clip(Plob::kIdleBreathe));
  pMesh->SetAnimTime(0.75f, false);
  m_pOther->IdleAnimPlay(Plob::kIdleBreathe, true, false, true);
  EXPECT_FLOAT_EQ(pMesh->GetAnimTime(), 0.75f);
  EXPECT_EQ(m_pOther->GetIdleState(), Plob::kIdleMarked);
  // Another clip starts from its beginning.
  m_pOther->IdleAnimPlay(Plob::kIdleLowHealth, false, false, true);
  EXPECT_EQ(pMesh->GetCurrentAnim(), Clip(Plob::kIdleLowHealth));
  EXPECT_FLOAT_EQ(pMesh->GetAnimTime(), 0.0f);
}

TEST_F(PlobLooksTest, TheMeshFollowsTheBodyAndAPhantomIsNeverShown) {
  m_pOther->SetPosition(XVector3{12.0f, 30.0f, 0.0f}, true);
  m_pOther->m_fScale = 2.0f;
  m_pOther->GraphicUpdate(0);
  XMeshInstance* pInstance = m_pOther->GetMesh()->m_pMesh.Get();
  ASSERT_TRUE(pInstance);
  EXPECT_FLOAT_EQ(pInstance->GetPosition().x, 12.0f);
  EXPECT_FLOAT_EQ(pInstance->GetPosition().y, 30.0f);
  EXPECT_FLOAT_EQ(pInstance->GetScale().x, 1.5f * 2.0f * 1.75f);
  EXPECT_TRUE(pInstance->GetVisibility());
  // Without land under the walking fall test it is drawn lowered.
  m_pOther->m_uFlags2 |= Plob::kFlag2Lowered;
  m_pOther->GraphicUpdate(0);
  EXPECT_FLOAT_EQ(pInstance->GetPosition().y, 29.25f);
  m_pOther->m_uFlags |= Plob::kFlagPhantom;
  m_pOther->GraphicUpdate(0);
  EXPECT_FALSE(pInstance->GetVisibility());
}

TEST_F(PlobLooksTest, TheWalkCycleIsFollowedOnlyWhileWalking) {
  m_pOther->m_eState = Plob::Walking;
  const int32_t walk = m_pOther->GetMesh()->GetAnimID("Walk");
  ASSERT_GE(walk, 0);
  m_pOther->GetMesh()->PlayAnim((uint32_t)walk, 1.0f, true, false, 0.0f, false);
  m_pOther->GetMesh()->SetAnimTime(0.3f, false);
  m_pOther->GraphicUpdate(0);
  EXPECT_FLOAT_EQ(m_pOther->GetLastWalkAnimTime(), 0.3f);
  m_pOther->m_eState = Plob::Idle;
  m_pOther->GraphicUpdate(0);
  EXPECT_FLOAT_EQ(m_pOther->GetLastWalkAnimTime(), 1.0f);
}

TEST_F(PlobLooksTest, SpeechRules) {
  m_pOther->SetSpeechBank(3);
  m_pOther->PlaySound(15, Plob::kNoSpeechBank, false);
  EXPECT_TRUE(Spoke());
  ClearSpeech();
  // A phantom never speaks, not even forced or as a sound event's bank.
  m_pOther->m_uFlags |= Plob::kFlagPhantom;
  m_pOther->PlaySound(15, Plob::kNoSpeechBank, true);
  m_pOther->PlaySound(15, 4, true);
  EXPECT_FALSE(Spoke());
  m_pOther->m_uFlags &= ~Plob::kFlagPhantom;
  // Nor does anyone while the manager's phantom is active.
  Plob* pPhantom = m_pPlobs->GetPhantom();
  ASSERT_TRUE(pPhantom);
  pPhantom->m_uFlags |= Plob::kFlagActive;
  m_pOther->PlaySound(15, Plob::kNoSpeechBank, true);
  EXPECT_FALSE(Spoke());
  pPhantom->m_uFlags &= ~Plob::kFlagActive;
  // Freeing the bank leaves the creature without a voice; another bank
  // given for one sound still speaks.
  m_pOther->SetSpeechBank(Plob::kNoSpeechBank);
  EXPECT_EQ(m_pOther->m_uSpeechBank, Plob::kNoSpeechBank);
  m_pOther->PlaySound(15, Plob::kNoSpeechBank, true);
  m_pOther->PlaySoundEvent(15);
  EXPECT_FALSE(Spoke());
  m_pOther->PlaySound(15, 5, true);
  EXPECT_TRUE(Spoke());
}

TEST_F(PlobLooksTest, TheServiceSaysASoundOnTheCreatureOfTheId) {
  // What the statistics, the swing and the shot ask for by creature id:
  // the creature's own bank, not forced, so the spacing still holds.
  CreaturesService& service = CreaturesService::Instance();
  m_pOther->SetSpeechBank(3);
  const uint32_t id = (uint32_t)m_pPlobs->GetPlobIndex(m_pOther);
  service.PlayPlobSound(id, 14);
  EXPECT_TRUE(Spoke());
  const uint32_t said = m_pPlobs->GetLastSpeechTime();
  m_pTaskMan->m_uGameClock += 100;
  service.PlayPlobSound(id, 14);
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), said) << "within the spacing";
  ClearSpeech();
  // No creature of the id: nothing.
  service.PlayPlobSound(m_pPlobs->GetNumPlobs(), 14);
  EXPECT_FALSE(Spoke());
  // A creature without a bank says nothing.
  m_pOther->SetSpeechBank(Plob::kNoSpeechBank);
  service.PlayPlobSound(id, 14);
  EXPECT_FALSE(Spoke());
}

TEST_F(PlobLooksTest, TheRandomSpeechIsDrawnWhetherOrNotItCanBeHeard) {
  const uint32_t sounds[3] = {33, 34, 35};
  auto oneDraw = [](const XRandom::State_t& from) {
    XApp::SSRSetLogicalState(from);
    XApp::SSRLogicalRand();
    return XApp::SSRGetLogicalState();
  };
  struct Case {
    const char* name;
    bool bPhantom;
    uint32_t bank;
  };
  for (const Case& c : {Case{"speaks", false, 2u}, Case{"phantom", true, 2u}, Case{"no bank", false, 0xFFFFFFFFu}}) {
    SCOPED_TRACE(c.name);
    ClearSpeech();
    m_pOther->SetSpeechBank(c.bank);
    if (c.bPhantom)
      m_pOther->m_uFlags |= Plob::kFlagPhantom;
    else
      m_pOther->m_uFlags &= ~Plob::kFlagPhantom;
    XApp::SSRCreateLogicalState(77);
    const XRandom::State_t before = XApp::SSRGetLogicalState();
    m_pOther->PlayRandomSound(sounds, 3, Plob::kNoSpeechBank, true);
    const XRandom::State_t after = XApp::SSRGetLogicalState();
    const XRandom::State_t expected = oneDraw(before);
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof(after)), 0);
    EXPECT_EQ(Spoke(), !c.bPhantom && c.bank == 2u);
  }
}

TEST_F(PlobLooksTest, ASpeechLastsOnTheGameClockNotTheSoundDevice) {
  EXPECT_FALSE(m_pPlobs->IsPlobSpeechPlaying());
  m_pPlobs->PlayPlobSpeech(0, 15, true);
  const uint32_t said = m_pTaskMan->m_uGameClock;
  m_pTaskMan->m_uGameClock = said + PlobMan::kSpeechLength - 1;
  EXPECT_TRUE(m_pPlobs->IsPlobSpeechPlaying());
  m_pTaskMan->m_uGameClock = said + PlobMan::kSpeechLength;
  EXPECT_FALSE(m_pPlobs->IsPlobSpeechPlaying());
  // Stopping a speech under way forgets it at once.
  m_pPlobs->PlayPlobSpeech(0, 15, true);
  EXPECT_TRUE(m_pPlobs->IsPlobSpeechPlaying());
  m_pPlobs->StopPlobSpeech();
  EXPECT_FALSE(m_pPlobs->IsPlobSpeechPlaying());
  EXPECT_EQ(m_pPlobs->GetLastSpeechTime(), 0u);
}

TEST_F(PlobLooksTest, TheLooksFieldsRoundTripAndABadIdleStateIsRefused) {
  m_pOther->m_uIdleState = Plob::kIdleVictoryDance;
  m_pOther->m_iIdleActivityId = 7;
  std::vector<uint8_t> bytes(m_pOther->GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  ASSERT_EQ(m_pOther->SnapshotTo(out), Plob::kDataSize);
  m_pCurrent->m_iIdleActivityId = -1;
  for (bool bApply : {false, true}) {
    SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
    m_pCurrent->RestoreFrom(in);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(m_pCurrent->GetIdleState(), Plob::kIdleVictoryDance);
  EXPECT_EQ(m_pCurrent->GetIdleActivityId(), 7);
  // Find the idle state in the block by its value and spoil it, then the
  // activity beyond the activity table.
  m_pOther->m_uIdleState = Plob::kIdleNone;
  m_pOther->m_iIdleActivityId = -1;
  std::vector<uint8_t> plain(bytes.size());
  SnapshotWriter out2(plain.data(), (uint32_t)plain.size());
  m_pOther->SnapshotTo(out2);
  size_t at = 0;
  while (at < bytes.size() && bytes[at] == plain[at]) ++at;
  ASSERT_LT(at, (size_t)Plob::kBlockSize);
  for (const auto& [offset, value] : {std::pair<size_t, uint8_t>{0, 2}, std::pair<size_t, uint8_t>{4, 32}}) {
    std::vector<uint8_t> bad = bytes;
    bad[at + offset] = value;
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), false);
    Logged([&] { m_pCurrent->RestoreFrom(in); });
    EXPECT_TRUE(in.IsFailed()) << "offset " << offset;
  }
}

TEST_F(PlobLooksTest, TheWinnersDanceOnceTheBallIsHoled) {
  GameOverWorld world;
  ScopedGameInterface<ITurns> useTurns(g_Turns, &world);
  ScopedGameInterface<IHud> useHud(g_Hud, &world);
  ZymPtr<RuvaFlagMan> pFlags = ZymCreate<RuvaFlagMan>();
  Logged([&] { pFlags->Initialize(); });
  ASSERT_TRUE(pFlags->GetFlag());
  const int32_t win = m_pCurrent->GetMesh()->GetAnimID("Win");
  ASSERT_GE(win, 0);
  m_pCurrent->SetSpeechBank(1);
  auto dances = [&] {
    m_pCurrent->GetMesh()->StopAnim(false);
    m_pCurrent->m_uIdleState = Plob::kIdleNone;
    ClearSpeech();
    const bool bDanced = m_pCurrent->IdleAnimTestGameOver();
    EXPECT_EQ(bDanced, Playing(m_pCurrent) == win);
    EXPECT_EQ(bDanced, m_pCurrent->GetIdleState() == Plob::kIdleVictoryDance);
    return bDanced;
  };
  // Not before the ball is in the hole.
  EXPECT_FALSE(dances());
  pFlags->GetFlag()->SetBallInHole(true);
  EXPECT_TRUE(dances());
  EXPECT_TRUE(Spoke());
  // A dance under way is neither restarted nor cheered again.
  m_pCurrent->GetMesh()->SetAnimTime(0.5f, false);
  ClearSpeech();
  EXPECT_TRUE(m_pCurrent->IdleAnimTestGameOver());
  EXPECT_FLOAT_EQ(m_pCurrent->GetMesh()->GetAnimTime(), 0.5f);
  EXPECT_FALSE(Spoke());
  // Nobody dances outside the turn's wait for reactions, for a team that
  // did not win, in a survival game or in a practice range.
  world.m_uTurnState = 19;
  EXPECT_FALSE(dances());
  world.m_uTurnState = 12;
  world.m_bWinner = false;
  EXPECT_FALSE(dances());
  world.m_bWinner = true;
  CommonGameData::SetLogicType(3);
  EXPECT_FALSE(dances());
  CommonGameData::SetLogicType(4);
  m_pData->SetSinglePlayerMode(7);
  EXPECT_FALSE(dances());
  m_pData->SetSinglePlayerMode(0);
  // The Idle update runs the test for the current creature unless the
  // aiming reticle is on.
  m_pCurrent->GetMesh()->StopAnim(false);
  m_pCurrent->m_uIdleState = Plob::kIdleNone;
  world.m_bReticle = true;
  m_pCurrent->UpdateGameOverIdle();
  EXPECT_EQ(m_pCurrent->GetIdleState(), Plob::kIdleNone);
  world.m_bReticle = false;
  m_pCurrent->UpdateGameOverIdle();
  EXPECT_EQ(m_pCurrent->GetIdleState(), Plob::kIdleVictoryDance);
  pFlags = nullptr;
}

}  // namespace
