// XSetShaderAttributeAction: puts one render attribute into every simple
// shader of a graph, in place of the shader's first attribute of the same
// class or of a class derived from it, or appended when there is none. The
// shaders' texture stages are not visited; everything else is walked by the
// standard methods.
#pragma once

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XCtr/XActionClass.h"
#include "XS/IXSetShaderAttributeAction.h"
#include "XS/XAttribute.h"

ZYM_DECLARE_CLASS(XSetShaderAttributeAction);

class XSetShaderAttributeAction : public IXSetShaderAttributeAction, public XActionBase {
  ZYM_CLASS_EX(XSetShaderAttributeAction, XActionClass);

 public:
  XSetShaderAttributeAction() = default;

  int32_t Apply(XContainer* pContainer) override;
  int32_t Start(XContainer* pContainer) override;
  int32_t Finish(XContainer* pContainer) override;
  ZRESULT SetMaskBit(uint32_t bit, bool bOn) override;
  bool GetMaskBit(uint32_t bit) override;
  IXActionDispatchTable* GetDispatchTable() override { return m_pDispatchTable.Get(); }

  ZRESULT SetAttribute(XAttribute* pAttribute) override;
  XAttribute* GetAttribute() const { return m_pAttribute.Get(); }

 private:
  ZymPtr<XAttribute> m_pAttribute;
};

// The method of the action for simple shaders (and the classes derived from
// them); an attribute must have been set.
int32_t ZymSetShaderAttributeSimpleShader(XActionBase* pAction, XContainer* pContainer);
