/*
 * Lets callers that hold only base-type pointers reach the concrete battle objects. Methods given
 * an object test its class before casting; for a null or different object the getters answer from
 * BattleObjectsFallback, while the plain commands do nothing. The kamikaze, fire punch and blow
 * torch are not passed in but looked up in WeaponsService on each call, and the target cursor is
 * reached through TargetMan's instance pointer. An object therefore has to pass its checks anew on
 * every call.
 */
#include "battle/BattleObjectsService.h"

#include <cmath>

#include "battle/BlowTorchRound.h"
#include "battle/BunkerBusterRound.h"
#include "battle/ElectromagnetRound.h"
#include "battle/FirePunchRound.h"
#include "battle/Flame.h"
#include "battle/KamikazeRound.h"
#include "battle/MineRound.h"
#include "battle/SheepRound.h"
#include "battle/TargetMan.h"
#include "battle/TermiteRound.h"
#include "battle/TotemRound.h"
#include "battle/WeaponTarget.h"
#include "core/GameOptions.h"
#include "course/SentryGun.h"
#include "golf/Round.h"
#include "golf/WeaponsService.h"
#include "tasks/TaskMan.h"
#include "turns/TurnLogic.h"
#include "turns/TurnsService.h"

namespace {

// This and the helpers below turn both null and an object of another class into null, so callers
// have one pointer to test. The class test must come first, because static_cast checks nothing at
// run time.
Flame* AsFlame(CollidableEntity* p) {
  return p && p->GetClass()->IsA(&Flame::c_class) ? static_cast<Flame*>(p) : nullptr;
}

SentryGun* AsSentryGun(CollidableEntity* p) {
  return p && p->GetClass()->IsA(&SentryGun::c_class) ? static_cast<SentryGun*>(p) : nullptr;
}

WeaponTarget* AsWeaponTarget(CollidableEntity* p) {
  return p && p->GetClass()->IsA(&WeaponTarget::c_class) ? static_cast<WeaponTarget*>(p) : nullptr;
}

// The helpers from here on start from Round instead of CollidableEntity, matching the pointers
// their callers hold.
SheepRound* AsSheep(Round* p) {
  return p && p->GetClass()->IsA(&SheepRound::c_class) ? static_cast<SheepRound*>(p) : nullptr;
}

MineRound* AsMine(Round* p) {
  return p && p->GetClass()->IsA(&MineRound::c_class) ? static_cast<MineRound*>(p) : nullptr;
}

ElectromagnetRound* AsMagnet(Round* p) {
  return p && p->GetClass()->IsA(&ElectromagnetRound::c_class) ? static_cast<ElectromagnetRound*>(p) : nullptr;
}

}  // namespace

BattleObjectsService& BattleObjectsService::Instance() {
  // Built on the first call and the same object from then on.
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
  // Needs both conditions: a live flame in another state is in use but not yet burning.
  return p ? p->IsAlive() && p->GetState() == Flame::FLAME_SETTLED : BattleObjectsFallback::IsFlameBurning(pFlame);
}

void BattleObjectsService::CreateFlame(CollidableEntity* pFlame, const XVector3& point, const XVector3& velocity,
                                       int32_t kind) {
  // The point, velocity and kind go on unchecked; only the flame's class is tested here.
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

void BattleObjectsService::BlastFlame(CollidableEntity* pFlame, const XVector3& push) {
  Flame* p = AsFlame(pFlame);
  if (!p) return;
  XVector3 impulse = push;
  const float limit = GameOptions::GetFlameMaxSpeed();
  const float length = std::sqrt(push.x * push.x + push.y * push.y + push.z * push.z);
  // Same limit as in BattleExplosionNeighboursService::BlastFlame, so a change to one needs the
  // other. With a limit of 5, a push of (0, -8, 6) has length 10 and becomes (0, -4, 3).
  if (length > limit && length > 0.0f) {
    const float scale = limit / length;
    impulse = XVector3{push.x * scale, push.y * scale, push.z * scale};
  }
  p->BlastFlame(impulse);
}

bool BattleObjectsService::IsSentryGunActive(CollidableEntity* pGun) {
  const SentryGun* p = AsSentryGun(pGun);
  return p ? p->IsActive() : BattleObjectsFallback::IsSentryGunActive(pGun);
}

uint32_t BattleObjectsService::GetSentryGunResetTime(CollidableEntity* pGun) {
  const SentryGun* p = AsSentryGun(pGun);
  // The reset time asked for is the gun's placement time; the electromagnet's getter below answers
  // the same way.
  return p ? p->m_uPlacementTime : BattleObjectsFallback::GetSentryGunResetTime(pGun);
}

void BattleObjectsService::DeactivateSentryGun(CollidableEntity* pGun) {
  if (SentryGun* p = AsSentryGun(pGun)) p->Deactivate();
}

void BattleObjectsService::ResetSentryGun(CollidableEntity* pGun, uint32_t time, const XVector3& point,
                                          uint32_t facing) {
  if (SentryGun* p = AsSentryGun(pGun)) p->Reset(time, point, facing);
}

void BattleObjectsService::SetSentryGunAlliedGroup(CollidableEntity* pGun, int32_t group) {
  if (SentryGun* p = AsSentryGun(pGun)) p->SetAlliedGroupIndex(group, false);
}

bool BattleObjectsService::IsWeaponTargetActive(CollidableEntity* pTarget) {
  const WeaponTarget* p = AsWeaponTarget(pTarget);
  return p ? p->IsActive() : BattleObjectsFallback::IsWeaponTargetActive(pTarget);
}

uint32_t BattleObjectsService::GetWeaponTargetResetTime(CollidableEntity* pTarget) {
  const WeaponTarget* p = AsWeaponTarget(pTarget);
  return p ? p->m_uPlacedTime : BattleObjectsFallback::GetWeaponTargetResetTime(pTarget);
}

void BattleObjectsService::DeactivateWeaponTarget(CollidableEntity* pTarget) {
  if (WeaponTarget* p = AsWeaponTarget(pTarget)) p->Deactivate();
}

void BattleObjectsService::ResetWeaponTarget(CollidableEntity* pTarget, uint32_t time, const XVector3& point) {
  if (WeaponTarget* p = AsWeaponTarget(pTarget)) p->Reset(time, point);
}

uint32_t BattleObjectsService::GetMineResetTime(Round* pMine) {
  const MineRound* p = AsMine(pMine);
  return p ? p->m_uResetTime : BattleObjectsFallback::GetMineResetTime(pMine);
}

void BattleObjectsService::SetMinePlaced(Round* pMine) {
  if (MineRound* p = AsMine(pMine)) p->SetPlaced();
}

void BattleObjectsService::SetMineDud(Round* pMine, bool bDud) {
  if (MineRound* p = AsMine(pMine)) p->SetDud(bDud);
}

void BattleObjectsService::SetMineFlag(Round* pMine, bool bFlag) {
  // The neutral flag of this interface is the mine's instant setting.
  if (MineRound* p = AsMine(pMine)) p->SetInstant(bFlag);
}

uint32_t BattleObjectsService::GetElectromagnetResetTime(Round* pMagnet) {
  const ElectromagnetRound* p = AsMagnet(pMagnet);
  return p ? p->m_uPlacementTime : BattleObjectsFallback::GetElectromagnetResetTime(pMagnet);
}

uint32_t BattleObjectsService::GetElectromagnetMode(Round* pMagnet) {
  const ElectromagnetRound* p = AsMagnet(pMagnet);
  // The polarity is signed, so the cast would turn -1 into 4294967295; a caller that wants the
  // sign has to cast back.
  return p ? (uint32_t)p->m_iPolarity : BattleObjectsFallback::GetElectromagnetMode(pMagnet);
}

float BattleObjectsService::GetElectromagnetStrength(Round* pMagnet) {
  const ElectromagnetRound* p = AsMagnet(pMagnet);
  return p ? p->m_fStrength : BattleObjectsFallback::GetElectromagnetStrength(pMagnet);
}

bool BattleObjectsService::IsSuperSheepFlying(Round* pSheep) {
  if (!pSheep || !pSheep->GetClass()->IsA(&SheepRound::c_class))
    return BattleObjectsFallback::IsSuperSheepFlying(pSheep);
  const SheepRound* p = static_cast<SheepRound*>(pSheep);
  // A super sheep that is not flying, or a flying sheep that is not super, gives false.
  return p->IsSuper() && p->IsFlying();
}

void BattleObjectsService::EndTargeting() {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->EndTargeting();
}

void BattleObjectsService::StartTargeting() {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->StartTargeting(false);
}

bool BattleObjectsService::IsTargetCursorActive() {
  const TargetMan* p = TargetMan::c_pTheInstance;
  // A missing cursor object and an idle cursor both give false; HasTargetCursor tells them apart.
  return p && p->IsTargeting();
}

bool BattleObjectsService::HasTargetCursor() { return TargetMan::c_pTheInstance != nullptr; }

bool BattleObjectsService::GetTargetCursorPosition(XVector3& position) {
  const TargetMan* p = TargetMan::c_pTheInstance;
  // On false the caller's position keeps its old value, so the result must be checked before it is
  // used.
  if (!p) return false;
  position = p->m_vCursorPosition;
  return true;
}

void BattleObjectsService::SetTargetCursorPosition(const XVector3& position) {
  if (TargetMan* p = TargetMan::c_pTheInstance) p->m_vCursorPosition = position;
}

int32_t BattleObjectsService::ProcessTargetPad(const GamePad& pad) {
  TargetMan* p = TargetMan::c_pTheInstance;
  return p ? p->ProcessTargetInput(pad) : 0;
}

uint32_t BattleObjectsService::ProcessTargetCursorInput(uint32_t time, uint32_t mask, uint32_t player) {
  TargetMan* p = TargetMan::c_pTheInstance;
  TurnsService* pTurn = TurnsService::Running();
  // The three arguments matter only on this path. With a cursor that is targeting, the input comes
  // from the turn's virtual pad instead.
  if (!p || !pTurn || !p->IsTargeting()) return BattleObjectsFallback::ProcessTargetCursorInput(time, mask, player);
  const int32_t result = p->ProcessTargetInput(*pTurn->GetVirtualPad());
  // Asked after the input has been processed, so a persistent cursor still reacts to the pad; only
  // the returned value is replaced by 3.
  if (p->IsPersistent()) return 3;
  return (uint32_t)result;
}

KamikazeRound* BattleObjectsService::FlyingKamikaze() {
  WeaponsService* pMan = WeaponsService::Running();
  Round* p = pMan ? pMan->GetSingleRound(KamikazeRound::kWeaponId) : nullptr;
  // The weapon manager can hand out its round when no shot is under way, so being found is not
  // enough: only one in flight counts.
  if (!p || !p->GetClass()->IsA(&KamikazeRound::c_class) || !p->IsInFlight()) return nullptr;
  return static_cast<KamikazeRound*>(p);
}

bool BattleObjectsService::GetKamikazeRound(XVector3& position, float& angle) {
  const KamikazeRound* p = FlyingKamikaze();
  if (!p) return BattleObjectsFallback::GetKamikazeRound(position, angle);
  position = p->GetPosition();
  // The angle is the rotation about z, the axis perpendicular to the x and y in which the round
  // moves.
  angle = p->GetOrientation().z;
  return true;
}

void BattleObjectsService::StopKamikazeRound(const XVector3& position) {
  KamikazeRound* p = FlyingKamikaze();
  if (!p) return;
  // The round is placed and its velocity zeroed, but its flight is not ended here, so
  // FlyingKamikaze can still find it afterwards.
  p->SetPosition(position, true);
  p->SetVelocity(0.0f, 0.0f, false);
}

FirePunchRound* BattleObjectsService::PunchRound() {
  WeaponsService* pMan = WeaponsService::Running();
  Round* p = pMan ? pMan->GetSingleRound(FirePunchRound::kWeaponId) : nullptr;
  // Unlike FlyingKamikaze and BurningTorch, this does not ask for a round in flight, so ending the
  // punch and playing its hit sound also reach a round at rest.
  if (!p || !p->GetClass()->IsA(&FirePunchRound::c_class)) return nullptr;
  return static_cast<FirePunchRound*>(p);
}

void BattleObjectsService::EndFirePunch() {
  if (FirePunchRound* p = PunchRound()) p->EndFirePunch();
}

void BattleObjectsService::PlayFirePunchHitSound() {
  if (FirePunchRound* p = PunchRound()) p->PlayHitSound();
}

BlowTorchRound* BattleObjectsService::BurningTorch() {
  WeaponsService* pMan = WeaponsService::Running();
  Round* p = pMan ? pMan->GetSingleRound(BlowTorchRound::kWeaponId) : nullptr;
  // Outside a flight this gives null, which turns both torch commands below into no-ops.
  if (!p || !p->GetClass()->IsA(&BlowTorchRound::c_class) || !p->IsInFlight()) return nullptr;
  return static_cast<BlowTorchRound*>(p);
}

void BattleObjectsService::SetBlowTorchPosition(const XVector3& point) {
  if (BlowTorchRound* p = BurningTorch()) p->SetBlowTorchPosition(point);
}

void BattleObjectsService::EndBlowTorch() {
  if (BlowTorchRound* p = BurningTorch()) p->EndBlowTorch();
}

bool BattleObjectsService::GetActiveTotem(uint32_t slot, uint32_t& alliedGroup) {
  WeaponsService* pMan = WeaponsService::Running();
  // The slot is checked before it is narrowed to a byte; without that, slot 256 would wrap round
  // to totem 0.
  Round* p = pMan && slot < TotemRound::kNumTotems ? pMan->GetTotemRound((uint8_t)slot) : nullptr;
  if (!p || !p->GetClass()->IsA(&TotemRound::c_class) || !p->IsInFlight())
    return BattleObjectsFallback::GetActiveTotem(slot, alliedGroup);
  // The stored owner goes out unchanged, which is one above the alliance given to
  // SetTotemAlliance.
  alliedGroup = (uint32_t) static_cast<TotemRound*>(p)->m_iOwner;
  return true;
}

bool BattleObjectsService::ZapBattleRound(CollidableEntity* pObject, uint32_t collisionClass) {
  // A totem must match both the collision class and the object's class, while the mine and
  // electromagnet below are recognised by the object's class alone.
  if (collisionClass == TotemRound::kClassTotem && pObject && pObject->GetClass()->IsA(&TotemRound::c_class)) {
    TotemRound* p = static_cast<TotemRound*>(pObject);
    if (p->IsInFlight()) p->DetonateTotem();
    // True means the object was recognised, not that something happened: a totem out of flight is
    // left alone and still gives true. The two branches below follow the same rule.
    return true;
  }
  // Lightning sets a mine off and renews an electromagnet's strength.
  if (pObject && pObject->GetClass()->IsA(&MineRound::c_class)) {
    MineRound* p = static_cast<MineRound*>(pObject);
    if (p->IsInFlight()) p->DetonateMine(true);
    return true;
  }
  if (pObject && pObject->GetClass()->IsA(&ElectromagnetRound::c_class)) {
    ElectromagnetRound* p = static_cast<ElectromagnetRound*>(pObject);
    if (p->IsInFlight()) p->ResetStrength();
    return true;
  }
  return BattleObjectsFallback::ZapBattleRound(pObject, collisionClass);
}

void BattleObjectsService::PassFireButtonToRound(Round* pRound, bool bDown) {
  // Only the sheep takes the button here; for other rounds the press is dropped.
  if (SheepRound* p = AsSheep(pRound)) p->HandleFireButton(bDown);
}

void BattleObjectsService::SetRoundSuperFlag(Round* pRound, bool bSuper) {
  if (SheepRound* p = AsSheep(pRound)) {
    p->SetSuper(bSuper);
    // A round has one class, so once the sheep is served the bunker buster's test is not needed.
    return;
  }
  if (pRound && pRound->GetClass()->IsA(&BunkerBusterRound::c_class))
    static_cast<BunkerBusterRound*>(pRound)->SetSuper(bSuper);
}

bool BattleObjectsService::CanRoundFireAt(Round* pRound, const XVector3& point) {
  // The round only selects the rule: the termite's test is called on the class with the point
  // alone, so no state of this particular round enters into it.
  if (pRound && pRound->GetClass()->IsA(&TermiteRound::c_class)) return TermiteRound::CanFireHere(point);
  return BattleObjectsFallback::CanRoundFireAt(pRound, point);
}

void BattleObjectsService::DeploySentryGun(TaskObject* pGun, const XVector3& point, uint32_t facing,
                                           uint32_t alliance) {
  // The class is tested by hand because AsSentryGun takes a CollidableEntity and this method
  // receives a TaskObject.
  if (!pGun || !pGun->GetClass()->IsA(&SentryGun::c_class)) return;
  SentryGun* p = static_cast<SentryGun*>(pGun);
  // A suspended gun is activated before the reset, so Reset works on an active task.
  if (p->IsSuspended()) p->Activate();
  // The gun is stamped with the game clock, or with 0 when there is no task manager.
  p->Reset(TaskMan::c_pTheInstance ? TaskMan::c_pTheInstance->m_uGameClock : 0, point, facing);
  // Set after the reset, so the given group stands whatever Reset does to it.
  p->SetAlliedGroupIndex((int32_t)alliance, false);
}

void BattleObjectsService::SetTotemAlliance(Round* pRound, uint32_t alliance) {
  // The owner is stored one higher than the alliance: alliance 0 becomes 1 and alliance 3 becomes
  // 4.
  if (pRound && pRound->GetClass()->IsA(&TotemRound::c_class))
    static_cast<TotemRound*>(pRound)->m_iOwner = (int32_t)alliance + 1;
}
