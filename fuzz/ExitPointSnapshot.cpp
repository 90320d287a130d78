// Whole-game snapshots received from outside, restored into the exit-point
// manager: a tree holding the manager with two exit points. The first byte
// of an input chooses the snapshot kind (bit 0: kind 2, else kind 1); the
// rest is the task part. A restore either takes or leaves the whole input;
// after it the manager is stepped, asked about points on and off the
// restored exits and written again. The tree is brought back as built for
// the next input.
//
// With the environment variable ZYM_EXIT_POINT_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/ExitPointMan.h"

namespace ExitPointSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ExitPointMan>(pRoot);
  if (ExitPointMan* pExits = ExitPointMan::c_pTheInstance) {
    pExits->AddExitPoint(XVector3{40.0f, 12.0f, 0.0f});
    pExits->AddExitPoint(XVector3{-7.5f, 300.0f, 0.0f});
  }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_EXIT_POINT_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    if (ExitPointMan* pExits = ExitPointMan::c_pTheInstance) {
      for (uint32_t i = 0; i < ExitPointMan::kMaxExitPoints + 1; ++i) {
        if (const XVector3* p = pExits->GetExitPoint(i)) {
          pExits->IsWithinExitPoint(XVector3{p->x, p->y + 2.0f, 0.0f}, 2.0f, false);
          pExits->IsWithinExitPoint(XVector3{p->x + 4.0f, p->y, 0.0f}, 0.0f, false);
        }
      }
      pExits->AddExitPoint(XVector3{1.0f, 2.0f, 0.0f});
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace ExitPointSnapshotFuzz

ZYM_FUZZ_TARGET(ExitPointSnapshot, ExitPointSnapshotFuzz::TestOneInput, ExitPointSnapshotFuzz::Initialize);
