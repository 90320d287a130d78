// The interface of the clone action: copies a container graph deeply or in
// part, keeping shared containers shared and cycles intact.
#pragma once

#include "XS/IXGraphFilterAction.h"

class XContainer;
class XContainerClass;

ZYM_DECLARE_GUID(IID_IXCloneAction);

// How much of a graph the clone action copies.
enum CloneScope : uint32_t {
  // Only the container the action is applied to.
  kCloneScopeRoot = 0,
  // Interior nodes and cores; every other container is shared.
  kCloneScopeNodes = 1,
  // Every container (this and any larger value).
  kCloneScopeAll = 2,
};

// Decides whether a container is copied: receives the container, whether
// the scope and exclusion classes copy it, and the caller's data; true
// copies it.
typedef bool (*ClonePredicateFn)(XContainer* pContainer, bool bIncluded, void* pData);

class IXCloneAction : public IXGraphFilterAction {
 public:
  virtual ZRESULT SetScope(CloneScope scope) = 0;
  virtual CloneScope GetScope() = 0;
  // The copy of the container last applied to (no reference added; the
  // action keeps one until its next apply).
  virtual XContainer* GetClone() = 0;
  // Containers of this class and of the classes derived from it are shared
  // rather than copied (in scopes other than 0). Returns 0.
  virtual ZRESULT AddExclusionClass(const XContainerClass* pClass) = 0;
  // The predicate (null for none) and the data passed to it. Returns 0.
  virtual ZRESULT SetPredicateFunction(ClonePredicateFn pPredicate, void* pData) = 0;
  // Forgets the exclusion classes. Returns 0.
  virtual ZRESULT Reset() = 0;

 protected:
  ~IXCloneAction() = default;
};
