// Draws that blend by source alpha though every fragment is opaque, and
// what the back end knows of each texture's pixels: which images are taken
// as opaque or of one colour, when a draw is made unblended (and that the
// blend and alpha test come back after it), and that the pixels such a
// draw leaves are the ones the blended draw leaves, read back from a real
// (headless) context.
#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "DrawTestSupport.h"
#include "OglTestSupport.h"
#include "XS/XColor4fSet.h"
#include "XS/XColor4ubSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XImage.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglOpaqueDraw.h"
#include "XSOGLES/XOglTexturePixels.h"

namespace {

using ogltest::Owned;

// An image of the format and size whose pixels are the bytes given,
// repeated over every level.
void MakeImage(XImage* pImage, ImageFormat format, uint16_t width, uint16_t height, uint16_t levels,
               const std::vector<uint8_t>& pixel, const std::vector<uint8_t>& odd = {}) {
  pImage->SetFormat(format);
  pImage->SetWidth(width);
  pImage->SetHeight(height);
  pImage->SetMipLevels(levels);
  ASSERT_EQ(pImage->Initialize(), ZYM_OK);
  const uint32_t n = pImage->GetData().GetCount();
  uint8_t* p = pImage->GetData().Edit(n);
  for (uint32_t i = 0; i < n; ++i) p[i] = pixel[i % pixel.size()];
  // The odd pixel, when given, replaces the last one of the data.
  if (!odd.empty()) std::memcpy(p + n - odd.size(), odd.data(), odd.size());
}

TEST(OglTexturePixels, ImagesAreOpaqueOrOfOneColourOnlyWhenEveryTexelIs) {
  ogltest::StartEngine();
  const struct {
    const char* what;
    ImageFormat format;
    uint16_t levels;
    std::vector<uint8_t> pixel, odd;
    bool bOpaque, bUniform;
  } cases[] = {
      {"one opaque colour", kImageFormat_A8R8G8B8, 1, {10, 20, 30, 255}, {}, true, true},
      {"one opaque colour, three levels", kImageFormat_A8R8G8B8, 3, {10, 20, 30, 255}, {}, true, true},
      {"one texel of alpha 254", kImageFormat_A8R8G8B8, 1, {10, 20, 30, 255}, {10, 20, 30, 254}, false, false},
      {"one colour of alpha 128", kImageFormat_A8R8G8B8, 1, {10, 20, 30, 128}, {}, false, true},
      {"opaque, one texel of another colour",
       kImageFormat_A8R8G8B8,
       1,
       {10, 20, 30, 255},
       {11, 20, 30, 255},
       true,
       false},
      {"opaque, the last level of another colour",
       kImageFormat_A8R8G8B8,
       3,
       {10, 20, 30, 255},
       {9, 9, 9, 255},
       true,
       false},
      {"opaque colours in turn", kImageFormat_A8R8G8B8, 1, {10, 20, 30, 255, 40, 50, 60, 255}, {}, true, false},
      {"the unused byte counts as alpha", kImageFormat_X8R8G8B8, 1, {10, 20, 30, 0}, {}, false, true},
      {"three bytes a pixel, one colour", kImageFormat_R8G8B8, 1, {10, 20, 30}, {}, true, true},
      {"three bytes a pixel, two colours", kImageFormat_R8G8B8, 1, {10, 20, 30}, {10, 20, 31}, true, false},
      {"alpha only", kImageFormat_A8, 1, {255}, {}, false, false},
  };
  const uint32_t name = 5;
  for (const auto& c : cases) {
    Owned<XImage> image;
    MakeImage(image.p, c.format, 8, 4, c.levels, c.pixel, c.odd);
    XOglTexturePixels::Note(name, image.p);
    EXPECT_EQ(XOglTexturePixels::IsOpaque(name), c.bOpaque) << c.what;
    EXPECT_EQ(XOglTexturePixels::IsUniform(name), c.bUniform) << c.what;
  }
  // A deleted texture, an image without pixels, names outside the table.
  XOglTexturePixels::Forget(name);
  EXPECT_FALSE(XOglTexturePixels::IsOpaque(name) || XOglTexturePixels::IsUniform(name));
  Owned<XImage> empty;
  XOglTexturePixels::Note(name, empty.p);
  EXPECT_FALSE(XOglTexturePixels::IsOpaque(name) || XOglTexturePixels::IsUniform(name));
  Owned<XImage> opaque;
  MakeImage(opaque.p, kImageFormat_A8R8G8B8, 2, 2, 1, {1, 2, 3, 255});
  XOglTexturePixels::Note(XOglTexturePixels::kMaxName + 1, opaque.p);
  XOglTexturePixels::Note(0, opaque.p);
  EXPECT_FALSE(XOglTexturePixels::IsOpaque(XOglTexturePixels::kMaxName + 1));
  EXPECT_FALSE(XOglTexturePixels::IsOpaque(0));
}

TEST(OglOpaqueDraw, ColourSetsAreOpaqueWhenEveryColourHasFullAlpha) {
  ogltest::StartEngine();
  Owned<XColor4ubSet> bytes;
  drawtest::Fill(bytes->GetColor(), {XColor4ub{1, 2, 3, 255}, XColor4ub{4, 5, 6, 255}});
  EXPECT_TRUE(XOglOpaqueDraw::ColoursOpaque(bytes.p));
  drawtest::Fill(bytes->GetColor(), {XColor4ub{1, 2, 3, 255}, XColor4ub{4, 5, 6, 254}});
  EXPECT_FALSE(XOglOpaqueDraw::ColoursOpaque(bytes.p));
  Owned<XColor4fSet> floats;
  drawtest::Fill(floats->GetColor(), {XColor4f{0.1f, 0.2f, 0.3f, 1.0f}, XColor4f{0.0f, 0.0f, 0.0f, 2.0f}});
  EXPECT_TRUE(XOglOpaqueDraw::ColoursOpaque(floats.p));
  drawtest::Fill(floats->GetColor(), {XColor4f{0.1f, 0.2f, 0.3f, 1.0f}, XColor4f{0.0f, 0.0f, 0.0f, 0.999f}});
  EXPECT_FALSE(XOglOpaqueDraw::ColoursOpaque(floats.p));
  Owned<XColor4ubSet> none;
  EXPECT_FALSE(XOglOpaqueDraw::ColoursOpaque(none.p));
  EXPECT_FALSE(XOglOpaqueDraw::ColoursOpaque(nullptr));
}

class OglOpaqueDrawTest : public drawtest::DrawFixture {
 protected:
  void SetUp() override {
    drawtest::DrawFixture::SetUp();
    glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    Xgl::xglSetActiveTextureCount(1);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
  }
  void TearDown() override {
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    XOglTexturePixels::Forget(m_nTexture);
    glDeleteTextures(1, &m_nTexture);
    drawtest::DrawFixture::TearDown();
  }

  // Uploads a 4 x 4 texture of colours that differ texel by texel, of the
  // alpha given, and notes its pixels as the draw code does.
  void Upload(uint8_t alpha) {
    Owned<XImage> image;
    MakeImage(image.p, kImageFormat_A8R8G8B8, 4, 4, 1, {200, 40, 90, alpha, 30, 220, 60, alpha, 90, 90, 250, alpha});
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->GetData().GetData());
    XOglTexturePixels::Note(m_nTexture, image.p);
  }

  GLuint m_nTexture = 0;
};

TEST_F(OglOpaqueDrawTest, OnlyDrawsWhoseEveryFragmentIsOpaqueGoUnblendedAndTheStateComesBack) {
  Owned<XColor4ubSet> white;
  drawtest::Fill(white->GetColor(), {XColor4ub{255, 255, 255, 255}, XColor4ub{255, 255, 255, 255}});
  Owned<XColor4ubSet> faded;
  drawtest::Fill(faded->GetColor(), {XColor4ub{255, 255, 255, 255}, XColor4ub{255, 255, 255, 200}});
  const struct {
    const char* what;
    uint8_t textureAlpha;
    XColorSet* pColours;
    GLenum src, dst, env, alphaFunc;
    bool bLighting, bUnblended;
  } cases[] = {
      {"opaque texture, opaque colours", 255, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_GREATER,
       false, true},
      {"replacing", 255, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_REPLACE, GL_GREATER, false, true},
      {"texture of alpha 254", 254, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_GREATER, false,
       false},
      {"a colour faded", 255, faded.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_GREATER, false, false},
      {"added, not laid over", 255, white.p, GL_SRC_ALPHA, GL_ONE, GL_MODULATE, GL_GREATER, false, false},
      {"the texture added to the colour", 255, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ADD, GL_GREATER, false,
       false},
      {"an alpha test that alpha 1 fails", 255, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_LESS,
       false, false},
      {"lit", 255, white.p, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_MODULATE, GL_GREATER, true, false},
  };
  for (const auto& c : cases) {
    Upload(c.textureAlpha);
    glBlendFunc(c.src, c.dst);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, (GLint)c.env);
    glAlphaFunc(c.alphaFunc, 0.5f);
    if (c.bLighting) glEnable(GL_LIGHTING);
    m_State.SetWantedClientArray(Xgl::kClientArrayColor, true);
    {
      const XOglOpaqueDraw draw(c.pColours);
      EXPECT_EQ(draw.IsUnblended(), c.bUnblended) << c.what;
      EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_FALSE, c.bUnblended) << c.what;
      EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST) == GL_FALSE, c.bUnblended) << c.what;
    }
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << c.what;
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST)) << c.what;
    glDisable(GL_LIGHTING);
  }
  // An opaque texture clamped to a border colour mixes the border's alpha
  // in at its edges.
  Upload(255);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glAlphaFunc(GL_GREATER, 0.0f);
  for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
    glTexParameteri(GL_TEXTURE_2D, wrap, 0x812D /* GL_CLAMP_TO_BORDER */);
    EXPECT_FALSE(XOglOpaqueDraw(white.p).IsUnblended()) << wrap;
    glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
    EXPECT_TRUE(XOglOpaqueDraw(white.p).IsUnblended()) << wrap;
  }
  // Without a colour array the current colour's alpha counts.
  Upload(255);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glAlphaFunc(GL_GREATER, 0.0f);
  m_State.SetWantedClientArray(Xgl::kClientArrayColor, false);
  m_State.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_TRUE(XOglOpaqueDraw(nullptr).IsUnblended());
  m_State.SetColor(1.0f, 1.0f, 1.0f, 0.5f);
  EXPECT_FALSE(XOglOpaqueDraw(nullptr).IsUnblended());
  // Without blending there is nothing to switch off.
  glDisable(GL_BLEND);
  m_State.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_FALSE(XOglOpaqueDraw(nullptr).IsUnblended());
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glEnable(GL_BLEND);
}

TEST_F(OglOpaqueDrawTest, AnOpaqueTriangleSetLeavesThePixelsItsBlendedDrawLeaves) {
  Upload(255);
  // Two triangles over most of the window, the texture stretched over them
  // (filtered linearly between texels of different colours), over a
  // background of another colour.
  Owned<XCoord3fSet> coords;
  drawtest::Fill(coords->GetCoord(), {XCoord3f{3, 2, 0}, XCoord3f{61, 5, 0}, XCoord3f{59, 45, 0}, XCoord3f{3, 2, 0},
                                      XCoord3f{59, 45, 0}, XCoord3f{5, 43, 0}});
  Owned<XTexCoord2fSet> uvs;
  drawtest::Fill(uvs->GetTexCoord(),
                 {XCoord2f{0, 0}, XCoord2f{1, 0}, XCoord2f{1, 1}, XCoord2f{0, 0}, XCoord2f{1, 1}, XCoord2f{0, 1}});
  Owned<XColor4ubSet> colours;
  drawtest::Fill(colours->GetColor(), std::vector<XColor4ub>(6, XColor4ub{250, 180, 255, 255}));
  Owned<XTriangleSet> triangles;
  triangles->SetCoordSet(coords.p);
  triangles->SetTexCoordSet(uvs.p);
  triangles->SetColorSet(colours.p);
  triangles->SetPrimitiveCount(2);

  auto frame = [&]() {
    glClearColor(0.2f, 0.6f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(Draw(triangles.p), 0);
    std::vector<uint8_t> pixels(64 * 48 * 4);
    glReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  const std::vector<uint8_t> unblended = frame();
  // The draw went unblended: the state it left is taken as opaque.
  EXPECT_TRUE(XOglOpaqueDraw(colours.p).IsUnblended());
  // The same draw with its texture taken as not opaque stays blended.
  XOglTexturePixels::Forget(m_nTexture);
  const std::vector<uint8_t> blended = frame();
  EXPECT_EQ(unblended, blended);
  // The triangles drew: the middle of the window is not the background.
  const drawtest::Rgba middle = drawtest::ReadPixel(32, 24);
  EXPECT_FALSE(middle.r == 51 && middle.g == 153 && middle.b == 102);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

}  // namespace
