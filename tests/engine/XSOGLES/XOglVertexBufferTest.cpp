// Vertices kept in an OpenGL buffer object, against a real (headless)
// context: drawn runs are read back from the frame buffer (positions and
// texture coordinates both reach the pixels), the uploads and draw calls
// are counted by the counting layer, and geometry drawn from client arrays
// afterwards still reads its own memory.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

#include "DrawTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XTriangleStripSet.h"
#include "XSOGLES/XOglVertexBuffer.h"
#include "XSOGLES/Xgl.h"

namespace {

using drawtest::ReadPixel;
using drawtest::Rgba;
using ogltest::GetInt;
using ogltest::Owned;

constexpr GLenum kArrayBufferBinding = 0x8894;        // GL_ARRAY_BUFFER_BINDING
constexpr GLenum kVertexArrayBufferBinding = 0x8896;  // GL_VERTEX_ARRAY_BUFFER_BINDING

// A quad as a strip of four from (x0, y0) to (x1, y1), the texture's left
// edge at x0.
void AppendQuad(std::vector<XOglVertexBuffer::Vertex>& v, float x0, float y0, float x1, float y1) {
  v.push_back({x0, y0, 0, 0, 0});
  v.push_back({x0, y1, 0, 0, 1});
  v.push_back({x1, y0, 0, 1, 0});
  v.push_back({x1, y1, 0, 1, 1});
}

bool Same(const Rgba& c, uint8_t r, uint8_t g, uint8_t b) { return c.r == r && c.g == g && c.b == b; }

class OglVertexBufferTest : public drawtest::DrawFixture {
 protected:
  void SetUp() override {
    drawtest::DrawFixture::SetUp();
    // A texture of two texels, red then green, sampled as they are.
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    Xgl::xglSetActiveTextureCount(1);
    Xgl::xglEnableTexturing(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glcount::Reset();
  }
  void TearDown() override {
    glDeleteTextures(1, &m_nTexture);
    drawtest::DrawFixture::TearDown();
  }

  GLuint m_nTexture = 0;
};

TEST_F(OglVertexBufferTest, VerticesGoUpOnceAndEachRunDrawsFromTheBuffer) {
  std::vector<XOglVertexBuffer::Vertex> vertices;
  AppendQuad(vertices, 8, 8, 24, 24);
  AppendQuad(vertices, 40, 8, 56, 24);
  XOglVertexBuffer buffer;
  buffer.SetVertices(vertices.data(), (uint32_t)vertices.size());
  EXPECT_EQ(buffer.GetCount(), 8u);
  EXPECT_FALSE(buffer.Draw(GL_TRIANGLE_STRIP, 0, 4));  // nothing bound yet
  EXPECT_EQ(glcount::Count("glDrawArrays"), 0u);

  ASSERT_TRUE(buffer.Bind());
  EXPECT_NE(buffer.GetName(), 0u);
  EXPECT_EQ(buffer.GetUploads(), 1u);
  // The arrays point into the buffer, which is no longer bound for the
  // next client arrays; the colour array is off and the colour white.
  EXPECT_EQ((GLuint)GetInt(kVertexArrayBufferBinding), buffer.GetName());
  EXPECT_EQ(GetInt(kArrayBufferBinding), 0);
  EXPECT_TRUE(m_State.m_WantedClientArrays[Xgl::kClientArrayVertex]);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayColor]);
  EXPECT_FALSE(m_State.m_WantedClientArrays[Xgl::kClientArrayNormal]);
  EXPECT_TRUE(m_State.m_WantedUnits[0] & Xgl::kUnitTexCoordArray);

  // The second quad alone: its texture's red half, then green half.
  EXPECT_TRUE(buffer.Draw(GL_TRIANGLE_STRIP, 4, 4));
  EXPECT_TRUE(Same(ReadPixel(44, 16), 255, 0, 0));
  EXPECT_TRUE(Same(ReadPixel(52, 16), 0, 255, 0));
  EXPECT_TRUE(Same(ReadPixel(16, 16), 0, 0, 0));
  EXPECT_TRUE(Same(ReadPixel(30, 16), 0, 0, 0));
  EXPECT_TRUE(buffer.Draw(GL_TRIANGLE_STRIP, 0, 4));
  EXPECT_TRUE(Same(ReadPixel(12, 12), 255, 0, 0));
  EXPECT_TRUE(Same(ReadPixel(20, 20), 0, 255, 0));
  EXPECT_EQ(glcount::Count("glDrawArrays"), 2u);

  // Runs that would reach past the vertices, or hold none, are not drawn.
  glcount::Reset();
  EXPECT_FALSE(buffer.Draw(GL_TRIANGLE_STRIP, 6, 4));
  EXPECT_FALSE(buffer.Draw(GL_TRIANGLE_STRIP, 0xFFFFFFFEu, 4));
  EXPECT_FALSE(buffer.Draw(GL_TRIANGLE_STRIP, 2, 0));
  EXPECT_EQ(glcount::Count("glDrawArrays"), 0u);

  // Binding again sends nothing but the pointers; new vertices go up once.
  glcount::Reset();
  ASSERT_TRUE(buffer.Bind());
  EXPECT_EQ(glcount::Count("glBufferData"), 0u);
  EXPECT_EQ(glcount::Count("glGenBuffers"), 0u);
  EXPECT_EQ(buffer.GetUploads(), 1u);
  vertices.resize(4);
  buffer.SetVertices(vertices.data(), 4);
  ASSERT_TRUE(buffer.Bind());
  ASSERT_TRUE(buffer.Bind());
  EXPECT_EQ(glcount::Count("glBufferData"), 1u);
  EXPECT_EQ(buffer.GetUploads(), 2u);
  EXPECT_FALSE(buffer.Draw(GL_TRIANGLE_STRIP, 4, 4));

  // Without vertices or without a context nothing is bound.
  XOglVertexBuffer empty;
  EXPECT_FALSE(empty.Bind());
  Xgl::State* pState = Xgl::g_pApiState;
  Xgl::g_pApiState = nullptr;
  XOglVertexBuffer noContext;
  noContext.SetVertices(vertices.data(), 4);
  EXPECT_FALSE(noContext.Bind());
  Xgl::g_pApiState = pState;
  EXPECT_EQ(noContext.GetName(), 0u);
}

TEST_F(OglVertexBufferTest, ClientArraysDrawnAfterTheBufferReadTheirOwnMemory) {
  std::vector<XOglVertexBuffer::Vertex> vertices;
  AppendQuad(vertices, 8, 8, 24, 24);
  {
    XOglVertexBuffer buffer;
    buffer.SetVertices(vertices.data(), (uint32_t)vertices.size());
    ASSERT_TRUE(buffer.Bind());
    ASSERT_TRUE(buffer.Draw(GL_TRIANGLE_STRIP, 0, 4));
    glcount::Reset();
  }
  // The buffer went with its owner.
  EXPECT_EQ(glcount::Count("glDeleteBuffers"), 1u);

  // A strip from client memory, untextured, in blue at x 40..56: were its
  // pointer read as an offset into the buffer it would not land there.
  Xgl::xglDisableTexturing();
  Owned<XTriangleStripSet> strip;
  Owned<XCoord3fSet> coords;
  Owned<XConstColorSet> blue;
  drawtest::Fill(coords->GetCoord(), std::vector<XCoord3f>{{40, 8, 0}, {40, 24, 0}, {56, 8, 0}, {56, 24, 0}});
  const XColor4f colour = {0, 0, 1, 1};
  blue->SetColor(&colour);
  strip->SetCoordSet(coords.p);
  strip->SetColorSet(blue.p);
  strip->SetPrimitiveCount(1);
  drawtest::Fill(strip->GetStripLength(), std::vector<uint16_t>{4});
  EXPECT_EQ(Draw(strip.p), 0);
  EXPECT_EQ(GetInt(kVertexArrayBufferBinding), 0);
  EXPECT_TRUE(Same(ReadPixel(48, 16), 0, 0, 255));
  EXPECT_TRUE(Same(ReadPixel(12, 12), 255, 0, 0));
}

}  // namespace
