/*
 * Collects text in a memory stream and, on Render, splits it into lines that a shape with a bitmap
 * font draws through the caller's action. Init must succeed before anything shows, since it joins
 * the screen text and the font to the shape, but the stream exists from construction and can take
 * text earlier. GetStream and PrintF feed that same stream, and both Render and Reset empty it, so
 * text lasts for one draw.
 */
#include "XRender/XTextOverlay.h"

#include <cstdarg>
#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XMemoryStream.h"
#include "XBase/XString.h"
#include "XS/IXDrawAction.h"
#include "XS/IXOptimizeAttributesAction.h"
#include "XS/IXUpdateTransparencyAction.h"
#include "XS/XAlphaTest.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XDepthTest.h"
#include "XS/XImage.h"
#include "XS/XLightingEnable.h"
#include "XS/XOglTextureMap.h"
#include "XS/XOptimizeAttributesAction.h"
#include "XS/XResourceManager.h"
#include "XS/XTexFont.h"
#include "XS/XUpdateTransparencyAction.h"

namespace XRender {

XTextOverlay::XTextOverlay() : m_Position{0.0f, 0.0f}, m_Color{1.0f, 0.0f, 0.5f, 0.5f} {
  m_pBuffer = ZymCreateMemoryStream(false);
  if (m_pBuffer) {
    // Room for the first lines; the text itself starts empty.
    m_pBuffer->SetSize(kInitialBufferSize);
    m_pBuffer->SetSize(0);
    m_pBuffer->Seek(0, kXSeekSet, nullptr);
  }
}

XTextOverlay::~XTextOverlay() {
  m_pBuffer = nullptr;
  m_pScreenText = nullptr;
  m_pShape = nullptr;
}

void XTextOverlay::Init(const char* pFont) {
  m_pShape = ZymCreate<XShape>();
  m_pScreenText = ZymCreate<XScreenText>();
  ZymPtr<XTexFont> pTexFont(ZymCreate<XTexFont>());
  if (!m_pShape || !m_pScreenText || !pTexFont || !pFont) return;

  ZymPtr<XImage> pImage;
  XResourceManager* pManager = ZymGetSingleton<XResourceManager>();
  if (!pManager) return;
  {
    XImage* pLoaded = nullptr;
    if (ZYM_FAILED(pManager->GetImage(pFont, &pLoaded)) || !pLoaded) return;
    pImage.Attach(pLoaded);
  }

  ZymPtr<XOglTextureMap> pTexture(ZymCreate<XOglTextureMap>());
  pTexture->SetTexture(pImage);
  pTexture->SetEnable(true);
  pTexture->SetBlend(kOglBlendModulate);
  pTexFont->GetTextureStages().Append(pTexture);

  ZymPtr<XDepthTest> pDepth(ZymCreate<XDepthTest>());
  pDepth->SetCompareFunction(kCompareFunctionLess);
  pDepth->SetEnable(true);
  pTexFont->GetAttributes().Append(pDepth);
  ZymPtr<XLightingEnable> pLighting(ZymCreate<XLightingEnable>());
  pLighting->SetEnable(false);
  pTexFont->GetAttributes().Append(pLighting);
  ZymPtr<XAlphaTest> pAlpha(ZymCreate<XAlphaTest>());
  pAlpha->SetCompareFunction(kCompareFunctionGreater);
  // With the "greater" test, fragments of alpha 0.05 or less are dropped before they reach the
  // depth buffer; blending alone would hide them but still let them write depth.
  pAlpha->SetRefValue(0.05f);
  pAlpha->SetEnable(true);
  pTexFont->GetAttributes().Append(pAlpha);
  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor(kBlendFactorSrcAlpha);
  pBlend->SetDestFactor(kBlendFactorOneMinusSrcAlpha);
  pTexFont->GetAttributes().Append(pBlend);
  ZymPtr<XCullFace> pCull(ZymCreate<XCullFace>());
  pCull->SetCullMode(kCullModeOff);
  pTexFont->GetAttributes().Append(pCull);

  // One frame per 16 × 16-texel cell, rows from the top of the image.
  const uint32_t width = pImage->GetWidth();
  const uint32_t height = pImage->GetHeight();
  const uint32_t columns = width / kCellSize;
  const uint32_t rows = height / kCellSize;
  // Integer division drops partial cells, so a 250-texel width gives 15 columns. An image under 16
  // texels either way gives no cells, which also keeps a zero size out of the divisions below.
  const uint32_t cells = columns * rows;
  if (cells > 0) {
    const float cw = (float)kCellSize / (float)width;
    const float ch = (float)kCellSize / (float)height;
    XCoord2f* pCoords = pTexFont->GetCharCoords().Edit(cells);
    XVector2f* pSizes = pTexFont->GetCharSizes().Edit(cells);
    for (uint32_t r = 0; r < rows; ++r) {
      for (uint32_t c = 0; c < columns; ++c) {
        const uint32_t i = r * columns + c;
        // Texture v runs upwards while rows count downwards, so this is the cell's lower left
        // corner. In a 256 × 256 image, cell 65 is row 4, column 1, giving (0.0625, 0.6875).
        pCoords[i] = XCoord2f{(float)c * cw, 1.0f - (float)(r + 1) * ch};
        pSizes[i] = XVector2f{cw, ch};
      }
    }
  }

  // The shape is filled in only now, so every early return above leaves it without geometry or
  // shader.
  m_pShape->SetName(XString("Debug Text"));
  m_pShape->SetGeometry(m_pScreenText);
  m_pShape->SetShader(pTexFont);

  ZymIfPtr<IXUpdateTransparencyAction, &IID_IXUpdateTransparencyAction> pTransparency(
      ZymInternalCreateInstance(CLSID_XUpdateTransparencyAction));
  if (pTransparency) pTransparency->Apply(m_pShape);
  ZymIfPtr<IXOptimizeAttributesAction, &IID_IXOptimizeAttributesAction> pOptimize(
      ZymInternalCreateInstance(CLSID_XOptimizeAttributesAction));
  if (pOptimize) pOptimize->Apply(m_pShape);
}

XTextStream XTextOverlay::GetStream() {
  XTextStream stream(m_pBuffer.Get());
  stream.SetWidth(0);
  return stream;
}

void XTextOverlay::PrintF(const char* pFormat, ...) {
  if (!m_pBuffer || !pFormat) return;
  char text[kPrintFBufferSize];
  va_list args;
  va_start(args, pFormat);
  const int n = std::vsnprintf(text, sizeof(text), pFormat, args);
  va_end(args);
  // A negative result is a formatting error and zero is empty text. Otherwise n is the full length
  // wanted, not the length stored: 1500 here means 1023 bytes are written.
  if (n <= 0) return;
  // Text beyond the buffer is cut.
  const uint32_t length = (uint32_t)n < sizeof(text) ? (uint32_t)n : (uint32_t)sizeof(text) - 1;
  m_pBuffer->Write(text, length, nullptr);
}

void XTextOverlay::Render(IXDrawAction* pAction) {
  if (!m_pBuffer) return;
  XStreamStats stats = {};
  m_pBuffer->Stat(&stats);
  XMemoryMappedFileData map = {};
  m_pBuffer->GetMapData(&map);
  // The scan below must stay inside the mapped memory, so the size is held to the capacity and
  // drops to zero without a mapping.
  uint32_t size = stats.m_nSize;
  if (size > map.m_nCapacity) size = map.m_nCapacity;
  const char* pText = static_cast<const char*>(map.m_pData);
  if (!pText) size = 0;

  if (m_pScreenText) {
    m_pScreenText->Clear();
    XCoord2f position = m_Position;
    uint32_t start = 0;
    // Running to i == size flushes a last line that has no newline. With font size 12, "ab\n\ncd"
    // prints "ab" at y 0 and "cd" at y 24.
    for (uint32_t i = 0; i <= size; ++i) {
      if (i < size && pText[i] != '\n' && pText[i] != '\0') continue;
      if (i > start) m_pScreenText->Print(XString(pText + start, i - start), position, m_nFontSize, m_Color);
      position.y += (float)m_nFontSize;
      start = i + 1;
    }
    if (pAction && m_pShape) pAction->Apply(m_pShape);
  }

  // Done even when nothing could be drawn, otherwise undrawn text would pile up from frame to
  // frame.
  m_pBuffer->Seek(0, kXSeekSet, nullptr);
  m_pBuffer->SetSize(0);
  if (m_pScreenText) m_pScreenText->Clear();
}

void XTextOverlay::Reset() {
  if (m_pScreenText) m_pScreenText->Clear();
  if (m_pBuffer) {
    m_pBuffer->SetSize(0);
    m_pBuffer->Seek(0, kXSeekSet, nullptr);
  }
}

}  // namespace XRender
