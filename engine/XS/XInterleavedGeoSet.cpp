/*
 * Registers the interleaved geo-set: first the name lists of its enumerations, then the container
 * and its fields. The enumeration fields refer to those lists through their g_SubType objects, so
 * the lists come first. The fields together describe the layout of the records in VertexData, and
 * a reader needs the format, the offset and the stride to find a component.
 */
#include "XS/XInterleavedGeoSet.h"

#include "XCtr/XContainerFields.h"
#include "XS/XSUnit.h"

// The names carry no values here, so their order must follow the enumerators in the header, which
// count up from 0. kCoord3s_4fScale, for example, stands fourth and has the value 3. The same
// holds for the lists below.
ZYM_DEFINE_ENUM_SUBTYPE(CoordFormatEnum, "kCoordInvalid", "kCoord3f", "kCoord3s", "kCoord3s_4fScale",
                        "kCoord3s_1uScale");
ZYM_DEFINE_ENUM_SUBTYPE(NormalFormatEnum, "kNormalInvalid", "kNormal3f", "kNormal3s", "kNormal3s_1uScale", "kNormal3b",
                        "kNormal4f", "kNormal4b");
ZYM_DEFINE_ENUM_SUBTYPE(ColorFormatEnum, "kColorInvalid", "kColor4ub", "kColor4f", "kColor4444", "kConstColor");
ZYM_DEFINE_ENUM_SUBTYPE(TexCoordFormatEnum, "kTexCoordInvalid", "kTexCoordMulti", "kTexCoord2f", "kTexCoord3f",
                        "kTexCoord2s", "kTexCoord4s", "kTexCoord2b");
ZYM_DEFINE_ENUM_SUBTYPE(WeightFormatEnum, "kWeightInvalid", "kWeight", "kPaletteWeight");
// The first name is the default of the Type field; unlike the format lists, this one has no
// invalid entry.
ZYM_DEFINE_ENUM_SUBTYPE(InterleavedGeomEnum, "kIntGeoType_Normal", "kIntGeoType_Stripped", "kIntGeoType_Rectangles");

ZYM_DEFINE_CONTAINER(XInterleavedGeoSet, XGeoSet, XS, 0, 0xFDD2CCB5, 0x81ED, 0x46CB, 0xA189, 0xD97B46176C49);
// The defaults given here repeat the member initialisers in the class, so a change to one needs
// the same change to the other. Stride and the offsets are 8-bit, which limits a record to 255
// bytes. With Stride 16 and ColorOffset 12, the colour of vertex 2 starts at byte 2 * 16 + 12 =
// 44.
ZYM_CONTAINER_FIELDS(
    XInterleavedGeoSet,
    ZYM_FIELD(CoordFormat, m_eCoordFormat, XSFEnumDescriptor, 0x08, nullptr, GetCoordFormat, SetCoordFormat,
              kCoordInvalid, &g_SubType_CoordFormatEnum),
    ZYM_FIELD(NormalFormat, m_eNormalFormat, XSFEnumDescriptor, 0x08, nullptr, GetNormalFormat, SetNormalFormat,
              kNormalInvalid, &g_SubType_NormalFormatEnum),
    ZYM_FIELD(ColorFormat, m_eColorFormat, XSFEnumDescriptor, 0x08, nullptr, GetColorFormat, SetColorFormat,
              kColorInvalid, &g_SubType_ColorFormatEnum),
    ZYM_FIELD(TexCoordFormat, m_eTexCoordFormat, XSFEnumDescriptor, 0x08, nullptr, GetTexCoordFormat, SetTexCoordFormat,
              kTexCoordInvalid, &g_SubType_TexCoordFormatEnum),
    ZYM_FIELD(WeightFormat, m_eWeightFormat, XSFEnumDescriptor, 0x08, nullptr, GetWeightFormat, SetWeightFormat,
              kWeightInvalid, &g_SubType_WeightFormatEnum),
    ZYM_FIELD(Type, m_eType, XSFEnumDescriptor, 0x08, nullptr, GetType, SetType, kIntGeoType_Normal,
              &g_SubType_InterleavedGeomEnum),
    ZYM_FIELD(NumVertices, m_nNumVertices, XSFUint32Descriptor, 0x08, nullptr, GetNumVertices, SetNumVertices, 0),
    ZYM_ARRAY_FIELD(VertexData, m_VertexData, XMFUint8Descriptor, 0x09, nullptr),
    ZYM_FIELD(InternalVertexFormat, m_nInternalVertexFormat, XSFUint32Descriptor, 0x08, nullptr,
              GetInternalVertexFormat, SetInternalVertexFormat, 0),
    ZYM_FIELD(CoordScale, m_CoordScale, XSFCoord4fDescriptor, 0x08, nullptr, GetCoordScale, SetCoordScale),
    ZYM_FIELD(Stride, m_nStride, XSFUint8Descriptor, 0x08, nullptr, GetStride, SetStride, 0),
    ZYM_FIELD(TexCoordOffset, m_nTexCoordOffset, XSFUint8Descriptor, 0x08, nullptr, GetTexCoordOffset,
              SetTexCoordOffset, 0),
    ZYM_FIELD(ColorOffset, m_nColorOffset, XSFUint8Descriptor, 0x08, nullptr, GetColorOffset, SetColorOffset, 0),
    ZYM_FIELD(NormalOffset, m_nNormalOffset, XSFUint8Descriptor, 0x08, nullptr, GetNormalOffset, SetNormalOffset, 0),
    ZYM_FIELD(CoordOffset, m_nCoordOffset, XSFUint8Descriptor, 0x08, nullptr, GetCoordOffset, SetCoordOffset, 0));
