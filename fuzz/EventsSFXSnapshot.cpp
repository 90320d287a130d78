// Whole-game snapshots received from outside, restored into a game task
// tree holding the shot-event memory and the event banners (without a
// display: the banner, letterbox and fireworks meshes have no instances).
// The first byte of an input chooses the snapshot kind (bit 0: kind 2, else
// kind 1); the rest is the task part. After the restore the banners rebuild
// their fireworks from the restored flag, are stepped, asked for the banner
// of a shot's end and stepped again, and the tree is written again.
//
// With the environment variable ZYM_EVENTSSFX_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "scoring/EventsManager.h"
#include "scoring/EventsSFX.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace EventsSFXSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

// root: the shot events, then the banners, with green landings and the
// fireworks on.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<EventsManager>(pRoot)->ResetHoleData();
  EventsSFX* pSfx = Fuzz::AddTask<EventsSFX>(pRoot);
  pSfx->StartFireworks();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_EVENTSSFX_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kSound);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    s_pTaskMan->LogicUpdate(0);
    if (EventsSFX* pSfx = EventsSFX::c_pTheInstance) {
      pSfx->CheckForEndEvents();
      pSfx->CheckForShotExecution();
    }
    s_pTaskMan->LogicUpdate(0);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace EventsSFXSnapshotFuzz

ZYM_FUZZ_TARGET(EventsSFXSnapshot, EventsSFXSnapshotFuzz::TestOneInput, EventsSFXSnapshotFuzz::Initialize);
