// Whole-game snapshots received from outside, restored into a tree of
// creatures: the collision manager, the creature manager with two
// practice-range creatures (the second current, in play and falling) and a
// creature of its own outside the manager's table, dying. The first byte of
// an input chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest
// is the task part. A restore either takes or leaves the whole input; after
// it the creatures rebuild their visuals, are stepped (state dispatch,
// input, prodding, the manager's queries) and the tree is written again.
// The tree is brought back as built for the next input.
//
// With the environment variable ZYM_PLOB_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "physics/CollisionMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace PlobSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;

void BuildTree() {
  // The creatures' meshes, sprites and effects ask the resource manager;
  // they read the common game data, held for the whole run.
  Fuzz::StartGraphicsOnce();
  if (!s_pData) s_pData = std::make_unique<CommonGameData>();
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
  pMan->CreateDummyPlob();
  if (Plob* p = pMan->CreateDummyPlob()) {
    pMan->SetCurrentPlob(1);
    p->SetActive(true);
    p->SetAtRest(false);
    p->SetPosition(XVector3{20.0f, 40.0f, 0.0f}, true);
  }
  Plob* pLone = ZymCreate<Plob>();
  pLone->Initialize();
  s_pTaskMan->AddChild(pRoot, pLone);
  pLone->SetActive(true);
  pLone->ChangePlobState(Plob::Dying);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_PLOB_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 262144) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 4; ++step) s_pTaskMan->LogicUpdate(0);
    if (PlobMan* pMan = PlobMan::c_pTheInstance) {
      pMan->GetPlobFeedback();
      pMan->GetFirstNewlyKilledPlobIndex();
      pMan->GetNearestPlob(XVector3{0.0f, 0.0f, 0.0f});
      uint32_t count = 0;
      pMan->GetPlobsInRange(XVector3{20.0f, 40.0f, 0.0f}, 50.0f, count, nullptr);
      pMan->ProdNearbyPlobs(XVector3{20.0f, 40.0f, 0.0f}, 50.0f, nullptr, true);
      pMan->ActivateSuddenDeath();
      pMan->AppendPoisonDamage();
      pMan->ApplyTotemEffects();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace PlobSnapshotFuzz

ZYM_FUZZ_TARGET(PlobSnapshot, PlobSnapshotFuzz::TestOneInput, PlobSnapshotFuzz::Initialize);
