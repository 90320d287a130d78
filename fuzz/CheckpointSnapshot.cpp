// Whole-game snapshots received from outside, restored into the checkpoint
// manager: a tree holding the manager on a hole with three checkpoints
// over a small landscape with ground. The first byte of an input chooses
// the snapshot kind (bit 0: kind 2, else kind 1); the rest is the task
// part. A restore either takes or leaves the whole input; after it a
// golf ball flies back and forth over the checkpoints, the turn ends,
// the ground below the active checkpoint is asked for, an explosion
// invalidates one, and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_CHECKPOINT_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "creatures/api/CreaturesFallback.h"
#include "data/CommonGameData.h"
#include "golf/CheckpointMan.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace CheckpointSnapshotFuzz {

namespace {

// The golfer stands at 0.
class Golfer : public CreaturesFallback {
 public:
  bool GetCurrentPlobPlace(XVector3& position, uint32_t& team) override {
    position = XVector3{0.0f, 0.0f, 0.0f};
    team = 0;
    return true;
  }
};

// The weapon manager holding the golf ball the checkpoints watch, outside
// the task tree: the harness moves the ball itself.
class BallHolder : public WeaponMan {
 public:
  static constexpr uint32_t kRuvaBallPlace = 22;
  void Place(uint32_t i, TaskObject* p) { PlaceSingle(i, p); }
};

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;
ZymPtr<BallHolder> s_pWeapons;
ZymPtr<Round> s_pBall;
Golfer s_Golfer;

// The ball flies from where it was to x in one step.
void MoveBall(float x) {
  s_pBall->m_vPrevPosition = s_pBall->m_vPosition;
  s_pBall->m_vPosition = XVector3{x, 5.0f, 0.0f};
}

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  s_pData->GetGameData().m_nCurrentCourse = 0;
  s_pData->GetGameData().m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo* pCourse = s_pData->GetCourseInfo(0);
  pCourse->m_NumCheckpoints[0] = 3;
  pCourse->m_Checkpoints[0][0] = {40, 20};
  pCourse->m_Checkpoints[0][1] = {80, 50};
  pCourse->m_Checkpoints[0][2] = {120, 70};
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
  for (int32_t row = 60; row < 128; ++row)
    for (int32_t x = 0; x < 256; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
  for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
  g_Creatures.Register(&s_Golfer);
  s_pWeapons = ZymCreate<BallHolder>();
  s_pBall = ZymCreate<Round>();
  s_pBall->Initialize();
  s_pBall->m_pWeaponData = s_pWeapons->GetWeaponData(kWeaponId_RuvaBall);
  s_pBall->m_uRoundFlags |= Round::kInFlight;
  s_pWeapons->Place(BallHolder::kRuvaBallPlace, s_pBall.Get());
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  CheckpointMan* pMan = ZymCreate<CheckpointMan>();
  pMan->Initialize();
  s_pTaskMan->AddChild(s_pTaskMan->GetRootTask(), pMan);
  // A first flight crosses two checkpoints; the turn ends on the second.
  s_pBall->m_vPosition = s_pBall->m_vPrevPosition = XVector3{0.0f, 5.0f, 0.0f};
  for (float x : {10.0f, 30.0f, 50.0f, 45.0f}) {
    MoveBall(x);
    s_pTaskMan->LogicUpdate(0);
  }
  pMan->TurnEnded();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_CHECKPOINT_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    if (CheckpointMan* pMan = CheckpointMan::c_pTheInstance) {
      XVector3 ground;
      pMan->GetCheckpointGroundPosition(&ground);
      for (float x : {70.0f, 10.0f, 70.0f, 30.0f}) {
        MoveBall(x);
        s_pTaskMan->LogicUpdate(0);
      }
      pMan->TurnEnded();
      pMan->GetCheckpointGroundPosition(&ground);
      pMan->InvalidateRegion(20.0f, 30.0f, 10.0f);
      pMan->TurnStarted();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace CheckpointSnapshotFuzz

ZYM_FUZZ_TARGET(CheckpointSnapshot, CheckpointSnapshotFuzz::TestOneInput, CheckpointSnapshotFuzz::Initialize);
