// Fuzz target of building a hole's interactive objects from its course
// text: the input, cut at its first NUL byte, stands for the first course
// file (its object definitions) and the first hole file of that course
// (placements and waypoints); the other files are empty. The course loader
// reads them as at start-up; then, for the first hole slot of the course
// that places objects (or slot 0), the object manager builds the hole in a
// task tree over a small landscape with ground, the turn logic in its
// ending-turn state. The tree is stepped, a simulated flight steps the objects, the manager is asked
// its questions, and the tree is written as a snapshot and killed.
//
// The object count stays within 10, every object's waypoints within 16
// with its initial waypoint inside them, and teleport partners come in
// pairs of neighbours (anything else aborts).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "course/InteractiveObj.h"
#include "course/InteractiveObjMan.h"
#include "data/CommonGameData.h"
#include "golf/Round.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"
#include "turns/TurnLogic.h"

namespace ObjectRecordsFuzz {

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, nullptr, nullptr);
  return 0;
}

namespace {

void Check(const InteractiveObjMan& man) {
  const uint32_t n = man.GetObjectCount();
  if (n > InteractiveObjMan::kMaxObjects) std::abort();
  for (uint32_t i = 0; i < n; ++i) {
    const InteractiveObj* p = man.GetObject(i);
    if (!p) std::abort();
    const uint32_t w = p->GetWaypointCount();
    if (w > InteractiveObj::kMaxWaypoints) std::abort();
    if (w == 0 ? p->GetInitialWaypointIndex() != 0 : p->GetInitialWaypointIndex() >= w) std::abort();
    const int32_t partner = man.GetTeleportPartnerIndex(i);
    if (partner != -1) {
      if ((uint32_t)partner >= n || (partner != (int32_t)i + 1 && partner + 1 != (int32_t)i)) std::abort();
      if (man.GetTeleportPartnerIndex((uint32_t)partner) != (int32_t)i) std::abort();
    }
  }
}

}  // namespace

int TestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 18) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Fuzz::SplitAtNul(input, 2);
  const uint32_t courseFile = uint32_t(RuvaCourseCatalogue::kFirstCourseFileId);
  const std::string packed = Fuzz::PackTexts(kNumTxtFiles, [&](uint32_t id) {
    if (id == courseFile) return parts[0];
    if (id == courseFile + 1) return parts[1];
    return std::string();
  });

  static ParserMan* s_pParser = [] {
    ParserMan* p = ZymCreate<ParserMan>();
    p->AddRef();
    return p;
  }();
  static ZymPtr<LandscapeMan> s_pLand = [] {
    ZymPtr<LandscapeMan> pLand = ZymCreate<LandscapeMan>();
    BaseLandscape& land = pLand->GetLandscape();
    land.SetBaseWorldUnitsPerPixel(0.5f);
    land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
    for (int32_t row = 60; row < 128; ++row)
      for (int32_t x = 0; x < 128; ++x) land.SetPixel(x, row, XColor4ub{90, 60, 30, 255});
    for (int i = 0; i < 9; ++i) land.UpdateCollisionMap();
    return pLand;
  }();
  s_pParser->CleanUp();
  s_pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()));
  auto pData = std::make_unique<CommonGameData>();
  const uint32_t matched = s_pParser->GetMatchedLineCount();
  pData->SetupCourseInfoP1();
  pData->SetupCourseInfoP2();
  pData->SetupCourseInfoP3();
  // Taken: a line of the course's texts matched one of its tokens.
  Fuzz::CountTaken(s_pParser->GetMatchedLineCount() != matched);
  RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(0);
  uint32_t hole = 0;
  while (hole + 1 < RuvaCourseCatalogue::kNumHoleSlots && pCourse->m_NumObjects[hole] == 0) ++hole;
  if (pCourse->m_NumObjects[hole] == 0) hole = 0;
  pData->GetGameData().m_nCurrentCourse = 0;
  pData->GetGameData().m_nCurrentHole = hole;
  pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
  pData->GetGameData().m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;

  TaskMan* pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  TurnLogic* pTurn = ZymCreate<TurnLogic>();
  ZymPtr<TurnLogic> pHoldTurn(pTurn);
  pTurn->m_eMainState = TurnLogic::EndingTurn;
  InteractiveObjMan* pMan = Fuzz::AddTask<InteractiveObjMan>(pRoot);
  Check(*pMan);

  InteractiveObj::eInteractiveObjType type = InteractiveObj::kType_Plain;
  for (uint32_t t = 16; t <= 64; t += 16) {
    pTaskMan->LogicUpdate(t);
    pMan->IsAnObjectActive(type);
    pMan->IsAnObjectPoweringUp();
  }
  for (uint32_t t = 80; t < 128; t += 16) pMan->SimulateObjects(t);
  pMan->ProcessInput(128, 0, 0);
  Check(*pMan);
  DataSnapshot snapshot;
  snapshot.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  pTaskMan->LogicUpdate(144);
  pTaskMan->KillAll();
  return 0;
}

}  // namespace ObjectRecordsFuzz

ZYM_FUZZ_TARGET(ObjectRecords, ObjectRecordsFuzz::TestOneInput, ObjectRecordsFuzz::Initialize);
