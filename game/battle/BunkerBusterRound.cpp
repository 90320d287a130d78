/*
 * Runs a bomb through a small state machine. ResetRound starts the fall, CollisionEvent turns a
 * landing into burrowing, CheckForRoundFalling turns burrowing back into a fall, and Explode ends
 * the flight or, for the super bomb, starts the row of blasts. LogicUpdate drives this in 16 ms
 * steps. SetSuper picks the weapon record, so it has to come after Initialize, which goes back to
 * the plain bomb, and before ResetRound, which reads gravity, magnet pull and animation from that
 * record. Simulated flights pass through the same states but neither cut land nor prod mines and
 * gravestones.
 */
#include "battle/BunkerBusterRound.h"

#include <cmath>

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "course/Gravestone.h"
#include "creatures/ExplosionsService.h"
#include "golf/Round.h"
#include "golf/WeaponData.h"
#include "golf/WeaponsService.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(BunkerBusterRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x7D3A0B58, 0x21E4, 0x4C6F, 0x8D91, 0x06B5F2A9C7E3);
ZYM_INTERFACE_MAP(BunkerBusterRound, ZYM_INTERFACE(IXSerializable));

namespace {

constexpr float kBusterPi = 3.14159265f;
constexpr float kBusterTwoPi = 6.2831855f;
constexpr float kBusterHalfPi = 1.5707964f;
// Compared with a squared length, so a pull shorter than 0.00001 counts as none.
constexpr float kBusterMinForceSq = 1e-10f;
// Matches the 16 that LogicUpdate returns; the burrowing speed is per second and is scaled by
// this.
constexpr float kBusterStepSeconds = 0.016f;

// The game's clock: its times go into the logic records and decisions, so
// they must be those every peer of a match shares, not the engine's logic
// time, which counts from the process's start.
uint32_t BusterTime(uint32_t fallback) {
  return TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : fallback;
}

}  // namespace

BunkerBusterRound::BunkerBusterRound() = default;

// Releases the effects and sounds in the reverse of their declaration order, before the base class
// is torn down.
BunkerBusterRound::~BunkerBusterRound() {
  for (int32_t i = kNumBlastEffects - 1; i >= 0; --i) m_pBlastEffects[i] = nullptr;
  m_pDrillSound = nullptr;
  m_pFallSound = nullptr;
}

// ---- Life cycle -------------------------------------------------------------

void BunkerBusterRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
  for (ZymPtr<BaseParticleEffect>& pEffect : m_pBlastEffects) {
    pEffect = MakeEffect();
    if (pEffect) pEffect->InitialiseEffect("Explosion");
  }
  m_pFallSound = BaseSound::Create(kFallSound, SoundMan::kBank_Game, false, this);
  m_pDrillSound = BaseSound::Create(kDrillSound, SoundMan::kBank_Game, true, this);
  for (BaseSound* pSound : {m_pFallSound.Get(), m_pDrillSound.Get()})
    if (pSound) pSound->m_uTrackedObject = m_Trackable.m_uID;
  m_iState = kNotLaunched;
  m_bSuper = 0;
}

void BunkerBusterRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t BunkerBusterRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

// Swaps the weapon record along with the flag, so the two must not be set apart. A bomb already
// falling keeps the gravity and magnet factors it took from the old record.
void BunkerBusterRound::SetSuper(bool bSuper) {
  m_bSuper = bSuper ? 1 : 0;
  if (WeaponsService* pMan = WeaponsService::Running())
    m_pWeaponData = pMan->GetWeaponData(bSuper ? kSuperWeaponId : kWeaponId);
}

void BunkerBusterRound::StartTrail() {
  if (IsSimulation()) return;
  m_uRoundFlags |= kEffectRunning;
}

void BunkerBusterRound::StopTrail() {
  if (IsSimulation()) return;
  m_uRoundFlags &= ~kEffectRunning;
  if (m_pEffect && (m_pEffect->GetFlags() & BaseParticleEffect::kFlagCreated)) m_pEffect->DestroyEmitters(false, false);
}

// ---- Flight -------------------------------------------------------------------

void BunkerBusterRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  ProjectileRound::ResetRound(time, start, bIgnore, false);
  // The last flight may have ended while burrowing, which switches landscape collisions off, so
  // they are switched on again for each launch.
  EnableCollisions(CollisionMan::kClassLandscape | CollisionMan::kClassRound);
  DisableCollisions(CollisionMan::kClassMine);
  const WeaponData& w = *m_pWeaponData;
  m_fGravityFactor = w.m_fGravityFactor;
  m_fMagnetFactor = w.m_fAffectedByMagnets;
  WeaponsService* pMan = WeaponsService::Running();
  // One budget for the whole flight: falling through a cave and digging in again does not refill
  // it. Without a weapons service it is 0, and the first burrowing step then sets the bomb off.
  m_iBurrowStepsLeft = pMan ? (int32_t)pMan->GetOptions().m_uBunkerBusterTimeLimit : 0;
  m_uTimeOut = time + kTimeOut;
  m_vHeading = XVector3{0.0f, -1.0f, 0.0f};
  m_iState = kFalling;
  m_iNextBlastEffect = 0;
  m_iBlastStep = 0;
  m_uRoundFlags |= kEffectRunning;
  if (IsSimulation()) return;
  if (m_pFallSound) m_pFallSound->Play(false);
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
  const char* pBlast =
      BattleRoundLooks::PickBySide(BattleRoundLooks::CurrentSide(), "Explosion", "ExplosionDark", "ExplosionLight");
  // The effects are kept between launches, so emitters left from the last one are destroyed before
  // the effect is set up again in the current side's look.
  for (ZymPtr<BaseParticleEffect>& pEffect : m_pBlastEffects) {
    if (!pEffect) continue;
    if (pEffect->GetFlags() & BaseParticleEffect::kFlagCreated) pEffect->DestroyEmitters(false, false);
    pEffect->InitialiseEffect(pBlast);
  }
  BaseMesh* pMesh = m_RoundMesh.Get();
  if (pMesh && pMesh->m_pMesh) {
    const int32_t anim = pMesh->GetAnimID(w.m_id == kSuperWeaponId ? "superbunkerBusterIdle" : "bunkerBusterIdle");
    if (anim >= 0) pMesh->PlayAnim((uint32_t)anim, 1.0f, true, false, 0.0f, false);
  }
}

void BunkerBusterRound::DeactivateRound(eShotResult result) {
  ProjectileRound::DeactivateRound(result);
  if (m_pFallSound && m_pFallSound->IsPlaying()) m_pFallSound->Stop();
  if (m_pDrillSound && m_pDrillSound->IsPlaying()) m_pDrillSound->Stop();
}

void BunkerBusterRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore, const XVector3& normal,
                                       const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  ProjectileRound::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The base handling may already have ended the flight. During the super blast a further hit must
  // be ignored, because Explode would set the blast step back to 0 and start the row again.
  if (!IsInFlight() || m_iState == kSuperBlast) return;
  LandscapeService* pLand = LandscapeService::Running();
  if (pOther || (pLand && pLand->IsIndestructible())) {
    Explode();
    return;
  }
  // From here UpdateStateBurrowing moves the bomb by setting its position. Velocity, gravity and
  // magnet pull are therefore cleared, and landscape collisions are turned off so that the land
  // around the bomb does not stop it. Other bodies can still set it off.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  m_fGravityFactor = 0.0f;
  m_fMagnetFactor = 0.0f;
  DisableCollisions(CollisionMan::kClassLandscape);
  m_iState = kBurrowing;
  if (IsSimulation()) return;
  StopTrail();
  if (m_pFallSound) m_pFallSound->Stop();
  if (m_pDrillSound) m_pDrillSound->Play(false);
}

int32_t BunkerBusterRound::LogicUpdate(uint32_t time) {
  // The super blast places the bomb itself, so the projectile's own step is left out then. In the
  // other states that step can end the flight, which is why IsInFlight is asked only afterwards.
  if (m_iState != kSuperBlast) ProjectileRound::LogicUpdate(time);
  if (!IsInFlight()) {
    if (m_pDrillSound && m_pDrillSound->IsPlaying()) m_pDrillSound->Stop();
    return 16;
  }
  // The orientation is the source of the heading, which is derived anew each step. An angle of
  // pi/2 gives (0, -1), straight down.
  const float theta = GetOrientation().z;
  m_vHeading = XVector3{-std::cos(theta), -std::sin(theta), 0.0f};
  if (m_iState == kBurrowing) {
    SetAtRest(false);
    UpdateStateBurrowing();
  } else if (m_iState == kSuperBlast) {
    UpdateStateSuperBlast();
  } else if (m_iState == kFalling) {
    SetAtRest(false);
    UpdateRoundOrientation();
  }
  // Runs after the state's step, which may just have exploded the bomb. The super blast is
  // excluded because a late time-out would restart its row at every step.
  if (time >= m_uTimeOut && IsInFlight() && m_iState != kSuperBlast) Explode();
  return 16;
}

void BunkerBusterRound::UpdateStateBurrowing() {
  WeaponsService* pMan = WeaponsService::Running();
  const float v = pMan ? pMan->GetOptions().m_fBunkerBusterBurrowingSpeed : 0.0f;
  XVector3 force = {0.0f, 0.0f, 0.0f};
  if (pMan) force = pMan->GetElectromagneticForce(GetPosition());
  if (force.x * force.x + force.y * force.y + force.z * force.z > kBusterMinForceSq) {
    // Read from the weapon record because m_fMagnetFactor is 0 while burrowing; the pull acts here
    // only by steering.
    const float k = m_pWeaponData->m_fAffectedByMagnets;
    force = XVector3{force.x * k, force.y * k, force.z * k};
    // Turns the sum of burrowing velocity and pull into an angle, the inverse of the heading
    // formula. With v = 100, heading (0, -1) and a scaled pull of (100, 0), atan2 gives 2.356, phi
    // is -3.927 and wraps to 2.356. Seen from theta 1.571 that is a turn of 0.785, cut to 0.01005,
    // so the new heading is about (0.01005, -0.99995).
    float phi = -std::atan2(v * m_vHeading.x + force.x, v * m_vHeading.y + force.y) - kBusterHalfPi;
    if (!(phi > -kBusterPi)) phi = phi + kBusterTwoPi;
    const float theta = GetOrientation().z;
    float turn = phi - theta;
    // Takes the short way round: from theta -3.1 to phi 3.1 the difference of 6.2 becomes about
    // -0.083.
    if (turn > kBusterPi) turn = turn - kBusterTwoPi;
    if (turn < -kBusterPi) turn = turn + kBusterTwoPi;
    if (turn > kMaxTurnWhenBurrowing) turn = kMaxTurnWhenBurrowing;
    if (turn < -kMaxTurnWhenBurrowing) turn = -kMaxTurnWhenBurrowing;
    const float turned = theta + turn;
    SetOrientation(XVector3{0.0f, 0.0f, turned}, true, false);
    m_vHeading = XVector3{-std::cos(turned), -std::sin(turned), 0.0f};
  }
  const XVector3 at = GetPosition();
  if (!IsSimulation()) {
    // The hole is cut at the position before the move, so the bomb advances into land that this
    // step has only partly cleared.
    if (ExplosionsService* pExplosions = ExplosionsService::Running())
      pExplosions->ApplyExplosionMask(at.x, at.y, kBurrowRadius, false);
    if (pMan) pMan->ProdNearbyMines(at, kBurrowRadius);
    Gravestone::ProdNearby(at, kBurrowRadius);
  }
  // A speed of 50 moves the bomb 0.8 units in a step.
  const float d = v * kBusterStepSeconds;
  SetPosition(XVector3{at.x + m_vHeading.x * d, at.y + m_vHeading.y * d, at.z + m_vHeading.z * d}, true);
  --m_iBurrowStepsLeft;
  CheckForRoundFalling();
  // The count is checked even if the bomb has just broken into a cave, so a last step that ends in
  // the open still explodes. A budget of 1 allows exactly one burrowing step.
  if (m_iBurrowStepsLeft < 1 && IsInFlight()) Explode();
}

bool BunkerBusterRound::CheckForRoundFalling() {
  LandscapeService* pLand = LandscapeService::Running();
  if (!pLand) return false;
  const CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr;
  const float halfWidth = pVolume ? pVolume->m_fHalfWidth : 0.0f;
  const XVector3& at = GetPosition();
  // The box is centred 2.5 units below the bomb with a half height of 2.5, so it spans from the
  // bomb down to 5 units beneath it. Any land inside keeps the bomb burrowing.
  if (!pLand->GetLandscape()->IsBoxEmpty(at.x, at.y - kCaveHalfHeight, halfWidth, kCaveHalfHeight, nullptr, nullptr))
    return false;
  const WeaponData& w = *m_pWeaponData;
  // Undoes what CollisionEvent switched off on landing, so the bomb falls under gravity and can
  // land and burrow again.
  m_fGravityFactor = w.m_fGravityFactor;
  m_fMagnetFactor = w.m_fAffectedByMagnets;
  EnableCollisions(CollisionMan::kClassLandscape);
  StartTrail();
  if (m_pDrillSound) m_pDrillSound->Stop();
  m_iState = kFalling;
  return true;
}

void BunkerBusterRound::Explode() {
  if (!m_bSuper) {
    ProjectileRound::Explode();
    DeactivateRound(kResultBattleEnded);
    return;
  }
  // The super bomb stays in flight, held still, while LogicUpdate plays the row from the stored
  // centre. At 16 ms a step its 66 steps take about 1056 ms, so the row ends before the 2000 ms
  // fuse set here.
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  SetAtRest(true);
  m_iState = kSuperBlast;
  m_iBlastStep = 0;
  m_vBlastCentre = GetPosition();
  m_uFuseTime = BusterTime(m_uLastUpdateTime) + kSuperBlastFuse;
}

void BunkerBusterRound::ExplodeAsSubRound(bool bGraphics) {
  // Only the sub-round bit is put back to its earlier value; other flags changed by the explosion
  // are kept.
  const uint32_t flags = m_uRoundFlags;
  m_uRoundFlags |= kSubRound;
  if (bGraphics)
    Round::Explode();
  else
    Round::Explode_NoGfx();
  m_uRoundFlags = (m_uRoundFlags & ~kSubRound) | (flags & kSubRound);
}

void BunkerBusterRound::UpdateStateSuperBlast() {
  SetVelocity(XVector3{0.0f, 0.0f, 0.0f}, false);
  // Step 0 fires the centre blast; steps 16, 32, 48 and 64 fire pairs at 17, 34, 51 and 68 units,
  // nine blasts in all.
  if (m_iBlastStep == 0) {
    SetPosition(m_vBlastCentre, true);
    m_vPrevPosition = m_vBlastCentre;
    ExplodeAsSubRound(true);
  } else if (m_iBlastStep % kSideBlastEvery == 0) {
    const float d = (float)(m_iBlastStep / kSideBlastEvery) * kSideBlastSpacing;
    for (const float side : {-d, d}) {
      const XVector3 at = {m_vBlastCentre.x + side, m_vBlastCentre.y, m_vBlastCentre.z};
      // The explosion goes off where the round stands, so the round is moved to each side in turn.
      // The previous position is moved too, leaving no jump between the two, and both return to
      // the centre afterwards.
      SetPosition(at, true);
      m_vPrevPosition = at;
      ExplodeAsSubRound(false);
      AddExplosionGraphic();
    }
    SetPosition(m_vBlastCentre, true);
    m_vPrevPosition = m_vBlastCentre;
  }
  ++m_iBlastStep;
  // Step 65 fires nothing; the count then reaches 66 and the round ends.
  if (m_iBlastStep > kLastBlastStep) DeactivateRound(kResultBattleEnded);
}

void BunkerBusterRound::AddExplosionGraphic() {
  if (m_iNextBlastEffect < 0 || m_iNextBlastEffect >= (int32_t)kNumBlastEffects) m_iNextBlastEffect = 0;
  // Side blasts explode without graphics and draw from this ring instead. A row uses eight of the
  // ten slots, so no effect is cut short by a later blast of the same row.
  if (BaseParticleEffect* pEffect = m_pBlastEffects[m_iNextBlastEffect].Get(); pEffect && !IsSimulation()) {
    if (pEffect->GetFlags() & BaseParticleEffect::kFlagCreated) pEffect->DestroyEmitters(false, false);
    pEffect->SetPosition(GetPosition());
    pEffect->CreateEmitters(true, false);
  }
  m_iNextBlastEffect = (m_iNextBlastEffect + 1) % (int32_t)kNumBlastEffects;
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t BunkerBusterRound::GetDataSize() { return kRecordSize + ProjectileRound::GetDataSize(); }

void BunkerBusterRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  ProjectileRound::CompareSnaps(pFirst, pSecond);
}
void BunkerBusterRound::CustomSnapshot() {}
void BunkerBusterRound::CustomRestore() {}

void BunkerBusterRound::PreRestoreSnapshot() {
  ProjectileRound::PreRestoreSnapshot();
  // The restored state need not be burrowing, so the drill must not sound on into it.
  if (m_pDrillSound && m_pDrillSound->IsPlaying()) m_pDrillSound->Stop();
}

uint32_t BunkerBusterRound::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutS32(m_iState);
  n += out.PutS32(m_iBurrowStepsLeft);
  n += out.PutU32(m_uTimeOut);
  n += out.PutFloat(m_vHeading.x) + out.PutFloat(m_vHeading.y) + out.PutFloat(m_vHeading.z);
  n += out.PutFloat(m_vBlastCentre.x) + out.PutFloat(m_vBlastCentre.y) + out.PutFloat(m_vBlastCentre.z);
  // The zero bytes pad the flag to a full word, keeping the block at 44 bytes; RestoreFrom reads
  // them and drops them.
  n += out.PutU8(m_bSuper) + out.PutU8(0) + out.PutU8(0) + out.PutU8(0);
  n += out.PutS32(m_iBlastStep);
  return n + ProjectileRound::SnapshotTo(out);
}

uint32_t BunkerBusterRound::RestoreFrom(SnapshotReader& in) {
  // Values are read into locals first, so a refused block or a pass that does not apply leaves
  // this class's fields untouched.
  int32_t state = 0, steps = 0, blast = 0;
  uint32_t timeOut = 0;
  XVector3 heading = {0.0f, 0.0f, 0.0f};
  XVector3 centre = {0.0f, 0.0f, 0.0f};
  uint8_t super = 0;
  uint8_t pad[3] = {0, 0, 0};
  uint32_t n = in.GetS32(state);
  n += in.GetS32(steps);
  n += in.GetU32(timeOut);
  n += in.GetFloat(heading.x) + in.GetFloat(heading.y) + in.GetFloat(heading.z);
  n += in.GetFloat(centre.x) + in.GetFloat(centre.y) + in.GetFloat(centre.z);
  n += in.GetU8(super) + in.GetU8(pad[0]) + in.GetU8(pad[1]) + in.GetU8(pad[2]);
  n += in.GetS32(blast);
  if (!in.IsFailed()) {
    const bool bHeading = std::isfinite(heading.x) && std::isfinite(heading.y) && std::isfinite(heading.z);
    const bool bCentre = std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z);
    // A negative blast step would fire side blasts before the centre one: -16 is a multiple of 16
    // and gives an offset of -17.
    if (state < kNotLaunched || state > kLastState || super > 1 || blast < 0 || !bHeading || !bCentre) {
      g_PlobsVAZ_LogContext.Error().PrintF("BunkerBusterRound: snapshot refused (state %d, super %u, blast step %d)\n",
                                           (int)state, (unsigned)super, (int)blast);
      in.Fail();
    }
  }
  n += ProjectileRound::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_iState = state;
  m_iBurrowStepsLeft = steps;
  m_uTimeOut = timeOut;
  m_vHeading = heading;
  m_vBlastCentre = centre;
  // Called after the base restore, so the weapon record chosen by the super byte is the one that
  // stands.
  SetSuper(super != 0);
  m_iBlastStep = blast;
  return n;
}
