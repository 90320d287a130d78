/*
 * Describes the handheld level container, derived from XBitmapLandscape, with one array of tile
 * images.
 */
#include "XLandscape/XPSPBitmapLandscape.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

// Has to precede the field table, which takes the address of this subtype.
ZYM_DEFINE_CONTAINER_SUBTYPE(XPSPBitmapImage);

ZYM_DEFINE_CONTAINER(XPSPBitmapLandscape, XBitmapLandscape, XLandscape, 0, 0xB5200D44, 0xE5F9, 0x4F9A, 0x8D69,
                     0x054718E1D05A);
ZYM_CONTAINER_FIELDS(XPSPBitmapLandscape, ZYM_ARRAY_FIELD(ImageChunks, m_ImageChunks, XMFCtrDescriptor, 0x09, nullptr,
                                                          &g_SubType_XPSPBitmapImage));
