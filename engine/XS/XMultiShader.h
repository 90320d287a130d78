// A list of simple shaders. The graph actions visit only the first one.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XShader.h"
#include "XS/XSimpleShader.h"

ZYM_DECLARE_CLASS(XMultiShader);

class XMultiShader : public XShader {
  ZYM_CONTAINER(XMultiShader);

 public:
  explicit XMultiShader(uint32_t id = c_class.GetId()) : XShader(id) {}

  ZymMF<XSimpleShader*>& GetShaders() { return m_Shaders; }
  const ZymMF<XSimpleShader*>& GetShaders() const { return m_Shaders; }

 private:
  ZymMF<XSimpleShader*> m_Shaders;
};
