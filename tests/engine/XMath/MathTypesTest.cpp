// The value-type descriptions of the math types: names, sizes, codes and
// component lists, checked against the structs they describe, and the text
// form of a value.
#include <cstddef>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "XBase/XString.h"
#include "XMath/MathTypes.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XColor4f.h"
#include "XMath/XColor4ub.h"
#include "XMath/XFrustum.h"
#include "XMath/XMathUnit.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"
#include "XMath/XQuat.h"
#include "XMath/XRay.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"
#include "XMath/XVector4.h"

using namespace XMath;

namespace {

// One row of the table: a type description and what it must report. The first and last component
// names stand for the whole list, and they are the same name when m_count is 1.
struct Expected {
  XBase::ValueTypeInfo* m_pType;
  const char* m_pName;
  uint32_t m_size;
  uint32_t m_count;
  const char* m_pFirst;
  const char* m_pLast;
  // Size in bytes shared by the components, or 0 when they are not all of one type. Zero makes the
  // test expect IsOneType() to be false and lets the value be larger than the sum of its
  // components.
  uint32_t m_componentSize;
};

// For a row with a component size, m_size must equal m_count * m_componentSize, as in Matrix43f
// with 12 * 4 = 48. Frustum and Ray carry 0 because a flag follows their six floats. A new row
// needs a name and a GUID that no other row has, since the test counts the distinct ones.
const Expected kTypes[] = {
    {&XColor1fTypeInfo::c_class, "Color1f", 4, 1, "r", "r", 4},
    {&XColor2fTypeInfo::c_class, "Color2f", 8, 2, "r", "g", 4},
    {&XColor3fTypeInfo::c_class, "Color3f", 12, 3, "r", "b", 4},
    {&XColor4fTypeInfo::c_class, "Color4f", 16, 4, "r", "a", 4},
    {&XColor1ubTypeInfo::c_class, "Color1ub", 1, 1, "r", "r", 1},
    {&XColor2ubTypeInfo::c_class, "Color2ub", 2, 2, "r", "g", 1},
    {&XColor3ubTypeInfo::c_class, "Color3ub", 3, 3, "r", "b", 1},
    {&XColor4ubTypeInfo::c_class, "Color4ub", 4, 4, "r", "a", 1},
    {&XColor4444TypeInfo::c_class, "Color4444", 2, 1, "color", "color", 2},
    {&XColor1555TypeInfo::c_class, "Color1555", 2, 1, "color", "color", 2},
    {&XCoord1fTypeInfo::c_class, "Coord1f", 4, 1, "x", "x", 4},
    {&XCoord2fTypeInfo::c_class, "Coord2f", 8, 2, "x", "y", 4},
    {&XCoord3fTypeInfo::c_class, "Coord3f", 12, 3, "x", "z", 4},
    {&XCoord4fTypeInfo::c_class, "Coord4f", 16, 4, "x", "w", 4},
    {&XCoord1sTypeInfo::c_class, "Coord1s", 2, 1, "x", "x", 2},
    {&XCoord2sTypeInfo::c_class, "Coord2s", 4, 2, "x", "y", 2},
    {&XCoord3sTypeInfo::c_class, "Coord3s", 6, 3, "x", "z", 2},
    {&XCoord4sTypeInfo::c_class, "Coord4s", 8, 4, "x", "w", 2},
    {&XCoord1bTypeInfo::c_class, "Coord1b", 1, 1, "x", "x", 1},
    {&XCoord2bTypeInfo::c_class, "Coord2b", 2, 2, "x", "y", 1},
    {&XCoord3bTypeInfo::c_class, "Coord3b", 3, 3, "x", "z", 1},
    {&XCoord4bTypeInfo::c_class, "Coord4b", 4, 4, "x", "w", 1},
    {&XNormal2fTypeInfo::c_class, "Normal2f", 8, 2, "x", "y", 4},
    {&XNormal3fTypeInfo::c_class, "Normal3f", 12, 3, "x", "z", 4},
    {&XNormal4fTypeInfo::c_class, "Normal4f", 16, 4, "x", "w", 4},
    {&XVector2fTypeInfo::c_class, "Vector2f", 8, 2, "x", "y", 4},
    {&XVector3fTypeInfo::c_class, "Vector3f", 12, 3, "x", "z", 4},
    {&XVector4fTypeInfo::c_class, "Vector4f", 16, 4, "x", "w", 4},
    {&XNormal2sTypeInfo::c_class, "Normal2s", 4, 2, "x", "y", 2},
    {&XNormal3sTypeInfo::c_class, "Normal3s", 6, 3, "x", "z", 2},
    {&XNormal4sTypeInfo::c_class, "Normal4s", 8, 4, "x", "w", 2},
    {&XVector2sTypeInfo::c_class, "Vector2s", 4, 2, "x", "y", 2},
    {&XVector3sTypeInfo::c_class, "Vector3s", 6, 3, "x", "z", 2},
    {&XVector4sTypeInfo::c_class, "Vector4s", 8, 4, "x", "w", 2},
    {&XNormal2bTypeInfo::c_class, "Normal2b", 2, 2, "x", "y", 1},
    {&XNormal3bTypeInfo::c_class, "Normal3b", 3, 3, "x", "z", 1},
    {&XNormal4bTypeInfo::c_class, "Normal4b", 4, 4, "x", "w", 1},
    {&XVector2bTypeInfo::c_class, "Vector2b", 2, 2, "x", "y", 1},
    {&XVector3bTypeInfo::c_class, "Vector3b", 3, 3, "x", "z", 1},
    {&XVector4bTypeInfo::c_class, "Vector4b", 4, 4, "x", "w", 1},
    {&XMatrix3fTypeInfo::c_class, "Matrix3f", 36, 9, "m11", "m33", 4},
    {&XMatrix43fTypeInfo::c_class, "Matrix43f", 48, 12, "m11", "m43", 4},
    {&XMatrix4fTypeInfo::c_class, "Matrix4f", 64, 16, "m11", "m44", 4},
    {&XBoundSphereTypeInfo::c_class, "BoundSphere", 16, 4, "x", "Radius", 4},
    {&XBoundBoxTypeInfo::c_class, "BoundBox", 24, 6, "min_x", "max_z", 4},
    {&XFrustumTypeInfo::c_class, "Frustum", 28, 7, "Left", "Parallel", 0},
    {&XRayTypeInfo::c_class, "Ray", 28, 7, "Pos_x", "Infinite", 0},
    {&XQuatTypeInfo::c_class, "Quat", 16, 4, "x", "w", 4},
};

// Walks the table and compares each description with its row, then adds up the component sizes to
// show that the offsets are contiguous. Names and GUIDs are gathered on the way and checked for
// duplicates after the loop.
TEST(MathTypesTest, EveryDescriptionMatchesItsLayout) {
  std::set<std::string> names;
  std::set<std::string> guids;
  for (const Expected& e : kTypes) {
    XBase::ValueTypeInfo* t = e.m_pType;
    // Adds the type name to every failure message in this pass, as the checks below would
    // otherwise not tell which row failed.
    SCOPED_TRACE(e.m_pName);
    EXPECT_STREQ(t->GetName(), e.m_pName);
    EXPECT_TRUE(t->IsValueType());
    EXPECT_FALSE(t->IsPrimitive());
    EXPECT_EQ(t->GetTypeCode(), 29u);
    EXPECT_EQ(t->GetSize(), e.m_size);
    EXPECT_EQ(t->GetVersion(), 0u);
    // Compares addresses: the description must point at the one global unit object, not at an
    // equal copy.
    EXPECT_EQ(t->GetInfoData()->m_pUnit, &g_XMathUnit);
    EXPECT_EQ(t->GetClass(), nullptr);
    // Must stop the test on a mismatch, because the count is then used to index the field array,
    // and a wrong one would read past its end.
    ASSERT_EQ(t->GetFieldCount(), e.m_count);
    const ValueTypeFieldData* f = t->GetInfoData()->m_pFields;
    EXPECT_STREQ(f[0].m_pName, e.m_pFirst);
    EXPECT_STREQ(f[e.m_count - 1].m_pName, e.m_pLast);
    // Components follow each other and fill the value (the flags of the
    // frustum and the ray sit at offset 24).
    uint32_t end = 0;
    // Each offset must equal the sum of the sizes before it. For Color3f the offsets are 0, 4 and
    // 8 and end finishes at 12; for Frustum the six floats bring end to 24, which is where
    // Parallel has to start.
    for (uint32_t i = 0; i < e.m_count; ++i) {
      EXPECT_EQ(f[i].m_nOffset, end) << f[i].m_pName;
      end += f[i].m_pType->GetSize();
    }
    // Only an upper limit here, because a mixed type may have padding after its flag. The branch
    // below demands equality for types with a single component type.
    EXPECT_LE(end, e.m_size);
    if (e.m_componentSize) {
      EXPECT_EQ(end, e.m_size);
      EXPECT_TRUE(t->IsPacked());
      EXPECT_TRUE(t->IsOneType());
      EXPECT_EQ(f[0].m_pType->GetSize(), e.m_componentSize);
    } else {
      EXPECT_FALSE(t->IsOneType());
    }
    names.insert(e.m_pName);
    // The length of 16 is passed explicitly because a GUID is raw bytes, and a zero byte among
    // them would otherwise end the string early.
    guids.insert(std::string(reinterpret_cast<const char*>(t->GetGuid()), 16));
  }
  // A set drops duplicates, so its size equals the number of rows only if no two rows share an
  // entry.
  EXPECT_EQ(names.size(), std::size(kTypes));
  EXPECT_EQ(guids.size(), std::size(kTypes));
}

// The table test compares descriptions with literal numbers; this one ties them to the compiler's
// own layout, so a change to a struct alone is noticed too. The field indices count from zero:
// index 3 of the box is max_x, after the three minimum components, and index 6 of the frustum and
// the ray is the flag.
TEST(MathTypesTest, ComponentOffsetsAreThoseOfTheStructs) {
  EXPECT_EQ(XBoundSphereTypeInfo::c_class.GetInfoData()->m_pFields[3].m_nOffset, offsetof(XBoundSphere, Radius));
  EXPECT_EQ(XFrustumTypeInfo::c_class.GetInfoData()->m_pFields[6].m_nOffset, offsetof(XFrustum, Parallel));
  EXPECT_EQ(XRayTypeInfo::c_class.GetInfoData()->m_pFields[6].m_nOffset, offsetof(XRay, Infinite));
  EXPECT_EQ(XBoundBoxTypeInfo::c_class.GetInfoData()->m_pFields[3].m_nOffset, offsetof(XBoundBox, max_x));
  EXPECT_EQ(XColor4ubTypeInfo::c_class.GetInfoData()->m_pFields[3].m_nOffset, offsetof(XColor4ub, a));
  EXPECT_EQ(XMatrix4fTypeInfo::c_class.GetSize(), sizeof(XMatrix4));
  EXPECT_EQ(XMatrix43fTypeInfo::c_class.GetSize(), sizeof(XMatrix43));
  EXPECT_EQ(XMatrix3fTypeInfo::c_class.GetSize(), sizeof(XMatrix3));
  EXPECT_EQ(XQuatTypeInfo::c_class.GetSize(), sizeof(XQuat));
  EXPECT_EQ(XVector3sTypeInfo::c_class.GetSize(), sizeof(XVector3s));
  // The fourth row of a 4x3 matrix follows its 3x3 part.
  XMatrix43 m = {};
  // Only m41 is non-zero, so finding 7 at the described offset proves that the field names this
  // element and no other. Field 9 follows the nine 3x3 floats: offset 36, divided by 4, gives
  // index 9 in the copied array.
  m.m41 = 7.0f;
  float components[12];
  std::memcpy(components, &m, sizeof(components));
  EXPECT_EQ(components[XMatrix43fTypeInfo::c_class.GetInfoData()->m_pFields[9].m_nOffset / 4], 7.0f);
}

TEST(MathTypesTest, ValuesPrintComponentByComponent) {
  XColor4f c = {1.0f, 0.5f, 0.25f, 0.0f};
  XString text;
  ASSERT_EQ(XColor4fTypeInfo::c_class.ToString(&text, &c, nullptr, nullptr), ZYM_OK);
  EXPECT_STREQ(text.c_str(), "(r = 1.000000, g = 0.500000, b = 0.250000, a = 0.000000)");
  XFrustum f = {-1, 1, -1, 1, 0.5f, 100, true};
  // The same string is passed again, so the exact comparison below also shows that ToString
  // replaces the earlier text instead of appending to it. The flag is printed as a word, unlike
  // the floats with their six decimals.
  ASSERT_EQ(XFrustumTypeInfo::c_class.ToString(&text, &f, nullptr, nullptr), ZYM_OK);
  EXPECT_STREQ(text.c_str(),
               "(Left = -1.000000, Right = 1.000000, Top = -1.000000, Bottom = 1.000000, Front = 0.500000, "
               "Back = 100.000000, Parallel = true)");
}

}  // namespace
