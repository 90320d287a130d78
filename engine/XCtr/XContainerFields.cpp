#include "XCtr/XContainerFields.h"

ZRESULT ZymInitContainerFields(ZymClass* pClass, XContainerClass* pOwnClass,
                               std::initializer_list<ZymFieldRegistrationFn> fields) {
  // Each class's hook is given its own class object.
  ZYM_ASSERT(pClass == pOwnClass);
  // A hook that runs again registers the fields anew.
  pOwnClass->Cleanup();
  XContainerClass* pBase = pOwnClass->GetContainerBase();
  ZYM_ASSERT(!pBase || pBase->IsInitialized());
  uint32_t id = pBase ? pBase->GetEnumFieldCount() : 0;
  for (ZymFieldRegistrationFn fn : fields) fn(pOwnClass, id++);
  return XContainerClass::OnClassInit(pClass);
}
