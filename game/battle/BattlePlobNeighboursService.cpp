/*
 * Serves calls about battle rounds by looking each one up in its manager at the moment of the
 * call, so no round pointer is kept between calls. Three private finders fetch a single round from
 * WeaponMan and hand it on only if its class fits; two of them also want it in flight. Where
 * nothing qualifies, the queries with an out parameter and the lightning handler go to the base
 * service, while the plain commands do nothing.
 */
#include "battle/BattlePlobNeighboursService.h"

#include "battle/BlowTorchRound.h"
#include "battle/ElectromagnetRound.h"
#include "battle/FirePunchRound.h"
#include "battle/KamikazeRound.h"
#include "battle/MineRound.h"
#include "battle/TargetMan.h"
#include "battle/TotemRound.h"
#include "golf/WeaponMan.h"

// Built on the first call, so a caller running during static initialisation still gets a complete
// object.
BattlePlobNeighboursService& BattlePlobNeighboursService::Instance() {
  static BattlePlobNeighboursService s_instance;
  return s_instance;
}

void BattlePlobNeighboursService::EndTargeting() {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->EndTargeting();
}

KamikazeRound* BattlePlobNeighboursService::FlyingKamikaze() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  Round* p = pMan ? pMan->GetSingleRound(KamikazeRound::kWeaponId) : nullptr;
  // The class test has to precede the cast below: static_cast checks nothing at run time, and a
  // round of another class would be read with the wrong layout.
  if (!p || !p->GetClass()->IsA(&KamikazeRound::c_class) || !p->IsInFlight()) return nullptr;
  return static_cast<KamikazeRound*>(p);
}

bool BattlePlobNeighboursService::GetKamikazeRound(XVector3& position, float& angle) {
  const KamikazeRound* p = FlyingKamikaze();
  if (!p) return CoursePlobNeighboursService::GetKamikazeRound(position, angle);
  position = p->GetPosition();
  angle = p->GetOrientation().z;
  return true;
}

void BattlePlobNeighboursService::StopKamikazeRound(const XVector3& position) {
  KamikazeRound* p = FlyingKamikaze();
  if (!p) return;
  p->SetPosition(position, true);
  p->SetVelocity(0.0f, 0.0f, false);
}

// Unlike the other two finders it does not ask for flight, so a punch round that is not flying
// still receives the end and the hit sound.
FirePunchRound* BattlePlobNeighboursService::PunchRound() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  Round* p = pMan ? pMan->GetSingleRound(FirePunchRound::kWeaponId) : nullptr;
  if (!p || !p->GetClass()->IsA(&FirePunchRound::c_class)) return nullptr;
  return static_cast<FirePunchRound*>(p);
}

void BattlePlobNeighboursService::EndFirePunch() {
  if (FirePunchRound* p = PunchRound()) p->EndFirePunch();
}

void BattlePlobNeighboursService::PlayFirePunchHitSound() {
  if (FirePunchRound* p = PunchRound()) p->PlayHitSound();
}

BlowTorchRound* BattlePlobNeighboursService::BurningTorch() {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  Round* p = pMan ? pMan->GetSingleRound(BlowTorchRound::kWeaponId) : nullptr;
  if (!p || !p->GetClass()->IsA(&BlowTorchRound::c_class) || !p->IsInFlight()) return nullptr;
  return static_cast<BlowTorchRound*>(p);
}

void BattlePlobNeighboursService::SetBlowTorchPosition(const XVector3& point) {
  if (BlowTorchRound* p = BurningTorch()) p->SetBlowTorchPosition(point);
}

void BattlePlobNeighboursService::EndBlowTorch() {
  if (BlowTorchRound* p = BurningTorch()) p->EndBlowTorch();
}

bool BattlePlobNeighboursService::GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) {
  WeaponMan* pMan = WeaponMan::c_pTheInstance;
  // The slot is compared at its full width before it is narrowed to 8 bits; slot 256 would
  // otherwise turn into 0 and ask for the wrong totem. A slot out of range leaves p null and takes
  // the base answer.
  Round* p = pMan && slot < TotemRound::kNumTotems ? pMan->GetTotemRound((uint8_t)slot) : nullptr;
  if (!p || !p->GetClass()->IsA(&TotemRound::c_class) || !p->IsInFlight())
    return CoursePlobNeighboursService::GetActiveTotem(slot, alliedGroup);
  // Written only once a totem in flight is found; on the other path the out parameter is left to
  // the base service.
  alliedGroup = (uint32_t) static_cast<TotemRound*>(p)->m_iOwner;
  return true;
}

void BattlePlobNeighboursService::ZapBattleObject(CollidableEntity* pObject, uint32_t collisionClass,
                                                  uint32_t strikerAlliedGroup) {
  // Both the collision class and the object's own class must fit; a totem reported under another
  // collision class goes on to the tests below.
  if (collisionClass == TotemRound::kClassTotem && pObject && pObject->GetClass()->IsA(&TotemRound::c_class)) {
    TotemRound* p = static_cast<TotemRound*>(pObject);
    if (p->IsInFlight()) p->DetonateTotem();
    return;
  }
  // Lightning sets a mine off and renews an electromagnet's strength.
  if (pObject && pObject->GetClass()->IsA(&MineRound::c_class)) {
    MineRound* p = static_cast<MineRound*>(pObject);
    // A mine that is not in flight is left as it is, yet the call still ends here, so the base
    // service does not handle it a second time. The totem and the electromagnet follow the same
    // rule.
    if (p->IsInFlight()) p->DetonateMine(true);
    return;
  }
  if (pObject && pObject->GetClass()->IsA(&ElectromagnetRound::c_class)) {
    ElectromagnetRound* p = static_cast<ElectromagnetRound*>(pObject);
    if (p->IsInFlight()) p->ResetStrength();
    return;
  }
  CoursePlobNeighboursService::ZapBattleObject(pObject, collisionClass, strikerAlliedGroup);
}
