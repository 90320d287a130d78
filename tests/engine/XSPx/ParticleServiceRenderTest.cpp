// Particles drawn headless: an emitter of the additive particle resource
// (made from a white bitmap) in its scene, drawn by the render manager over
// the real resource manager, lights the pixels where its particles are and
// leaves the rest black; and once running, the service's updates and the
// frames take nothing from the heap.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

#include "ParticleServiceTestSupport.h"
#include "XBase/Vezed.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XS/XCamera.h"
#include "engine/XS/AllocationCounter.h"
#include "platform/PlatformGLContext.h"

namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

struct Rgb {
  int r, g, b;
};

// A pixel of the buffer being drawn (rows from the bottom).
Rgb BackPixel(int x, int y) {
  uint8_t c[4] = {};
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
  return {c[0], c[1], c[2]};
}

// An orthographic camera over x -3..3 and y -2..2 (y up), looking down -z
// from z = 10.
ZymPtr<IXCamera> Camera() {
  ZymIfPtr<IXCamera, &IID_IXCamera> p(ZymInternalCreateInstance(CLSID_XCamera));
  const XFrustum frustum = {-3.0f, 3.0f, -2.0f, 2.0f, 1.0f, 100.0f, true};
  p->SetFrustum(&frustum);
  p->SetPosition(XVector3{0, 0, 10});
  p->SetLookAt(XVector3{0, 0, 0});
  return ZymPtr<IXCamera>(p.Get());
}

// Brings the window system up on the headless driver, once.
bool StartVideo() {
  static int s_state = 0;
  if (s_state == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    PlatformGLContext::DrawSoftwareOnCallingThread();
    s_state = (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) ? 1 : -1;
  }
  return s_state == 1;
}

class ParticleRenderTest : public pxtest::ServiceFixture {
 protected:
  void SetUp() override {
    pxtest::ServiceFixture::SetUp();
    if (HasFatalFailure()) return;
    if (!StartVideo()) GTEST_SKIP() << "no headless video driver: " << SDL_GetError();
    IUnknown* p = ZymInternalCreateInstance(CLSID_XIPhoneRenderManager);
    m_pRender = ZymFromPrimaryInterface<XIPhoneRenderManager>(p);
    ASSERT_NE(nullptr, m_pRender);
    m_pRender->AddRef();
    XRender::DisplaySettings settings;
    settings.m_nWidth = kWidth;
    settings.m_nHeight = kHeight;
    m_pRender->SetDisplaySettings(&settings);
    ZRESULT r = ZYM_E_FAIL;
    pxtest::Logged([&] { r = m_pRender->Initialize(); });
    ASSERT_EQ(ZYM_OK, r);
    // The render manager drives the one resource manager.
    ASSERT_EQ(static_cast<IXGraphicalResourceManager*>(m_pGrm), m_pRender->GetGraphicalResourceManager());
    m_pRender->SetSceneCount(pxtest::kFxScene + 1);
    m_pRender->SetSceneCamera(pxtest::kFxScene, Camera());
    ASSERT_EQ(ZYM_OK, m_pGrm->SetSceneRenderRange(pxtest::kFxScene, pxtest::kFxScene));
    pxtest::Logged([&] { m_pRender->SetSwapBuffers(false); });
  }
  void TearDown() override {
    m_pEntity = nullptr;
    if (m_pRender) {
      pxtest::Logged([&] {
        m_pRender->Cleanup();
        m_pRender->Release();
        ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
      });
    }
    pxtest::ServiceFixture::TearDown();
  }

  // A glowing emitter at the origin whose particles stay where they are
  // born.
  void StartGlow(uint32_t maxParticles, const char* pResource = "Glow", float alpha = 1.0f) {
    ZymPtr<XBasicEmitter> pDefinition = pxtest::BasicDefinition(8, maxParticles, -1);
    pDefinition->SetGraphicalResource(XString(pResource));
    pDefinition->SetInitialSize(0.5f);
    pDefinition->SetInitialAlpha(alpha);
    m_pEntity = Create(pDefinition.Get());
    ASSERT_NE(nullptr, m_pEntity.Get());
    m_pEntity->SetActive(true);
  }
  ZRESULT Frame(uint32_t ms) {
    m_pService->DeltaUpdate(ms);
    return m_pRender->RenderFrame((int)ms);
  }

  XIPhoneRenderManager* m_pRender = nullptr;
  ZymPtr<XEmitterEntity> m_pEntity;
};

TEST_F(ParticleRenderTest, AnAdditiveParticleLightsItsPixelsOnly) {
  // Nothing emitted yet: the scene is black.
  StartGlow(16);
  ASSERT_EQ(ZYM_OK, m_pRender->RenderFrame(16));
  const Rgb empty = BackPixel(kWidth / 2, kHeight / 2);
  EXPECT_EQ(0, empty.r + empty.g + empty.b);

  ASSERT_EQ(ZYM_OK, Frame(125));
  ASSERT_GT(m_pEntity->GetNumActiveParticles(), 0);
  // White texels at full alpha added onto black: white at the centre.
  const Rgb centre = BackPixel(kWidth / 2, kHeight / 2);
  EXPECT_GE(centre.r, 200);
  EXPECT_GE(centre.g, 200);
  EXPECT_GE(centre.b, 200);
  // A unit is about 10.7 pixels; the corners stay black.
  for (const Rgb& c : {BackPixel(1, 1), BackPixel(kWidth - 2, kHeight - 2), BackPixel(1, kHeight - 2)})
    EXPECT_EQ(0, c.r + c.g + c.b);

  // Moved aside, the particles light the other place.
  m_pEntity->SetPosition(XVector3{2.0f, 0.0f, 0.0f});
  ASSERT_EQ(ZYM_OK, Frame(125));
  const Rgb right = BackPixel(kWidth / 2 + 21, kHeight / 2);
  EXPECT_GE(right.r, 200);
  const Rgb left = BackPixel(kWidth / 2 - 21, kHeight / 2);
  EXPECT_EQ(0, left.r + left.g + left.b);
}

TEST_F(ParticleRenderTest, AdditiveParticlesAddUpWhereAlphaBlendedOnesCover) {
  // Two particles at half alpha on the same spot (the first update emits
  // two): added, white; blended over each other, three quarters.
  struct Case {
    const char* pResource;
    int low, high;
  };
  for (const Case& c : {Case{"Glow", 240, 255}, Case{"Smoke", 180, 200}}) {
    SCOPED_TRACE(c.pResource);
    StartGlow(16, c.pResource, 0.5f);
    ASSERT_EQ(ZYM_OK, Frame(125));
    ASSERT_EQ(2, m_pEntity->GetNumActiveParticles());
    const Rgb centre = BackPixel(kWidth / 2, kHeight / 2);
    EXPECT_GE(centre.r, c.low);
    EXPECT_LE(centre.r, c.high);
    EXPECT_EQ(centre.r, centre.b);
    m_pEntity->m_bKill = true;
    m_pEntity = nullptr;
    m_pService->DeltaUpdate(125);
  }
}

// The software OpenGL driver of the headless runs allocates inside its
// draw calls, so the frames counted here draw the particle shape without
// particles; the particle updates are counted on their own.
TEST_F(ParticleRenderTest, RunningParticlesTakeNothingFromTheHeap) {
  if (!sgtest::AllocationCountingAvailable()) GTEST_SKIP() << "allocations cannot be counted in this build";
  StartGlow(64);
  // Warm-up: the particle arrays reach their size, the draw buffers theirs.
  for (int i = 0; i < 32; ++i) ASSERT_EQ(ZYM_OK, Frame(125));
  ASSERT_EQ(8, m_pEntity->GetNumActiveParticles());

  sgtest::AllocationCounter counter;
  counter.Start();
  for (int i = 0; i < 64; ++i) m_pService->DeltaUpdate(125);
  counter.Stop();
  EXPECT_EQ(0u, counter.GetCount()) << "service updates";
  EXPECT_EQ(8, m_pEntity->GetNumActiveParticles());

  // Switched off, the emitter's last particles die; its shape stays in the
  // scene and is culled, sorted and drawn with an empty set.
  m_pEntity->SetActive(false);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(ZYM_OK, Frame(125));
  ASSERT_EQ(0, m_pEntity->GetNumActiveParticles());
  counter.Start();
  for (int i = 0; i < 16; ++i) Frame(125);
  counter.Stop();
  EXPECT_EQ(0u, counter.GetCount()) << "frames";
  // Switched on again, it runs in the arrays it has.
  m_pEntity->SetActive(true);
  counter.Start();
  for (int i = 0; i < 16; ++i) m_pService->DeltaUpdate(125);
  counter.Stop();
  EXPECT_EQ(0u, counter.GetCount()) << "service updates after a restart";
  EXPECT_EQ(8, m_pEntity->GetNumActiveParticles());
}

}  // namespace
