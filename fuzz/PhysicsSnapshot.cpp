// Whole-game snapshots received from outside, restored into the physics: the
// first byte of an input chooses the snapshot kind (bit 0: kind 2, else
// kind 1); the rest is the task part of a tree holding the collision
// manager and four bodies with volumes (a crate, two rounds, a mine). A
// restore either takes or leaves the whole input; after it the bodies are
// stepped (integration, sweeps and bounces over whatever table and bodies
// were restored), the sphere, height and ray queries run, and the tree is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_PHYSICS_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "physics/CollidableEntity.h"
#include "physics/CollisionMan.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace PhysicsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;

CollidableEntity* AddBody(TaskObject* pRoot, float x, float y, float vx, uint32_t collisionClass, uint32_t mask) {
  CollidableEntity* p = Fuzz::AddTask<CollidableEntity>(pRoot);
  p->SetPosition(x, y, false);
  CollisionVolume v;
  v.m_fHalfWidth = v.m_fHalfHeight = 1.0f;
  v.m_vCentre = p->GetPosition();
  p->AddCollisionVolume(v);
  p->SetCollisionClass(collisionClass);
  p->EnableCollisions(mask);
  p->SetVelocity(vx, 0.0f, false);
  return p;
}

// root: the collision manager, then the bodies; the mine is suspended.
void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CollisionMan>(pRoot);
  AddBody(pRoot, 10.0f, 10.0f, 0.0f, 0x8, 0x3FF9FFF);
  AddBody(pRoot, 5.0f, 10.0f, 100.0f, 0x4, 0x3FF9FFB);
  AddBody(pRoot, 20.0f, 30.0f, -50.0f, 0x4, 0x3FF9FFB);
  AddBody(pRoot, 40.0f, 10.0f, 0.0f, 0x80, 0x3FF9F7F)->Suspend();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_PHYSICS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 4; ++step) s_pTaskMan->LogicUpdate(0);
    if (CollisionMan* pMan = CollisionMan::c_pTheInstance) {
      uint32_t count = 0;
      pMan->SphereCheck(XVector3{10.0f, 10.0f, 0.0f}, 30.0f, nullptr, count, 0);
      pMan->HeightCheck(XVector3{10.0f, 40.0f, 0.0f}, 100.0f, nullptr, 0, true, nullptr);
      XVector3 end = {60.0f, 10.0f, 0.0f};
      pMan->RayCheck(XVector3{0.0f, 10.0f, 0.0f}, end, nullptr, 0, nullptr);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace PhysicsSnapshotFuzz

ZYM_FUZZ_TARGET(PhysicsSnapshot, PhysicsSnapshotFuzz::TestOneInput, PhysicsSnapshotFuzz::Initialize);
