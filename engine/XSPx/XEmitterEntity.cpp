/*
 * Runs live particle emitters: binds a definition to a particle set and a drawing instance, then
 * ages, moves, restyles, removes and emits its particles on each update. Initialize must succeed
 * before Update, which picks the routine for the emitter's kind. That routine starts with
 * UpdatePreamble, which sets the times in the emitter's state, and ends in CommonUpdate, which
 * handles life span and emission. Expiry takes two updates: CommonUpdate flags the state, and the
 * next Update copies the flag to the entity, after which the caller's controls do nothing.
 * Secondary and death entities are made during an update and held by the entity that made them.
 */
#include "XSPx/XEmitterEntity.h"

#include <cmath>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XGroup.h"
#include "XS/XParticleSet.h"
#include "XS/XShape.h"
#include "XS/XTransform.h"
#include "XSPx/BasicEmitterState.h"
#include "XSPx/EmitterRandom.h"
#include "XSPx/MissileTrailEmitterState.h"
#include "XSPx/ParticleEmission.h"
#include "XSPx/ParticleService.h"
#include "XSPx/ParticleUpdate.h"
#include "XSPx/SnowEmitterState.h"
#include "XSPx/XBasicEmitter.h"
#include "XSPx/XMissileTrailEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "XSPx/XSnowEmitter.h"
#include "Xrm/GRM.h"
#include "Xrm/XCustomInstance.h"

namespace {

// The service's clock in seconds (0 without a service).
float ServiceSeconds() {
  ParticleService* pService = ParticleService::GetInstance();
  return pService ? (float)pService->GetTime() / 1000.0f : 0.0f;
}

// The last emission time that resumes emission at the normal rate, with no
// burst for the time that passed.
float NoBurstEmissionTime(const XParticleEmitter* pEmitter, float now) {
  // Setting the last emission one interval back makes about one particle due at the next step. At
  // rate 20 and time 10.0 the result is 9.95. A rate of 0 or less has no interval, so the time
  // itself is returned and the division is avoided.
  const float rate = pEmitter->GetRate();
  return rate > 0.0f ? now - 1.0f / rate : now;
}

void SetTranslation(XParticleEmitter* pEmitter, const XVector3& p) {
  // Works on a copy of the whole transform so that the rotation rows are written back unchanged.
  XMatrix43 m = pEmitter->GetEmitterXForm();
  m.m41 = p.x;
  m.m42 = p.y;
  m.m43 = p.z;
  pEmitter->SetEmitterXForm(&m);
}

// The particles due since the last emission: the whole part of the
// jittered rate times the time passed, none when that is negative, and no
// more than the free capacity.
unsigned int ParticlesDue(const XParticleEmitter* pEmitter, const BaseEmitterState* pState, float now) {
  // A last emission time later than now counts as no time passed.
  const float elapsed = now > pState->m_fLastEmissionTime ? now - pState->m_fLastEmissionTime : 0.0f;
  // At rate 50 with no jitter, 0.05 s gives 2.5, so 2 particles are due. With room for only 1, the
  // result is 1.
  const float product = (pEmitter->GetRate() + pState->m_fRateJitter) * elapsed;
  const uint32_t capacity = pEmitter->GetMaxParticles();
  // The live count is signed and the capacity unsigned, so a negative count is taken as 0 before
  // the two are compared.
  const uint32_t live = pState->m_nLiveCount > 0 ? (uint32_t)pState->m_nLiveCount : 0;
  const uint32_t room = capacity > live ? capacity - live : 0;
  // Compared before the conversion, so that a long wait at a high rate
  // cannot overflow the count.
  if (!(product >= 1.0f)) return 0;
  // Here the product is at least 1, so a full emitter with no room also leaves through this line,
  // with 0. Past it the product is below a 32-bit count and the conversion fits.
  if (product >= (float)room) return room;
  return (unsigned int)product;
}

// The last step of every kind's update. It needs m_fCurrentTime and m_fFrameTime already set by
// UpdatePreamble. It is a template so that EmitNewParticles and RemoveDeadParticles are called
// with the concrete emitter and state types.
template <class Emitter, class State>
void CommonUpdate(Emitter* pEmitter, State* pState) {
  const float now = pState->m_fCurrentTime;
  // A life span of exactly -1 means the emitter never runs out, so the expiry time is not looked
  // at.
  if (pEmitter->GetLifeSpan() != -1.0f) {
    // An inactive emitter's life does not run out while it waits.
    if (!pEmitter->GetActive() && pState->m_fExpiryTime >= now) pState->m_fExpiryTime += pState->m_fFrameTime;
    // The inactive branch above moves the expiry only while it is not yet past. Without that test,
    // the emitter switched off here would have its ended life extended again at the next update.
    if (now > pState->m_fExpiryTime) {
      pEmitter->SetActive(false);
      // The live count is read before this update's dead particles are removed, so an emitter
      // whose last particle is removed below is flagged at a later update. An emitter told to stay
      // alive is switched off but not flagged, and can be switched on again.
      if (pState->m_nLiveCount == 0 && !pEmitter->GetEmitterStaysAliveWhenExpired() && !pState->m_bExpired) {
        pState->m_bExpired = true;
        return;
      }
    }
  }
  // Removal comes before the count of due particles, so that the places of the dead are free
  // capacity in the same update.
  RemoveDeadParticles(pEmitter, pState);
  const unsigned int n = ParticlesDue(pEmitter, pState, now);
  // The new jitter is drawn after ParticlesDue has used the old one, so it takes effect at the
  // next update.
  pState->m_fRateJitter = pEmitter->GetRateDeviation() * RandomPercentage();
  if (pEmitter->GetActive())
    EmitNewParticles(pEmitter, pState, n);
  else
    pState->m_fLastEmissionTime = NoBurstEmissionTime(pEmitter, now);
}

// The size, alpha, colour, frame and rotation updates that basic and
// missile-trail particles share.
template <class Emitter, class State>
void UpdateAppearance(Emitter* pEmitter, State* pState) {
  // Modes without a case leave the particles' size alone. The fade and colour switches below work
  // the same way, and each is chosen independently of the others.
  switch (pEmitter->GetSizeChange()) {
    case kSizeChangeSingleStage:
      UpdateParticleSize(pEmitter);
      break;
    case kSizeChangeTwoStage:
      UpdateParticleSizeTwoStage(pEmitter, pState);
      break;
    default:
      break;
  }
  switch (pEmitter->GetFadeMode()) {
    case kFadeModeFadeIn:
      UpdateParticleAlphaFadeIn(pEmitter);
      break;
    case kFadeModeFadeOut:
      UpdateParticleAlphaFadeOut(pEmitter);
      break;
    case kFadeModeFadeInOut:
      UpdateParticleAlphaFadeInOut(pEmitter);
      break;
    default:
      break;
  }
  switch (pEmitter->GetColourChange()) {
    case kColourChangeSingleStage:
      UpdateParticleColourSingleStage(pEmitter, pState);
      break;
    case kColourChangeTwoStage:
      UpdateParticleColourTwoStage(pEmitter, pState);
      break;
    default:
      break;
  }
  // An animation needs at least two frames; with 0 or 1 there is nothing to step through.
  if (pEmitter->GetNumFrames() >= 2) UpdateParticleFrame(pEmitter, pState);
  const RotationDirection rotation = pEmitter->GetRotationDirection();
  if (rotation != kRotationDirectionNone && rotation != kRotationDirectionStatic)
    UpdateParticleRotation(pEmitter, pState);
}

}  // namespace

// These overloads give other code a plain function per kind, while the template stays private to
// this translation unit.
void CommonUpdateEmitter(XBasicEmitter* pEmitter, BasicEmitterState* pState) { CommonUpdate(pEmitter, pState); }
void CommonUpdateEmitter(XMissileTrailEmitter* pEmitter, MissileTrailEmitterState* pState) {
  CommonUpdate(pEmitter, pState);
}
void CommonUpdateEmitter(XSnowEmitter* pEmitter, SnowEmitterState* pState) { CommonUpdate(pEmitter, pState); }

XEmitterEntity::~XEmitterEntity() {
  ParticleService* pService = ParticleService::GetInstance();
  // The bytes go back only to the service that was charged for them. An entity whose Initialize
  // failed has no accounted service and so takes nothing off. The total is unsigned, so it is held
  // at 0 instead of wrapping.
  if (m_pEmitter && pService && pService == m_pAccountedService) {
    pService->m_nParticleBytes =
        pService->m_nParticleBytes > m_uAccountedBytes ? pService->m_nParticleBytes - m_uAccountedBytes : 0;
  }
  m_linked.clear();
  m_pEmitter = nullptr;
  m_pInstance = nullptr;
}

ZRESULT XEmitterEntity::QueryInterface(const _GUID&, void** ppv) {
  if (ppv) *ppv = nullptr;
  return ZYM_E_FAIL;
}

uint32_t XEmitterEntity::AddRef() {
  // The count starts at 0, so the first holder brings it to 1. One more step from the largest
  // value would wrap to 0.
  ZYM_ASSERT(m_uRefCount != 0xFFFFFFFFu);
  return ++m_uRefCount;
}

uint32_t XEmitterEntity::Release() {
  ZYM_ASSERT(m_uRefCount != 0);
  // The count is kept in a local because the entity, with its member, is gone once OnFinalRelease
  // has run.
  const uint32_t count = --m_uRefCount;
  if (count == 0) OnFinalRelease();
  return count;
}

void XEmitterEntity::OnFinalRelease() { delete this; }

// The casts rely on the checks in Initialize, which keeps an instance only if it is custom, its
// graph is a group, and a lone child is a shape.
XShape* XEmitterEntity::SingleShape() const {
  if (!m_pInstance) return nullptr;
  XCustomInstance* pCustom = static_cast<XCustomInstance*>(m_pInstance.Get());
  XGroup* pGroup = static_cast<XGroup*>(pCustom->GetGraph());
  if (!pGroup || pGroup->GetChildren().GetCount() != 1) return nullptr;
  return static_cast<XShape*>(pGroup->GetChildren()[0]);
}

// Everything that can refuse the definition or the resource runs before the emitter is started and
// its bytes are charged to the service. A failure can leave m_pEmitter and m_nKind set, so success
// is told by the result or by m_bInitialised.
ZRESULT XEmitterEntity::Initialize(XContainer* pDefinition, int identifier, unsigned char scene) {
  ZYM_ASSERT(pDefinition != nullptr);
  ZymClass* pClass = pDefinition->GetClass();
  ZYM_ASSERT(pClass->IsA(&XParticleEmitter::c_class));
  XParticleEmitter* pEmitter = static_cast<XParticleEmitter*>(pDefinition);
  m_pEmitter = pEmitter;
  m_nIdentifier = identifier;

  int32_t kind = kKindNone;
  if (pClass->IsA(&XBasicEmitter::c_class))
    kind = kKindBasic;
  else if (pClass->IsA(&XMissileTrailEmitter::c_class))
    kind = kKindMissileTrail;
  else if (pClass->IsA(&XSnowEmitter::c_class))
    kind = kKindSnow;
  m_nKind = kind;
  // Definitions come from the game's particle files: a kind no entity runs,
  // or followers on an emitter that keeps its particles in its own frame,
  // are refused rather than run.
  if (kind == kKindNone) {
    g_XSPx_LogContext.Error() << "Emitter " << pEmitter->GetName().c_str() << " is of a kind that cannot run\r\n";
    return ZYM_E_INVALIDARG;
  }
  if ((pEmitter->GetSecondaryEmitter() || pEmitter->GetDeathEmitter()) && !pEmitter->GetEmitterUsesWorldSpace()) {
    g_XSPx_LogContext.Error() << "Emitter " << pEmitter->GetName().c_str()
                              << " needs world space for its secondary or death emitter\r\n";
    return ZYM_E_INVALIDARG;
  }

  // No live particle may have size 0: the birth size keeps at least 0.01.
  // The single-stage size update takes no birth-size deviation, so there
  // the size itself is raised instead.
  const bool bSingleStageSize = kind == kKindSnow || pEmitter->GetSizeChange() == kSizeChangeSingleStage;
  // The smallest birth size is the size minus its deviation. With size 0.5 and deviation 0.6 that
  // would be -0.1, so the deviation becomes 0.49 and the smallest size 0.01.
  if (pEmitter->GetInitialSize() - pEmitter->GetInitialSizeDeviation() < 0.01f) {
    if (bSingleStageSize && pEmitter->GetInitialSizeDeviation() == 0.0f)
      pEmitter->SetInitialSize(0.01f);
    else
      pEmitter->SetInitialSizeDeviation(pEmitter->GetInitialSize() - 0.01f);
  }
  // A definition built in code has not been through the load-time checks.
  if (pEmitter->ValidateDefinition() < 0) return ZYM_E_INVALIDARG;

  // One set serves both sides: the emitter holds it as its particles, and the shape further down
  // gets it as the geometry to draw.
  ZymPtr<XParticleSet> pSet(ZymCreate<XParticleSet>());
  ZYM_ASSERT(pSet.Get() != nullptr);
  pEmitter->SetParticleSet(pSet.Get());

  const char* pResource = pEmitter->GetGraphicalResource().c_str();
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(pResource, pInstance, scene, false) < 0 || !pInstance) {
    g_XSPx_LogContext.Error() << "Emitter " << pEmitter->GetName().c_str() << " could not create an instance of '"
                              << pResource << "'\r\n";
    return ZYM_E_FAIL;
  }
  // The resource is named by the definition: only a custom resource whose
  // graph is a group (holding one shape or nothing) can draw particles.
  XNode* pGraph = pInstance->GetResourceType() == kResourceDescriptorType_Custom
                      ? static_cast<XCustomInstance*>(pInstance.Get())->GetGraph()
                      : nullptr;
  XGroup* pGroup = pGraph && pGraph->GetClass()->IsA(&XGroup::c_class) ? static_cast<XGroup*>(pGraph) : nullptr;
  XNode* pChild = pGroup && pGroup->GetChildren().GetCount() == 1 ? pGroup->GetChildren()[0] : nullptr;
  // Refuses a graph that is no group, and a lone child that is no shape. An empty group passes
  // with pShape left null, and the geometry and bounds steps are then skipped.
  if (!pGroup || (pGroup->GetChildren().GetCount() == 1 && !(pChild && pChild->GetClass()->IsA(&XShape::c_class)))) {
    g_XSPx_LogContext.Error() << "Emitter " << pEmitter->GetName().c_str() << ": '" << pResource
                              << "' is not a particle resource\r\n";
    return ZYM_E_FAIL;
  }
  m_pInstance = pInstance.Get();
  XShape* pShape = nullptr;
  if (pChild) {
    pShape = static_cast<XShape*>(pChild);
    pShape->SetGeometry(pSet.Get());
  }

  const float now = ServiceSeconds();
  switch (kind) {
    case kKindBasic:
      InitEmitter(static_cast<XBasicEmitter*>(pEmitter), now);
      break;
    case kKindMissileTrail:
      InitEmitter(static_cast<XMissileTrailEmitter*>(pEmitter), now);
      break;
    // Only snow can reach the default, since an emitter without a kind was refused above.
    default:
      InitEmitter(static_cast<XSnowEmitter*>(pEmitter), now);
      break;
  }

  BaseEmitterState* pState = GetEmitterState(pEmitter);
  ZYM_ASSERT(pState != nullptr);
  if (ParticleService* pService = ParticleService::GetInstance()) {
    // The amount is remembered so that the destructor takes off exactly what was added here, even
    // if the state's own figure changes later.
    m_uAccountedBytes = pState->m_nAccountedBytes > 0 ? (uint32_t)pState->m_nAccountedBytes : 0;
    pService->m_nParticleBytes += m_uAccountedBytes;
    m_pAccountedService = pService;
  }

  if (pShape) {
    const XBoundSphere& groupBounds = pGroup->GetBounds();
    // The sphere keeps the group's centre but takes its radius from the definition. For a
    // world-space emitter, UpdateWorldSpaceBounds re-centres it on later updates.
    pShape->SetBounds(XBoundSphere{groupBounds.x, groupBounds.y, groupBounds.z, pEmitter->GetBoundsSphereRadius()});
  }
  m_bInitialised = true;
  return ZYM_OK;
}

XEmitterEntity* XEmitterEntity::CreateLinked(ParticleService* pService, IUnknown* pDefinition) {
  // These casts check nothing at run time, so the definition must really be an XParticleEmitter,
  // reached through IXSerializable and XContainer.
  XParticleEmitter* pEmitter =
      static_cast<XParticleEmitter*>(static_cast<XContainer*>(static_cast<IXSerializable*>(pDefinition)));
  ZymPtr<XEmitterEntity> pEntity = pService->CreateEmitter(pEmitter, nullptr, nullptr, 255);
  if (!pEntity) return nullptr;
  // A follower waits without particles, and its life span could run out meanwhile. This flag keeps
  // CommonUpdate from marking it expired until Update clears it.
  pEntity->GetEmitter()->SetEmitterStaysAliveWhenExpired(true);
  pEntity->SetActive(false);
  // The reference in m_linked keeps the entity alive behind the plain pointer that is returned and
  // stored in the state's slots.
  m_linked.push_back(pEntity);
  return pEntity.Get();
}

void XEmitterEntity::CreateLinkedEntities(ParticleService* pService, BaseEmitterState* pState) {
  // Set before any entity is made, so that a run that ends early for lack of instances is not
  // repeated at each update.
  m_bLinkedCreated = true;
  IUnknown* pSecondary = pState->m_secondaryEntities.empty() ? nullptr : m_pEmitter->GetSecondaryEmitter();
  IUnknown* pDeath = pState->m_deathEntities.empty() ? nullptr : m_pEmitter->GetDeathEmitter();
  const size_t slots = pState->m_secondaryEntities.size() > pState->m_deathEntities.size()
                           ? pState->m_secondaryEntities.size()
                           : pState->m_deathEntities.size();
  m_linked.reserve(pState->m_secondaryEntities.size() + pState->m_deathEntities.size());
  // Slot by slot, so that when the instance pool runs out the slots made so
  // far have all their entities.
  size_t usable = 0;
  // With 10 slots and a failure at index 6, usable stays 6 and slots 0 to 5 are complete. If it
  // was the death entity that failed, the secondary entity already made for slot 6 stays in
  // m_linked.
  for (; usable < slots; ++usable) {
    if (pSecondary && usable < pState->m_secondaryEntities.size()) {
      XEmitterEntity* p = CreateLinked(pService, pSecondary);
      if (!p) break;
      pState->m_secondaryEntities[usable] = p;
    }
    if (pDeath && usable < pState->m_deathEntities.size()) {
      XEmitterEntity* p = CreateLinked(pService, pDeath);
      if (!p) break;
      pState->m_deathEntities[usable] = p;
    }
  }
  if (usable < slots) {
    // Particles are born only in slots whose entities exist.
    if (pState->m_nUsableSlots > (int32_t)usable) pState->m_nUsableSlots = (int32_t)usable;
    g_XSPx_LogContext.Error() << "Emitter " << m_pEmitter->GetName().c_str() << " keeps " << (uint32_t)usable << " of "
                              << (uint32_t)slots << " particles: no more secondary or death emitters can be made\r\n";
  }
}

void XEmitterEntity::Update(unsigned int timeMs) {
  ZYM_ASSERT(m_bInitialised);
  if (BaseEmitterState* pState = GetEmitterState(m_pEmitter)) {
    ParticleService* pService = ParticleService::GetInstance();
    // An empty first slot shows that the followers have not been made yet. Without a service they
    // cannot be made, and the attempt waits for a later update.
    const bool bSecondaryDue = !pState->m_secondaryEntities.empty() && pState->m_secondaryEntities[0] == nullptr;
    const bool bDeathDue = !pState->m_deathEntities.empty() && pState->m_deathEntities[0] == nullptr;
    if (pService && !m_bLinkedCreated && (bSecondaryDue || bDeathDue)) CreateLinkedEntities(pService, pState);
    // The flag was set by CommonUpdate in an earlier update. The kind's update below still runs
    // this time.
    if (pState->m_bExpired) {
      m_bExpired = true;
      // The followers finish when their own particles are gone.
      for (XEmitterEntity* p : pState->m_secondaryEntities) {
        if (!p) continue;
        // Cleared first, because CommonUpdate never marks an emitter expired while this is set.
        p->GetEmitter()->SetEmitterStaysAliveWhenExpired(false);
        p->ForceEmitterToExpire(0.0f);
      }
      for (XEmitterEntity* p : pState->m_deathEntities) {
        if (!p) continue;
        p->GetEmitter()->SetEmitterStaysAliveWhenExpired(false);
        p->ForceEmitterToExpire(0.0f);
      }
    }
  }
  switch (m_nKind) {
    case kKindBasic:
      UpdateBasicEmitter(timeMs);
      break;
    case kKindMissileTrail:
      UpdateMissileTrailEmitter(timeMs);
      break;
    case kKindSnow:
      UpdateSnowEmitter(timeMs);
      break;
    default:
      ZYM_ASSERT(!"emitter kind");
      break;
  }
  // The state is fetched again because the kind's update may just have created it in
  // UpdatePreamble.
  if (BaseEmitterState* pState = GetEmitterState(m_pEmitter)) {
    if (pState->m_nLiveCount > pState->m_nPeakCount) pState->m_nPeakCount = pState->m_nLiveCount;
  }
}

bool XEmitterEntity::UpdatePreamble(unsigned int timeMs) {
  XParticleEmitter* pEmitter = m_pEmitter.Get();
  const float now = (float)timeMs / 1000.0f;
  BaseEmitterState* pState = GetEmitterState(pEmitter);
  // A start made here ends the update: no frame time has passed yet for particles to be aged by.
  if (!pState) {
    switch (m_nKind) {
      case kKindBasic:
        InitEmitter(static_cast<XBasicEmitter*>(pEmitter), now);
        break;
      case kKindMissileTrail:
        InitEmitter(static_cast<XMissileTrailEmitter*>(pEmitter), now);
        break;
      default:
        InitEmitter(static_cast<XSnowEmitter*>(pEmitter), now);
        break;
    }
    return false;
  }
  // Done before the pause test, so that the bounds follow an emitter that is moved while frozen.
  if (pEmitter->GetEmitterUsesWorldSpace()) UpdateWorldSpaceBounds(pEmitter);
  // The frame time must be taken before the current time is overwritten. From 12.000 to 12016 ms
  // it is 0.016 s. The current time advances during a pause too, so the first update afterwards
  // sees one ordinary frame and not the whole pause.
  pState->m_fFrameTime = now - pState->m_fCurrentTime;
  pState->m_fCurrentTime = now;
  ParticleService* pService = ParticleService::GetInstance();
  if ((pService && pService->m_bPaused) || m_bPaused) {
    // Frozen: no life passes, and emission resumes with no burst.
    pState->m_fExpiryTime += pState->m_fFrameTime;
    pState->m_fLastEmissionTime = NoBurstEmissionTime(pEmitter, now);
    return false;
  }
  return true;
}

void XEmitterEntity::UpdateBasicEmitter(unsigned int timeMs) {
  ZYM_ASSERT(m_nKind == kKindBasic);
  if (!UpdatePreamble(timeMs)) return;
  XBasicEmitter* pEmitter = static_cast<XBasicEmitter*>(m_pEmitter.Get());
  BasicEmitterState* pState = static_cast<BasicEmitterState*>(GetEmitterState(pEmitter));
  // Existing particles are aged, moved and restyled first. Removal and emission follow in
  // CommonUpdateEmitter, so particles born there first go through these steps at the next update.
  UpdateParticleEnergy(pEmitter);
  UpdateParticlePositionVelocity(pEmitter, pState);
  UpdateAppearance(pEmitter, pState);
  CommonUpdateEmitter(pEmitter, pState);
}

void XEmitterEntity::UpdateMissileTrailEmitter(unsigned int timeMs) {
  ZYM_ASSERT(m_nKind == kKindMissileTrail);
  if (!UpdatePreamble(timeMs)) return;
  XMissileTrailEmitter* pEmitter = static_cast<XMissileTrailEmitter*>(m_pEmitter.Get());
  MissileTrailEmitterState* pState = static_cast<MissileTrailEmitterState*>(GetEmitterState(pEmitter));
  // A trail restarted later does not bridge the gap.
  if (!pEmitter->GetActive()) pState->m_LastTrailPosition = pEmitter->GetEmitterXForm().GetTranslation();
  UpdateParticleEnergy(pEmitter);
  // Trail particles stay where they were born.
  UpdateAppearance(pEmitter, pState);
  CommonUpdateEmitter(pEmitter, pState);
}

void XEmitterEntity::UpdateSnowEmitter(unsigned int timeMs) {
  ZYM_ASSERT(m_nKind == kKindSnow);
  if (!UpdatePreamble(timeMs)) return;
  XSnowEmitter* pEmitter = static_cast<XSnowEmitter*>(m_pEmitter.Get());
  SnowEmitterState* pState = static_cast<SnowEmitterState*>(GetEmitterState(pEmitter));

  // The emitter hangs above the camera; its rotation stays.
  const XMatrix43& camera = pEmitter->GetCameraMatrix();
  // The height is added to the second coordinate only. A camera at (10, 5, 20) with height 8 puts
  // the emitter at (10, 13, 20).
  const XVector3 position = {camera.m41, camera.m42 + pEmitter->GetHeightAboveCamera(), camera.m43};
  SetTranslation(pEmitter, position);

  UpdateParticleEnergy(pEmitter);
  // m_LastCameraPosition holds the emitter's position from the previous update, height included,
  // so a change of height counts as movement too.
  XVector3 offset = {position.x - pState->m_LastCameraPosition.x, position.y - pState->m_LastCameraPosition.y,
                     position.z - pState->m_LastCameraPosition.z};
  const float distanceSquared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
  // A camera jump carries the flakes with it instead of moving them.
  if (!(distanceSquared < 360000.0f))
    TeleportParticlesToRelativePosition(pEmitter, offset);
  else
    UpdateParticlePositionVelocity(pEmitter, pState);
  UpdateParticleSize(pEmitter);
  UpdateParticleAlphaFadeOut(pEmitter);
  WibbleParticleVelocity(pEmitter);
  CommonUpdateEmitter(pEmitter, pState);

  // The more the camera looks down, the smaller both radii.
  const float c = 1.0f - std::fabs(camera.m32);
  // Both radii are computed from the base values in the state, not from the emitter's current
  // ones, so the scaling does not build up from update to update.
  pEmitter->SetMinEmitterRadius(c * pState->m_fSnowMinRadius);
  pEmitter->SetMaxEmitterRadius(pState->m_fSnowMaxRadius * (c > 0.5f ? c : 0.5f));
  pState->m_LastCameraPosition = position;
}

void XEmitterEntity::UpdateWorldSpaceBounds(XParticleEmitter* pEmitter) {
  XShape* pShape = SingleShape();
  if (!pShape) return;
  const XMatrix43& m = pEmitter->GetEmitterXForm();
  pShape->SetBounds(XBoundSphere{m.m41, m.m42, m.m43, pEmitter->GetBoundsSphereRadius()});
}

// Besides setting the flag, switching on renews a life that has run out, counted from the state's
// current time. A life span of 0 or -1 is not renewed, and a life still running keeps its expiry.
void XEmitterEntity::SetActive(bool bOn) {
  if (m_bExpired) return;
  XParticleEmitter* pEmitter = m_pEmitter.Get();
  pEmitter->SetActive(bOn);
  BaseEmitterState* pState = GetEmitterState(pEmitter);
  if (!pState) return;
  // Once the life has run out, switching on starts a new one.
  if (bOn && pEmitter->GetLifeSpan() > 0.0f && pState->m_fCurrentTime > pState->m_fExpiryTime)
    pState->m_fExpiryTime = pState->m_fCurrentTime + pEmitter->GetLifeSpan();
  // The trail restarts from where the emitter is now, so that no particles are laid from the place
  // where it was last active. The position is read from wherever SetPosition stores it: the
  // emitter's transform in world space, else the drawing instance.
  if (m_nKind == kKindMissileTrail) {
    MissileTrailEmitterState* pTrail = static_cast<MissileTrailEmitterState*>(pState);
    pTrail->m_LastTrailPosition = pEmitter->GetEmitterUsesWorldSpace() ? pEmitter->GetEmitterXForm().GetTranslation()
                                                                       : m_pInstance->GetPosition();
  }
}

// In world space the emitter's transform moves; otherwise the drawing instance moves and carries
// its particles along.
void XEmitterEntity::SetPosition(const XVector3& position) {
  if (m_bExpired) return;
  if (m_pEmitter->GetEmitterUsesWorldSpace())
    SetTranslation(m_pEmitter.Get(), position);
  else
    m_pInstance->SetPosition(position, false);
}

void XEmitterEntity::SetOrientation(const XVector3& angles) {
  if (m_bExpired) return;
  if (m_pEmitter->GetEmitterUsesWorldSpace()) {
    XMatrix43 m = m_pEmitter->GetEmitterXForm();
    XMatrix3 rotation;
    ZymBuildRotationMatrix(&angles, kRotateOrderXYZ, rotation);
    // Only the 3x3 part is replaced, so the translation stays as it was.
    static_cast<XMatrix3&>(m) = rotation;
    m_pEmitter->SetEmitterXForm(&m);
  } else {
    m_pInstance->SetOrientation(angles, false);
  }
  // The angles are kept as given, since the transform holds them only as a matrix.
  m_Orientation = angles;
}

// Replaces rotation and translation together, without looking at the emitter's world-space
// setting.
void XEmitterEntity::SetWorldSpaceEmitterTransform(const XMatrix43& m) {
  if (m_bExpired) return;
  m_pEmitter->SetEmitterXForm(&m);
}

void XEmitterEntity::SetWindVector(const XVector3& wind) {
  if (m_bExpired) return;
  m_pEmitter->SetWindVector(&wind);
}

// Sets both the life span and the expiry, because CommonUpdate ignores the expiry while the life
// span is -1. The time counts from the service's clock: at 42000 ms, 3 seconds gives an expiry of
// 45.
void XEmitterEntity::ForceEmitterToExpire(float seconds) {
  if (m_bExpired) return;
  m_pEmitter->SetLifeSpan(seconds);
  if (BaseEmitterState* pState = GetEmitterState(m_pEmitter)) {
    ParticleService* pService = ParticleService::GetInstance();
    ZYM_ASSERT(pService != nullptr);
    pState->m_fExpiryTime = (float)pService->GetTime() / 1000.0f + seconds;
  }
}

bool XEmitterEntity::IsEmitterActive() const {
  if (m_bExpired || !m_pEmitter) return false;
  return m_pEmitter->GetActive();
}

int XEmitterEntity::GetNumActiveParticles() {
  if (m_bExpired) return 0;
  BaseEmitterState* pState = m_pEmitter ? GetEmitterState(m_pEmitter) : nullptr;
  // Needs the state that Initialize creates, unless the entity has expired.
  ZYM_ASSERT(pState != nullptr);
  return pState->m_nLiveCount;
}
