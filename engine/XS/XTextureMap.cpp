/*
 * Registers XTextureMap with its one field, Texture, and drops the image reference on destruction.
 */
#include "XS/XTextureMap.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XTextureMap, XTextureStage, XS, 0, 0xEDE002E0, 0x1BD1, 0x4B80, 0x8A2E, 0xC2A042C58B1A);
ZYM_CONTAINER_FIELDS(XTextureMap, ZYM_FIELD(Texture, m_pTexture, XSFCtrDescriptor, 0x08, nullptr, GetTexture,
                                            SetTexture, &g_SubType_XImage));

XTextureMap::~XTextureMap() {
  // Balances the reference that SetTexture added.
  if (m_pTexture) m_pTexture->Release();
}
