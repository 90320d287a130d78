// Whole-game snapshots received from outside, restored into the walking
// battle animals: a tree holding the activity registry, the collision
// manager and the weapon manager with its pools and single rounds, over a
// small landscape of flat ground with a wall and a ledge, in which a sheep
// walks, a super sheep flies, a buffalo charges the wall and the three
// ferrets crawl. The first byte of an input chooses the snapshot kind (bit
// 0: kind 2, else kind 1); the rest is the task part. A restore either
// takes or leaves the whole input; after it the tree is stepped (walks,
// jumps, hits, crawls and hops over whatever was restored), the fire
// button reaches the sheep, the animals are launched again, and the tree
// is written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_BEAST_ROUNDS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "battle/FerretRound.h"
#include "battle/SheepRound.h"
#include "core/GameOptions.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace BeastRoundsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

constexpr int32_t kSheep = 16;
constexpr int32_t kBuffalo = 34;
constexpr int32_t kFerret = 23;

// Ground from row 90 down, a wall at columns 150 to 160 and a ledge above
// the ground's left part.
void MakeWorld() {
  if (s_pData) return;
  GameOptions::Reset();
  GameOptions::SetFerretMoveRate(6);
  s_pData = std::make_unique<CommonGameData>();
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
  const XColor4ub earth = {90, 60, 30, 255};
  for (int32_t row = 90; row < 128; ++row)
    for (int32_t x = 0; x < 256; ++x) land.SetPixel(x, row, earth);
  for (int32_t row = 50; row < 90; ++row)
    for (int32_t x = 150; x <= 160; ++x) land.SetPixel(x, row, earth);
  for (int32_t row = 70; row < 74; ++row)
    for (int32_t x = 20; x <= 60; ++x) land.SetPixel(x, row, earth);
  for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
}

void Launch(Round* p, float x, float y) {
  if (!p || !p->GetWeaponData()) return;
  XVector3 at = {x, y, 0.0f};
  p->ResetRound(0, at, false, false);
}

void LaunchAll(WeaponMan& man) {
  if (Weapon* pHeld = man.GetWeapon()) pHeld->SetFacing(1);
  Launch(man.GetRoundOfWeapon(kSheep, 0), 20.0f, 25.0f);
  Launch(man.GetRoundOfWeapon(kBuffalo, 0), 50.0f, 25.0f);
  for (int32_t i = 0; i < 3; ++i) Launch(man.GetRoundOfWeapon(kFerret, i), 10.0f + 20.0f * (float)i, 21.0f);
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  LaunchAll(*pMan);
  for (uint32_t t = 16; t <= 320; t += 16) s_pTaskMan->LogicUpdate(t);
  // The sheep takes off as a super sheep.
  Round* pSheep = pMan->GetRoundOfWeapon(kSheep, 0);
  if (pSheep && pSheep->GetClass()->IsA(&SheepRound::c_class)) {
    SheepRound* p = static_cast<SheepRound*>(pSheep);
    p->SetSuper(true);
    p->HandleFireButton(true);
  }
  for (uint32_t t = 336; t <= 400; t += 16) s_pTaskMan->LogicUpdate(t);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_BEAST_ROUNDS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t t = 416; t <= 1200; t += 16) s_pTaskMan->LogicUpdate(t);
    if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
      Round* pSheep = pMan->GetRoundOfWeapon(kSheep, 0);
      if (pSheep && pSheep->GetClass()->IsA(&SheepRound::c_class))
        for (int press = 0; press < 3; ++press) static_cast<SheepRound*>(pSheep)->HandleFireButton(true);
      LaunchAll(*pMan);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    for (uint32_t t = 1216; t <= 1600; t += 16) s_pTaskMan->LogicUpdate(t);
  }
  return 0;
}

}  // namespace BeastRoundsSnapshotFuzz

ZYM_FUZZ_TARGET(BeastRoundsSnapshot, BeastRoundsSnapshotFuzz::TestOneInput, BeastRoundsSnapshotFuzz::Initialize);
