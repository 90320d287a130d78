/*
 * Checks the vector constants, the transform by a 4x3 matrix and the text form written to a
 * stream. The transform is compared with double arithmetic and repeated in place. For output, a
 * text stream is placed over a collecting target, so the tests see the exact characters that reach
 * it.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "MathTestUtil.h"
#include "XBase/IXStream.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "XMath/XVector3.h"

using namespace xmath_test;

namespace {

// Collects everything written to it.
class CollectingStream : public IXSequentialStream {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  // The counts are fixed because the object lives on the test's stack and must not be deleted
  // through Release.
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  ZRESULT Read(void*, uint32_t, uint32_t* pDone) override {
    if (pDone) *pDone = 0;
    return ZYM_E_NOTIMPL;
  }
  ZRESULT Write(const void* pBuffer, uint32_t count, uint32_t* pDone) override {
    // The bytes are appended by count, so the buffer needs no terminating zero.
    text.append((const char*)pBuffer, count);
    if (pDone) *pDone = count;
    return ZYM_OK;
  }
  std::string text;
};

TEST(XVector3Test, AxisConstants) {
  struct Case {
    const XVector3& v;
    float x, y, z;
  };
  const Case cases[] = {
      {XVector3::Zero, 0, 0, 0}, {XVector3::X, 1, 0, 0}, {XVector3::Y, 0, 1, 0}, {XVector3::Z, 0, 0, 1}};
  for (const Case& k : cases) {
    // Comparing bits also tells 0 from -0, which a float comparison would treat as equal.
    EXPECT_EQ(Bits(k.v.x), Bits(k.x));
    EXPECT_EQ(Bits(k.v.y), Bits(k.y));
    EXPECT_EQ(Bits(k.v.z), Bits(k.z));
  }
}

TEST(XVector3Test, TransformIsRowVectorTimesMatrixPlusTranslation) {
  TestRandom rng(31);
  for (int n = 0; n < 100; ++n) {
    const XMatrix43 m = RandomMatrix43(rng);
    const XVector3 p = {rng.Uniform(-10, 10), rng.Uniform(-10, 10), rng.Uniform(-10, 10)};
    XVector3 r;
    r.Transform(p, m);
    const DMat d = ToD(m);
    for (int j = 0; j < 3; ++j) {
      const double ref = p.x * d[0][j] + p.y * d[1][j] + p.z * d[2][j] + d[3][j];
      // The result is indexed from x, which relies on x, y and z being adjacent floats.
      EXPECT_NEAR((&r.x)[j], ref, 1e-4);
    }
    XVector3 self = p;
    self.Transform(self, m);
    EXPECT_TRUE(SameBits(&self, &r, sizeof(r)));
  }
  XVector3 same;
  same.Transform({1.5f, -2.0f, 3.25f}, XMatrix43::Identity);
  EXPECT_EQ(same.x, 1.5f);
  EXPECT_EQ(same.y, -2.0f);
  EXPECT_EQ(same.z, 3.25f);
}

TEST(XVector3Test, WritesToTheTextStreamTarget) {
  CollectingStream target;
  XTextStream stream(&target);
  stream << XVector3{1.0f, -2.5f, 0.0f};
  EXPECT_EQ(target.text, "(1.000000,-2.500000,0.000000)");

  // The largest floats still fit: nothing is cut.
  target.text.clear();
  const XVector3 big = {-3.4028235e38f, 3.4028235e38f, 1e-10f};
  // The two large values print 39 digits before the point, so the text has 47 + 46 + 8 characters
  // plus 4 of punctuation, 105 in total. A small fixed buffer would cut it.
  stream << big;
  char expected[256];
  std::snprintf(expected, sizeof(expected), "(%f,%f,%f)", (double)big.x, (double)big.y, (double)big.z);
  EXPECT_EQ(target.text, expected);
  EXPECT_GT(target.text.size(), 90u);

  // Straight to the target: the stream's field width does not apply.
  target.text.clear();
  // The text is 28 characters long, so a width of 40 would show up as padding if it were applied.
  stream.SetWidth(40);
  stream << XVector3{0.5f, 0.25f, 2.0f};
  EXPECT_EQ(target.text, "(0.500000,0.250000,2.000000)");

  // A stream without a target writes nothing and does not fail.
  XTextStream noTarget;
  noTarget << XVector3{1, 2, 3};
}

}  // namespace
