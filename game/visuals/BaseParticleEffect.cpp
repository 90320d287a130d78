/*
 * Plays a named particle effect made of several emitter slots, each with its own start delay.
 * InitialiseEffect binds the effect data, CreateEmitters fills the slots with inactive emitters,
 * and StartParticles turns the delays into start times. LogicUpdate then places the emitters,
 * switches on those that are due and notices when the effect has run out. The flags and start
 * times carry this state through a snapshot, and PostRestoreSnapshot builds fresh emitters from
 * them. Without bound effect data the slots stay empty, so InitialiseEffect has to come first.
 */
#include "visuals/BaseParticleEffect.h"

#include "XMath/XMatrix43.h"
#include "XSPx/ParticleService.h"
#include "XSPx/XParticleEmitter.h"
#include "Xrm/XCustomDescriptor.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/ParticleMan.h"

ZYM_DEFINE_CLASS_FULL(BaseParticleEffect, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x82DB4AA4,
                      0x9C5F, 0x4112, 0x82F2, 0x52A59172A6E8);
ZYM_INTERFACE_MAP(BaseParticleEffect, ZYM_INTERFACE(IXSerializable));

// Takes one kind out of the snapshot mask and leaves the other bits as they were.
BaseParticleEffect::BaseParticleEffect() { SetSnapshotMask(GetSnapshotMask() & (uint8_t)~kSnapshotKind2); }

BaseParticleEffect::~BaseParticleEffect() = default;

void BaseParticleEffect::InitialiseEffect(const char* pName) {
  ParticleMan* pMan = ParticleMan::c_pTheInstance;
  m_pEffectData = pMan ? pMan->GetParticleEffectData(pName) : nullptr;
  m_uFlags |= kFlagBound;
}

// Returns an empty pointer whenever the slot has no emitter or one cannot be made; the other
// methods skip empty slots, so an effect can run with part of its emitters.
ZymPtr<XEmitterEntity> BaseParticleEffect::MakeEmitter(uint32_t slot) {
  ZymPtr<XEmitterEntity> pEmitter;
  if (!m_pEffectData || m_pEffectData->m_EmitterIndices[slot] == EffectData::kNoEmitter) return pEmitter;
  // At the instance limit the slot is left empty and no creation is tried.
  if (XCustomDescriptor::GetNumAllocatedInstances() >= XCustomDescriptor::GetMaxInstances()) return pEmitter;
  ParticleMan* pMan = ParticleMan::c_pTheInstance;
  ParticleService* pService = ParticleService::GetInstance();
  XContainer* pDefinition = pMan ? pMan->GetEmitterContainer(m_pEffectData->m_EmitterIndices[slot]) : nullptr;
  if (!pService || !pDefinition) return pEmitter;
  pEmitter = pService->CreateEmitter(pDefinition, nullptr, nullptr, m_nScene);
  // Kept off until LogicUpdate finds the slot's start time reached.
  if (pEmitter) pEmitter->SetActive(false);
  return pEmitter;
}

void BaseParticleEffect::CreateEmitters(bool bStart, bool bRebuild) {
  if ((m_uFlags & kFlagCreated) && !bRebuild) return;
  for (uint32_t slot = 0; slot < kSlots; ++slot) m_Emitters[slot] = MakeEmitter(slot);
  m_uFlags |= kFlagCreated;
  if (bStart) StartParticles();
}

void BaseParticleEffect::StartParticles() {
  if (m_uFlags & kFlagStarted) return;
  // A start time of 0 means that nothing is pending, which is what an empty slot gets. Otherwise
  // the delay counts from the last logic step: a step at 1000 and a delay of 250 give 1250.
  for (uint32_t slot = 0; slot < kSlots; ++slot)
    m_StartTimes[slot] = m_Emitters[slot] && m_pEffectData ? m_uCurrentTime + m_pEffectData->m_StartDelays[slot] : 0;
  m_uFlags |= kFlagStarted;
}

// The emitters are switched off but stay in their slots, so StartParticles can run the effect
// again without CreateEmitters.
void BaseParticleEffect::StopParticles() {
  if (!(m_uFlags & kFlagStarted)) return;
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    if (m_Emitters[slot]) m_Emitters[slot]->SetActive(false);
    m_StartTimes[slot] = 0;
  }
  m_uFlags &= ~kFlagStarted;
}

void BaseParticleEffect::KillEmitters() {
  for (ZymPtr<XEmitterEntity>& pEmitter : m_Emitters) {
    // The mark has to be set while the slot still refers to the emitter, since the reference is
    // dropped next.
    if (pEmitter) pEmitter->m_bKill = true;
    pEmitter = nullptr;
  }
}

// The immediate way marks the emitters to be killed, the other asks them to expire; both empty the
// slots. With bAlways the slots are emptied even when the created flag is clear.
void BaseParticleEffect::DestroyEmitters(bool bImmediately, bool bAlways) {
  if (!(m_uFlags & kFlagCreated) && !bAlways) return;
  if (bImmediately) {
    KillEmitters();
  } else {
    for (ZymPtr<XEmitterEntity>& pEmitter : m_Emitters) {
      if (pEmitter) pEmitter->ForceEmitterToExpire(0.0f);
      pEmitter = nullptr;
    }
  }
  m_uFlags &= ~(kFlagCreated | kFlagStarted);
}

bool BaseParticleEffect::AnyEmittersActive() {
  // An emitter that has stopped still counts while particles of it are alive, so the effect is not
  // released under them.
  for (ZymPtr<XEmitterEntity>& pEmitter : m_Emitters)
    if (pEmitter && (pEmitter->IsEmitterActive() || pEmitter->GetNumActiveParticles() > 0)) return true;
  return false;
}

void BaseParticleEffect::SetOrientation(const XVector3& angles) {
  m_Orientation = angles;
  // Angles and matrix exclude each other: the setter called last decides through this flag which
  // one UpdateEmitterPositions uses.
  m_uFlags &= ~kFlagMatrix;
}

void BaseParticleEffect::SetOrientationMatrix(const XMatrix3& matrix) {
  m_OrientationMatrix = matrix;
  m_uFlags |= kFlagMatrix;
}

void BaseParticleEffect::SetWindVector(const XVector3& wind) {
  m_Wind = wind;
  for (ZymPtr<XEmitterEntity>& pEmitter : m_Emitters)
    if (pEmitter) pEmitter->SetWindVector(wind);
}

void BaseParticleEffect::SetInitialSizeOverride(uint32_t slot, float size) {
  // The value reaches the emitter at the next UpdateEmitterPositions, and only if it lies above
  // kOverrideThreshold.
  if (slot < kSlots) m_InitialSizeOverrides[slot] = size;
}

void BaseParticleEffect::SetEndSizeFactorOverride(uint32_t slot, float factor) {
  if (slot < kSlots) m_EndSizeFactorOverrides[slot] = factor;
}

void BaseParticleEffect::SetReleaseWhenDone(bool bRelease) {
  if (bRelease)
    m_uFlags |= kFlagReleaseWhenDone;
  else
    m_uFlags &= ~kFlagReleaseWhenDone;
}

void BaseParticleEffect::UpdateEmitterPositions() {
  XVector3 p = m_Position;
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    XEmitterEntity* pEmitter = m_Emitters[slot].Get();
    // An empty slot also skips the depth step at the end of the loop. With slots 0 and 2 filled,
    // slot 2 lies one kSlotDepth behind slot 0 in z order, not two.
    if (!pEmitter) continue;
    pEmitter->SetPosition(p);
    if (XParticleEmitter* pDefinition = pEmitter->GetEmitter()) {
      if (m_EndSizeFactorOverrides[slot] > kOverrideThreshold)
        pDefinition->SetFinalSizeFactor(m_EndSizeFactorOverrides[slot]);
      if (m_InitialSizeOverrides[slot] > kOverrideThreshold) pDefinition->SetInitialSize(m_InitialSizeOverrides[slot]);
    }
    if (m_uFlags & kFlagMatrix) {
      // The transform carries the position too, in its fourth row, because it describes the whole
      // placement and not just the turn.
      XMatrix43 m;
      static_cast<XMatrix3&>(m) = m_OrientationMatrix;
      m.m41 = p.x;
      m.m42 = p.y;
      m.m43 = p.z;
      pEmitter->SetWorldSpaceEmitterTransform(m);
    } else {
      pEmitter->SetOrientation(m_Orientation);
    }
    p.z += kSlotDepth;
  }
}

// ---- Task operations

int32_t BaseParticleEffect::LogicUpdate(uint32_t time) {
  // Taken before the flag test, so an effect that is not started yet still knows the time from
  // which StartParticles counts its delays.
  m_uCurrentTime = time;
  if ((m_uFlags & (kFlagCreated | kFlagStarted)) != (kFlagCreated | kFlagStarted)) return 16;
  // Placing comes before starting, so an emitter switched on in this step is already at the
  // effect's position.
  UpdateEmitterPositions();
  bool bPending = false;
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    if (!m_StartTimes[slot]) continue;
    // Set even for a slot that starts in this step, which puts off the end test below until a
    // later step.
    bPending = true;
    if (time >= m_StartTimes[slot]) {
      if (m_Emitters[slot]) m_Emitters[slot]->SetActive(true);
      m_StartTimes[slot] = 0;
    }
  }
  // The effect has run out when no start is pending and no emitter or particle is left. Without
  // kFlagReleaseWhenDone the emitters are kept and can be started again.
  if (!bPending && !AnyEmittersActive()) {
    m_uFlags &= ~kFlagStarted;
    if ((m_uFlags & kFlagReleaseWhenDone) && (m_uFlags & kFlagCreated)) {
      KillEmitters();
      m_uFlags &= ~(kFlagCreated | kFlagStarted);
    }
  }
  return 16;
}

int32_t BaseParticleEffect::GraphicUpdate(uint32_t) { return 0; }

int32_t BaseParticleEffect::GetUpdateType() { return 6; }

void BaseParticleEffect::Initialize() {
  // Resets the six flag bits, the range RestoreFrom accepts, and leaves higher bits alone.
  m_uFlags = (m_uFlags & ~0x3Fu) | kFlagReleaseWhenDone | kFlagInitialised;
  m_Position = XVector3{0.0f, 0.0f, 0.0f};
  m_Orientation = XVector3{0.0f, 0.0f, 0.0f};
  m_OrientationMatrix = XMatrix3::Identity;
  // Not 0, because a delay of 0 before the first logic step would then give the start time 0,
  // which means nothing pending.
  m_uCurrentTime = 1;
  for (uint32_t slot = 0; slot < kSlots; ++slot) m_EndSizeFactorOverrides[slot] = m_InitialSizeOverrides[slot] = 0.0f;
  m_nScene = 255;
}

void BaseParticleEffect::CleanUp() {
  m_pEffectData = nullptr;
  KillEmitters();
}

void BaseParticleEffect::CompareSnaps(const uint8_t*, const uint8_t*) {}
void BaseParticleEffect::CustomSnapshot() {}
void BaseParticleEffect::CustomRestore() {}

namespace {

void PutVector(SnapshotWriter& out, uint32_t& n, const XVector3& v) {
  n += out.PutFloat(v.x);
  n += out.PutFloat(v.y);
  n += out.PutFloat(v.z);
}

void GetVector(SnapshotReader& in, uint32_t& n, XVector3& v) {
  n += in.GetFloat(v.x);
  n += in.GetFloat(v.y);
  n += in.GetFloat(v.z);
}

}  // namespace

// The field order must match RestoreFrom. The emitters are not written; the flags and start times
// are what PostRestoreSnapshot needs to build them again.
uint32_t BaseParticleEffect::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = 0;
  for (uint32_t t : m_StartTimes) n += out.PutU32(t);
  n += out.PutU32(m_uCurrentTime);
  PutVector(out, n, m_Position);
  PutVector(out, n, m_Orientation);
  // Walks through the matrix elements as they lie in memory, from m11 to m33; RestoreFrom reads
  // them back the same way.
  for (const float* p = &m_OrientationMatrix.m11; p <= &m_OrientationMatrix.m33; ++p) n += out.PutFloat(*p);
  PutVector(out, n, m_Wind);
  for (float f : m_EndSizeFactorOverrides) n += out.PutFloat(f);
  for (float f : m_InitialSizeOverrides) n += out.PutFloat(f);
  n += out.PutU32(m_uFlags);
  return n + BaseEntity::SnapshotTo(out);
}

uint32_t BaseParticleEffect::RestoreFrom(SnapshotReader& in) {
  // Read into locals so that a record with bad flags leaves the effect's own fields as they were.
  uint32_t starts[kSlots];
  uint32_t current = 0, flags = 0;
  XVector3 position, orientation, wind;
  XMatrix3 matrix;
  float ends[kSlots], initials[kSlots];
  uint32_t n = 0;
  for (uint32_t& t : starts) n += in.GetU32(t);
  n += in.GetU32(current);
  GetVector(in, n, position);
  GetVector(in, n, orientation);
  for (float* p = &matrix.m11; p <= &matrix.m33; ++p) n += in.GetFloat(*p);
  GetVector(in, n, wind);
  for (float& f : ends) n += in.GetFloat(f);
  for (float& f : initials) n += in.GetFloat(f);
  n += in.GetU32(flags);
  // Only the six flag bits are ever set.
  if (flags > 0x3Fu) in.Fail();
  if (in.IsApplying() && !in.IsFailed()) {
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
      m_StartTimes[slot] = starts[slot];
      m_EndSizeFactorOverrides[slot] = ends[slot];
      m_InitialSizeOverrides[slot] = initials[slot];
    }
    m_uCurrentTime = current;
    m_Position = position;
    m_Orientation = orientation;
    m_OrientationMatrix = matrix;
    m_Wind = wind;
    m_uFlags = flags;
  }
  return n + BaseEntity::RestoreFrom(in);
}

uint32_t BaseParticleEffect::GetDataSize() { return kOwnDataSize + BaseEntity::GetDataSize(); }

void BaseParticleEffect::PostRestoreSnapshot() {
  if (m_pEffectData) {
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
      // Emitters from before the restore are replaced even if the record has the effect created as
      // well, since their particles belong to the state left behind.
      if (m_Emitters[slot]) m_Emitters[slot]->m_bKill = true;
      m_Emitters[slot] = nullptr;
      if (m_pEffectData->m_EmitterIndices[slot] == EffectData::kNoEmitter || !(m_uFlags & kFlagCreated)) continue;
      m_Emitters[slot] = MakeEmitter(slot);
      if (!m_Emitters[slot]) {
        // Without an emitter nothing is left to start, and a pending time would only delay the end
        // of the effect.
        m_StartTimes[slot] = 0;
        continue;
      }
      // A start time of 0 in a started effect means the start has already happened, so the emitter
      // runs at once; a later one is left to LogicUpdate.
      m_Emitters[slot]->SetActive(m_StartTimes[slot] == 0 && (m_uFlags & kFlagStarted));
    }
  }
  // Gives the new emitters their place, turn and sizes now, without waiting for the next logic
  // step.
  UpdateEmitterPositions();
}
