// Whole-game snapshots received from outside, restored into a creature
// manager: the collision manager and the manager with the creatures of two
// game slots (two and one), the second creature current, the number display
// shown. The first byte of an input chooses the snapshot kind (bit 0: kind
// 2, else kind 1); the rest is the task part. A restore either takes or
// leaves the whole input; after it the manager is stepped (a pending
// placement runs without a landscape, the number display is refreshed),
// asked for its current creature and its queries, made to change the
// current creature and to drop its practice creatures, and the tree is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_PLOBMAN_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "physics/CollisionMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace PlobManSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;

void MakeGameData();

void BuildTree() {
  // The creatures' meshes, sprites and effects ask the resource manager.
  Fuzz::StartGraphicsOnce();
  MakeGameData();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  CollisionMan* pCollisions = ZymCreate<CollisionMan>();
  pCollisions->Initialize();
  s_pTaskMan->AddChild(pRoot, pCollisions);
  PlobMan* pMan = ZymCreate<PlobMan>();
  pMan->Initialize();
  s_pTaskMan->AddChild(pRoot, pMan);
  pMan->SetCurrentPlob(1);
  pMan->SetNumberSpritesValue(42);
  pMan->ShowNumberSprites();
  pMan->SetPendingWeaponUtility(13);
}

void MakeGameData() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  CommonGameData::SetScheme(pScheme.Get());
  for (uint32_t i = 0; i < 2; ++i) {
    ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
    pTeam->SetNumPlobs(i == 0 ? 2 : 1);
    s_pData->AppendGameSlot(pTeam.Get(), 0, "T");
  }
  CommonGameData::SetGameType(6);
  s_pData->CompleteFrontendToGameData();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_PLOBMAN_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 262144) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 2; ++step) s_pTaskMan->LogicUpdate(0);
    if (PlobMan* pMan = PlobMan::c_pTheInstance) {
      pMan->GetCurrentPlob();
      pMan->GetPlobFeedback();
      pMan->GetFirstNewlyKilledPlobIndex();
      pMan->ProcessMarkedForDeath();
      pMan->SetPlobAddons();
      pMan->TriggerInvisibility(0);
      pMan->SetCurrentPlob(0);
      pMan->SetCurrentPlob(15);
      pMan->RemoveDummyPlobs();
      pMan->GetPlobFeedback();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace PlobManSnapshotFuzz

ZYM_FUZZ_TARGET(PlobManSnapshot, PlobManSnapshotFuzz::TestOneInput, PlobManSnapshotFuzz::Initialize);
