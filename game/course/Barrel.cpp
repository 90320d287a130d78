/*
 * Runs the crate life cycle unchanged, except that the barrel kind, collision class 16 and
 * half-height 3.2 are applied once the crate's own set-up has finished.
 */
#include "course/Barrel.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(Barrel, XEntityClass, Crate, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C45, 0x5D93, 0x4A18,
                      0x9C27, 0x3E81F4A6D906);
ZYM_INTERFACE_MAP(Barrel, ZYM_INTERFACE(IXSerializable));

int32_t Barrel::LogicUpdate(uint32_t time) {
  Crate::LogicUpdate(time);
  return 16;
}

void Barrel::Initialize() {
  Crate::Initialize();
  SetUpKind(kKindBarrel, Barrel::kCollisionClass, Barrel::kHalfHeight);
}

void Barrel::CleanUp() { Crate::CleanUp(); }
