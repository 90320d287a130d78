/*
 * Swaps the class factory as the one instance comes and goes: Install switches to the factory for
 * an existing instance, and the final release restores the initial one.
 */
#include "XBase/ZymSingletonClass.h"

#include "XBase/Vezed.h"

IUnknown* ZymSingletonClass::Install(Zym_IdObjectRootBase* pObject, ZymFactoryFn pExisting) {
  m_pTheInstance = pObject;
  RegisterInstance(pObject);
  IncrementLiveCount();
  // The object manager takes the first reference.
  ZymGetVezed()->RegisterSingleton(*GetGuid(), pObject->GetUnknown());
  SetFactory(pExisting);
  return _CreateInstance();
}

void ZymSingletonClass::_OnFinalRelease(Zym_IdObjectRootBase*) {
  m_pTheInstance = nullptr;
  SetFactory(m_pInitialFactory);
}
