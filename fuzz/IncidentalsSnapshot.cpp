// Whole-game snapshots received from outside, restored into the hole's
// incidentals and the golf menus' backdrop: a tree holding the incidentals
// manager with its meshes (a hole of three incidentals) and the front-end
// backdrop manager with its meshes. The first byte of an input chooses the
// snapshot kind (bit 0: kind 2, else kind 1); the rest is the task part. A
// restore either takes or leaves the whole input; after it the tree takes a
// few steps, the backdrop is asked for clips, and the tree is written
// again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_INCIDENTALS_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XBase/ZymPtr.h"
#include "backdrop/IncidentalsMan.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "data/CommonGameData.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace IncidentalsSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;

void BuildTree() {
  if (!s_pData) {
    s_pData = std::make_unique<CommonGameData>();
    auto* pCourse = s_pData->GetCourseInfo(CommonGameData::GetCurrentCourse());
    const uint32_t hole = CommonGameData::GetCurrentHole();
    pCourse->m_NumIncidentals[hole] = 3;
    pCourse->m_Incidentals[hole][0] = {0, 100, 100};
    pCourse->m_Incidentals[hole][1] = {2, 200, 150};
    pCourse->m_Incidentals[hole][2] = {6, 300, 50};
  }
  // The meshes ask the resource manager for their (absent) resources.
  Fuzz::StartGraphicsOnce();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  XApp::SSRCreateLogicalState(47);
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<IncidentalsMan>(pRoot);
  RuvaBackgroundMan* pMenus = Fuzz::AddTask<RuvaBackgroundMan>(pRoot);
  pMenus->SetBackgroundMesh(XString("Lobby"));
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_INCIDENTALS_SNAPSHOT_SEEDS", &MakeSeeds,
                            Fuzz::SnapshotUnits::kAllEngine);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    s_pTaskMan->LogicUpdate(0);
    if (IncidentalsMan* pIncidentals = IncidentalsMan::c_pTheInstance)
      for (uint32_t i = 0; i < pIncidentals->GetCount(); ++i) (void)pIncidentals->GetMesh(i);
    if (RuvaBackgroundMan* pMenus = RuvaBackgroundMan::c_pTheInstance) {
      pMenus->PlayTransitionAnim(XString("SingleplayerActivate"));
      pMenus->PlayFocusAnim(XString("SingleplayerIdle"));
      for (int step = 0; step < 3; ++step) pMenus->LogicUpdate(16);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
    s_pTaskMan->LogicUpdate(0);
  }
  return 0;
}

}  // namespace IncidentalsSnapshotFuzz

ZYM_FUZZ_TARGET(IncidentalsSnapshot, IncidentalsSnapshotFuzz::TestOneInput, IncidentalsSnapshotFuzz::Initialize);
