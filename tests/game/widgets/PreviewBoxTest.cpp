// The preview box: its size follows the wider of its title and its grid
// (16 more) and the grid's height every step, the grid sits to one side and
// takes the box's name unless the box has none, and its highlight outline
// is eight black pieces shown with the box, clear over a transparent frame.
#include <gtest/gtest.h>
#include <string>

#include "GridTestSupport.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/StaticText.h"
#include "widgets/PreviewBox.h"
#include "widgets/UIDecorHelper.h"

namespace previewtest {

class PreviewBoxTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    gridtest::GridFixture::SetUp();
    if (HasFatalFailure()) return;
    // The frame's corner pieces as a theme gives them.
    m_Saved = UIDecorHelper::c_OldFrameTweaks[0];
    m_bSavedLoaded = UIDecorHelper::c_bTweaksLoaded;
    UIDecorHelper::c_OldFrameTweaks[0] = Rect{0.0f, 64.0f, 16.0f, 12.0f};
    UIDecorHelper::c_bTweaksLoaded = true;
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
  }
  void TearDown() override {
    UIDecorHelper::c_OldFrameTweaks[0] = m_Saved;
    UIDecorHelper::c_bTweaksLoaded = m_bSavedLoaded;
    gridtest::GridFixture::TearDown();
  }
  ZymPtr<PreviewBox> Make(const char* pId, const char* pTitle, uint32_t cells) {
    ZymPtr<PreviewBox> p = PreviewBox::Create(pId, nullptr, XVector3{0.0f, 0.0f, 0.0f}, pTitle, XVector2f{0.0f, 0.0f},
                                              XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, 1, 3,
                                              m_pScreen->GetRootWindow(), m_pScreen);
    EXPECT_TRUE(p);
    if (!p || !p->GetMenu()) return p;
    for (uint32_t i = 0; i < cells; ++i)
      EXPECT_NE(nullptr, p->GetMenu()->AddTextItem(("Cell" + std::to_string(i)).c_str(), "Cell", 20.0f,
                                                   FE::Bind(&wintest::Recorder::OnA, &m_Recorder), 0.0f));
    return p;
  }
  void Step(PreviewBox* p, uint32_t count = 2) {
    for (uint32_t i = 0; i < count; ++i) {
      m_uTime += 16;
      p->LogicUpdate(m_uTime);
      p->GetMenu()->LogicUpdate(m_uTime);
      p->GetMenu()->GraphicUpdate(m_uTime);
    }
  }

  BaseScreen* m_pScreen = nullptr;
  Rect m_Saved{};
  bool m_bSavedLoaded = false;
};

TEST_F(PreviewBoxTest, TheBoxIsSixteenWiderThanTheWiderOfTitleAndGridAndAsTallAsTheGrid) {
  struct Case {
    const char* pName;
    const char* pTitle;
    uint32_t cells;
  } cases[] = {
      {"title wider", "A title far wider than one little cell", 1},
      {"grid wider", "T", 3},
      {"no title", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    ZymPtr<PreviewBox> p = Make("Box", c.pTitle, c.cells);
    ASSERT_TRUE(p && p->GetMenu());
    Step(p.Get());
    GridMenu* pMenu = p->GetMenu();
    const float grid = pMenu->GetWidth();
    // The box's own step last, as the menu lays itself out again in its own.
    p->LogicUpdate(m_uTime);
    const float title = *c.pTitle ? p->GetTitle()->GetSize().x : 0.0f;
    ASSERT_GT(grid, 0.0f);
    if (*c.pTitle == 'A') {
      ASSERT_GT(title, grid);
    }
    if (*c.pTitle == 'T') {
      ASSERT_LT(title, grid);
    }
    EXPECT_EQ((title > grid ? title : grid) + 16.0f, p->GetSize().x);
    EXPECT_EQ(pMenu->GetTotalSize(), p->GetSize().y);
    EXPECT_EQ(0.75f * grid - 0.5f * p->GetSize().x, pMenu->RelativePosition().x);
    EXPECT_EQ(p->GetSize().x, pMenu->GetSize().x) << "the grid takes the box's width";
    if (*c.pTitle) {
      EXPECT_EQ(p->GetSize().y / 2.0f - p->GetTitle()->GetSize().y / 2.0f, p->GetTitle()->RelativePosition().y);
    }
    p->Close();
  }
}

TEST_F(PreviewBoxTest, TheGridTakesTheBoxsNameUnlessTheBoxHasNone) {
  ZymPtr<PreviewBox> pNamed = Make("Named", "", 1);
  ZymPtr<PreviewBox> pUnnamed = Make(WindowBox::kNotSet, "", 1);
  ASSERT_TRUE(pNamed && pUnnamed && pNamed->GetMenu() && pUnnamed->GetMenu());
  pNamed->GetMenu()->SetIdentifier("Other");
  pUnnamed->GetMenu()->SetIdentifier("Own");
  Step(pNamed.Get(), 1);
  Step(pUnnamed.Get(), 1);
  EXPECT_STREQ("Named.Menu", pNamed->GetMenu()->GetIdentifier().c_str());
  EXPECT_STREQ("Own", pUnnamed->GetMenu()->GetIdentifier().c_str());
}

TEST_F(PreviewBoxTest, TheHighlightIsEightBlackPiecesShownWithTheBoxAndClearOverATransparentFrame) {
  ZymPtr<PreviewBox> p = Make("Box", "Title", 2);
  ASSERT_TRUE(p);
  Step(p.Get());
  const uint8_t frames[PreviewBox::kHighlightPieces] = {0, 2, 6, 4, 1, 5, 7, 3};
  struct Case {
    const char* pName;
    bool bTransparent, bHidden;
    uint8_t alpha;
  } cases[] = {{"plain", false, false, 255}, {"transparent frame", true, false, 0}, {"hidden box", false, true, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    p->SetFrameTransparent(c.bTransparent);
    p->SetVisible(!c.bHidden);
    p->BuildHighlight();
    XSpriteSetInstance* pSet = p->GetHighlightSprites();
    ASSERT_NE(nullptr, pSet);
    ASSERT_EQ(PreviewBox::kHighlightPieces, pSet->GetNumSprites());
    for (uint32_t i = 0; i < PreviewBox::kHighlightPieces; ++i) {
      EXPECT_EQ(frames[i], pSet->EditSpriteFrames()[i]) << i;
      EXPECT_EQ((XColor4ub{0, 0, 0, c.alpha}), pSet->EditSpriteColors()[i]) << i;
      EXPECT_EQ(c.bHidden ? 0 : 1, pSet->EditSpriteVisibilities()[i]) << i;
    }
    // The outline is symmetric about the grid's centre line: the corners
    // of each side level, the top and bottom edges as long as each other.
    const XCoord3f* pAt = pSet->EditSpritePositions();
    const XVector2f* pSize = pSet->EditSpriteSizes();
    EXPECT_EQ(pAt[0].y, pAt[1].y);
    EXPECT_EQ(pAt[0].x, pAt[2].x);
    EXPECT_EQ(pSize[4].x, pSize[5].x);
    EXPECT_EQ(2.5f, pSize[6].x) << "edges five thick";
  }
  // The frame's inner and outer edges lie a corner's width inside and
  // outside the box's own, centred on it.
  p->BuildFrame();
  const PreviewBox::FrameEdges& e = p->GetFrameEdges();
  const XVector2f size = p->GetSize();
  EXPECT_FLOAT_EQ(2.0f * size.x, e.width + e.outerWidth);
  EXPECT_FLOAT_EQ(2.0f * size.y, e.height + e.outerHeight);
  EXPECT_LT(e.width, size.x);
  EXPECT_FLOAT_EQ(-e.width / 2.0f, e.left);
  EXPECT_FLOAT_EQ(-e.outerWidth / 2.0f, e.outerLeft);
  EXPECT_FLOAT_EQ(e.height / 2.0f, e.top);
  EXPECT_FLOAT_EQ(e.outerHeight / 2.0f, e.outerTop);
  EXPECT_NE(nullptr, p->GetFrameSprites());
}

}  // namespace previewtest
