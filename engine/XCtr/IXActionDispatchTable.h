// The per-class dispatch table of an action: one method per container id,
// built from the action class's method rows, the parent table and the
// methods bound at run time.
#pragma once

#include "XBase/IUnknown.h"

class XActionBase;
class XContainer;

ZYM_DECLARE_GUID(IID_IXActionDispatchTable);

// A per-class method: runs the action on one container. A negative result
// stops the walk; 0 or more goes on.
typedef int32_t (*ZymActionMethod)(XActionBase* pAction, XContainer* pContainer);

namespace DispatchTable {

// Binding type of a binding byte (its bits 0 and 1). Bit 0: the binding
// serves this container class only; bit 1: strong, only a strong binding
// replaces it.
enum BindingTypeEnum : uint16_t {
  kBindingInherited = 0,
  kBindingClassOnly = 1,
  kBindingStrong = 2,
  kBindingStrongClassOnly = 3,
};

}  // namespace DispatchTable

class IXActionDispatchTable : public IXTypedObject {
 public:
  // Appends a run-time binding of a container class to a method; the table
  // is rebuilt at its next use.
  virtual ZRESULT BindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod, uint32_t bindingType) = 0;
  // Removes the first run-time binding of that class and method; 0x80004005
  // when there is none.
  virtual ZRESULT UnbindMethod(ZymClass* pContainerClass, ZymActionMethod pMethod) = 0;
  virtual ZRESULT SetParentTable(IXActionDispatchTable* pTable) = 0;
  virtual IXActionDispatchTable* GetParentTable() = 0;
  // The method array in use, one entry per container id.
  virtual ZymActionMethod* GetMethodTable() = 0;

 protected:
  ~IXActionDispatchTable() = default;
};
