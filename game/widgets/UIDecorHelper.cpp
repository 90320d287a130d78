/*
 * Registers the theme's piece names with the text parser, has the theme file fill a static
 * rectangle table for each family of pieces, and builds sprite sets whose frames are cut from
 * those rectangles. The three public create functions run through CreateSpriteset, which loads the
 * tables on first use, makes an instance of the current skin and hands it to InitializeSpriteSet.
 * The tables are class-wide, so one load serves later sets too. The two size getters read the
 * tables without loading them and give zero until a load has filled them.
 */
#include "widgets/UIDecorHelper.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "frontend/FrontEndService.h"

namespace {

// The packed text file of the theme's rectangles.
constexpr int32_t kThemeFile = 11;

}  // namespace

// Entry i names the rectangle at index i of c_FrameTweaks, so the order must agree with the kFrame
// constants: WindowBoxTitle is entry 9, kFrameTitle. Corners stand before edges because a line
// goes to the first token it begins with; with WindowBoxTop ahead, a WindowBoxTopLeft line would
// fill the top edge instead.
const char* const UIDecorHelper::kFrameTweakNames[kNumFrameTweaks] = {
    "WindowBoxTopLeft", "WindowBoxTopRight",  "WindowBoxBottomLeft", "WindowBoxBottomRight", "WindowBoxTop",
    "WindowBoxBottom",  "WindowBoxLeft",      "WindowBoxRight",      "WindowBoxCentre",      "WindowBoxTitle",
    "WindowBoxTabLeft", "WindowBoxTabCentre", "WindowBoxTabRight"};
const char* const UIDecorHelper::kListTweakNames[kNumListTweaks] = {
    "CellExtTopLeft",  "CellExtTopRight",   "CellExtBottomLeft",  "CellExtBottomRight", "CellExtTop",
    "CellExtBottom",   "CellLeft",          "CellRight",          "CellCentre",         "CellIntTopLeft",
    "CellIntTopRight", "CellIntBottomLeft", "CellIntBottomRight", "CellIntTop",         "CellIntBottom",
    "CellLeft",        "CellRight",         "CellCentre"};
const char* const UIDecorHelper::kScrollBarTweakNames[kNumScrollBarTweaks] = {
    "ScrollBarTop", "ScrollBarBottom", "ScrollBarMiddle",      "ScrollBarSlide",
    "ScrollBarUp",  "ScrollBarDown",   "ScrollBarUpHighlight", "ScrollBarDownHighlight"};
const char* const UIDecorHelper::kWizardTweakNames[kNumWizardTweaks] = {
    "WizardTopLeft", "WizardTopRight", "WizardBottomLeft", "WizardBottomRight", "WizardTop",
    "WizardBottom",  "WizardLeft",     "WizardRight",      "WizardCentre",      "WizardTitle"};
const char* const UIDecorHelper::kHighlightTweakNames[kNumHighlightTweaks] = {"HighlightLeft", "HighlightCentre",
                                                                              "HighlightRight"};
// The Old prefix keeps the two families apart: a line that begins with OldWindowBoxTop does not
// begin with WindowBoxTop, so both can be registered side by side.
const char* const UIDecorHelper::kOldFrameTweakNames[kNumFrameTweaks] = {
    "OldWindowBoxTopLeft", "OldWindowBoxTopRight", "OldWindowBoxBottomLeft", "OldWindowBoxBottomRight",
    "OldWindowBoxTop",     "OldWindowBoxBottom",   "OldWindowBoxLeft",       "OldWindowBoxRight",
    "OldWindowBoxCentre",  "OldWindowBoxTitle",    "OldWindowBoxTabLeft",    "OldWindowBoxTabCentre",
    "OldWindowBoxTabRight"};
const char* const UIDecorHelper::kOldListTweakNames[kNumListTweaks] = {
    "OldCellExtTopLeft",  "OldCellExtTopRight",   "OldCellExtBottomLeft",  "OldCellExtBottomRight", "OldCellExtTop",
    "OldCellExtBottom",   "OldCellLeft",          "OldCellRight",          "OldCellCentre",         "OldCellIntTopLeft",
    "OldCellIntTopRight", "OldCellIntBottomLeft", "OldCellIntBottomRight", "OldCellIntTop",         "OldCellIntBottom",
    "OldCellLeft",        "OldCellRight",         "OldCellCentre"};
const char* const UIDecorHelper::kOldScrollBarTweakNames[kNumScrollBarTweaks] = {
    "OldScrollBarTop", "OldScrollBarBottom", "OldScrollBarMiddle",      "OldScrollBarSlide",
    "OldScrollBarUp",  "OldScrollBarDown",   "OldScrollBarUpHighlight", "OldScrollBarDownHighlight"};
const char* const UIDecorHelper::kOldWizardTweakNames[kNumWizardTweaks] = {
    "OldWizardTopLeft", "OldWizardTopRight", "OldWizardBottomLeft", "OldWizardBottomRight", "OldWizardTop",
    "OldWizardBottom",  "OldWizardLeft",     "OldWizardRight",      "OldWizardCentre",      "OldWizardTitle"};

Rect UIDecorHelper::c_FrameTweaks[kNumFrameTweaks] = {};
Rect UIDecorHelper::c_ListTweaks[kNumListTweaks] = {};
Rect UIDecorHelper::c_ScrollBarTweaks[kNumScrollBarTweaks] = {};
Rect UIDecorHelper::c_WizardTweaks[kNumWizardTweaks] = {};
Rect UIDecorHelper::c_HighlightTweaks[kNumHighlightTweaks] = {};
Rect UIDecorHelper::c_OldFrameTweaks[kNumFrameTweaks] = {};
Rect UIDecorHelper::c_OldListTweaks[kNumListTweaks] = {};
Rect UIDecorHelper::c_OldScrollBarTweaks[kNumScrollBarTweaks] = {};
Rect UIDecorHelper::c_OldWizardTweaks[kNumWizardTweaks] = {};
bool UIDecorHelper::c_bTweaksLoaded = false;
// Theme rectangles must be measured on a skin of this size. A piece 64 texels wide and 64 high
// becomes 0.25 by 0.125 of the texture.
const XVector2f UIDecorHelper::c_vTextureSize = {256.0f, 512.0f};

void UIDecorHelper::LoadTweaks() {
  if (c_bTweaksLoaded) return;
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) {
    g_PlobsVAZ_LogContext.Warning().PrintF("UIDecorHelper: no text parser, the theme's pieces stay unread\n");
    return;
  }
  // Set before the parse, so a theme file that fails to load is not tried again by every new
  // sprite set. Only the return for a missing parser leaves the flag clear.
  c_bTweaksLoaded = true;
  // The order matters: a line fills the first token its text begins with.
  for (uint32_t i = 0; i < kNumFrameTweaks; ++i) {
    // Registration hands over the address of the static entry; the values arrive during ParseFile,
    // which therefore has to come after all the loops.
    pParser->SetTokenRect(kFrameTweakNames[i], &c_FrameTweaks[i], 1);
    pParser->SetTokenRect(kOldFrameTweakNames[i], &c_OldFrameTweaks[i], 1);
  }
  for (uint32_t i = 0; i < kNumListTweaks; ++i) {
    pParser->SetTokenRect(kListTweakNames[i], &c_ListTweaks[i], 1);
    pParser->SetTokenRect(kOldListTweakNames[i], &c_OldListTweaks[i], 1);
  }
  for (uint32_t i = 0; i < kNumScrollBarTweaks; ++i) {
    pParser->SetTokenRect(kScrollBarTweakNames[i], &c_ScrollBarTweaks[i], 1);
    pParser->SetTokenRect(kOldScrollBarTweakNames[i], &c_OldScrollBarTweaks[i], 1);
  }
  for (uint32_t i = 0; i < kNumWizardTweaks; ++i) {
    pParser->SetTokenRect(kWizardTweakNames[i], &c_WizardTweaks[i], 1);
    pParser->SetTokenRect(kOldWizardTweakNames[i], &c_OldWizardTweaks[i], 1);
  }
  // Highlight pieces have no older counterpart, so one name is registered per entry.
  for (uint32_t i = 0; i < kNumHighlightTweaks; ++i)
    pParser->SetTokenRect(kHighlightTweakNames[i], &c_HighlightTweaks[i], 1);
  if (!pParser->ParseFile(kThemeFile))
    g_PlobsVAZ_LogContext.Warning().PrintF("UIDecorHelper: Theme.txt is not loaded, the theme's pieces stay zero\n");
}

// pRects is the address of a static table, so callers can pass it before the theme is read: its
// values are first used at the end, in InitializeSpriteSet. perElement is both the number of
// sprites per element and the number of frames, and must be at least 1 because the last frame is
// perElement - 1.
ZymPtr<XSpriteSetInstance> UIDecorHelper::CreateSpriteset(unsigned char layer, unsigned int count,
                                                          unsigned int perElement, const Rect* pRects) {
  LoadTweaks();
  // The set's sprite frames are 8-bit and its arrays are sized from the
  // count; refuse counts whose sprite total would wrap or be absurd.
  constexpr unsigned int kMaxElements = 4096;
  // With the largest table, 18 list pieces, the limit gives 4096 * 18 = 73728 sprites, far below
  // the 32-bit range. A count of 0 passes and asks for a set of no sprites.
  if (count > kMaxElements) {
    g_PlobsVAZ_LogContext.Error().PrintF("UIDecorHelper: %u decorated elements refused (at most %u)\n", count,
                                         kMaxElements);
    return nullptr;
  }
  ZymPtr<IXResourceInstance> pInstance;
  // Held in a local because pSkin points into it and is still needed by the error message below.
  const XString skin = FrontEndService::Instance().GetSkinName();
  const char* pSkin = skin.c_str();
  const ZRESULT r = GRM::CreateInstance(pSkin, pInstance, layer, false);
  // The resource type is tested before the cast below, since static_cast would accept a skin name
  // that leads to another kind of resource.
  if (ZYM_FAILED(r) || !pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("UIDecorHelper: no sprite-set instance of the skin \"%s\"\n", pSkin);
    return nullptr;
  }
  ZymPtr<XSpriteSetInstance> pSet(static_cast<XSpriteSetInstance*>(pInstance.Get()));
  // Three list cells, for example, ask for 54 sprites over 18 frames, with rectangles 0 to 17.
  InitializeSpriteSet(pSet.Get(), count * perElement, pRects, 0, perElement - 1, perElement, c_vTextureSize);
  return pSet;
}

ZymPtr<XSpriteSetInstance> UIDecorHelper::CreateFrameSpriteset(unsigned char layer, unsigned int count) {
  return CreateSpriteset(layer, count, kNumFrameTweaks, c_FrameTweaks);
}

ZymPtr<XSpriteSetInstance> UIDecorHelper::CreateListSpriteset(unsigned char layer, unsigned int count) {
  return CreateSpriteset(layer, count, kNumListTweaks, c_ListTweaks);
}

ZymPtr<XSpriteSetInstance> UIDecorHelper::CreateWizardSpriteset(unsigned char layer, unsigned int count) {
  return CreateSpriteset(layer, count, kNumWizardTweaks, c_WizardTweaks);
}

// Sprites are prepared first and frames second, so a call without usable rectangles still leaves
// hidden sprites with frame numbers. The counts are set before the arrays are fetched, because the
// loops write up to those counts.
void UIDecorHelper::InitializeSpriteSet(XSpriteSetInstance* pSet, unsigned int sprites, const Rect* pRects,
                                        unsigned int first, unsigned int last, unsigned int frames,
                                        const XVector2f& textureSize) {
  if (!pSet) return;
  pSet->SetNumSprites(sprites);
  pSet->SetNumFrames(frames);
  uint8_t* pVisibilities = pSet->EditSpriteVisibilities();
  uint8_t* pFrames = pSet->EditSpriteFrames();
  for (unsigned int i = 0; i < sprites; ++i) {
    // Sprites start hidden; whoever owns the set has to show the pieces it wants drawn.
    if (pVisibilities) pVisibilities[i] = 0;
    if (pFrames) pFrames[i] = static_cast<uint8_t>(i);
  }
  // Without rectangles, with an empty range or with a zero texture side the frames are left as
  // they are. The zero test also guards the divisions below.
  if (!pRects || last < first || textureSize.x == 0.0f || textureSize.y == 0.0f) return;
  XCoord2f* pPositions = pSet->EditFramePositions();
  XVector2f* pSizes = pSet->EditFrameSizes();
  if (!pPositions || !pSizes) return;
  // The range includes last, and the test against frames stops the writes at the frame count. On a
  // 256 by 512 texture a rectangle at (64, 128) of 32 by 32 gives position (0.25, 0.25) and size
  // (0.125, 0.0625).
  for (unsigned int j = first; j <= last && j < frames; ++j) {
    pPositions[j] = {pRects[j].left / textureSize.x, pRects[j].top / textureSize.y};
    pSizes[j] = {pRects[j].width / textureSize.x, pRects[j].height / textureSize.y};
  }
}

// In texels of the skin, not in the texture fractions the sprite sets use.
float UIDecorHelper::GetFrameTitleHeight() { return c_FrameTweaks[kFrameTitle].height; }

// Reads the older table, whereas CreateFrameSpriteset takes its pieces from the newer one, so the
// two corner sizes may differ.
XVector2f UIDecorHelper::GetFrameTopLeftDimension() {
  return {c_OldFrameTweaks[kFrameTopLeft].width, c_OldFrameTweaks[kFrameTopLeft].height};
}
