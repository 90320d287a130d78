// Whole-game snapshots received from outside, restored into the level-intro
// camera: a tree holding the camera manager with its golf camera and the
// intro camera of a hole on a small landscape. The first byte of an input
// chooses the snapshot kind (bit 0: kind 2, else kind 1); the rest is the
// task part. A restore either takes or leaves the whole input; after it the
// tree takes logic steps, the intro camera places the camera's intro point
// and is asked what the turn logic and the cameras ask, and the tree is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_INTRO_CAMERA_SNAPSHOT_SEEDS set to a
// folder, the program writes snapshots of the tree there as seeds and
// exits.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "camera/CameraMan.h"
#include "data/CommonGameData.h"
#include "hud/IntroCameraMan.h"
#include "landscape/LandscapeMan.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace IntroCameraSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
std::unique_ptr<CommonGameData> s_pData;
ZymPtr<LandscapeMan> s_pLand;

void MakeWorld() {
  if (s_pData) return;
  s_pData = std::make_unique<CommonGameData>();
  CommonGameData::GameData& d = s_pData->GetGameData();
  d.m_nRuvaGameType = CommonGameData::kRuvaGameType_Tournament;
  d.m_nCurrentCourse = 0;
  d.m_nCurrentHole = 0;
  RuvaCourseCatalogue::CourseInfo* pCourse = s_pData->GetCourseInfo(0);
  pCourse->m_GolferX[0] = 20;
  pCourse->m_GolferY[0] = 100;
  pCourse->m_TargetX[0] = 230;
  pCourse->m_TargetY[0] = 90;
  IntroCamInfo& info = pCourse->m_IntroCam[0];
  info.m_nNumInfoText = 2;
  info.m_InfoText[0] = "FEText.Intro1";
  info.m_InfoText[1] = "TEXT.HelpTopic1";
  info.m_TGA[0] = "intro1.tga";
  s_pLand = ZymCreate<LandscapeMan>();
  BaseLandscape& land = s_pLand->GetLandscape();
  land.SetBaseWorldUnitsPerPixel(0.5f);
  land.CreateBlankLandscape(256, 128, false, XColor4ub{0, 0, 0, 0});
}

void BuildTree() {
  MakeWorld();
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  Fuzz::AddTask<CameraMan>(pRoot);
  IntroCameraMan* pIntro = Fuzz::AddTask<IntroCameraMan>(pRoot);
  // A fly-over under way.
  pIntro->Begin();
  for (uint32_t step = 0; step < 3; ++step) pIntro->LogicUpdate(2000 * step);
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kAll, "ZYM_INTRO_CAMERA_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    for (uint32_t step = 0; step < 4; ++step) s_pTaskMan->LogicUpdate(16 * step);
    if (IntroCameraMan* pIntro = IntroCameraMan::c_pTheInstance) {
      pIntro->GraphicUpdate(50000);
      uint32_t state = 0;
      IntroCameraMan::IsRunningSequenceInProgress(state);
      IntroCameraMan::GetRunningState();
      pIntro->HasReachedShowPoint();
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace IntroCameraSnapshotFuzz

ZYM_FUZZ_TARGET(IntroCameraSnapshot, IntroCameraSnapshotFuzz::TestOneInput, IntroCameraSnapshotFuzz::Initialize);
