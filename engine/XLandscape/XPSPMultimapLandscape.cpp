/*
 * Registers the container class on top of XBitmapLandscape and describes its two arrays, 32-bit
 * and 16-bit words, to the container field system.
 */
#include "XLandscape/XPSPMultimapLandscape.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

ZYM_DEFINE_CONTAINER(XPSPMultimapLandscape, XBitmapLandscape, XLandscape, 0, 0x533F0F78, 0xFA94, 0x435C, 0xA0E1,
                     0xA06BFA3B80ED);
ZYM_CONTAINER_FIELDS(XPSPMultimapLandscape, ZYM_ARRAY_FIELD(Type, m_Type, XMFUint32Descriptor, 0x09, nullptr),
                     ZYM_ARRAY_FIELD(ImageData, m_ImageData, XMFUint16Descriptor, 0x09, nullptr));
