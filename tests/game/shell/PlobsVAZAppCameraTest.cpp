// The application's views, cameras and coordinate transforms, checked
// against the worked display sizes and against independent computations.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "ShellTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/IXCamera.h"
#include "XS/XCamera.h"
#include "game/base/ScopedGameInterface.h"
#include "hud/api/HudFallback.h"
#include "shell/PlobsVAZApp.h"

namespace {

// The application without its engine start-up: a display size and a game
// camera of the test's choosing.
class CameraApp : public PlobsVAZApp {
 public:
  void SetDisplay(uint32_t width, uint32_t height) {
    m_uWidth = width;
    m_uHeight = height;
  }
  void SetGameCamera(IXCamera* pCamera) { m_pCamera = pCamera; }
};

ZymPtr<IXCamera> NewCamera() {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_XCamera);
  ZymPtr<IXCamera> pCamera;
  void* pv = nullptr;
  if (pObject != nullptr && ZYM_SUCCEEDED(pObject->QueryInterface(IID_IXCamera, &pv)))
    pCamera.Attach(static_cast<IXCamera*>(pv));
  return pCamera;
}

class CameraTest : public testing::Test {
 protected:
  void SetUp() override {
    shelltest::StartShell();
    kfSafeZonePc = 0.0f;
    g_bShowDebugMenuCamera = false;
    m_pGame = NewCamera();
    ASSERT_NE(m_pGame, nullptr);
    m_App.SetGameCamera(m_pGame.Get());
  }
  void TearDown() override {
    kfSafeZonePc = 0.0f;
    g_bShowDebugMenuCamera = false;
  }
  void SetUpCamerasFor(uint32_t width, uint32_t height) {
    m_App.SetDisplay(width, height);
    m_App.SetupCameras();
  }
  CameraApp m_App;
  ZymPtr<IXCamera> m_pGame;
};

void ExpectFrustum(const XFrustum& f, float left, float right, float lower, float upper, const char* pWhat) {
  EXPECT_NEAR(f.Left, left, 1e-3) << pWhat;
  EXPECT_NEAR(f.Right, right, 1e-3) << pWhat;
  EXPECT_NEAR(f.Top, lower, 1e-3) << pWhat;
  EXPECT_NEAR(f.Bottom, upper, 1e-3) << pWhat;
}

TEST_F(CameraTest, WorkedDisplaySizes) {
  struct Case {
    uint32_t m_w, m_h;
    float m_halfW, m_halfH;
    float m_hud[4];  // left, right, lower, upper
    float m_fe[4];
  };
  // The HUD of 1280 x 1024 and the front end of 2560 x 1080 worked out by
  // hand from the design areas: 1280 x 1024 (a = 1.25) keeps the HUD width
  // 480, height 384 centred on 136; 2560 x 1080 keeps the front end's
  // height 384 (-32 to 352), width 910.22 centred on 240.
  const Case cases[] = {
      {1920, 1080, 0.8533333f, 0.48f, {0, 480, 1, 271}, {-101.33333f, 581.33337f, -32, 352}},
      {1024, 768, 0.8533333f, 0.64f, {0, 480, -44, 316}, {-16, 496, -32, 352}},
      {2560, 1080, 1.1377778f, 0.48f, {-82.37036f, 562.37036f, 0, 272}, {-215.11111f, 695.11111f, -32, 352}},
      {1280, 1024, 0.8533333f, 0.68266664f, {0, 480, -56, 328}, {-48, 528, -70.4f, 390.4f}},
  };
  for (const Case& c : cases) {
    SetUpCamerasFor(c.m_w, c.m_h);
    SCOPED_TRACE(testing::Message() << c.m_w << " x " << c.m_h);
    EXPECT_FLOAT_EQ(m_App.GetAspectRatio(), (float)c.m_w / (float)c.m_h);
    EXPECT_NEAR(m_App.GetGameHalfWidth(), c.m_halfW, 1e-6);
    EXPECT_NEAR(m_App.GetGameHalfHeight(), c.m_halfH, 1e-6);
    ExpectFrustum(*m_App.GetHUDFrustum(), c.m_hud[0], c.m_hud[1], c.m_hud[2], c.m_hud[3], "HUD");
    ExpectFrustum(*m_App.GetFrontendFrustum(), c.m_fe[0], c.m_fe[1], c.m_fe[2], c.m_fe[3], "front end");
    // The game camera gets the game frustum; the others are orthographic.
    const XFrustum& g = m_pGame->GetFrustum();
    ExpectFrustum(g, -c.m_halfW, c.m_halfW, -c.m_halfH, c.m_halfH, "game");
    EXPECT_EQ(g.Front, 20.0f);
    EXPECT_EQ(g.Back, 50000.0f);
    EXPECT_FALSE(g.Parallel);
    for (IXCamera* pCam : {m_App.GetHudCamera(), m_App.GetFrontendCamera()}) {
      ASSERT_NE(pCam, nullptr);
      EXPECT_EQ(pCam->GetFrustum().Front, 10.0f);
      EXPECT_EQ(pCam->GetFrustum().Back, 1000.0f);
      EXPECT_TRUE(pCam->GetFrustum().Parallel);
      EXPECT_EQ(pCam->GetPosition().x, 0.0f);
      EXPECT_EQ(pCam->GetPosition().z, 700.0f);
      EXPECT_EQ(pCam->GetLookAt().z, 0.0f);
      EXPECT_EQ(pCam->GetViewUp().y, 1.0f);
    }
    ExpectFrustum(m_App.GetHudCamera()->GetFrustum(), c.m_hud[0], c.m_hud[1], c.m_hud[2], c.m_hud[3], "HUD camera");
  }
}

TEST_F(CameraTest, SafeZoneInsetsTheHudAndTheDebugCameraDoublesIt) {
  kfSafeZonePc = 0.1f;
  SetUpCamerasFor(1024, 768);
  ExpectFrustum(*m_App.GetHUDFrustum(), -48, 528, -80, 352, "safe zone");
  kfSafeZonePc = 0.0f;
  g_bShowDebugMenuCamera = true;
  SetUpCamerasFor(1024, 768);
  // 0 to 480 by -44 to 316 doubled about (240, 136).
  ExpectFrustum(*m_App.GetHUDFrustum(), -240, 720, -224, 496, "debug camera");
  g_bShowDebugMenuCamera = false;
  SetUpCamerasFor(1024, 768);
  ExpectFrustum(*m_App.GetHUDFrustum(), 0, 480, -44, 316, "back to normal");
}

// A screen's refresh sets the cameras up with the debug-menu camera switch
// inverted and then restored: the switch ends as it was and the HUD as the
// switch says, on new cameras.
TEST_F(CameraTest, RefreshLeavesTheDebugSwitchAndTheHudAsTheyWere) {
  struct Case {
    bool bDebug;
    float hud[4];  // left, right, lower, upper
  };
  const Case cases[] = {{false, {0, 480, -44, 316}}, {true, {-240, 720, -224, 496}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bDebug ? "debug camera on" : "debug camera off");
    g_bShowDebugMenuCamera = c.bDebug;
    SetUpCamerasFor(1024, 768);
    ZymPtr<IXCamera> before(m_App.GetHudCamera());
    m_App.RefreshCameras();
    EXPECT_EQ(g_bShowDebugMenuCamera, c.bDebug);
    ExpectFrustum(*m_App.GetHUDFrustum(), c.hud[0], c.hud[1], c.hud[2], c.hud[3], "HUD");
    ASSERT_NE(m_App.GetHudCamera(), nullptr);
    EXPECT_NE(m_App.GetHudCamera(), before.Get());
    ExpectFrustum(m_App.GetHudCamera()->GetFrustum(), c.hud[0], c.hud[1], c.hud[2], c.hud[3], "HUD camera");
  }
}

TEST_F(CameraTest, EverySetupMakesNewCamerasAndKeepsTheHudHidden) {
  SetUpCamerasFor(1024, 768);
  IXCamera* pFirstHud = m_App.GetHudCamera();
  ZymPtr<IXCamera> keep = pFirstHud;
  m_App.HideHudCam(true);
  EXPECT_EQ(pFirstHud->GetPosition().x, 5000.0f);
  EXPECT_EQ(pFirstHud->GetLookAt().x, 5000.0f);
  SetUpCamerasFor(1920, 1080);
  EXPECT_NE(m_App.GetHudCamera(), pFirstHud);
  EXPECT_EQ(m_App.GetHudCamera()->GetPosition().x, 5000.0f);
  EXPECT_EQ(m_App.GetHudCamera()->GetLookAt().x, 5000.0f);
  m_App.HideHudCam(false);
  EXPECT_EQ(m_App.GetHudCamera()->GetPosition().x, 0.0f);
  SetUpCamerasFor(1920, 1080);
  EXPECT_EQ(m_App.GetHudCamera()->GetPosition().x, 0.0f);
  // The game camera's own position is not touched.
  m_pGame->SetPosition(XVector3{1, 2, 3});
  SetUpCamerasFor(1024, 768);
  EXPECT_EQ(m_pGame->GetPosition().x, 1.0f);
  EXPECT_EQ(m_pGame->GetPosition().z, 3.0f);
}

TEST_F(CameraTest, SetupTellsTheHudManager) {
  struct HudEvents : HudFallback {
    void SendHudEvent(uint32_t event) override { events.push_back(event); }
    std::vector<uint32_t> events;
  } hud;
  ScopedGameInterface<IHud> use(g_Hud, &hud);
  SetUpCamerasFor(1024, 768);
  EXPECT_EQ(hud.events, std::vector<uint32_t>{3u});
}

TEST_F(CameraTest, WorldToHudMatchesTheViewAngleAcrossTheFrustum) {
  SetUpCamerasFor(1024, 768);
  m_pGame->SetPosition(XVector3{150.0f, -40.0f, 900.0f});
  const XFrustum g = m_App.GetGameFrustum();
  const XFrustum h = *m_App.GetHUDFrustum();
  const XVector3 points[] = {{150, -40, 0}, {0, 0, 0}, {900, 300, 55}, {-600, -900, -5}, {151, -39, 0}};
  for (const XVector3& p : points) {
    // The point's direction from the camera at unit distance, as a fraction
    // of the game frustum, placed at the same fraction of the HUD frustum.
    double fx = ((p.x - 150.0) / 900.0 - g.Left) / ((double)g.Right - g.Left);
    double fy = ((p.y + 40.0) / 900.0 - g.Top) / ((double)g.Bottom - g.Top);
    double hx = h.Left + fx * ((double)h.Right - h.Left);
    double hy = h.Top + fy * ((double)h.Bottom - h.Top);
    XVector3 hud{9, 9, 9};
    m_App.WorldToHUD(p, hud, true);
    EXPECT_NEAR(hud.x, hx, 1e-3) << p.x;
    EXPECT_NEAR(hud.y, hy, 1e-3) << p.y;
    EXPECT_EQ(hud.z, 0.0f);
    // The array forms agree; a 3-vector keeps its z.
    XVector3 p3 = p;
    m_App.WorldToHUD(&p3, 1, false);
    EXPECT_EQ(p3.x, hud.x);
    EXPECT_EQ(p3.y, hud.y);
    EXPECT_EQ(p3.z, p.z);
    XVector2f p2{p.x, p.y};
    m_App.WorldToHUD(&p2, 1, false);
    EXPECT_EQ(p2.x, hud.x);
    EXPECT_EQ(p2.y, hud.y);
    // And back.
    m_App.HUDToWorld(&p2, 1);
    EXPECT_NEAR(p2.x, p.x, 1e-2);
    EXPECT_NEAR(p2.y, p.y, 1e-2);
  }
  // The camera's own x and y give the HUD centre.
  XVector3 centre;
  m_App.WorldToHUD(XVector3{150, -40, 0}, centre, false);
  const XVector3 expected = PlobsVAZApp::GetHudCentre();
  EXPECT_FLOAT_EQ(centre.x, expected.x);
  EXPECT_FLOAT_EQ(centre.y, expected.y);
  EXPECT_FLOAT_EQ(expected.x, 240.0f);
  EXPECT_FLOAT_EQ(expected.y, 136.0f);
}

TEST_F(CameraTest, CameraAtZeroDepthDoesNotDivideByZeroAndCountsZeroDoNothing) {
  SetUpCamerasFor(1024, 768);
  m_pGame->SetPosition(XVector3{10, 20, 0});
  XVector3 hud;
  m_App.WorldToHUD(XVector3{10, 20, 0}, hud, false);
  EXPECT_FLOAT_EQ(hud.x, 240.0f);
  EXPECT_FLOAT_EQ(hud.y, 136.0f);
  m_App.WorldToHUD(XVector3{10.001f, 20, 0}, hud, false);
  EXPECT_TRUE(std::isfinite(hud.x));
  EXPECT_GT(hud.x, 480.0f);
  EXPECT_FALSE(m_App.IsOnScreen(XVector3{10.001f, 20, 0}, false));
  XVector2f p{1, 2};
  m_App.WorldToHUD(&p, 0, false);
  m_App.HUDToWorld(&p, -1);
  m_App.FEToHUD(&p, 0);
  m_App.HUDToFE(&p, -3);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 2.0f);
}

TEST_F(CameraTest, IsOnScreenCountsTheEdges) {
  SetUpCamerasFor(1024, 768);
  m_pGame->SetPosition(XVector3{0, 0, 1000});
  // HUD 0 to 480 by -44 to 316; the game frustum spans 2 x 0.8533333 by
  // 2 x 0.64 at unit distance, so the edges lie at +-853.3333 and +-640.
  const XFrustum g = m_App.GetGameFrustum();
  const float edgeX = g.Right * 1000.0f, edgeY = g.Bottom * 1000.0f;
  EXPECT_TRUE(m_App.IsOnScreen(XVector3{0, 0, 0}, false));
  EXPECT_TRUE(m_App.IsOnScreen(XVector3{edgeX * 0.999f, edgeY * 0.999f, 0}, false));
  EXPECT_FALSE(m_App.IsOnScreen(XVector3{edgeX * 1.01f, 0, 0}, false));
  EXPECT_FALSE(m_App.IsOnScreen(XVector3{-edgeX * 1.01f, 0, 0}, false));
  EXPECT_FALSE(m_App.IsOnScreen(XVector3{0, edgeY * 1.01f, 0}, false));
  EXPECT_FALSE(m_App.IsOnScreen(XVector3{0, -edgeY * 1.01f, 0}, false));
  // Exactly on an edge as the projection computes it.
  XVector3 hud;
  m_App.WorldToHUD(XVector3{-edgeX, 0, 0}, hud, false);
  EXPECT_EQ(m_App.IsOnScreen(XVector3{-edgeX, 0, 0}, false), hud.x >= 0.0f);
}

TEST_F(CameraTest, FrontEndAndHudConversionsAreNotExactInverses) {
  SetUpCamerasFor(1024, 768);
  XVector2f p{240, 160};
  m_App.FEToHUD(&p, 1);
  EXPECT_NEAR(p.x, 240.0f, 1e-4);
  EXPECT_NEAR(p.y, 138.75f, 1e-4);
  m_App.HUDToFE(&p, 1);
  EXPECT_NEAR(p.x, 238.93335f, 1e-3);
  EXPECT_NEAR(p.y, 160.8f, 1e-3);
  // The drift is the one the two formulas give: (fL - hL) x (fR - fL) /
  // (hR - hL) - 1) per axis, here (-16) x (512 / 480 - 1) and (-32 - -44) x
  // (384 / 360 - 1).
  XVector2f q{100, 50};
  m_App.FEToHUD(&q, 1);
  m_App.HUDToFE(&q, 1);
  EXPECT_NEAR(q.x, 100.0 + -16.0 * (512.0 / 480.0 - 1.0), 1e-3);
  EXPECT_NEAR(q.y, 50.0 + 12.0 * (384.0 / 360.0 - 1.0), 1e-3);
  EXPECT_EQ(PlobsVAZApp::GetFrontendCentre().x, 240.0f);
  EXPECT_EQ(PlobsVAZApp::GetFrontendCentre().y, 160.0f);
}

TEST_F(CameraTest, WideScreenIsNearerToSixteenNinthsThanToFourThirds) {
  struct Case {
    uint32_t m_w, m_h;
    bool m_bWide;
  };
  const Case cases[] = {{1920, 1200, true},  {1920, 1080, true}, {2560, 1080, true}, {1024, 768, false},
                        {1280, 1024, false}, {1560, 1000, true}, {1550, 1000, false}};
  for (const Case& c : cases) {
    m_App.ComputeViews(c.m_w, c.m_h);
    EXPECT_EQ(m_App.IsWideScreen(), c.m_bWide) << c.m_w << " x " << c.m_h;
  }
}

TEST(PlobsVAZAppCentres, NoApplicationGivesTheOrigin) {
  EXPECT_EQ(PlobsVAZApp::GetHudCentre().x, 0.0f);
  EXPECT_EQ(PlobsVAZApp::GetHudCentre().y, 0.0f);
  EXPECT_EQ(PlobsVAZApp::GetFrontendCentre().x, 0.0f);
}

}  // namespace
