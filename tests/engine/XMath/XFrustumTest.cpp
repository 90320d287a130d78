/*
 * Checks the default frustum's values and the symmetry test, which accepts opposite edges whose
 * sum is within 0.01 of zero.
 */
#include <gtest/gtest.h>

#include "XMath/XFrustum.h"

namespace {

TEST(XFrustumTest, Default) {
  const XFrustum& f = XFrustum::Default;
  EXPECT_EQ(f.Left, -1.0f);
  EXPECT_EQ(f.Right, 1.0f);
  EXPECT_EQ(f.Top, -1.0f);
  EXPECT_EQ(f.Bottom, 1.0f);
  EXPECT_EQ(f.Front, 0.1f);
  EXPECT_EQ(f.Back, 1000.0f);
  EXPECT_FALSE(f.Parallel);
  EXPECT_TRUE(f.IsSymmetric());
}

TEST(XFrustumTest, IsSymmetricWithinOneHundredth) {
  struct Case {
    float left, right, top, bottom;
    bool symmetric;
  };
  // Left + right and top + bottom are judged separately: -1 + 1.009 leaves 0.009 and passes, -1 +
  // 1.011 leaves 0.011 and fails. Swapped signs such as 0.5 and -0.5 still cancel.
  const Case cases[] = {
      {-1, 1, -0.75f, 0.75f, true}, {-1, 1.009f, -1, 1, true}, {-1, 1.011f, -1, 1, false}, {-1, 1, -1, 0.989f, false},
      {-1, 1, -1.009f, 1, true},    {0, 2, -1, 1, false},      {-2, 2, 0.5f, -0.5f, true}, {-2, 2, 0.5f, 0.5f, false},
  };
  for (const Case& k : cases) {
    XFrustum f = XFrustum::Default;
    f.Left = k.left;
    f.Right = k.right;
    f.Top = k.top;
    f.Bottom = k.bottom;
    EXPECT_EQ(f.IsSymmetric(), k.symmetric) << k.left << " " << k.right << " " << k.top << " " << k.bottom;
  }
}

}  // namespace
