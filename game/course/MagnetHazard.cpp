/*
 * A magnet that switches its field on and off by a timer and gives the force the field puts on a
 * point. PowerOn and PowerOff decide whether it runs at all, LogicUpdate keeps the on flag, and
 * GetForceAtPoint and ShowField turn that flag and the strength into a push and a particle effect.
 * Simulated steps work on the same on flag and toggle time as real ones, so the real values are
 * put aside at the first simulated step and brought back at the next real one.
 */
#include "course/MagnetHazard.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(MagnetHazard, XEntityClass, Hazard, PlobsVAZ, kCategory_Entity, 0, nullptr, 0xAC85DC2F, 0x6737,
                      0x4810, 0x89F7, 0x896C5D9A773A);
ZYM_INTERFACE_MAP(MagnetHazard, ZYM_INTERFACE(IXSerializable));

MagnetHazard::MagnetHazard() = default;

MagnetHazard::~MagnetHazard() { m_pFieldEffect = nullptr; }

void MagnetHazard::Initialize() {
  Hazard::Initialize();
  if (BaseMesh* pMesh = m_pMesh.Get()) {
    // The mesh is chosen from m_uKind here, so the kind has to be set before Initialize.
    pMesh->InitialiseMesh(m_uKind == kAttracting ? "Magnet01" : "Magnet03");
    pMesh->CreateMesh(BaseMesh::kOwnScene);
  }
  if (BaseParticleEffect* pEffect = m_pEffect.Get()) pEffect->InitialiseEffect("Explosion");

  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  // The field effect is only created and attached here. ShowField gives it its effect name, which
  // depends on the sign of the strength.
  m_pFieldEffect =
      ZymPtr<BaseParticleEffect>(pObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pObject.Get()) : nullptr);
  if (m_pFieldEffect) {
    m_pFieldEffect->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pFieldEffect.Get());
  }

  CollisionVolume volume;
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, kMaskOff, kMaskOn);

  m_fWindFactor = 0.0f;
  m_fGravityFactor = 0.0f;
  m_fRestitution = 0.5f;
  m_uNextToggle = m_uSavedNextToggle = m_uSimulationBase = 0;
  // The magnet starts without power: until PowerOn, LogicUpdate does no more than the base step
  // and the debug sprites.
  m_bOn = m_bSavedOn = m_bSaved = m_bPowered = 0;
  m_fScale = kScale;
  SetFacingDirection(kFacingLeft);
}

int32_t MagnetHazard::LogicUpdate(uint32_t time) {
  Hazard::LogicUpdate(time);
  ProcessDebugSprites();
  if (!m_bPowered) return 16;
  uint32_t t = time;
  const bool bSimulating = m_bSimulating != 0;
  if (bSimulating) {
    // A simulated step runs on from the last real one; the real state is
    // kept aside at the first.
    t = time + m_uSimulationBase;
    // Only the first simulated step saves. Later ones would overwrite the real values with
    // simulated ones.
    if (!m_bSaved) {
      m_uSavedNextToggle = m_uNextToggle;
      m_bSavedOn = m_bOn;
      m_bSaved = 1;
    }
  } else {
    m_uSimulationBase = time;
    if (m_bSaved) {
      m_uNextToggle = m_uSavedNextToggle;
      m_bOn = m_bSavedOn;
      m_bSaved = 0;
    }
  }
  if (m_uTimer != 0) {
    // The next toggle is counted from the current step, not from the time it was due. With a timer
    // of 2000, a first step at 5000 switches on and sets 7000; if the next step to reach that
    // comes at 7010, it switches off and sets 9010. A toggle time of 0 means none is set yet, so
    // the first step after PowerOn toggles at once.
    if (m_uNextToggle == 0 || t >= m_uNextToggle) {
      m_uNextToggle = t + m_uTimer;
      m_bOn = m_bOn ? 0 : 1;
      if (!bSimulating) m_bChanged = 1;
    }
  } else {
    m_bOn = 1;
  }
  // A simulated step changes the flag that GetForceAtPoint reads but leaves the particles alone.
  if (bSimulating) return 16;
  if (!m_bOn) {
    if (m_pFieldEffect && m_pFieldEffect->AnyEmittersActive()) m_pFieldEffect->DestroyEmitters(false, false);
    return 16;
  }
  ShowField();
  return 16;
}

void MagnetHazard::ShowField() {
  BaseParticleEffect* pField = m_pFieldEffect.Get();
  if (!pField) return;
  // The name is chosen only while the effect is unbound. A strength of exactly 0 takes the
  // attracting branch here and below.
  if (!(pField->GetFlags() & BaseParticleEffect::kFlagBound))
    pField->InitialiseEffect(m_fStrength > 0.0f ? "mag_repell" : "mag_attract");
  if (!pField->AnyEmittersActive()) pField->CreateEmitters(true, false);
  pField->SetPosition(GetPosition());
  // The two effects are scaled to the range in different ways. A range of 12 gives the repelling
  // one an end factor of 12 / 6 = 2; the attracting one gets an initial size of 12 and an end
  // factor of 6 / 12 = 0.5.
  if (m_fStrength > 0.0f) {
    pField->SetEndSizeFactorOverride(1, m_fScanRange / 6.0f);
  } else {
    pField->SetInitialSizeOverride(1, m_fScanRange);
    // A field of no range keeps the effect's own end size.
    pField->SetEndSizeFactorOverride(1, m_fScanRange > 0.0f ? 6.0f / m_fScanRange : 0.0f);
  }
  pField->SetInitialSizeOverride(0, m_fScale / 1.5f);
}

// Clearing both values makes the first step with a timer switch the field on, not off.
void MagnetHazard::PowerOn() {
  m_bPowered = 1;
  m_uNextToggle = 0;
  m_bOn = 0;
}

void MagnetHazard::PowerOff() {
  m_bPowered = 0;
  m_bOn = 0;
  // The emitters have to be stopped here, because LogicUpdate returns before its own clean-up once
  // the power is off.
  if (m_pFieldEffect && m_pFieldEffect->AnyEmittersActive()) m_pFieldEffect->DestroyEmitters(false, false);
}

XVector3 MagnetHazard::GetForceAtPoint(const XVector3& point) const {
  const XVector3 none = {0.0f, 0.0f, 0.0f};
  if (!m_bOn) return none;
  const XVector3& at = GetPosition();
  const float dx = point.x - at.x, dy = point.y - at.y, dz = point.z - at.z;
  const float r = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The lower limit also keeps r away from zero for the divisions below.
  if (r <= kMinDistance || r > m_fScanRange) return none;
  // The force falls off with distance and equals the strength at the edge of the range. With range
  // 10 and strength 2, a point 4 away gets 10 / 4 * 2 = 5 before the limit is applied.
  float m = m_fScanRange / r * m_fStrength;
  if (m > ms_fMaxMagnetForce) m = ms_fMaxMagnetForce;
  const XVector3& dir = m_vDirection;
  // A direction that is not zero replaces the line from the magnet to the point. It is normalised,
  // so its length does not affect the force. Without one, a positive strength pushes the point
  // away and a negative one pulls it in.
  if (dir.x != 0.0f || dir.y != 0.0f || dir.z != 0.0f) {
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    return XVector3{m * (dir.x / len), m * (dir.y / len), m * (dir.z / len)};
  }
  return XVector3{m * dx / r, m * dy / r, m * dz / r};
}

// Both the current and the saved toggle values are written, so a record taken between simulated
// steps can still return to the real state. These fields take 28 bytes, and RestoreFrom depends on
// their order.
uint32_t MagnetHazard::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uKind);
  n += out.PutU32(m_uNextToggle);
  n += out.PutU32(m_bOn);
  n += out.PutU32(m_uSavedNextToggle);
  n += out.PutU32(m_bSavedOn);
  n += out.PutU32(m_uSimulationBase);
  n += out.PutU8(m_bSaved);
  n += out.PutU8(m_bPowered);
  n += out.PutU16(0);
  return n + Hazard::SnapshotTo(out);
}

uint32_t MagnetHazard::RestoreFrom(SnapshotReader& in) {
  uint32_t kind = 0, nextToggle = 0, on = 0, savedNextToggle = 0, savedOn = 0, base = 0;
  uint8_t saved = 0, powered = 0;
  uint16_t padding = 0;
  uint32_t n = in.GetU32(kind);
  n += in.GetU32(nextToggle);
  n += in.GetU32(on);
  n += in.GetU32(savedNextToggle);
  n += in.GetU32(savedOn);
  n += in.GetU32(base);
  n += in.GetU8(saved);
  n += in.GetU8(powered);
  n += in.GetU16(padding);
  // The on flags are checked while still 32 bits wide. Narrowed first, a value such as 256 would
  // turn into 0 and pass.
  if (!in.IsFailed() && (kind > kRepelling || on > 1 || savedOn > 1 || saved > 1 || powered > 1 || padding != 0)) {
    g_PlobsVAZ_LogContext.Error().PrintF(
        "MagnetHazard: snapshot refused (kind %u, on %u, saved on %u, saved %u, powered %u, padding %u)\n",
        (unsigned)kind, (unsigned)on, (unsigned)savedOn, (unsigned)saved, (unsigned)powered, (unsigned)padding);
    in.Fail();
  }
  if (in.IsApplying() && !in.IsFailed()) {
    m_uKind = kind;
    m_uNextToggle = nextToggle;
    m_bOn = (uint8_t)on;
    m_uSavedNextToggle = savedNextToggle;
    m_bSavedOn = (uint8_t)savedOn;
    m_uSimulationBase = base;
    m_bSaved = saved;
    m_bPowered = powered;
  }
  return n + Hazard::RestoreFrom(in);
}
