/*
 * Prepares a fixed pool of arrow meshes and effects in Initialize, which AddExitPoint then uses up
 * in order, so one index means the same exit in the point, mesh and effect arrays. LogicUpdate and
 * IsWithinExitPoint share the Reaches test over the slots below m_uCount. Snapshots carry just the
 * points and the count; PostRestoreSnapshot sets up the visuals again from them.
 */
#include "turns/ExitPointMan.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "creatures/Plob.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "turns/TeamLogic.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(ExitPointMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xA323AF95,
                      0xC5CD, 0x43FB, 0x846F, 0xFF47ED96B44D);
ZYM_INTERFACE_MAP(ExitPointMan, ZYM_INTERFACE(IXSerializable));

ExitPointMan* ExitPointMan::c_pTheInstance = nullptr;

namespace {
constexpr const char* kArrowMesh = "ExitPoint";
constexpr const char* kArrowAnim = "expointarrow";
constexpr const char* kEffect = "mag_attract";
}  // namespace

ExitPointMan::ExitPointMan() { c_pTheInstance = this; }

ExitPointMan::~ExitPointMan() {
  // Effects go before meshes and each array from its last slot down, the order in which C++ would
  // destroy these members.
  for (int32_t i = kMaxExitPoints - 1; i >= 0; --i) m_pEffects[i] = nullptr;
  for (int32_t i = kMaxExitPoints - 1; i >= 0; --i) m_pMeshes[i] = nullptr;
  // The pointer is cleared only while it still names this object, so a manager constructed later
  // keeps its registration.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void ExitPointMan::Initialize() {
  m_uCount = 0;
  TaskMan* pTasks = TaskMan::c_pTheInstance;
  for (uint32_t i = 0; i < kMaxExitPoints; ++i) {
    ZymPtr<IUnknown> pMeshObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    // A failed creation leaves the slot null; the code that shows a slot tests for that.
    m_pMeshes[i] = pMeshObject ? ZymFromPrimaryInterface<BaseMesh>(pMeshObject.Get()) : nullptr;
    if (m_pMeshes[i]) {
      m_pMeshes[i]->Initialize();
      if (pTasks) pTasks->AddChild(this, m_pMeshes[i].Get());
      m_pMeshes[i]->InitialiseMesh(kArrowMesh);
    }
    ZymPtr<IUnknown> pEffectObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
    m_pEffects[i] = pEffectObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pEffectObject.Get()) : nullptr;
    if (m_pEffects[i]) {
      m_pEffects[i]->Initialize();
      if (pTasks) pTasks->AddChild(this, m_pEffects[i].Get());
      m_pEffects[i]->InitialiseEffect(kEffect);
    }
  }
}

void ExitPointMan::CleanUp() {
  for (ZymPtr<BaseMesh>& p : m_pMeshes) p = nullptr;
}

void ExitPointMan::ShowSlot(uint32_t i, const XVector3& point) {
  if (BaseMesh* pMesh = m_pMeshes[i].Get()) {
    // The mesh must be created first, because the position is set on m_pMesh, which can still be
    // null afterwards. Arrow and effect are handled apart, so a slot lacking one still shows the
    // other.
    pMesh->CreateMesh(BaseMesh::kOwnScene);
    if (pMesh->m_pMesh) pMesh->m_pMesh->SetPosition(point, true);
    const int32_t anim = pMesh->GetAnimID(kArrowAnim);
    if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
  }
  if (BaseParticleEffect* pEffect = m_pEffects[i].Get()) {
    pEffect->SetPosition(point);
    pEffect->CreateEmitters(true, false);
  }
}

void ExitPointMan::AddExitPoint(const XVector3& point) {
  // m_uCount is both the number of exits and the next free index, so at 4 the indices 0 to 3 are
  // used up and a write would leave the arrays.
  if (m_uCount >= kMaxExitPoints) {
    g_PlobsVAZ_LogContext.Warning().PrintF("ExitPointMan: only %u exit points are kept; (%g, %g) ignored\n",
                                           (unsigned)kMaxExitPoints, (double)point.x, (double)point.y);
    return;
  }
  ShowSlot(m_uCount, point);
  m_Points[m_uCount] = point;
  ++m_uCount;
}

// The lift moves the centre of the test up in y. With an exit at (10, 5) and lift 2 the centre is
// (10, 7): the point (13, 9) gives 9 + 4 = 13 and reaches it, while (14, 7) gives exactly 16 and
// does not.
bool ExitPointMan::Reaches(const XVector3& p, const XVector3& e, float lift) {
  const float dx = p.x - e.x;
  const float dy = p.y - (e.y + lift);
  return dx * dx + dy * dy < kReachSq;
}

bool ExitPointMan::IsWithinExitPoint(const XVector3& point, float lift, bool bPlaySound) const {
  for (uint32_t i = 0; i < m_uCount; ++i) {
    if (!Reaches(point, m_Points[i], lift)) continue;
    // The search ends at the first hit, so overlapping exits play the sound once per call.
    if (bPlaySound) SoundMan::PlaySound(SoundMan::kBank_Misc, kExitSound);
    return true;
  }
  return false;
}

int32_t ExitPointMan::LogicUpdate(uint32_t) {
  CreaturesService* pPlobs = CreaturesService::Running();
  if (!pPlobs || m_uCount == 0) return 16;
  for (uint32_t id = 0; id < pPlobs->GetNumPlobs(); ++id) {
    Plob* pPlob = pPlobs->GetPlob(id);
    if (!pPlob || !pPlob->IsActive()) continue;
    for (uint32_t i = 0; i < m_uCount; ++i) {
      if (!Reaches(pPlob->GetPosition(), m_Points[i], kPlobLift)) continue;
      SoundMan::PlaySound(SoundMan::kBank_Misc, kExitSound);
      pPlob->ReachedExitPoint();
      if (TeamLogic* pTeams = TeamLogic::c_pTheInstance) pTeams->ReachedExitPoint(pPlob->m_uTeam);
      // A creature reports at most one exit per step, even where two exits overlap.
      break;
    }
  }
  return 16;
}

uint32_t ExitPointMan::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  // All four slots are written whatever the count, which keeps the block at a fixed size: 4 x 3 x
  // 4 = 48 bytes of points plus 4 for the count make the 52 of kOwnDataSize.
  for (const XVector3& p : m_Points) {
    n += out.PutFloat(p.x);
    n += out.PutFloat(p.y);
    n += out.PutFloat(p.z);
  }
  n += out.PutU32(m_uCount);
  return n + BaseManager::SnapshotTo(out);
}

uint32_t ExitPointMan::RestoreFrom(SnapshotReader& in) {
  // Everything is read into locals first, so a refused or non-applying read leaves this class's
  // members unchanged.
  XVector3 points[kMaxExitPoints];
  uint32_t count = 0;
  uint32_t n = 0;
  bool bFinite = true;
  for (XVector3& p : points) {
    n += in.GetFloat(p.x);
    n += in.GetFloat(p.y);
    n += in.GetFloat(p.z);
    bFinite = bFinite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  }
  n += in.GetU32(count);
  // A larger count would send the loops over m_uCount past the arrays, and an exit with a
  // non-finite x or y could never be reached, since its distance never compares below kReachSq.
  if (count > kMaxExitPoints || !bFinite) {
    g_PlobsVAZ_LogContext.Error().PrintF("ExitPointMan: snapshot refused (count %u%s)\n", (unsigned)count,
                                         bFinite ? "" : ", a point not finite");
    in.Fail();
  }
  n += BaseManager::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  for (uint32_t i = 0; i < kMaxExitPoints; ++i) m_Points[i] = points[i];
  m_uCount = count;
  return n;
}

void ExitPointMan::PostRestoreSnapshot() {
  // Relies on RestoreFrom having set m_Points and m_uCount already.
  for (uint32_t i = 0; i < m_uCount; ++i) {
    if (BaseMesh* pMesh = m_pMeshes[i].Get()) {
      pMesh->PostRestoreSnapshot();
      // A game restored into one that had no arrow yet makes it here.
      if (!pMesh->m_pMesh) pMesh->CreateMesh(BaseMesh::kOwnScene);
      if (pMesh->m_pMesh) pMesh->m_pMesh->SetPosition(m_Points[i], true);
      const int32_t anim = pMesh->GetAnimID(kArrowAnim);
      if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
    }
    if (BaseParticleEffect* pEffect = m_pEffects[i].Get()) {
      pEffect->SetPosition(m_Points[i]);
      pEffect->CreateEmitters(true, false);
    }
  }
}
