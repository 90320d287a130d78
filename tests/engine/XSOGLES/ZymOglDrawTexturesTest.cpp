// Texture stages, texture maps, image uploads and texture matrices against
// a real (headless) OpenGL context, run through an action that binds the
// back end's handlers. What was uploaded is read back from OpenGL; which
// calls a draw made is counted by the counting layer.
#include <GL/gl.h>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "GlCallCounter.h"
#include "OglTestSupport.h"
#include "StateTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XImage.h"
#include "XS/XMaterial.h"
#include "XS/XMultiTextureStage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XStencilTest.h"
#include "XS/XTextureMap.h"
#include "XS/XTextureMatrix.h"
#include "XS/XTexturePlacement2D.h"
#include "XSOGLES/XOglApiResourceManager.h"
#include "XSOGLES/XOglTexturePixels.h"
#include "XSOGLES/Xgl.h"
#include "XSOGLES/ZymOglDrawTextures.h"

namespace {

using ogltest::GetInt;
using ogltest::Owned;
constexpr GLenum kMirroredRepeat = 0x8370;
constexpr GLenum kClampToBorder = 0x812D;

// Asks about the texture bound on the active unit. A level that was never specified reports 0 for
// its width and height, so the tests take a width of 0 to mean that the level was not uploaded.
GLint LevelParameter(GLint level, GLenum pname) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, pname, &v);
  return v;
}

GLint TexParameter(GLenum pname) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, pname, &v);
  return v;
}

// An image of the format and size with every level laid out; byte i of
// the data is (i * 7 + seed) & 0xFF.
void FillImage(XImage* image, ImageFormat format, uint16_t width, uint16_t height, uint16_t levels, uint8_t seed = 1) {
  image->SetFormat(format);
  image->SetWidth(width);
  image->SetHeight(height);
  image->SetMipLevels(levels);
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller would go
  // on with an image that has no layout.
  ASSERT_EQ(image->Initialize(), ZYM_OK);
  // The count covers all levels together, so the pattern runs on from one level into the next.
  const uint32_t n = image->GetData().GetCount();
  uint8_t* p = image->GetData().Edit(n);
  // 7 is odd, so the low byte takes all 256 values before it repeats, and a level read from a
  // wrong offset is unlikely to match. With seed 1 the bytes start 1, 8, 15, and byte 37 is 260 &
  // 0xFF = 4.
  for (uint32_t i = 0; i < n; ++i) p[i] = (uint8_t)(i * 7 + seed);
}

class OglTextureTest : public ogltest::GLTest {
 protected:
  void SetUp() override {
    ogltest::GLTest::SetUp();
    // The state has to be installed before xglInit and before any draw, since the Xgl calls reach
    // it through this global pointer.
    Xgl::g_pApiState = &m_State;
    Xgl::xglInit();
    m_pBound = new statetest::Bound<StateTestOglAction>();
    // The image and stage tests draw into this texture, as an image or stage drawn alone works on
    // whatever is bound. Map tests create names of their own.
    glGenTextures(1, &m_nTexture);
    glBindTexture(GL_TEXTURE_2D, m_nTexture);
    // Reset comes last so that the calls made by the set-up are not counted against the test.
    glcount::Reset();
  }
  void TearDown() override {
    // Any OpenGL error a test left behind fails it here, while the context still exists. The bound
    // action is then deleted before the state pointer is cleared and the context goes.
    EXPECT_EQ(ogltest::TakeGLError(), 0u);
    delete m_pBound;
    Xgl::g_pApiState = nullptr;
    ogltest::GLTest::TearDown();
  }

  XActionBase* Action() const { return m_pBound->m_pAction; }
  StateTestOglAction* OglAction() const { return m_pBound->m_pAction; }
  XStateManager* Manager() const { return m_pBound->m_pManager; }
  // Dispatch finds the handler for the container's type and returns its result code, which is how
  // the tests see a refused upload.
  int32_t Draw(XContainer* p) const { return Action()->Dispatch(p); }

  Xgl::State m_State;
  statetest::Bound<StateTestOglAction>* m_pBound = nullptr;
  GLuint m_nTexture = 0;
};

TEST_F(OglTextureTest, EveryMipLevelIsUploadedAtItsSizeFromItsOffset) {
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_A8R8G8B8, 256, 128, 3);
  EXPECT_EQ(Draw(image.p), ZYM_OK);
  // Each level halves both sides of the one before it.
  const GLint sizes[3][2] = {{256, 128}, {128, 64}, {64, 32}};
  for (GLint level = 0; level < 3; ++level) {
    EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), sizes[level][0]) << level;
    EXPECT_EQ(LevelParameter(level, GL_TEXTURE_HEIGHT), sizes[level][1]) << level;
    std::vector<uint8_t> back((size_t)sizes[level][0] * sizes[level][1] * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    // The stored bytes are compared with a GL_RGBA read as they are, so despite the format's name
    // the first byte of a pixel comes back as red.
    const uint8_t* src = image->GetData().GetData() + image->GetOffsets()[level];
    EXPECT_EQ(std::vector<uint8_t>(src, src + back.size()), back) << level;
  }
  // Level 3 was not in the image and must not have been made up.
  EXPECT_EQ(LevelParameter(3, GL_TEXTURE_WIDTH), 0);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 3u);
}

TEST_F(OglTextureTest, LevelsOfANarrowImageStayAtLeastOnePixel) {
  Owned<XImage> image;
  // Halving gives 4x1, 2x1 and 1x1. The height would be 1 >> 1 = 0 from level 1 on, and has to be
  // held at 1.
  FillImage(image.p, kImageFormat_A8, 4, 1, 3);
  EXPECT_EQ(Draw(image.p), ZYM_OK);
  const GLint widths[] = {4, 2, 1};
  for (GLint level = 0; level < 3; ++level) {
    EXPECT_EQ(LevelParameter(level, GL_TEXTURE_WIDTH), widths[level]);
    EXPECT_EQ(LevelParameter(level, GL_TEXTURE_HEIGHT), 1);
  }
}

TEST_F(OglTextureTest, EachUploadedFormatReadsBackAsItsPixels) {
  // A1R5G5B5 words: red in the low bits, alpha in bit 15.
  {
    Owned<XImage> image;
    FillImage(image.p, kImageFormat_A1R5G5B5, 4, 1, 1);
    // Pure red with alpha, then green and blue without alpha, then white with alpha. 0x801F is bit
    // 15 plus the low five bits, so it reads back as 255, 0, 0, 255: a full five-bit channel of 31
    // widens to 255.
    const uint16_t words[] = {0x801F, 0x03E0, 0x7C00, 0xFFFF};
    uint8_t* p = image->GetData().Edit(8);
    for (int i = 0; i < 4; ++i) {
      // The low byte is stored first, as a little-endian machine reads a 16-bit pixel.
      p[2 * i] = (uint8_t)(words[i] & 0xFF);
      p[2 * i + 1] = (uint8_t)(words[i] >> 8);
    }
    EXPECT_EQ(Draw(image.p), ZYM_OK);
    uint8_t back[16] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back);
    const uint8_t want[16] = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 255};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], want[i]) << "A1R5G5B5 byte " << i;
  }
  // R8G8B8 rows of an odd width are tightly packed; X8R8G8B8 and A8 as
  // stored.
  const struct {
    ImageFormat format;
    GLenum readFormat;
    uint32_t pixelBytes;
    GLint internalFormat;
  } cases[] = {{kImageFormat_R8G8B8, GL_RGB, 3, GL_RGB},
               {kImageFormat_X8R8G8B8, GL_RGBA, 4, GL_RGBA},
               {kImageFormat_A8, GL_ALPHA, 1, GL_ALPHA}};
  for (const auto& c : cases) {
    Owned<XImage> image;
    // The format doubles as the seed, so each image has different bytes and a texture left over
    // from the case before cannot pass.
    FillImage(image.p, c.format, 3, 3, 1, (uint8_t)c.format);
    EXPECT_EQ(Draw(image.p), ZYM_OK);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat) << c.format;
    std::vector<uint8_t> back(9 * c.pixelBytes);
    // A row of three R8G8B8 pixels is 9 bytes. With the default pack alignment of 4 OpenGL would
    // pad it to 12 and write past the end of the buffer, which holds 27 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, c.readFormat, GL_UNSIGNED_BYTE, back.data());
    const uint8_t* src = image->GetData().GetData();
    // For X8R8G8B8 this compares the fourth byte too, so it must be uploaded as stored and not
    // replaced by 255.
    EXPECT_EQ(std::vector<uint8_t>(src, src + back.size()), back) << c.format;
  }
}

TEST_F(OglTextureTest, OtherFormatsAndBrokenLayoutsAreNotUploaded) {
  Owned<XImage> indexed;
  FillImage(indexed.p, kImageFormat_P8, 4, 4, 1);
  // A palette image is refused before any upload; the count below includes this draw and still
  // finds only one call.
  EXPECT_EQ(Draw(indexed.p), ZYM_E_NOTIMPL);
  // Offsets that point past the data.
  Owned<XImage> broken;
  FillImage(broken.p, kImageFormat_A8R8G8B8, 4, 4, 2);
  // The levels take 64 and 16 bytes, 80 in all, with level 1 at offset 64. Starting at 70 it would
  // end at 86, past the data.
  broken->GetOffsets().Edit(2)[1] = 70;
  // Levels are checked as they are reached, so level 0 has already been sent when level 1 fails.
  EXPECT_EQ(Draw(broken.p), ZYM_E_FAIL);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 1u);  // level 0 only
  EXPECT_EQ(LevelParameter(1, GL_TEXTURE_WIDTH), 0);
}

TEST_F(OglTextureTest, PaddedRowsAreSteppedOverByTheirStride) {
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_A8, 2, 2, 1);
  // Two pixels a row with a stride of 3 leave one padding byte at the end of each row, so the two
  // rows need 6 bytes. The 99s mark the padding and must not show up in the texture.
  image->GetStrides().Edit(1)[0] = 3;
  uint8_t* p = image->GetData().Edit(6);
  const uint8_t bytes[] = {10, 11, 99, 12, 13, 99};
  for (int i = 0; i < 6; ++i) p[i] = bytes[i];
  EXPECT_EQ(Draw(image.p), ZYM_OK);
  uint8_t back[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, back);
  EXPECT_EQ(back[0], 10);
  EXPECT_EQ(back[1], 11);
  EXPECT_EQ(back[2], 12);
  EXPECT_EQ(back[3], 13);
  // The row length is OpenGL state that outlives the upload. Left at 3, it would skew later
  // uploads that rely on tight rows.
  EXPECT_EQ(GetInt(GL_UNPACK_ROW_LENGTH), 0);
}

TEST_F(OglTextureTest, AnImageOfOneColourIsFilteredNearestUnlessABorderIsMixedIn) {
  // Each case: the image's pixels (one colour or two), the wrap mode set
  // before the upload, and the filters the texture has after it.
  const struct {
    const char* what;
    bool bOneColour;
    GLenum wrap;
    GLenum filter;
  } cases[] = {
      {"one colour, clamped to the edge", true, GL_CLAMP_TO_EDGE, GL_NEAREST},
      {"one colour, repeated", true, GL_REPEAT, GL_NEAREST},
      {"one colour, clamped to the border", true, kClampToBorder, GL_LINEAR},
      {"two colours", false, GL_CLAMP_TO_EDGE, GL_LINEAR},
  };
  for (const auto& c : cases) {
    Owned<XImage> image;
    FillImage(image.p, kImageFormat_A8R8G8B8, 4, 4, 1);
    uint8_t* p = image->GetData().Edit(64);
    // Every pixel is 100, 101, 102, 255, so the image is one colour and fully opaque.
    for (uint32_t i = 0; i < 64; ++i) p[i] = (uint8_t)(i % 4 == 3 ? 255 : 100 + i % 4);
    // Byte 60 is the first byte of the last of the 16 pixels. One differing channel there is
    // enough to make two colours, and alpha stays 255, so the image is still opaque.
    if (!c.bOneColour) p[60] = 7;
    // The wrap mode has to be in place before the draw, because the upload looks at it when it
    // picks the filter. Linear filtering at a border blends in the border colour, so nearest would
    // change the picture there even for an image of one colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, (GLint)c.wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, (GLint)c.wrap);
    // Starting from linear shows that a nearest result came from the upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    EXPECT_EQ(Draw(image.p), ZYM_OK) << c.what;
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_MAG_FILTER), c.filter) << c.what;
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_MIN_FILTER), c.filter) << c.what;
    // Whether the image is uniform is recorded whatever the wrap mode is; only the choice of
    // filter depends on both. All cases share one texture name, so each upload must also replace
    // what the last one recorded.
    EXPECT_EQ(XOglTexturePixels::IsUniform(m_nTexture), c.bOneColour) << c.what;
    EXPECT_TRUE(XOglTexturePixels::IsOpaque(m_nTexture)) << c.what;
  }
}

TEST_F(OglTextureTest, StagesSetAddressingAndFiltersOfTheBoundTexture) {
  Owned<XTextureStage> stage;
  stage->SetEnable(true);
  const struct {
    AddressMode mode;
    GLenum gl;
  } address[] = {{kAddressModeRepeat, GL_REPEAT},
                 {kAddressModeMirror, kMirroredRepeat},
                 {kAddressModeClamp, GL_CLAMP_TO_EDGE},
                 {kAddressModeBorder, kClampToBorder}};
  // The stage creates no texture; it changes the parameters of the one bound in the set-up.
  for (const auto& a : address) {
    stage->SetAddressModeS(a.mode);
    stage->SetAddressModeT(a.mode);
    EXPECT_EQ(Draw(stage.p), ZYM_OK);
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_S), a.gl) << a.mode;
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_T), a.gl) << a.mode;
  }
  const struct {
    FilterMode mode;
    GLenum gl;
  } filters[] = {{kFilterModeNone, GL_NEAREST},
                 {kFilterModeLinear, GL_LINEAR},
                 {kFilterModeNearest, GL_NEAREST},
                 {kFilterModeAnisotropic, GL_LINEAR}};
  for (const auto& f : filters) {
    stage->SetMagFilter(f.mode);
    stage->SetMinFilter(f.mode);
    Draw(stage.p);
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_MAG_FILTER), f.gl) << f.mode;
    EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_MIN_FILTER), f.gl) << f.mode;
  }
  // Values without an OpenGL counterpart leave the setting alone.
  stage->SetAddressModeS(kAddressModeInvalid);
  stage->SetAddressModeT((AddressMode)9);
  stage->SetMagFilter((FilterMode)kFilterMode_Count);
  Draw(stage.p);
  // These are the values left by the last passes of the two loops above: border addressing, and
  // linear from the anisotropic filter.
  EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_S), kClampToBorder);
  EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_T), kClampToBorder);
  EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  // Texturing of the active unit is wanted; one unit is in use.
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTargetMask, Xgl::kUnitTexture2D);
  EXPECT_EQ(m_State.GetUnitsInUse(), 1u);

  // A disabled stage wants no texturing and sets nothing.
  glcount::Reset();
  stage->SetEnable(false);
  Draw(stage.p);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTargetMask, 0);
  EXPECT_EQ(glcount::Count("glTexParameteri"), 0u);
}

TEST_F(OglTextureTest, AStageLoadsItsTextureMatrixOrTheIdentity) {
  Owned<XTextureStage> stage;
  Owned<XTextureMatrix> matrix;
  XMatrix4 m = XMatrix4::Identity;
  // The translation sits in the fourth row, which is elements 12 to 14 in memory. OpenGL reads the
  // same 16 floats by columns and finds its own translation there, so the matrix is loaded without
  // transposing.
  m.m41 = 0.25f;
  m.m42 = 0.5f;
  m.m11 = 2.0f;
  matrix->SetMatrix(&m);
  stage->SetTextureGen(matrix.p);
  // Starting in another matrix mode shows that the stage selects the texture matrix itself and
  // ends in model view mode, where other code can load its matrices.
  glMatrixMode(GL_PROJECTION);
  Draw(stage.p);
  GLfloat back[16];
  glGetFloatv(GL_TEXTURE_MATRIX, back);
  EXPECT_EQ(back[0], 2.0f);
  EXPECT_EQ(back[12], 0.25f);
  EXPECT_EQ(back[13], 0.5f);
  EXPECT_EQ(GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
  stage->SetTextureGen(nullptr);
  Draw(stage.p);
  glGetFloatv(GL_TEXTURE_MATRIX, back);
  // Elements 0, 5, 10 and 15 are the diagonal. Without a texture matrix the stage has to load the
  // identity, or the matrix of the stage before would stay in force.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;

  // A placement rebuilds its matrix first.
  Owned<XTexturePlacement2D> placement;
  placement->SetOffset({0.5f, 0.25f});
  Draw(placement.p);
  // The new offset marked the placement as changed, and the draw clears the mark once the matrix
  // is rebuilt.
  EXPECT_FALSE(placement->GetContainerFlags() & kContainerFlag_Changed);
  glGetFloatv(GL_TEXTURE_MATRIX, back);
  EXPECT_EQ(std::memcmp(back, &placement->GetMatrix().m11, sizeof back), 0);
  // A matrix that was never rebuilt could match the loaded one and still carry no offset, so the
  // translation must be there as well.
  EXPECT_NE(back[12] + back[13], 0.0f);
}

TEST_F(OglTextureTest, AMapUploadsOnFirstUseAndAfterItsImageChangesOnly) {
  Owned<XTextureMap> map;
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_A8R8G8B8, 8, 8, 2);
  map->SetTexture(image.p);
  map->SetEnable(true);
  map->SetAddressModeS(kAddressModeClamp);

  EXPECT_EQ(Draw(map.p), ZYM_OK);
  const GLuint name = map->GetApiHandle();
  EXPECT_NE(name, 0u);
  // The new name is handed to the action once, so that its owner can free it later.
  EXPECT_EQ(OglAction()->m_RegisteredTextures, std::vector<uint32_t>{name});
  EXPECT_EQ(glcount::Count("glGenTextures"), 1u);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 2u);
  EXPECT_EQ(glcount::Count("glTexParameteri"), 4u);
  EXPECT_EQ((GLuint)GetInt(GL_TEXTURE_BINDING_2D), name);
  EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTargetMask, Xgl::kUnitTexture2D);

  glcount::Reset();
  // Binding another texture makes the map's own bind necessary and visible.
  glBindTexture(GL_TEXTURE_2D, m_nTexture);
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 0u);
  EXPECT_EQ(glcount::Count("glTexParameteri"), 0u);
  EXPECT_EQ(glcount::Count("glGenTextures"), 0u);
  EXPECT_EQ(glcount::Count("glBindTexture"), 2u);  // the test's own, then the map's
  EXPECT_EQ((GLuint)GetInt(GL_TEXTURE_BINDING_2D), name);

  // Edited pixels: sent again into the texture's levels in place (its
  // storage is kept), sampler settings sent again.
  glcount::Reset();
  uint8_t* pixels = image->GetData().Edit(image->GetData().GetCount());
  for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) pixels[i] = (uint8_t)(255 - i);
  // The mark is what tells the map that its texture is out of date; the second draw above, with no
  // mark, uploaded nothing.
  image->MarkChanged();
  map->SetAddressModeS(kAddressModeRepeat);
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 0u);
  EXPECT_EQ(glcount::Count("glTexSubImage2D"), 2u);
  EXPECT_EQ(glcount::Count("glTexParameteri"), 4u);
  EXPECT_EQ((GLenum)TexParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(map->GetApiHandle(), name);
  for (GLint level = 0; level < 2; ++level) {
    const GLint side = 8 >> level;
    std::vector<uint8_t> back((size_t)side * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    const uint8_t* src = image->GetData().GetData() + image->GetOffsets()[level];
    EXPECT_EQ(std::vector<uint8_t>(src, src + back.size()), back) << level;
  }

  // An image that changed its size or format is made anew at its new
  // levels.
  glcount::Reset();
  // 16 * 4 is 64 pixels, as many as 8 * 8, so the level 0 data is as large as before. The sides
  // themselves have to be compared, as a byte count would not show the change.
  FillImage(image.p, kImageFormat_A8R8G8B8, 16, 4, 1, 9);
  image->MarkChanged();
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 1u);
  EXPECT_EQ(glcount::Count("glTexSubImage2D"), 0u);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 16);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 4);
  glcount::Reset();
  // Now the size stays and only the format differs, which also needs new storage.
  FillImage(image.p, kImageFormat_A8, 16, 4, 1, 3);
  image->MarkChanged();
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 1u);
  EXPECT_EQ(glcount::Count("glTexSubImage2D"), 0u);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_ALPHA);

  // A disabled map still binds but wants no texturing.
  map->SetEnable(false);
  Draw(map.p);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTargetMask, 0);
  // No resource manager is attached in this test, so it deletes the name itself.
  glDeleteTextures(1, &name);
}

// The name a map creates is the API resource manager's to free: it goes
// with the map.
TEST_F(OglTextureTest, AMapsTextureIsRegisteredAndDeletedWithTheMap) {
  ZymPtr<XOglApiResourceManager> resources(ZymGetSingleton<XOglApiResourceManager>());
  ASSERT_NE(resources.Get(), nullptr);
  OglAction()->m_pApiResources = resources.Get();
  // The map is held by a plain pointer because the test has to let go of it at a chosen moment,
  // and look at the texture afterwards.
  XTextureMap* map = ZymCreate<XTextureMap>();
  map->AddRef();
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_R8G8B8, 2, 2, 1);
  map->SetTexture(image.p);
  EXPECT_EQ(Draw(map), ZYM_OK);
  const GLuint name = map->GetApiHandle();
  ASSERT_NE(name, 0u);
  EXPECT_TRUE(glIsTexture(name));
  EXPECT_EQ(resources->GetApiHandleForContainer(map), name);
  // This drops the only reference the test took. The map's end has to reach the manager, which
  // deletes the name.
  map->Release();
  EXPECT_FALSE(glIsTexture(name));
  // The action lives until TearDown, longer than the local pointer to the manager, so it must not
  // keep the address.
  OglAction()->m_pApiResources = nullptr;
}

TEST_F(OglTextureTest, AMapWithoutAnImageSwitchesTexturingOff) {
  Owned<XTextureMap> map;
  // Texturing is wanted beforehand, so the 0 below is the draw's doing. Both steps change only the
  // recorded wish, which is why no OpenGL call is counted.
  Xgl::xglEnableTexturing(GL_TEXTURE_2D);
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  EXPECT_EQ(m_State.m_WantedUnits[0] & Xgl::kUnitTargetMask, 0);
  EXPECT_EQ(map->GetApiHandle(), 0u);
  EXPECT_EQ(glcount::Total(), 0u);
}

TEST_F(OglTextureTest, OpenGLMapsSetTheTextureEnvironment) {
  Owned<XOglTextureMap> map;
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_R8G8B8, 2, 2, 1);
  map->SetTexture(image.p);
  map->SetEnable(true);
  const struct {
    OglBlend blend;
    GLenum gl;
  } cases[] = {{kOglBlendReplace, GL_REPLACE},
               {kOglBlendModulate, GL_MODULATE},
               {kOglBlendDecal, GL_DECAL},
               {kOglBlendBlend, GL_BLEND},
               {kOglBlendAdd, GL_ADD}};
  // The colour is sent along with the blend mode; GL_BLEND is the mode that mixes with it.
  map->SetBlendColor({0.25f, 0.5f, 0.75f, 1.0f});
  for (const auto& c : cases) {
    map->SetBlend(c.blend);
    EXPECT_EQ(Draw(map.p), ZYM_OK);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ((GLenum)mode, c.gl) << c.blend;
  }
  GLfloat colour[4] = {};
  glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  EXPECT_FLOAT_EQ(colour[0], 0.25f);
  EXPECT_FLOAT_EQ(colour[2], 0.75f);
  // A blend value with no mode keeps the last one.
  map->SetBlend((OglBlend)5);
  EXPECT_EQ(Draw(map.p), ZYM_OK);
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  EXPECT_EQ(mode, GL_ADD);
  const GLuint name = map->GetApiHandle();
  glDeleteTextures(1, &name);
}

TEST_F(OglTextureTest, AMultiStageTexturesOneUnitPerStage) {
  // With a single unit the second map would have nowhere to go, so the test stops here.
  ASSERT_GE(m_State.GetUnitCount(), 2u);
  Owned<XMultiTextureStage> multi;
  Owned<XTextureMap> maps[2];
  Owned<XImage> images[2];
  for (int i = 0; i < 2; ++i) {
    FillImage(images[i].p, kImageFormat_A8, 2, 2, 1, (uint8_t)i);
    maps[i]->SetTexture(images[i].p);
    maps[i]->SetEnable(true);
    // A stage's place in the list is the number of its texture unit.
    multi->GetTextureStages().Append(maps[i].p);
  }
  EXPECT_EQ(Draw(multi.p), ZYM_OK);
  // The flag holds only while the stages are being drawn. If it stayed set, a later single stage
  // would not reset the count of units.
  EXPECT_EQ(OglAction()->m_nFlags & kZymOglFlagMultiTexture, 0u);
  EXPECT_EQ(m_State.GetUnitsInUse(), 2u);
  // The tracked unit and OpenGL's own must both be back at 0, or later calls would go to the wrong
  // unit.
  EXPECT_EQ(m_State.GetActiveUnit(), 0u);
  EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
  for (GLuint unit = 0; unit < 2; ++unit) {
    // Enables and bindings belong to the active unit, so each unit is selected before it is asked.
    // These calls bypass the tracked state, so unit 0 is selected again afterwards to keep the two
    // in step.
    glActiveTexture(GL_TEXTURE0 + unit);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    EXPECT_EQ((GLuint)GetInt(GL_TEXTURE_BINDING_2D), maps[unit]->GetApiHandle()) << unit;
  }
  glActiveTexture(GL_TEXTURE0);
  // Inside a multi-texture draw a stage keeps the count of units in use;
  // outside one it draws on one unit.
  Owned<XTextureStage> stage;
  OglAction()->m_nFlags |= kZymOglFlagMultiTexture;
  Draw(stage.p);
  // 2 is the count left by the multi-stage draw above.
  EXPECT_EQ(m_State.GetUnitsInUse(), 2u);
  OglAction()->m_nFlags = 0;
  Draw(stage.p);
  EXPECT_EQ(m_State.GetUnitsInUse(), 1u);
  for (auto& m : maps) {
    const GLuint name = m->GetApiHandle();
    glDeleteTextures(1, &name);
  }
}

// Drawing the same state twice: the second time sends nothing at all.
TEST_F(OglTextureTest, TheSameStateDrawnTwiceMakesNoOpenGLCallsTheSecondTime) {
  Owned<XBlendModeGL> blend;
  blend->SetSourceFactor(kBlendFactorSrcAlpha);
  blend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  Owned<XAlphaTest> alpha;
  alpha->SetEnable(true);
  alpha->SetCompareFunction(kCompareFunctionGreater);
  Owned<XStencilTest> stencil;
  stencil->SetEnable(true);
  Owned<XMaterial> material;
  Owned<XOglTextureMap> map;
  Owned<XImage> image;
  FillImage(image.p, kImageFormat_A8R8G8B8, 16, 16, 3);
  map->SetTexture(image.p);
  map->SetEnable(true);
  XAttribute* shader[] = {blend.p, alpha.p, stencil.p, material.p};

  // What the simple shader's handler does.
  const auto drawShader = [&] {
    Manager()->SetStates(shader, 4);
    Xgl::xglSetActiveTextureCount(1);
    Manager()->ApplyTextureStage(0, map.p);
    Xgl::xglSyncTextureEnable(0);
  };
  drawShader();
  EXPECT_GT(glcount::Total(), 0u);
  EXPECT_EQ(glcount::Count("glTexImage2D"), 3u);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

  glcount::Reset();
  drawShader();
  // The message is evaluated only when the check fails, and then names one of the calls that was
  // made.
  EXPECT_EQ(glcount::Total(), 0u) << glcount::Counts().begin()->first;

  // The next frame starts from the default stage: the map is bound again,
  // but not uploaded again, and no attribute is sent again.
  glcount::Reset();
  // The manager now holds the default stage for unit 0, so the map counts as a change and is
  // applied again. The attributes were not touched and still match.
  Manager()->ApplyDefaultTextureStage(0);
  drawShader();
  EXPECT_EQ(glcount::Count("glTexImage2D"), 0u);
  EXPECT_EQ(glcount::Count("glBlendFunc"), 0u);
  EXPECT_EQ(glcount::Count("glAlphaFunc"), 0u);
  // The count covers both steps, so the default stage binds nothing itself.
  EXPECT_EQ(glcount::Count("glBindTexture"), 1u);
  EXPECT_EQ(ogltest::TakeGLError(), 0u);
  const GLuint name = map->GetApiHandle();
  glDeleteTextures(1, &name);
}

}  // namespace
