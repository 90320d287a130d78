// The attribute handlers against a real (headless) OpenGL context: the
// state OpenGL reports afterwards, compared with the OpenGL enumerants of
// the system headers, and the values that are refused.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XFillMode.h"
#include "XS/XLineStipple.h"
#include "XS/XLineWidth.h"
#include "XS/XMaterial.h"
#include "XS/XPointSize.h"
#include "XS/XPolygonOffset.h"
#include "XS/XShadeMode.h"
#include "XS/XStencilTest.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawAttributes.h"

namespace {

using ogltest::GetInt;
using ogltest::Owned;
constexpr GLenum kIncrWrap = 0x8507;
constexpr GLenum kDecrWrap = 0x8508;

// OpenGL's enumerants in the order of the engine's enumerations, written
// from the OpenGL headers.
const GLenum kBlendFactors[] = {GL_ZERO,
                                GL_ONE,
                                GL_DST_COLOR,
                                GL_ONE_MINUS_DST_COLOR,
                                GL_SRC_COLOR,
                                GL_ONE_MINUS_SRC_COLOR,
                                GL_SRC_ALPHA,
                                GL_ONE_MINUS_SRC_ALPHA,
                                GL_DST_ALPHA,
                                GL_ONE_MINUS_DST_ALPHA,
                                GL_SRC_ALPHA_SATURATE};
// The engine's value is the index into this list. It has eight entries, so 8 is the first compare
// function the handlers must refuse.
const GLenum kCompareFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// GL_INCR and GL_DECR stop at the ends of the stencil range, while the last two entries wrap
// round, so the engine's clamping and wrapping operations must not be mixed up.
const GLenum kStencilOps[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, kIncrWrap, kDecrWrap};

// If OpenGL rejects the name it leaves v alone, so the result is then 0 rather than a random
// value, and the error check in TearDown reports the query.
float GetFloat(GLenum pname) {
  GLfloat v = 0;
  glGetFloatv(pname, &v);
  return v;
}

// The tests call the attribute handlers directly, with null as the first argument, and then ask
// OpenGL for the result. SetUp installs and fills an Xgl state first and drops the calls this took
// from the counts.
class OglAttributeTest : public ogltest::GLTest {
 protected:
  void SetUp() override {
    ogltest::GLTest::SetUp();
    Xgl::g_pApiState = &m_State;
    Xgl::xglInit();
    glcount::Reset();
  }
  void TearDown() override {
    // An OpenGL error raised anywhere in a test fails it here, even if every value read back was
    // right.
    EXPECT_EQ(ogltest::TakeGLError(), 0u);
    Xgl::g_pApiState = nullptr;
    ogltest::GLTest::TearDown();
  }

  Xgl::State m_State;
};

TEST_F(OglAttributeTest, BlendModesSwitchBlendingAndSetTheFactors) {
  // One and zero mean source times 1 plus destination times 0, a plain overwrite, so blending goes
  // off. Zero and one keeps blending on. Minus one on either side is accepted and also means no
  // blending.
  const struct {
    BlendFactor s, d;
    bool on;
  } cases[] = {
      {kBlendFactorOne, kBlendFactorZero, false},          {kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha, true},
      {kBlendFactorZero, kBlendFactorOne, true},           {kBlendFactorMinusOne, kBlendFactorZero, false},
      {kBlendFactorSrcAlpha, kBlendFactorMinusOne, false},
  };
  Owned<XBlendModeGL> blend;
  for (const auto& c : cases) {
    // Start from the opposite switch.
    c.on ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    blend->SetSourceFactor(c.s);
    blend->SetDestFactor(c.d);
    EXPECT_EQ(ZymOglDrawBlendModeGL(nullptr, blend.p), ZYM_OK);
    EXPECT_EQ((bool)glIsEnabled(GL_BLEND), c.on) << c.s << "," << c.d;
    // With blending off the factors have no effect, so what OpenGL holds for them is left
    // unchecked.
    if (c.on) {
      EXPECT_EQ((GLenum)GetInt(GL_BLEND_SRC), kBlendFactors[c.s]);
      EXPECT_EQ((GLenum)GetInt(GL_BLEND_DST), kBlendFactors[c.d]);
    }
  }
  // Every factor reaches OpenGL as its own enumerant, on either side.
  for (uint32_t f = 0; f <= kBlendFactorSrcAlphaSaturate; ++f) {
    blend->SetSourceFactor((BlendFactor)f);
    // The partner factor is fixed at one that keeps blending on. With a destination of zero, the
    // round for a source of one would be the overwrite case, which switches blending off.
    blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
    ZymOglDrawBlendModeGL(nullptr, blend.p);
    EXPECT_EQ((GLenum)GetInt(GL_BLEND_SRC), kBlendFactors[f]) << f;
    if (f == kBlendFactorSrcAlphaSaturate) continue;  // a source factor only in OpenGL 1.x
    blend->SetSourceFactor(kBlendFactorSrcAlpha);
    blend->SetDestFactor((BlendFactor)f);
    ZymOglDrawBlendModeGL(nullptr, blend.p);
    EXPECT_EQ((GLenum)GetInt(GL_BLEND_DST), kBlendFactors[f]) << f;
    EXPECT_EQ(ogltest::TakeGLError(), 0u) << f;
  }
  // A factor beyond the enumeration is refused and changes nothing.
  glcount::Reset();
  blend->SetSourceFactor((BlendFactor)12);
  EXPECT_EQ(ZymOglDrawBlendModeGL(nullptr, blend.p), ZYM_E_INVALIDARG);
  // The source is made valid again, so the next refusal can only come from the destination.
  blend->SetSourceFactor(kBlendFactorOne);
  blend->SetDestFactor((BlendFactor)40);
  EXPECT_EQ(ZymOglDrawBlendModeGL(nullptr, blend.p), ZYM_E_INVALIDARG);
  // Both factors are therefore checked before the first OpenGL call. A late check would leave the
  // blend state half changed.
  EXPECT_EQ(glcount::Total(), 0u);
}

TEST_F(OglAttributeTest, AlphaAndDepthTestsTakeEveryCompareFunction) {
  Owned<XAlphaTest> alpha;
  Owned<XDepthTest> depth;
  alpha->SetEnable(true);
  alpha->SetRefValue(0.5f);
  depth->SetEnable(true);
  // Both tests take their function from the same enumeration, so one loop runs all eight values
  // through both handlers.
  for (uint32_t f = 0; f < 8; ++f) {
    alpha->SetCompareFunction((CompareFunction)f);
    depth->SetCompareFunction((CompareFunction)f);
    EXPECT_EQ(ZymOglDrawAlphaTest(nullptr, alpha.p), ZYM_OK);
    EXPECT_EQ(ZymOglDrawDepthTest(nullptr, depth.p), ZYM_OK);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ((GLenum)GetInt(GL_ALPHA_TEST_FUNC), kCompareFunctions[f]) << f;
    EXPECT_EQ((GLenum)GetInt(GL_DEPTH_FUNC), kCompareFunctions[f]) << f;
    // OpenGL sets the alpha function and its reference in one call, so the reference is looked at
    // again after every change of function.
    EXPECT_FLOAT_EQ(GetFloat(GL_ALPHA_TEST_REF), 0.5f);
  }
  // Disabled tests switch off whatever their function.
  alpha->SetEnable(false);
  depth->SetEnable(false);
  // A test left on with this function would reject every fragment, so the disabled switch has to
  // win over it.
  depth->SetCompareFunction(kCompareFunctionNever);
  ZymOglDrawAlphaTest(nullptr, alpha.p);
  ZymOglDrawDepthTest(nullptr, depth.p);
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // A function beyond the enumeration is refused.
  glcount::Reset();
  // The tests are enabled again because the function is of no account while they are off.
  alpha->SetEnable(true);
  alpha->SetCompareFunction((CompareFunction)8);
  depth->SetEnable(true);
  depth->SetCompareFunction((CompareFunction)200);
  EXPECT_EQ(ZymOglDrawAlphaTest(nullptr, alpha.p), ZYM_E_INVALIDARG);
  EXPECT_EQ(ZymOglDrawDepthTest(nullptr, depth.p), ZYM_E_INVALIDARG);
  EXPECT_EQ(glcount::Total(), 0u);
  // The depth test was switched off above and must still be off. A handler that enabled it before
  // checking the function would fail here.
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(OglAttributeTest, StencilOperationsGoToTheirOwnPlaces) {
  Owned<XStencilTest> stencil;
  stencil->SetEnable(true);
  stencil->SetCompareFunction(kCompareFunctionEqual);
  stencil->SetRefValue(3);
  // The mask limits the comparison to the low four bits of both the reference and the stored
  // value; the reference 3 fits within them.
  stencil->SetTestMask(0x0F);
  // Three different operations are used, so two that change places on their way to OpenGL are
  // noticed.
  stencil->SetFailOp(kStencilOpReplace);
  stencil->SetDepthFailOp(kStencilOpIncrWrap);
  stencil->SetDepthPassOp(kStencilOpDecrClamp);
  EXPECT_EQ(ZymOglDrawStencilTest(nullptr, stencil.p), ZYM_OK);
  EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
  EXPECT_EQ(GetInt(GL_STENCIL_FUNC), GL_EQUAL);
  EXPECT_EQ(GetInt(GL_STENCIL_REF), 3);
  EXPECT_EQ(GetInt(GL_STENCIL_VALUE_MASK), 0x0F);
  EXPECT_EQ(GetInt(GL_STENCIL_FAIL), GL_REPLACE);
  EXPECT_EQ((GLenum)GetInt(GL_STENCIL_PASS_DEPTH_FAIL), kIncrWrap);
  EXPECT_EQ(GetInt(GL_STENCIL_PASS_DEPTH_PASS), GL_DECR);

  // Every operation in every place is a valid OpenGL operation.
  for (uint32_t op = 0; op < 8; ++op) {
    stencil->SetFailOp((StencilOp)op);
    // The shifts by one and two take every operation through every place in eight rounds. For op 7
    // the three places hold 7, 0 and 1.
    stencil->SetDepthFailOp((StencilOp)((op + 1) % 8));
    stencil->SetDepthPassOp((StencilOp)((op + 2) % 8));
    EXPECT_EQ(ZymOglDrawStencilTest(nullptr, stencil.p), ZYM_OK);
    EXPECT_EQ(ogltest::TakeGLError(), 0u) << op;
    EXPECT_EQ((GLenum)GetInt(GL_STENCIL_FAIL), kStencilOps[op]);
    EXPECT_EQ((GLenum)GetInt(GL_STENCIL_PASS_DEPTH_FAIL), kStencilOps[(op + 1) % 8]);
    EXPECT_EQ((GLenum)GetInt(GL_STENCIL_PASS_DEPTH_PASS), kStencilOps[(op + 2) % 8]);
  }

  glcount::Reset();
  // The other two operations are still valid from the last round, so this one alone causes the
  // refusal.
  stencil->SetDepthPassOp((StencilOp)8);
  EXPECT_EQ(ZymOglDrawStencilTest(nullptr, stencil.p), ZYM_E_INVALIDARG);
  EXPECT_EQ(glcount::Total(), 0u);

  // The invalid operation is still set, yet switching the test off succeeds: the operations are
  // not looked at when the test is disabled.
  stencil->SetEnable(false);
  EXPECT_EQ(ZymOglDrawStencilTest(nullptr, stencil.p), ZYM_OK);
  EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

// Drawn pixels whose depth test fails take the depth-fail operation, those
// whose depth test passes the depth-pass operation.
TEST_F(OglAttributeTest, StencilOperationsActOnTheMatchingFragments) {
  // The expected 255 is an inverted 0 in eight bits. A buffer with fewer bits would give a smaller
  // number.
  ASSERT_GE(GetInt(GL_STENCIL_BITS), 8);
  Owned<XStencilTest> stencil;
  stencil->SetEnable(true);
  // The stencil test itself always passes, so the fail operation never runs and only the depth
  // result chooses between the other two.
  stencil->SetCompareFunction(kCompareFunctionAlways);
  stencil->SetRefValue(5);
  stencil->SetFailOp(kStencilOpKeep);
  stencil->SetDepthFailOp(kStencilOpReplace);
  stencil->SetDepthPassOp(kStencilOpInvert);
  ZymOglDrawStencilTest(nullptr, stencil.p);

  glViewport(0, 0, 64, 48);
  // With both matrices at the identity, corners at -1 and 1 cover the whole viewport.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearStencil(0);
  glEnable(GL_DEPTH_TEST);
  // glClear writes depth only while the depth mask allows it, so without this the two halves might
  // keep their old depth.
  glDepthMask(GL_TRUE);
  // Left half: the depth buffer holds the near plane, so the quad fails;
  // right half: the far plane, so it passes.
  for (int half = 0; half < 2; ++half) {
    glEnable(GL_SCISSOR_TEST);
    // Clearing respects the scissor box, which is how each 32-pixel half gets a clear depth of its
    // own.
    glScissor(half * 32, 0, 32, 48);
    glClearDepth(half == 0 ? 0.0 : 1.0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // The box still covers the right half only. Left on, it would keep the quad out of the left
  // half.
  glDisable(GL_SCISSOR_TEST);
  // The quad at z 0 lands at depth 0.5 under the default depth range. That is not less than the
  // 0.0 on the left, so it fails there, and it is less than the 1.0 on the right, so it passes.
  glDepthFunc(GL_LESS);
  glBegin(GL_QUADS);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(1, 1, 0);
  glVertex3f(-1, 1, 0);
  glEnd();
  GLubyte s[2] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(10, 20, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s[0]);
  glReadPixels(50, 20, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s[1]);
  EXPECT_EQ(s[0], 5);    // depth failed: replaced by the reference
  EXPECT_EQ(s[1], 255);  // depth passed: 0 inverted
}

TEST_F(OglAttributeTest, ShadeModesMapToOpenGLOrAreRefused) {
  Owned<XShadeMode> shade;
  // Phong is drawn as smooth, because OpenGL's fixed shading knows only flat and smooth. Flat
  // comes again before it, so the smooth result cannot be left over from the second case.
  const struct {
    ShadeMode mode;
    GLenum gl;
  } cases[] = {{kShadeModeFlat, GL_FLAT},
               {kShadeModeSmooth, GL_SMOOTH},
               {kShadeModeFlat, GL_FLAT},
               {kShadeModePhong, GL_SMOOTH}};
  for (const auto& c : cases) {
    shade->SetShadeMode(c.mode);
    EXPECT_EQ(ZymOglDrawShadeMode(nullptr, shade.p), ZYM_OK);
    EXPECT_EQ((GLenum)GetInt(GL_SHADE_MODEL), c.gl) << c.mode;
  }
  // The model is set to flat first, so a handler that fell back to smooth for a refused mode would
  // be seen.
  glShadeModel(GL_FLAT);
  glcount::Reset();
  for (ShadeMode bad : {kShadeModeInvalid, (ShadeMode)4, (ShadeMode)0xFFFFFFFF}) {
    shade->SetShadeMode(bad);
    EXPECT_EQ(ZymOglDrawShadeMode(nullptr, shade.p), ZYM_E_INVALIDARG) << bad;
  }
  EXPECT_EQ(glcount::Total(), 0u);
  EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_FLAT);
}

TEST_F(OglAttributeTest, DepthWritesSizesAndPolygonOffset) {
  Owned<XZBufferWriteEnable> zwrite;
  zwrite->SetEnable(false);
  ZymOglDrawZBufferWriteEnable(nullptr, zwrite.p);
  // The variable starts with the opposite of the expected answer, so a query that wrote nothing
  // could not pass.
  GLboolean mask = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_FALSE);
  zwrite->SetEnable(true);
  ZymOglDrawZBufferWriteEnable(nullptr, zwrite.p);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  EXPECT_EQ(mask, GL_TRUE);

  Owned<XPointSize> point;
  point->SetPointSize(4.0f);
  ZymOglDrawPointSize(nullptr, point.p);
  EXPECT_FLOAT_EQ(GetFloat(GL_POINT_SIZE), 4.0f);
  Owned<XLineWidth> line;
  line->SetLineWidth(2.0f);
  ZymOglDrawLineWidth(nullptr, line.p);
  EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), 2.0f);

  Owned<XPolygonOffset> offset;
  // The two values differ because they are easily swapped: OpenGL takes the slope scale first, as
  // the factor, and the constant offset second, as the units.
  offset->SetZOffset(2.0f);
  offset->SetZSlopeScale(1.5f);
  ZymOglDrawPolygonOffset(nullptr, offset.p);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
  EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_FACTOR), 1.5f);
  EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_UNITS), 2.0f);
}

TEST_F(OglAttributeTest, MaterialReachesBothFaces) {
  Owned<XMaterial> material;
  // The four components differ within each colour, and the colours differ from one another, so an
  // exchange of components or of whole colours shows up.
  material->SetDiffuse({0.1f, 0.2f, 0.3f, 0.4f});
  material->SetAmbient({0.5f, 0.6f, 0.7f, 0.8f});
  material->SetSpecular({0.9f, 0.8f, 0.7f, 0.6f});
  material->SetEmissive({0.05f, 0.15f, 0.25f, 0.35f});
  material->SetPower(32.0f);
  EXPECT_EQ(ZymOglDrawMaterial(nullptr, material.p), ZYM_OK);
  const struct {
    GLenum pname;
    XColor4f want;
  } colours[] = {{GL_DIFFUSE, material->GetDiffuse()},
                 {GL_AMBIENT, material->GetAmbient()},
                 {GL_SPECULAR, material->GetSpecular()},
                 {GL_EMISSION, material->GetEmissive()}};
  // OpenGL answers material queries for one face at a time, so each face is asked separately.
  for (GLenum face : {GL_FRONT, GL_BACK}) {
    for (const auto& c : colours) {
      GLfloat v[4] = {};
      glGetMaterialfv(face, c.pname, v);
      EXPECT_FLOAT_EQ(v[0], c.want.r) << c.pname;
      EXPECT_FLOAT_EQ(v[1], c.want.g) << c.pname;
      EXPECT_FLOAT_EQ(v[2], c.want.b) << c.pname;
      EXPECT_FLOAT_EQ(v[3], c.want.a) << c.pname;
    }
    GLfloat shininess = 0;
    glGetMaterialfv(face, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(shininess, 32.0f);
  }
}

TEST_F(OglAttributeTest, CullFillAndStippleChangeNothing) {
  Owned<XCullFace> cull;
  Owned<XFillMode> fill;
  Owned<XLineStipple> stipple;
  // The handlers report success although they send nothing, so a caller cannot tell from the
  // result that these attributes have no effect here.
  EXPECT_EQ(ZymOglDrawCullFace(nullptr, cull.p), ZYM_OK);
  EXPECT_EQ(ZymOglDrawFillMode(nullptr, fill.p), ZYM_OK);
  EXPECT_EQ(ZymOglDrawLineStipple(nullptr, stipple.p), ZYM_OK);
  EXPECT_EQ(glcount::Total(), 0u);
}

}  // namespace
