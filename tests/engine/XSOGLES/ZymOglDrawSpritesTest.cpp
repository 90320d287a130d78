// Sprite drawing against a real (headless) OpenGL context: sprite sets,
// billboards, plane-aligned sets, particles and multi-page text are drawn
// into the window's frame buffer under a projection of one unit per pixel
// and the pixels read back; draw calls are counted by the counting layer,
// and the fixed-point vertices are read from the temporary buffer they
// were built in.
#include <GL/gl.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "DrawTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XMultiPageSpriteSet.h"
#include "XS/XMultiTexFont.h"
#include "XS/XMultiTexFontPage.h"
#include "XS/XParticleSet.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawSprites.h"

namespace {

using drawtest::Fill;
using drawtest::ReadPixel;
using drawtest::Rgba;
using ogltest::Owned;

bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  const Rgba c = ReadPixel(x, y);
  return c.r == r && c.g == g && c.b == b;
}

bool IsDrawn(int x, int y) { return !Is(x, y, 0, 0, 0); }

class OglSpriteTest : public drawtest::DrawFixture {
 protected:
  void SetUp() override {
    drawtest::DrawFixture::SetUp();
    // Two frames: the left and the right half of the texture.
    Fill(m_Font->GetCharCoords(), {XCoord2f{0, 0}, XCoord2f{0.5f, 0}});
    Fill(m_Font->GetCharSizes(), {XVector2f{0.5f, 1}, XVector2f{0.5f, 1}});
    Action()->m_pFont = m_Font.p;
  }
  void TearDown() override {
    for (GLuint t : m_Textures) glDeleteTextures(1, &t);
    drawtest::DrawFixture::TearDown();
  }

  // A texture of the given RGBA texels in one row, sampled nearest, bound
  // to unit 0 with 2D texturing wanted there.
  GLuint Texture(const std::vector<Rgba>& texels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    m_Textures.push_back(t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)texels.size(), 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Xgl::xglSetActiveTextureCount(1);
    Xgl::xglActiveTexture(0);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    return t;
  }

  // Sprites at the positions, all of frame 0 and half-size (2, 2).
  void Sprites(XSpriteSet* pSet, const std::vector<XCoord3f>& positions) {
    Fill(pSet->GetPosition(), positions);
    Fill(pSet->GetFrameNumber(), std::vector<uint8_t>(positions.size(), 0));
    Fill(pSet->GetSize(), {XVector2f{2, 2}});
  }

  // Vertex k of the separate position array in the temporary buffer.
  const int16_t* Position(uint32_t k) const { return reinterpret_cast<const int16_t*>(Action()->Base()) + 4 * k; }

  Owned<XTexFont> m_Font;
  std::vector<GLuint> m_Textures;
};

TEST(ZymOglSpriteTableTest, AnglesAreQuantisedToTheSineTable) {
  for (int i = 0; i < 256; ++i) {
    const double exact = std::sin(2.0 * M_PI * i / 256.0);
    EXPECT_NEAR(fSinTable[i], exact, 5.01e-7) << i;
    EXPECT_EQ(fSinTable[i], (float)(std::round(exact * 1e6) / 1e6)) << i;
  }
  struct Case {
    float angle;
    uint8_t step;
  };
  const Case cases[] = {
      {0.0f, 0},
      {(float)M_PI / 2, 64},
      {-(float)M_PI / 2, 192},  // -64 modulo 256
      {(float)M_PI, 128},
      {0.02f, 0},  // 0.81 truncated
      {-0.02f, 0},
      {7.0f, 29},  // 285.2 truncated, modulo 256
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {1e30f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ZymOglSpriteAngleStep(c.angle), c.step) << c.angle;
}

TEST_F(OglSpriteTest, AnEmptySetDrawsAndAllocatesNothing) {
  Owned<XSpriteSet> set;
  EXPECT_EQ(Draw(set.p), 0);
  Owned<XParticleSet> particles;
  EXPECT_EQ(Draw(particles.p), 0);
  Owned<XMultiPageSpriteSet> text;
  EXPECT_EQ(Draw(text.p), 0);
  EXPECT_EQ(Action()->m_nAllocations, 0u);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 0u);
}

TEST_F(OglSpriteTest, OnlyEnabledSpritesAreDrawnInOneCall) {
  Owned<XSpriteSet> set;
  Sprites(set.p, {{10, 10, 0}, {30, 10, 0}, {50, 10, 0}});
  Fill(set->GetEnable(), {uint8_t{1}, uint8_t{0}, uint8_t{1}});
  Fill(set->GetColor(), {XColor4ub{255, 0, 0, 255}});
  EXPECT_EQ(Draw(set.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 1u);
  EXPECT_EQ(State().m_nPolyCount, 4u);
  EXPECT_TRUE(Is(10, 10, 255, 0, 0));
  EXPECT_FALSE(IsDrawn(30, 10));
  EXPECT_TRUE(Is(50, 10, 255, 0, 0));
  EXPECT_FALSE(IsDrawn(13, 10));
  // The single colour went as the current colour, not as an array.
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  // Afterwards: vertex and texture-coordinate arrays off, colour white,
  // buffer released, matrices back.
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTexCoordArray, 0);
  EXPECT_EQ(m_State.m_Color[0], 1.0f);
  EXPECT_EQ(m_State.m_Color[1], 1.0f);
  EXPECT_EQ(Action()->m_nUsed, 0u);
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  glGetIntegerv(GL_MATRIX_MODE, &depth);
  EXPECT_EQ(depth, GL_MODELVIEW);
}

TEST_F(OglSpriteTest, VerticesAreFixedPointTruncatedTowardZero) {
  Owned<XSpriteSet> set;
  // 9.03 * 16 = 144.48 and 11.03 * 16 = 176.48; for the second sprite
  // 144.8, 176.8, -15.36 (y 0.04 - 1) and 16.64: all truncated toward 0.
  Fill(set->GetPosition(), {XCoord3f{10.03f, 0, -0.5f}, XCoord3f{10.05f, 0.04f, -0.53f}});
  Fill(set->GetFrameNumber(), {uint8_t{1}, uint8_t{1}});
  EXPECT_EQ(Draw(set.p), 0);
  // Corners in vertex order: (-,-), (+,-), (-,+), (+,-), (+,+), (-,+).
  const int16_t xs[6] = {144, 176, 144, 176, 176, 144};
  const int16_t ys[2][6] = {{-16, -16, 16, -16, 16, 16}, {-15, -15, 16, -15, 16, 16}};
  for (uint32_t sprite = 0; sprite < 2; ++sprite) {
    for (uint32_t k = 0; k < 6; ++k) {
      EXPECT_EQ(Position(sprite * 6 + k)[0], xs[k]) << sprite << "/" << k;
      EXPECT_EQ(Position(sprite * 6 + k)[1], ys[sprite][k]) << sprite << "/" << k;
      EXPECT_EQ(Position(sprite * 6 + k)[2], -8) << sprite << "/" << k;
      EXPECT_EQ(Position(sprite * 6 + k)[3], 1) << sprite << "/" << k;
    }
  }
  // Texture coordinates follow the positions (2 x 6 x 4 x 2 bytes): frame
  // 1 runs from u 0.5 to 1.
  const int16_t* tex = reinterpret_cast<const int16_t*>(Action()->Base() + 96);
  const int16_t us[6] = {128, 256, 128, 256, 256, 128};
  const int16_t vs[6] = {0, 0, 256, 0, 256, 256};
  for (uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(tex[2 * k], us[k]) << k;
    EXPECT_EQ(tex[2 * k + 1], vs[k]) << k;
  }
}

TEST_F(OglSpriteTest, RotationsTurnTheCornersByTableSteps) {
  Owned<XSpriteSet> set;
  Fill(set->GetPosition(), {XCoord3f{20, 20, 0}});
  Fill(set->GetFrameNumber(), {uint8_t{0}});
  Fill(set->GetSize(), {XVector2f{4, 2}});
  Fill(set->GetRotation(), {(float)M_PI / 2});
  Fill(set->GetColor(), {XColor4ub{0, 255, 0, 255}});
  EXPECT_EQ(Draw(set.p), 0);
  // (+sx, -sy) becomes (-sy, -sx): (18, 16).
  EXPECT_EQ(Position(1)[0], 18 * 16);
  EXPECT_EQ(Position(1)[1], 16 * 16);
  // Turned a quarter: 4 wide and 8 high.
  EXPECT_TRUE(Is(21, 23, 0, 255, 0));
  EXPECT_TRUE(Is(18, 16, 0, 255, 0));
  EXPECT_FALSE(IsDrawn(23, 21));
  EXPECT_FALSE(IsDrawn(17, 20));
}

TEST_F(OglSpriteTest, PerSpriteColoursAndTextureFramesReachThePixels) {
  const Rgba red = {255, 0, 0, 255};
  const Rgba blue = {0, 0, 255, 255};
  Texture({red, blue});
  Owned<XSpriteSet> set;
  Sprites(set.p, {{10, 10, 0}, {30, 10, 0}, {50, 10, 0}});
  Fill(set->GetFrameNumber(), {uint8_t{0}, uint8_t{1}, uint8_t{1}});
  // Texels are modulated by the vertex colours.
  Fill(set->GetColor(), {XColor4ub{255, 255, 255, 255}, XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}});
  EXPECT_EQ(Draw(set.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 1u);
  EXPECT_TRUE(Is(10, 10, 255, 0, 0));
  EXPECT_TRUE(Is(30, 10, 0, 0, 255));
  EXPECT_TRUE(Is(50, 10, 0, 0, 0));
  EXPECT_TRUE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
}

TEST_F(OglSpriteTest, ASetTooLargeForTheBufferIsDrawnInBatches) {
  // 1024 bytes hold 14 uncoloured sprites (72 bytes each) or 10 with
  // colours (96 bytes each).
  Action()->SetCapacity(1024);
  struct Case {
    bool colours;
    uint32_t calls;
  };
  for (const Case c : {Case{false, 3}, Case{true, 4}}) {
    SCOPED_TRACE(c.colours);
    glClear(GL_COLOR_BUFFER_BIT);
    glcount::Reset();
    State().m_nPolyCount = 0;
    Action()->m_nPeak = 0;
    Owned<XSpriteSet> set;
    std::vector<XCoord3f> positions;
    for (int i = 0; i < 40; ++i) positions.push_back({3.0f + 6 * (i % 10), 4.0f + 10 * (i / 10), 0});
    Sprites(set.p, positions);
    Fill(set->GetSize(), {XVector2f{1.5f, 1.5f}});
    if (c.colours) Fill(set->GetColor(), std::vector<XColor4ub>(40, XColor4ub{0, 255, 255, 255}));
    EXPECT_EQ(Draw(set.p), 0);
    EXPECT_EQ(glcount::Count("glDrawArrays"), c.calls);
    EXPECT_EQ(State().m_nPolyCount, 80u);
    EXPECT_LT(Action()->m_nPeak, 1024u);
    for (const XCoord3f& p : positions) EXPECT_TRUE(IsDrawn((int)p.x, (int)p.y)) << p.x << "," << p.y;
    EXPECT_FALSE(IsDrawn(6, 4));
  }
}

// A batch whose sprites all lie beyond one edge of the 64 x 48 window is
// not handed to the driver; the array and colour wishes are left as a draw
// leaves them. 1024 bytes hold 14 uncoloured sprites: the 28 sprites go in
// two batches, the first 14 and the other 14.
TEST_F(OglSpriteTest, BatchesBeyondTheWindowAreNotDrawn) {
  Action()->SetCapacity(1024);
  const XCoord3f left = {-10, 20, 0}, inside = {30, 20, 0}, right = {80, 20, 0}, above = {30, 60, 0};
  const struct {
    const char* what;
    XCoord3f first, second;
    uint32_t calls;
    bool bShown;
  } cases[] = {
      {"both batches in the window", inside, inside, 2, true},
      {"the first left of the window", left, inside, 1, true},
      {"the second right of the window", inside, right, 1, true},
      {"one left of the window and one above it", left, above, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    glClear(GL_COLOR_BUFFER_BIT);
    glcount::Reset();
    Owned<XSpriteSet> set;
    std::vector<XCoord3f> positions(14, c.first);
    positions.resize(28, c.second);
    Sprites(set.p, positions);
    Fill(set->GetColor(), {XColor4ub{255, 0, 0, 255}});
    EXPECT_EQ(Draw(set.p), 0);
    EXPECT_EQ(glcount::Count("glDrawArrays"), c.calls);
    EXPECT_EQ(IsDrawn(30, 20), c.bShown);
    EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
    EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTexCoordArray, 0);
    EXPECT_EQ(m_State.m_Color[0], 1.0f);
    EXPECT_EQ(m_State.m_Color[1], 1.0f);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
  }
}

TEST_F(OglSpriteTest, ASetThatCannotHoldOneSpriteIsNotDrawn) {
  Action()->SetCapacity(64);
  Owned<XSpriteSet> set;
  Sprites(set.p, {{10, 10, 0}});
  EXPECT_EQ(Draw(set.p), 0);
  Owned<XParticleSet> particles;
  Fill(particles->GetPositionSize(), {XCoord4f{10, 10, 0, 2}});
  EXPECT_EQ(Draw(particles.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 0u);
  EXPECT_EQ(State().m_nPolyCount, 0u);
  EXPECT_FALSE(IsDrawn(10, 10));
}

TEST_F(OglSpriteTest, BillboardsFaceTheViewer) {
  // The model-view turns a quarter about z and moves by (20, 10): a sprite
  // at (5, 5) lands at (15, 15) but stays unturned.
  glTranslatef(20, 10, 0);
  glRotatef(90, 0, 0, 1);
  GLfloat before[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  Owned<XBillboardSpriteSet> set;
  Fill(set->GetPosition(), {XCoord3f{5, 5, 0}});
  Fill(set->GetFrameNumber(), {uint8_t{0}});
  Fill(set->GetSize(), {XVector2f{6, 1}});
  EXPECT_EQ(Draw(set.p), 0);
  EXPECT_TRUE(IsDrawn(15, 15));
  EXPECT_TRUE(IsDrawn(20, 15));
  EXPECT_FALSE(IsDrawn(15, 19));
  GLfloat after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
}

TEST_F(OglSpriteTest, PlaneAlignedSpritesLieAlongTheirAxes) {
  Owned<XPlaneAlignedSpriteSet> set;
  Fill(set->GetPosition(), {XCoord3f{30, 20, 0}});
  Fill(set->GetFrameNumber(), {uint8_t{0}});
  Fill(set->GetSize(), {XVector2f{6, 1}});
  // x offsets run along y, y offsets along x.
  set->SetPlaneXAxis({0, 1, 0});
  set->SetPlaneYAxis({1, 0, 0});
  EXPECT_EQ(Draw(set.p), 0);
  EXPECT_EQ(Position(1)[0], 29 * 16);  // (+6, -1) -> (30 - 1, 20 + 6)
  EXPECT_EQ(Position(1)[1], 26 * 16);
  EXPECT_TRUE(IsDrawn(30, 25));
  EXPECT_FALSE(IsDrawn(34, 20));
}

TEST_F(OglSpriteTest, ParticlesTakeTheirColoursAndAlphaInEyeSpace) {
  glTranslatef(0, 10, 0);
  Owned<XParticleSet> particles;
  Fill(particles->GetPositionSize(), {XCoord4f{10, 10, 0, 2}, XCoord4f{30, 10, 0, 3}});
  Fill(particles->GetColor(), {XColor4f{1, 0, 0, 1}, XColor4f{0, 1, 0, 1}});
  Fill(particles->GetAlpha(), {0.5f, 1.0f});
  EXPECT_EQ(Draw(particles.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 1u);
  EXPECT_EQ(State().m_nPolyCount, 4u);
  // Per-vertex colours after the positions and texture coordinates.
  const uint8_t* colours = Action()->Base() + 96 + 48;
  EXPECT_EQ(colours[0], 255);
  EXPECT_EQ(colours[3], 127);  // (int)(255 * 0.5)
  EXPECT_EQ(colours[24 + 1], 255);
  EXPECT_EQ(colours[24 + 3], 255);
  const Rgba a = ReadPixel(10, 20);
  EXPECT_EQ(a.r, 255);
  EXPECT_EQ(a.g, 0);
  EXPECT_TRUE(Is(32, 22, 0, 255, 0));
  EXPECT_FALSE(IsDrawn(10, 10));

  // One colour: the current colour.
  glClear(GL_COLOR_BUFFER_BIT);
  Owned<XParticleSet> plain;
  Fill(plain->GetPositionSize(), {XCoord4f{50, 10, 0, 2}});
  Fill(plain->GetColor(), {XColor4f{0, 0, 1, 1}});
  EXPECT_EQ(Draw(plain.p), 0);
  EXPECT_TRUE(Is(50, 20, 0, 0, 255));
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
}

class OglMultiPageTest : public OglSpriteTest {
 protected:
  void SetUp() override {
    OglSpriteTest::SetUp();
    // Each page has six cells of the whole texture.
    for (auto* page : {m_Page0.p, m_Page1.p}) {
      Fill(page->GetCharCoords(), std::vector<XCoord2f>(6, XCoord2f{0, 0}));
      Fill(page->GetCharSizes(), std::vector<XVector2f>(6, XVector2f{1, 1}));
      m_Text->GetFontPages().Append(page);
    }
    Action()->m_pFont = m_Text.p;
  }

  Owned<XMultiTexFont> m_Text;
  Owned<XMultiTexFontPage> m_Page0;
  Owned<XMultiTexFontPage> m_Page1;
};

TEST_F(OglMultiPageTest, EachPageIsDrawnWithItsTextureInItsOwnCall) {
  const GLuint green = Texture({Rgba{0, 255, 0, 255}});
  const GLuint red = Texture({Rgba{255, 0, 0, 255}});
  Action()->m_PageTextures = {red, green};
  // The font's own drawing bound page 0's texture.
  glBindTexture(GL_TEXTURE_2D, red);
  Owned<XMultiPageSpriteSet> text;
  Fill(text->GetFrameNumber(), {uint16_t{0x0005}, uint16_t{0x0105}, uint16_t{0x0003}});
  Fill(text->GetPosition(), {XCoord3f{10, 10, 0}, XCoord3f{30, 10, 0}, XCoord3f{50, 10, 0}});
  Fill(text->GetSize(), {XVector2f{3, 3}});
  EXPECT_EQ(Draw(text.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 2u);
  EXPECT_EQ(State().m_nPolyCount, 6u);
  EXPECT_TRUE(Is(10, 10, 255, 0, 0));
  EXPECT_TRUE(Is(30, 10, 0, 255, 0));
  EXPECT_TRUE(Is(50, 10, 255, 0, 0));
  EXPECT_EQ(Action()->m_FontDrawPages, std::vector<uint32_t>{1});
  EXPECT_EQ(State().m_nFontPage, 0u);
}

TEST_F(OglMultiPageTest, GradientsColourTheEdgesFromTheFirstGradientCharacter) {
  Owned<XMultiPageSpriteSet> text;
  Fill(text->GetFrameNumber(), {uint16_t{0}, uint16_t{1}, uint16_t{2}, uint16_t{3}});
  Fill(text->GetPosition(), {XCoord3f{8, 20, 0}, XCoord3f{24, 20, 0}, XCoord3f{40, 20, 0}, XCoord3f{56, 20, 0}});
  Fill(text->GetSize(), {XVector2f{4, 8}});
  const XColor4ub base = {10, 20, 30, 255};
  const XColor4ub top = {200, 0, 0, 255};
  const XColor4ub bottom = {0, 0, 200, 255};
  Fill(text->GetColor(), {base});
  text->SetGradientSettings(kGradientBoth);
  text->SetTopColor(top);
  text->SetBottomColor(bottom);
  text->SetFirstGradientCharacter(2);
  EXPECT_EQ(Draw(text.p), 0);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 1u);

  // Interleaved 16-byte vertices: position at 0 (scale 64), colour at 8,
  // texture coordinate at 12 (v flipped).
  const uint8_t* vertices = Action()->Base();
  auto colour = [&](uint32_t sprite, uint32_t k) {
    const uint8_t* c = vertices + (sprite * 6 + k) * 16 + 8;
    return XColor4ub{c[0], c[1], c[2], c[3]};
  };
  auto same = [](XColor4ub a, XColor4ub b) { return std::memcmp(&a, &b, 4) == 0; };
  for (uint32_t sprite = 0; sprite < 4; ++sprite) {
    for (uint32_t k = 0; k < 6; ++k) {
      const bool low = k == 0 || k == 1 || k == 3;
      const XColor4ub want = sprite < 2 ? base : (low ? bottom : top);
      EXPECT_TRUE(same(colour(sprite, k), want)) << sprite << "/" << k;
    }
  }
  int16_t pos[4];
  std::memcpy(pos, vertices, 8);
  EXPECT_EQ(pos[0], 4 * 64);
  EXPECT_EQ(pos[1], 12 * 64);
  EXPECT_EQ(pos[3], 1);
  int16_t tex[2];
  std::memcpy(tex, vertices + 12, 4);
  EXPECT_EQ(tex[0], 0);
  EXPECT_EQ(tex[1], 0);  // 1 - (0 + 1)
  std::memcpy(tex, vertices + 2 * 16 + 12, 4);
  EXPECT_EQ(tex[1], 256);  // 1 - 0

  // Graded characters run from the bottom colour to the top colour.
  const Rgba low = ReadPixel(40, 13);
  const Rgba high = ReadPixel(40, 26);
  EXPECT_GT(low.b, low.r);
  EXPECT_GT(high.r, high.b);
  EXPECT_TRUE(Is(8, 20, 10, 20, 30));
}

TEST_F(OglSpriteTest, AFontOfTheWrongClassStops) {
  Owned<XSpriteSet> set;
  Sprites(set.p, {{10, 10, 0}});
  Owned<XMultiTexFont> wrong;
  Action()->m_pFont = wrong.p;
  EXPECT_DEATH(Draw(set.p), "");
  Owned<XMultiPageSpriteSet> text;
  Fill(text->GetFrameNumber(), {uint16_t{0}});
  Fill(text->GetPosition(), {XCoord3f{10, 10, 0}});
  Action()->m_pFont = m_Font.p;
  EXPECT_DEATH(Draw(text.p), "");
}

}  // namespace
