/*
 * Registers the palette class and describes its entry format, index size and data bytes as fields.
 */
#include "XS/XPalette.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The names stand in the order of the enumeration's values, so position 1 is R8G8B8A8; a new
// format must take the same place in both lists.
ZYM_DEFINE_ENUM_SUBTYPE(PaletteFormat, "kPaletteFormat_R8G8B8X8", "kPaletteFormat_R8G8B8A8", "kPaletteFormat_R5G5B5",
                        "kPaletteFormat_R5G6B5", "kPaletteFormat_NgcRGB5A3", "kPaletteFormat_Count");

ZYM_DEFINE_CONTAINER(XPalette, XContainer, XS, 0, 0xEBFCFD09, 0x03F8, 0x4C35, 0xBB90, 0xC3F84946A947);
// The Format default repeats the member initialiser in the header.
ZYM_CONTAINER_FIELDS(
    XPalette, ZYM_FIELD(ApiHandle, m_nApiHandle, XSFUint32Descriptor, 0x0C, nullptr, GetApiHandle, SetApiHandle, 0),
    ZYM_FIELD(IndexSize, m_nIndexSize, XSFUint8Descriptor, 0x08, nullptr, GetIndexSize, SetIndexSize, 0),
    ZYM_FIELD(Flags, m_nFlags, XSFUint8Descriptor, 0x08, nullptr, GetFlags, SetFlags, 0),
    ZYM_FIELD(Format, m_eFormat, XSFEnumDescriptor, 0x08, nullptr, GetFormat, SetFormat, kPaletteFormat_R8G8B8A8,
              &g_SubType_PaletteFormat),
    ZYM_ARRAY_FIELD(Data, m_Data, XMFUint8Descriptor, 0x49, nullptr));
