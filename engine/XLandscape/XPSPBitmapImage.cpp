/*
 * Describes the tile image to the container system: Type goes through its accessors, while
 * ImageData is an array of 16-bit values.
 */
#include "XLandscape/XPSPBitmapImage.h"

#include "XCtr/XContainerFields.h"
#include "XLandscape/XLandscapeUnit.h"

ZYM_DEFINE_CONTAINER(XPSPBitmapImage, XContainer, XLandscape, 0, 0x9690B3BB, 0xB508, 0x416F, 0x9060, 0x07839DFC0854);
ZYM_CONTAINER_FIELDS(XPSPBitmapImage, ZYM_FIELD(Type, m_nType, XSFUint32Descriptor, 0x08, nullptr, GetType, SetType, 0),
                     ZYM_ARRAY_FIELD(ImageData, m_ImageData, XMFUint16Descriptor, 0x09, nullptr));
