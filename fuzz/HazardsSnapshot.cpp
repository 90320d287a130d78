// Whole-game snapshots received from outside, restored into the hazards of
// a hole: a tree holding the activity registry, the collision manager and
// the hazards manager with the magnets, mines, pickups, sheep, spectators
// and their gravestones, the old woman, the balloon, bat and barrel of the
// skill-shot groups, the rock block and the mole with its surface points it
// built from a hole's records on a small landscape with ground. The first
// byte of an input chooses the snapshot kind (bit 0: kind 2, else kind 1);
// the rest is the task part. A restore either takes or leaves the whole
// input; after it the tree is stepped, the turn hooks run, the magnets are
// powered off and on and stepped for a simulated shot, the safety and change
// tests and the magnet force are asked, the skill-shot groups advance, the
// spectators applaud and groan and a gravestone goes up, the pickups are
// settled, and the tree is written again. The tree is brought back as
// built for the next input.
//
// With the environment variable ZYM_HAZARDS_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "course/HazardsMan.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace HazardsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

// One record of the hole: type, subtype, value, column, row, angle, timer,
// total and scan range, strength.
void Add(RuvaCourseCatalogue::CourseInfo* pCourse, uint32_t type, uint32_t sub, uint32_t value, uint32_t x, uint32_t y,
         uint32_t angle, uint32_t timer, uint32_t total, uint32_t scan, float strength) {
  RuvaCourseCatalogue::HazardInfo& r = pCourse->m_Hazards[0][pCourse->m_NumHazards[0]++];
  r.m_HazardType = type;
  r.m_HazardSubType = sub;
  r.m_HazardValue = value;
  r.m_HazardX = x;
  r.m_HazardY = y;
  r.m_HazardAngle = angle;
  r.m_HazardTimer = timer;
  r.m_HazardTotalRange = total;
  r.m_HazardScanRange = scan;
  r.m_HazardStrength = strength;
  r.m_HazardSkillShotRound = 0;
}

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  s_pData->GetGameData().m_nCurrentCourse = 0;
  s_pData->GetGameData().m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo* pCourse = s_pData->GetCourseInfo(0);
  pCourse->m_NumHazards[0] = 0;
  Add(pCourse, HazardsMan::kType_Magnet, 0, 0, 60, 40, 0, 2000, 0, 60, 20.0f);
  Add(pCourse, HazardsMan::kType_Magnet, 0, 0, 180, 40, 90, 0, 0, 40, -3.0f);
  Add(pCourse, HazardsMan::kType_Mine, 0, 0, 100, 50, 0, 0, 0, 12, 300.0f);
  Add(pCourse, HazardsMan::kType_Mine, 0, 0, 140, 50, 45, 3000, 0, 12, 300.0f);
  Add(pCourse, HazardsMan::kType_Pickup, 1, 25, 120, 30, 0, 0, 8, 0, 0.0f);
  Add(pCourse, HazardsMan::kType_Pickup, 3, 7, 200, 30, 0, 0, 8, 0, 0.0f);
  Add(pCourse, HazardsMan::kType_Sheep, 0, 2, 80, 50, 0, 0, 40, 20, 0.0f);
  Add(pCourse, HazardsMan::kType_Civilian, 0, 0, 30, 50, 0, 0, 0, 0, 0.0f);
  Add(pCourse, HazardsMan::kType_Civilian, 0, 0, 220, 50, 0, 0, 0, 0, 0.0f);
  Add(pCourse, HazardsMan::kType_OldWoman, 0, 0, 60, 50, 30, 0, 60, 30, 80.0f);
  for (uint32_t sub = 0; sub < 3; ++sub) {
    Add(pCourse, HazardsMan::kType_Target, sub, sub, 90 + 30 * sub, 20, 0, 0, 8, 0, 0.0f);
    pCourse->m_Hazards[0][pCourse->m_NumHazards[0] - 1].m_HazardSkillShotRound = 1 + sub / 2;
  }
  Add(pCourse, HazardsMan::kType_Destructible, 0, 0, 160, 45, 0, 0, 0, 0, 0.0f);
  Add(pCourse, HazardsMan::kType_MoleTransporter, 0, 3, 230, 50, 0, 500, 0, 0, 60.0f);
  pCourse->m_NumMolePoints[0] = 3;
  pCourse->m_MolePoints[0][0] = {20, 50};
  pCourse->m_MolePoints[0][1] = {150, 50};
  pCourse->m_MolePoints[0][2] = {240, 50};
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
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  Fuzz::AddTask<HazardsMan>(pRoot)->PowerOnHazards();
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  for (int step = 0; step < 4; ++step) s_pTaskMan->LogicUpdate(0);
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_HAZARDS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (int step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(0);
    if (HazardsMan* pMan = HazardsMan::c_pTheInstance) {
      pMan->TurnStarted();
      pMan->PowerOffHazards();
      pMan->PowerOnHazards();
      for (uint32_t t = 0; t < 64; t += 16) pMan->SimulateHazards(t);
      XVector3 force = {0.0f, 0.0f, 0.0f};
      for (float x : {20.0f, 30.0f, 50.0f, 90.0f}) {
        const XVector3 at = {x, 40.0f, 0.0f};
        pMan->GetCombinedMagneticForceAtPoint(at, force);
        pMan->IsSafeHere(at);
        pMan->CanPlobWalkHere(at);
      }
      pMan->CheckForChange();
      pMan->UpdateSkillShotTargets();
      pMan->TriggerCivilianApplause();
      pMan->TriggerCivilianDisappointment();
      pMan->CreateGravestone(0, XVector3{15.0f, 40.0f, 0.0f});
      pMan->CreateGravestone(12, XVector3{15.0f, 40.0f, 0.0f});
      pMan->CheckAliveSkillShotTargets();
      pMan->TargetHazardsAllDestroyed(true);
      uint32_t coins = 0, gifts = 0;
      pMan->GetCurrentPickups(coins, gifts);
      pMan->SortOutPickups();
      pMan->ResetAchievementHits();
      pMan->TurnEnded();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace HazardsSnapshotFuzz

ZYM_FUZZ_TARGET(HazardsSnapshot, HazardsSnapshotFuzz::TestOneInput, HazardsSnapshotFuzz::Initialize);
