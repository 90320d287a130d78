/*
 * Passes an explosion's effects on to flames and to the rope. Both methods check what they were
 * given or found and do nothing when it does not fit: a body that is not a Flame, no creature
 * manager, or a rope that is not hooked.
 */
#include "battle/BattleExplosionNeighboursService.h"

#include <cmath>

#include "battle/Flame.h"
#include "battle/NinjaRope.h"
#include "battle/NinjaRopeService.h"
#include "core/GameOptions.h"
#include "creatures/PlobMan.h"

BattleExplosionNeighboursService& BattleExplosionNeighboursService::Instance() {
  static BattleExplosionNeighboursService s_instance;
  return s_instance;
}

void BattleExplosionNeighboursService::BlastFlame(CollidableEntity* pFlame, const XVector3& push) {
  if (!pFlame || !pFlame->GetClass()->IsA(&Flame::c_class)) return;
  XVector3 impulse = push;
  const float limit = GameOptions::GetFlameMaxSpeed();
  const float length = std::sqrt(push.x * push.x + push.y * push.y + push.z * push.z);
  // Shortens the push but keeps its direction: with a limit of 10, a push of (12, 16, 0) has
  // length 20 and becomes (6, 8, 0). The test against zero keeps the division valid even if the
  // limit were negative.
  if (length > limit && length > 0.0f) {
    const float scale = limit / length;
    impulse = XVector3{push.x * scale, push.y * scale, push.z * scale};
  }
  static_cast<Flame*>(pFlame)->BlastFlame(impulse);
}

void BattleExplosionNeighboursService::CheckForRopeCut(const XVector3& centre, float radius) {
  PlobMan* pMan = PlobMan::c_pTheInstance;
  NinjaRope* pRope = pMan ? NinjaRopeService::AsRope(pMan->GetNinjaRope()) : nullptr;
  if (pRope && pRope->m_State == NinjaRope::kHooked) pRope->CheckForRopeCut(centre, radius);
}
