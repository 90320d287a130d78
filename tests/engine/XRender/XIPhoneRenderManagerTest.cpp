// The render manager with its display open on the headless video driver: the
// display opening, frames of small scenes read back from the frame buffer,
// the scene range, the overlay's lines, debug lines, display changes and
// screenshots checked against the pixels drawn.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include "RenderTestSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XIPhoneStorage.h"
#include "XBase/XTextStream.h"
#include "XCtr/IXActionDispatchTable.h"
#include "XCtr/XActionBase.h"
#include "XMath/XVector3.h"
#include "XRender/XTextOverlay.h"
#include "XS/IXBoundAction.h"
#include "XS/XAttribute.h"
#include "XS/XBinSelector.h"
#include "XS/XCamera.h"
#include "XS/XConstColorSet.h"
#include "XS/XCoord3fSet.h"
#include "XS/XDisplayList.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XResourceManager.h"
#include "XS/XSceneFunc.h"
#include "XS/XScreenText.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTriangleSet.h"
#include "XSOGLES/XOglContext.h"
#include "engine/XBase/LogTestSupport.h"
#include "engine/XBase/StorageTestSupport.h"

namespace {

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymCreate<T>());
}

// A rectangle in the plane z = 0 in one colour, as two triangles.
ZymPtr<XShape> Rect(float x0, float x1, float y0, float y1, XColor4f colour) {
  ZymPtr<XCoord3fSet> coords = New<XCoord3fSet>();
  // The two triangles share the diagonal from (x0, y0) to (x1, y1). With x0 < x1 and y0 < y1 both
  // run counter-clockwise as the camera sees them.
  const XVector3 v[6] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  XVector3* pData = coords->GetCoord().Edit(6);
  for (int i = 0; i < 6; ++i) pData[i] = v[i];
  ZymPtr<XConstColorSet> colours = New<XConstColorSet>();
  colours->SetColor(&colour);
  ZymPtr<XTriangleSet> triangles = New<XTriangleSet>();
  triangles->SetPrimitiveCount(2);
  triangles->SetCoordSet(coords);
  triangles->SetColorSet(colours);
  ZymPtr<XShape> shape = New<XShape>();
  shape->SetGeometry(triangles);
  shape->SetShader(New<XSimpleShader>());
  // The radius is fixed at 4, which covers the largest rectangle used here: 6 x 4 units has a half
  // diagonal of about 3.6. A larger rectangle would need a larger radius, or culling could drop it
  // while part of it is in view.
  shape->SetBounds(XBoundSphere{(x0 + x1) / 2, (y0 + y1) / 2, 0, 4});
  return shape;
}

// An orthographic camera over x -3..3 and y -2..2 (y up), looking down -z.
ZymPtr<IXCamera> Camera(float left = -3, float right = 3, float top = -2, float bottom = 2) {
  ZymIfPtr<IXCamera, &IID_IXCamera> p(ZymInternalCreateInstance(CLSID_XCamera));
  // The lower y goes in as top and the higher as bottom; this order is what puts larger y higher
  // on the screen. The camera stands at z 10, so the plane z = 0 is 10 units away, between the
  // near distance 1 and the far distance 100.
  const XFrustum frustum = {left, right, top, bottom, 1.0f, 100.0f, true};
  p->SetFrustum(&frustum);
  p->SetPosition(XVector3{0, 0, 10});
  p->SetLookAt(XVector3{0, 0, 0});
  return ZymPtr<IXCamera>(p.Get());
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
// Lets a failed EXPECT_EQ print the colour as numbers.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Rgb kGreen = {0, 255, 0};
const Rgb kRed = {255, 0, 0};
const Rgb kBlack = {0, 0, 0};

// A pixel of the buffer being drawn (rows from the bottom).
Rgb BackPixel(int x, int y) {
  uint8_t c[4] = {};
  // The back buffer's content is undefined after a swap, so tests that read through here call
  // SetSwapBuffers(false) before they render.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c);
  return {c[0], c[1], c[2]};
}

// A 24-bit bottom-up BMP file read independently of the writer.
struct Bmp {
  bool ok = false;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  std::string data;
  uint32_t offset = 0;

  // Leaves ok false for anything that is not a complete 24-bit image with rows from the bottom.
  // At() does no checking of its own, so test ok before reading pixels.
  explicit Bmp(const std::string& file) : data(file) {
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M') return;
    // The header fields are copied out byte by byte because their offsets, such as 10 and 18, are
    // not aligned for a 32-bit read from the string.
    std::memcpy(&offset, &data[10], 4);
    std::memcpy(&width, &data[18], 4);
    std::memcpy(&height, &data[22], 4);
    std::memcpy(&bits, &data[28], 2);
    // A negative height would mean rows from the top, which At() does not handle. The size is
    // computed in 64 bits so that large header values cannot wrap around and pass the comparison.
    ok = bits == 24 && width > 0 && height > 0 &&
         offset + (uint64_t)Stride() * (uint64_t)height <= (uint64_t)data.size();
  }
  // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16, while
  // 64 pixels take 192 and need no padding.
  uint32_t Stride() const { return ((uint32_t)width * 3 + 3) & ~3u; }
  // Row y counted from the bottom.
  Rgb At(int x, int y) const {
    const size_t p = offset + (size_t)y * Stride() + (size_t)x * 3;
    // Pixels are stored blue, green, red. The casts matter where char is signed: without them a
    // stored 255 would come out as -1.
    return {(uint8_t)data[p + 2], (uint8_t)data[p + 1], (uint8_t)data[p]};
  }
};

// Records the texts of every screen text the draw action meets.
std::vector<std::vector<std::string>> g_drawnTexts;
// Takes the place of the draw method for XScreenText in the draw action's dispatch table, which is
// why the cast holds. The lines are copied, so changes to the node in later frames leave the
// record alone.
int32_t RecordScreenText(XActionBase*, XContainer* pContainer) {
  XScreenText* pText = static_cast<XScreenText*>(pContainer);
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < pText->GetText().GetCount(); ++i) lines.emplace_back(pText->GetText()[i].c_str());
  g_drawnTexts.push_back(lines);
  return 0;
}

// Notes each display notification with its full-screen flag, so one list shows both the order and
// the settings. Release only counts down and deletes nothing, because the test keeps the handler
// on the stack.
class CountingEventHandler : public IXRenderEventHandler {
 public:
  ZRESULT QueryInterface(const _GUID&, void** ppv) override {
    *ppv = nullptr;
    return ZYM_E_NOINTERFACE;
  }
  uint32_t AddRef() override { return m_nRefs++; }
  uint32_t Release() override { return --m_nRefs; }
  ZymClass* GetClass() override { return nullptr; }
  ZRESULT OnDisplayChanging(const XRender::DisplaySettings& s) override {
    m_Calls.push_back("changing " + std::to_string(s.m_bFullScreen));
    return ZYM_OK;
  }
  ZRESULT OnDisplayChanged(const XRender::DisplaySettings& s) override {
    m_Calls.push_back("changed " + std::to_string(s.m_bFullScreen));
    return ZYM_OK;
  }
  uint32_t m_nRefs = 0;
  std::vector<std::string> m_Calls;
};

class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rendertest::StartEngine();
    rendertest::StartVideo();
    // Created here and not as a plain member, so that the video system is up before the manager
    // exists and TearDown decides when it goes.
    m_pHolder = new rendertest::ManagerHolder();
    ASSERT_NE(m_pHolder->Get(), nullptr);
    XRender::DisplaySettings settings;
    settings.m_nWidth = kWidth;
    settings.m_nHeight = kHeight;
    // The size has to be set before Initialize, which opens the window with it.
    M()->SetDisplaySettings(&settings);
    StdoutCapture quiet;
    ASSERT_EQ(M()->Initialize(), ZYM_OK);
  }
  void TearDown() override {
    g_drawnTexts.clear();
    // TearDown also runs when SetUp stopped at a failed ASSERT; the pointer is then either null or
    // a complete holder, and both can be deleted.
    delete m_pHolder;
  }

  XIPhoneRenderManager* M() const { return m_pHolder->Get(); }
  TestGraphicalResourceManager* Grm() const { return m_pHolder->Grm(); }

  // Scene 0: green on the left half, red in the top right quarter.
  void SetUpScene() {
    // The camera's 6 x 4 units fill 64 x 48 pixels, so one unit is about 10.7 pixels across and 12
    // up. Pixel (8, 24) lies near (-2.2, 0.04), in the green; (56, 40) near (2.3, 1.4), in the
    // red; and (56, 8) near (2.3, -1.3), in the quarter left empty.
    ZymPtr<XGroup> root = New<XGroup>();
    root->GetChildren().Append(Rect(-3, 0, -2, 2, XColor4f{0, 1, 0, 1}));
    root->GetChildren().Append(Rect(0, 3, 0, 2, XColor4f{1, 0, 0, 1}));
    M()->SetSceneCount(1);
    M()->SetSceneCamera(0, Camera());
    Grm()->m_Roots[0] = root.Get();
    Grm()->m_Culling[0] = false;
  }

  rendertest::ManagerHolder* m_pHolder = nullptr;
};

TEST_F(RenderFrameTest, InitializeOpensTheDisplayAndPreparesTheActions) {
  EXPECT_NE(M()->GetRenderContext(), nullptr);
  EXPECT_NE(M()->GetWindow(), nullptr);
  EXPECT_NE(M()->GetCompileAction(), nullptr);
  EXPECT_EQ(M()->GetCompileAction()->GetDrawAction(), static_cast<IXDrawAction*>(M()->GetDrawAction()));
  EXPECT_EQ(M()->GetRenderTargetDrawAction(0), static_cast<IXDrawAction*>(M()->GetDrawAction()));
  EXPECT_NE(XOglContext::m_pContext, nullptr);
  unsigned int w = 0, h = 0;
  M()->GetWindow()->GetSize(&w, &h);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_EQ(gWidth, (int32_t)kWidth);
  EXPECT_EQ(gHeight, (int32_t)kHeight);

  // The resource manager was handed the one cull-sort action, and laid out
  // its bins.
  EXPECT_EQ(Grm()->m_nInitialiseCalls, 1);
  EXPECT_EQ(Grm()->m_pCullSort, M()->GetCullSortAction());
  EXPECT_EQ(M()->GetCullSortAction()->GetBinCount(), 141u);
  EXPECT_NE(M()->GetBoundAction(), nullptr);
  EXPECT_EQ(M()->GetFrozenBoundAction()->GetFreezeMode(), 11u);
  EXPECT_NE(M()->GetSceneObject(), nullptr);

  // The five defaults, each the shared copy, marked as defaults.
  unsigned int count = 0;
  XAttribute* const* pDefaults = M()->GetDrawAction()->GetDefaultAttributes(count);
  ASSERT_EQ(count, 5u);
  XResourceManager* pShared = ZymGetSingleton<XResourceManager>();
  for (unsigned int i = 0; i < count; ++i) {
    EXPECT_EQ(pDefaults[i]->GetContainerFlags() & 0x01, 0x01) << i;
    // Adding an attribute to the shared pool returns the pooled copy. Getting the same pointer
    // back shows that the default already is that copy and not merely equal to it.
    EXPECT_EQ(pShared->AddSharedAttribute(pDefaults[i]), pDefaults[i]) << i;
  }
}

TEST_F(RenderFrameTest, AFrameDrawsTheSceneUnderItsCamera) {
  SetUpScene();
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(40), ZYM_OK);
  ASSERT_EQ(Grm()->m_Updates.size(), 1u);
  // RenderFrame takes milliseconds while Update and GetTime use seconds, so 40 becomes 0.04. The
  // second frame's 10 ms add up to 0.05.
  EXPECT_FLOAT_EQ(Grm()->m_Updates[0], 0.04f);
  EXPECT_FLOAT_EQ(M()->GetTime(), 0.04f);
  EXPECT_EQ(BackPixel(8, 24), kGreen);
  EXPECT_EQ(BackPixel(8, 4), kGreen);
  EXPECT_EQ(BackPixel(56, 40), kRed);
  EXPECT_EQ(BackPixel(56, 8), kBlack);
  // Two rectangles of two triangles each.
  EXPECT_GE(M()->GetDrawAction()->GetPolyCount(), 4u);

  ASSERT_EQ(M()->RenderFrame(10), ZYM_OK);
  EXPECT_FLOAT_EQ(M()->GetTime(), 0.05f);
  EXPECT_EQ(BackPixel(56, 40), kRed);
}

TEST_F(RenderFrameTest, CulledScenesAreBoundedFirst) {
  SetUpScene();
  Grm()->m_Culling[0] = true;
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  // The scene is the only one rendered, so the mode left in the action after the frame is the one
  // chosen for it.
  EXPECT_TRUE(M()->GetCullSortAction()->GetCullMode());
  EXPECT_EQ(BackPixel(8, 24), kGreen);
  // A scene moved out of the camera's view is culled away.
  Grm()->m_Roots[0] = nullptr;
  ZymPtr<XGroup> far = New<XGroup>();
  // Its bounding sphere has its centre at x 51.5 and radius 4, so it starts at 47.5, far beyond
  // the camera's right edge at 3.
  ZymPtr<XShape> shape = Rect(50, 53, -2, 2, XColor4f{0, 1, 0, 1});
  far->GetChildren().Append(shape);
  Grm()->m_Roots[0] = far.Get();
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(BackPixel(8, 24), kBlack);
}

TEST_F(RenderFrameTest, TheRangeIsClippedToTheSceneCount) {
  M()->SetSceneCount(3);
  for (int s = 0; s < 6; ++s) Grm()->m_Roots[s] = New<XGroup>().Get();
  for (int s = 0; s < 3; ++s) M()->SetSceneCamera(s, Camera());
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(Grm()->m_RootQueries, (std::vector<unsigned>{0, 1, 2}));

  Grm()->m_RootQueries.clear();
  Grm()->m_nFirst = 1;
  // The last scene is part of the range, so first and last both at 1 give one scene.
  Grm()->m_nLast = 1;
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(Grm()->m_RootQueries, (std::vector<unsigned>{1}));
}

TEST_F(RenderFrameTest, AnEmptyRangeStillClearsUnlessColourClearingIsOff) {
  SetUpScene();
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  ASSERT_EQ(BackPixel(8, 24), kGreen);

  // First above last: no scene, but the frame still runs.
  Grm()->m_nFirst = 5;
  Grm()->m_nLast = 4;
  Grm()->m_RootQueries.clear();
  M()->SetClearColorBuffer(false, nullptr);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_TRUE(Grm()->m_RootQueries.empty());
  // One update from the first frame and one from this one: time moves on even when no scene is
  // drawn.
  EXPECT_EQ(Grm()->m_Updates.size(), 2u);
  // Only depth was cleared: the colour of the frame before remains.
  EXPECT_EQ(BackPixel(8, 24), kGreen);

  const XColor4f blue = {0, 0, 1, 1};
  // The range is still empty, so the blue can only come from the clear.
  M()->SetClearColorBuffer(true, &blue);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(BackPixel(8, 24), (Rgb{0, 0, 255}));
}

TEST_F(RenderFrameTest, ASceneWithARootNeedsACamera) {
  SetUpScene();
  M()->SetSceneCamera(0, nullptr);
  // The death test runs the frame in a child process and looks for the assertion's text in its
  // error output; the manager in this process is untouched, and TearDown works as usual.
  EXPECT_DEATH(M()->RenderFrame(16), "pCamera");
}

TEST_F(RenderFrameTest, InitializingAgainReopensTheDisplay) {
  SetUpScene();
  StdoutCapture quiet;
  // The scene was set up before this second call, so the frame below also shows that the scene
  // count, the camera and the root survive it.
  ASSERT_EQ(M()->Initialize(), ZYM_OK);
  EXPECT_EQ(Grm()->m_nInitialiseCalls, 2);
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(BackPixel(8, 24), kGreen);
}

TEST_F(RenderFrameTest, SceneCallbacksGoToTheScenesOpaqueBin) {
  // Scene 1 files its shapes into bins 2 and 3.
  ZymPtr<XBinSelector> root = New<XBinSelector>();
  root->SetOpaqueBin(2);
  root->SetTransparentBin(3);
  ZymPtr<XShape> shape = Rect(-3, 3, -2, 2, XColor4f{0, 1, 0, 1});
  root->GetChildren().Append(shape);
  // Scene 0 is in the range but has no root, so it gets by without a camera.
  M()->SetSceneCount(2);
  M()->SetSceneCamera(1, Camera());
  Grm()->m_Roots[1] = root.Get();
  ZymPtr<XSceneFunc> prep = New<XSceneFunc>();
  ZymPtr<XSceneFunc> cleanup = New<XSceneFunc>();
  ASSERT_EQ(M()->SetScenePrepCallback(1, prep), ZYM_OK);
  ASSERT_EQ(M()->SetSceneCleanupCallback(1, cleanup), ZYM_OK);
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  XContainer* pList = M()->GetCullSortAction()->GetResult();
  // The result is typed only as a container; its class is checked before the casts below rely on
  // it.
  ASSERT_TRUE(pList->GetClass()->IsA(&XDisplayList::c_class));
  std::vector<XContainer*> entries;
  for (uint32_t i = 0; i < static_cast<XDisplayList*>(pList)->GetChildren().GetCount(); ++i)
    entries.push_back(static_cast<XContainer*>(static_cast<XDisplayList*>(pList)->GetChildren()[i]));
  // An entry that is missing gets the position entries.size(), one past the last. The comparisons
  // below therefore prove presence as well as order: a missing callback or shape would break at
  // least one of them.
  auto at = [&](XContainer* p) { return std::find(entries.begin(), entries.end(), p) - entries.begin(); };
  const auto iPrep = at(prep.Get());
  const auto iShape = at(shape.Get());
  const auto iCleanup = at(cleanup.Get());
  ASSERT_LT(iShape, (long)entries.size());
  EXPECT_LT(iPrep, iShape);
  EXPECT_LT(iShape, iCleanup);
  EXPECT_LT(iCleanup, (long)entries.size());
}

TEST_F(RenderFrameTest, SkippedFramesDoNothing) {
  SetUpScene();
  M()->SetSkipRendering(true);
  EXPECT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_TRUE(Grm()->m_Updates.empty());
  EXPECT_TRUE(Grm()->m_RootQueries.empty());
  // Skipped time is not counted either: the 16 ms are not added.
  EXPECT_EQ(M()->GetTime(), 0.0f);
}

TEST_F(RenderFrameTest, TheOverlayPrintsItsTextAndTheStatisticsLine) {
  // A font image of 4 × 2 cells.
  ZymPtr<XImage> font = New<XImage>();
  font->SetFormat(kImageFormat_A8R8G8B8);
  font->SetWidth(64);
  font->SetHeight(32);
  ASSERT_EQ(font->Initialize(), ZYM_OK);
  // The overlay finds its font image by this name, so it must be registered before
  // CreateOverlayWithFont.
  ZymGetSingleton<XResourceManager>()->AddImage("overlayfont", font);
  // The binding belongs to the draw action of the display now open. Reopening the display brings a
  // new draw action, so a test that does so would have to bind again.
  M()->GetDrawAction()->GetDispatchTable()->BindMethod(&XScreenText::c_class, &RecordScreenText,
                                                       DispatchTable::kBindingStrongClassOnly);

  XTextStream* pWriter = M()->CreateOverlayWithFont("overlayfont");
  ASSERT_NE(pWriter, nullptr);
  EXPECT_EQ(M()->GetFlags() & 0x1, 0x1u);
  ASSERT_NE(M()->GetOverlay(), nullptr);
  EXPECT_EQ(M()->GetOverlay()->GetShape()->GetGeometry(), M()->GetOverlay()->GetScreenText());

  SetUpScene();
  *pWriter << "FPS: " << 60 << "\n";
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  ASSERT_EQ(g_drawnTexts.size(), 1u);
  // The written line comes first and the manager's statistics line follows.
  ASSERT_EQ(g_drawnTexts[0].size(), 2u);
  EXPECT_EQ(g_drawnTexts[0][0], "FPS: 60");
  EXPECT_TRUE(
      std::regex_match(g_drawnTexts[0][1], std::regex("cull: +[0-9]+ draw: +[0-9]+ wait: +[0-9]+  tri#: +[0-9]+")))
      << g_drawnTexts[0][1];
  // The polygon count of the frame ends the line.
  EXPECT_NE(g_drawnTexts[0][1].find("tri#:     4"), std::string::npos) << g_drawnTexts[0][1];

  // Switched off, the text is dropped unseen.
  g_drawnTexts.clear();
  M()->SetOverlayEnable(false);
  *pWriter << "hidden\n";
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_TRUE(g_drawnTexts.empty());
  M()->SetOverlayEnable(true);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  ASSERT_EQ(g_drawnTexts.size(), 1u);
  // The one line is the statistics. Neither "FPS: 60" nor "hidden" comes back, so text lasts for
  // the frame it was written for, even when that frame does not show it.
  EXPECT_EQ(g_drawnTexts[0].size(), 1u);
}

TEST_F(RenderFrameTest, DebugLinesAreDrawnAndFrameLinesLastOneFrame) {
  // A camera over the lines' drawing space: x 0..480, y 0..272.
  M()->SetSceneCount(2);
  M()->SetSceneCamera(0, Camera(0, 480, 0, 272));
  M()->SetSceneCamera(1, Camera(0, 480, 0, 272));
  M()->SetSwapBuffers(false);
  // Points with y -136 and 136 map to x 0 and 480; x 0 maps to y 136, the
  // middle row. The frame line is green, the persistent line (scene 1, at
  // x 120 mapping to y 68, a quarter up) red.
  M()->DrawDebugLine(0, XVector3{0, -136, 0}, XVector3{0, 136, 0}, 0, 255, 0, false);
  M()->DrawDebugLine(1, XVector3{120, -136, 0}, XVector3{120, 136, 0}, 255, 0, 0, true);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  // Looks in column 32, the middle of the window, in two neighbouring rows. The 272 units fill 48
  // rows, so y 136 falls at 24 and y 68 at 12, each on the border between two rows, and rounding
  // may choose either one.
  auto rowHas = [](int y0, int y1, const Rgb& c) {
    for (int y = y0; y <= y1; ++y)
      if (BackPixel(32, y) == c) return true;
    return false;
  };
  EXPECT_TRUE(rowHas(23, 24, kGreen));
  EXPECT_TRUE(rowHas(11, 12, kRed));
  EXPECT_TRUE(M()->GetFrameDebugLines().empty());
  EXPECT_EQ(M()->GetPersistentDebugLines().size(), 1u);

  // Nothing is queued again, so what this frame shows is what the manager kept by itself.
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_FALSE(rowHas(23, 24, kGreen));
  EXPECT_TRUE(rowHas(11, 12, kRed));
}

TEST_F(RenderFrameTest, DebugLinesLeaveTheOpenGLStateAsTheyFoundIt) {
  M()->SetSceneCount(1);
  M()->SetSceneCamera(0, Camera(0, 480, 0, 272));
  // The state is set to values that differ from the OpenGL defaults where it can, so that
  // resetting to defaults instead of restoring would be noticed. GL_GREATER, for example, stands
  // against the default GL_LESS.
  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDepthFunc(GL_GREATER);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  static const float kVertices[3] = {1, 2, 3};
  // The array is not drawn from; its address, size and stride are just a recognisable setting to
  // find again afterwards.
  glVertexPointer(2, GL_FLOAT, 8, kVertices);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(5, 6, 7);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glScalef(2, 2, 2);
  glMatrixMode(GL_MODELVIEW);

  // A line of a scene beyond the count is passed over.
  M()->DrawDebugLine(0, XVector3{0, -136, 0}, XVector3{0, 136, 0}, 0, 255, 0, false);
  M()->DrawDebugLine(9, XVector3{0, -136, 0}, XVector3{0, 136, 0}, 0, 255, 0, false);
  // Called directly and not through RenderFrame, so no other drawing touches the state between the
  // setup and the checks.
  M()->RenderDebugLines();
  // The line for scene 9 is not drawn, but it is dropped from the list all the same.
  EXPECT_TRUE(M()->GetFrameDebugLines().empty());

  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  GLint value = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &value);
  EXPECT_EQ(value, GL_GREATER);
  glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &value);
  EXPECT_EQ(value, 2);
  GLvoid* pPointer = nullptr;
  glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pPointer);
  EXPECT_EQ(pPointer, kVertices);
  float colour[4] = {};
  glGetFloatv(GL_CURRENT_COLOR, colour);
  EXPECT_EQ(colour[0], 0.25f);
  EXPECT_EQ(colour[2], 0.75f);
  float m[16] = {};
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  // OpenGL matrices are stored by columns, so the translation (5, 6, 7) sits in elements 12 to 14,
  // and the x scale of the projection is element 0.
  EXPECT_EQ(m[12], 5.0f);
  EXPECT_EQ(m[14], 7.0f);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  EXPECT_EQ(m[0], 2.0f);
  glGetIntegerv(GL_MATRIX_MODE, &value);
  EXPECT_EQ(value, GL_MODELVIEW);
  // OpenGL holds an error until it is asked for, so this also catches a bad call made earlier in
  // the test.
  EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(RenderFrameTest, DebugLinesSortByScene) {
  std::vector<DebugLineInfo> persistent(2), frame(2);
  persistent[0].m_nScene = 7;
  persistent[1].m_nScene = 1;
  frame[0].m_nScene = 3;
  frame[1].m_nScene = 0;
  XIPhoneRenderManager::c_uNumPLines = 2;
  XIPhoneRenderManager::c_uNumOFLines = 2;
  XIPhoneRenderManager::c_pPLines = persistent.data();
  XIPhoneRenderManager::c_pOFLines = frame.data();
  // One index runs over both lists, persistent lines first: 0 and 1 are persistent, 2 and 3 are
  // frame lines. Their scenes are 7, 1, 3 and 0, so sorting by scene gives 3, 1, 2, 0.
  std::vector<unsigned int> order = {0, 1, 2, 3};
  std::sort(order.begin(), order.end(),
            [](unsigned int a, unsigned int b) { return XIPhoneRenderManager::CompareLineInfo(&a, &b) < 0; });
  EXPECT_EQ(order, (std::vector<unsigned int>{3, 1, 2, 0}));
  // With two lines in each list the valid indices are 0 to 3, so 4 is the first one past the end.
  const unsigned int beyond = 4, first = 0;
  EXPECT_DEATH(XIPhoneRenderManager::CompareLineInfo(&beyond, &first), "c_uNumOFLines");
  // These are static and outlive the test, while the vectors they point into end with it.
  XIPhoneRenderManager::c_uNumPLines = 0;
  XIPhoneRenderManager::c_uNumOFLines = 0;
  XIPhoneRenderManager::c_pPLines = nullptr;
  XIPhoneRenderManager::c_pOFLines = nullptr;
}

TEST_F(RenderFrameTest, ADisplayChangeReopensTheDisplay) {
  CountingEventHandler handler;
  // Attached after SetUp has opened the display, so the list holds just the calls made by
  // ChangeDisplay.
  M()->SetRenderEventHandler(&handler);
  StdoutCapture quiet;
  ASSERT_EQ(M()->ChangeDisplay(false), ZYM_OK);
  EXPECT_EQ(handler.m_Calls, (std::vector<std::string>{"changing 0", "changed 0"}));
  // The reopened display has its own draw and compile actions, joined.
  ASSERT_NE(M()->GetDrawAction(), nullptr);
  ASSERT_NE(M()->GetCompileAction(), nullptr);
  EXPECT_EQ(M()->GetCompileAction()->GetDrawAction(), static_cast<IXDrawAction*>(M()->GetDrawAction()));
  EXPECT_NE(XOglContext::m_pContext, nullptr);
  // The new display draws.
  SetUpScene();
  M()->SetSwapBuffers(false);
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  EXPECT_EQ(BackPixel(8, 24), kGreen);
  // The handler ends with this body, before TearDown cleans up the manager, so the manager must
  // let go of it here.
  M()->SetRenderEventHandler(nullptr);
}

TEST_F(RenderFrameTest, CleanupClosesTheDisplay) {
  // The holder's destructor calls Cleanup once more in TearDown, so a second call on a closed
  // display has to work too.
  EXPECT_EQ(M()->Cleanup(), ZYM_OK);
  EXPECT_EQ(M()->GetRenderContext(), nullptr);
  EXPECT_EQ(XOglContext::m_pContext, nullptr);
  EXPECT_EQ(M()->RenderFrame(16), ZYM_E_FAIL);
  EXPECT_EQ(M()->SaveScreenShot("never.bmp", nullptr), ZYM_E_FAIL);
}

TEST_F(RenderFrameTest, TheWaitForTheRetraceIsWhatTheDisplayTook) {
  // Not asked for: no wait.
  EXPECT_FALSE(M()->IsWaitingForRetrace());
  // Starts from a copy of the current settings, so the size stays as it was and only the wait
  // differs.
  XRender::DisplaySettings settings = *M()->GetDisplaySettings();
  settings.m_bWaitForRetrace = 1;
  M()->SetDisplaySettings(&settings);
  {
    StdoutCapture quiet;
    ASSERT_EQ(M()->ChangeDisplay(false), ZYM_OK);
  }
  // Asked for: the wait holds exactly when the context took the swap
  // interval (a software renderer refuses it).
  EXPECT_EQ(M()->IsWaitingForRetrace(), SDL_GL_GetSwapInterval() == 1);
  EXPECT_EQ(M()->Cleanup(), ZYM_OK);
  EXPECT_FALSE(M()->IsWaitingForRetrace());
}

// Runs the body with the working folder set to a fresh folder: the host
// storage opens names for writing from there.
class ScreenShotTest : public RenderFrameTest {
 protected:
  // The base class goes first, then the folder is changed. The working folder belongs to the whole
  // process, so the old one is kept for TearDown to put back.
  void SetUp() override {
    RenderFrameTest::SetUp();
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    m_pStorage = ZymCreate<XIPhoneStorage>("");
    m_pStorage->AddRef();
  }
  void TearDown() override {
    m_pStorage->Release();
    // Goes back before m_dir ends with the fixture, so the process is not left standing in a
    // temporary folder.
    std::filesystem::current_path(m_previous);
    RenderFrameTest::TearDown();
  }
  TempDir m_dir;
  std::filesystem::path m_previous;
  XIPhoneStorage* m_pStorage = nullptr;
};

TEST_F(ScreenShotTest, AScreenshotHoldsThePixelsOnTheScreen) {
  SetUpScene();
  // Swapping stays on here, unlike in the tests that use BackPixel, because the screenshot is
  // meant to show what has reached the screen.
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);  // drawn and swapped
  ASSERT_EQ(M()->SaveScreenShot("shot.bmp", m_pStorage), ZYM_OK);
  const Bmp bmp(ReadFile(m_dir.Path("shot.bmp")));
  ASSERT_TRUE(bmp.ok);
  EXPECT_EQ(bmp.width, (int32_t)kWidth);
  EXPECT_EQ(bmp.height, (int32_t)kHeight);
  EXPECT_EQ(bmp.At(8, 24), kGreen);
  EXPECT_EQ(bmp.At(8, 2), kGreen);
  // Red in the upper right and black below it would change places if the rows were written upside
  // down, and red would read as blue if the channels were swapped.
  EXPECT_EQ(bmp.At(56, 40), kRed);
  EXPECT_EQ(bmp.At(56, 8), kBlack);
}

TEST_F(ScreenShotTest, UnnamedScreenshotsTakeTheFirstFreeNumber) {
  // One byte is enough, since it is the name being taken that counts, not the content.
  WriteFile(m_dir.Path("Screen000.bmp"), "x");
  WriteFile(m_dir.Path("Screen001.bmp"), "x");
  SetUpScene();
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  ASSERT_EQ(M()->SaveScreenShot(nullptr, m_pStorage), ZYM_OK);
  EXPECT_TRUE(Bmp(ReadFile(m_dir.Path("Screen002.bmp"))).ok);
  // Checked before the second screenshot, which then takes this number.
  EXPECT_FALSE(FileExists(m_dir.Path("Screen003.bmp")));
  ASSERT_EQ(M()->SaveScreenShot(nullptr, m_pStorage), ZYM_OK);
  EXPECT_TRUE(Bmp(ReadFile(m_dir.Path("Screen003.bmp"))).ok);
}

TEST_F(ScreenShotTest, AFileThatCannotBeCreatedIsTheStoragesFailure) {
  SetUpScene();
  ASSERT_EQ(M()->RenderFrame(16), ZYM_OK);
  ScriptedStorage refusing(ZYM_E_FILENOTOPEN);
  EXPECT_EQ(M()->SaveScreenShot("shot.bmp", &refusing), ZYM_E_FILENOTOPEN);
  // A single call means that the manager gives up at the first refusal and passes the storage's
  // own error code on, without trying again.
  ASSERT_EQ(refusing.m_calls.size(), 1u);
  EXPECT_EQ(refusing.m_calls[0].m_op, "CreateStream");
  EXPECT_EQ(refusing.m_calls[0].m_mode, 6u);
}

}  // namespace
