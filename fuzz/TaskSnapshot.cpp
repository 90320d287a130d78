// Whole-game snapshots received from outside (a peer's task part, rebuilt
// hunk by hunk). The first byte of an input chooses the snapshot kind (bit
// 0: kind 2, else kind 1); the rest is the task part, copied into a
// snapshot the way received hunks are and restored into a fixed game task
// tree at the end of a logic step. The hunk CRCs of the part are computed
// too. A restore either takes or leaves the whole input; either way the
// tree is killed and built again for the next input.
//
// With the environment variable ZYM_TASK_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseEntity.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace TaskSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// root: activities, entity (entity, manager), manager; the inner manager
// stays out of kind-2 snapshots and the last one is suspended.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  ActivityMan* pActivities = Fuzz::AddTask<ActivityMan>(pRoot);
  BaseEntity* pEntity = Fuzz::AddTask<BaseEntity>(pRoot);
  Fuzz::AddTask<BaseEntity>(pEntity);
  Fuzz::AddTask<BaseManager>(pEntity)->SetSnapshotMask(TaskObject::kSnapshotKind1);
  Fuzz::AddTask<BaseManager>(pRoot)->Suspend();
  static Trackable s_Tracked;
  pActivities->Register("ball", 4, &s_Tracked);
  pActivities->Register("quake", 1, nullptr);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  // The random state is read and set as in a logic step.
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  XApp::SSRCreateLogicalState(1);
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_TASK_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  BuildTree();
  const uint32_t partSize = (uint32_t)(size - 1);
  DataSnapshot s;
  if (s.SetSnapSize(partSize) && s.SetSnapData(0, partSize, pData + 1)) {
    uint32_t crcs[64];
    s.CalcSnapHunkCrcs(crcs, 64, 1024);
    s.Restore((pData[0] & 1) ? DataSnapshot::kFlagKind2 : DataSnapshot::kFlagKind1, 0);
    s_pTaskMan->LogicUpdate(0);
    Fuzz::CountTaken(s.IsProcessed() && s.GetResult() >= 0);
    // Whatever was restored is walked and written again.
    uint32_t count = 0;
    if (ActivityMan::c_pTheInstance) ActivityMan::c_pTheInstance->GetTrackableObjects(0, count);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  s_pTaskMan->KillAll();
  return 0;
}

}  // namespace TaskSnapshotFuzz

ZYM_FUZZ_TARGET(TaskSnapshot, TaskSnapshotFuzz::TestOneInput, TaskSnapshotFuzz::Initialize);
