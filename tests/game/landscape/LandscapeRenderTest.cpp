// The landscape drawn for real on the headless video driver: the landscape
// resource "NewLandscape" (a custom resource whose hooks are the ones the
// landscape registers by name) comes from a bundle, a blank landscape is
// painted, and the render manager draws the scene of the landscape through
// the draw method bound to the level container's class. Pixels read back
// from the frame at painted places carry the painted colours, unpainted
// places stay the clear colour, and paint added after a frame shows in the
// next one, with the tiles' quads drawn from vertices uploaded once.
// Destroying the level takes the container out of the scene.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "LandscapeTestSupport.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymConfig.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XS/XCamera.h"
#include "XS/XCullSortAction.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XSOGLES/IXOglDrawAction.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XCustomDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XrmUnit.h"
#include "landscape/LandscapeResources.h"
#include "platform/PlatformGLContext.h"

namespace {

using landtest::Archive;

// The landscape's scene, as the game registers it.
constexpr unsigned char kSceneLandscape = 5;
// One screen pixel per landscape pixel: the level is 256 x 128.
constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 128;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const ZymConfigVar l_settings[] = {{"GRM.MaxCustom", "4"}, {nullptr, nullptr}};
const ZymConfigVar* Settings(int) { return l_settings; }

bool StartVideo() {
  static int s_state = 0;
  if (s_state == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformGLContext::DrawSoftwareOnCallingThread();
    s_state = (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) ? 1 : -1;
  }
  return s_state == 1;
}

// An orthographic camera over the whole level (61.44 x 30.72 world units),
// looking down -z.
ZymPtr<IXCamera> LevelCamera() {
  ZymIfPtr<IXCamera, &IID_IXCamera> p(ZymInternalCreateInstance(CLSID_XCamera));
  const XFrustum frustum = {-30.72f, 30.72f, -15.36f, 15.36f, 1.0f, 100.0f, true};
  p->SetFrustum(&frustum);
  p->SetPosition(XVector3{30.72f, 15.36f, 10.0f});
  p->SetLookAt(XVector3{30.72f, 15.36f, 0.0f});
  return ZymPtr<IXCamera>(p.Get());
}

class LandscapeRenderTest : public testing::Test {
 protected:
  void SetUp() override {
    landtest::StartEngine();
    if (!StartVideo()) GTEST_SKIP() << "no headless video driver: " << SDL_GetError();
    ZymSetConfigVarsOverride(&Settings);
    landtest::Logged([&] { m_pGrm = ZymGetGrm(); });
    ASSERT_NE(nullptr, m_pGrm);
    m_pCullSort = ZymCreate<XCullSortAction>();
    ASSERT_EQ(ZYM_OK, m_pGrm->Initialise(m_pCullSort.Get()));

    // The bundle string tables name the scene and the two hooks; the
    // landscape registers the hooks' functions.
    ZymPtr<XBundleStringTables> pTables(ZymCreate<XBundleStringTables>());
    pTables->GetSceneNames().Edit(1)[0] = "kSceneLandscape";
    XString* pCallbacks = pTables->GetCallbackFunctions().Edit(2);
    pCallbacks[0] = "LandscapeCreate";
    pCallbacks[1] = "LandscapeInstance";
    pTables->GetBundleNames().Edit(1)[0] = "bundles:/Landscape.bdl";
    ZymPtr<XGraphSet> pTableSet(ZymCreate<XGraphSet>());
    pTableSet->AddItem(GUID_BundleStringTables, pTables.Get(), "Strings");
    std::string tables = Archive(pTableSet);
    ZRESULT r = ZYM_E_FAIL;
    landtest::Logged([&] {
      r = m_pGrm->LoadStringTables("BundleStrings.zym", reinterpret_cast<uint8_t*>(tables.data()),
                                   (uint32_t)tables.size());
    });
    ASSERT_EQ(ZYM_OK, r);
    ASSERT_EQ(ZYM_OK, m_pGrm->RegisterScene("kSceneLandscape", kSceneLandscape));
    RegisterLandscapeResourceCallbacks(m_pGrm);

    ZymPtr<XCustomDescriptor> pDescriptor(ZymCreate<XCustomDescriptor>());
    pDescriptor->SetResourceId("NewLandscape");
    pDescriptor->SetSectionId(1);
    pDescriptor->SetStoredSceneIndex(0);
    pDescriptor->SetInitCallbackIndex(0);
    pDescriptor->SetInitInstCallbackIndex(1);
    pDescriptor->SetCustomDataIndex(-1);
    ZymPtr<XGraphSet> pBundle(ZymCreate<XGraphSet>());
    pBundle->AddItem(GUID_GraphicalResource, pDescriptor.Get(), "NewLandscape");
    std::string bundle = Archive(pBundle);
    std::string log = landtest::Logged([&] {
      r = m_pGrm->LoadBundle("bundles:/Landscape.bdl", reinterpret_cast<uint8_t*>(bundle.data()),
                             (uint32_t)bundle.size());
    });
    ASSERT_EQ(ZYM_OK, r) << log;

    IUnknown* p = ZymInternalCreateInstance(CLSID_XIPhoneRenderManager);
    m_pRender = ZymFromPrimaryInterface<XIPhoneRenderManager>(p);
    ASSERT_NE(nullptr, m_pRender);
    m_pRender->AddRef();
    XRender::DisplaySettings settings;
    settings.m_nWidth = kWidth;
    settings.m_nHeight = kHeight;
    m_pRender->SetDisplaySettings(&settings);
    landtest::Logged([&] { r = m_pRender->Initialize(); });
    ASSERT_EQ(ZYM_OK, r);
    m_pRender->SetSceneCount(kSceneLandscape + 1);
    m_pRender->SetSceneCamera(kSceneLandscape, LevelCamera());
    ASSERT_EQ(ZYM_OK, m_pGrm->SetSceneRenderRange(kSceneLandscape, kSceneLandscape));
    landtest::Logged([&] { m_pRender->SetSwapBuffers(false); });
  }

  void TearDown() override {
    m_pLand.reset();
    if (m_pRender) {
      landtest::Logged([&] {
        m_pRender->Cleanup();
        m_pRender->Release();
        ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
      });
    }
    landtest::Logged([] { ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager); });
    ZymSetConfigVarsOverride(nullptr);
    m_pCullSort = nullptr;
  }

  // A pixel of the frame, x from the left and y from the top (frame rows
  // count from the bottom); with the level camera, at a landscape pixel.
  Rgb At(int32_t x, int32_t y) {
    uint8_t c[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, (GLint)kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
    return {c[0], c[1], c[2]};
  }

  XGraphicalResourceManager* m_pGrm = nullptr;
  ZymPtr<XCullSortAction> m_pCullSort;
  XIPhoneRenderManager* m_pRender = nullptr;
  std::unique_ptr<PCLandscape> m_pLand;
};

TEST_F(LandscapeRenderTest, PaintedPixelsShowInTheFrame) {
  // The shell binds the draw method when it sets up its scenes.
  PCLandscape::AddRenderingHook();
  m_pLand = std::make_unique<PCLandscape>();
  m_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  ASSERT_TRUE(m_pLand->CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0}));
  ASSERT_NE(nullptr, m_pLand->GetResourceInstance());
  ASSERT_NE(nullptr, BaseLandscape::GetGroup());
  ASSERT_EQ(1u, BaseLandscape::GetGroup()->GetChildren().GetCount());
  EXPECT_EQ(m_pLand->GetLevelContainer(), BaseLandscape::GetGroup()->GetChildren()[0]);

  // Blocks in both tiles, one across the tile edge.
  struct Block {
    int32_t x0, row0;
    XColor4ub colour;
  };
  const Block blocks[] = {{10, 10, {220, 30, 40, 255}},
                          {60, 90, {20, 200, 60, 255}},
                          {120, 40, {30, 40, 210, 255}},
                          {200, 100, {250, 250, 20, 255}}};
  for (const Block& b : blocks) landtest::Fill(*m_pLand, b.x0, b.row0, b.x0 + 16, b.row0 + 16, b.colour);
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  for (const Block& b : blocks)
    EXPECT_EQ((Rgb{b.colour.r, b.colour.g, b.colour.b}), At(b.x0 + 8, b.row0 + 8)) << b.x0 << ", " << b.row0;
  const Rgb black = {0, 0, 0};
  EXPECT_EQ(black, At(40, 60));
  EXPECT_EQ(black, At(180, 20));

  // Paint after a frame shows in the next frame, in a tile drawn last and
  // in the tile whose stage the frame applied first.
  landtest::Fill(*m_pLand, 150, 20, 166, 36, XColor4ub{100, 150, 200, 255});
  landtest::Fill(*m_pLand, 30, 60, 46, 76, XColor4ub{210, 120, 10, 255});
  // Cutting a crater takes the colour out again.
  m_pLand->DrawCircle(68, 98, 5, 5, 1, false);
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  EXPECT_EQ((Rgb{100, 150, 200}), At(158, 28));
  EXPECT_EQ((Rgb{210, 120, 10}), At(38, 68));
  EXPECT_EQ(black, At(68, 98));
  EXPECT_EQ((Rgb{20, 200, 60}), At(62, 92));
  // Both frames drew the tiles' quads from the vertices uploaded once.
  EXPECT_EQ(2u * PCLandscape::kTileVertices, m_pLand->GetTileVertices().GetCount());
  EXPECT_EQ(1u, m_pLand->GetTileVertices().GetUploads());

  // Without its level the scene draws nothing.
  m_pLand->DestroyLevel();
  EXPECT_EQ(0u, BaseLandscape::GetGroup()->GetChildren().GetCount());
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  EXPECT_EQ(black, At(18, 18));
  EXPECT_EQ(black, At(158, 28));
  PCLandscape::RemoveRenderingHook();
}

// A tile with no pixel of any alpha is not drawn (two polygons a tile
// drawn), and is drawn again from the frame after it is painted; what the
// frame shows is the same either way.
TEST_F(LandscapeRenderTest, TilesWithNothingToShowAreNotDrawn) {
  PCLandscape::AddRenderingHook();
  m_pLand = std::make_unique<PCLandscape>();
  m_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  ASSERT_TRUE(m_pLand->CreateBlankLandscape(kWidth, kHeight, false, XColor4ub{0, 0, 0, 0}));
  IXOglDrawAction* pAction = static_cast<IXOglDrawAction*>(m_pRender->GetRenderTargetDrawAction(0));
  ASSERT_NE(nullptr, pAction);
  const Rgb black = {0, 0, 0};
  const XColor4ub clear = {0, 0, 0, 0};
  const XColor4ub red = {220, 30, 40, 255};
  const XColor4ub green = {20, 200, 60, 255};
  // A dim pixel (alpha 1) is something to show.
  const XColor4ub faint = {255, 255, 255, 1};
  struct Step {
    int32_t x0, row0;
    XColor4ub colour;
    uint32_t polygons;
    Rgb shown;
  };
  // Each step paints a 16-pixel block and draws a frame: tile 0 covers x 0
  // to 127, tile 1 x 128 to 255.
  const Step steps[] = {{150, 20, red, 2, {220, 30, 40}},
                        {20, 60, green, 4, {20, 200, 60}},
                        {150, 20, clear, 2, black},
                        {20, 60, clear, 0, black},
                        {200, 100, faint, 2, {1, 1, 1}}};
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  EXPECT_EQ(0u, pAction->GetPolyCount());
  for (const Step& step : steps) {
    landtest::Fill(*m_pLand, step.x0, step.row0, step.x0 + 16, step.row0 + 16, step.colour);
    ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
    EXPECT_EQ(step.polygons, pAction->GetPolyCount()) << step.x0 << ", " << step.row0;
    EXPECT_EQ(step.shown, At(step.x0 + 8, step.row0 + 8)) << step.x0 << ", " << step.row0;
  }
  PCLandscape::RemoveRenderingHook();
}

// The draw routine projects the landscape's left edge and the next tile
// edge by their view-space depth and draws only the tile columns whose
// projection falls within -1 to 1: on a level four tiles wide seen from 10
// units away the outer columns are left out, although an orthographic
// camera would show them.
TEST_F(LandscapeRenderTest, TileColumnsOutsideTheProjectedRangeAreNotDrawn) {
  ZymIfPtr<IXCamera, &IID_IXCamera> pCamera(ZymInternalCreateInstance(CLSID_XCamera));
  const XFrustum frustum = {-61.44f, 61.44f, -15.36f, 15.36f, 1.0f, 100.0f, true};
  pCamera->SetFrustum(&frustum);
  pCamera->SetPosition(XVector3{61.44f, 15.36f, 10.0f});
  pCamera->SetLookAt(XVector3{61.44f, 15.36f, 0.0f});
  m_pRender->SetSceneCamera(kSceneLandscape, pCamera);
  m_pLand = std::make_unique<PCLandscape>();
  m_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  ASSERT_TRUE(m_pLand->CreateBlankLandscape(512, 128, false, XColor4ub{0, 0, 0, 0}));
  const XColor4ub colours[4] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}, {200, 200, 0, 255}};
  for (int32_t column = 0; column < 4; ++column)
    landtest::Fill(*m_pLand, column * 128 + 20, 20, column * 128 + 108, 108, colours[column]);
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  // Two landscape pixels to a frame pixel across, one down.
  for (int32_t column = 0; column < 4; ++column) {
    const bool bDrawn = column == 1 || column == 2;
    const Rgb expected = bDrawn ? Rgb{colours[column].r, colours[column].g, colours[column].b} : Rgb{0, 0, 0};
    EXPECT_EQ(expected, At(column * 64 + 32, 64)) << "tile column " << column;
  }
}

}  // namespace

// Tiles of a column in view whose quads lie wholly above or below the
// window are not handed to the renderer; a tile that reaches into the
// window by any part is drawn. The level is two tiles across and three
// down (rows of 30.72 world units from the top), each tile painted whole in
// a colour of its own; the camera sees the level's width and a band of
// rows.
TEST_F(LandscapeRenderTest, TilesAboveAndBelowTheWindowAreNotDrawn) {
  PCLandscape::AddRenderingHook();
  m_pLand = std::make_unique<PCLandscape>();
  m_pLand->SetBaseWorldUnitsPerPixel(0.24f);
  ASSERT_TRUE(m_pLand->CreateBlankLandscape(kWidth, 3 * 128, false, XColor4ub{0, 0, 0, 0}));
  const XColor4ub rowColours[3] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
  for (int32_t row = 0; row < 3; ++row) landtest::Fill(*m_pLand, 0, row * 128, 256, row * 128 + 128, rowColours[row]);
  IXOglDrawAction* pAction = static_cast<IXOglDrawAction*>(m_pRender->GetRenderTargetDrawAction(0));
  ASSERT_NE(nullptr, pAction);
  auto rgb = [&](int32_t row) { return Rgb{rowColours[row].r, rowColours[row].g, rowColours[row].b}; };
  const struct {
    const char* what;
    float centreY, halfHeight;
    uint32_t polygons;
    int32_t topRow, bottomRow;
  } cases[] = {
      {"the middle row's inner half", 46.08f, 7.68f, 4, 1, 1},
      {"the top row's lower half and the middle row's upper half", 61.44f, 15.36f, 8, 0, 1},
      {"the bottom row alone, from 1.5 units inside it", 15.36f, 13.86f, 4, 2, 2},
      {"the bottom row and 0.2 unit of the middle row", 15.56f, 15.36f, 8, 1, 2},
      {"all three rows", 46.08f, 46.08f, 12, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZymIfPtr<IXCamera, &IID_IXCamera> pCamera(ZymInternalCreateInstance(CLSID_XCamera));
    const XFrustum frustum = {-30.72f, 30.72f, -c.halfHeight, c.halfHeight, 1.0f, 100.0f, true};
    pCamera->SetFrustum(&frustum);
    pCamera->SetPosition(XVector3{30.72f, c.centreY, 10.0f});
    pCamera->SetLookAt(XVector3{30.72f, c.centreY, 0.0f});
    m_pRender->SetSceneCamera(kSceneLandscape, pCamera);
    ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
    EXPECT_EQ(c.polygons, pAction->GetPolyCount());
    EXPECT_EQ(rgb(c.topRow), At(128, 0));
    EXPECT_EQ(rgb(c.bottomRow), At(128, (int32_t)kHeight - 1));
  }
  PCLandscape::RemoveRenderingHook();
}
