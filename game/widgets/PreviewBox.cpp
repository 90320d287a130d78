/*
 * Makes a titled grid box and keeps its size fitted to its contents. Create configures a new box
 * and hangs it under its parent. From then on LogicUpdate measures the title and the grid menu in
 * each step, resizes the box around them and places both inside it. BuildFrame and BuildHighlight
 * read that current size, so they have to run again after a resize for the edges and pieces to
 * match. Both share MakeSprites and keep what it returns until CleanUp.
 */
#include "widgets/PreviewBox.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/StaticText.h"
#include "widgets/UIDecorHelper.h"

ZYM_DEFINE_CLASS_FULL(PreviewBox, XEntityClass, GridBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3B7E52A1, 0x94C6,
                      0x4D1F, 0xA83E, 0x6C20F5D9B417);
ZYM_INTERFACE_MAP(PreviewBox, ZYM_INTERFACE(IXSerializable));

PreviewBox::PreviewBox() = default;

PreviewBox::~PreviewBox() = default;

// The size given here lasts only until the first LogicUpdate that finds a menu, which replaces it
// with one measured from the contents. Without a parent the box is still returned, but hangs under
// no window.
ZymPtr<PreviewBox> PreviewBox::Create(const char* pIdentifier, const char* pBackground, const XVector3& position,
                                      const char* pTitleKey, const XVector2f& size, const XColor4ub& colour,
                                      TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                      BaseWindow* pParent, BaseScreen* pScreen) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_PreviewBox);
  ZymPtr<PreviewBox> pBox(pObject ? ZymFromPrimaryInterface<PreviewBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("PreviewBox: the class cannot be made\n");
    return nullptr;
  }
  // A null and an empty name both leave the member empty, and the test near the end then skips
  // SetBackground.
  if (pBackground && *pBackground) pBox->m_strBackground = pBackground;
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetRelativePosition(position, false);
  pBox->m_fSizeArgument = 1.0f;
  pBox->SetColour(colour);
  pBox->SetSize(size);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetJustification(justification);
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pBox->SetGridCounts(rows, columns);
  if (pParent) pParent->AddChildWindow(pBox.Get());
  // The counts and background reach the menu once the box is initialised
  // and has made it.
  pBox->SetRows(rows);
  pBox->SetColumns(columns);
  if (!pBox->m_strBackground.IsEmpty()) pBox->SetBackground(pBox->m_strBackground.c_str());
  return pBox;
}

int32_t PreviewBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  GridMenu* pMenu = GetMenu();
  if (!pMenu) return 16;
  StaticText* pTitle = GetTitle();
  // The title counts only when it has a key as well as a label, so an untitled box is fitted to
  // its menu alone.
  const float titleWidth = (!GetTitleKey().IsEmpty() && pTitle) ? pTitle->GetSize().x : 0.0f;
  const float menuWidth = pMenu->GetWidth();
  // A title 100 wide over a menu 200 wide gives a box 216 wide.
  SetSize(XVector2f{std::max(titleWidth, menuWidth) + kMargin, pMenu->GetTotalSize()});
  const XVector2f size = GetSize();
  pMenu->SetSize(XVector2f{size.x, pMenu->GetSize().y});
  // With a menu 200 wide in a box 216 wide the offset is 150 - 108 = 42 to the right of the box's
  // centre.
  pMenu->SetRelativePosition(XVector3{0.75f * menuWidth - 0.5f * size.x, 0.0f, 0.0f});
  if (GetIdentifier() != WindowBox::kNotSet) {
    XString name = GetIdentifier();
    name += ".Menu";
    pMenu->SetIdentifier(name.c_str());
  }
  // Puts the title's upper edge on the box's upper edge: in a box 120 high, a title 20 high is
  // centred at 60 - 10 = 50.
  if (pTitle) pTitle->SetRelativePosition(XVector3{0.0f, size.y / 2.0f - pTitle->GetSize().y / 2.0f, 0.0f});
  return 16;
}

// Nulling both pointers also makes the next BuildFrame or BuildHighlight create new sets rather
// than reuse old ones.
void PreviewBox::CleanUp() {
  m_pFrameSprites = nullptr;
  m_pHighlight = nullptr;
  GridBox::CleanUp();
}

// The resource type is tested because the cast at the end is valid only for a sprite set. A
// failure is not remembered: the builders' pointers stay null, so their next call tries, and logs,
// again.
ZymPtr<XSpriteSetInstance> PreviewBox::MakeSprites(const char* pUse) {
  ZymPtr<IXResourceInstance> pInstance;
  if (ZYM_FAILED(GRM::CreateInstance(kFrameSheet, pInstance, GetLayer(), false)) || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("PreviewBox %s: no \"%s\" sprite set for its %s\n", GetIdentifier().c_str(),
                                         kFrameSheet, pUse);
    return nullptr;
  }
  return ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
}

XVector3 PreviewBox::GraphicPosition() { return GraphicAbsolutePosition(); }

// The inner rectangle lies half a corner inside the box's edge and the outer one half a corner
// outside. For a box of 200 by 100 and a corner of 20 by 20, l is 90 and m is 40: the inner edges
// start at -90 and 40 and span 180 by 80, the outer ones start at -110 and 60 and span 220 by 120.
void PreviewBox::BuildFrame() {
  const XVector2f size = GetSize();
  const XVector2f corner = UIDecorHelper::GetFrameTopLeftDimension();
  const float a = corner.x / 2.0f;
  const float b = corner.y / 2.0f;
  const float l = size.x / 2.0f - a;
  const float m = size.y / 2.0f - b;
  m_Edges.left = -l;
  m_Edges.width = 2.0f * l;
  m_Edges.top = m;
  m_Edges.height = 2.0f * m;
  m_Edges.outerLeft = -(2.0f * a + l);
  m_Edges.outerWidth = 2.0f * l + 4.0f * a;
  m_Edges.outerTop = 2.0f * b + m;
  m_Edges.outerHeight = 2.0f * m + 4.0f * b;
  if (!m_pFrameSprites) m_pFrameSprites = MakeSprites("frame");
  if (m_pFrameSprites) m_pFrameSprites->SetPosition(GraphicPosition(), true);
}

void PreviewBox::BuildHighlight() {
  if (!m_pHighlight) {
    m_pHighlight = MakeSprites("highlight");
    if (!m_pHighlight) return;
    m_pHighlight->SetNumSprites(kHighlightPieces);
  }
  XSpriteSetInstance* pSprites = m_pHighlight.Get();
  // The loop below writes eight entries straight into the set's arrays, so a set with fewer
  // sprites is left alone.
  if (pSprites->GetNumSprites() < kHighlightPieces) return;
  const XVector2f size = GetSize();
  const float T = GetTitleKey().IsEmpty() ? 0.0f : UIDecorHelper::GetFrameTitleHeight();
  const float c = UIDecorHelper::GetFrameTopLeftDimension().x;
  // f is the horizontal centre of the outline, shifted right of the box's centre, and g its
  // half-width before the edge offsets. With c at 20 and a box 200 wide, f is 27.5 and g is 60, so
  // the side pieces stand at -38 and 92.25. A title lowers the outline by three quarters of its
  // height and shortens it.
  const float f = 1.5f * c - 2.5f;
  const float y0 = -0.75f * T;
  const float g = size.x / 2.0f - 2.0f * c;
  const float d = size.y / 2.0f - T;
  const float e = d - 2.5f;
  const float t = kEdgeThickness / 2.0f;
  struct Piece {
    uint8_t frame;
    XCoord3f position;
    XVector2f half;
  };
  const Piece pieces[kHighlightPieces] = {
      {0, {f - g - 1.25f, e + y0, 0.0f}, {7.0f, 7.0f}},
      {2, {f + g + 1.25f, e + y0, 0.0f}, {7.0f, 7.0f}},
      {6, {f - g - 1.25f, 2.5f - d + y0, 0.0f}, {7.0f, 7.0f}},
      {4, {f + g + 1.25f, 3.0f - d + y0, 0.0f}, {7.0f, 7.0f}},
      {1, {f, d + 2.0f + y0, 0.0f}, {g - 1.25f, t}},
      {5, {f, -d - 2.0f + y0, 0.0f}, {g - 1.25f, t}},
      {7, {f - g - 5.5f, y0, 0.0f}, {t, e}},
      {3, {f + g + 4.75f, y0, 0.0f}, {t, e}},
  };
  // A transparent frame keeps its pieces in place with alpha 0, while a hidden box switches off
  // each piece and the whole set.
  const uint8_t alpha = IsFrameTransparent() ? 0 : 255;
  const bool bShown = IsVisible();
  XCoord3f* pPositions = pSprites->EditSpritePositions();
  XVector2f* pSizes = pSprites->EditSpriteSizes();
  uint8_t* pVis = pSprites->EditSpriteVisibilities();
  XColor4ub* pColours = pSprites->EditSpriteColors();
  uint8_t* pFrames = pSprites->EditSpriteFrames();
  for (uint32_t i = 0; i < kHighlightPieces; ++i) {
    pPositions[i] = pieces[i].position;
    pSizes[i] = pieces[i].half;
    pVis[i] = bShown ? 1 : 0;
    pColours[i] = XColor4ub{0, 0, 0, alpha};
    pFrames[i] = pieces[i].frame;
  }
  pSprites->SetVisibility(bShown);
  pSprites->SetPosition(GraphicPosition(), true);
}
