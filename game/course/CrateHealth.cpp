/*
 * Sets a pooled crate up as the health kind: the base initialisation runs first, then SetUpKind
 * applies the ordinary crate collision class and half-height.
 */
#include "course/CrateHealth.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(CrateHealth, XEntityClass, Crate, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C44, 0x5D93,
                      0x4A18, 0x9C27, 0x3E81F4A6D905);
ZYM_INTERFACE_MAP(CrateHealth, ZYM_INTERFACE(IXSerializable));

int32_t CrateHealth::LogicUpdate(uint32_t time) {
  Crate::LogicUpdate(time);
  return 16;
}

void CrateHealth::Initialize() {
  Crate::Initialize();
  SetUpKind(kKindHealth, Crate::kCollisionClass, Crate::kHalfHeight);
}

void CrateHealth::CleanUp() { Crate::CleanUp(); }
