// The interface of the action that puts one render attribute into every
// simple shader of a graph.
#pragma once

#include "XCtr/IXAction.h"

class XAttribute;

ZYM_DECLARE_GUID(IID_IXSetShaderAttributeAction);

class IXSetShaderAttributeAction : public IXAction {
 public:
  // The attribute to put into the shaders; keeps a reference. Returns 0.
  virtual ZRESULT SetAttribute(XAttribute* pAttribute) = 0;

 protected:
  ~IXSetShaderAttributeAction() = default;
};
