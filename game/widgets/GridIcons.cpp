/*
 * Builds a sprite set from pixel rectangles on one icon page, switches its visibility and derives
 * a bright and a dark icon colour from a cell. Make returns the set to the caller, who passes it
 * to ShowAll later; nothing is remembered between calls.
 */
#include "widgets/GridIcons.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "widgets/BaseGridItem.h"
#include "widgets/MenuBox.h"

namespace GridIcons {

ZymPtr<XSpriteSetInstance> Make(const Frame* pFrames, uint32_t count, MenuBox* pParent, const char* pOwner) {
  ZymPtr<IXResourceInstance> pInstance;
  // The type is checked here because the static_cast below checks nothing itself; a resource of
  // another type counts as a failed load.
  if (GRM::CreateInstance("icons05", pInstance, kScene, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Warning().PrintF("%s: the sprite set \"icons05\" did not load\n", pOwner ? pOwner : "");
    return nullptr;
  }
  ZymPtr<XSpriteSetInstance> pSet(static_cast<XSpriteSetInstance*>(pInstance.Get()));
  pSet->SetNumFrames(count);
  pSet->SetNumSprites(count);
  XCoord2f* pFramePositions = pSet->EditFramePositions();
  XVector2f* pFrameSizes = pSet->EditFrameSizes();
  uint8_t* pSpriteFrames = pSet->EditSpriteFrames();
  float* pTurns = pSet->EditSpriteOrientations();
  XColor4ub* pColours = pSet->EditSpriteColors();
  for (uint32_t i = 0; i < count; ++i) {
    const Frame& f = pFrames[i];
    // Rectangles count y from the top of the page, frame positions from the bottom. The left arrow
    // (y 1, height 60) therefore lands at (128 - 1 - 60) / 128 = 67 / 128.
    if (pFramePositions) pFramePositions[i] = XCoord2f{f.x / kPage, (kPage - f.y - f.h) / kPage};
    if (pFrameSizes) pFrameSizes[i] = XVector2f{f.w / kPage, f.h / kPage};
    // The frame index is one byte, so indices above 255 would wrap.
    if (pSpriteFrames) pSpriteFrames[i] = static_cast<uint8_t>(i);
    if (pTurns) pTurns[i] = 0.0f;
    if (pColours) pColours[i] = XColor4ub{255, 255, 255, 255};
  }
  if (pParent && pParent->pResource()) pParent->AttachChild(pSet.Get());
  return pSet;
}

void ShowAll(XSpriteSetInstance* pSet, bool bVisible) {
  if (!pSet) return;
  const uint32_t n = pSet->GetNumSprites();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  for (uint32_t i = 0; pVisible && i < n; ++i) pVisible[i] = bVisible ? 1 : 0;
  pSet->SetVisibility(bVisible);
}

void Colours(const BaseGridItem& cell, XColor4ub& lit, XColor4ub& dim) {
  XColor4ub text, back, border, icon;
  cell.GetGridItemsColour(text, back, border, icon, true);
  lit = icon;
  // Shifting by two divides by 4 and rounds down: 255 becomes 63.
  dim = XColor4ub{static_cast<uint8_t>(icon.r >> 2), static_cast<uint8_t>(icon.g >> 2),
                  static_cast<uint8_t>(icon.b >> 2), back.a};
}

}  // namespace GridIcons
