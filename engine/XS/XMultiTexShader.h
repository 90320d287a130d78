// A shader of render attributes and two texture layers. The graph actions
// visit the attributes, then Layer1, then Layer2.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XAttribute.h"
#include "XS/XShader.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XMultiTexShader);

class XMultiTexShader : public XShader {
  ZYM_CONTAINER(XMultiTexShader);

 public:
  explicit XMultiTexShader(uint32_t id = c_class.GetId()) : XShader(id) {}
  ~XMultiTexShader() override;

  void InvalidateRenderData() override;

  ZymMF<XAttribute*>& GetAttributes() { return m_Attributes; }
  const ZymMF<XAttribute*>& GetAttributes() const { return m_Attributes; }
  // The setters add a reference to the new stage, then release the old one.
  XTextureStage* GetLayer1() const { return m_pLayer1; }
  void SetLayer1(XTextureStage* pStage) { ZymSet(m_pLayer1, pStage); }
  XTextureStage* GetLayer2() const { return m_pLayer2; }
  void SetLayer2(XTextureStage* pStage) { ZymSet(m_pLayer2, pStage); }

 private:
  ZymMF<XAttribute*> m_Attributes;
  XTextureStage* m_pLayer1 = nullptr;
  XTextureStage* m_pLayer2 = nullptr;
};
