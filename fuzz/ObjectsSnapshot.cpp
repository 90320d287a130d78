// Whole-game snapshots received from outside, restored into the hole's
// interactive objects: a tree holding the activity registry, the collision
// manager and the interactive object manager with the objects of a small
// hole on a small landscape (general objects on and off the ground, one
// riding four waypoints, and whatever kinds the program holds: a cable
// car, a teleport pair, a warp and a cannon). The first byte of an input
// chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is the
// task part. A restore either takes or leaves the whole input; after it
// the tree is stepped, the objects are stepped as in a simulated flight,
// the manager is asked its questions, and the tree is written again. The
// tree is brought back as built for the next input.
//
// With the environment variable ZYM_OBJECTS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "course/InteractiveObj.h"
#include "course/InteractiveObjMan.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace ObjectsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

void Define(RuvaCourseCatalogue::CourseInfo& course, uint32_t type, const char* pResource, bool bOnGround) {
  RuvaCourseCatalogue::InteractiveObjType& d = course.m_ObjectTypes[course.m_NumObjectTypes++];
  d.m_ObjType = type;
  d.m_Resource = pResource;
  d.m_ActivateSound = "Castle";
  d.m_CollisionSound = "Impact_Metal";
  d.m_ObjEjectDelay = 100;
  d.m_ObjEjectType = 1;
  d.m_bOnGround = bOnGround ? 1 : 0;
}

void Place(RuvaCourseCatalogue::CourseInfo& course, uint32_t definition, uint32_t x, uint32_t y) {
  RuvaCourseCatalogue::ObjectInfo& o = course.m_Objects[0][course.m_NumObjects[0]++];
  o.m_ObjectIndex = definition;
  o.m_ObjectPosX = x;
  o.m_ObjectPosY = y;
  o.m_ObjectEndPosX = x + 40;
  o.m_ObjectEndPosY = y;
}

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  s_pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
  s_pData->GetGameData().m_nCurrentCourse = 0;
  s_pData->GetGameData().m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo& course = *s_pData->GetCourseInfo(0);
  course.m_NumObjectTypes = 0;
  course.m_NumObjects[0] = 0;
  Define(course, InteractiveObjMan::kObj_General, "Clown", true);
  Define(course, InteractiveObjMan::kObj_General, "Gargoyle", false);
  Define(course, InteractiveObjMan::kObj_Transport, "CableCar", false);
  Define(course, InteractiveObjMan::kObj_Teleport, "Castle", true);
  Define(course, InteractiveObjMan::kObj_Warp, "Warp", false);
  Define(course, InteractiveObjMan::kObj_Cannon, "Cannon", true);
  Place(course, 0, 20, 40);
  Place(course, 1, 60, 20);
  Place(course, 2, 90, 10);
  Place(course, 3, 120, 40);
  Place(course, 3, 160, 40);
  Place(course, 4, 200, 20);
  Place(course, 5, 230, 40);
  course.m_NumWaypoints[0] = 4;
  const RuvaCourseCatalogue::HolePoint points[] = {{90, 10}, {140, 10}, {140, 30}, {90, 30}};
  for (uint32_t k = 0; k < 4; ++k) course.m_Waypoints[0][k] = points[k];
  for (uint32_t i : {1u, 2u}) {
    course.m_Objects[0][i].m_ObjectStartWaypoint = 0;
    course.m_Objects[0][i].m_ObjectEndWaypoint = 3;
    course.m_Objects[0][i].m_ObjectInitialWaypoint = 1;
    course.m_Objects[0][i].m_ObjectMoveSpeed = 40.0f;
    course.m_Objects[0][i].m_ObjectMoveAmplitude = 2.0f;
  }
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
  InteractiveObjMan* pMan = Fuzz::AddTask<InteractiveObjMan>(pRoot);
  // Some movement and a timer under way before the seeds are taken.
  for (uint32_t i = 0; i < pMan->GetObjectCount(); ++i)
    if (InteractiveObj* p = pMan->GetObject(i)) {
      p->SetMoveTarget(0, p->GetWaypoint(0), p->GetWaypoint(1));
      p->SetTimer(250);
    }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_OBJECTS_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 0; step < 3; ++step) s_pTaskMan->LogicUpdate(16 * step);
    if (InteractiveObjMan* pMan = InteractiveObjMan::c_pTheInstance) {
      pMan->SimulateObjects(64);
      InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
      pMan->IsAnObjectActive(type);
      pMan->IsAnObjectPoweringUp();
      for (uint32_t i = 0; i < pMan->GetObjectCount(); ++i)
        if (InteractiveObj* p = pMan->GetObject(i)) {
          p->GetMovePosition(80);
          p->ReachedMoveTarget(80);
          p->GetExitVelocity();
          p->GetWaypoint(p->GetInitialWaypointIndex());
        }
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(96);
  }
  return 0;
}

}  // namespace ObjectsSnapshotFuzz

ZYM_FUZZ_TARGET(ObjectsSnapshot, ObjectsSnapshotFuzz::TestOneInput, ObjectsSnapshotFuzz::Initialize);
