/*
 * Readies a crate of the weapon kind: Initialize runs the shared crate start before SetUpKind sets
 * the kind and box, while stepping and clean-up defer to Crate.
 */
#include "course/CrateWeapon.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(CrateWeapon, XEntityClass, Crate, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C42, 0x5D93,
                      0x4A18, 0x9C27, 0x3E81F4A6D903);
ZYM_INTERFACE_MAP(CrateWeapon, ZYM_INTERFACE(IXSerializable));

int32_t CrateWeapon::LogicUpdate(uint32_t time) {
  Crate::LogicUpdate(time);
  return 16;
}

void CrateWeapon::Initialize() {
  Crate::Initialize();
  SetUpKind(kKindWeapon, Crate::kCollisionClass, Crate::kHalfHeight);
}

void CrateWeapon::CleanUp() { Crate::CleanUp(); }
