// A shader of render attributes and an ordered list of texture stages
// (stage i drives texture unit i). ReplaceAttributes keeps at most one
// attribute of a kind: resource descriptors and graph actions set an
// attribute through it. The graph actions visit the attributes in order and
// then the first texture stage only.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XAttribute.h"
#include "XS/XShader.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XSimpleShader);

// The sub-type of fields that reference a XSimpleShader.
ZYM_DECLARE_SUBTYPE(XSimpleShader);

class XSimpleShader : public XShader {
  ZYM_CONTAINER(XSimpleShader);

 public:
  explicit XSimpleShader(uint32_t id = c_class.GetId()) : XShader(id) {}

  void InvalidateRenderData() override;

  ZymMF<XTextureStage*>& GetTextureStages() { return m_TextureStages; }
  const ZymMF<XTextureStage*>& GetTextureStages() const { return m_TextureStages; }
  ZymMF<XAttribute*>& GetAttributes() { return m_Attributes; }
  const ZymMF<XAttribute*>& GetAttributes() const { return m_Attributes; }

  // Puts the attribute in place of the first attribute that is of its
  // class or of a class derived from it, and returns 1; appends it and
  // returns 0 when there is none. An attribute of a base class of the new
  // one's class is not replaced. The order of the others is kept.
  int ReplaceAttributes(XAttribute* pAttribute);
  // Puts the stage in place of the first texture stage, or appends it when
  // there is none.
  ZRESULT SetTextureStage(XTextureStage* pStage);

 private:
  ZymMF<XTextureStage*> m_TextureStages;
  ZymMF<XAttribute*> m_Attributes;
};
