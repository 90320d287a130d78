// One frame of the render manager at 1024 × 768 on the software OpenGL
// renderer (headless): the resource manager's update, the cull-sort of one
// scene, the clear, the drawing of sprite sets and the buffer swap, with
// glFinish so that the time includes the rasterisation. The scene holds
// the given number of 16 × 16 sprites in sets of 100, each set a shape with
// a texture font as its shader. Reported as frame time and sprites per
// second.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XBase/ZymSingletonClass.h"
#include "XCtr/XCtrUnit.h"
#include "XRender/XIPhoneRenderManager.h"
#include "XRender/XRenderUnit.h"
#include "XS/IXCullSortAction.h"
#include "XS/XCamera.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "XSOGLES/XSOglUnit.h"
#include "Xrm/IXGraphicalResourceManager.h"

// A graphical resource manager of one scene, registered under the real
// one's class GUID: the render manager takes it at its creation.
ZYM_DECLARE_CLASS(BenchGraphicalResourceManager);

// Supplies the render manager with a single scene and times how long it takes to draw it.
// StartEngine registers this class before any render manager exists; the benchmark then opens the
// display, fetches this object back from the manager and puts the graph from BuildScene into
// m_pRoot, which GetSceneRoot hands out during RenderFrame. After the timed frames the pixels are
// read back, the root is dropped, and both singletons are flushed so that the next sprite count
// starts with new ones.
class BenchGraphicalResourceManager : public IXGraphicalResourceManager, public ZymObjectBase {
  ZYM_CLASS_EX(BenchGraphicalResourceManager, ZymSingletonClass);

 public:
  ZRESULT Initialise(IXCullSortAction* pCullSort) override {
    // Bins 0 to 139 alternate: even ones sort by key, odd ones back to front. Opaque geometry
    // defaults to bin 0 and transparent to bin 1, which gives blended shapes the back-to-front
    // order they need. Bin 140 is the one set to be dropped.
    pCullSort->SetBinCount(141);
    pCullSort->SetDefaultBin(kGeomClassOpaque, 0);
    pCullSort->SetDefaultBin(kGeomClassTransparent, 1);
    for (unsigned i = 0; i < 140; ++i) pCullSort->SetBinSortMode(i, (i & 1) ? kBinSortBackToFront : kBinSortKey);
    pCullSort->SetBinSortMode(140, kBinSortDropped);
    return ZYM_OK;
  }
  ZRESULT Update(float) override { return ZYM_OK; }
  // The pointer is lent, with m_pRoot keeping the reference. Scenes other than 0 give null,
  // although the range reported below runs to 69.
  XContainer* GetSceneRoot(const unsigned char& scene) override { return scene == 0 ? m_pRoot.Get() : nullptr; }
  bool GetSceneCulling(unsigned char) override { return false; }
  unsigned char GetFirstRenderedScene() override { return 0; }
  unsigned char GetLastRenderedScene() override { return 69; }

  // Null until the benchmark fills it, and null again before the display is closed.
  ZymPtr<XContainer> m_pRoot;
};

ZYM_DEFINE_SINGLETON_CLASS(BenchGraphicalResourceManager, BenchGraphicalResourceManager, XRender, kCategory_Singleton,
                           0xD22C035C, 0xEE5A, 0x42E1, 0xB2BF, 0x3362943DBE5B);
ZYM_INTERFACE_MAP(BenchGraphicalResourceManager, ZYM_INTERFACE(IXGraphicalResourceManager),
                  ZYM_INTERFACE(IXTypedObject));

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr uint32_t kSpritesPerSet = 100;

bool StartEngine() {
  // Two flags, so that a failed start is remembered as well as a good one and SDL is not tried
  // again.
  static bool s_bStarted = false;
  static bool s_bOk = false;
  if (s_bStarted) return s_bOk;
  s_bStarted = true;
  // The final 0 leaves a value already in the environment alone, so another driver can be chosen
  // from outside. Both must be set before SDL starts its video, which is when the driver is
  // picked.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSOglStartup();
  XRenderStartup();
  // Has to precede InitAllClasses and the creation of the render manager, which looks the class up
  // by its GUID.
  ZymClassManager::RegisterClass(BenchGraphicalResourceManager_GetRegistrationClass());
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  s_bOk = true;
  return true;
}

template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymCreate<T>());
}

// A texture font of one white 16 × 16 frame.
ZymPtr<XTexFont> Font() {
  ZymPtr<XImage> image = New<XImage>();
  image->SetFormat(kImageFormat_A8R8G8B8);
  image->SetWidth(16);
  image->SetHeight(16);
  // Format and size are set first, because the pixel buffer edited next depends on them.
  image->Initialize();
  uint8_t* p = image->GetData().Edit(image->GetData().GetCount());
  // With every byte 255 the image is opaque white whatever the channel order.
  for (uint32_t i = 0; i < image->GetData().GetCount(); ++i) p[i] = 255;
  ZymPtr<XOglTextureMap> map = New<XOglTextureMap>();
  map->SetTexture(image);
  map->SetEnable(true);
  // Modulating by white leaves each sprite's own colour unchanged.
  map->SetBlend(kOglBlendModulate);
  ZymPtr<XTexFont> font = New<XTexFont>();
  // The single frame set below starts at (0, 0) with size (1, 1), so frame 0 is the whole texture.
  font->GetTextureStages().Append(map);
  *font->GetCharCoords().Edit(1) = XCoord2f{0.0f, 0.0f};
  *font->GetCharSizes().Edit(1) = XVector2f{1.0f, 1.0f};
  return font;
}

ZymPtr<XGroup> BuildScene(uint32_t sprites, XTexFont* pFont) {
  ZymPtr<XGroup> root = New<XGroup>();
  for (uint32_t first = 0; first < sprites; first += kSpritesPerSet) {
    // The last set takes the remainder: 250 sprites would give sets of 100, 100 and 50. With 0
    // sprites the loop does not run and the root stays empty.
    const uint32_t n = sprites - first < kSpritesPerSet ? sprites - first : kSpritesPerSet;
    ZymPtr<XSpriteSet> set = New<XSpriteSet>();
    // Each array is given n entries, so one index serves all six.
    XCoord3f* pPositions = set->GetPosition().Edit(n);
    XVector2f* pSizes = set->GetSize().Edit(n);
    XColor4ub* pColours = set->GetColor().Edit(n);
    uint8_t* pFrames = set->GetFrameNumber().Edit(n);
    uint8_t* pEnable = set->GetEnable().Edit(n);
    float* pRotation = set->GetRotation().Edit(n);
    for (uint32_t i = 0; i < n; ++i) {
      // Numbered across the whole scene, so that sets do not repeat each other's positions from
      // the start.
      const uint32_t k = first + i;
      // Scatters the sprites over the screen: k = 100 lands at (628, 692). The pattern repeats
      // after 3072 sprites, so with 10000 the same places are drawn three or four times over.
      pPositions[i] = XCoord3f{(float)((k * 37) % kWidth), (float)((k * 53) % kHeight), 0.0f};
      pSizes[i] = XVector2f{16.0f, 16.0f};
      // The fixed blue of 200 means no sprite is black, which the coverage count relies on.
      pColours[i] = XColor4ub{(uint8_t)k, (uint8_t)(k >> 3), 200, 255};
      pFrames[i] = 0;
      pEnable[i] = 1;
      pRotation[i] = 0.0f;
    }
    ZymPtr<XShape> shape = New<XShape>();
    shape->SetGeometry(set);
    // All the shapes share one font, and so one texture.
    shape->SetShader(pFont);
    root->GetChildren().Append(shape.Get());
  }
  return root;
}

void BM_RenderFrameSprites(benchmark::State& state) {
  if (!StartEngine()) {
    state.SkipWithError("no video driver");
    return;
  }
  const uint32_t sprites = (uint32_t)state.range(0);
  {
    // The inner block releases the manager, font and camera pointers before the singletons are
    // flushed after it.
    ZymIfPtr<IXIPhoneRenderManager, &IID_IXIPhoneRenderManager> manager(
        ZymInternalCreateInstance(CLSID_XIPhoneRenderManager));
    XRender::DisplaySettings settings;
    settings.m_nWidth = kWidth;
    settings.m_nHeight = kHeight;
    // The size must be known before Initialize opens the display.
    manager->SetDisplaySettings(&settings);
    if (ZYM_FAILED(manager->Initialize())) {
      state.SkipWithError("the display cannot be opened");
      return;
    }
    ZymPtr<XTexFont> font = Font();
    // Going from the interface back to the class is valid because StartEngine registered this
    // class under the GUID the manager asks for.
    BenchGraphicalResourceManager* pGrm =
        ZymFromPrimaryInterface<BenchGraphicalResourceManager>(manager->GetGraphicalResourceManager());
    // m_pRoot takes its own reference within this statement, before the temporary returned by
    // BuildScene lets go.
    pGrm->m_pRoot = BuildScene(sprites, font).Get();

    ZymIfPtr<IXCamera, &IID_IXCamera> camera(ZymInternalCreateInstance(CLSID_XCamera));
    // Spans the same 0 to 1024 and 0 to 768 as the sprite positions. The camera stands at z = 10
    // and the sprites at z = 0, so their distance of 10 falls between the planes at 1 and 100.
    const XFrustum frustum = {0.0f, (float)kWidth, 0.0f, (float)kHeight, 1.0f, 100.0f, true};
    camera->SetFrustum(&frustum);
    camera->SetPosition(XVector3{0, 0, 10});
    camera->SetLookAt(XVector3{0, 0, 0});
    manager->SetSceneCount(1);
    manager->SetSceneCamera(0, camera);

    for (auto _ : state) {
      manager->RenderFrame(16);
      glFinish();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * sprites);
    // The share of the screen the last frame covered, as a check that the
    // sprites were drawn.
    std::vector<uint8_t> pixels((size_t)kWidth * kHeight * 4);
    // RenderFrame has already swapped the buffers, so the finished frame is in the front one.
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t lit = 0;
    // Steps one RGBA pixel at a time and counts it when red, green or blue is not zero; alpha is
    // left out.
    for (size_t i = 0; i < pixels.size(); i += 4) lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) != 0;
    state.counters["coverage"] = (double)lit / (double)(kWidth * kHeight);
    // Lets go of the scene while the manager is still up, ahead of Cleanup.
    pGrm->m_pRoot = nullptr;
    manager->Cleanup();
  }
  // The render manager goes first, since it uses the resource manager. Without the flushes the run
  // with 10000 sprites would meet the objects left by the run with 1000.
  ZymGetVezed()->FlushSingleton(CLSID_XIPhoneRenderManager);
  ZymGetVezed()->FlushSingleton(CLSID_BenchGraphicalResourceManager);
}
// Wall-clock time is used because a software renderer may rasterise on other threads, whose work
// the main thread's CPU time would miss.
BENCHMARK(BM_RenderFrameSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
