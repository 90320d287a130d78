#include "battle/BattleObjectsService.h"

#include "battle/Flame.h"

namespace {

Flame* AsFlame(CollidableEntity* p) {
  return p && p->GetClass()->IsA(&Flame::c_class) ? static_cast<Flame*>(p) : nullptr;
}

}  // namespace

BattleObjectsService& BattleObjectsService::Instance() {
  static BattleObjectsService s_instance;
  return s_instance;
}

bool BattleObjectsService::IsFlameInUse(CollidableEntity* pFlame) {
  const Flame* p = AsFlame(pFlame);
  return p ? p->IsAlive() : BattleObjectsFallback::IsFlameInUse(pFlame);
}

uint32_t BattleObjectsService::GetFlameCreationTime(CollidableEntity* pFlame) {
  const Flame* p = AsFlame(pFlame);
  return p ? p->m_CreationTime : BattleObjectsFallback::GetFlameCreationTime(pFlame);
}

bool BattleObjectsService::IsFlameBurning(CollidableEntity* pFlame) {
  const Flame* p = AsFlame(pFlame);
  return p ? p->IsAlive() && p->GetState() == Flame::FLAME_SETTLED : BattleObjectsFallback::IsFlameBurning(pFlame);
}

void BattleObjectsService::CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity,
                                       int32_t kind) {
  if (Flame* p = AsFlame(pFlame)) p->CreateFlame(point, velocity, kind);
}

void BattleObjectsService::DestroyFlame(CollidableEntity* pFlame) {
  if (Flame* p = AsFlame(pFlame)) p->DestroyFlame();
}

void BattleObjectsService::StartBurningLand(CollidableEntity* pFlame) {
  if (Flame* p = AsFlame(pFlame)) p->StartBurningLand();
}

void BattleObjectsService::StopBurningLand(CollidableEntity* pFlame) {
  if (Flame* p = AsFlame(pFlame)) p->StopBurningLand();
}
