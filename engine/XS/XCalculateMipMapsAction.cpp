/*
 * Gives images in a scene graph their smaller levels. The action's method table takes the walk
 * through cores, shapes, simple shaders and texture maps to images. The image method compares the
 * stored level count with the full one and, if they differ or recalculation is forced, hands the
 * image to BuildMipMaps. The shape and image methods return 0 even when nothing could be built, so
 * an unsuitable image does not show up in their result.
 */
#include "XS/XCalculateMipMapsAction.h"

#include "XCtr/XAction.h"
#include "XS/XCore.h"
#include "XS/XImage.h"
#include "XS/XSUnit.h"
#include "XS/XShape.h"
#include "XS/XSimpleShader.h"
#include "XS/XTextureMap.h"
#include "XS/ZymActionMask.h"
#include "XS/ZymActionMethods.h"
#include "XS/ZymScaleImage.h"

ZYM_DEFINE_CLASS_FULL(XCalculateMipMapsAction, XActionClass, XAction, XS, kCategory_Action, 0, &XActionClass::InitClass,
                      0x449A72EA, 0x7187, 0x4993, 0xB9BD, 0xB7607D1350ED);
ZYM_INTERFACE_MAP(XCalculateMipMapsAction, ZYM_INTERFACE(IXCalculateMipMapsAction), ZYM_INTERFACE(IXGraphFilterAction),
                  ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(XCalculateMipMapsAction, ZYM_ACTION_METHOD(XCore, ZymActionCore),
                   ZYM_ACTION_METHOD(XShape, ZymCalculateMipMapsShape),
                   ZYM_ACTION_METHOD(XImage, ZymCalculateMipMapsImage),
                   ZYM_ACTION_METHOD(XSimpleShader, ZymActionSimpleShader),
                   ZYM_ACTION_METHOD(XTextureMap, ZymActionTextureMap));

int32_t XCalculateMipMapsAction::Apply(XContainer* pContainer) { return ZymActionApply(this, pContainer); }

ZRESULT XCalculateMipMapsAction::SetMaskBit(uint32_t bit, bool bOn) { return ZymSetActionMaskBit(*this, bit, bOn); }

bool XCalculateMipMapsAction::GetMaskBit(uint32_t bit) { return ZymGetActionMaskBit(*this, bit); }

ZRESULT XCalculateMipMapsAction::SetContext(IXGraphFilterContext* pContext) {
  m_pContext = pContext;
  return ZYM_OK;
}

ZRESULT XCalculateMipMapsAction::SetForceRecalculation(bool bForce) {
  m_bForceRecalculation = bForce;
  return ZYM_OK;
}

// Counts the right shifts that bring the larger size to 0: 5 × 3 runs through 5, 2, 1 and gives 3.
// The smaller size has no say, because BuildMipMaps holds it at 1 once it cannot be halved.
uint32_t XCalculateMipMapsAction::LevelCount(uint32_t width, uint32_t height) {
  uint32_t n = width > height ? width : height;
  uint32_t levels = 0;
  for (; n; n >>= 1) ++levels;
  return levels;
}

bool XCalculateMipMapsAction::BuildMipMaps(XImage* pImage) {
  const uint32_t levels = LevelCount(pImage->GetWidth(), pImage->GetHeight());
  // The halving filters know these formats only; level 0 must be sound and
  // have pixels in both directions (an empty row or column has no halves).
  XImageLevel level0;
  if (pImage->GetWidth() == 0 || pImage->GetHeight() == 0 || pImage->GetFormat() > kImageFormat_P8 ||
      !pImage->GetLevel(0, &level0))
    return false;

  // The former count is kept so that a failed Initialize can be undone and the image does not
  // claim levels that were not laid out.
  const uint16_t oldLevels = pImage->GetMipLevels();
  pImage->SetMipLevels((uint16_t)levels);
  if (pImage->Initialize() < 0) {
    pImage->SetMipLevels(oldLevels);
    return false;
  }
  // The pointer is taken only after Initialize has laid out the levels, since the source and
  // target offsets below are both counted from it.
  ZymMF<uint8_t>& data = pImage->GetData();
  uint8_t* pData = data.Edit(data.GetCount());
  // The halving filter of the cut-out class thresholds alpha; the class
  // comes from level 0's pixels.
  pImage->AnalyzeTransparency();
  const TransparencyModeEnum mode = pImage->GetTransparencyMode();
  // The order must run upwards, as each level is the source of the next.
  for (uint32_t i = 1; i < levels; ++i) {
    XImageLevel src, dst;
    const bool bSrc = pImage->GetLevel(i - 1, &src);
    const bool bDst = pImage->GetLevel(i, &dst);
    ZYM_ASSERT(bSrc && bDst);
    // Halves round down and stop at 1, so a long image goes on shrinking in one direction: 8 × 2,
    // 4 × 1, 2 × 1, 1 × 1.
    const uint32_t w = src.m_nWidth / 2 > 1 ? src.m_nWidth / 2 : 1;
    const uint32_t h = src.m_nHeight / 2 > 1 ? src.m_nHeight / 2 : 1;
    ZymScaleImage(pData + src.m_nOffset, src.m_nStride, src.m_nWidth, src.m_nHeight, pData + dst.m_nOffset,
                  dst.m_nStride, w, h, pImage->GetFormat(), mode);
  }
  pImage->MarkChanged();
  return true;
}

int32_t ZymCalculateMipMapsShape(XActionBase* pAction, XContainer* pContainer) {
  // A shape read from a file may lack a shader: it has nothing to build.
  ZymActionDispatchIfSet(pAction, static_cast<XShape*>(pContainer)->GetShader());
  return 0;
}

int32_t ZymCalculateMipMapsImage(XActionBase* pBase, XContainer* pContainer) {
  XCalculateMipMapsAction* pAction = static_cast<XCalculateMipMapsAction*>(pBase);
  XImage* pImage = static_cast<XImage*>(pContainer);
  const uint32_t levels = XCalculateMipMapsAction::LevelCount(pImage->GetWidth(), pImage->GetHeight());
  // Only the level count is compared. After a change to level 0 of an image with a full chain, the
  // force flag is needed to refresh the smaller levels.
  if (!pAction->GetForceRecalculation() && pImage->GetMipLevels() == levels) return 0;
  XCalculateMipMapsAction::BuildMipMaps(pImage);
  return 0;
}
