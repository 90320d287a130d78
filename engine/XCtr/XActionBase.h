// The state shared by every action: the action's class, the interior node
// a group method is working through, the method array of the current apply,
// the action's own dispatch table and the traversal mask. Per-class methods
// receive the action as an XActionBase.
#pragma once

#include "XBase/ZymObject.h"
#include "XBase/ZymPtr.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XCtr/XContainer.h"

class XActionBase : public Zym_IdObjectRootBase {
 public:
  // Creates the action's own dispatch table, whose parent becomes the action
  // class's table at its first use.
  XActionBase();
  ~XActionBase() override;
  XActionBase(const XActionBase&) = delete;
  XActionBase& operator=(const XActionBase&) = delete;

  // Runs the method bound to the container's class in the method array of
  // the current apply.
  int32_t Dispatch(XContainer* pContainer) { return m_pMethodArray[pContainer->GetContainerId()](this, pContainer); }

  // The action's class, recorded by each apply.
  ZymClass* m_pActionClass = nullptr;
  // The interior node whose core is being dispatched (set by group methods).
  XContainer* m_pParentNode = nullptr;
  // The method array in use, fetched from the dispatch table by each apply.
  ZymActionMethod* m_pMethodArray = nullptr;
  ZymPtr<IXActionDispatchTable> m_pDispatchTable;
  // Traversal mask bits, tested by traversal-mask nodes.
  uint32_t m_nMaskBits = 1;
};
