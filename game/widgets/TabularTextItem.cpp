/*
 * Lays a row of texts out across a menu item and routes the mouse to its columns. The strings in
 * m_strTexts outlive the text windows in m_pColumnTexts: SetString stores a string, and
 * UpdateVisibility makes windows from the strings while the row is visible and drops them when it
 * is hidden. GraphicUpdate then places and colours the windows from the template's fractions and
 * the row's state. IsUnder records the hot column that GraphicUpdate lights, while OnLMB does its
 * own hit test to choose a callback.
 */
#include "widgets/TabularTextItem.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(TabularTextItem, XEntityClass, BaseMenuItem, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x7A41E3C6,
                      0x52D9, 0x4B08, 0x8C6F, 0x3E95A1D2740B);
ZYM_INTERFACE_MAP(TabularTextItem, ZYM_INTERFACE(IXSerializable));

const XColor4ub TabularTextItem::kcBlack = {0, 0, 0, 255};
const XColor4ub TabularTextItem::kcHighLightColour = {255, 255, 255, 255};
const XColor4ub TabularTextItem::kcInactiveBackColour = {0, 0, 0, 92};
const XColor4ub TabularTextItem::kcActiveBackColour = {0, 0, 0, 255};
const XColor4ub TabularTextItem::kcRowColour = {255, 202, 0, 255};

namespace {

// GetString returns a reference, so the empty answer for a column out of range needs an object
// that outlives the call.
const XString kNoText;
// The last scene of the front end's layers.
constexpr unsigned char kLastFrontEndLayer = 40;

}  // namespace

TabularTextItem::TabularTextItem() {
  m_bSelectable = true;
  m_Colour = kcRowColour;
}

TabularTextItem::~TabularTextItem() = default;

ZymPtr<TabularTextItem> TabularTextItem::Create(const char* pIdentifier, const TabularTextTemplate& layout,
                                                const char** pStrings, unsigned char count, unsigned char layer,
                                                ScrolledMenu* pMenu) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_TabularTextItem);
  ZymPtr<TabularTextItem> pRow(pObject ? ZymFromPrimaryInterface<TabularTextItem>(pObject.Get()) : nullptr);
  if (!pRow) {
    g_PlobsVAZ_LogContext.Error().PrintF("Table row %s is not made: its class is not registered\n",
                                         pIdentifier ? pIdentifier : "");
    return {};
  }
  // The layout must be copied before the strings are set, because SetString reads each column's
  // fraction and font size from it.
  pRow->m_Template = layout;
  pRow->SetIdentifier(pIdentifier);
  pRow->SetLayer(layer);
  if (count != 0 && pStrings) {
    for (uint32_t i = 0; i < count; ++i) pRow->SetString(i, pStrings[i]);
  }
  // Added after the strings are stored, since this initialises the row and Initialize makes the
  // column texts from them.
  if (pMenu) pMenu->AddChildWindow(pRow.Get());
  return pRow;
}

// ---- Task operations -------------------------------------------------------

void TabularTextItem::Initialize() {
  // The base goes first, so that the box looked up below has had its chance to be made.
  BaseMenuItem::Initialize();
  // The box goes into the scene below the row's, as a text row's does: left
  // in the front end's first scene it stood under the panel of the list
  // holding the row, and its frames, the lit one too, showed as a faint
  // line.
  if (MenuBox* pBox = GetBackgroundBox(); pBox && GetLayer() > BaseScreen::kBaseLayer)
    pBox->SetScene(static_cast<unsigned char>(GetLayer() - 1));
  SetVisible(true);
}

int32_t TabularTextItem::LogicUpdate(uint32_t time) {
  BaseMenuItem::LogicUpdate(time);
  return 16;
}

int32_t TabularTextItem::GetUpdateType() { return 6; }

void TabularTextItem::CleanUp() { BaseMenuItem::CleanUp(); }

int32_t TabularTextItem::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (!m_bVisible) return 0;
  const float width = TextSpan();
  const XVector3 at = GraphicAbsolutePosition();
  // The left edge of the first column. With a template width of 416 the span is 400, so a row
  // centred on x = 300 starts at 100; a first column with fraction 0.25 covers 100 to 200 and is
  // anchored at 100, 150 or 200 for left, centred or right text.
  float x = at.x - width / 2.0f;
  for (uint32_t i = 0; i < kMaxColumns; ++i) {
    const float fraction = m_Template.GetFraction(i);
    if (LimitedSizeText* pText = m_pColumnTexts[i].Get()) {
      // The value is tested as bit flags: left wins if both bits are set, and with neither the
      // anchor stays at the column's middle.
      const uint32_t justification = m_Template.GetJustification(i);
      float anchor = x + width * fraction / 2.0f;
      if (justification & kTextJustification_Left)
        anchor = x;
      else if (justification & kTextJustification_Right)
        anchor = x + width * fraction;
      pText->SetPosition(XVector3{anchor, at.y, at.z});
      // The plain colour is put back at each update, so a highlight or disabled colour from an
      // earlier one does not linger; the branches below override it.
      pText->SetColor(m_Colour);
      if (IsEnabled()) {
        // The cursor over the row lights its columns together; otherwise only the hot column can
        // light, and then only in a navigable row.
        if (!HasCursorOver() && (int32_t)i != m_iHotColumn) {
          pText->SetBackColor(kcInactiveBackColour);
        } else if (m_bNavigable) {
          pText->SetColor(m_HighlightColour);
          pText->SetBackColor(kcActiveBackColour);
        }
      } else {
        pText->SetColor(m_DisabledColour);
        pText->SetBackColor(kcInactiveBackColour);
      }
    }
    // Advances for a column without a text too, so the columns after it keep their places.
    x += fraction * width;
  }
  return 0;
}

// ---- Columns ---------------------------------------------------------------

void TabularTextItem::SetString(uint32_t column, const char* pKey) {
  if (column >= kMaxColumns) {
    g_PlobsVAZ_LogContext.Error().PrintF("Table row %s has %u columns: column %u is refused\n", m_strIdentifier.c_str(),
                                         kMaxColumns, column);
    return;
  }
  const XString text = TextMan::GetText(pKey);
  if (!(text == m_strTexts[column])) m_strTexts[column] = text;
  // The row grows from its own height, not from the height padded for a
  // navigable row, so that setting a string again never grows it further.
  if (!m_strTexts[column].IsEmpty() && m_Template.GetFraction(column) != 0.0f) {
    // The row takes the larger of the two: a font size of 20 raises a height of 16 to 20, while a
    // size of 12 leaves it at 16. Empty texts and columns of zero width never raise it.
    const float fontSize = m_Template.GetFontSize(column);
    const float height = GetItemHeight();
    SetItemSize(fontSize > height ? fontSize : height);
  }
  UpdateVisibility();
}

// Brings the text windows into line with m_bVisible and the stored strings. It can be called
// repeatedly: existing windows are refilled, missing ones made, and a hidden row with none left
// has nothing to do.
void TabularTextItem::UpdateVisibility() {
  if (m_bVisible) {
    const uint32_t count = m_Template.GetColumnCount();
    for (uint32_t i = 0; i < count && i < kMaxColumns; ++i) {
      if (m_pColumnTexts[i]) {
        m_pColumnTexts[i]->SetUTF8String(m_strTexts[i].c_str());
      } else {
        // The text's width limit is its share of the span, for example 400 x 0.25 = 100. The
        // position given is a placeholder until GraphicUpdate lays the row out.
        m_pColumnTexts[i] = LimitedSizeText::Create(m_strTexts[i].c_str(), TextSpan() * m_Template.GetFraction(i),
                                                    m_Template.GetFontSize(i), TextLayer(), XVector3{0.0f, 0.0f, 0.0f},
                                                    m_Colour, kcBlack, false);
        // A text that could not be made leaves its slot null, so the next call tries again; the
        // other columns carry on.
        if (!m_pColumnTexts[i]) continue;
        m_pColumnTexts[i]->Initialize();
        if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
          pTaskMan->AddChild(this, m_pColumnTexts[i].Get());
          pTaskMan->m_bTreeChanged = 1;
        }
      }
      // Applied to new and existing windows alike, to match the anchor GraphicUpdate picks from
      // the same value.
      m_pColumnTexts[i]->SetJustification(m_Template.GetJustification(i));
    }
    return;
  }
  for (ZymPtr<LimitedSizeText>& pText : m_pColumnTexts) {
    if (!pText) continue;
    pText->SetVisibility(false);
    // The task manager must let go of the text before the row's own pointer is cleared, since that
    // pointer names the child to kill.
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, pText.Get());
    pText = nullptr;
  }
}

void TabularTextItem::SetCallbacksOnLMB(const ZymPtr<FrontEndCallback>& p0, const ZymPtr<FrontEndCallback>& p1,
                                        const ZymPtr<FrontEndCallback>& p2, const ZymPtr<FrontEndCallback>& p3,
                                        const ZymPtr<FrontEndCallback>& p4) {
  // A null argument clears its column. Columns 5 to 11 are not written here and stay null, so
  // OnLMB passes over them.
  m_pColumnCallbacks[0] = p0;
  m_pColumnCallbacks[1] = p1;
  m_pColumnCallbacks[2] = p2;
  m_pColumnCallbacks[3] = p3;
  m_pColumnCallbacks[4] = p4;
}

const XString& TabularTextItem::GetString(uint32_t column) const {
  return column < kMaxColumns ? m_strTexts[column] : kNoText;
}

LimitedSizeText* TabularTextItem::GetColumnText(uint32_t column) const {
  return column < kMaxColumns ? m_pColumnTexts[column].Get() : nullptr;
}

void TabularTextItem::GetStringPosition(uint32_t column, XVector3& out) const {
  // Both bounds matter: the template's count limits the columns in use, and kMaxColumns guards the
  // array.
  if (column >= m_Template.GetColumnCount() || column >= kMaxColumns) return;
  if (const LimitedSizeText* pText = m_pColumnTexts[column].Get()) out = pText->GetPosition();
}

float TabularTextItem::GetWidth() const { return m_Template.GetWidth(); }

unsigned char TabularTextItem::TextLayer() const {
  // A row in layer 39 puts its texts in 40; a row already in 40 keeps them there, as there is no
  // higher front-end layer.
  return GetLayer() < kLastFrontEndLayer ? static_cast<unsigned char>(GetLayer() + 1) : GetLayer();
}

float TabularTextItem::TextSpan() const {
  // A template narrower than both insets gives 0 rather than a negative span: a width of 10 would
  // come to 10 - 16 = -6.
  const float span = m_Template.GetWidth() - 2.0f * kColumnInset;
  return span > 0.0f ? span : 0.0f;
}

// ---- Visibility and colours ------------------------------------------------

void TabularTextItem::SetVisible(bool bVisible) {
  // The base goes first because UpdateVisibility acts on the visible flag, not on the argument.
  BaseMenuItem::SetVisible(bVisible);
  UpdateVisibility();
}

void TabularTextItem::SetColour(const XColor4ub& colour) {
  // Stored as well as applied, because GraphicUpdate recolours the texts from m_Colour.
  m_Colour = colour;
  for (ZymPtr<LimitedSizeText>& pText : m_pColumnTexts)
    if (pText) pText->SetColor(colour);
}

void TabularTextItem::UpdateBackground() {
  BaseMenuItem::UpdateBackground();
  // Being held lit overrides the other conditions, so even a disabled row can stay lit.
  if (MenuBox* pBox = GetBackgroundBox())
    pBox->SetHighlight(m_bHeldLit || (IsNavigable() && IsEnabled() && HasCursorOver()));
}

void TabularTextItem::SetBackColour(const XColor4ub& colour) {
  BaseMenuItem::SetBackColour(colour);
  for (ZymPtr<LimitedSizeText>& pText : m_pColumnTexts)
    if (pText) pText->SetBackColor(colour);
}

// ---- Hit tests -------------------------------------------------------------

bool TabularTextItem::RectHolds(LimitedSizeText* pText, const XVector3& point) {
  XVector3 topLeft, bottomRight;
  pText->GetRect(topLeft, bottomRight);
  return topLeft.x <= point.x && point.x <= bottomRight.x && bottomRight.y <= point.y && point.y <= topLeft.y;
}

bool TabularTextItem::IsTextUnder(int32_t column, const XVector3& point) const {
  if (column < 0 || column >= (int32_t)kMaxColumns) return false;
  LimitedSizeText* pText = m_pColumnTexts[column].Get();
  return pText && RectHolds(pText, point);
}

bool TabularTextItem::IsUnder(const XVector3& point) {
  // Cleared first, so a miss leaves no column lit from an earlier test. This makes the hit test
  // change what the next GraphicUpdate draws.
  m_iHotColumn = -1;
  for (uint32_t i = 0; i < kMaxColumns; ++i) {
    if (m_pColumnTexts[i] && RectHolds(m_pColumnTexts[i].Get(), point)) {
      m_iHotColumn = (int32_t)i;
      return true;
    }
  }
  if (!m_bSingleElement || !m_bVisible) return false;
  // One target: the gaps between the texts and the empty end of the row
  // count as the row, as its box shows it.
  const XVector3 at = GraphicAbsolutePosition();
  // The box is centred on the row's position: at y = 100 with a height of 20 it reaches from 90 to
  // 110, edges included.
  const float halfWidth = TextSpan() / 2.0f, halfHeight = GetItemHeight() / 2.0f;
  return at.x - halfWidth <= point.x && point.x <= at.x + halfWidth && at.y - halfHeight <= point.y &&
         point.y <= at.y + halfHeight;
}

void TabularTextItem::OnLMB() {
  const RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (pInput) {
    const XVector3 mouse = pInput->GetMouseLocation();
    for (uint32_t i = 0; i < kMaxColumns; ++i) {
      // A text under the mouse without a callback does not end the search; if no column qualifies,
      // the click falls through to the base handling.
      if (!m_pColumnTexts[i] || !m_pColumnCallbacks[i] || !RectHolds(m_pColumnTexts[i].Get(), mouse)) continue;
      // Held while it runs: the callback may replace the row's callbacks.
      ZymPtr<FrontEndCallback> pCallback = m_pColumnCallbacks[i];
      pCallback->execute();
      // A click handled by a column must not reach the base as well, or it would act twice.
      return;
    }
  }
  BaseMenuItem::OnLMB();
}

std::array<XVector3, 4> TabularTextItem::GetCorners() {
  bool bAny = false;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f, z = 0.0f;
  for (ZymPtr<LimitedSizeText>& pText : m_pColumnTexts) {
    if (!pText) continue;
    XVector3 topLeft, bottomRight;
    pText->GetRect(topLeft, bottomRight);
    if (!bAny) {
      // The first text seeds the bounds; starting from the zeros above would stretch the rectangle
      // to the origin.
      left = topLeft.x;
      top = topLeft.y;
      right = bottomRight.x;
      bottom = bottomRight.y;
      z = topLeft.z;
      bAny = true;
      continue;
    }
    // Widens the bounds text by text: (100, 50) to (180, 30) joined with (200, 52) to (300, 28)
    // gives left 100, top 52, right 300 and bottom 28.
    if (topLeft.x < left) left = topLeft.x;
    if (topLeft.y > top) top = topLeft.y;
    if (bottomRight.x > right) right = bottomRight.x;
    if (bottomRight.y < bottom) bottom = bottomRight.y;
  }
  if (!bAny) return BaseMenuItem::GetCorners();
  // The corners run top left, top right, bottom right, bottom left, with the depth of the first
  // text found.
  return {XVector3{left, top, z}, XVector3{right, top, z}, XVector3{right, bottom, z}, XVector3{left, bottom, z}};
}
