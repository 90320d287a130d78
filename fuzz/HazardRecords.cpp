// Fuzz target of building a hole's hazards from its course text: the
// input, cut at its first NUL byte, stands for the first course file and
// the first hole file of that course (the other files are empty). The
// course loader reads them as at start-up; then, for the first hole slot of
// the course that has hazard records (or slot 0), the hazards manager
// builds the hole in a task tree over a small landscape with ground, with a
// profile whose picks of that hole carry no ids yet and some are
// collected. The tree is stepped, the turn hooks, the magnets' power and a
// simulated shot run, the safety tests and the magnet force are asked, the
// pickups are settled into the profile, and the tree is written as a
// snapshot and killed.
//
// Every count and pool stays within its bounds, and a built hazard's
// position is the record's converted or snapped one (anything else
// aborts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "course/Hazard.h"
#include "course/HazardsMan.h"
#include "data/CommonGameData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "landscape/LandscapeMan.h"
#include "physics/CollisionMan.h"
#include "profile/api/IProfileService.h"
#include "profile/api/ProfileServiceFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace HazardRecordsFuzz {

namespace {

constexpr uint32_t kPicksPerHole = 40;

PickupDataCon* g_pPickups = nullptr;

class FuzzProfile : public ProfileServiceFallback {
 public:
  PickupDataCon* GetPickupData() override { return g_pPickups; }
};
FuzzProfile g_ProfileStandIn;

// A profile with picks for every hole of course 0.
PickupDataCon* MakePickups() {
  PickupDataCon* pPickups = ZymCreate<PickupDataCon>();
  pPickups->AddRef();
  ZymPtr<PickupDataCource> pCourse(ZymCreate<PickupDataCource>());
  for (uint32_t hole = 0; hole < RuvaCourseCatalogue::kNumHoleSlots; ++hole) {
    ZymPtr<PickupDataHole> pHole(ZymCreate<PickupDataHole>());
    for (uint32_t j = 0; j < kPicksPerHole; ++j) {
      ZymPtr<PickupDataPick> pPick(ZymCreate<PickupDataPick>());
      pHole->m_Picks.Append(pPick.Get());
    }
    pCourse->m_Holes.Append(pHole.Get());
  }
  pPickups->m_Courses.Append(pCourse.Get());
  return pPickups;
}

// Every pick of the hole without an id again, every third collected.
void ResetPicks(PickupDataCon* pPickups, uint32_t hole) {
  PickupDataHole* pHole = pPickups->m_Courses[0]->m_Holes[hole];
  for (uint32_t j = 0; j < pHole->m_Picks.GetCount(); ++j) {
    pHole->m_Picks[j]->Setid(0);
    pHole->m_Picks[j]->SetStatus(j % 3 == 0 ? kCollected : kNotCollected);
  }
}

}  // namespace

int Initialize(int*, char***) {
  // The landscape and the task tree want every class ready, as in the
  // whole-game snapshot targets.
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, nullptr, nullptr);
  return 0;
}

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
  static PickupDataCon* s_pPickups = MakePickups();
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
  while (hole + 1 < RuvaCourseCatalogue::kNumHoleSlots && pCourse->m_NumHazards[hole] == 0) ++hole;
  if (pCourse->m_NumHazards[hole] == 0) hole = 0;
  pData->GetGameData().m_nCurrentCourse = 0;
  pData->GetGameData().m_nCurrentHole = hole;
  pData->GetGameData().m_nLogicType = CommonGameData::kLogicType_Golf;
  // The input's first byte picks a single-player or a multiplayer game.
  pData->GetGameData().m_nRuvaGameType =
      (size > 0 && (data[0] & 1)) ? CommonGameData::kRuvaGameType_HotSeat : CommonGameData::kRuvaGameType_Tournament;
  ResetPicks(s_pPickups, hole);
  g_pPickups = s_pPickups;
  g_Profile.Register(&g_ProfileStandIn);

  TaskMan* pTaskMan = Fuzz::SnapshotTaskMan();
  ActivityMan::s_ActiveHandleID = 0;
  Trackable::ResetIDs();
  pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = pTaskMan->GetRootTask();
  Fuzz::AddTask<ActivityMan>(pRoot);
  Fuzz::AddTask<CollisionMan>(pRoot);
  HazardsMan* pMan = Fuzz::AddTask<HazardsMan>(pRoot);
  static const uint32_t s_Pools[HazardsMan::kNumCounts] = {
      HazardsMan::kMaxCivilians,     HazardsMan::kMaxSheep,   HazardsMan::kMaxMagnets,
      HazardsMan::kMaxMines,         HazardsMan::kMaxPickups, HazardsMan::kMaxOldWomen,
      HazardsMan::kMaxDestructibles, HazardsMan::kMaxTargets, HazardsMan::kMaxMoleTransporters,
      HazardsMan::kMaxGravestones};
  for (uint32_t i = 0; i < HazardsMan::kNumCounts; ++i)
    if (pMan->GetCount((HazardsMan::eCount)i) > s_Pools[i]) std::abort();
  for (uint32_t i = 0; i < HazardsMan::kMaxMagnets; ++i)
    if (const Hazard* p = (const Hazard*)pMan->GetMagnet(i)) {
      const XVector3& at = p->GetPosition();
      if (at.x != p->GetHome().x || at.y != p->GetHome().y) std::abort();
    }
  pMan->PowerOnHazards();
  for (uint32_t t = 16; t <= 64; t += 16) pTaskMan->LogicUpdate(t);
  pMan->TurnStarted();
  for (uint32_t t = 0; t < 48; t += 16) pMan->SimulateHazards(t);
  XVector3 force = {0.0f, 0.0f, 0.0f};
  for (float x : {0.0f, 30.0f, 64.0f, 100.0f}) {
    const XVector3 at = {x, 34.0f, 0.0f};
    pMan->GetCombinedMagneticForceAtPoint(at, force);
    pMan->IsSafeHere(at);
    pMan->CanPlobWalkHere(at);
  }
  pMan->CheckForChange();
  pMan->UpdateSkillShotTargets();
  pMan->TargetHazardsAllDestroyed(false);
  pMan->SortOutPickups();
  pMan->TurnEnded();
  pMan->PowerOffHazards();
  DataSnapshot snapshot;
  snapshot.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  pTaskMan->LogicUpdate(80);
  pTaskMan->KillAll();
  g_Profile.Register(nullptr);
  return 0;
}

}  // namespace HazardRecordsFuzz

ZYM_FUZZ_TARGET(HazardRecords, HazardRecordsFuzz::TestOneInput, HazardRecordsFuzz::Initialize);
