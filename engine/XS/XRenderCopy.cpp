/*
 * Registers the render-copy shape and describes its target image, a counted reference that the
 * destructor gives back.
 */
#include "XS/XRenderCopy.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// Archives may only put images into Image.

ZYM_DEFINE_CONTAINER(XRenderCopy, XShape, XS, 0, 0xDB38E73B, 0x29E7, 0x4F11, 0x8C38, 0x8FAFEA88297A);
ZYM_CONTAINER_FIELDS(XRenderCopy, ZYM_FIELD(Image, m_pImage, XSFCtrDescriptor, 0x08, nullptr, GetImage, SetImage,
                                            &g_SubType_XImage));

// The member is a raw pointer, so the reference must be dropped here by hand.
XRenderCopy::~XRenderCopy() { SetImage(nullptr); }
