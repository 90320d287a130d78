// Whole-game snapshots received from outside, restored into the cameras:
// the first byte of an input chooses the snapshot kind (bit 0: kind 2, else
// kind 1; the camera takes part in kind 1 only); the rest is the task part
// of a tree holding the camera manager with its golf camera and its two
// zoom sounds. A restore either takes or leaves the whole input; after it
// the camera takes input and logic steps over an engine camera and is
// written again. The tree is brought back as built for the next input.
//
// With the environment variable ZYM_CAMERA_SNAPSHOT_SEEDS set to a folder,
// the program writes snapshots of the tree there as seeds and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XApp/SSRandom.h"
#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XMath/XMathUnit.h"
#include "XNet/XNetUnit.h"
#include "XS/IXCamera.h"
#include "XS/XCamera.h"
#include "camera/CameraMan.h"
#include "camera/RuvaCamera.h"
#include "shell/PlobsVAZStartup.h"
#include "tasks/BaseManager.h"
#include "tasks/DataSnapshot.h"
#include "tasks/TaskMan.h"
#include "tasks/Trackable.h"

namespace CameraSnapshotFuzz {

namespace {

TaskMan* s_pTaskMan = nullptr;
IXCamera* s_pEngineCamera = nullptr;

void BuildTree() {
  s_pTaskMan = Fuzz::SnapshotTaskMan();
  Trackable::ResetIDs();
  s_pTaskMan->SetRootTask(ZymCreate<BaseManager>());
  TaskObject* pRoot = s_pTaskMan->GetRootTask();
  CameraMan* pMan = ZymCreate<CameraMan>();
  pMan->Initialize();
  s_pTaskMan->AddChild(pRoot, pMan);
  if (!s_pEngineCamera) {
    IUnknown* pObject = ZymInternalCreateInstance(CLSID_XCamera);
    void* pv = nullptr;
    if (pObject && ZYM_SUCCEEDED(pObject->QueryInterface(IID_IXCamera, &pv)))
      s_pEngineCamera = static_cast<IXCamera*>(pv);
  }
  pMan->SetCamera(s_pEngineCamera);
  if (RuvaCamera* pCamera = pMan->GetCamera()) {
    pCamera->m_fBoundsHalfWidth = 400.0f;
    pCamera->m_fBoundsHalfHeight = 200.0f;
    pCamera->m_fBoundsCentreX = 400.0f;
    pCamera->m_fBoundsCentreY = 180.0f;
    pCamera->SetStage(RuvaCamera::kStage_Aim);
  }
}

Fuzz::SeedList MakeSeeds() {
  BuildTree();
  return Fuzz::SnapshotSeeds(s_pTaskMan);
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartSnapshotTarget(Fuzz::ClassInit::kWhenUsed, "ZYM_CAMERA_SNAPSHOT_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 65536) return 0;
  if (Fuzz::RestoreIntoTree(&BuildTree, pData, size)) {
    if (CameraMan* pMan = CameraMan::c_pTheInstance) {
      for (uint32_t step = 0; step < 4; ++step) {
        pMan->ProcessInput(16 * step, 0, 0);
        s_pTaskMan->LogicUpdate(16 * step);
      }
      if (RuvaCamera* pCamera = pMan->GetCamera()) pCamera->UpdateZoom(100);
    }
    DataSnapshot again;
    again.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  }
  return 0;
}

}  // namespace CameraSnapshotFuzz

ZYM_FUZZ_TARGET(CameraSnapshot, CameraSnapshotFuzz::TestOneInput, CameraSnapshotFuzz::Initialize);
