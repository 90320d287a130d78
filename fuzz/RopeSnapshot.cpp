// Whole-game snapshots received from outside, restored into the ropes: a
// tree holding the real rope, hooked round a kink under a block of land,
// and the phantom rope, flying, over a small landscape. The first byte of
// an input chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest
// is the task part. A restore either takes or leaves the whole input; after
// it every rope is stepped, takes each input, swings, wraps, bounces, is
// tested for a cut and queried, and the tree is written again. The tree is
// brought back as built for the next input.
//
// With the environment variable ZYM_ROPE_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "battle/NinjaRope.h"
#include "data/CommonGameData.h"
#include "data/SchemeData.h"
#include "landscape/LandscapeMan.h"
#include "profile/UserProfileMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace RopeSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;
NinjaRope* s_pRopes[2] = {};

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  ZymPtr<SchemeData> pScheme = ZymCreate<SchemeData>();
  UserProfileMan::Entweakify(pScheme.Get());
  CommonGameData::SetScheme(pScheme.Get());
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
  // A ceiling and a block hanging below it.
  for (int32_t row = 0; row < 20; ++row)
    for (int32_t x = 0; x < 256; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (int32_t row = 40; row < 60; ++row)
    for (int32_t x = 120; x < 140; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  s_pRopes[0] = Fuzz::AddTask<NinjaRope>(pRoot);
  NinjaRope* pPhantom = ZymCreate<NinjaRope>();
  pPhantom->SetPhantom(true);
  pPhantom->Initialize();
  s_pTaskMan->AddChild(pRoot, pPhantom);
  s_pRopes[1] = pPhantom;
  // The real rope hooked under the ceiling, wrapped round the block's
  // corner; the phantom flying.
  NinjaRope* pReal = s_pRopes[0];
  pReal->ResetRope(XVector3{50.0f, 20.0f, 0.0f}, -1.2f);
  pReal->m_aNodes[NinjaRope::kAnchorIndex] = NinjaRope::Node{55.0f, 53.5f};
  pReal->m_State = NinjaRope::kHooked;
  pReal->SetRopeEndPosition(XVector3{58.0f, 30.0f, 0.0f}, false);
  pReal->m_SwingVelocity[0] = 1.0f;
  pReal->m_EndMove = XVector3{12.0f, -4.0f, 0.0f};
  pReal->CheckForLandscapeIntersection();
  pPhantom->ResetRope(XVector3{100.0f, 20.0f, 0.0f}, -1.57f);
  pPhantom->m_RopeLength = 40.0f;
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

// Everything the creature and the explosions ask of a rope.
void Exercise(NinjaRope& rope) {
  for (uint32_t input = 0; input < 5; ++input) rope.HandleInput(input);
  rope.CalculateRopePosition();
  rope.CheckForLandscapeIntersection();
  rope.SetRopeEndPosition(XVector3{60.0f, 30.0f, 0.0f}, true);
  rope.CheckForLandscapeIntersection();
  rope.UpdatePlobRopeTest();
  float x = 0.0f, y = 0.0f;
  rope.GetRopeAnchorPosition(x, y);
  rope.GetRopeEndPosition(x, y);
  rope.GetRopeVelocity(x, y);
  rope.CheckForRopeCut(XVector3{x, y, 0.0f}, 3.0f);
  NinjaRope::CalculateTarzanAngle(rope.m_SwingAngle);
  rope.CancelRope();
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_ROPE_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 262144) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    for (NinjaRope* pRope : s_pRopes) Exercise(*pRope);
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace RopeSnapshotFuzz

ZYM_FUZZ_TARGET(RopeSnapshot, RopeSnapshotFuzz::TestOneInput, RopeSnapshotFuzz::Initialize);
