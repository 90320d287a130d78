// XCloneAction: copies a container graph. Scope 0 copies only the root,
// scope 1 interior nodes and cores, scope 2 and more every container;
// exclusion classes and a caller's predicate narrow or widen the choice.
// Copies are made with XContainer::CreateClone and then have their
// container references redirected to the copies of what they referenced.
// Every copy is recorded against its source before its fields are walked,
// so shared containers stay shared (one copy) and references back to an
// ancestor reach the ancestor's copy. One method, bound to XContainer,
// serves every class: it walks the field descriptors.
#pragma once

#include <map>
#include <vector>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XCtr/XContainer.h"
#include "XS/IXCloneAction.h"

ZYM_DECLARE_CLASS(XCloneAction);

class XCloneAction : public IXCloneAction, public XActionBase {
  ZYM_CLASS_EX(XCloneAction, XActionClass);

 public:
  XCloneAction() = default;

  // Common action operations. Start sets the at-root flag; Finish forgets
  // the copies, so each apply copies afresh.
  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetContext(IXGraphFilterContext* pContext) override;
  IXGraphFilterContext* GetContext() override { return m_pContext.Get(); }
  ZRESULT SetScope(CloneScope scope) override;
  CloneScope GetScope() override { return m_eScope; }
  XContainer* GetClone() override { return m_pClone.Get(); }
  ZRESULT AddExclusionClass(const XContainerClass* pClass) override;
  ZRESULT SetPredicateFunction(ClonePredicateFn pPredicate, void* pData) override;
  ZRESULT Reset() override;

  // Whether the container is shared rather than copied; the first
  // container tested after Start is the root.
  bool IsExcluded(XContainer* pContainer);
  // The copy of a source container, or null.
  XContainer* FindPeer(XContainer* pSource) const;
  // Records the copy of a source container: 0, or 0x80004005 when the
  // source has a copy already.
  ZRESULT AddPeer(XContainer* pSource, XContainer* pCopy);
  // Makes the source's copy the clone: 1 when it existed already, else 0
  // after creating a shallow copy and recording it.
  int32_t CloneContainer(XContainer* pSource);

  // The clone pointer, as the method hands copies back to its callers.
  void SetCloneResult(XContainer* pClone) { m_pClone = pClone; }
  bool IsAtRoot() const { return m_bAtRoot; }
  void ClearAtRoot() { m_bAtRoot = false; }

 private:
  ZymPtr<IXGraphFilterContext> m_pContext;
  CloneScope m_eScope = kCloneScopeRoot;
  ZymPtr<XContainer> m_pClone;
  ClonePredicateFn m_pPredicate = nullptr;
  void* m_pPredicateData = nullptr;
  std::vector<const XContainerClass*> m_exclusionClasses;
  bool m_bAtRoot = true;
  // Source container -> its copy. The map keeps a reference to each copy
  // until Finish, so a recorded copy never dangles.
  std::map<XContainer*, ZymPtr<XContainer>> m_peers;
};

// The method of every container class: copies the container (unless it is
// excluded or copied already) and redirects the copy's references. The
// clone pointer holds the result.
int32_t ZymCloneContainer(XActionBase* pAction, XContainer* pContainer);
