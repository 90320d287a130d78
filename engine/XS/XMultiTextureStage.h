// A list of texture stages; the graph actions visit all of them in order.
#pragma once

#include "XCtr/ZymArray.h"
#include "XS/XTextureStage.h"

ZYM_DECLARE_CLASS(XMultiTextureStage);

class XMultiTextureStage : public XContainer {
  ZYM_CONTAINER(XMultiTextureStage);

 public:
  explicit XMultiTextureStage(uint32_t id = c_class.GetId()) : XContainer(id) {}

  ZymMF<XTextureStage*>& GetTextureStages() { return m_TextureStages; }
  const ZymMF<XTextureStage*>& GetTextureStages() const { return m_TextureStages; }

 private:
  ZymMF<XTextureStage*> m_TextureStages;
};
