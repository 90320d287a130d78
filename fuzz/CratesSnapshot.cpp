// Whole-game snapshots received from outside, restored into the crate
// manager and its crates and barrels: a tree holding the collision manager,
// the activity registry and the crate manager over a small landscape, with
// a weapon crate falling under its parachute, a health crate and a barrel
// standing, and a utility crate collected. The first byte of an input
// chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is the
// task part. A restore either takes or leaves the whole input; after it
// the tree is stepped, the crates near the ground are prodded, one crate
// of each kind is allocated and placed, the first weapon crate is
// collected, and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_CRATES_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/GameOptions.h"
#include "course/CrateMan.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace CratesSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

void MakeWorld() {
  if (s_pData) return;
  GameOptions::Reset();
  s_pData = std::make_unique<CommonGameData>();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  pScheme->SetGameType(0);
  pScheme->SetNumBarrels(0);
  CommonGameData::SetScheme(pScheme.Get());
  // A dropped weapon crate, a standing health crate and a barrel.
  CommonGameData::ObjectPlacement items[3];
  const uint32_t types[3] = {1, 2, 4};
  for (uint32_t i = 0; i < 3; ++i) {
    items[i].m_nKind = types[i];
    items[i].m_fX = 40.0f + 60.0f * (float)i;
    items[i].m_fY = 50.0f;
    items[i].m_nParam[0] = i == 0 ? 0 : 1;
    items[i].m_nParam[1] = 5;
    CommonGameData::SetObjectPlacement(i, &items[i]);
  }
  CommonGameData::SetNumObjectPlacements(3);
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
  Fuzz::AddTask<ActivityMan>(pRoot);
  CrateMan* pCrates = Fuzz::AddTask<CrateMan>(pRoot);
  if (Crate* p = pCrates->AllocCrate(Crate::kKindUtility)) {
    p->InitType(40, 1);
    p->PlaceCrate(90.0f, 40.0f);
    pCrates->RemoveCrate(Crate::kKindUtility, p->m_uSlot);
  }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_CRATES_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 262144) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    if (CrateMan* pCrates = CrateMan::c_pTheInstance) {
      pCrates->ProdNearbyCrates(XVector3{60.0f, 34.0f, 0.0f}, 40.0f);
      for (uint32_t kind = 0; kind < CrateMan::kNumKinds; ++kind)
        if (Crate* p = pCrates->AllocCrate(kind)) {
          p->InitType(kind, 1);
          p->PlaceCrate(20.0f + 10.0f * (float)kind, 40.0f);
        }
      pCrates->RemoveCrate(Crate::kKindWeapon, 0);
      pCrates->AreCratesLeft();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace CratesSnapshotFuzz

ZYM_FUZZ_TARGET(CratesSnapshot, CratesSnapshotFuzz::TestOneInput, CratesSnapshotFuzz::Initialize);
