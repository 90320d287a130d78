// The single sprite over a real sprite-set instance (and without its
// resource), the back-buffer capture read against rows painted straight
// into the back buffer under the headless video driver, and the particle
// viewer's list and creature.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>

#include "VisualsTestSupport.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XS/XImage.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "tasks/ClassFactory.h"
#include "visuals/ParticleViewer.h"
#include "visuals/RenderToTexture.h"
#include "visuals/SpriteGeneric.h"

namespace {

class SpriteGenericTest : public vistest::VisualsFixture {
 protected:
  // The sprite-set resource "PlobBoxHD": a two-frame font over plane-aligned
  // sprites.
  void LoadSprites() {
    // Each frame covers half the texture's width and its full height: frame 0 starts at 0.0, frame
    // 1 at 0.5. The font serves as the shape's shader, and so carries the texture stage as well.
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    XCoord2f* pCoords = pFont->GetCharCoords().Edit(2);
    XVector2f* pSizes = pFont->GetCharSizes().Edit(2);
    pCoords[0] = {0.0f, 0.0f};
    pCoords[1] = {0.5f, 0.0f};
    pSizes[0] = pSizes[1] = {0.5f, 1.0f};
    ZymPtr<XTextureMap> pStage(ZymCreate<XTextureMap>());
    pFont->GetTextureStages().Append(pStage.Get());
    ZymPtr<XPlaneAlignedSpriteSet> pGeometry(ZymCreate<XPlaneAlignedSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pGeometry.Get());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    p->SetResourceId("PlobBoxHD");
    p->SetSectionId(1);
    p->SetStoredSceneIndex(2);
    p->SetFrameGrid(2, 1, 32, 64, 2);
    p->SetGroup(pGroup.Get());
    // The descriptor is given the same shape that already hangs in its group, so both lead to one
    // sprite set.
    p->SetShape(pShape.Get());
    LoadBundle("bundles:/Sprites.bdl", {{"PlobBoxHD", p.Get()}});
  }
};

TEST_F(SpriteGenericTest, OneSpriteWrittenThroughItsPointers) {
  LoadSprites();
  ZymPtr<SpriteGeneric> pSprite(ZymCreate<SpriteGeneric>());
  ASSERT_TRUE(pSprite->Initialize("PlobBoxHD", 17));
  ASSERT_TRUE(pSprite->m_pSpriteSet);
  // The scene index passed to Initialize wins over the 2 stored in the descriptor.
  EXPECT_EQ(17, pSprite->m_pSpriteSet->GetSceneIndex());
  EXPECT_EQ(1u, pSprite->m_pSpriteSet->GetNumSprites());
  ASSERT_NE(nullptr, pSprite->m_pSize);
  // A new sprite starts with size 1, opaque, visible and on frame 0, before any setter is called.
  EXPECT_EQ(1.0f, pSprite->m_pSize->x);
  EXPECT_EQ(255, pSprite->m_pColour->a);
  EXPECT_EQ(1, *pSprite->m_pVisibility);
  EXPECT_EQ(0, *pSprite->m_pFrame);
  // The pointers are the instance's own arrays.
  pSprite->SetPosition(XCoord3f{1.0f, 2.0f, 3.0f});
  pSprite->SetColour(XColor4ub{10, 20, 30, 40});
  pSprite->SetVisible(false);
  pSprite->SetFrame(1);
  EXPECT_EQ(2.0f, pSprite->m_pSpriteSet->EditSpritePositions()[0].y);
  EXPECT_EQ(20, pSprite->m_pSpriteSet->EditSpriteColors()[0].g);
  EXPECT_EQ(0, pSprite->m_pSpriteSet->EditSpriteVisibilities()[0]);
  EXPECT_EQ(1, pSprite->m_pSpriteSet->EditSpriteFrames()[0]);
  pSprite->SetNumFrames(2);

  // Without its resource the sprite stays empty and its setters do nothing.
  ZymPtr<SpriteGeneric> pEmpty(ZymCreate<SpriteGeneric>());
  std::string log;
  log = vistest::Logged([&] { EXPECT_FALSE(pEmpty->Initialize("Missing", 17)); });
  EXPECT_NE(std::string::npos, log.find("SpriteGeneric: no sprite-set instance of \"Missing\"")) << log;
  // After a failed Initialize the array pointers are null, so each setter has to test its pointer
  // before writing. The calls below would crash otherwise.
  EXPECT_FALSE(pEmpty->m_pSpriteSet);
  EXPECT_EQ(nullptr, pEmpty->m_pPosition);
  pEmpty->SetPosition(XCoord3f{1.0f, 1.0f, 1.0f});
  pEmpty->SetNumFrames(3);
}

class CaptureTest : public vistest::RenderFixture {
 protected:
  // Rows y of the back buffer painted with the colour.
  static void PaintRow(GLint y, uint8_t r, uint8_t g, uint8_t b) {
    // A clear ignores the viewport but obeys the scissor box, so a box one pixel high paints a
    // single row. Row 0 is the bottom one, as OpenGL counts upwards.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, y, kFrameWidth, 1);
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor test would confine later clears, such as those of a rendered frame, to
    // this row.
    glDisable(GL_SCISSOR_TEST);
  }
  // Only the size is set. The capture itself chooses the format and makes the data array.
  static ZymPtr<XImage> Image(uint16_t w, uint16_t h) {
    ZymPtr<XImage> p(ZymCreate<XImage>());
    p->SetWidth(w);
    p->SetHeight(h);
    return p;
  }
};

TEST_F(CaptureTest, BottomRowComesFirst) {
  // The frame is drawn before the rows are painted, so nothing it draws can cover them.
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  PaintRow(0, 200, 10, 20);
  PaintRow(1, 30, 220, 40);
  PaintRow(2, 50, 60, 230);
  ZymPtr<XImage> pImage = Image(8, 3);
  RenderToTexture capture;
  ASSERT_EQ(ZYM_OK, capture.CaptureBackBuffer(pImage.Get()));
  EXPECT_EQ(kImageFormat_A8R8G8B8, pImage->GetFormat());
  // Four bytes a pixel with no padding between rows: 8 * 3 * 4 = 96.
  ASSERT_EQ(8u * 3u * 4u, pImage->GetData().GetCount());
  const uint8_t* p = pImage->GetData().GetData();
  const uint8_t rows[3][3] = {{200, 10, 20}, {30, 220, 40}, {50, 60, 230}};
  // Red, green and blue lie at byte offsets 0, 1 and 2 of each pixel. The blue of the last pixel,
  // row 2 and x 7, is at (2 * 8 + 7) * 4 + 2 = 94. The fourth byte is not compared.
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c) ASSERT_EQ(rows[row][c], p[(row * 8 + x) * 4 + c]) << row << ", " << x;

  // The same size again: the array is kept.
  PaintRow(0, 1, 2, 3);
  ASSERT_EQ(ZYM_OK, capture.CaptureBackBuffer(pImage.Get()));
  // p was taken before the second capture, so it may be read below only because the array has not
  // moved.
  EXPECT_EQ(p, pImage->GetData().GetData());
  EXPECT_EQ(1, p[0]);

  // Width 0: an empty array.
  ZymPtr<XImage> pEmpty = Image(0, 4);
  // A size of zero counts as success, and the format is still set.
  ASSERT_EQ(ZYM_OK, capture.CaptureBackBuffer(pEmpty.Get()));
  EXPECT_EQ(0u, pEmpty->GetData().GetCount());
  EXPECT_EQ(kImageFormat_A8R8G8B8, pEmpty->GetFormat());

  // Larger than the back buffer: refused, untouched.
  ZymPtr<XImage> pLarge = Image(kFrameWidth + 1, 2);
  std::string log = vistest::Logged([&] { EXPECT_EQ(ZYM_E_INVALIDARG, capture.CaptureBackBuffer(pLarge.Get())); });
  EXPECT_EQ(0u, pLarge->GetData().GetCount());
  EXPECT_NE(std::string::npos, log.find("does not fit the back buffer")) << log;
  EXPECT_EQ(ZYM_E_POINTER, capture.CaptureBackBuffer(nullptr));

  // Render draws a frame first: the clear colour fills the captured rows.
  const XColor4f clear{0.0f, 1.0f, 0.0f, 1.0f};
  m_pRender->SetClearColorBuffer(true, &clear);
  ZymPtr<XImage> pFrame = Image(4, 1);
  // Row 0 last held 1, 2, 3, so reading pure green shows that a new frame replaced the painted row
  // before the capture.
  ASSERT_EQ(ZYM_OK, capture.Render(pFrame.Get()));
  EXPECT_EQ(0, pFrame->GetData().GetData()[0]);
  EXPECT_EQ(255, pFrame->GetData().GetData()[1]);
}

class ParticleViewerTest : public vistest::VisualsFixture {};

TEST_F(ParticleViewerTest, ListsUpTo30EffectsAndShowsTheCreature) {
  const std::string dir = vistest::MapCommonFolder() + "/Particles/";
  std::string list = "/Comment.txt\r\nNotes\r\n";
  // 32 names follow two lines that are no effects. The viewer keeps the first 30, E0 to E29, and
  // reports the rest as an error.
  for (int i = 0; i < 32; ++i) list += "E" + std::to_string(i) + ".txt\r\n";
  vistest::WriteFile(dir + "ParticleList.txt", list);
  // This mesh must be loaded before the birth message, which makes the creature from it. Its two
  // animations give the count of 2 below.
  LoadMesh("flimzo", {{"Walk", 1.0f}, {"Jump", 0.5f}});

  ZymPtr<BaseTask> pTask;
  pTask.Attach(ClassFactory::CreateService("ParticleViewer"));
  ASSERT_NE(nullptr, pTask.Get());
  ParticleViewer* pViewer = static_cast<ParticleViewer*>(pTask.Get());
  TaskBirthMessage birth(3);
  vistest::Logged([&] { EXPECT_EQ(ZYM_OK, pViewer->HandleMessage(&birth)); });
  EXPECT_EQ(30u, pViewer->GetEffectCount());
  EXPECT_STREQ("E0.txt", pViewer->GetEffectFileName(0).c_str());
  EXPECT_STREQ("E29.txt", pViewer->GetEffectFileName(29).c_str());
  // Too many files is reported but not fatal: the names already taken stay usable and the birth
  // message still succeeds.
  EXPECT_TRUE(pViewer->HasListError());
  EXPECT_STREQ("Too many Particle Effect Files", pViewer->GetMessage().c_str());
  ASSERT_NE(nullptr, pViewer->GetCreature());
  ASSERT_TRUE(pViewer->GetCreature()->m_pMesh);
  EXPECT_EQ(250.0f, pViewer->GetCreature()->m_pMesh->GetPosition().x);
  EXPECT_EQ(2u, pViewer->GetAnimCount());
  EXPECT_TRUE(pViewer->IsCameraPending());
  // No "Font" resource: no text lines; the steps run all the same.
  EXPECT_EQ(nullptr, pViewer->GetLine(0));
  // The camera is left pending by the birth message and dealt with in the first step, so one
  // update is enough to clear the flag.
  EXPECT_EQ(16, pViewer->LogicUpdate(100));
  EXPECT_FALSE(pViewer->IsCameraPending());
  TaskDeathMessage death;
  EXPECT_EQ(ZYM_OK, pViewer->HandleMessage(&death));
}

}  // namespace
