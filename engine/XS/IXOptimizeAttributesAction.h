// The interface of the attribute optimiser: removes unwanted render
// attributes from simple shaders and replaces constant ones by the shared
// copies the scene resource manager keeps.
#pragma once

#include "XS/IXGraphFilterAction.h"

class IXDrawAction;
class XAttribute;

ZYM_DECLARE_GUID(IID_IXOptimizeAttributesAction);

class IXOptimizeAttributesAction : public IXGraphFilterAction {
 public:
  // With it on, every attribute reached is marked constant first. Returns 0.
  virtual ZRESULT SetMakeAllConstFlag(bool bOn) = 0;
  // Attributes of this class or a class derived from it are removed.
  // Returns 0.
  virtual ZRESULT AddPruneClass(const ZymClass* pClass) = 0;
  // Attributes equal to this one are removed. Null gives 0x80070057.
  virtual ZRESULT AddPruneInstance(XAttribute* pAttribute) = 0;
  // Kept only. Returns 0.
  virtual ZRESULT SetDrawAction(IXDrawAction* pDrawAction) = 0;

 protected:
  ~IXOptimizeAttributesAction() = default;
};
