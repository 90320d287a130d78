/*
 * Describes this platform's level container, derived from XBitmapLandscape, as two arrays of
 * contained objects; each field names the subtype its entries have, triangle strip sets or
 * shaders.
 */
#include "XLandscape/XPCBitmapLandscape.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

ZYM_DEFINE_CONTAINER(XPCBitmapLandscape, XBitmapLandscape, XLandscape, 0, 0xDF581461, 0xC236, 0x469C, 0xB2FE,
                     0x493B1E46043A);
ZYM_CONTAINER_FIELDS(XPCBitmapLandscape,
                     ZYM_ARRAY_FIELD(GeometryChunks, m_GeometryChunks, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_XTriangleStripSet),
                     ZYM_ARRAY_FIELD(ImageChunks, m_ImageChunks, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XShader));
