// Draws whose texture is modulated by colours that are all opaque white:
// which colour sets are white, when a draw is made replacing (and that
// unit 0 modulates again after it), and that the pixels such a draw leaves
// are the ones the modulated draw leaves, read back from a real (headless)
// context.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

#include "DrawTestSupport.h"
#include "OglTestSupport.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleStripSet.h"
#include "XSOGLES/XOglWhiteModulation.h"

namespace {

using ogltest::Owned;

// The colour sum's switch, which adds the secondary colour after texturing.
constexpr GLenum kColourSum = 0x8458;

TEST(OglWhiteModulation, ColourSetsAreWhiteWhenEveryChannelOfEveryColourIsFull) {
  ogltest::StartEngine();
  const XColor4ub white{255, 255, 255, 255};
  const struct {
    const char* what;
    std::vector<XColor4ub> colours;
    bool bWhite;
  } bytes[] = {
      {"all white", {white, white, white}, true},
      {"one red below full", {white, XColor4ub{254, 255, 255, 255}}, false},
      {"one green below full", {XColor4ub{255, 0, 255, 255}, white}, false},
      {"one blue below full", {white, XColor4ub{255, 255, 128, 255}}, false},
      {"one alpha below full", {XColor4ub{255, 255, 255, 254}, white}, false},
      {"none", {}, false},
  };
  for (const auto& c : bytes) {
    Owned<XColor4ubSet> set;
    drawtest::Fill(set->GetColor(), c.colours);
    EXPECT_EQ(XOglWhiteModulation::ColoursWhite(set.p), c.bWhite) << c.what;
  }
  Owned<XColor4fSet> floats;
  drawtest::Fill(floats->GetColor(), {XColor4f{1.0f, 1.0f, 1.0f, 1.0f}, XColor4f{2.0f, 1.5f, 1.0f, 3.0f}});
  EXPECT_TRUE(XOglWhiteModulation::ColoursWhite(floats.p));
  drawtest::Fill(floats->GetColor(), {XColor4f{1.0f, 0.999f, 1.0f, 1.0f}});
  EXPECT_FALSE(XOglWhiteModulation::ColoursWhite(floats.p));
  EXPECT_FALSE(XOglWhiteModulation::ColoursWhite(nullptr));
}

class OglWhiteModulationTest : public drawtest::DrawFixture {
 protected:
  void SetUp() override {
    drawtest::DrawFixture::SetUp();
    glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Four texels of different colours and alphas, filtered between them.
    const uint8_t texels[] = {200, 40, 90, 255, 30, 220, 60, 128, 90, 90, 250, 7, 1, 254, 128, 200};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    Xgl::xglSetActiveTextureCount(1);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  void TearDown() override {
    glDisable(GL_BLEND);
    glDisable(kColourSum);
    glDeleteTextures(1, &m_nTexture);
    drawtest::DrawFixture::TearDown();
  }

  static GLint Mode() {
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
  }

  GLuint m_nTexture = 0;
};

TEST_F(OglWhiteModulationTest, OnlyWhiteModulatedDrawsGoReplacingAndTheModeComesBack) {
  Owned<XColor4ubSet> white;
  drawtest::Fill(white->GetColor(), {XColor4ub{255, 255, 255, 255}, XColor4ub{255, 255, 255, 255}});
  Owned<XColor4ubSet> grey;
  drawtest::Fill(grey->GetColor(), {XColor4ub{255, 255, 255, 255}, XColor4ub{250, 250, 250, 255}});
  const struct {
    const char* what;
    XColorSet* pColours;
    GLenum env;
    bool bLighting, bColourSum, bReplacing;
  } cases[] = {
      {"white, modulating", white.p, GL_MODULATE, false, false, true},
      {"a colour grey", grey.p, GL_MODULATE, false, false, false},
      {"already replacing", white.p, GL_REPLACE, false, false, false},
      {"the texture added to the colour", white.p, GL_ADD, false, false, false},
      {"decal", white.p, GL_DECAL, false, false, false},
      {"lit", white.p, GL_MODULATE, true, false, false},
      {"a second colour added", white.p, GL_MODULATE, false, true, false},
  };
  for (const auto& c : cases) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLint)c.env);
    if (c.bLighting) glEnable(GL_LIGHTING);
    if (c.bColourSum) glEnable(kColourSum);
    m_State.SetWantedClientArray(Xgl::kClientArrayColor, true);
    {
      const XOglWhiteModulation draw(c.pColours);
      EXPECT_EQ(draw.IsReplacing(), c.bReplacing) << c.what;
      EXPECT_EQ(Mode(), c.bReplacing ? GL_REPLACE : (GLint)c.env) << c.what;
    }
    EXPECT_EQ(Mode(), (GLint)c.env) << c.what;
    glDisable(GL_LIGHTING);
    glDisable(kColourSum);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Without a colour array the current colour counts, every channel.
  m_State.SetWantedClientArray(Xgl::kClientArrayColor, false);
  m_State.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_TRUE(XOglWhiteModulation(nullptr).IsReplacing());
  m_State.SetColor(1.0f, 0.5f, 1.0f, 1.0f);
  EXPECT_FALSE(XOglWhiteModulation(nullptr).IsReplacing());
  m_State.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // A second unit texturing as well.
  const uint32_t inUse = m_State.GetUnitsInUse();
  m_State.SetUnitsInUse(2);
  m_State.m_WantedUnits[1] = Xgl::kUnitTexture2D;
  EXPECT_FALSE(XOglWhiteModulation(nullptr).IsReplacing());
  m_State.m_WantedUnits[1] = 0;
  m_State.SetUnitsInUse(inUse);
  // No texture at all: nothing to replace with.
  Xgl::xglDisableTexturing();
  EXPECT_FALSE(XOglWhiteModulation(nullptr).IsReplacing());
  Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  EXPECT_EQ(Mode(), GL_MODULATE);
}

TEST_F(OglWhiteModulationTest, AWhiteStripLeavesThePixelsItsModulatedDrawLeaves) {
  // A strip of thin, uneven quads over most of the window, the texture
  // stretched over it and blended by its alphas over a background of
  // another colour, in perspective so that the colours are interpolated
  // through depth.
  std::vector<XCoord3f> corners;
  std::vector<XCoord2f> uvs;
  for (int i = 0; i <= 12; ++i) {
    const float x = 3.0f + 4.7f * (float)i, z = -0.4f * (float)(i % 3);
    corners.push_back(XCoord3f{x, 2.0f + (float)(i % 4), z});
    corners.push_back(XCoord3f{x + 0.3f * (float)(i % 2), 45.0f - (float)(i % 5), z});
    uvs.push_back(XCoord2f{(float)i / 12.0f, 0.1f});
    uvs.push_back(XCoord2f{(float)i / 12.0f, 0.95f});
  }
  Owned<XCoord3fSet> coords;
  drawtest::Fill(coords->GetCoord(), corners);
  Owned<XTexCoord2fSet> texCoords;
  drawtest::Fill(texCoords->GetTexCoord(), uvs);
  Owned<XColor4ubSet> colours;
  drawtest::Fill(colours->GetColor(), std::vector<XColor4ub>(corners.size(), XColor4ub{255, 255, 255, 255}));
  Owned<XTriangleStripSet> strip;
  strip->SetCoordSet(coords.p);
  strip->SetTexCoordSet(texCoords.p);
  strip->SetColorSet(colours.p);
  strip->SetPrimitiveCount(1);
  strip->GetStripLength().Edit(1)[0] = (uint16_t)corners.size();

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glFrustum(-32.0, 32.0, -24.0, 24.0, 5.0, 20.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(-32.0f, -24.0f, -6.0f);
  auto frame = [&]() {
    glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Draw(strip.p), 0);
    std::vector<uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  m_State.SetWantedClientArray(Xgl::kClientArrayColor, true);
  EXPECT_TRUE(XOglWhiteModulation(colours.p).IsReplacing());
  const std::vector<uint8_t> replacing = frame();
  // The same draw modulated: the colour sum of the default second colour,
  // black, adds nothing but keeps the draw from replacing.
  glEnable(kColourSum);
  EXPECT_FALSE(XOglWhiteModulation(colours.p).IsReplacing());
  const std::vector<uint8_t> modulated = frame();
  glDisable(kColourSum);
  EXPECT_EQ(replacing, modulated);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  // The strip drew: pixels in the middle are not the background.
  uint32_t drawn = 0;
  for (size_t i = 0; i + 3 < replacing.size(); i += 4)
    drawn += replacing[i] != 51 || replacing[i + 1] != 153 || replacing[i + 2] != 102;
  EXPECT_GT(drawn, 64u * 48u / 4u);
  EXPECT_EQ(Mode(), GL_MODULATE);
}

}  // namespace
