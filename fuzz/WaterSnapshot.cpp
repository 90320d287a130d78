// Whole-game snapshots received from outside, restored into the water
// manager: a tree holding the activity registry and the water manager with
// its sounds, splash pool and water surface. The first byte of an input
// chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is the
// task part. A restore either takes or leaves the whole input; after it the
// level is stepped towards its target, a raise starts and ends, splashes
// start, the surface draws a few frames, and the tree is written again. The
// tree is brought back as built for the next input.
//
// With the environment variable ZYM_WATER_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "backdrop/BaseWater.h"
#include "backdrop/WaterMan.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/ThemeMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace WaterSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;

void BuildTree() {
  if (!s_pData) {
    s_pData = std::make_unique<CommonGameData>();
    ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
    pLand->SetWaterLevel(20);
    CommonGameData::SetLandRefData(pLand.Get());
    CommonGameData::SetTheme(kThemeEngland);
  }
  // The surface and the splashes ask the resource manager for their
  // (absent) resources.
  Fuzz::StartGraphicsOnce();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  WaterMan* pWater = Fuzz::AddTask<WaterMan>(pRoot);
  // A rise under way, with a splash playing.
  pWater->SetWaterLevel(10.0f);
  pWater->RaiseWater();
  pWater->AddSplash(XVector3{4.0f, 0.0f, 0.0f});
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_WATER_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    s_pTaskMan->LogicUpdate(0);
    if (WaterMan* pWater = WaterMan::c_pTheInstance) {
      for (int step = 0; step < 4; ++step) pWater->LogicUpdate(16);
      pWater->AddSplash(XVector3{-3.0f, 100.0f, 0.0f});
      pWater->RaiseWater();
      pWater->LogicUpdate(16);
      if (BaseWater* pSurface = BaseWater::c_pTheInstance) {
        pSurface->GraphicUpdate(1000);
        pSurface->GraphicUpdate(1016);
      }
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace WaterSnapshotFuzz

ZYM_FUZZ_TARGET(WaterSnapshot, WaterSnapshotFuzz::TestOneInput, WaterSnapshotFuzz::Initialize);
