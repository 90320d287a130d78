#include "battle/DirectFireRound.h"

#include "base/PlobsVAZUnit.h"
#include "golf/Weapon.h"
#include "golf/WeaponMan.h"

ZYM_DEFINE_CLASS_FULL(DirectFireRound, XEntityClass, Round, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5D1E73A2, 0x41C8,
                      0x4E07, 0x9B3D, 0x6A20F1C47E58);
ZYM_INTERFACE_MAP(DirectFireRound, ZYM_INTERFACE(IXSerializable));

DirectFireRound::DirectFireRound() = default;
DirectFireRound::~DirectFireRound() = default;

void DirectFireRound::Initialize() { Round::Initialize(); }

void DirectFireRound::CleanUp() { Round::CleanUp(); }

void DirectFireRound::ResetRound(uint32_t time, XVector3& start, bool bIgnore, bool bSub) {
  Round::ResetRound(time, start, bIgnore, bSub);
  m_fGravityFactor = 0.0f;
  m_fWindFactor = 0.0f;
  SetVolumeActive(false);
  DisableCollisions(kNoCollisionMask);
}

int32_t DirectFireRound::LogicUpdate(uint32_t time) {
  Round::LogicUpdate(time);
  if (IsInFlight()) {
    WeaponMan* pMan = WeaponMan::c_pTheInstance;
    if (Weapon* pWeapon = pMan ? pMan->GetWeapon() : nullptr) SetPosition(pWeapon->GetPosition(), true);
  }
  return 16;
}

int32_t DirectFireRound::GraphicUpdate(uint32_t time) {
  Round::GraphicUpdate(time);
  return 0;
}

bool DirectFireRound::RunSimulation(uint32_t time) {
  LogicUpdate(time);
  return (m_uRoundFlags & kSimulationEnded) != 0;
}
