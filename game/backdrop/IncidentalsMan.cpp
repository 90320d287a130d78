/*
 * Turns the current hole's catalogue records into animated child meshes. Initialize does the
 * building: it drops the old meshes, checks course and hole, then for each usable record creates a
 * mesh, picks its variant, starts its clip and places it. The later updates add nothing of their
 * own. Since the choices draw from the logic random stream, adding, removing or reordering a draw
 * shifts the results of everything that draws after it.
 */
#include "backdrop/IncidentalsMan.h"

#include "XApp/SSRandom.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"

ZYM_DEFINE_CLASS_FULL(IncidentalsMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3D91F6A8,
                      0x27B5, 0x4C0E, 0x8F63, 0xA5D2047E91BC);
ZYM_INTERFACE_MAP(IncidentalsMan, ZYM_INTERFACE(IXSerializable));

IncidentalsMan* IncidentalsMan::c_pTheInstance = nullptr;

// Row order is the record's m_nType and matches ms_fIncidentalMeshScales. Names must fill a row
// from the left, because NumVariants stops at the first empty one.
const char* const IncidentalsMan::ms_sIncidentalMeshNames[kNumKinds][kNamesPerKind] = {
    {"Bees", "", "", "", ""},
    {"Butterfly", "", "", "", ""},
    {"OneBalloon", "ThreeBalloons", "SixBalloons", "EightBalloons", ""},
    {"Bat", "", "", "", ""},
    {"Ghost", "", "", "", ""},
    {"Fireflies", "", "", "", ""},
    {"Sparkle1", "Sparkle2", "Sparkle3", "Sparkle4", ""},
    {"Drip", "", "", "", ""},
};

const float IncidentalsMan::ms_fIncidentalMeshScales[kNumKinds] = {4.0f, 3.0f, 15.0f, 3.0f, 25.0f, 6.0f, 15.0f, 19.0f};

IncidentalsMan::IncidentalsMan() { c_pTheInstance = this; }

IncidentalsMan::~IncidentalsMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

// The balloon row (kind 2) gives 4 and the bee row (kind 0) gives 1; the bound of kNamesPerKind
// ends the scan for a row without an empty name.
uint32_t IncidentalsMan::NumVariants(uint32_t kind) {
  if (kind >= kNumKinds) return 0;
  uint32_t n = 0;
  while (n < kNamesPerKind && ms_sIncidentalMeshNames[kind][n][0]) ++n;
  return n;
}

void IncidentalsMan::Initialize() {
  BaseManager::Initialize();
  // Old meshes and count go first, so the early returns below leave an empty manager rather than
  // the previous hole's decorations.
  ReleaseMeshes();
  m_uCount = 0;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  const uint32_t course = CommonGameData::GetCurrentCourse();
  const uint32_t hole = CommonGameData::GetCurrentHole();
  if (course >= RuvaCourseCatalogue::kNumCourses || hole >= RuvaCourseCatalogue::kNumHoleSlots) return;
  const RuvaCourseCatalogue::CourseInfo* pCourse = pData->GetCourseInfo(course);
  if (!pCourse) return;
  uint32_t num = pCourse->m_NumIncidentals[hole];
  // The cap protects m_apMeshes, which has room for kMaxIncidentals entries.
  if (num > kMaxIncidentals) {
    g_PlobsVAZ_LogContext.Warning().PrintF("IncidentalsMan: hole %u lists %u incidentals; the first %u are made\n",
                                           hole, num, kMaxIncidentals);
    num = kMaxIncidentals;
  }
  LandscapeService* pLandMan = LandscapeService::Running();

  for (uint32_t i = 0; i < num; ++i) {
    const RuvaCourseCatalogue::IncidentalInfo& record = pCourse->m_Incidentals[hole][i];
    if (record.m_nType >= kNumKinds) {
      g_PlobsVAZ_LogContext.Warning().PrintF("IncidentalsMan: incidental %u of hole %u has kind %u; skipped\n", i, hole,
                                             record.m_nType);
      continue;
    }
    ZymPtr<BaseMesh> pMesh(ZymCreate<BaseMesh>());
    if (!pMesh) continue;
    // Meshes are packed, so a mesh index need not equal its record index: if record 1 of three is
    // skipped, records 0 and 2 become meshes 0 and 1.
    m_apMeshes[m_uCount++] = pMesh;
    pMesh->Initialize();
    if (TaskMan* pMan = TaskMan::c_pTheInstance) {
      pMan->AddChild(this, pMesh.Get());
      pMan->m_bTreeChanged = 1;
    }

    const uint32_t variants = NumVariants(record.m_nType);
    const char* pName = "";
    // The draw is made even for a kind with a single variant, where the remainder is 0 whatever
    // comes out; leaving it out would shift the stream for the records that follow.
    if (variants > 0) pName = ms_sIncidentalMeshNames[record.m_nType][XApp::SSRLogicalRand() % variants];
    pMesh->InitialiseMesh(pName);
    pMesh->CreateMesh(BaseMesh::kOwnScene);

    const int32_t go = pMesh->GetAnimID("Go");
    if (go != BaseMesh::kNoAnim) {
      // The second draw happens only if the mesh has a "Go" clip, so the mesh data takes part in
      // how far the stream advances. The start time is a random fraction of the clip length, which
      // keeps equal decorations from moving in step.
      const float start = pMesh->GetAnimLength((uint32_t)go) * XApp::SSRLogicalRandFloat();
      pMesh->PlayAnim((uint32_t)go, 1.0f, true, false, start, false);
    }

    if (pMesh->m_pMesh) {
      XVector3 position{0.0f, 0.0f, 0.0f};
      if (pLandMan) {
        const PCLandscape& land = *pLandMan->GetLandscape();
        position.x = (float)record.m_nX * land.GetWorldUnitsPerPixelAcross();
        // Record rows count downwards and world y upwards, hence the subtraction: with a bottom
        // row of 500, row 100 lies 400 rows up, times the units per pixel. Without a landscape the
        // mesh stays at the origin.
        position.y = (float)(land.GetBottomRow() - (int32_t)record.m_nY) * land.GetWorldUnitsPerPixelDown();
      }
      const float s = ms_fIncidentalMeshScales[record.m_nType];
      pMesh->m_pMesh->SetPosition(position, false);
      pMesh->m_pMesh->SetScale(XVector3{s, s, s}, false);
    }
  }
}

int32_t IncidentalsMan::LogicUpdate(uint32_t time) {
  BaseManager::LogicUpdate(time);
  return 16;
}

int32_t IncidentalsMan::GraphicUpdate(uint32_t) { return 0; }

int32_t IncidentalsMan::GetUpdateType() { return 6; }

void IncidentalsMan::ReleaseMeshes() {
  for (ZymPtr<BaseMesh>& pMesh : m_apMeshes) pMesh = nullptr;
}

void IncidentalsMan::CleanUp() {}

uint32_t IncidentalsMan::SnapshotTo(SnapshotWriter& out) {
  // Four bytes of count come before the base record; RestoreFrom and GetDataSize must keep to the
  // same layout.
  const uint32_t n = out.PutU32(m_uCount);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t IncidentalsMan::RestoreFrom(SnapshotReader& in) {
  uint32_t count = 0;
  const uint32_t n = in.GetU32(count);
  // A larger count would break the bound of m_apMeshes. A reader that has already failed is not
  // logged a second time.
  if (count > kMaxIncidentals) {
    if (!in.IsFailed())
      g_PlobsVAZ_LogContext.Warning().PrintF("IncidentalsMan: a snapshot record of %u incidentals is refused\n", count);
    in.Fail();
  }
  // The state changes only when the reader is applying and has not failed; otherwise the bytes are
  // read and m_uCount stays. Only the number is restored here, no mesh is created.
  if (in.IsApplying() && !in.IsFailed()) m_uCount = count;
  return n + BaseManager::RestoreFrom(in);
}

void IncidentalsMan::CustomSnapshot() {}

void IncidentalsMan::CustomRestore() {}

uint32_t IncidentalsMan::GetDataSize() { return 4 + BaseManager::GetDataSize(); }
