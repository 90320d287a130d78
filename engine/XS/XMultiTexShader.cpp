/*
 * Registers the two-layer shader's attribute array and two texture stage fields, and releases the
 * stages when the shader is destroyed.
 */
#include "XS/XMultiTexShader.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XMultiTexShader, XShader, XS, 0, 0x2ACCB1D3, 0x7864, 0x4B28, 0x84F8, 0x458F441BE900);
ZYM_CONTAINER_FIELDS(
    XMultiTexShader, ZYM_ARRAY_FIELD(Attributes, m_Attributes, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XAttribute),
    ZYM_FIELD(Layer1, m_pLayer1, XSFCtrDescriptor, 0x08, nullptr, GetLayer1, SetLayer1, &g_SubType_XTextureStage),
    ZYM_FIELD(Layer2, m_pLayer2, XSFCtrDescriptor, 0x08, nullptr, GetLayer2, SetLayer2, &g_SubType_XTextureStage));

XMultiTexShader::~XMultiTexShader() {
  // Each setter takes its own reference, so one stage used for both layers is correctly released
  // twice.
  if (m_pLayer1) m_pLayer1->Release();
  if (m_pLayer2) m_pLayer2->Release();
}

void XMultiTexShader::InvalidateRenderData() {}
