/*
 * Builds the game that the turn tests run in and records what that game asks of its neighbours.
 * SetUp lays a golf game's data over the visuals test bed, writes known values into the current
 * hole, and registers the recorder last. TearDown runs the other way, starting with the tasks that
 * still read the data. The recorder appends each call to a list, so a test can compare order as
 * well as content.
 */
#include "TurnsTestSupport.h"

#include "data/LandRefData.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

namespace turnstest {

// The caller must leave four readable bytes from the offset. Bytes 01 02 00 00 give 1 + 2 * 256 =
// 513.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8 | (uint32_t)b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

std::vector<uint8_t> Snapshot(TaskObject& task) {
  std::vector<uint8_t> bytes(task.GetDataSize());
  SnapshotWriter out(bytes.data(), (uint32_t)bytes.size());
  EXPECT_EQ(task.SnapshotTo(out), bytes.size());
  EXPECT_FALSE(out.IsOverflowed());
  return bytes;
}

// A record that fails the checking pass returns before the applying pass starts. The applying pass
// must also report the record's full size.
bool Restore(TaskObject& task, const std::vector<uint8_t>& bytes) {
  SnapshotReader check(bytes.data(), (uint32_t)bytes.size(), false);
  task.RestoreFrom(check);
  if (check.IsFailed()) return false;
  SnapshotReader apply(bytes.data(), (uint32_t)bytes.size(), true);
  EXPECT_EQ(task.RestoreFrom(apply), bytes.size());
  return !apply.IsFailed();
}

void RecordingNeighbours::OnClubChanged(uint32_t club) { m_Calls.push_back("club " + std::to_string(club)); }
void RecordingNeighbours::HazardsTurnStarted() { m_Calls.push_back("hazards turn"); }
void RecordingNeighbours::PushHudState() { m_Calls.push_back("push hud"); }
void RecordingNeighbours::PopHudState() { m_Calls.push_back("pop hud"); }
// The caller's wind stays untouched when no value is set, and the result says which case it was.
bool RecordingNeighbours::GetPracticeRangeWind(float& wind) {
  if (m_RangeWind) wind = *m_RangeWind;
  return m_RangeWind.has_value();
}
bool RecordingNeighbours::GetTutorialWind(float& wind) {
  if (m_TutorialWind) wind = *m_TutorialWind;
  return m_TutorialWind.has_value();
}

bool RecordingNeighbours::AddNewCrate(uint32_t kind) {
  m_Crates.push_back(kind);
  return true;
}

void TurnsFixture::SetUp() {
  VisualsFixture::SetUp();
  LoadMesh("flimzo", {{"Base", 1.0f}});
  m_pData = std::make_unique<CommonGameData>();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  pScheme->SetGameType(5);
  CommonGameData::SetScheme(pScheme.Get());
  for (uint32_t i = 0; i < 2; ++i) {
    m_Teams[i] = ZymCreate<TeamData>();
    m_Teams[i]->SetNumPlobs(1);
    ASSERT_TRUE(m_pData->AppendGameSlot(m_Teams[i].Get(), 0, "T"));
  }
  ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
  pLand->SetLandscapeType(kLandRefType_ImageFull);
  CommonGameData::SetLandRefData(pLand.Get());
  CommonGameData::SetGameType(5);
  CommonGameData::SetLogicType(4);
  m_pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
  m_pData->CompleteFrontendToGameData();
  // The values below go to whichever course and hole the steps above left current.
  const uint32_t hole = Hole();
  Course().m_TeeOffClub[hole] = 2;
  Course().m_TeeOffFacingLeft[hole] = 1;
  Course().m_WindStrength[hole] = 2;
  Course().m_WindDirection[hole] = 1;
  Course().m_NumCollisionAreas[hole] = 3;
  m_UseNeighbours.emplace(m_Neighbours);
}

void TurnsFixture::TearDown() {
  // The game's tasks go before the data they read.
  if (m_pTaskMan) m_pTaskMan->KillAll();
  m_UseNeighbours.reset();
  m_pData.reset();
  VisualsFixture::TearDown();
}

}  // namespace turnstest
