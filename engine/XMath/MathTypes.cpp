/*
 * Builds the static descriptions through which the math values are handled as lists of named
 * components. Each type joins three things: a GUID, a component list giving name, byte offset and
 * element type, and one ZYM_DEFINE_MATH_TYPE_ line giving size, alignment and count. The macro
 * stores these in c_typeinfodata and creates c_class, whose constructor takes that data's address.
 * The count decides how far into a shared list a type reaches, so size, count and offsets have to
 * be changed together.
 */
#include "XMath/MathTypes.h"

#include "XBase/PrimitiveTypeInfo.h"
#include "XMath/XMathUnit.h"

namespace XMath {

// The macro below pastes GUID_ onto the type name, so each GUID here needs exactly the name used
// in its type's definition. Types with identical layouts, such as Coord3f, Normal3f and Vector3f,
// have GUIDs of their own and so stay distinct.
ZYM_DEFINE_GUID(GUID_Color1f, 0x836EEFD9, 0x3708, 0x449C, 0x99BC, 0xDED21CCD3BCB);
ZYM_DEFINE_GUID(GUID_Color2f, 0xFAAFD311, 0x829A, 0x476F, 0x8C34, 0x291C552729EA);
ZYM_DEFINE_GUID(GUID_Color3f, 0x0D3B85DB, 0x9126, 0x4770, 0xBED4, 0x3E1AD6BF8CA9);
ZYM_DEFINE_GUID(GUID_Color4f, 0x7ABBE729, 0x254D, 0x4016, 0x9909, 0x1EB3B88D8564);
ZYM_DEFINE_GUID(GUID_Color1ub, 0x945180E7, 0x950F, 0x42B1, 0xBD7D, 0x0A6F0A3BC8FC);
ZYM_DEFINE_GUID(GUID_Color2ub, 0x11798284, 0x6FE2, 0x4BC6, 0x8B6B, 0x50879F979C86);
ZYM_DEFINE_GUID(GUID_Color3ub, 0xE51479B1, 0x0A90, 0x4303, 0x8A83, 0x5E20D524A584);
ZYM_DEFINE_GUID(GUID_Color4ub, 0xE80744CE, 0x6D8C, 0x4DEA, 0xAE78, 0x4036949A7540);
ZYM_DEFINE_GUID(GUID_Color4444, 0x6E543405, 0xBE6B, 0x42C5, 0x9560, 0xB0E449572EDB);
ZYM_DEFINE_GUID(GUID_Color1555, 0x5D846427, 0x5DDD, 0x4311, 0xB3DD, 0xC6AFB825272E);
ZYM_DEFINE_GUID(GUID_Coord1f, 0xFB1DACBC, 0x50DB, 0x48AF, 0x9B8E, 0x5036250EAD09);
ZYM_DEFINE_GUID(GUID_Coord2f, 0xDA3F96C4, 0x7AA8, 0x4A24, 0xB332, 0xB581AD1C960B);
ZYM_DEFINE_GUID(GUID_Coord3f, 0xACDD9BC9, 0x2E51, 0x4CD3, 0x8C48, 0x1E8CD81D14EE);
ZYM_DEFINE_GUID(GUID_Coord4f, 0xC07A4FF7, 0x87EB, 0x43F7, 0x9713, 0xF3ED3566CF85);
ZYM_DEFINE_GUID(GUID_Coord1s, 0x427D4212, 0xC057, 0x4137, 0x8F66, 0x46BFA5099C28);
ZYM_DEFINE_GUID(GUID_Coord2s, 0xB425D161, 0x1E7F, 0x48C9, 0x9D97, 0xE3A0F03417EC);
ZYM_DEFINE_GUID(GUID_Coord3s, 0xEB62C2B1, 0xA9D6, 0x4EF5, 0xB807, 0x1A75DF63EAA3);
ZYM_DEFINE_GUID(GUID_Coord4s, 0xE0DB7E6E, 0x3046, 0x4C91, 0x8013, 0x6AE63B23D63D);
ZYM_DEFINE_GUID(GUID_Coord1b, 0x233201BC, 0x3A50, 0x4251, 0x95B2, 0xE0EE84AA7687);
ZYM_DEFINE_GUID(GUID_Coord2b, 0x3A52EFB7, 0x342D, 0x4BED, 0xAB40, 0xE29EC119D8D4);
ZYM_DEFINE_GUID(GUID_Coord3b, 0x7837054B, 0x697B, 0x437F, 0xABDA, 0xBBC66898DA34);
ZYM_DEFINE_GUID(GUID_Coord4b, 0x3887794C, 0xF65F, 0x4B2C, 0x99B6, 0xD9E936B3940E);
ZYM_DEFINE_GUID(GUID_Normal2f, 0x9D8DA413, 0xC637, 0x4068, 0xB6BE, 0x31431AB1D80D);
ZYM_DEFINE_GUID(GUID_Normal3f, 0x2609A060, 0x08FB, 0x47F5, 0x8BF5, 0xDB54F6E13168);
ZYM_DEFINE_GUID(GUID_Normal4f, 0xC66E22DC, 0x31D1, 0x4885, 0x905A, 0x16E90D6718A1);
ZYM_DEFINE_GUID(GUID_Vector2f, 0x467C812C, 0x340D, 0x419D, 0xB866, 0x9E5954F2EDDB);
ZYM_DEFINE_GUID(GUID_Vector3f, 0x54B3B4E9, 0xD92A, 0x46B7, 0x9E68, 0x2329F4EBBDF8);
ZYM_DEFINE_GUID(GUID_Vector4f, 0x78B539A1, 0x9AC9, 0x4C43, 0xA418, 0x95DF833B3D78);
ZYM_DEFINE_GUID(GUID_Normal2s, 0x9F37E25F, 0x4721, 0x4C27, 0xA4AF, 0x700D328A562C);
ZYM_DEFINE_GUID(GUID_Normal3s, 0x229FD185, 0xDC9F, 0x46A7, 0x8D5E, 0xA2D9DEDBFB1D);
ZYM_DEFINE_GUID(GUID_Normal4s, 0x8124A9D6, 0xA293, 0x4772, 0x972E, 0xDA25A2796186);
ZYM_DEFINE_GUID(GUID_Vector2s, 0x4A2DF975, 0xAEBF, 0x4497, 0x8FDC, 0x760BC7BAABB8);
ZYM_DEFINE_GUID(GUID_Vector3s, 0x27060F5A, 0x02E5, 0x4297, 0x9CC7, 0xDFA2464B00E0);
ZYM_DEFINE_GUID(GUID_Vector4s, 0xFD277F2D, 0xF191, 0x4BAB, 0x8C89, 0x978F44BB2AAD);
ZYM_DEFINE_GUID(GUID_Normal2b, 0x0151A869, 0xC480, 0x4825, 0xADA6, 0x285DA2CA917A);
ZYM_DEFINE_GUID(GUID_Normal3b, 0xEB18A8B7, 0x881F, 0x4F57, 0x8525, 0xA7B01989169F);
ZYM_DEFINE_GUID(GUID_Normal4b, 0xB73A281D, 0x2118, 0x46DA, 0xB2DF, 0xE56E91BEBE01);
ZYM_DEFINE_GUID(GUID_Vector2b, 0xEC3A3F4B, 0xC8E5, 0x4971, 0x832A, 0x622CC0CFB663);
ZYM_DEFINE_GUID(GUID_Vector3b, 0x5A86AAA7, 0x8D89, 0x4803, 0xADC8, 0x1E6E9DEEC8D3);
ZYM_DEFINE_GUID(GUID_Vector4b, 0xF3B78360, 0x0729, 0x4590, 0xBF10, 0x0BD84B587784);
ZYM_DEFINE_GUID(GUID_Matrix3f, 0x96CE87DE, 0xD470, 0x4593, 0x8830, 0x971539D8DA6F);
ZYM_DEFINE_GUID(GUID_Matrix43f, 0x54C9EAF2, 0x228E, 0x49A3, 0xA474, 0x66758DB0C347);
ZYM_DEFINE_GUID(GUID_Matrix4f, 0x996D67AF, 0xBD9B, 0x4DC4, 0xB63F, 0x6F8AB7A34FFC);
ZYM_DEFINE_GUID(GUID_BoundSphere, 0xFA4F2070, 0x02CA, 0x4A59, 0xAB6E, 0x0369173F9655);
ZYM_DEFINE_GUID(GUID_BoundBox, 0x82982969, 0x42F7, 0x4C1E, 0x8A9C, 0x6355B06AAF63);
ZYM_DEFINE_GUID(GUID_Frustum, 0x3ABE75B4, 0xA56E, 0x42D7, 0xA954, 0x9C5654C0E71C);
ZYM_DEFINE_GUID(GUID_Ray, 0x590844A8, 0x563A, 0x48DE, 0x9F08, 0xC20DEF37EA77);
ZYM_DEFINE_GUID(GUID_Quat, 0x57EA1E82, 0xD76C, 0x4CD1, 0x8021, 0x77A1506994B7);

namespace {

using XBase::BooleanTypeInfo;
using XBase::Float32TypeInfo;
using XBase::Int16TypeInfo;
using XBase::Int8TypeInfo;
using XBase::Uint16TypeInfo;
using XBase::Uint8TypeInfo;

// The shared component lists; each type uses its first entries.
const ValueTypeFieldData l_ColorFloatFields[] = {{"r", 0, 0, &Float32TypeInfo::c_class},
                                                 {"g", 0, 4, &Float32TypeInfo::c_class},
                                                 {"b", 0, 8, &Float32TypeInfo::c_class},
                                                 {"a", 0, 12, &Float32TypeInfo::c_class}};
// Offsets advance by one byte, so r, g, b, a lie in the memory order of XColor4ub; reordering this
// list would relabel the channels.
const ValueTypeFieldData l_ColorByteFields[] = {{"r", 0, 0, &Uint8TypeInfo::c_class},
                                                {"g", 0, 1, &Uint8TypeInfo::c_class},
                                                {"b", 0, 2, &Uint8TypeInfo::c_class},
                                                {"a", 0, 3, &Uint8TypeInfo::c_class}};
// The 16-bit word is described as one component; the channels inside it are not visible through
// this list.
const ValueTypeFieldData l_PackedColorFields[] = {{"color", 0, 0, &Uint16TypeInfo::c_class}};
// Coordinates, normals, vectors and the quaternion all point here, so an edit changes the
// description of all those float types at once.
const ValueTypeFieldData l_FloatFields[] = {{"x", 0, 0, &Float32TypeInfo::c_class},
                                            {"y", 0, 4, &Float32TypeInfo::c_class},
                                            {"z", 0, 8, &Float32TypeInfo::c_class},
                                            {"w", 0, 12, &Float32TypeInfo::c_class}};
// Offsets step by two bytes: a three-component type ends after z at 4 + 2, which is its size of 6.
const ValueTypeFieldData l_ShortFields[] = {{"x", 0, 0, &Int16TypeInfo::c_class},
                                            {"y", 0, 2, &Int16TypeInfo::c_class},
                                            {"z", 0, 4, &Int16TypeInfo::c_class},
                                            {"w", 0, 6, &Int16TypeInfo::c_class}};
// Signed bytes, unlike the colour list above, so a stored 0xFF reads as -1 here and as 255 there.
const ValueTypeFieldData l_ByteFields[] = {{"x", 0, 0, &Int8TypeInfo::c_class},
                                           {"y", 0, 1, &Int8TypeInfo::c_class},
                                           {"z", 0, 2, &Int8TypeInfo::c_class},
                                           {"w", 0, 3, &Int8TypeInfo::c_class}};
// Rows are packed three floats wide: m21 follows m13 at offset 12. The first nine entries
// therefore form a complete 3x3 matrix, and the fourth row, m41 to m43, follows without moving
// them.
const ValueTypeFieldData l_Matrix3Fields[] = {
    {"m11", 0, 0, &Float32TypeInfo::c_class},  {"m12", 0, 4, &Float32TypeInfo::c_class},
    {"m13", 0, 8, &Float32TypeInfo::c_class},  {"m21", 0, 12, &Float32TypeInfo::c_class},
    {"m22", 0, 16, &Float32TypeInfo::c_class}, {"m23", 0, 20, &Float32TypeInfo::c_class},
    {"m31", 0, 24, &Float32TypeInfo::c_class}, {"m32", 0, 28, &Float32TypeInfo::c_class},
    {"m33", 0, 32, &Float32TypeInfo::c_class}, {"m41", 0, 36, &Float32TypeInfo::c_class},
    {"m42", 0, 40, &Float32TypeInfo::c_class}, {"m43", 0, 44, &Float32TypeInfo::c_class}};
// A separate list is needed because the fourth column shifts each later row: m21 is at offset 16
// here, not 12. Row r, column c lies at ((r - 1) * 4 + (c - 1)) * 4, so m43 gives (12 + 2) * 4 =
// 56.
const ValueTypeFieldData l_Matrix4Fields[] = {
    {"m11", 0, 0, &Float32TypeInfo::c_class},  {"m12", 0, 4, &Float32TypeInfo::c_class},
    {"m13", 0, 8, &Float32TypeInfo::c_class},  {"m14", 0, 12, &Float32TypeInfo::c_class},
    {"m21", 0, 16, &Float32TypeInfo::c_class}, {"m22", 0, 20, &Float32TypeInfo::c_class},
    {"m23", 0, 24, &Float32TypeInfo::c_class}, {"m24", 0, 28, &Float32TypeInfo::c_class},
    {"m31", 0, 32, &Float32TypeInfo::c_class}, {"m32", 0, 36, &Float32TypeInfo::c_class},
    {"m33", 0, 40, &Float32TypeInfo::c_class}, {"m34", 0, 44, &Float32TypeInfo::c_class},
    {"m41", 0, 48, &Float32TypeInfo::c_class}, {"m42", 0, 52, &Float32TypeInfo::c_class},
    {"m43", 0, 56, &Float32TypeInfo::c_class}, {"m44", 0, 60, &Float32TypeInfo::c_class}};
// Same offsets as the float list, but the fourth component needs its own name. The order has to
// match the fields of XBoundSphere.
const ValueTypeFieldData l_BoundSphereFields[] = {{"x", 0, 0, &Float32TypeInfo::c_class},
                                                  {"y", 0, 4, &Float32TypeInfo::c_class},
                                                  {"z", 0, 8, &Float32TypeInfo::c_class},
                                                  {"Radius", 0, 12, &Float32TypeInfo::c_class}};
// The whole minimum corner precedes the maximum corner, as in XBoundBox, so max_x sits at 3 * 4 =
// 12.
const ValueTypeFieldData l_BoundBoxFields[] = {
    {"min_x", 0, 0, &Float32TypeInfo::c_class},  {"min_y", 0, 4, &Float32TypeInfo::c_class},
    {"min_z", 0, 8, &Float32TypeInfo::c_class},  {"max_x", 0, 12, &Float32TypeInfo::c_class},
    {"max_y", 0, 16, &Float32TypeInfo::c_class}, {"max_z", 0, 20, &Float32TypeInfo::c_class}};
// Six floats fill offsets 0 to 23 and a boolean follows at 24, so the element type has to be taken
// from each entry, not from the first.
const ValueTypeFieldData l_FrustumFields[] = {
    {"Left", 0, 0, &Float32TypeInfo::c_class},     {"Right", 0, 4, &Float32TypeInfo::c_class},
    {"Top", 0, 8, &Float32TypeInfo::c_class},      {"Bottom", 0, 12, &Float32TypeInfo::c_class},
    {"Front", 0, 16, &Float32TypeInfo::c_class},   {"Back", 0, 20, &Float32TypeInfo::c_class},
    {"Parallel", 0, 24, &BooleanTypeInfo::c_class}};
// Position and direction are flattened into six named floats, with the direction starting at
// offset 12 and the flag at 24, the same shape as the frustum list.
const ValueTypeFieldData l_RayFields[] = {
    {"Pos_x", 0, 0, &Float32TypeInfo::c_class},    {"Pos_y", 0, 4, &Float32TypeInfo::c_class},
    {"Pos_z", 0, 8, &Float32TypeInfo::c_class},    {"Dir_x", 0, 12, &Float32TypeInfo::c_class},
    {"Dir_y", 0, 16, &Float32TypeInfo::c_class},   {"Dir_z", 0, 20, &Float32TypeInfo::c_class},
    {"Infinite", 0, 24, &BooleanTypeInfo::c_class}};

}  // namespace

// Name, size, alignment, number of components and the component list.
#define ZYM_DEFINE_MATH_TYPE_(Name, Size, Alignment, Count, Fields)                                                \
  const ValueTypeInfoData X##Name##TypeInfo::c_typeinfodata = {#Name,                                              \
                                                               ZymTypeFlags(kTypeKind_Value, kTypeCode_MathValue), \
                                                               (uint16_t)(Size),                                   \
                                                               &GUID_##Name,                                       \
                                                               &g_XMathUnit,                                       \
                                                               (uint8_t)(Alignment),                               \
                                                               0,                                                  \
                                                               (uint8_t)(Count),                                   \
                                                               Fields};                                            \
  X##Name##TypeInfo X##Name##TypeInfo::c_class

// For the float colours the size is 4 * count, which ends exactly at the last used entry: Color3f
// has count 3, reaches b at offset 8 and ends at 12.
ZYM_DEFINE_MATH_TYPE_(Color1f, 4, 4, 1, l_ColorFloatFields);
ZYM_DEFINE_MATH_TYPE_(Color2f, 8, 4, 2, l_ColorFloatFields);
ZYM_DEFINE_MATH_TYPE_(Color3f, 12, 4, 3, l_ColorFloatFields);
ZYM_DEFINE_MATH_TYPE_(Color4f, 16, 4, 4, l_ColorFloatFields);
// Alignment 1 lets these byte colours start at any address, and Color3ub occupies 3 bytes with no
// padding to 4.
ZYM_DEFINE_MATH_TYPE_(Color1ub, 1, 1, 1, l_ColorByteFields);
ZYM_DEFINE_MATH_TYPE_(Color2ub, 2, 1, 2, l_ColorByteFields);
ZYM_DEFINE_MATH_TYPE_(Color3ub, 3, 1, 3, l_ColorByteFields);
ZYM_DEFINE_MATH_TYPE_(Color4ub, 4, 1, 4, l_ColorByteFields);
// Count 1 with size and alignment 2: the value is one 16-bit word, so both packed formats share a
// list and differ only in name and GUID.
ZYM_DEFINE_MATH_TYPE_(Color4444, 2, 2, 1, l_PackedColorFields);
ZYM_DEFINE_MATH_TYPE_(Color1555, 2, 2, 1, l_PackedColorFields);
// The alignment stays 4 even for the 16-byte Coord4f, so a value located through this description
// may not be assumed to be 16-byte aligned.
ZYM_DEFINE_MATH_TYPE_(Coord1f, 4, 4, 1, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Coord2f, 8, 4, 2, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Coord3f, 12, 4, 3, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Coord4f, 16, 4, 4, l_FloatFields);
// Size is 2 * count with the alignment of one component, so Coord4s is 8 bytes long yet needs only
// 2-byte alignment.
ZYM_DEFINE_MATH_TYPE_(Coord1s, 2, 2, 1, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Coord2s, 4, 2, 2, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Coord3s, 6, 2, 3, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Coord4s, 8, 2, 4, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Coord1b, 1, 1, 1, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Coord2b, 2, 1, 2, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Coord3b, 3, 1, 3, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Coord4b, 4, 1, 4, l_ByteFields);
// Normals reuse the coordinate lists, starting at two components; nothing in the description
// requires unit length.
ZYM_DEFINE_MATH_TYPE_(Normal2f, 8, 4, 2, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Normal3f, 12, 4, 3, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Normal4f, 16, 4, 4, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Vector2f, 8, 4, 2, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Vector3f, 12, 4, 3, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Vector4f, 16, 4, 4, l_FloatFields);
ZYM_DEFINE_MATH_TYPE_(Normal2s, 4, 2, 2, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Normal3s, 6, 2, 3, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Normal4s, 8, 2, 4, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Vector2s, 4, 2, 2, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Vector3s, 6, 2, 3, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Vector4s, 8, 2, 4, l_ShortFields);
ZYM_DEFINE_MATH_TYPE_(Normal2b, 2, 1, 2, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Normal3b, 3, 1, 3, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Normal4b, 4, 1, 4, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Vector2b, 2, 1, 2, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Vector3b, 3, 1, 3, l_ByteFields);
ZYM_DEFINE_MATH_TYPE_(Vector4b, 4, 1, 4, l_ByteFields);
// Nine of the twelve entries are used: the last is m33 at offset 32, so the type ends at 36.
ZYM_DEFINE_MATH_TYPE_(Matrix3f, 36, 4, 9, l_Matrix3Fields);
ZYM_DEFINE_MATH_TYPE_(Matrix43f, 48, 4, 12, l_Matrix3Fields);
ZYM_DEFINE_MATH_TYPE_(Matrix4f, 64, 4, 16, l_Matrix4Fields);
ZYM_DEFINE_MATH_TYPE_(BoundSphere, 16, 4, 4, l_BoundSphereFields);
ZYM_DEFINE_MATH_TYPE_(BoundBox, 24, 4, 6, l_BoundBoxFields);
// The flag starts at 24 but the size is 28, a multiple of the 4-byte alignment, so consecutive
// values keep their floats aligned. Count 7 includes the flag. The same holds for Ray.
ZYM_DEFINE_MATH_TYPE_(Frustum, 28, 4, 7, l_FrustumFields);
ZYM_DEFINE_MATH_TYPE_(Ray, 28, 4, 7, l_RayFields);
// The layout equals that of Vector4f, x first and w last; only name and GUID tell the two apart.
ZYM_DEFINE_MATH_TYPE_(Quat, 16, 4, 4, l_FloatFields);

#undef ZYM_DEFINE_MATH_TYPE_

}  // namespace XMath
