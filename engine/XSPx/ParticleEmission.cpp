/*
 * Runs particles through numbered slots, from sizing the arrays at an emitter's start through
 * birth to removal. Starting fits the state with its per-slot arrays; emission then takes slots
 * and fills them through the InitParticle overload of the emitter's kind, which runs the common
 * birth first. Removal frees the slots whose energy has run out, and freed slots are handed out
 * again before the used range grows. Both sides share m_nHighestUsedSlot, m_nLiveCount and
 * m_nFreeSlotHint, and a size of 0 in PositionSize marks a slot as free. An emitter must therefore
 * be started before it emits or removes.
 */
#include "XSPx/ParticleEmission.h"

#include <cmath>
#include <cstring>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClass.h"
#include "XMath/FastTrig.h"
#include "XMath/InvSqrt.h"
#include "XSPx/BaseEmitterState.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/ParticleService.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XEmitterEntity.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSnowEmitter.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.017453292f;

// The birth radius: uniform between the two radii (or from 0 when there is
// no inner radius).
float BirthRadius(const XParticleEmitter* pEmitter) {
  // The draw is uniform along the radius, not over the area, so births are denser toward the
  // centre. With radii 2 and 6, a draw of 0.5 gives 4.
  const float minR = pEmitter->GetMinEmitterRadius();
  const float maxR = pEmitter->GetMaxEmitterRadius();
  if (minR > 0.0f) return minR + PosRandomPercentage() * (maxR - minR);
  return PosRandomPercentage() * maxR;
}

// A free slot is one whose size is 0, so a live particle is never born
// with a size of 0 or less: a deviation that reaches below zero (or a draw
// just above 1) is raised to the smallest size the size updates keep.
float BirthSize(const XParticleEmitter* pEmitter) {
  // With size 1, deviation 2 and a draw of -0.75 the sum is -0.5, and the particle is born at
  // 0.0001 instead.
  const float size = pEmitter->GetInitialSize() + pEmitter->GetInitialSizeDeviation() * RandomPercentage();
  return size > 0.0f ? size : 0.0001f;
}

// Writable particle-set arrays with the given count.
XCoord4f* EditPositionSize(XParticleSet* pSet, uint32_t count) { return pSet->GetPositionSize().Edit(count); }
float* EditAlpha(XParticleSet* pSet, uint32_t count) { return pSet->GetAlpha().Edit(count); }
XColor4f* EditColor(XParticleSet* pSet, uint32_t count) { return pSet->GetColor().Edit(count); }
float* EditFrame(XParticleSet* pSet, uint32_t count) { return pSet->GetFrame().Edit(count); }
float* EditRotation(XParticleSet* pSet, uint32_t count) { return pSet->GetRotation().Edit(count); }

// Slots are counted up to the highest one in use, holes included. The empty state's -1 gives 0, so
// the arrays can be trimmed to nothing without a special case.
uint32_t UsedCount(const BaseEmitterState* pState) { return (uint32_t)(pState->m_nHighestUsedSlot + 1); }

// The entity lists stay empty when the emitter has no secondary or death emitter, so a missing
// entry reads as null and callers need one test for both cases.
XEmitterEntity* SlotEntity(const std::vector<XEmitterEntity*>& entities, uint32_t i) {
  return i < entities.size() ? entities[i] : nullptr;
}

// Bytes per particle shared by basic and missile-trail emitters; the kind
// adds its rotation-rate word.
template <class Emitter>
uint32_t RequirementOf(const Emitter* pEmitter, bool bRotationRateWord) {
  // The optional parts must match what the start allocates, or the budget drifts from real use. A
  // basic emitter with no options needs 20 + 20 = 40 bytes per particle, so 100 particles need
  // 4000.
  uint64_t bytes = 20;
  if (pEmitter->GetRotationDirection() != kRotationDirectionNone) bytes += 4;
  if (pEmitter->GetColourChange() != kColourChangeNone) bytes += 16;
  if (pEmitter->GetNumFrames() >= 2) bytes += 4;
  bytes += pEmitter->GetSecondaryEmitter() ? 24 : 20;
  if (pEmitter->GetDeathEmitter()) bytes += 4;
  if (bRotationRateWord) bytes += 4;
  if (pEmitter->GetInitialSizeDeviation() != 0.0f) bytes += 4;
  // The product is formed in 64 bits and capped at the 32-bit maximum. A wrapped product could
  // look small and pass the budget check, while the capped one exceeds the budget.
  const uint64_t total = bytes * pEmitter->GetMaxParticles();
  return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)total;
}

// The next slot for a new particle, or -1 when no slot may be taken.
int32_t TakeSlot(XParticleEmitter* pEmitter, BaseEmitterState* pState) {
  // A hint of -1 means that there are no holes below the highest used slot, so the range has to
  // grow by one.
  if (pState->m_nFreeSlotHint == -1) {
    // A slot above the highest one in use must have its velocity and
    // energy entries, and its secondary and death entities when the
    // emitter has them; without them, emission stops.
    int64_t bound = pState->m_nUsableSlots;
    if ((int64_t)pState->m_energies.size() < bound) bound = (int64_t)pState->m_energies.size();
    if ((int64_t)pEmitter->GetMaxParticles() < bound) bound = (int64_t)pEmitter->GetMaxParticles();
    if (pState->m_nHighestUsedSlot + 1 >= bound) return -1;
    ZYM_ASSERT(pState->m_nHighestUsedSlot + 1 < (int32_t)pEmitter->GetMaxParticles());
    return ++pState->m_nHighestUsedSlot;
  }
  const int32_t slot = pState->m_nFreeSlotHint;
  // The range holds highest + 1 slots, so this test is true when the hinted slot is the last hole.
  // With highest 4 and 4 live, 5 > 4 clears the hint; with 3 live, 4 > 4 fails and a second hole
  // must exist.
  if (pState->m_nLiveCount + 1 > pState->m_nHighestUsedSlot) {
    pState->m_nFreeSlotHint = -1;
    return slot;
  }
  // The next hole is looked for now, while the slot being handed out still has size 0. Both
  // searches leave that slot out, so it cannot be hinted twice.
  const XCoord4f* pPos = pEmitter->GetParticleSet()->GetPositionSize().GetData();
  int32_t hint = -1;
  for (int32_t j = slot - 1; j >= 0 && hint == -1; --j)
    if (pPos[j].w == 0.0f) hint = j;
  // The search starts one below the highest used slot because that slot is itself live: removal
  // lowers the mark past free slots.
  for (int32_t j = pState->m_nHighestUsedSlot - 1; j > slot && hint == -1; --j)
    if (pPos[j].w == 0.0f) hint = j;
  pState->m_nFreeSlotHint = hint;
  return slot;
}

// The concrete Emitter and State types select the InitParticle overload at compile time. Called
// with the base types, it would give a particle the common birth values but no position or size.
template <class Emitter, class State>
void CommonEmit(Emitter* pEmitter, State* pState, unsigned int n) {
  XParticleSet* pSet = pEmitter->GetParticleSet();
  ZYM_ASSERT(pSet != nullptr);
  const uint32_t maxParticles = pEmitter->GetMaxParticles();
  // Room for every slot a particle may take (never less than the slots in
  // use, should the capacity have been lowered since the start).
  const uint32_t used = UsedCount(pState);
  EditPositionSize(pSet, maxParticles > used ? maxParticles : used);
  for (unsigned int k = 0; k < n; ++k) {
    // An emitter refused by the memory budget has MaxParticles 0, so it stops here on the first
    // pass.
    if (pState->m_nLiveCount >= (int32_t)maxParticles) break;
    const int32_t slot = TakeSlot(pEmitter, pState);
    if (slot < 0) break;
    // TakeSlot has already raised the highest used slot where needed, so UsedCount covers this
    // slot when the birth code sizes its arrays. The live count follows afterwards, since
    // TakeSlot's last-hole test works on the count before the birth.
    InitParticle(pEmitter, pState, (unsigned int)slot);
    pState->m_fLastEmissionTime = pState->m_fCurrentTime;
    ++pState->m_nLiveCount;
  }
  // Trims the array back to the used range, so the spare slots opened above do not count as
  // particles.
  EditPositionSize(pSet, UsedCount(pState));
}

// Colour, frame and rotation at birth of basic and missile-trail particles.
template <class Emitter, class State>
void InitAppearance(Emitter* pEmitter, State* pState, unsigned int i) {
  XParticleSet* pSet = pEmitter->GetParticleSet();
  const uint32_t used = UsedCount(pState);
  // These conditions repeat those of ReserveAppearance and of the kind's start. An array written
  // here without having been set up there would be missing its room, or for the rotation rates its
  // entries.
  if (pEmitter->GetRotationDirection() != kRotationDirectionNone) {
    float* pRotation = EditRotation(pSet, used);
    InitParticleRotation(pEmitter, &pState->m_rotationRates[i], &pRotation[i]);
  }
  if (pEmitter->GetColourChange() != kColourChangeNone) EditColor(pSet, used)[i] = pEmitter->GetInitialColour();
  const uint32_t frames = pEmitter->GetNumFrames();
  if (frames >= 2) {
    float frame = 0.0f;
    if (pEmitter->GetRandomStartFrame()) {
      // The fraction is kept: with 4 frames, a draw of 0.3 stores 1.2.
      frame = PosRandomPercentage() * (float)frames;
      // A draw of exactly 1 (or one rounded up to it) would name the frame
      // after the last; the last frame takes it.
      if (frame >= (float)frames) frame = (float)(frames - 1);
    }
    EditFrame(pSet, used)[i] = frame;
  }
}

// Room in the appearance arrays that the emitter's particles use, made
// once at the start (their counts stay 0 until particles are born).
template <class Emitter>
void ReserveAppearance(Emitter* pEmitter) {
  XParticleSet* pSet = pEmitter->GetParticleSet();
  if (!pSet) return;
  const uint32_t maxParticles = pEmitter->GetMaxParticles();
  if (pEmitter->GetColourChange() != kColourChangeNone) {
    // Asking for the full count and then for 0 makes the room but leaves no particles counted.
    EditColor(pSet, maxParticles);
    EditColor(pSet, 0);
  }
  if (pEmitter->GetNumFrames() >= 2) {
    EditFrame(pSet, maxParticles);
    EditFrame(pSet, 0);
  }
  if (pEmitter->GetRotationDirection() != kRotationDirectionNone) {
    EditRotation(pSet, maxParticles);
    EditRotation(pSet, 0);
  }
}

// The sign of s carries the direction, and the minimum is then added away from zero. With rates 30
// to 90 degrees and a draw of 0.5, clockwise gives 30 + 30 = 60 and counterclockwise -30 - 30 =
// -60, before the conversion to radians.
template <class Emitter>
void Rotation(Emitter* pEmitter, float* pRate, float* pRotation) {
  const float minRate = pEmitter->GetMinRotationRate();
  float maxRate = pEmitter->GetMaxRotationRate();
  // Equal rates would make s zero, and since -0 also passes s >= 0, counterclockwise particles
  // would turn the positive way. The small span keeps the sign: at 90 and 90, s reaches -0.001 and
  // the rate is about -90 degrees.
  if (minRate == maxRate) maxRate += 0.001f;
  float s;
  switch (pEmitter->GetRotationDirection()) {
    case kRotationDirectionClockwise:
      s = (maxRate - minRate) * PosRandomPercentage();
      break;
    case kRotationDirectionCounterClockwise:
      s = -(maxRate - minRate) * PosRandomPercentage();
      break;
    default:
      s = (maxRate - minRate) * RandomPercentage();
      break;
  }
  const float rate = (s >= 0.0f ? s + minRate : s - minRate) * kDegreesToRadians;
  *pRate = rate;
  *pRotation = rate;
}

}  // namespace

// Needs the g_iSqrt table to be loaded. An s of 0 gives a large finite number, not infinity, so a
// zero vector scaled by the result stays zero.
float ParticleInvSqrt(float s) {
  ZYM_ASSERT(g_iSqrt != nullptr);
  uint32_t bits;
  std::memcpy(&bits, &s, sizeof(bits));
  // The index joins the lowest exponent bit to the top six mantissa bits. The exponent bit is
  // needed because odd and even powers of two have different roots.
  const uint32_t index = (bits >> 17) & 0x7F;
  const uint32_t e = (bits >> 23) & 0xFF;
  // Halves and negates the exponent. For s = 1 the field is 127, and (380 - 127) >> 1 = 126 puts
  // the first estimate on the scale of 0.5 and up; for s = 4 it is 129, which gives 125, half of
  // that.
  const uint32_t seedBits = ((uint32_t)g_iSqrt[index] << 15) | (((380u - e) >> 1) << 23);
  float r;
  std::memcpy(&r, &seedBits, sizeof(r));
  return r * (3.0f - s * r * r) * 0.5f;
}

// ---- Starting

void InitEmitter(XParticleEmitter* pEmitter, float t) {
  ZYM_ASSERT(pEmitter != nullptr);
  // A kind variant has already set its own state, which is reused here. It must be set before this
  // call, or a plain base state would be made in its place.
  BaseEmitterState* pState = GetEmitterState(pEmitter);
  if (!pState) {
    pState = new BaseEmitterState;
    pEmitter->SetEmitterState(pState);
  }
  pState->m_nLiveCount = 0;
  pState->m_nPeakCount = 0;
  pState->m_nHighestUsedSlot = -1;
  pState->m_nFreeSlotHint = -1;

  const float rate = pEmitter->GetRate();
  // A life span of -1 stores 0, not the time one second before the start.
  pState->m_fExpiryTime = pEmitter->GetLifeSpan() == -1.0f ? 0.0f : t + pEmitter->GetLifeSpan();
  // The last emission is set one interval back, so that a full interval has already passed at the
  // start. At rate 10 and t = 5 it becomes 4.9; a rate of 0 or less skips the division.
  pState->m_fLastEmissionTime = rate > 0.0f ? t - 1.0f / rate : t;
  pState->m_fCurrentTime = t;
  pState->m_fFrameTime = 0.0f;
  pState->m_fRateJitter = 0.0f;
  pState->m_bExpired = false;
  // The full cone angle is halved and taken as a fraction of 90 degrees: 180 gives 1 and 360 gives
  // 2. InitParticle uses 1 minus this as the height on its octahedron, so 180 covers the upper
  // half and 360 all of it.
  pState->m_fMinSpread = pEmitter->GetMinSpreadAngle() * 0.5f / 90.0f;
  pState->m_fMaxSpread = pEmitter->GetMaxSpreadAngle() * 0.5f / 90.0f;

  const uint32_t maxParticles = pEmitter->GetMaxParticles();
  pState->m_velocities.assign(maxParticles, XVector4{0.0f, 0.0f, 0.0f, 0.0f});
  pState->m_energies.assign(maxParticles, 0.0f);
  pState->m_secondaryEntities.clear();
  pState->m_deathEntities.clear();
  if (pEmitter->GetSecondaryEmitter()) {
    // Secondary and death entities are placed at particle positions without any transform, so
    // those positions have to be in world space.
    ZYM_ASSERT(pEmitter->GetEmitterUsesWorldSpace());
    pState->m_secondaryEntities.assign(maxParticles, nullptr);
  }
  if (pEmitter->GetDeathEmitter()) {
    ZYM_ASSERT(pEmitter->GetEmitterUsesWorldSpace());
    pState->m_deathEntities.assign(maxParticles, nullptr);
  }
  pState->m_nUsableSlots = (int32_t)maxParticles;

  if (XParticleSet* pSet = pEmitter->GetParticleSet()) {
    // Room for every slot now, so that emission allocates nothing later.
    EditPositionSize(pSet, maxParticles);
    EditPositionSize(pSet, 0);
    EditAlpha(pSet, maxParticles);
    EditAlpha(pSet, 0);
  }
}

// The order matters. The new state goes in first so that the common part finds it, and the budget
// check comes before the common part because it may set MaxParticles to 0, which then sizes every
// slot array.
void InitEmitter(XBasicEmitter* pEmitter, float t) {
  BasicEmitterState* pState = new BasicEmitterState;
  pEmitter->SetEmitterState(pState);
  const uint32_t bytes = CheckParticleMemoryBudget(pEmitter, GetParticleMemoryRequirement(pEmitter));
  InitEmitter(static_cast<XParticleEmitter*>(pEmitter), t);
  // The speed factor per unit of energy, whose product over the whole initial energy is the final
  // factor. A final factor of 0.25 with energy 2 gives 0.5, and 0.5 squared is 0.25 again.
  pState->m_fSpeedFactor = std::pow(pEmitter->GetFinalSpeedFactor(), 1.0f / pEmitter->GetInitialEnergy());
  pState->m_nAccountedBytes = (int32_t)bytes;
  // Size factors are kept above 0 because a particle scaled to size 0 would read as a free slot.
  if (pEmitter->GetSizeChange() == kSizeChangeTwoStage && pEmitter->GetTargetSizeFactor() < 0.00001f)
    pEmitter->SetTargetSizeFactor(0.00001f);
  if (pEmitter->GetSizeChange() != kSizeChangeNone && pEmitter->GetFinalSizeFactor() < 0.00001f)
    pEmitter->SetFinalSizeFactor(0.00001f);
  const uint32_t maxParticles = pEmitter->GetMaxParticles();
  if (pEmitter->GetRotationDirection() != kRotationDirectionNone) pState->m_rotationRates.assign(maxParticles, 0.0f);
  if (pEmitter->GetInitialSizeDeviation() != 0.0f) pState->m_birthSizes.assign(maxParticles, 0.0f);
  ReserveAppearance(pEmitter);
}

// Follows the same order as the basic start: state, budget check, common part.
void InitEmitter(XMissileTrailEmitter* pEmitter, float t) {
  MissileTrailEmitterState* pState = new MissileTrailEmitterState;
  pEmitter->SetEmitterState(pState);
  const uint32_t bytes = CheckParticleMemoryBudget(pEmitter, GetParticleMemoryRequirement(pEmitter));
  InitEmitter(static_cast<XParticleEmitter*>(pEmitter), t);
  // The definition's rate is overwritten after the common part, so the last emission time still
  // comes from the original rate. The number of particles depends on distance, as EmitNewParticles
  // ignores the count it is given.
  pEmitter->SetRate(10000.0f);
  pEmitter->SetRateDeviation(0.0f);
  pState->m_nAccountedBytes = (int32_t)bytes;
  pState->m_LastTrailPosition = pEmitter->GetEmitterXForm().GetTranslation();
  const uint32_t maxParticles = pEmitter->GetMaxParticles();
  pState->m_rotationRates.assign(maxParticles, 0.0f);
  if (pEmitter->GetInitialSizeDeviation() != 0.0f) pState->m_birthSizes.assign(maxParticles, 0.0f);
  ReserveAppearance(pEmitter);
}

// Snow skips the budget check and accounts 0 bytes, so it keeps its MaxParticles however full the
// budget is.
void InitEmitter(XSnowEmitter* pEmitter, float t) {
  SnowEmitterState* pState = new SnowEmitterState;
  pEmitter->SetEmitterState(pState);
  pState->m_nAccountedBytes = 0;
  InitEmitter(static_cast<XParticleEmitter*>(pEmitter), t);
  pState->m_fSnowMaxRadius = pEmitter->GetMaxEmitterRadius();
  pState->m_fSnowMinRadius = pEmitter->GetMinEmitterRadius();
  pState->m_fSpeedFactor = 1.0f;
  pState->m_LastCameraPosition = {0.0f, 0.0f, 0.0f};
  pState->m_lastDisturbEnergies.assign(pEmitter->GetMaxParticles(), 0.0f);
}

// The overloads are not virtual: a call through the base pointer alone would run just the common
// part. The cast after each class test selects the right one.
void InitEmitterOfKind(XParticleEmitter* pEmitter, float t) {
  if (ZymIsOfClass(pEmitter, &XBasicEmitter::c_class))
    InitEmitter(static_cast<XBasicEmitter*>(pEmitter), t);
  else if (ZymIsOfClass(pEmitter, &XMissileTrailEmitter::c_class))
    InitEmitter(static_cast<XMissileTrailEmitter*>(pEmitter), t);
  else if (ZymIsOfClass(pEmitter, &XSnowEmitter::c_class))
    InitEmitter(static_cast<XSnowEmitter*>(pEmitter), t);
  else
    InitEmitter(pEmitter, t);
}

uint32_t GetParticleMemoryRequirement(const XBasicEmitter* pEmitter) {
  return RequirementOf(pEmitter, pEmitter->GetRotationDirection() != kRotationDirectionNone);
}

uint32_t GetParticleMemoryRequirement(const XMissileTrailEmitter* pEmitter) { return RequirementOf(pEmitter, true); }

uint32_t CheckParticleMemoryBudget(XParticleEmitter* pEmitter, uint32_t requirement) {
  ParticleService* pService = ParticleService::GetInstance();
  // The sum is made in 64 bits so that a capped requirement cannot wrap around. A total equal to
  // the budget still passes. The running total is read here but not changed.
  if (pService && (uint64_t)pService->m_nParticleBytes + requirement > kParticleMemoryBudget) {
    pEmitter->SetMaxParticles(0);
    g_Global_LogContext.Message() << "Emitter " << pEmitter->GetName() << " FAILED to alloc " << requirement
                                  << " bytes."
                                  << "\r\n";
    return 0;
  }
  return requirement;
}

// ---- Emission

void EmitNewParticles(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int n) {
  CommonEmitNewParticles(pEmitter, pState, n);
}

void EmitNewParticles(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int n) {
  CommonEmitNewParticles(pEmitter, pState, n);
}

// Lays particles along the straight path from the last trail position to the current one. Each is
// born by moving the emitter's transform to its place, since InitParticle takes the position from
// there.
void EmitNewParticles(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int) {
  XVector3& last = pState->m_LastTrailPosition;
  const XVector3 current = pEmitter->GetEmitterXForm().GetTranslation();
  // A last position within 0.00001 of the origin counts as not yet set. The trail then starts from
  // the current place, instead of drawing a line from the origin.
  if (last.x * last.x + last.y * last.y + last.z * last.z <= 0.0000000001f) {
    last = current;
    return;
  }
  const double dx = (double)current.x - (double)last.x;
  const double dy = (double)current.y - (double)last.y;
  const double dz = (double)current.z - (double)last.z;
  const double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (distance < 0.001 || distance > 1000.0) {
    // No trail is drawn across a jump.
    last = current;
    return;
  }
  ZYM_ASSERT(pEmitter->GetMaxParticleGap() > 0.0f);
  const double k = distance / (double)pEmitter->GetMaxParticleGap();
  // Less than one gap: the movement accumulates until it reaches one.
  if (k < 1.0) return;
  // The gap count is rounded to the nearest whole number and the path divided evenly. With a gap
  // of 2 and a distance of 5, k is 2.5 and the path gets 3 steps of about 1.67.
  float count = (float)std::floor(k + 0.5);
  const XVector3 step = {(current.x - last.x) / count, (current.y - last.y) / count, (current.z - last.z) / count};
  const XMatrix43 saved = pEmitter->GetEmitterXForm();
  const float offset = pEmitter->GetRandomParticleOffset();
  while (count > 0.00001f) {
    // A full emitter takes no more particles: the rest of the path is
    // skipped (a tiny gap could otherwise ask for more steps than a float
    // count can even count down).
    if (pState->m_nLiveCount >= (int32_t)pEmitter->GetMaxParticles()) break;
    const int32_t liveBefore = pState->m_nLiveCount;
    XMatrix43 m = saved;
    // The scatter goes into the transform alone, not into the last position, so it does not add up
    // along the path. Each particle stands at the start of its step, and the end point is left for
    // the next call.
    m.m41 = last.x + RandomPercentage() * offset;
    m.m42 = last.y + RandomPercentage() * offset;
    m.m43 = last.z + RandomPercentage() * offset;
    pEmitter->SetEmitterXForm(&m);
    CommonEmitNewParticles(pEmitter, pState, 1);
    // No birth means that no slot could be taken, and further steps would fail in the same way.
    if (pState->m_nLiveCount == liveBefore) break;
    last.x += step.x;
    last.y += step.y;
    last.z += step.z;
    count -= 1.0f;
  }
  // The real transform must come back before returning, or the emitter would stay at the last
  // scattered particle.
  pEmitter->SetEmitterXForm(&saved);
  last = current;
}

void CommonEmitNewParticles(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int n) {
  CommonEmit(pEmitter, pState, n);
}

void CommonEmitNewParticles(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int n) {
  CommonEmit(pEmitter, pState, n);
}

void CommonEmitNewParticles(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int n) {
  CommonEmit(pEmitter, pState, n);
}

// ---- Birth values

void InitParticle(XParticleEmitter* pEmitter, BaseEmitterState* pState, unsigned int i) {
  XParticleSet* pSet = pEmitter->GetParticleSet();
  // The common birth leaves position and size to the kind, so the slot keeps its free mark until
  // the kind writes them.
  EditAlpha(pSet, UsedCount(pState))[i] = pEmitter->GetInitialAlpha();
  pState->m_energies[i] = pEmitter->GetInitialEnergy() + pEmitter->GetEnergyDeviation() * RandomPercentage();

  // A direction on the octahedron |x| + |y| + |z| = 1 around +Y, between
  // the two spreads, normalised.
  const float maxSpread = pState->m_fMaxSpread;
  const float minSpread = pState->m_fMinSpread;
  // The height runs from 1 - maxSpread to 1 - minSpread, and g is what remains for x and z. With y
  // = 0.5, g is 0.5; an x of 0.2 then leaves 0.3 for z, its sign set by a further draw.
  float y = (1.0f - maxSpread) + (maxSpread - minSpread) * PosRandomPercentage();
  const float g = 1.0f - std::fabs(y);
  float x = g * RandomPercentage();
  float z = RandomPercentage() >= 0.0f ? g - std::fabs(x) : std::fabs(x) - g;
  const float r = ParticleInvSqrt(x * x + y * y + z * z);
  x *= r;
  y *= r;
  z *= r;

  const float speed = pEmitter->GetInitialSpeed() + pEmitter->GetInitialSpeedDeviation() * RandomPercentage();
  XVector3 v = {x * speed, y * speed, z * speed};
  if (pEmitter->GetEmitterUsesWorldSpace()) {
    // The velocity is a direction, so it takes the rotation part of the transform and not the
    // translation.
    const XMatrix43& m = pEmitter->GetEmitterXForm();
    v = {v.x * m.m11 + v.y * m.m21 + v.z * m.m31, v.x * m.m12 + v.y * m.m22 + v.z * m.m32,
         v.x * m.m13 + v.y * m.m23 + v.z * m.m33};
  }
  // A linear velocity that is not applied repeatedly is added once here. It comes after the
  // rotation, so the emitter's orientation does not turn it.
  if (!pEmitter->GetRecurringLinearVelocityUpdate()) {
    const XVector3& l = pEmitter->GetLinearVelocity();
    v.x += l.x;
    v.y += l.y;
    v.z += l.z;
  }
  pState->m_velocities[i] = XVector4{v.x, v.y, v.z, 0.0f};

  // The secondary entity follows the living particle, while the death entity is switched off
  // because it may still be running for the slot's previous particle.
  if (XEmitterEntity* pSecondary = SlotEntity(pState->m_secondaryEntities, i)) pSecondary->SetActive(true);
  if (XEmitterEntity* pDeath = SlotEntity(pState->m_deathEntities, i)) pDeath->SetActive(false);
}

void InitParticle(XBasicEmitter* pEmitter, BasicEmitterState* pState, unsigned int i) {
  // Must come first: the sphere shape below reads the velocity that the common birth stores.
  InitParticle(static_cast<XParticleEmitter*>(pEmitter), pState, i);
  XCoord4f p = {0.0f, 0.0f, 0.0f, 0.0f};
  switch (pEmitter->GetEmitterShape()) {
    case kEmitterShapePoint:
      p.w = BirthSize(pEmitter);
      break;
    case kEmitterShapeDisc:
      InitParticleCircularPosition(pEmitter, &p);
      break;
    case kEmitterShapeSphere: {
      XCoord4f direction = pState->m_velocities[i];
      InitParticleSphericalPosition(pEmitter, &p, direction);
      break;
    }
    case kEmitterShapeCylinder:
      InitParticleCylindricalPosition(pEmitter, &p);
      break;
    default:
      ZYM_ASSERT(!"unknown emitter shape");
      break;
  }
  if (pEmitter->GetEmitterUsesWorldSpace()) {
    const XMatrix43& m = pEmitter->GetEmitterXForm();
    // The translation alone is added. A sphere offset already follows the rotated velocity, and
    // the disc and cylinder offsets keep their own axes.
    p.x += m.m41;
    p.y += m.m42;
    p.z += m.m43;
  }
  XParticleSet* pSet = pEmitter->GetParticleSet();
  // The count is passed back unchanged, because CommonEmit opens this array before its loop and
  // trims it afterwards.
  EditPositionSize(pSet, pSet->GetPositionSize().GetCount())[i] = p;
  if (XEmitterEntity* pSecondary = SlotEntity(pState->m_secondaryEntities, i))
    pSecondary->SetPosition(XVector3{p.x, p.y, p.z});
  // The birth-size array is allocated on this same condition; without the test the write would go
  // outside an empty array.
  if (pEmitter->GetInitialSizeDeviation() != 0.0f) pState->m_birthSizes[i] = p.w;
  InitAppearance(pEmitter, pState, i);
}

void InitParticle(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState, unsigned int i) {
  InitParticle(static_cast<XParticleEmitter*>(pEmitter), pState, i);
  const XMatrix43& m = pEmitter->GetEmitterXForm();
  // The emitter shape plays no part here. The position is the transform's translation, which
  // EmitNewParticles has moved to this particle's place.
  const XCoord4f p = {m.m41, m.m42, m.m43, BirthSize(pEmitter)};
  XParticleSet* pSet = pEmitter->GetParticleSet();
  EditPositionSize(pSet, pSet->GetPositionSize().GetCount())[i] = p;
  if (pEmitter->GetInitialSizeDeviation() != 0.0f) pState->m_birthSizes[i] = p.w;
  InitAppearance(pEmitter, pState, i);
}

void InitParticle(XSnowEmitter* pEmitter, SnowEmitterState* pState, unsigned int i) {
  InitParticle(static_cast<XParticleEmitter*>(pEmitter), pState, i);
  XCoord4f p;
  InitParticleCircularPosition(pEmitter, &p);
  const XMatrix43& m = pEmitter->GetEmitterXForm();
  p.x += m.m41;
  p.y += m.m42;
  p.z += m.m43;
  XParticleSet* pSet = pEmitter->GetParticleSet();
  EditPositionSize(pSet, pSet->GetPositionSize().GetCount())[i] = p;
  const float disturb = pEmitter->GetMaxDisturbAmount();
  XVector4& v = pState->m_velocities[i];
  // Sideways velocity from the common birth is replaced by a random drift of up to the disturb
  // amount on each axis; the vertical part stays.
  v.x = RandomPercentage() * disturb;
  v.z = disturb * RandomPercentage();
  pState->m_lastDisturbEnergies[i] = pState->m_energies[i];
}

void InitParticleCircularPosition(XParticleEmitter* pEmitter, XCoord4f* pResult) {
  const float r = BirthRadius(pEmitter);
  // A draw from -1 to 1 times pi covers the full circle.
  const float a = RandomPercentage() * kPi;
  float s, c;
  FastTrig::SinCos0(a, s, c);
  pResult->x = r * c;
  pResult->y = 0.0f;
  pResult->z = r * s;
  pResult->w = BirthSize(pEmitter);
}

void InitParticleSphericalPosition(XParticleEmitter* pEmitter, XCoord4f* pResult, XCoord4f& direction) {
  XVector3 d = {direction.x, direction.y, direction.z};
  // A particle at rest has no direction to follow, so a random one is drawn in its place.
  if (d.x * d.x + d.y * d.y + d.z * d.z <= 0.0000000001f) {
    d.x = RandomPercentage();
    d.y = RandomPercentage();
    d.z = RandomPercentage();
  }
  // A negative speed makes the velocity point against the birth direction. Turning it back puts a
  // particle fired along +Y at speed -5 on the +Y side, from where it moves inward.
  if (pEmitter->GetInitialSpeed() < 0.0f) d = {-d.x, -d.y, -d.z};
  const float n = ParticleInvSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const float r = BirthRadius(pEmitter);
  pResult->x = d.x * n * r;
  pResult->y = d.y * n * r;
  pResult->z = d.z * n * r;
  pResult->w = BirthSize(pEmitter);
}

void InitParticleCylindricalPosition(XParticleEmitter* pEmitter, XCoord4f* pResult) {
  // The disc gives x, z and the size; just the height is replaced below.
  InitParticleCircularPosition(pEmitter, pResult);
  const float minH = pEmitter->GetCylinderEmitterMinHeight();
  const float maxH = pEmitter->GetCylinderEmitterMaxHeight();
  float h;
  if (minH > 0.0f) {
    // Two bands, above and below the disc.
    h = RandomPercentage() * (maxH - minH);
    // With heights 1 and 3, a draw of 0.5 gives 1 + 1 = 2 and a draw of -0.5 gives -2, so nothing
    // is born between -1 and 1.
    h = h >= 0.0f ? h + minH : h - minH;
  } else {
    h = RandomPercentage() * maxH;
  }
  pResult->y = h;
}

void InitParticleRotation(XBasicEmitter* pEmitter, float* pRate, float* pRotation) {
  Rotation(pEmitter, pRate, pRotation);
}

void InitParticleRotation(XMissileTrailEmitter* pEmitter, float* pRate, float* pRotation) {
  Rotation(pEmitter, pRate, pRotation);
}

// ---- Removal

void RemoveDeadParticles(XParticleEmitter* pEmitter, BaseEmitterState* pState) {
  if (pState->m_nHighestUsedSlot == -1) return;
  XParticleSet* pSet = pEmitter->GetParticleSet();
  const int32_t oldHighest = pState->m_nHighestUsedSlot;
  XCoord4f* pPos = EditPositionSize(pSet, UsedCount(pState));
  // The bound is read again on each pass, since the highest used slot can drop inside the loop.
  for (int32_t i = 0; i <= pState->m_nHighestUsedSlot; ++i) {
    // Free slots can also hold an energy of 0 or less. The size test keeps them from being
    // removed, and counted down, a second time.
    if (!(pState->m_energies[i] <= 0.0f && pPos[i].w > 0.0f)) continue;
    pPos[i].w = 0.0f;
    --pState->m_nLiveCount;
    if (i == pState->m_nHighestUsedSlot) {
      // Lowers the mark past this slot and any holes directly beneath it, including those made
      // earlier in this pass.
      while (pState->m_nHighestUsedSlot >= 0 && pPos[pState->m_nHighestUsedSlot].w == 0.0f)
        --pState->m_nHighestUsedSlot;
      // A hint above the new mark would hand out a slot outside the range. If slots 2, 3 and 4 of
      // five die, the hint is 3 when the mark falls to 1; it then moves down past live slots 1 and
      // 0 to -1.
      if (pState->m_nFreeSlotHint > pState->m_nHighestUsedSlot) {
        pState->m_nFreeSlotHint = pState->m_nHighestUsedSlot;
        while (pState->m_nFreeSlotHint >= 0 && pPos[pState->m_nFreeSlotHint].w != 0.0f) --pState->m_nFreeSlotHint;
      }
    } else {
      pState->m_nFreeSlotHint = i;
    }
    if (XEmitterEntity* pSecondary = SlotEntity(pState->m_secondaryEntities, (uint32_t)i)) {
      pSecondary->SetActive(false);
      if (XParticleEmitter* pFollower = pSecondary->GetEmitter()) {
        BaseEmitterState* pFollowerState = GetEmitterState(pFollower);
        const int32_t peak = pFollowerState ? pFollowerState->m_nPeakCount : 0;
        g_Global_LogContext.Message() << "Emitter : " << pFollower->GetName() << " peak number of particles was "
                                      << peak << " out of " << pFollower->GetMaxParticles() << " available."
                                      << "\r\n";
        if (pFollowerState) pFollowerState->m_nPeakCount = 0;
      }
    }
    if (XEmitterEntity* pDeath = SlotEntity(pState->m_deathEntities, (uint32_t)i)) {
      pDeath->SetActive(true);
      // Freeing the slot cleared just the size, so the place of death can still be read.
      pDeath->SetPosition(XVector3{pPos[i].x, pPos[i].y, pPos[i].z});
    }
  }
  if (pState->m_nHighestUsedSlot != oldHighest) {
    const uint32_t used = UsedCount(pState);
    EditPositionSize(pSet, used);
    // Arrays with a count of 0 belong to features that the emitter does not use, and resizing them
    // would give them entries.
    if (pSet->GetAlpha().GetCount()) EditAlpha(pSet, used);
    if (pSet->GetColor().GetCount()) EditColor(pSet, used);
    if (pSet->GetFrame().GetCount()) EditFrame(pSet, used);
    if (pSet->GetRotation().GetCount()) EditRotation(pSet, used);
  }
}
