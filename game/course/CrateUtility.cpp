/*
 * Readies a crate of the utility kind: Initialize runs the shared crate start before SetUpKind
 * sets the kind and box, while stepping and clean-up defer to Crate.
 */
#include "course/CrateUtility.h"

#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(CrateUtility, XEntityClass, Crate, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6B2E7C43, 0x5D93,
                      0x4A18, 0x9C27, 0x3E81F4A6D904);
ZYM_INTERFACE_MAP(CrateUtility, ZYM_INTERFACE(IXSerializable));

int32_t CrateUtility::LogicUpdate(uint32_t time) {
  Crate::LogicUpdate(time);
  return 16;
}

void CrateUtility::Initialize() {
  Crate::Initialize();
  SetUpKind(kKindUtility, Crate::kCollisionClass, Crate::kHalfHeight);
}

void CrateUtility::CleanUp() { Crate::CleanUp(); }
