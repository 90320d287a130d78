// The interface of the graph filter: an action that runs a chain of
// graph-filter actions, one after another, over a graph.
#pragma once

#include "XS/IXGraphFilterAction.h"

ZYM_DECLARE_GUID(IID_IXGraphFilter);

class IXGraphFilter : public IXAction {
 public:
  // The context, kept with a counted reference. Returns 0.
  virtual ZRESULT SetContext(IXGraphFilterContext* pContext) = 0;
  virtual IXGraphFilterContext* GetContext() = 0;
  // Adds the action at the end of the chain. Returns 0.
  virtual ZRESULT AppendAction(IXGraphFilterAction* pAction) = 0;
  // Inserts the action before the index (at most the count). Returns 0.
  virtual ZRESULT InsertAction(unsigned index, IXGraphFilterAction* pAction) = 0;
  // Removes the action at the index (below the count). Returns 0.
  virtual ZRESULT RemoveAction(unsigned index) = 0;
  // The action at the index (below the count), no reference added.
  virtual IXGraphFilterAction* GetAction(unsigned index) = 0;
  virtual unsigned GetActionCount() = 0;
  // The index of the first action whose class name is the name (exact
  // letter case), or 0xFFFFFFFF.
  virtual unsigned FindActionType(const char* pName) = 0;
  // The index of the first action of the class with this GUID, or
  // 0xFFFFFFFF.
  virtual unsigned FindActionClsId(const _GUID& clsid) = 0;
  virtual ZRESULT SetAutoClear(bool bAutoClear) = 0;
  virtual bool GetAutoClear() = 0;

 protected:
  ~IXGraphFilter() = default;
};
