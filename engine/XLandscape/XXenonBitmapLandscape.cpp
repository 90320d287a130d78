/*
 * Registers the container class on top of XBitmapLandscape and describes its two arrays of
 * container references, naming the element class of each: triangle strip sets and shaders.
 */
#include "XLandscape/XXenonBitmapLandscape.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

ZYM_DEFINE_CONTAINER(XXenonBitmapLandscape, XBitmapLandscape, XLandscape, 0, 0xC8FBFE3B, 0x2388, 0x4B8C, 0xA947,
                     0xAB150A1618CF);
ZYM_CONTAINER_FIELDS(XXenonBitmapLandscape,
                     ZYM_ARRAY_FIELD(GeometryChunks, m_GeometryChunks, XMFCtrDescriptor, 0x09, nullptr,
                                     &g_SubType_XTriangleStripSet),
                     ZYM_ARRAY_FIELD(ImageChunks, m_ImageChunks, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_XShader));
