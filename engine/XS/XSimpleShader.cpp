#include "XS/XSimpleShader.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER_SUBTYPE(XSimpleShader);

ZYM_DEFINE_CONTAINER(XSimpleShader, XShader, XS, 0, 0x21BE2651, 0x4990, 0x41C0, 0xA528, 0xE1562E8F1FD0);
ZYM_CONTAINER_FIELDS(XSimpleShader,
                     ZYM_ARRAY_FIELD(TextureStages, m_TextureStages, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_XTextureStage),
                     ZYM_ARRAY_FIELD(Attributes, m_Attributes, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XAttribute));

void XSimpleShader::InvalidateRenderData() {}

int XSimpleShader::ReplaceAttributes(XAttribute* pAttribute) {
  ZYM_ASSERT(pAttribute != nullptr);
  ZymClass* pClass = pAttribute->GetClass();
  // Every array edit counts, this one too.
  ZymEditMF(m_Attributes.GetField(), sizeof(XContainer*), 0, kZymEditMF_Relative, nullptr);
  for (uint32_t i = 0; i < m_Attributes.GetCount(); ++i) {
    // An archive may leave an empty entry: it is of no kind.
    if (!m_Attributes[i]) continue;
    // The element's class chain, up to the root (whose base is itself).
    for (ZymClass* p = m_Attributes[i]->GetClass(); p; p = p->GetBase()) {
      if (p == pClass) {
        m_Attributes.Set(i, pAttribute);
        return 1;
      }
      if (p->GetBase() == p) break;
    }
  }
  m_Attributes.Append(pAttribute);
  return 0;
}

ZRESULT XSimpleShader::SetTextureStage(XTextureStage* pStage) {
  if (m_TextureStages.GetCount() != 0)
    m_TextureStages.Set(0, pStage);
  else
    m_TextureStages.Append(pStage);
  return ZYM_OK;
}
