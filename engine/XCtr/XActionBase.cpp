#include "XCtr/XActionBase.h"

#include "XCtr/XActionDispatchTable.h"

XActionBase::XActionBase() {
  XActionDispatchTable* pTable = ZymCreate<XActionDispatchTable>();
  ZYM_ASSERT(pTable != nullptr);
  m_pDispatchTable = pTable;
  pTable->SetOwnerAction(this);
}

XActionBase::~XActionBase() {
  // Someone else may still hold the table; it must not reach back to a
  // destroyed action.
  if (m_pDispatchTable) static_cast<XActionDispatchTable*>(m_pDispatchTable.Get())->SetOwnerAction(nullptr);
}
