/*
 * Keeps a destructible body that is reused instead of being created for each placement. Reset puts
 * it in play, LogicUpdate watches for damage and rest, and TakeOff parks it again; the active bit
 * decides which half of the step runs. The mesh instance exists only while the target is shown,
 * whereas the collision volume is registered once and switched on and off. Anything that needs the
 * target's place, such as the puff or waking its neighbours, must run before TakeOff moves it
 * away.
 */
#include "battle/WeaponTarget.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "base/PlobsVAZUnit.h"
#include "creatures/CreaturesService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(WeaponTarget, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xA3CC441E,
                      0xDC45, 0x45AF, 0xBFDB, 0xEBEBF4A72BD8);
ZYM_INTERFACE_MAP(WeaponTarget, ZYM_INTERFACE(IXSerializable));

WeaponTarget::WeaponTarget() = default;

WeaponTarget::~WeaponTarget() {
  m_pBurst = nullptr;
  m_pMesh = nullptr;
}

// ---- Task operations ---------------------------------------------------------

void WeaponTarget::Initialize() {
  CollidableEntity::Initialize();

  // The mesh and the effect may each fail to be created. The rest of the class tests both
  // pointers, so a target without them still collides and takes damage.
  ZymPtr<IUnknown> pMeshObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pMesh = ZymPtr<BaseMesh>(pMeshObject ? ZymFromPrimaryInterface<BaseMesh>(pMeshObject.Get()) : nullptr);
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pMesh.Get());
    m_pMesh->InitialiseMesh("WeaponTarget");
  }
  ZymPtr<IUnknown> pEffectObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pBurst = ZymPtr<BaseParticleEffect>(pEffectObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pEffectObject.Get())
                                                      : nullptr);
  if (m_pBurst) {
    m_pBurst->Initialize();
    // Effects are presentation: kept out of kind-2 snapshots.
    m_pBurst->SetSnapshotMask(m_pBurst->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pBurst.Get());
    m_pBurst->InitialiseEffect("DudMine");
  }

  // The box is 6 wide and 6 high, centred 4.5 above the body: at y 10 it spans 11.5 to 17.5. It
  // must be taken before it is switched off, as SetOwnVolumeActive does nothing until a valid
  // volume id exists.
  CollisionVolume volume;
  volume.m_iOwner = -1;
  volume.m_vOffset = XVector3{0.0f, kVolumeRaise, 0.0f};
  volume.m_fRadius = 0.0f;
  volume.m_fHalfWidth = kHalfSize;
  volume.m_fHalfHeight = kHalfSize;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, 0, kCollisionMask);
  SetOwnVolumeActive(false);

  m_uPlacedTime = 0;
  // Dropping without active: the target is idle, and LogicUpdate can suspend it until Reset sets
  // the active bit.
  m_uFlags = kFlagDropping;
}

int32_t WeaponTarget::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);
  if (IsActive()) {
    ApplyPendingDamage();
    if (m_iHitPoints <= 0) {
      // Destroyed by any damage: the puff where it stood, and whatever
      // rested on it falls.
      if (m_pBurst) {
        // The puff takes its position now, because TakeOff below moves the body to the parking
        // place.
        m_pBurst->SetPosition(GetPosition());
        m_pBurst->CreateEmitters(true, false);
      }
      // Also ahead of TakeOff: the search is centred on the volume where the target stood.
      ProdObjects(kBurstProdRadius);
      TakeOff();
    } else if (IsAtRest()) {
      // The first rest ends the drop. If the target is knocked about later, it bounces as an
      // ordinary body.
      m_uFlags &= ~kFlagDropping;
    } else if (CreaturesService* pPlobs = CreaturesService::Running()) {
      pPlobs->ProdNearbyPlobs(VolumeCentre(), kCreatureProdRadius, nullptr, false);
    }
  }
  // This also runs in the step that destroyed the target. A live puff holds off the suspension, so
  // it can play to its end first.
  if (!IsActive() && !IsSuspended() && !(m_pBurst && m_pBurst->AnyEmittersActive())) Suspend();
  return 16;
}

int32_t WeaponTarget::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  // A hidden target has no mesh instance, so there is nothing to move. Orientation is not copied:
  // the mesh follows the position alone.
  if (!m_pMesh || !m_pMesh->m_pMesh) return 0;
  XMeshInstance* pInstance = m_pMesh->m_pMesh.Get();
  pInstance->SetPosition(GetPosition(), true);
  pInstance->SetScale(XVector3{kMeshScale, kMeshScale, kMeshScale}, true);
  return 0;
}

// ---- Hooks ---------------------------------------------------------------------

void WeaponTarget::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                  const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  // The base goes first, so the velocity read below is the one after the bounce.
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  if (!IsDropping()) return;
  const XVector3& v = GetVelocity();
  const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The whole speed is kept and only its direction changes: (3, 4, 0) becomes (0, 5, 0), so no
  // sideways motion is left to carry the target away from its spot.
  SetVelocity(XVector3{0.0f, speed, 0.0f}, false);
}

void WeaponTarget::SetAtRest(bool bRest) {
  // Read before the base changes it. Only a change from rest to moving wakes the neighbours;
  // repeated calls, or being put to rest, wake nothing.
  const bool bWasResting = IsAtRest();
  CollidableEntity::SetAtRest(bRest);
  if (bRest || !bWasResting) return;
  if (const CollisionVolume* pVolume = FindOwnVolume())
    if (CollisionsService* pCollisions = CollisionsService::Running())
      pCollisions->ProdNearbyObjects(kProdClasses, pVolume->m_vCentre, 2.0f * pVolume->m_fRadius, nullptr, false);
}

// ---- The target ------------------------------------------------------------------

void WeaponTarget::Reset(uint32_t time, const XVector3& position) {
  SetPosition(position, true);
  SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true, true);
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  m_uPlacedTime = time;
  // Dropping is set again because an earlier placement cleared it on coming to rest.
  m_uFlags |= kFlagActive | kFlagDropping;
  ShowMesh(true);
  SetOwnVolumeActive(true);
  SetAtRest(false);
  // Pending damage left from the last placement would destroy the new target in its first step.
  m_iPendingDamage = 0;
  m_iHitPoints = 1;
}

// Unlike destruction by damage, this shows no puff and does not call ProdObjects.
void WeaponTarget::Deactivate() { TakeOff(); }

// Hiding destroys the instance instead of making it invisible. Showing creates one only if there
// is none and the mesh has been named, so repeated calls are harmless.
void WeaponTarget::ShowMesh(bool bShow) {
  if (!m_pMesh) return;
  if (!bShow) {
    m_pMesh->DestroyMesh();
    return;
  }
  if (!m_pMesh->m_pMesh && (m_pMesh->GetMeshState() & BaseMesh::kMeshNamed)) m_pMesh->CreateMesh(BaseMesh::kOwnScene);
  if (m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetVisibility(true);
}

// The puff is left alone, since it may have only just begun. At rest and with its volume off, the
// parked body is out of play at (-999, -999).
void WeaponTarget::TakeOff() {
  m_uFlags &= ~kFlagActive;
  ShowMesh(false);
  SetOwnVolumeActive(false);
  SetAtRest(true);
  SetPosition(kParkedAt, kParkedAt, true);
}

// The id is checked against the table before the volume is fetched: a negative id, one past the
// end, or no collision manager gives null, which callers treat as having no volume.
CollisionVolume* WeaponTarget::FindOwnVolume() {
  CollisionsService* pCollisions = CollisionsService::Running();
  const int32_t id = GetCollisionVolumeId();
  if (!pCollisions || id < 0 || (uint32_t)id >= pCollisions->GetNumVolumes()) return nullptr;
  return GetCollisionVolume();
}

void WeaponTarget::SetOwnVolumeActive(bool bActive) {
  if (FindOwnVolume()) SetCollisionVolumeActive(bActive);
}

XVector3 WeaponTarget::VolumeCentre() {
  if (const CollisionVolume* pVolume = FindOwnVolume()) return pVolume->m_vCentre;
  const XVector3& p = GetPosition();
  // The same offset Initialize gives the volume, so both answers agree: a body at y 10 is centred
  // at 14.5.
  return XVector3{p.x, p.y + kVolumeRaise, p.z};
}

void WeaponTarget::ProdObjects(float radius) {
  if (CollisionsService* pCollisions = CollisionsService::Running())
    pCollisions->ProdNearbyObjects(kProdClasses, VolumeCentre(), radius, nullptr, false);
}

// ---- Snapshot ------------------------------------------------------------------

uint32_t WeaponTarget::SnapshotTo(SnapshotWriter& out) {
  // Two values of four bytes come first; with the body's 136 and the task's 1 they make the 145 of
  // kDataSize.
  uint32_t n = out.PutU32(m_uPlacedTime);
  n += out.PutU32(m_uFlags);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t WeaponTarget::RestoreFrom(SnapshotReader& in) {
  uint32_t placed = 0, flags = 0;
  uint32_t n = in.GetU32(placed);
  n += in.GetU32(flags);
  // Only the two known bits may be set: 3 is accepted, 4 is refused. The base still reads its
  // part, so the returned count covers the whole record.
  if (!in.IsFailed() && (flags & ~kKnownFlags) != 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("WeaponTarget: snapshot refused (flags 0x%x)\n", (unsigned)flags);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uPlacedTime = placed;
    m_uFlags = flags;
  }
  return n + CollidableEntity::RestoreFrom(in);
}

void WeaponTarget::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  // The record holds no mesh, so it is made or destroyed from the active bit. This relies on
  // RestoreFrom having set the flags already.
  ShowMesh(IsActive());
}
