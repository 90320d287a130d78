// Whole-game snapshots received from outside, restored into the flag of the
// hole: a tree holding the collision manager and the flag manager with its
// flag standing on a small landscape with ground. The first byte of an
// input chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is
// the task part. A restore either takes or leaves the whole input; after it
// the tree is stepped, the flag is asked whether the ball is in the hole,
// tests a still and a rolling ball, waves by the wind and is placed again,
// and the tree is written again. The tree is brought back as built for the
// next input.
//
// With the environment variable ZYM_FLAG_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "data/CommonGameData.h"
#include "golf/RuvaFlag.h"
#include "golf/RuvaFlagMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace FlagSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  s_pData->GetGameData().m_nCurrentCourse = 0;
  s_pData->GetGameData().m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo* pCourse = s_pData->GetCourseInfo(0);
  pCourse->m_TargetX[0] = 100;
  pCourse->m_TargetY[0] = 30;
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
  for (int32_t row = 60; row < 128; ++row)
    for (int32_t x = 0; x < 256; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  Fuzz::AddTask<RuvaFlagMan>(pRoot);
  if (RuvaFlag* pFlag = RuvaFlagMan::GetRunningFlag()) pFlag->SetBallInHole(true);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_FLAG_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    if (RuvaFlagMan* pMan = RuvaFlagMan::c_pTheInstance) {
      pMan->IsBallInHole();
      if (RuvaFlag* pFlag = pMan->GetFlag()) {
        const XVector3 at = pFlag->GetPosition();
        pFlag->CheckGoingInHole(at, XVector3{0.0f, 0.0f, 0.0f}, true);
        pFlag->CheckGoingInHole(XVector3{at.x + 3.0f, at.y, 0.0f}, XVector3{100.0f, 0.0f, 0.0f}, true);
        pFlag->UpdateWindAnim();
      }
      pMan->PlaceFlagOnLandscape();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace FlagSnapshotFuzz

ZYM_FUZZ_TARGET(FlagSnapshot, FlagSnapshotFuzz::TestOneInput, FlagSnapshotFuzz::Initialize);
