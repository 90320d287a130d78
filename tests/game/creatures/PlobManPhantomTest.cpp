// The phantom creature trials: the phantom copies the creature's team, hit
// points, spin and walk target whatever the last trial left; walking and
// golf-walk trials step the phantom while the real creature stays exactly
// as it was (its snapshot bytes unchanged); the current creature is the
// phantom only inside a golf-walk trial; a start on another creature is
// refused.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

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
  EXPECT_EQ(m_pPhantom->m_uFlags2 & (Plob::kFlag2WalkLeft | Plob::kFlag2WalkRight), 0u);
  EXPECT_EQ(Diff(Bytes(m_pPlob), before), "");
  EXPECT_EQ(Diff(Bytes(m_pOther), otherBefore), "");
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

}  // namespace
