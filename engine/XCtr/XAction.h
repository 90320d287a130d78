// XAction: the base action. Applying an action to a container runs the
// method that the action's dispatch table holds for the container's class;
// methods walk on to further containers the same way. Derived actions keep
// the same first operations, run them through ZymActionApply and add method
// rows of their own (XCtr/XActionMethodEntry.h).
#pragma once

#include "XCtr/IXAction.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XCtr/XActionMethodEntry.h"

ZYM_DECLARE_CLASS(XAction);

class XAction : public IXAction, public XActionBase {
  ZYM_CLASS_EX(XAction, XActionClass);

 public:
  int32_t Apply(XContainer* pContainer) override;
  // Both return 0; derived actions override them.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }
};

// The method of every container class that nothing binds: returns 0.
int32_t ZymActionContinue(XActionBase* pAction, XContainer* pContainer);

// The common apply of every action class: records the class, fetches the
// method array, then Start (a negative result ends the apply at once), the
// method for the container's class and Finish; returns the method's result.
template <class T>
int32_t ZymActionApply(T* pAction, XContainer* pContainer) {
  ZYM_ASSERT(pContainer != nullptr);
  XActionBase* pBase = pAction;
  pBase->m_pActionClass = pAction->GetClass();
  pBase->m_pMethodArray = pAction->GetDispatchTable()->GetMethodTable();
  // A parent recorded by an earlier walk may be gone by now; a walk that
  // starts at a core must not reach back into it.
  pBase->m_pParentNode = nullptr;
  int32_t r = pAction->Start(pContainer);
  if (r < 0) return r;
  r = pBase->Dispatch(pContainer);
  pAction->Finish(pContainer);
  return r;
}
