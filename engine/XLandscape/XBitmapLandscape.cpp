/*
 * Describes the bitmap landscape to the container system as a kind of XShape, with Width and
 * Height each tied to a member and its accessors.
 */
#include "XLandscape/XBitmapLandscape.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

ZYM_DEFINE_CONTAINER(XBitmapLandscape, XShape, XLandscape, 0, 0xA70BE9AD, 0x52DF, 0x4DF2, 0x9810, 0xA5D1AF98681D);
ZYM_CONTAINER_FIELDS(XBitmapLandscape,
                     ZYM_FIELD(Width, m_nWidth, XSFUint32Descriptor, 0x08, nullptr, GetWidth, SetWidth, 0),
                     ZYM_FIELD(Height, m_nHeight, XSFUint32Descriptor, 0x08, nullptr, GetHeight, SetHeight, 0));
