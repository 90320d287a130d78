// Whole-game snapshots received from outside, restored into the battle's
// tool rounds and the rounds that stay by themselves: the first byte of an
// input chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is
// the task part of a tree holding the activity registry, the collision
// manager and the weapon manager with its pools and single rounds, among
// them a blow torch placed and burning, a gas cloud pumping, termites in
// the middle of digging their routes, a standing totem and an earthquake
// shaking. A restore either takes or leaves the whole input; after it the
// tree is stepped (the cloud's budding and fading, the digging, the totem's
// damage and the quake's end over whatever was restored), the totem is
// damaged, the quake is reset, and the tree is written again. The tree is
// brought back as built for the next input.
//
// With the environment variable ZYM_TOOL_ROUNDS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "battle/BlowTorchRound.h"
#include "battle/EarthquakeRound.h"
#include "battle/GasPumpRound.h"
#include "battle/TermiteRound.h"
#include "battle/TotemRound.h"
#include "core/GameOptions.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace ToolRoundsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

template <class T>
T* As(Round* p) {
  return p && p->GetClass()->IsA(&T::c_class) ? static_cast<T*>(p) : nullptr;
}

void Reset(Round* p, float x, float y, uint32_t time) {
  XVector3 start = {x, y, 0.0f};
  p->ResetRound(time, start, false, false);
}

void BuildTree() {
  GameOptions::SetGasPump(40, 2);
  GameOptions::SetTermite(2.0f, 4, 0.1f, 12);
  GameOptions::SetEarthquake(3000, 30.0f, 4.0f);
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  // The manager makes its pools and single rounds from the built classes.
  WeaponMan* pMan = Fuzz::AddTask<WeaponMan>(pRoot);
  if (BlowTorchRound* p = As<BlowTorchRound>(pMan->GetSingleRound(BlowTorchRound::kWeaponId))) {
    Reset(p, 10.0f, 20.0f, 0);
    p->SetBlowTorchPosition(XVector3{14.0f, 20.0f, 0.0f});
  }
  if (GasPumpRound* p = As<GasPumpRound>(pMan->GetSingleRound(GasPumpRound::kWeaponId))) Reset(p, 30.0f, 40.0f, 0);
  if (TermiteRound* p = As<TermiteRound>(pMan->GetSingleRound(TermiteRound::kWeaponId))) {
    Reset(p, 50.0f, 20.0f, 0);
    // Routes as the planning would have kept them, digging at their start.
    p->m_State = TermiteRound::kDigging;
    for (uint32_t k = 0; k < TermiteRound::kNumTermites; ++k) {
      p->m_aRouteLength[k] = (int32_t)(30 - 10 * k);
      p->m_aHeading[k] = -1.0f - 0.5f * (float)k;
      p->m_aRoutePos[k] = XVector3{50.0f + (float)k, 10.0f, 0.0f};
      for (uint32_t a = 0; a < TermiteRound::kMaxArcs; ++a) p->m_aArcTurns[k][a] = 0.01f * (float)a;
    }
  }
  if (TotemRound* p = As<TotemRound>(pMan->GetTotemRound((uint8_t)0))) Reset(p, 70.0f, 30.0f, 0);
  if (EarthquakeRound* p = As<EarthquakeRound>(pMan->GetSingleRound(EarthquakeRound::kWeaponId)))
    Reset(p, 90.0f, 20.0f, 0);
  for (uint32_t t = 16; t <= 160; t += 16) s_pTaskMan->LogicUpdate(t);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_TOOL_ROUNDS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  // Whole parts of the tree must fit: the weapon manager's pools of rounds
  // make a kind-1 part of 150 to 450 KB.
  if (size < 1 || size > 1048576) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t t = 176; t <= 800; t += 16) s_pTaskMan->LogicUpdate(t);
    if (WeaponMan* pMan = WeaponMan::c_pTheInstance) {
      if (TotemRound* p = As<TotemRound>(pMan->GetTotemRound((uint8_t)0)); p && p->IsInFlight())
        p->AddPendingDamage(1, false, false);
      if (EarthquakeRound* p = As<EarthquakeRound>(pMan->GetSingleRound(EarthquakeRound::kWeaponId)))
        Reset(p, 90.0f, 20.0f, 816);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    for (uint32_t t = 832; t <= 1200; t += 16) s_pTaskMan->LogicUpdate(t);
  }
  return 0;
}

}  // namespace ToolRoundsSnapshotFuzz

ZYM_FUZZ_TARGET(ToolRoundsSnapshot, ToolRoundsSnapshotFuzz::TestOneInput, ToolRoundsSnapshotFuzz::Initialize);
