// Whole-game snapshots received from outside, restored into the mines,
// electromagnets, bunker buster, concrete donkey and boomerang: the first
// byte of an input chooses the snapshot kind (bit 0: kind 2, else kind 1);
// the rest is the task part of a tree holding the activity registry, the
// collision manager, the turn logic, the weapon manager with its pools and
// single rounds (among them a dropped mine settling, a placed dud, an
// electromagnet on the ground, a super bunker buster and the donkey in
// flight) and a boomerang of its own, outbound. A restore either takes or
// leaves the whole input; after it the tree is stepped (arming, fuses,
// magnets' turns, burrowing, blasts, landings, knocks) and written again.
// The tree is brought back as built for the next input.
//
// With the environment variable ZYM_MINES_AND_MAGNETS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "battle/BoomerangRound.h"
#include "battle/BunkerBusterRound.h"
#include "battle/ConcreteDonkeyRound.h"
#include "data/CommonGameData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace MinesAndMagnetsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
// The game data the mines read their scheme from: no game slots.
std::unique_ptr<CommonGameData> s_pData;

void Launch(Round* p, float x, float y, float vx, float vy) {
  XVector3 start = {x, y, 0.0f};
  p->ResetRound(0, start, false, false);
  p->SetVelocity(vx, vy, false);
}

void BuildTree() {
  s_pData.reset();
  s_pData = std::make_unique<CommonGameData>();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  Fuzz::AddTask<TurnLogic>(pRoot)->m_uTurnCounter = 3;
  // The manager makes its pools and single rounds from the built classes.
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  if (Round* p = pMan->GetMineRound()) Launch(p, 10.0f, 20.0f, 5.0f, 0.0f);
  XVector3 dud = {30.0f, 10.0f, 0.0f};
  pMan->PlaceMine(dud, 1, false);
  XVector3 magnet = {50.0f, 10.0f, 0.0f};
  pMan->PlaceElectromagnet(magnet, true, 30);
  if (Round* p = pMan->GetSingleRound(BunkerBusterRound::kSuperWeaponId)) {
    if (p->GetClass()->IsA(&BunkerBusterRound::c_class)) static_cast<BunkerBusterRound*>(p)->SetSuper(true);
    Launch(p, 60.0f, 40.0f, 0.0f, -10.0f);
  }
  if (Round* p = pMan->GetSingleRound(ConcreteDonkeyRound::kWeaponId)) Launch(p, 80.0f, 30.0f, 0.0f, 0.0f);
  BoomerangRound* pBoomerang = Fuzz::AddTask<BoomerangRound>(pRoot);
  Launch(pBoomerang, 20.0f, 30.0f, 30.0f, 10.0f);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_MINES_AND_MAGNETS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 1; step <= 4; ++step) s_pTaskMan->LogicUpdate(step * 16);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(80);
  }
  return 0;
}

}  // namespace MinesAndMagnetsSnapshotFuzz

ZYM_FUZZ_TARGET(MinesAndMagnetsSnapshot, MinesAndMagnetsSnapshotFuzz::TestOneInput,
                MinesAndMagnetsSnapshotFuzz::Initialize);
