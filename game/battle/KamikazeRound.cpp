/*
 * Flies the attack as an ordinary projectile and adds the tunnel and the hits after each base
 * step, using the stretch between the previous and the current position. ResetRound starts the
 * attacking creature's sequence and Explode ends it, so a reset round has to reach Explode for the
 * creature to be released. The attacker is not stored: the methods that need it ask
 * CreaturesService again. A simulated flight cuts no holes and hits nobody on the way.
 */
#include "battle/KamikazeRound.h"

#include "base/PlobsVAZUnit.h"
#include "battle/BattleRoundLooks.h"
#include "creatures/CreaturesService.h"
#include "creatures/ExplosionsService.h"
#include "creatures/Plob.h"
#include "golf/SimulationData.h"
#include "golf/WeaponMan.h"
#include "physics/CollisionMan.h"
#include "physics/CollisionsService.h"
#include "sound/BaseSound.h"
#include "sound/SoundMan.h"
#include "visuals/BaseMesh.h"
#include "visuals/BaseParticleEffect.h"

ZYM_DEFINE_CLASS_FULL(KamikazeRound, XEntityClass, ProjectileRound, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x77DF0955,
                      0x7646, 0x4121, 0xA1B9, 0xA524C624C9A4);
ZYM_INTERFACE_MAP(KamikazeRound, ZYM_INTERFACE(IXSerializable));

namespace {

// Can yield null, so callers test the result before using its members.
Plob* KamikazeAttacker() { return CreaturesService::Instance().GetCurrentPlobOrPhantom(); }

}  // namespace

KamikazeRound::KamikazeRound() = default;

KamikazeRound::~KamikazeRound() = default;

// ---- Life cycle -------------------------------------------------------------

void KamikazeRound::Initialize() {
  ProjectileRound::Initialize();
  BattleRoundLooks::BindWeapon(*this, kWeaponId, false);
  BattleRoundLooks::InitialiseTrail(*this, "BazookaTrail");
  m_pFlightSound = BaseSound::Create(kLaunchSound, SoundMan::kBank_Misc, false, this);
}

void KamikazeRound::CleanUp() { ProjectileRound::CleanUp(); }

int32_t KamikazeRound::GraphicUpdate(uint32_t time) {
  ProjectileRound::GraphicUpdate(time);
  BattleRoundLooks::UpdateTrail(*this);
  return 0;
}

void KamikazeRound::CollisionEvent(CollidableEntity*, const XVector3&, const XVector3&,
                                   const RuvaCourseCatalogue::CollisionTypes*) {}

void KamikazeRound::ApplyImpulse(const XVector3&) {}

// ---- Flight -------------------------------------------------------------------

void KamikazeRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  ProjectileRound::ResetRound(time, start, bIgnore, bSub);
  // Follows the base reset, so these classes end up switched off whatever mask that reset leaves.
  DisableCollisions(kIgnoredClasses);
  if (Plob* pAttacker = KamikazeAttacker()) pAttacker->StartKamikazeSequence();
  if (IsSimulation()) return;
  BattleRoundLooks::InitialiseSideExplosion(m_ExplosionMesh.Get());
}

int32_t KamikazeRound::LogicUpdate(uint32_t time) {
  ProjectileRound::LogicUpdate(time);
  // The base step may just have ended the flight, and the radius, push and damage below come from
  // the weapon data.
  if (!IsInFlight() || IsSimulation() || !m_pWeaponData) return 16;
  const XVector3 p = GetPosition();
  const XVector3 q = GetPrevPosition();
  const float r = 0.5f + m_pWeaponData->m_round.fCollisionRadius;
  Plob* pAttacker = KamikazeAttacker();
  for (uint32_t i = 1; i <= 3; ++i) {
    // f runs through 1/3, 2/3 and 1: a step from x = 0 to x = 9 cuts at 3, 6 and 9. The centres
    // sit 1 above the path and at z = 0.
    const float f = (float)i / 3.0f;
    const XVector3 c = {q.x + (p.x - q.x) * f, q.y + (p.y - q.y) * f + 1.0f, 0.0f};
    if (ExplosionsService* pExplosions = ExplosionsService::Running())
      pExplosions->ApplyExplosionMask(c.x, c.y, r, false);
    // Bodies are sought only around the second sample, so one step cannot hurt the same body three
    // times.
    if (i != 2) continue;
    CollisionsService* pColl = CollisionsService::Running();
    if (!pColl) continue;
    uint32_t count = 0;
    CollidableEntity** ppFound = pColl->SphereCheck(c, r, pAttacker, count, 0);
    if (!ppFound || count == 0) continue;
    // The manager's list lasts only until its next query, which a blast or
    // a collected crate may make.
    CollidableEntity* ppBodies[CollisionMan::kMaxSphereHits];
    // Keeps the copy inside the local array.
    if (count > CollisionMan::kMaxSphereHits) count = CollisionMan::kMaxSphereHits;
    for (uint32_t k = 0; k < count; ++k) ppBodies[k] = ppFound[k];
    const float push = m_pWeaponData->m_round.fMaxPush;
    // Facing 1 throws towards +x; another facing, or no attacker, towards -x. A push of 100 gives
    // about (34, 94) or (-34, 94).
    const float s = pAttacker && pAttacker->m_eFacing == 1 ? 1.0f : -1.0f;
    const XVector3 impulse = {kPushCos * push * s, kPushSin * push, 0.0f};
    const int32_t damage = (int32_t)m_pWeaponData->m_round.fMaxDamage;
    for (uint32_t n = 0; n < count; ++n) {
      CollidableEntity* pBody = ppBodies[n];
      if (!pBody || pBody == this) continue;
      const uint32_t cls = pBody->GetCollisionClass();
      if (cls == kClassPlob) {
        // The collision class is only a number, so the real type is checked before the cast.
        if (!pBody->GetClass()->IsA(&Plob::c_class)) continue;
        Plob* pPlob = static_cast<Plob*>(pBody);
        if (pPlob->m_eState != Plob::Idle) continue;
        // The blast leaves the velocity to its caller: the push throws it.
        pPlob->SetVelocity(impulse, true);
        pPlob->BlastPlob(impulse, true);
        pPlob->AddPendingDamage(damage, false, false);
      } else if (cls == kClassCrate) {
        if (pAttacker) pAttacker->CollectCrate(pBody, true);
      } else {
        pBody->ApplyImpulse(impulse);
        pBody->AddPendingDamage(damage, false, false);
      }
    }
  }
  return 16;
}

void KamikazeRound::Explode() {
  if (Plob* pAttacker = KamikazeAttacker()) {
    // Read before the sequence ends, so the simulation records the health the creature had until
    // then: 70 hit points become 70 damage with no push.
    const int32_t health = pAttacker->m_iHitPoints;
    pAttacker->EndKamikazeSequence();
    if (IsSimulation() && m_pSimData) {
      m_pSimData->m_pExplosionBodies[0] = pAttacker;
      m_pSimData->m_vExplosionPushes[0] = XVector3{0.0f, 0.0f, 0.0f};
      m_pSimData->m_fExplosionDamages[0] = (float)health;
    }
  }
  ProjectileRound::Explode();
}
