// Batches streamed through the ring buffer object, against a real
// (headless) context: room is taken at aligned offsets one batch after the
// other, a batch that does not fit in the rest of the ring starts it again
// on new storage, the bytes written are what a draw reads (pixels read
// back from quads drawn at the returned offsets), and nothing is taken
// without a context or for a batch larger than the ring.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <vector>

#include "DrawTestSupport.h"
#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "XSOGLES/XOglStreamBuffer.h"
#include "XSOGLES/Xgl.h"

namespace {

using drawtest::ReadPixel;
using drawtest::Rgba;
using ogltest::GetInt;

constexpr GLenum kBoundArrayBuffer = 0x8894;   // GL_ARRAY_BUFFER_BINDING
constexpr GLenum kVertexArrayBuffer = 0x8896;  // GL_VERTEX_ARRAY_BUFFER_BINDING

struct ColourVertex {
  float x, y;
  uint8_t r, g, b, a;
};

// A quad as a strip of four from (x0, y0) to (x1, y1) in one colour.
std::vector<ColourVertex> ColourQuad(float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b) {
  return {{x0, y0, r, g, b, 255}, {x0, y1, r, g, b, 255}, {x1, y0, r, g, b, 255}, {x1, y1, r, g, b, 255}};
}

bool SameRgb(const Rgba& c, uint8_t r, uint8_t g, uint8_t b) { return c.r == r && c.g == g && c.b == b; }

class OglStreamBufferTest : public drawtest::DrawFixture {
 protected:
  void SetUp() override {
    drawtest::DrawFixture::SetUp();
    Xgl::xglDisableTexturing();
    glcount::Reset();
  }
  // Streams the quad's vertices and draws them from the buffer; the
  // offset they went to.
  uint32_t StreamAndDraw(XOglStreamBuffer& stream, const std::vector<ColourVertex>& quad) {
    const uint32_t bytes = (uint32_t)(quad.size() * sizeof(ColourVertex));
    uint32_t offset = 0xFFFFFFFFu;
    EXPECT_TRUE(stream.Reserve(bytes, &offset));
    stream.Fill(offset, quad.data(), bytes);
    glVertexPointer(2, GL_FLOAT, sizeof(ColourVertex), XOglStreamBuffer::Offset(offset));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ColourVertex), XOglStreamBuffer::Offset(offset + 8));
    XOglStreamBuffer::Unbind();
    m_State.SetWantedClientArray(Xgl::kClientArrayVertex, true);
    m_State.SetWantedClientArray(Xgl::kClientArrayColor, true);
    m_State.SetWantedClientArray(Xgl::kClientArrayNormal, false);
    Xgl::xglDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return offset;
  }
};

TEST_F(OglStreamBufferTest, BatchesFollowEachOtherAndWrapOnNewStorage) {
  // Room for two 48-byte quads at 16-byte steps, not three.
  XOglStreamBuffer stream(112);
  const std::vector<ColourVertex> red = ColourQuad(8, 8, 24, 24, 255, 0, 0);
  const std::vector<ColourVertex> green = ColourQuad(40, 8, 56, 24, 0, 255, 0);
  const std::vector<ColourVertex> blue = ColourQuad(8, 28, 24, 44, 0, 0, 255);
  ASSERT_EQ(red.size() * sizeof(ColourVertex), 48u);

  EXPECT_EQ(StreamAndDraw(stream, red), 0u);
  EXPECT_NE(stream.GetName(), 0u);
  EXPECT_EQ((GLuint)GetInt(kVertexArrayBuffer), stream.GetName());
  EXPECT_EQ(GetInt(kBoundArrayBuffer), 0);
  EXPECT_EQ(StreamAndDraw(stream, green), 48u);
  EXPECT_EQ(stream.GetOrphans(), 0u);
  // The third does not fit behind the second: the ring starts again on
  // new storage, and the quads drawn before keep their pixels.
  EXPECT_EQ(StreamAndDraw(stream, blue), 0u);
  EXPECT_EQ(stream.GetOrphans(), 1u);
  EXPECT_EQ(stream.GetHead(), 48u);
  EXPECT_EQ(glcount::Count("glGenBuffers"), 1u);
  EXPECT_EQ(glcount::Count("glDrawArrays"), 3u);
  EXPECT_TRUE(SameRgb(ReadPixel(16, 16), 255, 0, 0));
  EXPECT_TRUE(SameRgb(ReadPixel(48, 16), 0, 255, 0));
  EXPECT_TRUE(SameRgb(ReadPixel(16, 36), 0, 0, 255));
  EXPECT_TRUE(SameRgb(ReadPixel(48, 36), 0, 0, 0));

  // An odd-sized batch leaves the next one on a 16-byte boundary.
  uint32_t offset = 0;
  ASSERT_TRUE(stream.Reserve(5, &offset));
  EXPECT_EQ(offset, 48u);
  ASSERT_TRUE(stream.Reserve(16, &offset));
  EXPECT_EQ(offset, 64u);
  XOglStreamBuffer::Unbind();
}

TEST_F(OglStreamBufferTest, NothingIsTakenThatCannotBeDrawn) {
  XOglStreamBuffer stream(64);
  uint32_t offset = 7;
  // Empty and oversized batches.
  EXPECT_FALSE(stream.Reserve(0, &offset));
  EXPECT_FALSE(stream.Reserve(65, &offset));
  EXPECT_EQ(stream.GetName(), 0u);
  EXPECT_EQ(offset, 7u);
  EXPECT_TRUE(stream.Reserve(64, &offset));
  EXPECT_EQ(offset, 0u);
  XOglStreamBuffer::Unbind();
  // No current context.
  Xgl::State* pState = Xgl::g_pApiState;
  Xgl::g_pApiState = nullptr;
  XOglStreamBuffer noContext;
  EXPECT_FALSE(noContext.Reserve(16, &offset));
  Xgl::g_pApiState = pState;
  EXPECT_EQ(noContext.GetName(), 0u);
  {
    XOglStreamBuffer gone(64);
    ASSERT_TRUE(gone.Reserve(16, &offset));
    XOglStreamBuffer::Unbind();
    glcount::Reset();
  }
  EXPECT_EQ(glcount::Count("glDeleteBuffers"), 1u);
}

}  // namespace
