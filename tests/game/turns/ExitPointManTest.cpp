// The exit points: the reach radius (strictly within 4 units of the raised
// point), the four slots with a fifth point ignored, creatures reaching
// exits in one step leaving play and reported to their teams, the landscape's
// test, and the snapshot: restored points stand again with their arrows,
// and a hostile count or point is refused.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "physics/CollisionMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "turns/ExitPointMan.h"
#include "turns/TeamLogic.h"
#include "turns/TurnsService.h"
#include "visuals/BaseMesh.h"

using namespace vistest;

namespace {

// Each test drives one ExitPointMan, either directly or through TurnsService, which finds the
// running manager without being handed it. The fixture loads the arrow mesh, makes the manager and
// releases it again. Snap turns the manager's state into bytes, and Restore feeds such bytes back
// in a checking pass followed by an applying pass, so that refused data can be shown to leave the
// state alone.
class ExitPointManTest : public VisualsFixture {
 protected:
  void SetUp() override {
    VisualsFixture::SetUp();
    LoadMesh("ExitPoint", {{"expointarrow", 1.0f}});
    m_pExits = Make();
  }
  void TearDown() override {
    // Released by hand because fixture members are destroyed only after TearDown, when the base
    // fixture has already been taken down.
    m_pExits = nullptr;
    VisualsFixture::TearDown();
  }
  ZymPtr<ExitPointMan> Make() {
    ZymPtr<ExitPointMan> p = ZymCreate<ExitPointMan>();
    Logged([&] { p->Initialize(); });
    return p;
  }
  std::vector<uint8_t> Snap(ExitPointMan* p) {
    std::vector<uint8_t> bytes(p->GetDataSize());
    SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(p->SnapshotTo(out), ExitPointMan::kDataSize);
    return bytes;
  }
  // Both passes; whether the reader took the data.
  bool Restore(ExitPointMan* p, const std::vector<uint8_t>& bytes) {
    bool bOk = true;
    Logged([&] {
      // Each pass reads from the start with its own reader. The first has bApply false, so bad
      // data is found before the pass that applies it.
      for (bool bApply : {false, true}) {
        SnapshotReader in(bytes.data(), (uint32_t)bytes.size(), bApply);
        const uint32_t n = p->RestoreFrom(in);
        bOk = bOk && !in.IsFailed() && n == ExitPointMan::kDataSize;
        // Leaves only the lambda: the applying pass is skipped and Restore still returns false.
        if (!bOk) return;
      }
    });
    return bOk;
  }
  ZymPtr<ExitPointMan> m_pExits;
};

TEST_F(ExitPointManTest, APointReachesAnExitStrictlyWithinFourUnitsOfItsRaisedPoint) {
  EXPECT_FALSE(m_pExits->IsWithinExitPoint(XVector3{0.0f, 0.0f, 0.0f}, 0.0f, false));
  m_pExits->AddExitPoint(XVector3{50.0f, 20.0f, 0.0f});
  struct Case {
    float x, y, lift;
    bool bReaches;
  };
  // The lift raises the exit, not the tested point: 20 + 2 = 22, so y 25.9 is 3.9 away and
  // reaches, while 26.0 is exactly 4 away and does not. With lift 0 the same edge lies at 24.
  const Case cases[] = {
      {53.9f, 22.0f, 2.0f, true}, {54.0f, 22.0f, 2.0f, false}, {50.0f, 25.9f, 2.0f, true},  {50.0f, 26.0f, 2.0f, false},
      {46.1f, 22.0f, 2.0f, true}, {50.0f, 23.9f, 0.0f, true},  {50.0f, 24.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " lift " << c.lift);
    // The z of 99 against the exit's 0 shows that depth takes no part in the distance.
    EXPECT_EQ(m_pExits->IsWithinExitPoint(XVector3{c.x, c.y, 99.0f}, c.lift, false), c.bReaches);
  }
}

// The landscape's random placements ask through the turns' service, which
// tests the point unraised; without a manager no point is within an exit.
TEST_F(ExitPointManTest, TheLandscapesTestReachesTheRunningManagerUnraised) {
  TurnsService& turns = TurnsService::Instance();
  m_pExits->AddExitPoint(XVector3{50.0f, 20.0f, 0.0f});
  EXPECT_TRUE(turns.IsWithinExitPoint(XVector3{50.0f, 23.9f, 0.0f}));
  // This tells the lifts apart: a lift of 2 would put y 24 only 2 units from the exit, and the
  // answer would be true.
  EXPECT_FALSE(turns.IsWithinExitPoint(XVector3{50.0f, 24.0f, 0.0f}));
  EXPECT_TRUE(turns.IsWithinExitPoint(XVector3{46.1f, 20.0f, 0.0f}));
  m_pExits = nullptr;
  EXPECT_FALSE(turns.IsWithinExitPoint(XVector3{50.0f, 20.0f, 0.0f}));
}

TEST_F(ExitPointManTest, FourPointsAreKeptAndAFifthIsIgnoredWithAWarning) {
  for (uint32_t i = 0; i < 4; ++i) m_pExits->AddExitPoint(XVector3{10.0f * (float)i, 5.0f, 0.0f});
  const std::string log = Logged([&] { m_pExits->AddExitPoint(XVector3{500.0f, 5.0f, 0.0f}); });
  EXPECT_NE(log.find("ignored"), std::string::npos);
  EXPECT_EQ(m_pExits->GetNumExitPoints(), 4u);
  // The dropped point raised by 2 would lie exactly here, at distance 0.
  EXPECT_FALSE(m_pExits->IsWithinExitPoint(XVector3{500.0f, 7.0f, 0.0f}, 2.0f, false));
  ASSERT_TRUE(m_pExits->GetArrowMesh(3) && m_pExits->GetArrowMesh(3)->m_pMesh);
  // The fourth point, 10 x 3 = 30, keeps its slot; the fifth did not overwrite it.
  EXPECT_FLOAT_EQ(m_pExits->GetArrowMesh(3)->m_pMesh->GetPosition().x, 30.0f);
  EXPECT_EQ(m_pExits->GetArrowMesh(3)->GetCurrentAnim(), m_pExits->GetArrowMesh(3)->GetAnimID("expointarrow"));
}

TEST_F(ExitPointManTest, CreaturesReachingExitsInOneStepAreReportedInIdOrderToTheirTeams) {
  std::unique_ptr<CommonGameData> pData = std::make_unique<CommonGameData>();
  LoadMesh("flimzo", {{"Base", 1.0f}});
  ZymPtr<CollisionMan> pCollisions = ZymCreate<CollisionMan>();
  pCollisions->Initialize();
  ZymPtr<PlobMan> pPlobs = ZymCreate<PlobMan>();
  Logged([&] { pPlobs->Initialize(); });
  ZymPtr<TeamLogic> pTeams = ZymCreate<TeamLogic>();
  pTeams->Initialize();
  // The slower time goes to the creature tested first, so a rule of first come, first served would
  // give winner 0.
  pTeams->m_Teams[0].m_fTeamTime = 5.0f;
  pTeams->m_Teams[1].m_fTeamTime = 3.0f;
  Plob* pFirst = pPlobs->CreateDummyPlob();
  Plob* pSecond = pPlobs->CreateDummyPlob();
  Plob* pAway = pPlobs->CreateDummyPlob();
  ASSERT_TRUE(pFirst && pSecond && pAway);
  const struct {
    Plob* p;
    uint32_t team;
    // The first two stand within 4 units of an exit, while the third is 30 units from the nearest.
    XVector3 at;
  } placed[] = {{pFirst, 0, {11.0f, 7.0f, 0.0f}}, {pSecond, 1, {80.0f, 8.0f, 0.0f}}, {pAway, 1, {40.0f, 7.0f, 0.0f}}};
  for (const auto& c : placed) {
    c.p->SetActive(true);
    c.p->m_uTeam = c.team;
    c.p->SetPosition(c.at, true);
  }
  m_pExits->AddExitPoint(XVector3{10.0f, 5.0f, 0.0f});
  m_pExits->AddExitPoint(XVector3{80.0f, 5.0f, 0.0f});
  EXPECT_EQ(m_pExits->LogicUpdate(0), 16);
  EXPECT_FALSE(pFirst->IsActive());
  EXPECT_FALSE(pSecond->IsActive());
  EXPECT_TRUE(pAway->IsActive());
  // Team 1 came in faster than team 0, which reached first.
  EXPECT_EQ(pTeams->m_iWinner, 1);
  // Inactive creatures are not tested again: the winner stays.
  m_pExits->LogicUpdate(16);
  EXPECT_EQ(pTeams->m_iWinner, 1);
  pTeams = nullptr;
  pPlobs->CleanUp();
  pPlobs = nullptr;
}

TEST_F(ExitPointManTest, ThePlacementHookAddsPointsToTheRunningManager) {
  TurnsService::Instance().AddExitPoint(XVector3{7.0f, 8.0f, 0.0f});
  ASSERT_EQ(m_pExits->GetNumExitPoints(), 1u);
  EXPECT_FLOAT_EQ(m_pExits->GetExitPoint(0)->y, 8.0f);
}

TEST_F(ExitPointManTest, RestoredPointsStandAgainAfterARestore) {
  m_pExits->AddExitPoint(XVector3{10.0f, 5.0f, 0.0f});
  m_pExits->AddExitPoint(XVector3{-3.5f, 60.25f, 1.0f});
  const std::vector<uint8_t> bytes = Snap(m_pExits.Get());
  // 4 points of 12 bytes, the count, then the task's byte.
  EXPECT_EQ(bytes[48], 2u);
  // The old manager goes before the new one is made, so the two never run together.
  m_pExits = nullptr;
  ZymPtr<ExitPointMan> pFresh = Make();
  ASSERT_TRUE(Restore(pFresh.Get(), bytes));
  // The record holds no meshes, so the arrows checked below must be made anew from the restored
  // points.
  pFresh->PostRestoreSnapshot();
  ASSERT_EQ(pFresh->GetNumExitPoints(), 2u);
  EXPECT_FLOAT_EQ(pFresh->GetExitPoint(1)->x, -3.5f);
  EXPECT_FLOAT_EQ(pFresh->GetExitPoint(1)->y, 60.25f);
  for (uint32_t i = 0; i < 2; ++i) {
    BaseMesh* pArrow = pFresh->GetArrowMesh(i);
    ASSERT_TRUE(pArrow && pArrow->m_pMesh) << i;
    EXPECT_FLOAT_EQ(pArrow->m_pMesh->GetPosition().x, pFresh->GetExitPoint(i)->x);
    EXPECT_EQ(pArrow->GetCurrentAnim(), pArrow->GetAnimID("expointarrow"));
  }
  // An unused slot still has its arrow object, but no mesh in it.
  EXPECT_FALSE(pFresh->GetArrowMesh(2)->m_pMesh);
  EXPECT_TRUE(pFresh->IsWithinExitPoint(XVector3{-3.5f, 62.25f, 0.0f}, 2.0f, false));
  EXPECT_EQ(Snap(pFresh.Get()), bytes);
  // Hostile data: a count above four, a point that is not a number.
  std::vector<uint8_t> bad = bytes;
  // Byte 48 is the low byte of the count, after the 4 x 12 bytes of points.
  bad[48] = 5;
  EXPECT_FALSE(Restore(pFresh.Get(), bad));
  bad = bytes;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Offset 4 is the y of the first point.
  std::memcpy(&bad[4], &nan, sizeof(nan));
  EXPECT_FALSE(Restore(pFresh.Get(), bad));
  // Both refusals came in the checking pass, so the state is still that of the good restore.
  EXPECT_EQ(Snap(pFresh.Get()), bytes);
  // Thirty bytes end inside the third point (bytes 24 to 35), before the count is reached.
  std::vector<uint8_t> shortData(bytes.begin(), bytes.begin() + 30);
  EXPECT_FALSE(Restore(pFresh.Get(), shortData));
}

}  // namespace
