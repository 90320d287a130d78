/*
 * Passes explosion requests on to the running manager, reading ExplosionMan::c_pTheInstance afresh
 * on each call, so no pointer outlives the manager here. Without a manager the acting calls do
 * nothing, while the damage and push arithmetic is static and still answers.
 */
#include "creatures/ExplosionsService.h"

#include "creatures/ExplosionMan.h"
#include "golf/Round.h"

ExplosionsService& ExplosionsService::Instance() {
  static ExplosionsService s_instance;
  return s_instance;
}

ExplosionsService* ExplosionsService::Running() { return ExplosionMan::c_pTheInstance ? &Instance() : nullptr; }

void ExplosionsService::Explosion(const ExplosionData& data, Round* pRound) {
  if (ExplosionMan* pMan = ExplosionMan::c_pTheInstance) pMan->Explosion(&data, pRound);
}

void ExplosionsService::PlayExplosionSound() {
  if (ExplosionMan* pMan = ExplosionMan::c_pTheInstance) pMan->PlaySound();
}

float ExplosionsService::CalcExplosionDamage(const ExplosionData& data, const XVector3& point) {
  float damage = 0.0f;
  // The out value counts only when the call reports true; otherwise the answer is exactly zero,
  // whatever was written to it.
  return ExplosionMan::CalcExplosionDamage(point, &data, damage, 0) ? damage : 0.0f;
}

XVector3 ExplosionsService::CalcExplosionPush(const ExplosionData& data, const XVector3& point) {
  XVector3 push = {0.0f, 0.0f, 0.0f};
  return ExplosionMan::CalcExplosionPush(point, &data, push) ? push : XVector3{0.0f, 0.0f, 0.0f};
}

void ExplosionsService::ObjectExplosion(const ExplosionData& data, const CollidableEntity* pSource) {
  if (ExplosionMan* pMan = ExplosionMan::c_pTheInstance) pMan->Explosion(&data, pSource);
}

void ExplosionsService::ApplyExplosionMask(float x, float y, float radius, bool bBurn) {
  if (ExplosionMan* pMan = ExplosionMan::c_pTheInstance) pMan->ApplyExplosionMask(x, y, radius, bBurn);
}
