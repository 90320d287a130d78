// XGraphFilter: an action that runs a chain of graph-filter actions over a
// graph, one after another, each with its Start, Apply and Finish. The
// first negative result ends the run. It has no methods of its own and
// keeps a filter context and an auto-clear flag for its callers.
#pragma once

#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXGraphFilter.h"

ZYM_DECLARE_CLASS(XGraphFilter);

class XGraphFilter : public IXGraphFilter, public XActionBase {
  ZYM_CLASS_EX(XGraphFilter, XActionClass);

 public:
  static constexpr unsigned kNotFound = 0xFFFFFFFFu;

  XGraphFilter() = default;

  // Runs every action in order over the container: Start, Apply, Finish.
  // Returns the first negative result, else 0.
  int32_t Apply(XContainer* pContainer) override;
  // Both do nothing and return 0.
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  // A null action is an invariant violation, and so is an index out of
  // range.
  ZRESULT AppendAction(IXGraphFilterAction* pAction) override;
  ZRESULT InsertAction(unsigned index, IXGraphFilterAction* pAction) override;
  ZRESULT RemoveAction(unsigned index) override;
  IXGraphFilterAction* GetAction(unsigned index) override;
  unsigned GetActionCount() override { return m_actions.GetCount(); }
  unsigned FindActionType(const char* pName) override;
  unsigned FindActionClsId(const _GUID& clsid) override;
  ZRESULT SetAutoClear(bool bAutoClear) override;
  bool GetAutoClear() override { return m_bAutoClear; }

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  ZymRefArray<IXGraphFilterAction> m_actions;
  bool m_bAutoClear = true;
};
