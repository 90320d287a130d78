// The creature manager's sprites on real sprite-set resources: the number
// display put on its two sprites each step, and the girder cursor's frames.
#include <gtest/gtest.h>
#include <memory>

#include "XS/XGroup.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XTextureMap.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "creatures/PlobMan.h"
#include "data/CommonGameData.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "shell/api/ApplicationFallback.h"

using namespace vistest;

namespace {

// The HUD is the world moved by (100, 50).
class ShiftedHud : public ApplicationFallback {
 public:
  void WorldToHUD(const XVector3& world, XVector3& hud, bool) override {
    hud = XVector3{world.x + 100.0f, world.y + 50.0f, 0.0f};
  }
};

class PlobManSpritesTest : public VisualsFixture {
 protected:
  // Both sprite sets are loaded before the manager initialises, because the tests expect it to
  // have its number and girder sprites straight after that.
  void SetUp() override {
    VisualsFixture::SetUp();
    m_pData = std::make_unique<CommonGameData>();
    LoadSpriteSet("HUD3D");
    LoadSpriteSet("Girder");
    m_pPlobs = ZymCreate<PlobMan>();
    m_pPlobs->Initialize();
  }
  // Undoes SetUp in reverse: the manager is cleaned up and released while the game data still
  // exists, and the base fixture goes last.
  void TearDown() override {
    m_pPlobs->CleanUp();
    m_pPlobs = nullptr;
    m_pData.reset();
    VisualsFixture::TearDown();
  }
  // Builds the smallest scene a sprite set needs here: a font shader with one texture stage and a
  // plane-aligned geometry on one shape, under a group. The descriptor points at both group and
  // shape, and its resource id is also the bundle's name, so "Girder" is served from
  // bundles:/Girder.bdl.
  void LoadSpriteSet(const char* pName) {
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    ZymPtr<XTextureMap> pStage(ZymCreate<XTextureMap>());
    pFont->GetTextureStages().Append(pStage.Get());
    ZymPtr<XPlaneAlignedSpriteSet> pGeometry(ZymCreate<XPlaneAlignedSpriteSet>());
    ZymPtr<XShape> pShape(ZymCreate<XShape>());
    pShape->SetShader(pFont.Get());
    pShape->SetGeometry(pGeometry.Get());
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    pGroup->GetChildren().Append(pShape.Get());
    ZymPtr<XSpriteSetDescriptor> p(ZymCreate<XSpriteSetDescriptor>());
    p->SetResourceId(pName);
    p->SetSectionId(1);
    p->SetStoredSceneIndex(2);
    p->SetGroup(pGroup.Get());
    p->SetShape(pShape.Get());
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, p.Get()}});
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<PlobMan> m_pPlobs;
};

TEST_F(PlobManSpritesTest, NumberDisplayOnItsSprites) {
  ShiftedHud hud;
  ScopedGameInterface<IApplication> use(g_App, &hud);
  XSpriteSetInstance* p = m_pPlobs->GetNumberSprites();
  ASSERT_TRUE(p);
  // A step before ShowNumberSprites must leave both sprites hidden.
  m_pPlobs->LogicUpdate(0);
  EXPECT_EQ(p->EditSpriteVisibilities()[0], 0);
  EXPECT_EQ(p->EditSpriteVisibilities()[1], 0);
  m_pPlobs->SetNumberSpritesPosition(XVector3{1.0f, 2.0f, 0.0f});
  m_pPlobs->SetNumberSpritesValue(7);
  m_pPlobs->ShowNumberSprites();
  // A single digit uses only the second sprite, centred on the position: 1 + 100 = 101 and 2 + 50
  // = 52 in the HUD. Frames are the digit plus one, so 7 shows frame 8.
  m_pPlobs->LogicUpdate(16);
  EXPECT_EQ(p->EditSpriteVisibilities()[0], 0);
  EXPECT_EQ(p->EditSpriteVisibilities()[1], 1);
  EXPECT_FLOAT_EQ(p->EditSpritePositions()[1].x, 101.0f);
  EXPECT_FLOAT_EQ(p->EditSpritePositions()[1].y, 52.0f);
  EXPECT_EQ(p->EditSpriteFrames()[1], 8);
  EXPECT_EQ(p->EditSpriteColors()[1], (XColor4ub{255, 128, 128, 255}));
  m_pPlobs->SetNumberSpritesValue(42);
  // The position is not set again, so two digits sit 3 units either side of the same 101, at 98
  // and 104. Their frames are 4 + 1 = 5 and 2 + 1 = 3.
  m_pPlobs->LogicUpdate(32);
  EXPECT_EQ(p->EditSpriteVisibilities()[0], 1);
  EXPECT_FLOAT_EQ(p->EditSpritePositions()[0].x, 98.0f);
  EXPECT_FLOAT_EQ(p->EditSpritePositions()[1].x, 104.0f);
  EXPECT_EQ(p->EditSpriteFrames()[0], 5);
  EXPECT_EQ(p->EditSpriteFrames()[1], 3);
  // The digit frames are the table's texels over 512.
  EXPECT_FLOAT_EQ(p->EditFrameSizes()[1].x, 34.0f / 512.0f);
  EXPECT_FLOAT_EQ(p->EditFramePositions()[6].y, 1.0f / 512.0f);
}

TEST_F(PlobManSpritesTest, GirderCursorFrames) {
  XSpriteSetInstance* p = m_pPlobs->GetGirderSprite();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->EditSpriteVisibilities()[0], 0);
  EXPECT_FLOAT_EQ(p->EditSpriteSizes()[0].x, 15.5f);
  // Frames are an eighth of the texture high and are counted from the far end of y: frame i starts
  // at (7 - i) / 8, giving 0.875 for frame 0, 0.125 for 6 and 0 for 7.
  EXPECT_FLOAT_EQ(p->EditFramePositions()[0].y, 0.875f);
  EXPECT_FLOAT_EQ(p->EditFramePositions()[6].y, 0.125f);
  EXPECT_FLOAT_EQ(p->EditFramePositions()[7].y, 0.0f);
  EXPECT_FLOAT_EQ(p->EditFrameSizes()[3].y, 0.125f);
}

}  // namespace
