/*
 * Drives a heavy round that bounces straight up from each landing and digs deeper until it
 * explodes. CollisionEvent is the centre: it counts landings, turns the impact speed into upward
 * speed, cuts the crater, then calls DamageObjectsInRange and StartDust. LogicUpdate ends the
 * round if it comes to rest first. In a simulation the same path runs without sound, dust or land
 * changes, and the effect on bodies is written to the SimulationData record.
 */
#include "battle/ConcreteDonkeyRound.h"

#include <cmath>
#include <vector>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeService.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/RandomSound.h"
#include "sound/SoundMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(ConcreteDonkeyRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x4A90E6D2,
                      0x3B18, 0x4F7C, 0xA254, 0x9C6E13D0B7A5);
ZYM_INTERFACE_MAP(ConcreteDonkeyRound, ZYM_INTERFACE(IXSerializable));

namespace {

// The quarter turn is the full width of the random throw fan, and half of it is subtracted to
// centre the fan on straight up.
constexpr float kDonkeyHalfPi = 1.5707964f;
constexpr float kDonkeyQuarterPi = 0.7853982f;

}  // namespace

ConcreteDonkeyRound::ConcreteDonkeyRound() = default;

ConcreteDonkeyRound::~ConcreteDonkeyRound() {
  // The index is signed because the loop ends when it drops below zero; an unsigned one would wrap
  // round and never stop.
  for (int32_t i = kNumDust - 1; i >= 0; --i) {
    m_pImpactSounds[i] = nullptr;
    m_pDust[i] = nullptr;
  }
}

// ---- Life cycle -------------------------------------------------------------

void ConcreteDonkeyRound::Initialize() {
  Round::Initialize();
  SetCollisionClass(kCollisionClass);
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  if (m_ExplosionMesh) m_ExplosionMesh->InitialiseMesh("Explosions");
  // One bank for each entry of kImpactSounds, in the same order.
  const uint32_t banks[3] = {SoundMan::kBank_Game, SoundMan::kBank_Game, SoundMan::kBank_Game};
  // Each slot holds one dust effect and one impact sound, so a quick landing can use the next idle
  // slot while an earlier one is still busy.
  for (uint32_t i = 0; i < kNumDust; ++i) {
    m_pDust[i] = MakeEffect();
    m_pImpactSounds[i] = RandomSound::Create(3, kImpactSounds, banks, false, this);
    if (m_pImpactSounds[i]) m_pImpactSounds[i]->m_uTrackedObject = m_Trackable.m_uID;
  }
  m_pFlightSound = BaseSound::Create(kLaunchSound, SoundMan::kBank_Game, false, this);
  m_uLandings = 0;
}

void ConcreteDonkeyRound::CleanUp() { Round::CleanUp(); }

int32_t ConcreteDonkeyRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  return 0;
}

void ConcreteDonkeyRound::ApplyImpulse(const XVector3&) {}

// ---- Flight -------------------------------------------------------------------

void ConcreteDonkeyRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool) {
  // The caller's sub-round argument is ignored: the base is told false whatever was asked.
  Round::ResetRound(time, start, bIgnore, false);
  if (CollisionVolume* pVolume = HasVolume() ? GetCollisionVolume() : nullptr) {
    // With a raise of 4 and a half height of 4, the box reaches from the round's position to 8
    // above it. Its corners lie about 15.5 from the centre (the root of 15 squared plus 4
    // squared), so the radius of 16 encloses them. The centre depends on the offset and is
    // refreshed afterwards.
    pVolume->m_vOffset = XVector3{0.0f, kVolumeRaise, 0.0f};
    pVolume->m_fRadius = kVolumeRadius;
    pVolume->m_fHalfWidth = kVolumeHalfWidth;
    pVolume->m_fHalfHeight = kVolumeHalfHeight;
    RefreshVolumeCentre();
  }
  m_uLandings = 0;
  m_uLifetimeEnd = 0;
  if (IsSimulation()) return;
  const char* pName = BattleRoundLooks::PickBySide(BattleRoundLooks::CurrentSide(), "BigExplosion", "BigExplosionDark",
                                                   "BigExplosionLight");
  for (ZymPtr<BaseParticleEffect>& pDust : m_pDust) {
    if (!pDust) continue;
    // Emitters left from an earlier flight are destroyed before the effect is given the name for
    // the current side. StartDust then creates new ones when they are first needed.
    if (pDust->GetFlags() & BaseParticleEffect::kFlagCreated) pDust->DestroyEmitters(false, false);
    pDust->InitialiseEffect(pName);
  }
}

void ConcreteDonkeyRound::DeactivateRound(eShotResult result) {
  Round::DeactivateRound(result);
  for (ZymPtr<BaseParticleEffect>& pDust : m_pDust)
    if (pDust && (pDust->GetFlags() & BaseParticleEffect::kFlagCreated)) pDust->DestroyEmitters(false, false);
}

int32_t ConcreteDonkeyRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  // Checked after the base step, so a round that this step brought to rest, or already took out of
  // flight, is judged by its new state.
  if (IsInFlight() && IsAtRest()) {
    Explode();
    DeactivateRound(kResultBattleEnded);
  }
  return 16;
}

void ConcreteDonkeyRound::DamageObjectsInRange() {
  CollisionsService* pColl = CollisionsService::Running();
  if (!pColl) return;
  uint32_t count = 0;
  CollidableEntity** ppFound = pColl->SphereCheck(GetPosition(), kDestroyLandRadius, this, count, 0);
  // The list lasts only until the next check: a thrown creature may make
  // one.
  const std::vector<CollidableEntity*> bodies(ppFound, ppFound ? ppFound + count : ppFound);
  const WeaponData& w = *m_pWeaponData;
  const float push = w.m_round.fMaxPush;
  const int32_t damage = (int32_t)w.m_round.fMaxDamage;
  SimulationData* pSim = IsSimulation() ? m_pSimData : nullptr;
  for (CollidableEntity* pBody : bodies) {
    if (!pBody) continue;
    const bool bCreature = pBody->GetCollisionClass() == CollisionMan::kClassPlob;
    Plob* pPlob = bCreature ? PlobMan::FindPlob(pBody) : nullptr;
    // A creature already blasted is skipped altogether, so it takes neither a new throw nor damage
    // from this landing.
    if (pPlob && (pPlob->m_eState & Plob::Blasted)) continue;
    XVector3 throwBy = {0.0f, 0.0f, 0.0f};
    if (bCreature) {
      // A roll of 0.5 gives angle 0 and a throw straight up; a roll of 0 gives minus 45 degrees,
      // or about -0.71 of the push sideways and 0.71 up. The roll comes from the logical stream
      // and is made in simulations too.
      const float a = XApp::SSRLogicalRandFloat() * kDonkeyHalfPi - kDonkeyQuarterPi;
      throwBy = XVector3{std::sin(a) * push, std::cos(a) * push, 0.0f};
    }
    if (IsSimulation()) {
      // The shot planner weighs the landing; the bodies stay as they are.
      if (!pSim) continue;
      uint32_t slot = 0;
      // Finds the slot already holding this body, or else the first empty one. The bound is tested
      // first so the search never reads past the table, and a body that finds it full is left out.
      while (slot < SimulationData::kMaxExplosionBodies && pSim->m_pExplosionBodies[slot] &&
             pSim->m_pExplosionBodies[slot] != pBody)
        ++slot;
      if (slot == SimulationData::kMaxExplosionBodies) continue;
      // A new slot starts from zero so the addition below works for both cases. Damage adds up
      // over landings while the push is replaced: two landings of 30 leave 60 and the second
      // throw.
      if (pSim->m_pExplosionBodies[slot] != pBody) pSim->m_fExplosionDamages[slot] = 0.0f;
      pSim->m_pExplosionBodies[slot] = pBody;
      pSim->m_vExplosionPushes[slot] = throwBy;
      pSim->m_fExplosionDamages[slot] += (float)damage;
      continue;
    }
    if (pPlob) {
      // The blast leaves the velocity to its caller: the throw sets it.
      pPlob->SetVelocity(throwBy, true);
      pPlob->BlastPlob(throwBy, true);
    }
    pBody->AddPendingDamage(damage, false, false);
    if (pBody->IsAtRest()) pBody->SetAtRest(false);
  }
}

void ConcreteDonkeyRound::StartDust() {
  if (IsSimulation()) return;
  for (ZymPtr<BaseParticleEffect>& pDust : m_pDust) {
    // Takes the first effect that is not running and starts only that one. If all are busy, this
    // landing raises no dust.
    if (!pDust || ((pDust->GetFlags() & BaseParticleEffect::kFlagCreated) && pDust->AnyEmittersActive())) continue;
    pDust->SetPosition(GetPosition());
    if (pDust->GetFlags() & BaseParticleEffect::kFlagCreated)
      pDust->StartParticles();
    else
      pDust->CreateEmitters(true, false);
    return;
  }
}

void ConcreteDonkeyRound::CollisionEvent(CollidableEntity* pOther, const XVector3& velocityBefore,
                                         const XVector3& normal,
                                         const RuvaCourseCatalogue::CollisionTypes* pSurfaceType) {
  Round::CollisionEvent(pOther, velocityBefore, normal, pSurfaceType);
  // The base handling may have ended the flight; nothing more must happen then.
  if (!IsInFlight()) return;
  if (pOther) {
    DamageObjectsInRange();
    StartDust();
    return;
  }
  ++m_uLandings;
  // The counter is raised before the test, so landing 25 still bounces and landing 26 explodes.
  if (m_uLandings > kMaxLandings) {
    Explode();
    DeactivateRound(kResultBattleEnded);
    return;
  }
  const XVector3& v = velocityBefore;
  // The full speed goes into the bounce, sideways part included: an impact at (3, -4, 0) has speed
  // 5 and leaves at (0, 5, 0).
  const float speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  SetVelocity(XVector3{0.0f, speed, 0.0f}, false);
  // It falls plumb: the step's sideways drift is undone.
  const XVector3 at = {GetPrevPosition().x, GetPosition().y, GetPosition().z};
  // Moved before the damage and the dust, because both take their centre from GetPosition. The
  // crater uses the same point.
  SetPosition(at, true);
  LandscapeService* pLand = LandscapeService::Running();
  if (pLand && !IsSimulation() && !pLand->IsIndestructible())
    pLand->GetLandscape()->Explosion(at.x, at.y, kDestroyLandRadius, 0);
  DamageObjectsInRange();
  if (!IsSimulation()) {
    for (ZymPtr<RandomSound>& pSound : m_pImpactSounds)
      if (pSound && !pSound->IsPlaying()) {
        // The pick among the sounds is presentation: the graphical stream.
        pSound->Play(false);
        break;
      }
    if (m_pFlightSound && !m_pFlightSound->IsPlaying()) m_pFlightSound->Play(false);
  }
  StartDust();
}

// ---- Snapshot -----------------------------------------------------------------------

uint32_t ConcreteDonkeyRound::GetDataSize() { return kRecordSize + Round::GetDataSize(); }

void ConcreteDonkeyRound::CompareSnaps(const uint8_t* pFirst, const uint8_t* pSecond) {
  Round::CompareSnaps(pFirst, pSecond);
}
void ConcreteDonkeyRound::CustomSnapshot() {}
void ConcreteDonkeyRound::CustomRestore() {}

uint32_t ConcreteDonkeyRound::SnapshotTo(SnapshotWriter& out) {
  const uint32_t n = out.PutU32(m_uLandings);
  return n + Round::SnapshotTo(out);
}

uint32_t ConcreteDonkeyRound::RestoreFrom(SnapshotReader& in) {
  uint32_t landings = 0;
  uint32_t n = in.GetU32(landings);
  // One above the limit is valid, since the landing that ends the round leaves the counter at 26
  // until the next reset.
  if (!in.IsFailed() && landings > kMaxLandings + 1) {
    g_PlobsVAZ_LogContext.Error().PrintF("ConcreteDonkeyRound: snapshot refused (%u landings)\n", (unsigned)landings);
    in.Fail();
  }
  n += Round::RestoreFrom(in);
  if (!in.IsApplying() || in.IsFailed()) return n;
  m_uLandings = landings;
  return n;
}
