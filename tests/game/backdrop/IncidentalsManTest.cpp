// The incidentals of a golf hole: one mesh per record, its variant and its
// "Go" start time drawn from the logic stream (the variant draw for every
// kind, even one with a single mesh; the start-time draw only for a mesh
// with "Go"), placed at the record's pixel and scaled by kind; a kind
// beyond the table skipped with a warning and no draw; the 5-byte record.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XApp/SSRandom.h"
#include "backdrop/IncidentalsMan.h"
#include "data/CommonGameData.h"
#include "game/backdrop/BackdropTestSupport.h"
#include "landscape/LandscapeMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"

using namespace backdroptest;

namespace {

class IncidentalsManTest : public BackdropFixture {
 protected:
  void SetUp() override {
    BackdropFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadMesh("Bees", {{"Go", 2.0f}});
    for (const char* p : {"OneBalloon", "ThreeBalloons", "SixBalloons", "EightBalloons"}) LoadMesh(p, {{"Go", 4.0f}});
    // A mesh without "Go".
    LoadMesh("Bat", {{"Flap", 1.0f}});
  }
  void SetRecords(const std::vector<RuvaCourseCatalogue::IncidentalInfo>& records) {
    auto* pCourse = m_pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
    const uint32_t hole = CommonGameData::GetCurrentHole();
    pCourse->m_NumIncidentals[hole] = (uint32_t)records.size();
    for (size_t i = 0; i < records.size() && i < 21; ++i) pCourse->m_Incidentals[hole][i] = records[i];
  }
  IncidentalsMan* Make() {
    IncidentalsMan* pMan = ZymCreate<IncidentalsMan>();
    AddTask(pMan);
    return pMan;
  }
};

TEST_F(IncidentalsManTest, EachIncidentalTakesOneOrTwoLogicDrawsInRecordOrder) {
  ZymPtr<LandscapeMan> pLand(ZymCreate<LandscapeMan>());
  BaseLandscape& land = pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.24f);
  ASSERT_TRUE(land.CreateBlankLandscape(1024, 512, false, XColor4ub{0, 0, 0, 0}));

  SetRecords({{0, 100, 400}, {2, 200, 300}, {9, 50, 50}, {3, 300, 100}, {2, 10, 500}});
  XApp::SSRCreateLogicalState(4321);
  IncidentalsMan* pMan = nullptr;
  const std::string log = vistest::Logged([&] { pMan = Make(); });
  EXPECT_NE(std::string::npos, log.find("kind 9")) << log;
  ASSERT_EQ(4u, pMan->GetCount());
  EXPECT_EQ(pMan, IncidentalsMan::c_pTheInstance);

  // The same draws again: bees (variant 0 of 1, start), balloons (variant,
  // start), nothing for kind 9, the bat (variant; no "Go", no start),
  // balloons.
  XApp::SSRCreateLogicalState(4321);
  const uint32_t beeVariant = XApp::SSRLogicalRand() % 1;
  const float beeStart = 2.0f * XApp::SSRLogicalRandFloat();
  const uint32_t balloon1 = XApp::SSRLogicalRand() % 4;
  const float balloon1Start = 4.0f * XApp::SSRLogicalRandFloat();
  XApp::SSRLogicalRand();
  const uint32_t balloon2 = XApp::SSRLogicalRand() % 4;
  const float balloon2Start = 4.0f * XApp::SSRLogicalRandFloat();
  const uint32_t next = XApp::SSRLogicalRand();
  (void)beeVariant;

  struct Expect {
    const char* name;
    float start;
    float scale;
    float x;
    float y;
  } expected[] = {
      {"Bees", beeStart, 4.0f, 100 * 0.24f, (511 - 400) * 0.24f},
      {IncidentalsMan::ms_sIncidentalMeshNames[2][balloon1], balloon1Start, 15.0f, 200 * 0.24f, (511 - 300) * 0.24f},
      {"Bat", -1.0f, 3.0f, 300 * 0.24f, (511 - 100) * 0.24f},
      {IncidentalsMan::ms_sIncidentalMeshNames[2][balloon2], balloon2Start, 15.0f, 10 * 0.24f, (511 - 500) * 0.24f},
  };
  for (uint32_t i = 0; i < 4; ++i) {
    BaseMesh* pMesh = pMan->GetMesh(i);
    ASSERT_TRUE(pMesh && pMesh->m_pMesh) << i;
    EXPECT_STREQ(expected[i].name, pMesh->GetName()) << i;
    if (expected[i].start >= 0.0f) {
      EXPECT_EQ(pMesh->GetAnimID("Go"), pMesh->GetCurrentAnim()) << i;
      EXPECT_FLOAT_EQ(expected[i].start, pMesh->GetAnimTime()) << i;
      EXPECT_TRUE(pMesh->GetAnimFlags() & BaseMesh::kAnimLoop) << i;
    } else {
      EXPECT_EQ(BaseMesh::kNoAnim, pMesh->GetCurrentAnim()) << i;
    }
    EXPECT_FLOAT_EQ(expected[i].scale, pMesh->m_pMesh->GetScale().x) << i;
    EXPECT_FLOAT_EQ(expected[i].x, pMesh->m_pMesh->GetPosition().x) << i;
    EXPECT_FLOAT_EQ(expected[i].y, pMesh->m_pMesh->GetPosition().y) << i;
  }
  // The meshes are the manager's children.
  std::vector<TaskObject*> children;
  for (TaskObject* p = pMan->GetFirstChild(); p; p = p->GetNextSibling()) children.push_back(p);
  EXPECT_EQ((std::vector<TaskObject*>{pMan->GetMesh(0), pMan->GetMesh(1), pMan->GetMesh(2), pMan->GetMesh(3)}),
            children);
  // The manager drew exactly these numbers.
  XApp::SSRCreateLogicalState(4321);
  for (int i = 0; i < 7; ++i) XApp::SSRLogicalRand();
  EXPECT_EQ(next, XApp::SSRLogicalRand());
}

TEST_F(IncidentalsManTest, AHoleWithoutIncidentalsDrawsNothing) {
  SetRecords({});
  XApp::SSRCreateLogicalState(8);
  const uint32_t first = XApp::SSRLogicalRand();
  XApp::SSRCreateLogicalState(8);
  IncidentalsMan* pMan = Make();
  EXPECT_EQ(0u, pMan->GetCount());
  EXPECT_EQ(first, XApp::SSRLogicalRand());
}

TEST_F(IncidentalsManTest, TheRecordIsTheCountAndTheTasksByte) {
  SetRecords({{0, 1, 1}, {0, 2, 2}});
  IncidentalsMan* pMan = Make();
  ASSERT_EQ(5u, pMan->GetDataSize());
  std::vector<uint8_t> bytes(5);
  SnapshotWriter out(bytes.data(), 5);
  EXPECT_EQ(5u, pMan->SnapshotTo(out));
  EXPECT_EQ((std::vector<uint8_t>{2, 0, 0, 0, bytes[4]}), bytes);

  // A count beyond the 21 a hole holds is refused.
  std::vector<uint8_t> bad = {22, 0, 0, 0, 0};
  SnapshotReader check(bad.data(), 5, false);
  vistest::Logged([&] { pMan->RestoreFrom(check); });
  EXPECT_TRUE(check.IsFailed());
  std::vector<uint8_t> good = {1, 0, 0, 0, 0};
  SnapshotReader apply(good.data(), 5, true);
  EXPECT_EQ(5u, pMan->RestoreFrom(apply));
  EXPECT_FALSE(apply.IsFailed());
  EXPECT_EQ(1u, pMan->GetCount());
}

}  // namespace
