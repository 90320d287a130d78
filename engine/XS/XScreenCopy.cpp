/*
 * Registers the stage with its Image field, and on destruction gives back the image reference that
 * SetImage took, if there is one.
 */
#include "XS/XScreenCopy.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

ZYM_DEFINE_CONTAINER(XScreenCopy, XTextureStage, XS, 0, 0x8D86D960, 0x1AE0, 0x4F3A, 0x99DA, 0x40DFC4166758);
ZYM_CONTAINER_FIELDS(XScreenCopy, ZYM_FIELD(Image, m_pImage, XSFCtrDescriptor, 0x08, nullptr, GetImage, SetImage,
                                            &g_SubType_XImage));

XScreenCopy::~XScreenCopy() {
  if (m_pImage) m_pImage->Release();
}
