// The phantom creature trials: the phantom copies the creature's team, hit
// points, spin and walk target whatever the last trial left; walking and
// golf-walk trials step the phantom while the real creature stays exactly
// as it was (its snapshot bytes unchanged); the current creature is the
// phantom only inside a golf-walk trial; a start on another creature is
// refused. Blast trials throw the phantom from where the creature stands
// and end once it settles or its clock has run 2000 ms, the real creature
// untouched. The thought bubble: at most one bubble per 200 ms, the last
// icon asked for shown again after 5 s, one logic draw per bubble.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "creatures/PlobSimData.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "scoring/StatsMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"

using namespace vistest;

namespace {

constexpr int32_t kPhantomGroundRow = 200;

class PlobManPhantomTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("flimzo", {{"Base", 1.0f}});
    m_pData = std::make_unique<CommonGameData>();
    m_pScheme = ZymCreate<SchemeData>();
    CommonGameData::SetScheme(m_pScheme.Get());
    m_pTeam = ZymCreate<TeamData>();
    m_pTeam->SetNumPlobs(2);
    ASSERT_TRUE(m_pData->AppendGameSlot(m_pTeam.Get(), 0, "T"));
    CommonGameData::SetGameType(5);
    m_pData->CompleteFrontendToGameData();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pCollisions = ZymCreate<CollisionMan>();
    m_pCollisions->Initialize();
    m_pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = m_pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.24f);
    Logged([&] { ASSERT_TRUE(land.CreateBlankLandscape(512, 256, false, XColor4ub{0, 0, 0, 0})); });
    for (int32_t row = kPhantomGroundRow; row < 256; ++row)
      for (int32_t x = 0; x < 512; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (uint32_t i = 0; i < 9; ++i) land.UpdateCollisionMap();
    m_fGround = land.PixelToWorldY(kPhantomGroundRow);
    m_pStats = ZymCreate<StatsMan>();
    m_pStats->Initialize();
    m_pWeapons = ZymCreate<WeaponMan>();
    Logged([&] { m_pWeapons->Initialize(); });
    m_pPlobs = ZymCreate<PlobMan>();
    Logged([&] { m_pPlobs->Initialize(); });
    ASSERT_EQ(m_pPlobs->GetNumPlobs(), 2u);
    m_pPlob = m_pPlobs->GetPlob(0);
    m_pOther = m_pPlobs->GetPlob(1);
    m_pPhantom = m_pPlobs->GetPhantom();
    ASSERT_NE(m_pPhantom, nullptr);
    m_pPlob->SetActive(true);
    m_pPlob->SetPosition(XVector3{40.0f, m_fGround + 1.0f, 0.0f}, true);
    m_pOther->SetActive(true);
    m_pOther->SetPosition(XVector3{90.0f, m_fGround + 1.0f, 0.0f}, true);
    Logged([&] { m_pPlobs->SetCurrentPlob(0); });
    m_pPlob->m_uTeam = 0;
    m_pPlob->m_iHitPoints = 73;
    m_pPlob->m_fSpin = 0.25f;
    m_pPlob->m_vTargetPos = XVector3{70.0f, m_fGround, 0.0f};
  }
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pWeapons->CleanUp();
    m_pWeapons = nullptr;
    m_pStats = nullptr;
    m_pLand = nullptr;
    m_pCollisions = nullptr;
    m_pActivities = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  std::vector<uint8_t> Bytes(Plob* p) {
    std::vector<uint8_t> bytes(p->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    EXPECT_EQ(p->SnapshotTo(out), bytes.size());
    return bytes;
  }
  // The offsets where two blocks differ, for the failure message.
  static std::string Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    std::string out;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      if (a[i] != b[i]) out += " " + std::to_string(i);
    return out;
  }
  // The phantom is idle between trials and its base runs.
  void ExpectIdlePhantom() {
    EXPECT_FALSE(m_pPhantom->IsActive());
    EXPECT_TRUE(m_pPhantom->IsSuspended());
    EXPECT_FALSE(m_pPlob->IsSuspended());
    EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPlob);
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<ActivityMan> m_pActivities;
  ZymPtr<CollisionMan> m_pCollisions;
  ZymPtr<LandscapeMan> m_pLand;
  ZymPtr<StatsMan> m_pStats;
  ZymPtr<WeaponMan> m_pWeapons;
  ZymPtr<PlobMan> m_pPlobs;
  Plob* m_pPlob = nullptr;
  Plob* m_pOther = nullptr;
  Plob* m_pPhantom = nullptr;
  float m_fGround = 0.0f;
};

TEST_F(PlobManPhantomTest, TrialsStepThePhantomAndLeaveTheRealCreatureByteForByte) {
  const std::vector<uint8_t> before = Bytes(m_pPlob);
  // The other creature's collision record is the one the suspension trades
  // places with.
  const std::vector<uint8_t> otherBefore = Bytes(m_pOther);
  // Whatever an earlier trial left on the phantom is replaced.
  m_pPhantom->m_uTeam = 3;
  m_pPhantom->m_iHitPoints = 5;
  m_pPhantom->m_fSpin = -1.0f;

  // A walking trial: the phantom is in only inside each call.
  PlobSimData walk;
  walk.m_vStartPosition = m_pPlob->GetPosition();
  uint32_t started = 1;
  Logged([&] { started = m_pPlobs->StartPlobInputTest(Plob::kTestWalkRight, &walk); });
  EXPECT_EQ(started, 0u);
  EXPECT_EQ(m_pPhantom->m_uTeam, m_pPlob->m_uTeam);
  EXPECT_EQ(m_pPhantom->m_iHitPoints, 73);
  EXPECT_EQ(m_pPhantom->m_fSpin, 0.25f);
  EXPECT_EQ(m_pPhantom->m_vTargetPos.x, 70.0f);
  EXPECT_TRUE(m_pPhantom->IsActive());
  for (uint32_t i = 0; i < 30; ++i) {
    Logged([&] { m_pPlobs->UpdatePlobInputTest(); });
    EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPlob);
    EXPECT_TRUE(m_pPhantom->IsSuspended());
  }
  EXPECT_EQ(m_pPhantom->GetTestClock(), 30u * 16u);
  EXPECT_EQ(walk.m_uState, m_pPhantom->m_eState);
  EXPECT_EQ(walk.m_vEndPosition.x, m_pPhantom->GetPosition().x);
  m_pPlobs->StopPlobInputTest(Plob::kTestWalkRight);
  Logged([&] { m_pPlobs->EndPlobInputTest(Plob::kTestWalkRight); });
  ExpectIdlePhantom();
  // The record is the caller's: the phantom lets go of it.
  EXPECT_EQ(m_pPhantom->GetSimData(), nullptr);
  EXPECT_EQ(Diff(Bytes(m_pPlob), before), "");

  // The walk to the ball: the phantom stands in for the creature until the
  // end, and walks towards the target.
  PlobSimData golf;
  golf.m_vStartPosition = m_pPlob->GetPosition();
  Logged([&] { m_pPlobs->StartRuvaPlobInputTest(&golf); });
  EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPhantom);
  EXPECT_TRUE(m_pPlob->IsSuspended());
  for (uint32_t i = 0; i < 60; ++i) {
    Logged([&] { m_pPlobs->UpdateRuvaPlobInputTest(); });
    EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPhantom);
  }
  EXPECT_GT(golf.m_vEndPosition.x, golf.m_vStartPosition.x - 0.001f);
  EXPECT_GT(m_pPhantom->GetPosition().x, 40.0f);
  Logged([&] { m_pPlobs->EndRuvaPlobInputTest(); });
  ExpectIdlePhantom();
  EXPECT_EQ(m_pPhantom->GetSimData(), nullptr);
  EXPECT_EQ(m_pPhantom->m_uFlags2 & (Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight), 0u);
  EXPECT_EQ(Diff(Bytes(m_pPlob), before), "");
  EXPECT_EQ(Diff(Bytes(m_pOther), otherBefore), "");
}

TEST_F(PlobManPhantomTest, BlastTrialsThrowThePhantomAndLeaveTheRealCreatureByteForByte) {
  enum Outcome { kSettlesAtOnce, kLands, kTimesOut };
  struct Case {
    const char* name;
    XVector3 push;
    Outcome outcome;
  };
  const Case cases[] = {
      // The standing copy's ground holds it: idle after the first step.
      {"not thrown", {0.0f, 0.0f, 0.0f}, kSettlesAtOnce},
      {"pushed along the ground", {40.0f, 60.0f, 0.0f}, kSettlesAtOnce},
      {"thrown right", {20.0f, 150.0f, 0.0f}, kLands},
      {"thrown left", {-20.0f, 150.0f, 0.0f}, kLands},
      // Still in the air when the trial's clock runs out.
      {"thrown high", {0.0f, 300.0f, 0.0f}, kTimesOut},
  };
  const std::vector<uint8_t> before = Bytes(m_pPlob);
  const std::vector<uint8_t> otherBefore = Bytes(m_pOther);
  const XVector3 start = m_pPlob->GetPosition();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_pPhantom->m_iHitPoints = 1;
    Logged([&] { m_pPlobs->StartPlobBlastTest(m_pPlob, c.push); });
    EXPECT_TRUE(m_pPhantom->IsActive());
    EXPECT_TRUE(m_pPhantom->IsSuspended());
    EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPlob);
    EXPECT_EQ(m_pPhantom->m_iHitPoints, 73);
    EXPECT_EQ(m_pPhantom->GetTestClock(), 0u);
    EXPECT_EQ(m_pPhantom->GetPosition().x, start.x);
    // The push is what throws the copy.
    EXPECT_EQ(m_pPhantom->GetVelocity().x, c.push.x);
    EXPECT_EQ(m_pPhantom->GetVelocity().y, c.push.y);
    uint32_t steps = 0;
    bool bOver = false;
    XVector3 out = {-1.0f, -1.0f, 0.0f};
    while (!bOver && steps < 200) {
      Logged([&] { bOver = m_pPlobs->UpdatePlobBlastTest(out); });
      ++steps;
      EXPECT_EQ(out.x, m_pPhantom->GetPosition().x);
      EXPECT_EQ(out.y, m_pPhantom->GetPosition().y);
      EXPECT_TRUE(m_pPhantom->IsSuspended());
      EXPECT_EQ(m_pPlobs->GetCurrentPlob(), m_pPlob);
      if (!bOver) {
        // Prepared for the next step.
        ASSERT_TRUE(m_pPhantom->IsActive());
      }
    }
    ASSERT_TRUE(bOver);
    EXPECT_EQ(m_pPhantom->GetTestClock(), steps * 16u);
    switch (c.outcome) {
      case kSettlesAtOnce:
        EXPECT_EQ(steps, 1u);
        EXPECT_EQ(m_pPhantom->m_eState, (uint32_t)Plob::Idle);
        EXPECT_NEAR(out.x, start.x, 1.0f);
        EXPECT_NEAR(out.y, start.y, 1.5f);
        break;
      case kLands:
        EXPECT_GT(steps, 60u);
        EXPECT_LT(steps, 126u);
        EXPECT_EQ(m_pPhantom->m_eState, (uint32_t)Plob::Idle);
        EXPECT_NEAR(out.y, start.y, 1.5f);
        // Landed on the side it was thrown to, the flight's length away.
        EXPECT_GT((out.x - start.x) * c.push.x, 20.0f * std::fabs(c.push.x));
        break;
      case kTimesOut:
        // Past 2000 ms of the trial's own clock.
        EXPECT_EQ(steps, 126u);
        EXPECT_GT(out.y, start.y + 50.0f);
        break;
    }
    ExpectIdlePhantom();
    EXPECT_EQ(Diff(Bytes(m_pPlob), before), "");
    EXPECT_EQ(Diff(Bytes(m_pOther), otherBefore), "");
  }
}

TEST_F(PlobManPhantomTest, AStartOnAnotherCreatureIsRefusedWithoutAStep) {
  m_pOther->SetActive(true);
  PlobSimData sim;
  sim.m_vStartPosition = m_pOther->GetPosition();
  sim.m_vEndPosition = XVector3{-5.0f, -5.0f, 0.0f};
  uint32_t result = 0;
  Logged([&] { result = m_pPlobs->StartPlobInputTest(Plob::kTestWalkLeft, &sim); });
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(m_pPhantom->GetTestClock(), 0u);
  EXPECT_EQ(m_pPhantom->m_Pad.m_uHeld & (Plob::kPadLeft | Plob::kPadRight), 0u);
  EXPECT_EQ(sim.m_vEndPosition.x, -5.0f);
  Logged([&] { m_pPlobs->EndPlobInputTest(Plob::kTestWalkLeft); });
  ExpectIdlePhantom();
  // From a free start the same trial runs.
  sim.m_vStartPosition = m_pPlob->GetPosition();
  Logged([&] { result = m_pPlobs->StartPlobInputTest(Plob::kTestWalkLeft, &sim); });
  EXPECT_EQ(result, 0u);
  Logged([&] { m_pPlobs->EndPlobInputTest(Plob::kTestWalkLeft); });
  ExpectIdlePhantom();
}

TEST_F(PlobManPhantomTest, ABubbleAtMostEvery200MsAndTheLastIconAgainAfterFiveSeconds) {
  const uint32_t savedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(5);
  auto draws = [] {
    const XRandom::State_t s = XApp::SSRGetLogicalState();
    return std::vector<uint32_t>{(uint32_t)s.m_nIndex, (uint32_t)s.m_nBudget, s.m_s[0], s.m_s[1], s.m_s[2], s.m_s[3]};
  };
  Plob& p = *m_pPlob;
  const uint32_t kBits = Plob::kFlagBubbleShown | Plob::kFlagThinking;
  m_pTaskMan->m_uGameClock = 1000;
  std::vector<uint32_t> stream = draws();
  p.HaveAThink(5);
  EXPECT_EQ(p.m_uFlags & kBits, kBits);
  EXPECT_EQ(p.m_uLastThinkTime, 1000u);
  EXPECT_EQ(p.GetThoughtIcon(), 0u);
  EXPECT_NE(draws(), stream);
  // Within 200 ms: no new bubble and no draw, but the icon is kept.
  m_pTaskMan->m_uGameClock = 1199;
  stream = draws();
  p.HaveAThink(7);
  EXPECT_EQ(p.m_uLastThinkTime, 1000u);
  EXPECT_EQ(p.GetThoughtIcon(), 7u);
  EXPECT_EQ(draws(), stream);
  // Still thinking: the bubble follows the creature and shows again only
  // once more than 5 s have passed, with the kept icon.
  m_pTaskMan->m_uGameClock = 6000;
  p.PostUpdate_Thinks(6000);
  EXPECT_EQ(p.m_uLastThinkTime, 1000u);
  EXPECT_EQ(draws(), stream);
  m_pTaskMan->m_uGameClock = 6001;
  p.PostUpdate_Thinks(6001);
  EXPECT_EQ(p.m_uLastThinkTime, 6001u);
  EXPECT_EQ(p.GetThoughtIcon(), 0u);
  EXPECT_NE(draws(), stream);
  // Thinking ends; the bubble stays until the creature is tidied up.
  p.StopThinking();
  EXPECT_EQ(p.m_uFlags & kBits, Plob::kFlagBubbleShown);
  stream = draws();
  m_pTaskMan->m_uGameClock = 20000;
  p.PostUpdate_Thinks(20000);
  EXPECT_EQ(p.m_uLastThinkTime, 6001u);
  EXPECT_EQ(draws(), stream);
  TaskManager::g_TaskManagerUpdateTypeShadow = savedPhase;

  // The icon, the last think time and the test clock travel in the
  // creature's snapshot; an icon beyond the table is refused.
  p.m_uThoughtIcon = 7;
  p.m_uLastThinkTime = 0x12345678u;
  p.m_uTestClock = 0x0BCDEF01u;
  const std::vector<uint8_t> saved = Bytes(&p);
  const uint8_t kFields[12] = {7, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0x01, 0xEF, 0xCD, 0x0B};
  const auto at = std::search(saved.begin(), saved.end(), std::begin(kFields), std::end(kFields));
  ASSERT_NE(at, saved.end());
  p.m_uThoughtIcon = p.m_uLastThinkTime = p.m_uTestClock = 0;
  {
    SnapshotReader in(saved.data(), (uint32_t)saved.size(), true);
    p.RestoreFrom(in);
    ASSERT_FALSE(in.IsFailed());
  }
  EXPECT_EQ(p.m_uThoughtIcon, 7u);
  EXPECT_EQ(p.m_uLastThinkTime, 0x12345678u);
  EXPECT_EQ(p.m_uTestClock, 0x0BCDEF01u);
  std::vector<uint8_t> bad = saved;
  bad[(size_t)(at - saved.begin())] = Plob::kNumThoughtIcons;
  p.m_uThoughtIcon = 3;
  Logged([&] {
    SnapshotReader in(bad.data(), (uint32_t)bad.size(), true);
    p.RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed());
  });
  EXPECT_EQ(p.m_uThoughtIcon, 3u);
}

}  // namespace
