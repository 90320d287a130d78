// The OpenGL state shadow against a real (headless) OpenGL context: what
// it reads at initialisation, what its synchronisation sends, and that it
// sends nothing where OpenGL already has the wanted state. OpenGL calls are
// counted by the counting layer; the state is read back from OpenGL.
#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>

#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XSOGLES/Xgl.h"

namespace {

using ogltest::GetInt;
using namespace Xgl;

// Whether the target or array is enabled on a unit, asked without
// disturbing the selected units.
bool IsEnabledOn(uint32_t unit, GLenum cap) {
  GLint active = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  glActiveTexture(GL_TEXTURE0 + unit);
  const bool on = glIsEnabled(cap);
  // These direct calls bypass the shadow, so the old unit must be back before the next xgl call;
  // otherwise the shadow's record of the selected unit would no longer match OpenGL.
  glActiveTexture((GLenum)active);
  return on;
}

// Texture coordinate arrays follow a selector of their own, set by glClientActiveTexture, so this
// query saves and restores that one and leaves the server-side unit alone.
bool IsClientEnabledOn(uint32_t unit, GLenum array) {
  GLint active = 0;
  glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
  glClientActiveTexture(GL_TEXTURE0 + unit);
  const bool on = glIsEnabled(array);
  glClientActiveTexture((GLenum)active);
  return on;
}

// Each test gets a State that xglInit has filled from OpenGL. It is installed as g_pApiState, so
// the xgl calls under test and the assertions work on the same object.
class XglTest : public ogltest::GLTest {
 protected:
  void SetUp() override {
    ogltest::GLTest::SetUp();
    // The pointer has to be in place first, because xglInit writes what it reads from OpenGL into
    // the State behind it.
    g_pApiState = &m_State;
    xglInit();
    ASSERT_EQ(ogltest::TakeGLError(), 0u);
    // Initialisation makes OpenGL calls of its own. Dropping them here lets a test expect a total
    // of exactly 0 for calls that should send nothing.
    glcount::Reset();
  }
  void TearDown() override {
    EXPECT_EQ(ogltest::TakeGLError(), 0u);
    // m_State goes away with the fixture, so the global pointer must not keep its address.
    g_pApiState = nullptr;
    glcount::ClearIntegerOverride();
    ogltest::GLTest::TearDown();
  }

  State m_State;
};

TEST(XglStateTest, ConstructionClearsEveryByteAndTheColourIsWhite) {
  State s;
  const uint8_t* bytes[] = {s.m_AppliedClientArrays, s.m_AppliedUnits, s.m_Capabilities,
                            s.m_WantedClientArrays,  s.m_WantedUnits,  s.m_Capabilities2};
  // The sizes are taken from the array members themselves, since the plain pointers in the list
  // above no longer know how long their arrays are.
  const size_t sizes[] = {sizeof s.m_AppliedClientArrays, sizeof s.m_AppliedUnits, sizeof s.m_Capabilities,
                          sizeof s.m_WantedClientArrays,  sizeof s.m_WantedUnits,  sizeof s.m_Capabilities2};
  for (size_t i = 0; i < 6; ++i)
    for (size_t j = 0; j < sizes[i]; ++j) EXPECT_EQ(bytes[i][j], 0) << i << "," << j;
  for (float c : s.m_Color) EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(s.m_nUnits, 0u);
  // The units word: four 4-bit fields.
  s.SetActiveUnit(3);
  s.SetClientActiveUnit(5);
  s.SetUnitCount(8);
  s.SetUnitsInUse(2);
  // Read from the highest digit down, the word is units in use 2, unit count 8, client unit 5 and
  // active unit 3. Four different values make swapped fields show, and the count of 8 needs all
  // four bits of its field.
  EXPECT_EQ(s.m_nUnits, 0x2853u);
  EXPECT_EQ(s.GetActiveUnit(), 3u);
  EXPECT_EQ(s.GetClientActiveUnit(), 5u);
  EXPECT_EQ(s.GetUnitCount(), 8u);
  EXPECT_EQ(s.GetUnitsInUse(), 2u);
}

// The enumerants of the OpenGL headers, by name.
TEST(XglStateTest, CapabilityTableHoldsTheOpenGLEnumerants) {
  // The position in this list is the index by which capabilities are named. Counted from 0,
  // GL_DEPTH_TEST is entry 9, which is the number another test here passes to xglEnable.
  const uint32_t expected[] = {GL_ALPHA_TEST,
                               GL_BLEND,
                               GL_COLOR_LOGIC_OP,
                               GL_CLIP_PLANE0,
                               GL_CLIP_PLANE1,
                               GL_CLIP_PLANE2,
                               GL_CLIP_PLANE3,
                               GL_COLOR_MATERIAL,
                               GL_CULL_FACE,
                               GL_DEPTH_TEST,
                               GL_DITHER,
                               GL_FOG,
                               GL_LIGHT0,
                               GL_LIGHT1,
                               GL_LIGHT2,
                               GL_LIGHT3,
                               GL_LIGHTING,
                               GL_LINE_SMOOTH,
                               GL_MULTISAMPLE,
                               GL_NORMALIZE,
                               GL_POINT_SMOOTH,
                               0x8861 /* GL_POINT_SPRITE */,
                               GL_POLYGON_OFFSET_FILL,
                               GL_RESCALE_NORMAL,
                               GL_SAMPLE_ALPHA_TO_COVERAGE,
                               GL_SAMPLE_ALPHA_TO_ONE,
                               GL_SCISSOR_TEST,
                               GL_STENCIL_TEST,
                               GL_TEXTURE_2D};
  // A capability added to the shadow without an entry here stops the build, where the loop would
  // otherwise read past the end of the list.
  static_assert(sizeof expected / sizeof expected[0] == kCapCount);
  for (uint32_t i = 0; i < kCapCount; ++i) EXPECT_EQ(GetGLenum(i), expected[i]) << i;
  // The count itself is the first index past the table. The call runs in a child process, so its
  // death does not end the test.
  EXPECT_DEATH(GetGLenum(kCapCount), "");
}

TEST(XglStateTest, UnitsAndTargetsOutsideTheShadowStop) {
  State s;
  // The count is set by hand, without xglInit or a context. Units 0 and 1 exist then, and 2 is the
  // first one that must stop.
  s.SetUnitCount(2);
  g_pApiState = &s;
  EXPECT_DEATH(xglActiveTexture(2), "");
  EXPECT_DEATH(xglClientActiveTexture(2), "");
  EXPECT_DEATH(xglEnableTexturing(GL_TEXTURE_1D), "");
  // Only none or 2D may be wanted or applied.
  s.m_WantedUnits[0] = 0x01;
  // The byte was written directly, past the check in xglEnableTexturing, so here the
  // synchronisation itself has to notice it.
  EXPECT_DEATH(xglSyncTextureEnable(0), "");
  g_pApiState = nullptr;
}

TEST_F(XglTest, InitReadsTheUnitsAndTheCapabilities) {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  // The flag is raised by hand, so finding it false afterwards proves that xglInit lowered it.
  g_bDirtyState = true;
  // A second State, still all zero, is filled after the two glEnable calls above, so the ones
  // found in it can only have come from OpenGL.
  State s;
  g_pApiState = &s;
  xglInit();
  EXPECT_FALSE(g_bDirtyState);
  EXPECT_EQ(s.m_Capabilities[kCapDepthTest], 1);
  EXPECT_EQ(s.m_Capabilities[kCapBlend], 1);
  EXPECT_EQ(s.m_Capabilities[kCapDither], 1);  // on in a new context
  EXPECT_EQ(s.m_Capabilities[kCapLighting], 0);
  EXPECT_EQ(s.m_Capabilities[kCapTexture2D], 0);
  GLint units = GetInt(GL_MAX_TEXTURE_UNITS);
  EXPECT_EQ(s.GetUnitCount(), (uint32_t)std::min<GLint>(std::max<GLint>(units, 1), 8));
  // Nothing else was touched.
  for (uint8_t b : s.m_WantedUnits) EXPECT_EQ(b, 0);
  EXPECT_EQ(s.GetActiveUnit(), 0u);
  // The local State is about to go out of scope, so the fixture's State takes its place again.
  g_pApiState = &m_State;
}

TEST_F(XglTest, TheUnitCountIsClampedToOneToEight) {
  // Values on both sides of the two bounds: 16 is cut to 8, 0 and -4 are raised to 1, and 8, 3 and
  // 1 stay as they are. An unclamped 16 would not fit the four bits that hold the count.
  const struct {
    GLint reported;
    uint32_t kept;
  } cases[] = {{16, 8}, {8, 8}, {3, 3}, {1, 1}, {0, 1}, {-4, 1}};
  for (const auto& c : cases) {
    glcount::SetIntegerOverride(GL_MAX_TEXTURE_UNITS, c.reported);
    // A new State for each round keeps a count left by the round before from passing the check.
    State s;
    g_pApiState = &s;
    xglInit();
    EXPECT_EQ(s.GetUnitCount(), c.kept) << c.reported;
  }
  glcount::ClearIntegerOverride();
  g_pApiState = &m_State;
}

TEST_F(XglTest, EnableAndDisableActAtOnceAndLeaveTheShadowAlone) {
  uint8_t before[kCapCount];
  std::memcpy(before, m_State.m_Capabilities, sizeof before);
  // The bare number fixes the place of the depth test in the table: entry 9 must reach OpenGL as
  // GL_DEPTH_TEST.
  xglEnable(9);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  xglEnable(kCapAlphaTest);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  xglDisable(9);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // m_Capabilities still holds what xglInit read, even though the alpha test is now on. After
  // these calls it cannot be taken for OpenGL's current state.
  EXPECT_EQ(std::memcmp(before, m_State.m_Capabilities, sizeof before), 0);
  EXPECT_EQ(glcount::Count("glEnable"), 2u);
  EXPECT_EQ(glcount::Count("glDisable"), 1u);
}

TEST_F(XglTest, SelectingTheSelectedUnitCallsNothing) {
  // With a single unit, selecting unit 1 below would stop the process instead of failing the test.
  ASSERT_GE(m_State.GetUnitCount(), 2u);
  xglActiveTexture(0);
  xglClientActiveTexture(0);
  EXPECT_EQ(glcount::Total(), 0u);
  xglActiveTexture(1);
  xglActiveTexture(1);
  xglClientActiveTexture(1);
  xglClientActiveTexture(1);
  // Two requests, one call: the second finds unit 1 already recorded as selected. The server and
  // client selectors are remembered separately, so each accounts for one call.
  EXPECT_EQ(glcount::Count("glActiveTexture"), 1u);
  EXPECT_EQ(glcount::Count("glClientActiveTexture"), 1u);
  EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_EQ(GetInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_EQ(m_State.GetActiveUnit(), 1u);
  EXPECT_EQ(m_State.GetClientActiveUnit(), 1u);
}

TEST_F(XglTest, UnitsBeyondThoseInUseLoseTheirTexturing) {
  ASSERT_GE(m_State.GetUnitCount(), 4u);
  xglSetActiveTextureCount(4);
  for (uint32_t unit = 0; unit < 4; ++unit) {
    // xglEnableTexturing records its wish for the unit selected at that moment, so each unit has
    // to be selected before it is given one.
    xglActiveTexture(unit);
    xglEnableTexturing(GL_TEXTURE_2D);
  }
  xglSyncNonGeometryState();
  for (uint32_t unit = 0; unit < 4; ++unit) EXPECT_TRUE(IsEnabledOn(unit, GL_TEXTURE_2D)) << unit;
  // The loop left unit 3 selected. The synchronisation walks over the units and ends on unit 0.
  EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

  // Units 1 to 3 drop out without anyone disabling their texturing; the next synchronisation has
  // to do that for them.
  xglSetActiveTextureCount(1);
  xglSyncNonGeometryState();
  EXPECT_TRUE(IsEnabledOn(0, GL_TEXTURE_2D));
  for (uint32_t unit = 1; unit < 4; ++unit) {
    EXPECT_FALSE(IsEnabledOn(unit, GL_TEXTURE_2D)) << unit;
    // The wish is cleared together with the applied state. If it stayed, raising the count again
    // would bring back texturing nobody had asked for since.
    EXPECT_EQ(m_State.m_WantedUnits[unit], 0) << unit;
    EXPECT_EQ(m_State.m_AppliedUnits[unit], 0) << unit;
  }
  EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  EXPECT_EQ(m_State.GetActiveUnit(), 0u);

  // Nothing differs any more: nothing is sent.
  glcount::Reset();
  xglSyncNonGeometryState();
  EXPECT_EQ(glcount::Total(), 0u) << glcount::Counts().size();
}

TEST_F(XglTest, TexturingIsWantedUntilSynchronised) {
  xglSetActiveTextureCount(1);
  xglEnableTexturing(GL_TEXTURE_2D);
  // Only the wanted byte has changed so far; OpenGL hears of it at the synchronisation.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  xglSyncTextureEnable(0);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  xglDisableTexturing();
  xglSyncTextureEnable(0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_EQ(glcount::Count("glEnable"), 1u);
  EXPECT_EQ(glcount::Count("glDisable"), 1u);
}

TEST_F(XglTest, ClientArraysAndTheColourAreSentWhenTheyDiffer) {
  // The setters change only the wanted side of the shadow. xglSync compares it with the applied
  // side and sends the differences, including the colour, which differs from the initial white.
  m_State.SetWantedClientArray(kClientArrayVertex, true);
  m_State.SetWantedClientArray(kClientArrayColor, true);
  m_State.SetColor(0.25f, 0.5f, 0.75f, 1.0f);
  xglSync();
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
  GLfloat color[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, color);
  EXPECT_FLOAT_EQ(color[0], 0.25f);
  EXPECT_FLOAT_EQ(color[1], 0.5f);
  EXPECT_FLOAT_EQ(color[2], 0.75f);
  // Two calls for the two arrays asked for. The normal array is off on both sides and costs none.
  EXPECT_EQ(glcount::Count("glEnableClientState"), 2u);

  glcount::Reset();
  xglSyncClientState();
  EXPECT_EQ(glcount::Total(), 0u);

  m_State.SetWantedClientArray(kClientArrayColor, false);
  xglSyncClientState();
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
  // The single call switches the colour array off; the vertex array, still wanted and still
  // applied, is not sent again.
  EXPECT_EQ(glcount::Total(), 1u);
}

TEST_F(XglTest, TextureCoordinateArraysFollowTheClientUnitAndTheUnitsInUse) {
  ASSERT_GE(m_State.GetUnitCount(), 2u);
  xglSetActiveTextureCount(2);
  xglClientActiveTexture(1);
  // The wish goes to the client unit selected just before, which is 1, so unit 0 must stay off
  // after the synchronisation.
  xglEnableTextureClientState();
  xglSyncTextureClientState();
  EXPECT_TRUE(IsClientEnabledOn(1, GL_TEXTURE_COORD_ARRAY));
  EXPECT_FALSE(IsClientEnabledOn(0, GL_TEXTURE_COORD_ARRAY));
  EXPECT_EQ(GetInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);

  glcount::Reset();
  xglSyncTextureClientState();
  EXPECT_EQ(glcount::Total(), 0u);

  // Unit 1 is no longer in use: its array goes off, and so does the wish.
  xglSetActiveTextureCount(1);
  xglSyncTextureClientState();
  EXPECT_FALSE(IsClientEnabledOn(1, GL_TEXTURE_COORD_ARRAY));
  // The byte of a unit holds its texture target as well as this bit, hence the mask.
  EXPECT_EQ(m_State.m_WantedUnits[1] & kUnitTexCoordArray, 0);
  EXPECT_EQ(GetInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
}

TEST_F(XglTest, DisablingAllTextureCoordinateArraysDropsTheWishToo) {
  ASSERT_GE(m_State.GetUnitCount(), 2u);
  xglSetActiveTextureCount(2);
  for (uint32_t unit = 0; unit < 2; ++unit) {
    xglClientActiveTexture(unit);
    xglEnableTextureClientState();
  }
  xglSyncTextureClientState();
  ASSERT_TRUE(IsClientEnabledOn(0, GL_TEXTURE_COORD_ARRAY));
  ASSERT_TRUE(IsClientEnabledOn(1, GL_TEXTURE_COORD_ARRAY));

  glcount::Reset();
  xglDisableAllTextureClientState();
  // Unlike the single enable, this call acts at once: both arrays are off before any
  // synchronisation has run.
  EXPECT_EQ(glcount::Count("glDisableClientState"), 2u);
  EXPECT_FALSE(IsClientEnabledOn(0, GL_TEXTURE_COORD_ARRAY));
  EXPECT_FALSE(IsClientEnabledOn(1, GL_TEXTURE_COORD_ARRAY));
  EXPECT_EQ(m_State.GetClientActiveUnit(), 0u);
  EXPECT_EQ(GetInt(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE0);
  // A draw without coordinates must not switch them on again.
  xglSync();
  EXPECT_FALSE(IsClientEnabledOn(0, GL_TEXTURE_COORD_ARRAY));
  EXPECT_FALSE(IsClientEnabledOn(1, GL_TEXTURE_COORD_ARRAY));
}

TEST_F(XglTest, DisablingTexGenLoadsTheIdentityTextureMatrix) {
  glMatrixMode(GL_TEXTURE);
  glScalef(2.0f, 3.0f, 4.0f);
  // The mode is left at projection, neither the texture mode the call needs nor the model-view
  // mode it must end in, so both changes have to come from the call.
  glMatrixMode(GL_PROJECTION);
  xglDisableAllTexGen();
  GLfloat m[16];
  glGetFloatv(GL_TEXTURE_MATRIX, m);
  // In sixteen values stored one after another, the diagonal lies at 0, 5, 10 and 15, the
  // multiples of 5. The scale set above makes the matrix differ from the identity beforehand.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
}

}  // namespace
