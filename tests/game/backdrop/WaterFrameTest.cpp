// A frame drawn for real on the headless video driver and read back: the
// water's back pass lies behind a stand-in for the landscape (an opaque red
// quad over the left half of the view in the landscape's layer) and its
// front pass over it. The water's textures are half transparent: the body's
// and the first wave texture blue, the second green.
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "XBase/ZymPtr.h"
#include "XCtr/XActionBase.h"
#include "XS/XCoord3fSet.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSimpleShader.h"
#include "XS/XTexCoord2fSet.h"
#include "XS/XTexFont.h"
#include "XS/XTriangleStripSet.h"
#include "Xrm/XBitmapDescriptor.h"
#include "backdrop/BaseWater.h"
#include "backdrop/PCWater.h"
#include "backdrop/WaterMan.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "game/visuals/VisualsTestSupport.h"
#include "landscape/ThemeMan.h"
#include "tasks/BaseManager.h"
#include "visuals/CustomDraw.h"
#include "visuals/RenderToTexture.h"

namespace backdroptest {

ZYM_DECLARE_CLASS(LandStandIn);

// An opaque red quad over x from -20 to 0 in the landscape's layer (5).
class LandStandIn : public CustomDraw {
  ZYM_CLASS(LandStandIn);

 public:
  void Build() {
    m_pShader = PCWater::CreateShader("LandRed", kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha, kAddressModeClamp);
    // Wound as the water's strips are: the first vertex twice.
    m_pSet = PCWater::CreateTriStripSet(6);
    XCoord3f* pC = static_cast<XCoord3fSet*>(m_pSet->GetCoordSet())->GetCoord().Edit(6);
    XCoord2f* pT = static_cast<XTexCoord2fSet*>(m_pSet->GetTexCoordSet())->GetTexCoord().Edit(6);
    const XCoord3f corners[6] = {{-20.0f, -20.0f, 0.0f}, {-20.0f, -20.0f, 0.0f}, {-20.0f, 20.0f, 0.0f},
                                 {0.0f, -20.0f, 0.0f},   {0.0f, 20.0f, 0.0f},    {0.0f, 20.0f, 0.0f}};
    for (int i = 0; i < 6; ++i) {
      pC[i] = corners[i];
      pT[i] = {0.5f, 0.5f};
    }
    m_pNode = AddCustomDraw(m_pInstance, 5, 0);
  }
  void Draw(XActionBase* pAction, XCustomDraw*) override {
    ++m_nDrawn;
    if (!m_pShader) return;
    pAction->Dispatch(m_pShader.Get());
    pAction->Dispatch(m_pSet.Get());
  }
  bool IsReady() const { return m_pShader && m_pNode; }
  int m_nDrawn = 0;
  void CleanUp() override {
    RemoveCustomDraw(m_pNode);
    CustomDraw::CleanUp();
  }

 private:
  ZymPtr<IXResourceInstance> m_pInstance;
  XCustomDraw* m_pNode = nullptr;
  ZymPtr<XSimpleShader> m_pShader;
  ZymPtr<XTriangleStripSet> m_pSet;
};

ZYM_DEFINE_ABSTRACT_CLASS(LandStandIn, CustomDraw, PlobsVAZ, kCategory_Entity, 0x7E31A5C2, 0x1D48, 0x4B90, 0x93E6,
                          0x0AF2C75D81B4);
ZYM_INTERFACE_MAP(LandStandIn, ZYM_INTERFACE(IXSerializable));

}  // namespace backdroptest

namespace {

using backdroptest::LandStandIn;

class WaterFrameTest : public vistest::RenderFixture {
 protected:
  void SetUp() override {
    static const ZymConfigVar s_pools[] = {{"GRM.MaxMeshes", "16"},
                                           {"GRM.MaxCustom", "8"},
                                           {"GRM.MaxSpriteSets", "8"},
                                           {"GRM.MaxBitmaps", "16"},
                                           {nullptr, nullptr}};
    m_pPoolSettings = s_pools;
    vistest::RenderFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CustomDraw::RegisterResourceCallbacks(m_pGrm);
    LoadCustomDraw();
    m_pData = std::make_unique<CommonGameData>();
    ZymPtr<LandRefData> pLand = ZymCreate<LandRefData>();
    pLand->SetWaterLevel(0);
    CommonGameData::SetLandRefData(pLand.Get());
    CommonGameData::SetTheme(kThemeEngland);
    m_nSavedPerformance = g_eGraphicalPerformance;
    g_eGraphicalPerformance = 1;
    // Calm waves: the strips' edges stay well clear of the pixels read.
    BaseWater::GetWaveState() = BaseWater::WaveState{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
    m_pRoot = ZymCreate<BaseManager>();
    m_pTaskMan->SetRootTask(m_pRoot.Get());
  }
  void TearDown() override {
    if (m_pTaskMan) m_pTaskMan->KillAll();
    m_pRoot = nullptr;
    g_eGraphicalPerformance = m_nSavedPerformance;
    m_pData.reset();
    vistest::RenderFixture::TearDown();
  }
  // A bundle of one 2 x 2 bitmap of the colour (RGBA).
  void LoadBitmap(const char* pName, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    ZymPtr<XImage> pImage(ZymCreate<XImage>());
    pImage->SetName(XString(pName));
    pImage->SetFormat(kImageFormat_A8R8G8B8);
    pImage->SetWidth(2);
    pImage->SetHeight(2);
    ASSERT_EQ(ZYM_OK, pImage->Initialize());
    uint8_t* p = pImage->GetData().Edit(pImage->GetData().GetCount());
    for (uint32_t i = 0; i + 4 <= pImage->GetData().GetCount(); i += 4) {
      p[i] = r;
      p[i + 1] = g;
      p[i + 2] = b;
      p[i + 3] = a;
    }
    ZymPtr<XOglTextureMap> pStage(ZymCreate<XOglTextureMap>());
    pStage->SetEnable(true);
    pStage->SetTexture(pImage.Get());
    ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
    pFont->GetCharCoords().Edit(1)[0] = {0.0f, 0.0f};
    pFont->GetCharSizes().Edit(1)[0] = {1.0f, 1.0f};
    pFont->SetTextureStage(pStage.Get());
    ZymPtr<XBitmapDescriptor> pBitmap(ZymCreate<XBitmapDescriptor>());
    pBitmap->SetResourceId(pName);
    pBitmap->SetSectionId(1);
    pBitmap->SetSpriteShader(pFont.Get());
    pBitmap->SetImageSize(2, 2);
    pBitmap->SetFrameGrid(1, 1, 2, 2, 1);
    pBitmap->SetStoredSceneIndex(0);
    const std::string bundle = std::string("bundles:/") + pName + ".bdl";
    LoadBundle(bundle.c_str(), {{pName, pBitmap.Get()}});
  }
  // The colour of the frame's pixel (x, y from the bottom left).
  static void Pixel(const XImage* pImage, uint32_t x, uint32_t y, uint8_t rgb[3]) {
    const uint8_t* p = pImage->GetData().GetData() + (y * kFrameWidth + x) * 4;
    for (int c = 0; c < 3; ++c) rgb[c] = p[c];
  }

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<BaseManager> m_pRoot;
  int32_t m_nSavedPerformance = 1;
};

TEST_F(WaterFrameTest, TheWaterLiesBehindAndInFrontOfTheLandscape) {
  LoadBitmap("WaterBackEngland", 0, 0, 255, 128);
  LoadBitmap("WaterTop1England", 0, 0, 255, 128);
  LoadBitmap("WaterTop2England", 0, 255, 0, 128);
  LoadBitmap("LandRed", 255, 0, 0, 255);
  ZymPtr<LandStandIn> pLand(ZymCreate<LandStandIn>());
  pLand->Build();
  ASSERT_TRUE(pLand->IsReady());
  ZymPtr<XImage> pFrame(ZymCreate<XImage>());
  pFrame->SetWidth(kFrameWidth);
  pFrame->SetHeight(kFrameHeight);
  RenderToTexture capture;
  uint8_t left[3], right[3];
  // The landscape alone.
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  ASSERT_EQ(ZYM_OK, capture.CaptureBackBuffer(pFrame.Get()));
  Pixel(pFrame.Get(), kFrameWidth / 4, kFrameHeight / 4, left);
  EXPECT_EQ(255, left[0]);

  WaterMan* pWater = ZymCreate<WaterMan>();
  {
    ZymPtr<WaterMan> hold(pWater);
    pWater->Initialize();
    m_pTaskMan->AddChild(m_pRoot.Get(), pWater);
  }
  PCWater* pSurface = dynamic_cast<PCWater*>(BaseWater::c_pTheInstance);
  ASSERT_NE(nullptr, pSurface);
  ASSERT_TRUE(pSurface->IsDrawable());
  pSurface->GraphicUpdate(1000);

  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  ASSERT_EQ(ZYM_OK, capture.CaptureBackBuffer(pFrame.Get()));

  EXPECT_EQ(2, pLand->m_nDrawn);
  // Left of centre: the front water over the landscape, no blue of the back.
  Pixel(pFrame.Get(), kFrameWidth / 4, kFrameHeight / 4, left);
  Pixel(pFrame.Get(), 3 * kFrameWidth / 4, kFrameHeight / 4, right);
  // Left of centre, over the landscape: the red is halved by each of the two
  // front strips in view and by nothing of the back pass (the back's three
  // half-transparent layers drawn over it would leave an eighth of that).
  EXPECT_NEAR(255 / 4, left[0], 4);
  EXPECT_NEAR(128, left[1], 4);
  EXPECT_NEAR(64, left[2], 4);
  // Right of centre, where there is no landscape: the back pass shows
  // through the front.
  EXPECT_EQ(0, right[0]);
  EXPECT_NEAR(160, right[1], 4);
  EXPECT_NEAR(88, right[2], 4);

  pLand->CleanUp();
}

}  // namespace
