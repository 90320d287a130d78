// Bitmap instances drawn for real: a sheet of 4 x 2 frames whose every
// pixel has a colour of its own, instanced once per frame through a bitmap
// descriptor, drawn 1:1 with nearest filtering under an orthographic camera
// on the headless video driver. Each sprite on the screen must be exactly
// its frame's crop of the sheet, nothing drawn around it, and a hidden
// instance draws nothing.
//
// The scenes are those of a real graphical resource manager, made beside
// the stand-in that the render manager talks to (which hands out the real
// one's scene root).
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "XBase/Vezed.h"
#include "XS/XCamera.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "engine/XBase/LogTestSupport.h"

namespace {

constexpr uint32_t kBitmapWidth = 64;
constexpr uint32_t kBitmapHeight = 48;
// The sheet: 16 x 8 texels, frames of 4 x 4, four across and two up.
constexpr int kSheetWidth = 16;
constexpr int kSheetHeight = 8;
constexpr int kFrame = 4;

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Texel (x, y) of the sheet, y counting data rows (row 0 is texture
// coordinate v 0). Red and green give every texel its own colour; blue
// names the frame.
Rgba Texel(int x, int y) { return {5 + 15 * x, 10 + 30 * y, 20 + 25 * (x / kFrame + 4 * (y / kFrame)), 255}; }

ZymPtr<XImage> Sheet() {
  ZymPtr<XImage> p(ZymCreate<XImage>());
  p->SetFormat(kImageFormat_A8R8G8B8);
  p->SetWidth(kSheetWidth);
  p->SetHeight(kSheetHeight);
  EXPECT_EQ(ZYM_OK, p->Initialize());
  EXPECT_EQ(64u, p->GetStrides()[0]);
  uint8_t* pData = p->GetData().Edit(p->GetData().GetCount());
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x) {
      Rgba c = Texel(x, y);
      uint8_t* pTexel = pData + y * 64 + x * 4;
      pTexel[0] = (uint8_t)c.r;
      pTexel[1] = (uint8_t)c.g;
      pTexel[2] = (uint8_t)c.b;
      pTexel[3] = (uint8_t)c.a;
    }
  return p;
}

// The sheet's font: frame k at column k % 4 and row k / 4 of the grid.
ZymPtr<XTexFont> SheetFont(XImage* pImage) {
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(8);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(8);
  for (int k = 0; k < 8; ++k) {
    pCoords[k] = {(float)(k % 4) * 0.25f, (float)(k / 4) * 0.5f};
    pSizes[k] = {0.25f, 0.5f};
  }
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetTexture(pImage);
  pMap->SetEnable(true);
  pMap->SetBlend(kOglBlendModulate);
  pMap->SetMagFilter(kFilterModeNearest);
  pMap->SetMinFilter(kFilterModeNearest);
  pMap->SetAddressModeS(kAddressModeClamp);
  pMap->SetAddressModeT(kAddressModeClamp);
  pFont->GetTextureStages().Append(pMap.Get());
  return pFont;
}

ZymPtr<XBitmapDescriptor> SheetDescriptor(XTexFont* pFont) {
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId("Sheet");
  p->SetImageSize(kSheetWidth, kSheetHeight);
  p->SetFrameGrid(4, 2, kFrame, kFrame, 8);
  p->SetStoredSceneIndex(0);
  p->SetSpriteShader(pFont);
  return p;
}

// An orthographic camera with one scene unit per pixel: x 0..64, y 0..48
// from the bottom, looking down -z.
ZymPtr<IXCamera> PixelCamera() {
  ZymIfPtr<IXCamera, &IID_IXCamera> p(ZymInternalCreateInstance(CLSID_XCamera));
  const XFrustum frustum = {0.0f, (float)kBitmapWidth, 0.0f, (float)kBitmapHeight, 1.0f, 100.0f, true};
  p->SetFrustum(&frustum);
  p->SetPosition(XVector3{0, 0, 10});
  p->SetLookAt(XVector3{0, 0, 0});
  return ZymPtr<IXCamera>(p.Get());
}

// The back buffer, rows from the bottom.
std::vector<Rgba> ReadBack() {
  std::vector<uint8_t> bytes(kBitmapWidth * kBitmapHeight * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kBitmapWidth, kBitmapHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  std::vector<Rgba> pixels;
  for (size_t i = 0; i < bytes.size(); i += 4) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], 255});
  return pixels;
}

TEST(XBitmapRenderTest, EachFrameIsDrawnAsItsCropOfTheSheet) {
  rendertest::StartEngine();
  rendertest::StartVideo();
  auto pHolder = std::make_unique<rendertest::ManagerHolder>();
  rendertest::ManagerHolder& holder = *pHolder;
  ASSERT_NE(holder.Get(), nullptr);
  XRender::DisplaySettings settings;
  settings.m_nWidth = kBitmapWidth;
  settings.m_nHeight = kBitmapHeight;
  holder->SetDisplaySettings(&settings);
  {
    StdoutCapture quiet;
    ASSERT_EQ(holder->Initialize(), ZYM_OK);
  }

  ZymPtr<XGraphicalResourceManager> pGrm;
  {
    StdoutCapture quiet;
    pGrm = ZymCreate<XGraphicalResourceManager>();
  }
  ASSERT_EQ(XGraphicalResourceManager::c_pInstance, pGrm.Get());
  holder.Grm()->m_Roots[0] = XGraphicalResourceManager::c_pSceneRoots[0].Get();
  holder.Grm()->m_Culling[0] = false;
  holder->SetSceneCount(1);
  holder->SetSceneCamera(0, PixelCamera());
  {
    StdoutCapture quiet;
    holder->SetSwapBuffers(false);
  }
  ASSERT_EQ(ZYM_OK, XBitmapDescriptor::SetMaxInstances(10));

  ZymPtr<XImage> pSheet = Sheet();
  ZymPtr<XTexFont> pFont = SheetFont(pSheet.Get());
  // Registered the way a section bundle's descriptor takes over the one of
  // the main bundle.
  ZymPtr<XBitmapDescriptor> pMain = SheetDescriptor(pFont.Get());
  ZymPtr<XBitmapDescriptor> p = SheetDescriptor(pFont.Get());
  ASSERT_EQ(ZYM_OK, p->Initialize(pMain.Get()));

  // Frame k goes to cell 7 - k of a 4 x 2 layout of 12-pixel cells.
  std::vector<ZymPtr<IXResourceInstance>> held(9);
  int x0[8], y0[8];
  for (int k = 0; k < 8; ++k) {
    ASSERT_EQ(ZYM_OK, p->CreateInstance(held[k], 255, false));
    XBitmapInstance* pInstance = static_cast<XBitmapInstance*>(held[k].Get());
    const int cell = 7 - k;
    x0[k] = 6 + 12 * (cell % 4);
    y0[k] = 10 + 16 * (cell / 4);
    // The default size is the frame's; the position is the centre.
    EXPECT_EQ(2.0f, pInstance->GetScale().x);
    EXPECT_EQ(ZYM_OK, pInstance->SetPosition({(float)x0[k] + 2.0f, (float)y0[k] + 2.0f, 0.0f}, false));
    EXPECT_EQ(ZYM_OK, pInstance->SetFrame((uint8_t)k));
  }
  // A hidden instance over the empty top row draws nothing.
  ASSERT_EQ(ZYM_OK, p->CreateInstance(held[8], 255, false));
  EXPECT_EQ(ZYM_OK, held[8]->SetPosition({32.0f, 42.0f, 0.0f}, false));
  EXPECT_EQ(ZYM_OK, held[8]->SetVisibility(false));

  ASSERT_EQ(holder->RenderFrame(16), ZYM_OK);
  std::vector<Rgba> pixels = ReadBack();
  auto at = [&](int x, int y) { return pixels[(size_t)y * kBitmapWidth + (size_t)x]; };
  const Rgba black = {0, 0, 0, 255};
  for (int k = 0; k < 8; ++k) {
    const int sx = (k % 4) * kFrame;
    const int sy = (k / 4) * kFrame;
    for (int j = 0; j < kFrame; ++j)
      for (int i = 0; i < kFrame; ++i)
        EXPECT_EQ(Texel(sx + i, sy + j), at(x0[k] + i, y0[k] + j)) << "frame " << k << " texel " << i << ", " << j;
    // Nothing around it: the sprite is exactly the frame's size.
    for (int i = -1; i <= kFrame; ++i) {
      EXPECT_EQ(black, at(x0[k] + i, y0[k] - 1)) << "frame " << k;
      EXPECT_EQ(black, at(x0[k] + i, y0[k] + kFrame)) << "frame " << k;
    }
    for (int j = 0; j < kFrame; ++j) {
      EXPECT_EQ(black, at(x0[k] - 1, y0[k] + j)) << "frame " << k;
      EXPECT_EQ(black, at(x0[k] + kFrame, y0[k] + j)) << "frame " << k;
    }
  }
  for (int j = 38; j < 46; ++j)
    for (int i = 26; i < 38; ++i) EXPECT_EQ(black, at(i, j)) << i << ", " << j;

  held.clear();
  EXPECT_EQ(ZYM_OK, p->UnLoad());
  holder.Grm()->m_Roots[0] = nullptr;
  p = nullptr;
  pMain = nullptr;
  StdoutCapture quiet;
  pGrm = nullptr;
  pHolder.reset();
}

}  // namespace
