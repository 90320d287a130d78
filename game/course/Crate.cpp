/*
 * Runs a pooled crate or barrel from its parked state through placing or dropping, damage,
 * explosion or collection, to its shrinking away. Initialize builds the parts once, SetUpKind
 * fixes the kind, InitType readies the crate for use, and PlaceCrate or DropCrate then puts it in
 * the world. Explode and collection both end in TellDie, which only marks the crate as dying;
 * LogicUpdate then shrinks and suspends it. The state flags link these steps, and snapshots carry
 * them along with the timers and contents.
 */
#include "course/Crate.h"

#include <cmath>

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XTextStream.h"
#include "Xrm/XMeshInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptions.h"
#include "course/CrateMan.h"
#include "creatures/ExplosionsService.h"
#include "golf/ExplosionData.h"
#include "golf/WeaponsService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(Crate, XEntityClass, CollidableEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C41, 0x5D93,
                      0x4A18, 0x9C27, 0x3E81F4A6D902);
ZYM_INTERFACE_MAP(Crate, ZYM_INTERFACE(IXSerializable));

namespace {

// Indexed by kind: the mesh name, the idle animation and the mesh scale.
const Crate::KindData kKindData[Crate::kNumKinds] = {
    {"Crate", "CrateBob", 4.0f},
    {"Utility", "CrateBob", 4.0f},
    {"Health", "CrateBob", 4.0f},
    {"Barrel", "PlayBarrel", 4.0f},
};

// The impact sounds of the kinds: "CrateHitWood", "crateHitMetal" and
// "CrateHitPlast" of the game bank, "OilDrumImpact" of the misc bank.
struct ImpactSound {
  uint32_t m_uIndex;
  uint32_t m_uBank;
};
const ImpactSound kImpactSounds[Crate::kNumKinds] = {
    {37, SoundMan::kBank_Game},
    {41, SoundMan::kBank_Game},
    {36, SoundMan::kBank_Game},
    {6, SoundMan::kBank_Misc},
};

// The game bank's "ParachuteOpen".
constexpr uint32_t kSoundParachuteOpen = 19;
// The collect effect's scene.
constexpr unsigned char kCollectEffectScene = 7;
// A bounce: the vertical speeds before and after the contact.
constexpr float kBounceSpeed = 10.0f;

// A weapon crate's explosion sounds for its contents: "Teleport_In" for the
// banana bomb, "SheepBaa_2" for the sheep, "donkeyLaunch" for the concrete
// donkey, "holyHandHal" for the holy hand grenade, "sheepFanfare" for the
// super sheep, "bfloSnort2" for the buffalo of lies.
struct ContentsSound {
  uint32_t m_uContents;
  uint32_t m_uSound;
};
const ContentsSound kContentsSounds[] = {{4, 25}, {16, 58}, {18, 45}, {20, 12}, {32, 23}, {34, 2}};

}  // namespace

void Crate::GetImpactSoundOf(uint32_t kind, uint32_t& index, uint32_t& bank) {
  // A kind beyond the last one takes the first entry instead of reading past the table.
  const ImpactSound& sound = kImpactSounds[kind <= kKindLast ? kind : 0];
  index = sound.m_uIndex;
  bank = sound.m_uBank;
}

bool Crate::GetContentsSound(uint32_t contents, uint32_t& index) {
  // Contents missing from the table return false and leave the index untouched.
  for (const ContentsSound& c : kContentsSounds)
    if (c.m_uContents == contents) {
      index = c.m_uSound;
      return true;
    }
  return false;
}

const Crate::KindData& Crate::GetKindData(uint32_t kind) { return kKindData[kind <= kKindLast ? kind : 0]; }

Crate::Crate() = default;

Crate::~Crate() {
  m_pCollectEffect = nullptr;
  m_pImpactSound = nullptr;
  m_pMesh = nullptr;
}

// ---- Task operations ---------------------------------------------------------

void Crate::Initialize() {
  // Leaves the crate suspended, parked, at rest and with its collision volume inactive. It stays
  // that way until InitType activates it.
  CollidableEntity::Initialize();
  m_uStateFlags = 0;
  m_uDyingTime = 0;
  m_fShrinkFactor = 1.0f;
  m_uFirstUpdateTime = 0;
  m_iActivityHandle = -1;
  m_uDropped = 0;
  m_fLandingHeight = 0.0f;
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  // A failed creation leaves a null mesh, which the other methods test for before use.
  m_pMesh = ZymPtr<BaseMesh>(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
  if (m_pMesh) {
    m_pMesh->Initialize();
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pMesh.Get());
  }
  Suspend();
  CollisionVolume volume;
  // The volume's centre lies 4 above the position, which is why the prods elsewhere add 4 to y.
  volume.m_vOffset = XVector3{0.0f, 4.0f, 0.0f};
  volume.m_fHalfWidth = kHalfWidth;
  volume.m_fHalfHeight = kHalfHeight;
  volume.m_fRadius = 0.0f;
  volume.m_uClass = kCollisionClass;
  TakeCollisionVolume(volume, 0, kCollisionMask);
  // An unused crate must not be hit at its parking place; InitType turns the volume on again.
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) SetCollisionVolumeActive(false);
  m_uPhysicsFlags |= 16;
  ZymPtr<IUnknown> pEffectObject = ZymInternalCreateInstance(CLSID_BaseParticleEffect);
  m_pCollectEffect = ZymPtr<BaseParticleEffect>(
      pEffectObject ? ZymFromPrimaryInterface<BaseParticleEffect>(pEffectObject.Get()) : nullptr);
  if (m_pCollectEffect) {
    m_pCollectEffect->Initialize();
    // Effects are presentation: kept out of kind-2 snapshots.
    m_pCollectEffect->SetSnapshotMask(m_pCollectEffect->GetSnapshotMask() & ~TaskObject::kSnapshotKind2);
    m_pCollectEffect->m_nScene = kCollectEffectScene;
    if (TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->AddChild(this, m_pCollectEffect.Get());
    m_pCollectEffect->InitialiseEffect("CratePickup");
  }
  SetPosition(kParkedAt, kParkedAt, true);
  SetAtRest(true);
}

// Must follow Initialize, because it names the mesh and edits the collision volume created there.
// The volume is changed in place, so only its class and half height differ between kinds.
void Crate::SetUpKind(uint32_t kind, uint32_t collisionClass, float halfHeight) {
  m_uKind = kind;
  m_fMeshScale = GetKindData(kind).m_fMeshScale;
  if (m_pMesh) m_pMesh->InitialiseMesh(GetKindData(kind).m_pMesh);
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) {
    if (CollisionVolume* pVolume = GetCollisionVolume()) {
      pVolume->m_uClass = collisionClass;
      pVolume->m_fHalfHeight = halfHeight;
    }
  }
  m_iHitPoints = (int32_t)kHitPoints;
  uint32_t index = 0, bank = 0;
  GetImpactSoundOf(kind, index, bank);
  m_pImpactSound = RandomSound::Create(1, &index, &bank, false, this);
  // The sound follows the crate through its trackable id.
  if (m_pImpactSound) m_pImpactSound->m_uTrackedObject = m_Trackable.GetID();
}

void Crate::CleanUp() {
  // The activity is given back and the emitters are destroyed before the base class cleans up.
  ReleaseActivity();
  if (m_pCollectEffect) m_pCollectEffect->DestroyEmitters(true, true);
  CollidableEntity::CleanUp();
}

void Crate::ReleaseActivity() {
  // A handle of -1 means none is held, so rest, death, explosion and clean-up can all call this
  // without unregistering twice.
  if (m_iActivityHandle == -1) return;
  if (ActivityMan* pActivities = ActivityMan::c_pTheInstance) pActivities->Unregister((uint32_t)m_iActivityHandle);
  m_iActivityHandle = -1;
}

int32_t Crate::LogicUpdate(uint32_t time) {
  CollidableEntity::LogicUpdate(time);
  if (!IsInUse()) return 16;
  // Zero stands for not yet set, so a first update at time 0 is recorded again on the next one.
  if (m_uFirstUpdateTime == 0) m_uFirstUpdateTime = time;
  // Coming to rest ends the activity that DropCrate registered. Until then, upward movement, such
  // as the first bounce, restores full gravity after the weak pull of the parachute.
  if (IsAtRest())
    ReleaseActivity();
  else if (GetVelocity().y > 0.0f)
    m_fGravityFactor = 1.0f;
  ApplyPendingDamage();
  // Pending damage has just been applied, so a crate brought to zero hit points explodes in this
  // same update. The dying tests stop it from exploding again while it shrinks.
  if (m_iHitPoints <= 0 && m_uDyingTime == 0 && !IsDying()) Explode();
  // A crate that exploded just above enters this branch at once, as Explode ends in TellDie.
  if (IsDying()) {
    if (m_uDyingTime == 0) m_uDyingTime = time;
    // The factor shrinks by a fixed ratio per update, not by elapsed time, so the length of the
    // effect depends on the number of updates.
    m_fShrinkFactor *= kShrinkStep;
    if (m_fShrinkFactor < kShrinkGone) {
      if (m_pMesh) m_pMesh->DestroyMesh();
      // Dying gives way to gone and the mesh counts as hidden, a state PostRestoreSnapshot relies
      // on.
      m_uStateFlags &= ~(kFlagMeshShown | kFlagDying);
      m_uStateFlags |= kFlagGone;
      Suspend();
      if (CrateMan* pCrates = CrateMan::c_pTheInstance) {
        const XVector3& p = GetPosition();
        // Crates that leaned or stood on this one are woken so that they can fall into the gap.
        pCrates->ProdNearbyCrates(XVector3{p.x, p.y + 4.0f, p.z}, kHalfWidth + kHalfHeight);
      }
    }
    return 16;
  }
  float water = 0.0f;
  // Only a crate that is not dying gets this far. It explodes once its position, 4 below the
  // volume's centre, is under the water level.
  if (BackdropService::Instance().GetWaterLevel(water) && water > GetPosition().y) Explode();
  return 16;
}

int32_t Crate::GraphicUpdate(uint32_t time) {
  CollidableEntity::GraphicUpdate(time);
  // The mesh wrapper can exist without an instance, so both pointers are tested.
  if (!IsInUse() || IsGone() || !m_pMesh || !m_pMesh->m_pMesh) return 0;
  m_pMesh->m_pMesh->SetPosition(GetPosition(), true);
  // The instance alone takes the scale: the mesh entity's own scale is in
  // its logic record, which a drawn frame must not change.
  const float s = m_fShrinkFactor * m_fMeshScale;
  m_pMesh->m_pMesh->SetScale(XVector3{s, s, s}, false);
  return 0;
}

void Crate::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                           const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  CollidableEntity::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // Only crates that came down by DropCrate make impact sounds; PlaceCrate clears the mark.
  if (m_uDropped == 0 || !m_pImpactSound) return;
  // Both limits are strict: falling at -12 and leaving at 11 plays the sound, while leaving at 8
  // stays silent.
  if (GetVelocity().y > kBounceSpeed && velocityBefore.y < -kBounceSpeed) m_pImpactSound->Play(false);
}

void Crate::SetAtRest(bool bRest) {
  // The old state is read before the base class changes it, since only a change from rest to
  // movement wakes the neighbours. A crate already moving passes nothing on, which keeps crates
  // from waking each other without end.
  const bool bWasAtRest = IsAtRest();
  CollidableEntity::SetAtRest(bRest);
  if (!bRest && bWasAtRest && IsInUse() && CrateMan::c_pTheInstance) {
    const XVector3& p = GetPosition();
    CrateMan::c_pTheInstance->ProdNearbyCrates(XVector3{p.x, p.y + 4.0f, p.z}, kHalfWidth + kHalfHeight);
  }
}

// ---- The crate ---------------------------------------------------------------

void Crate::InitType(uint32_t contents, uint32_t amount) {
  // Clears what an earlier use of this pooled crate left behind: the dying time, the shrink factor
  // and the gone and dying flags. Kind, slot and position are not touched, so a placing call must
  // follow.
  m_uDyingTime = 0;
  m_fShrinkFactor = 1.0f;
  m_uFirstUpdateTime = 0;
  m_uStateFlags &= ~(kFlagGone | kFlagDying);
  Activate();
  const KindData& data = GetKindData(m_uKind);
  if (m_pMesh && (m_pMesh->GetMeshState() & BaseMesh::kMeshNamed)) {
    // The instance may have been destroyed when the crate last shrank away, so it is made again
    // here.
    if (!m_pMesh->m_pMesh) m_pMesh->CreateMesh(BaseMesh::kOwnScene);
    const int32_t anim = m_pMesh->GetAnimID(data.m_pIdleAnim);
    const float fraction = XApp::SSRLogicalRandFloat();
    // The idle animation starts at a random point, so crates do not move in step: a fraction of
    // 0.25 and a length of 2 give a start of 0.5.
    if (anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, fraction * m_pMesh->GetAnimLength(anim), false);
    if (m_pMesh->m_pMesh) m_pMesh->m_pMesh->SetOrientation(XVector3{0.0f, 0.0f, 0.0f}, true);
  } else {
    (void)XApp::SSRLogicalRandFloat();
  }
  m_uStateFlags |= kFlagMeshShown;
  m_iActivityHandle = -1;
  if (CollisionsService::Instance().IsRunning() && GetCollisionVolumeId() >= 0) SetCollisionVolumeActive(true);
  // Undoes the DisableCollisions call in TellDie.
  EnableCollisions(kCollisionMask);
  m_iHitPoints = (int32_t)kHitPoints;
  // Damage still waiting from an earlier use would otherwise strike the fresh crate on its first
  // update.
  m_iPendingDamage = 0;
  m_fMeshScale = data.m_fMeshScale;
  // Barrels keep more of their speed in a bounce than the other kinds.
  m_fRestitution = m_uKind == kKindBarrel ? 0.75f : 0.5f;
  m_fMass = 10.0f;
  m_fFriction = 0.0f;
  m_uContents = contents;
  m_uAmount = amount;
}

void Crate::PlaceCrate(float x, float y) {
  // The position is set before the rest state, because waking a resting crate prods the crates
  // around its current position.
  SetPosition(x, y, true);
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  m_fGravityFactor = 1.0f;
  SetAtRest(false);
  m_uStateFlags &= ~kFlagParachute;
  // Marks the crate as not dropped, which keeps CollisionEvent silent.
  m_uDropped = 0;
}

// Starts the crate at startHeight under reduced gravity; landingHeight is only stored here and
// does not move it.
void Crate::DropCrate(float x, float landingHeight, float startHeight) {
  SetPosition(x, startHeight, true);
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  m_fGravityFactor = kParachuteGravity;
  SetAtRest(false);
  m_fLandingHeight = landingHeight;
  SoundMan::PlaySound(SoundMan::kBank_Game, kSoundParachuteOpen);
  m_uStateFlags |= kFlagParachute;
  // An activity already held is kept, so a repeated drop does not register a second one.
  // LogicUpdate releases it once the crate rests.
  if (m_iActivityHandle == -1)
    if (ActivityMan* pActivities = ActivityMan::c_pTheInstance)
      m_iActivityHandle = pActivities->Register("Crate", kActivityLevel, &m_Trackable);
  m_uDropped = 1;
}

void Crate::ParachuteClosed() {
  // Only gravity and the flag change: the crate still counts as dropped, so its landing can sound,
  // and its activity lasts until it rests.
  m_fGravityFactor = 1.0f;
  m_uStateFlags &= ~kFlagParachute;
}

void Crate::PlayAnim(const char* pName, bool bLooped, float startTime) {
  if (!m_pMesh || !m_pMesh->m_pMesh) return;
  const int32_t anim = m_pMesh->GetAnimID(pName);
  // A name the mesh does not know gives a negative id and is ignored.
  if (anim >= 0) m_pMesh->PlayAnim((uint32_t)anim, 1.0f, bLooped, false, startTime, false);
}

// Begins the death without removing anything; LogicUpdate does the shrinking and the suspension. A
// second call stops at the dying test, so the effect starts only once.
void Crate::TellDie() {
  ReleaseActivity();
  if (IsDying()) return;
  m_uStateFlags |= kFlagDying;
  SetAtRest(true);
  // From here the shrinking crate no longer collides, though it is still drawn.
  DisableCollisions(kCollisionMask);
  if (m_pCollectEffect) {
    // The effect must be moved to the crate before its emitters are created.
    m_pCollectEffect->SetPosition(GetPosition());
    m_pCollectEffect->CreateEmitters(true, false);
  }
}

// Gathers the blast settings, spawns flames, sets off the explosion and then starts the death
// through TellDie. A missing weapons or explosions service skips its own part, but the crate dies
// all the same.
void Crate::Explode() {
  ReleaseActivity();
  const bool bBarrel = m_uKind == kKindBarrel;
  // Radii, damage and push depend on whether this is a barrel; the critical-hit and damage-range
  // settings further down are the barrel options for every kind.
  const ExplosionTweaks* pTweaks =
      bBarrel ? GameOptions::GetBarrelExplosionTweaks() : GameOptions::GetCrateExplosionTweaks();
  ExplosionData data;
  data.m_fOuterDamageRadius = pTweaks->m_fOuterDamageRadius;
  data.m_fInnerDamageRadius = pTweaks->m_fInnerDamageRadius;
  data.m_fMaxDamage = pTweaks->m_fMaxDamage;
  data.m_fMinDamage = pTweaks->m_fMinDamage;
  data.m_fOuterPushRadius = pTweaks->m_fOuterPushRadius;
  data.m_fInnerPushRadius = pTweaks->m_fInnerPushRadius;
  data.m_fMaxPush = pTweaks->m_fMaxPush;
  data.m_fMinPush = pTweaks->m_fMinPush;
  data.m_fLandscapeCutRadius = pTweaks->m_fLandscapeCutRadius;
  data.m_fCentreX = GetPosition().x;
  // The blast's centre is raised above the crate's position by kExplosionRise.
  data.m_fCentreY = GetPosition().y + kExplosionRise;
  data.m_uCritAnyCritAll = GameOptions::GetBarrelCritAnyCritAll();
  data.m_uCritOneCritAll = GameOptions::GetBarrelCritOneCritAll();
  data.m_fBaseCritChance = GameOptions::GetBarrelCritChance();
  data.m_fCritMultiplier = GameOptions::GetBarrelCritMultiplier();
  data.m_fDamageRangeMax = GameOptions::GetBarrelDamageRangeMax();
  data.m_fDamageRangeMin = GameOptions::GetBarrelDamageRangeMin();
  data.m_uLethalCrits = GameOptions::GetBarrelLethalCrits();
  if (WeaponsService* pWeapons = WeaponsService::Running()) {
    const uint32_t fires = bBarrel ? GameOptions::GetNumFireFromBarrels() : GameOptions::GetNumFireFromCrates();
    const int32_t lifespan = bBarrel ? GameOptions::GetLifeFireFromBarrels() : GameOptions::GetLifeFireFromCrates();
    pWeapons->SpawnFlames(fires, GetPosition(), XVector3{0.0f, 0.0f, 0.0f}, lifespan);
  }
  if (ExplosionsService* pExplosions = ExplosionsService::Running()) {
    pExplosions->ObjectExplosion(data, this);
    pExplosions->PlayExplosionSound();
  }
  // Only weapon crates add a sound for their contents, and only when the table lists them.
  if (uint32_t sound = 0; m_uKind == kKindWeapon && GetContentsSound(m_uContents, sound))
    SoundMan::PlaySound(SoundMan::kBank_Game, sound);
  TellDie();
}

// ---- Snapshots ---------------------------------------------------------------

uint32_t Crate::SnapshotTo(SnapshotWriter& out) {
  // The order and types here must match RestoreFrom exactly, with the base class record last.
  uint32_t n = out.PutU32(m_uSlot);
  n += out.PutS32(m_iActivityHandle);
  n += out.PutU32(m_uKind);
  n += out.PutU32(m_uContents);
  n += out.PutU32(m_uAmount);
  n += out.PutU32(m_uDyingTime);
  n += out.PutFloat(m_fShrinkFactor);
  n += out.PutU32(m_uFirstUpdateTime);
  n += out.PutFloat(m_fMeshScale);
  n += out.PutFloat(m_fLandingHeight);
  n += out.PutU32(m_uStateFlags);
  n += out.PutU32(m_uDropped);
  return n + CollidableEntity::SnapshotTo(out);
}

uint32_t Crate::RestoreFrom(SnapshotReader& in) {
  // Values are read into locals first, so a refused record leaves the crate's own fields
  // unchanged.
  uint32_t slot = 0, kind = 0, contents = 0, amount = 0, dying = 0, first = 0, flags = 0, dropped = 0;
  int32_t handle = 0;
  float shrink = 0.0f, scale = 0.0f, landing = 0.0f;
  uint32_t n = in.GetU32(slot);
  n += in.GetS32(handle);
  n += in.GetU32(kind);
  n += in.GetU32(contents);
  n += in.GetU32(amount);
  n += in.GetU32(dying);
  n += in.GetFloat(shrink);
  n += in.GetU32(first);
  n += in.GetFloat(scale);
  n += in.GetFloat(landing);
  n += in.GetU32(flags);
  n += in.GetU32(dropped);
  // The kind is fixed by the pool the crate lives in; a record of another
  // kind or slot belongs to another crate.
  const bool bBad = slot >= CrateMan::kCratesPerKind || slot != m_uSlot || kind != m_uKind || handle < -1 ||
                    (flags & ~kKnownFlags) != 0 || dropped > 1 || !std::isfinite(shrink) || !std::isfinite(scale) ||
                    !std::isfinite(landing);
  // Refuses, for example, a handle of -2, a dropped value of 2, an unknown flag bit or a scale
  // that is not finite. A read that has already failed is not reported again.
  if (!in.IsFailed() && bBad) {
    g_PlobsVAZ_LogContext.Error().PrintF("Crate: snapshot refused (slot %u, kind %u, flags 0x%x)\n", (unsigned)slot,
                                         (unsigned)kind, (unsigned)flags);
    in.Fail();
  }
  // A reader that is not applying still gets the checks above but changes nothing. Slot and kind
  // are not assigned, since they were found equal to the crate's own.
  if (in.IsApplying() && !in.IsFailed()) {
    m_iActivityHandle = handle;
    m_uContents = contents;
    m_uAmount = amount;
    m_uDyingTime = dying;
    m_fShrinkFactor = shrink;
    m_uFirstUpdateTime = first;
    m_fMeshScale = scale;
    m_fLandingHeight = landing;
    m_uStateFlags = flags;
    m_uDropped = dropped;
  }
  return n + CollidableEntity::RestoreFrom(in);
}

void Crate::PostRestoreSnapshot() {
  CollidableEntity::PostRestoreSnapshot();
  // Brings the mesh into line with the restored flags: a crate recorded without a shown mesh loses
  // the one it has now.
  if (m_pMesh && !(m_uStateFlags & kFlagMeshShown)) m_pMesh->DestroyMesh();
  // A crate restored as dying or gone drops its emitters, so a collect effect already running does
  // not carry on.
  if (m_pCollectEffect && (IsGone() || IsDying())) m_pCollectEffect->DestroyEmitters(true, true);
}
