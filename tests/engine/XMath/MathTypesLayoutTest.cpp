// The memory layout of the math value types: container fields and archives
// read and write them component by component at these offsets.
#include <cstddef>
#include <gtest/gtest.h>
#include <type_traits>

#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XMath/XColor4f.h"
#include "XMath/XColor4ub.h"
#include "XMath/XFrustum.h"
#include "XMath/XMatrix3.h"
#include "XMath/XMatrix4.h"
#include "XMath/XMatrix43.h"
#include "XMath/XPlane.h"
#include "XMath/XQuat.h"
#include "XMath/XRay.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "XMath/XVector3s.h"
#include "XMath/XVector4.h"

namespace {

// Holds for types that memcpy may copy and whose default construction leaves the members
// uninitialised. Giving a struct a default constructor, a default member initialiser or a virtual
// function makes the static_asserts below fail at compile time.
template <typename T>
constexpr bool kPlainValue = std::is_trivially_copyable_v<T>&& std::is_trivially_default_constructible_v<T>;

static_assert(kPlainValue<XVector2> && kPlainValue<XVector3> && kPlainValue<XVector3s> && kPlainValue<XVector4>);
static_assert(kPlainValue<XColor4f> && kPlainValue<XColor4ub> && kPlainValue<XQuat> && kPlainValue<XPlane>);
static_assert(kPlainValue<XMatrix3> && kPlainValue<XMatrix43> && kPlainValue<XMatrix4>);
static_assert(kPlainValue<XBoundBox> && kPlainValue<XBoundSphere> && kPlainValue<XFrustum> && kPlainValue<XRay>);

// The offsets pin the order of the members and the sizes pin the tail. In XFrustum six floats end
// at 20 + 4 = 24, where the flag starts, and the struct still takes 28 bytes.
TEST(MathTypesLayoutTest, SizesAndOffsets) {
  EXPECT_EQ(sizeof(XFrustum), 28u);
  EXPECT_EQ(offsetof(XFrustum, Back), 20u);
  EXPECT_EQ(offsetof(XFrustum, Parallel), 24u);
  EXPECT_EQ(sizeof(XRay), 28u);
  EXPECT_EQ(offsetof(XRay, Dir), 12u);
  EXPECT_EQ(offsetof(XRay, Infinite), 24u);
  EXPECT_EQ(offsetof(XBoundSphere, Radius), 12u);
  EXPECT_EQ(offsetof(XBoundBox, max_x), 12u);
  EXPECT_EQ(offsetof(XMatrix4, m21), 16u);
  EXPECT_EQ(offsetof(XMatrix4, m44), 60u);
  EXPECT_EQ(offsetof(XColor4ub, a), 3u);
  EXPECT_EQ(offsetof(XVector3s, z), 4u);
  // XMatrix43 derives from XMatrix3 and adds members of its own, so it is not a standard-layout
  // type and offsetof is not guaranteed to work on it. The distances are measured on a real object
  // instead: m33 is the ninth float, 8 * 4 = 32, and m43 the twelfth, 11 * 4 = 44, which leaves no
  // gap after the 36-byte base.
  const XMatrix43 m = XMatrix43::Identity;
  EXPECT_EQ((const char*)&m.m33 - (const char*)&m, 32);
  EXPECT_EQ((const char*)&m.m43 - (const char*)&m, 44);
}

TEST(MathTypesLayoutTest, QuatIdentityHasItsOneInTheThirdComponent) {
  EXPECT_EQ(XQuat::Identity.x, 0.0f);
  EXPECT_EQ(XQuat::Identity.y, 0.0f);
  EXPECT_EQ(XQuat::Identity.z, 1.0f);
  EXPECT_EQ(XQuat::Identity.w, 0.0f);
  XQuat q = {5, 6, 7, 8};
  q = XQuat::Identity;
  EXPECT_EQ(q.z, 1.0f);
  EXPECT_EQ(q.w, 0.0f);
}

}  // namespace
