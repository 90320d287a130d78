// The interface of every action: applies the action to a container, which
// runs the method bound to the container's class. Derived actions extend it
// with their own operations.
#pragma once

#include "XBase/IUnknown.h"

class IXActionDispatchTable;
class XContainer;

ZYM_DECLARE_GUID(IID_IXAction);

class IXAction : public IXTypedObject {
 public:
  // Start, the method for the container's class, Finish; the method's
  // result, or Start's when it is negative.
  virtual int32_t Apply(XContainer* pContainer) = 0;
  virtual int32_t Start(XContainer* pContainer) = 0;
  virtual int32_t Finish(XContainer* pContainer) = 0;
  // Sets or clears bit (bit AND 31) of the traversal mask; returns 0.
  virtual ZRESULT SetMaskBit(uint32_t bit, bool bOn) = 0;
  virtual bool GetMaskBit(uint32_t bit) = 0;
  // The action's own dispatch table (no reference added).
  virtual IXActionDispatchTable* GetDispatchTable() = 0;

 protected:
  ~IXAction() = default;
};
