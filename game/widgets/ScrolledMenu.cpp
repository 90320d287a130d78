/*
 * Stacks menu items from top to bottom, shows the run of them that fits and scrolls the rest past
 * with keys, wheel or a draggable bar. When some item is navigable, the cursor moves and the shown
 * run follows it; otherwise the run itself moves and the cursor index copies its first item. Input
 * only changes these indices, and GraphicUpdate turns them into item visibility, positions and the
 * state of the bar. GetCorners also records the bar's area, which dragging needs to turn the
 * pointer's height into a position.
 */
#include "widgets/ScrolledMenu.h"

#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontEndService.h"
#include "frontend/WindowsService.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/MenuBox.h"

ZYM_DEFINE_CLASS_FULL(ScrolledMenu, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5E2C7A94,
                      0x3D18, 0x4F6B, 0x9A27, 0xC81E5B40D3A6);
ZYM_INTERFACE_MAP(ScrolledMenu, ZYM_INTERFACE(IXSerializable));

// LoadTweaks pairs these names with c_Tweaks by index, so reordering them sends the rectangles to
// other slots.
const char* const ScrolledMenu::kTweakNames[kNumTweaks] = {
    "CellExtTopLeft", "CellExtTopRight", "CellExtBottomLeft", "CellExtBottomRight", "CellExtTop",
    "CellExtBottom",  "CellIntTopLeft",  "CellIntTopRight",   "CellIntBottomLeft",  "CellIntBottomRight",
    "CellIntTop",     "CellIntBottom",   "CellLeft",          "CellRight",          "CellCentre",
    "ScrollBarTop",   "ScrollBarBottom", "ScrollBarMiddle"};

// One set shared by all scrolled menus, all zero until LoadTweaks has parsed the theme file.
Rect ScrolledMenu::c_Tweaks[kNumTweaks] = {};

namespace {

// The scroll bar's centre lies this far left of the menu's left edge, and
// its mouse area reaches as far to each side of that centre.
constexpr float kBarGap = 24.0f;
// The scroll bar's width.
constexpr float kBarWidth = 16.0f;
// The items shown stop this far short of the maximum height.
constexpr float kHeightMargin = 10.0f;
// How far the mouse area grows while the ball is dragged, so that a drag
// goes on when the pointer leaves the bar.
constexpr float kDragSide = 500.0f;
constexpr float kDragAbove = 300.0f;
constexpr float kDragBelow = 500.0f;
// The held-button bit of the left mouse button.
constexpr unsigned int kLeftMouseButton = 16;
// The front-end sound of a cursor step.
constexpr unsigned char kMoveSound = 1;

}  // namespace

ScrolledMenu::ScrolledMenu() {
  m_Items.reserve(4);
  m_vSize = XVector2f{0.0f, 0.0f};
  m_bSelectable = true;
}

ScrolledMenu::~ScrolledMenu() = default;

// The bar flag and maximum height are set before the menu joins its parent, because GetSize, which
// InitScrollbar uses to place and size the bar, depends on them.
ZymPtr<ScrolledMenu> ScrolledMenu::Create(const char* pIdentifier, const XVector3& position, bool bScrollbar,
                                          float maxHeight, TextJustificationEnum justification, unsigned char layer,
                                          BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("Scrolled menu %s is not made: it has no parent window\n",
                                         pIdentifier ? pIdentifier : "");
    return {};
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ScrolledMenu);
  ZymPtr<ScrolledMenu> pMenu(pObject ? ZymFromPrimaryInterface<ScrolledMenu>(pObject.Get()) : nullptr);
  if (!pMenu) {
    g_PlobsVAZ_LogContext.Error().PrintF("Scrolled menu %s is not made: its class is not registered\n",
                                         pIdentifier ? pIdentifier : "");
    return {};
  }
  pMenu->SetRelativePosition(position);
  pMenu->m_bScrollbarEnabled = bScrollbar;
  pMenu->m_fMaxHeight = maxHeight;
  pMenu->SetIdentifier(pIdentifier);
  pMenu->m_eJustification = justification;
  pMenu->SetLayer(layer);
  pParent->AddChildWindow(pMenu.Get());
  return pMenu;
}

// ---- Task operations -------------------------------------------------------

void ScrolledMenu::Initialize() {
  BaseWindow::Initialize();
  InitScrollbar();
}

void ScrolledMenu::InitScrollbar() {
  // A repeated call keeps the existing bar. The bar is made even when scrolling is disabled;
  // UpdateScrollbar then keeps it hidden, since every item counts as shown.
  if (m_pScrollbar) return;
  m_pScrollbar = MenuBox::Create(MenuBox::kBoxType_ScrollBar);
  if (!m_pScrollbar) {
    g_PlobsVAZ_LogContext.Error().PrintF("Scrolled menu %s has no scroll bar: its box could not be made\n",
                                         m_strIdentifier.c_str());
    return;
  }
  m_pScrollbar->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, m_pScrollbar.Get());
  if (IXResourceInstance* pGraphic = m_Impl.GetResource()) m_pScrollbar->AttachToGraphic(pGraphic);
  const XVector2f& size = GetSize();
  // For a menu 200 wide the bar's centre is at -124, so the bar itself runs from -132 to -116.
  m_pScrollbar->SetPosition(XVector3{-(size.x / 2.0f + kBarGap), 0.0f, 0.0f});
  m_pScrollbar->SetSize(kBarWidth, size.y);
}

void ScrolledMenu::CleanUp() { BaseWindow::CleanUp(); }

int32_t ScrolledMenu::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  // A drag ends when the button is found up, wherever the pointer is by then.
  if (!IsButtonDown(kLeftMouseButton)) m_bDragging = false;
  return 16;
}

int32_t ScrolledMenu::GetUpdateType() { return 6; }

int32_t ScrolledMenu::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (m_Items.empty()) return 0;
  uint32_t n = NumVisibleItems();
  // Goes back to the top when the previous cursor lies beyond the shown run, as after items were
  // removed: with 8 items left, the first shown at 6 and the previous cursor at 9, the last shown
  // is 7. The sum is signed and 64 bits wide so that no shown items at index 0 gives -1 rather
  // than wrapping round.
  if ((int64_t)m_uFirstVisible + n - 1 < (int64_t)m_uPreviousCursor) {
    m_uFirstVisible = 0;
    m_uPreviousCursor = 0;
    m_uCursor = 0;
    n = NumVisibleItems();
  }
  const uint64_t end = (uint64_t)m_uFirstVisible + n;
  // Has to come before GetHeight below, which without a scroll bar or fixed height adds up only
  // the visible items.
  for (uint32_t i = 0; i < m_Items.size(); ++i) m_Items[i]->SetVisible(i >= m_uFirstVisible && i < end);
  // Starts at the upper edge and works down, placing each item by its centre. With a height of 100
  // and items of 20 and 30, the centres are at 40 and 15.
  float edge = GetHeight(false) / 2.0f;
  for (uint32_t i = 0; i < m_Items.size(); ++i) {
    if (i < m_uFirstVisible || i >= end) continue;
    BaseMenuItem* pItem = m_Items[i].Get();
    const float s = pItem->GetItemSize();
    pItem->SetRelativePosition(XVector3{0.0f, edge - s / 2.0f, 0.0f});
    edge -= s;
  }
  UpdateScrollbar();
  return 0;
}

void ScrolledMenu::UpdateScrollbar() {
  if (!m_pScrollbar) return;
  bool bFocused = false;
  if (FrontEndService::Running()) {
    // Walks up from the focused window, so focus on one of the items, or on anything below them,
    // counts as focus on the menu.
    for (BaseWindow* w = WindowsService::Instance().GetFocusedWindow(); w && !bFocused; w = w->GetParent())
      bFocused = w == this;
  }
  // One mark for the focus: in a list whose rows take the cursor the row
  // under it is lit, and the bar beside it stays plain; only a scrolling
  // text, whose lines take no cursor, shows its focus on the bar.
  m_pScrollbar->SetHighlight(bFocused && !HasActiveChild());
  const uint32_t count = CountItems();
  const uint32_t n = NumVisibleItems();
  // Besides hiding a bar with nothing to scroll, these tests keep both divisors below, count - 1
  // and count - n, above zero.
  if (n < count && n != 0 && IsVisible() && count > 1) {
    const float w = GetSize().x;
    m_pScrollbar->SetPosition(XVector3{-(w / 2.0f + kBarGap), 0.0f, 0.0f});
    m_pScrollbar->SetVisibility(true);
    m_pScrollbar->ShowBall(true);
    m_bScrollbarShown = true;
    if (!m_bDragging) {
      const float position =
          HasActiveChild() ? (float)m_uCursor / (float)(count - 1) : (float)m_uFirstVisible / (float)(count - n);
      m_pScrollbar->SetBallPosition(position);
    }
  } else {
    m_pScrollbar->SetVisibility(false);
    m_pScrollbar->ShowBall(false);
    m_bScrollbarShown = false;
  }
}

// ---- Geometry --------------------------------------------------------------

float ScrolledMenu::GetHeight(bool bIncludeHidden) {
  // With the scroll bar enabled the height is the maximum whatever the items add up to, so
  // bIncludeHidden matters only for a menu that has neither the bar nor a fixed height.
  if (m_bScrollbarEnabled) return m_fMaxHeight;
  float sum = 0.0f;
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) {
    if (bIncludeHidden || pItem->IsVisible()) sum += pItem->GetItemSize();
  }
  return m_bFixedHeight ? m_fMaxHeight : sum;
}

float ScrolledMenu::GetWidth(bool, bool) {
  // Starts from the stored width, which GetSize writes back, so a width once reached stays when
  // the widest item is removed.
  float width = m_vSize.x;
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) {
    const float w = pItem->GetWidth();
    if (w > width) width = w;
  }
  return width;
}

// Measures afresh on every call and returns a reference to the member it has just written; copy
// the value if it must survive a later call.
const XVector2f& ScrolledMenu::GetSize() {
  const float width = GetWidth(false, false);
  const float height = GetHeight(false);
  m_vSize = XVector2f{width, height};
  return m_vSize;
}

void ScrolledMenu::SetSize(const XVector2f& size) {
  BaseWindow::SetSize(size);
  if (!m_bScrollbarEnabled) return;
  float height = 0.0f;
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) {
    const float s = pItem->GetItemSize();
    if (height + s <= size.y) height += s;
  }
  m_vSize.y = height;
}

std::array<XVector3, 4> ScrolledMenu::GetCorners() {
  // Without a graphic or a bar the area is a one-unit square far out at -1000, where the pointer
  // is not expected.
  float left = -1000.0f, top = -1000.0f, right = -999.0f, bottom = -1001.0f;
  if (m_Impl.GetResource() && m_pScrollbar) {
    const XVector3 p = GraphicAbsolutePosition();
    const XVector2f size = GetSize();
    // The menu's own mouse area is the bar, not the list. For a menu 200 wide centred at 300, the
    // bar's centre is at 176 and the area runs from 152 to 200, the menu's left edge.
    const float bar = p.x - (size.x / 2.0f + kBarGap);
    left = bar - kBarGap;
    right = bar + kBarGap;
    top = p.y + size.y / 2.0f;
    bottom = p.y - size.y / 2.0f;
    // Stored before the drag enlargement below, because OnMouseDragged measures the pointer
    // against the real track and not the enlarged area.
    m_fAreaLeft = left;
    m_fAreaTop = top;
    m_fAreaRight = right;
    m_fAreaBottom = bottom;
    m_fAreaDepth = p.z;
    if (m_bDragging) {
      left = bar - kDragSide;
      right = bar + kDragSide;
      top = p.y + kDragAbove;
      bottom = p.y - kDragBelow;
    }
  } else {
    m_fAreaLeft = left;
    m_fAreaTop = top;
    m_fAreaRight = right;
    m_fAreaBottom = bottom;
    m_fAreaDepth = 0.0f;
  }
  return {XVector3{left, top, 0.0f}, XVector3{right, top, 0.0f}, XVector3{right, bottom, 0.0f},
          XVector3{left, bottom, 0.0f}};
}

bool ScrolledMenu::IsUnder(const XVector3& point) { return BaseWindow::IsUnder(point); }

// ---- Visibility and cursor -------------------------------------------------

void ScrolledMenu::SetVisible(bool bVisible) {
  const bool bBefore = IsVisible();
  BaseWindow::SetVisible(bVisible);
  // Only a real change goes on from here, so showing a menu that is already visible does not send
  // its cursor back to the first item.
  if (bVisible == bBefore) return;
  m_uCursor = 0;
  float sum = 0.0f;
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) {
    sum += pItem->GetItemSize();
    if (sum > m_fMaxHeight) break;
    pItem->SetVisible(bVisible);
  }
}

// An index past the end is allowed and gives false, since GetItem returns null for it.
bool ScrolledMenu::CanTakeCursor(uint32_t index) const {
  const BaseMenuItem* pItem = GetItem(index);
  return pItem && pItem->IsNavigable() && pItem->IsEnabled();
}

BaseMenuItem* ScrolledMenu::GetItem(uint32_t index) const {
  return index < m_Items.size() ? m_Items[index].Get() : nullptr;
}

// Counts from the first shown item, and the item that reaches the limit is still included. With a
// maximum of 100 the limit is 90, so items of 25 add up to 25, 50, 75 and 100 and four are shown.
// The result can be 0, when the first shown index is past the end or the maximum is no more than
// the margin, so callers must allow for that.
uint32_t ScrolledMenu::NumVisibleItems() const {
  const uint32_t count = CountItems();
  if (!m_bScrollbarEnabled) return count;
  if (m_uFirstVisible >= count || m_fMaxHeight <= kHeightMargin) return 0;
  const float limit = m_fMaxHeight - kHeightMargin;
  float sum = 0.0f;
  uint32_t n = 0;
  for (uint32_t i = m_uFirstVisible; i < count; ++i) {
    sum += m_Items[i]->GetItemSize();
    ++n;
    if (!(sum < limit)) break;
  }
  return n;
}

// Decides between the two ways of scrolling. Disabled items count too: a list whose navigable
// items are all disabled still moves by cursor, and MoveIt then finds no place to go.
bool ScrolledMenu::HasActiveChild() const {
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) {
    if (pItem->IsNavigable()) return true;
  }
  return false;
}

void ScrolledMenu::ApplyWindowRule() {
  const int64_t n = NumVisibleItems();
  // Scrolls down just far enough: with four items shown from 0 and the cursor at 6, the first
  // shown becomes 3. If none fit, this gives one past the cursor, and the next line brings it
  // back, so the order of the two matters.
  if ((int64_t)m_uFirstVisible + n - 1 < (int64_t)m_uCursor) m_uFirstVisible = (uint32_t)(m_uCursor + 1 - n);
  if (m_uCursor < m_uFirstVisible) m_uFirstVisible = m_uCursor;
}

void ScrolledMenu::SetCursor(uint32_t index) {
  if (m_Items.empty()) return;
  const uint32_t last = CountItems() - 1;
  // Clamps to the last item but does not ask CanTakeCursor, so a disabled item can be set this
  // way.
  m_uCursor = index > last ? last : index;
  m_Items[m_uCursor]->OnCursorOver();
  ApplyWindowRule();
}

// Steps to the nearest item that can take the cursor, passing over the others: from item 1, with 2
// and 3 disabled, down leads to 4. When there is none, the cursor stays and the base window gets
// the key press. The shown run is not moved here; OnUp and OnDown do that afterwards.
void ScrolledMenu::MoveIt(int32_t direction) {
  FrontEndService::Instance().PlaySound(kMoveSound);
  m_uPreviousCursor = m_uCursor;
  const uint32_t start = m_uCursor;
  const uint32_t count = CountItems();
  if (direction < 0) {
    uint32_t i = start;
    bool bFound = false;
    while (i > 0 && !bFound) {
      --i;
      bFound = CanTakeCursor(i);
    }
    if (bFound) {
      m_uCursor = i;
    } else {
      m_uCursor = start;
      BaseWindow::OnUp();
    }
  } else if (direction > 0) {
    uint32_t i = start;
    bool bFound = false;
    while (i + 1 < count && !bFound) {
      ++i;
      bFound = CanTakeCursor(i);
    }
    if (bFound) {
      m_uCursor = i;
    } else {
      m_uCursor = start;
      BaseWindow::OnDown();
    }
  }
  // The items are told only when the cursor has really moved, the old one before the new one.
  if (m_uCursor != start) {
    if (BaseMenuItem* pOld = GetItem(start)) pOld->OnCursorOut();
    if (BaseMenuItem* pNew = GetItem(m_uCursor)) pNew->OnCursorOver();
  }
}

void ScrolledMenu::OnUp() {
  if (HasActiveChild()) {
    MoveIt(-1);
    ApplyWindowRule();
    return;
  }
  if (NumVisibleItems() >= CountItems()) return;
  if (m_uFirstVisible > 0) {
    --m_uFirstVisible;
    // Keeping the cursor equal to the first shown line lets the drag code count its steps from the
    // cursor in this mode too.
    m_uCursor = m_uFirstVisible;
  }
}

void ScrolledMenu::OnDown() {
  const uint32_t count = CountItems();
  if (HasActiveChild()) {
    MoveIt(+1);
    if (m_uCursor < m_uFirstVisible) m_uFirstVisible = m_uCursor;
    const int64_t n = NumVisibleItems();
    int64_t lastShown = (int64_t)m_uFirstVisible + n - 1;
    if (lastShown > (int64_t)count - 1) lastShown = (int64_t)count - 1;
    if ((int64_t)m_uCursor <= lastShown) return;
    // A window too small to show an item still keeps the cursor's item
    // first rather than passing it.
    m_uFirstVisible = n > 0 ? (uint32_t)(m_uCursor + 1 - n) : m_uCursor;
    return;
  }
  const uint32_t n = NumVisibleItems();
  if (n >= count) return;
  if ((uint64_t)m_uFirstVisible + n < count) {
    ++m_uFirstVisible;
    m_uCursor = m_uFirstVisible;
  } else {
    BaseWindow::OnDown();
  }
}

void ScrolledMenu::OnMouseWheelUp() { OnUp(); }

void ScrolledMenu::OnMouseWheelDown() { OnDown(); }

// A plain click is treated as the start of a drag, so the list moves to the place clicked.
void ScrolledMenu::OnLMB() { OnMouseDragged(); }

void ScrolledMenu::OnMouseDragged() {
  if (!m_pScrollbar || !m_pScrollbar->IsBallShown()) return;
  // Makes GetCorners report the enlarged area until LogicUpdate sees the button released.
  m_bDragging = true;
  const RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  const float pointerY = pInput->GetMouseLocation().y;
  const uint32_t count = CountItems();
  // Matches the divisors in UpdateScrollbar, so a ball position means the same whether it is
  // dragged or computed.
  uint32_t steps = 0;
  if (HasActiveChild())
    steps = count > 0 ? count - 1 : 0;
  else if (m_bScrollbarEnabled)
    steps = count - NumVisibleItems();
  const float track = m_fAreaTop - m_fAreaBottom;
  float d = m_fAreaTop - pointerY;
  if (d > track) d = track;
  if (d < 0.0f) d = 0.0f;
  // Rounds to the nearest step: on a track of 200 with 10 steps, a pointer 65 below the top gives
  // 3.25 and so item 3. Zero steps make the step infinite and the target 0, and a track of no
  // height gives NaN, which is turned into 0 below.
  const float step = track / (float)steps;
  float target = std::floor(d / step + 0.5f);
  if (std::isnan(target) || target < 0.0f) target = 0.0f;
  if (target > (float)count) target = (float)count;
  const int64_t wanted = (int64_t)target;
  // Counts the calls rather than reading the cursor again, so the loops end even when OnUp or
  // OnDown cannot move any further.
  int64_t at = m_uCursor;
  while (at > wanted) {
    OnUp();
    --at;
  }
  while (at < wanted) {
    OnDown();
    ++at;
  }
  // The ball stays level with the pointer instead of snapping to a step: 65 on a track of 200 puts
  // it at 0.325.
  m_pScrollbar->SetBallPosition(track > 0.0f ? d / track : 0.0f);
}

void ScrolledMenu::OnCursorOver() {
  const uint32_t count = CountItems();
  for (uint32_t k = 0; k < count; ++k) {
    // Searches from the cursor and wraps: with five items and the cursor at 3, the order is 3, 4,
    // 0, 1, 2. The sum is widened to 64 bits so it cannot overflow, and an empty list never
    // reaches the modulo.
    const uint32_t i = (uint32_t)(((uint64_t)m_uCursor + k) % count);
    BaseMenuItem* pItem = m_Items[i].Get();
    if (pItem->IsNavigable() || (pItem->IsEnabled() && pItem->IsSelectable())) {
      m_uCursor = i;
      pItem->OnCursorOver();
      return;
    }
  }
}

BaseWindow* ScrolledMenu::ChildWindow() const {
  const uint32_t count = CountItems();
  if (count == 0) return nullptr;
  for (uint32_t k = 0; k < count; ++k) {
    BaseMenuItem* pItem = m_Items[(uint32_t)(((uint64_t)m_uCursor + k) % count)].Get();
    if (pItem->IsEnabled()) return pItem;
  }
  // With every item disabled, the cursor's item is returned anyway, or the last one if the cursor
  // is past the end, so only an empty menu gives null.
  return GetItem(m_uCursor < count ? m_uCursor : count - 1);
}

void ScrolledMenu::NotifyOfNewlyFocusedChild(BaseWindow* pChild) {
  // In a plain text list the cursor has to stay on the first shown line, so focus changes are
  // ignored there.
  if (!HasActiveChild()) return;
  for (uint32_t i = 0; i < m_Items.size(); ++i) {
    if (m_Items[i].Get() == pChild) {
      m_uCursor = i;
      return;
    }
  }
}

// Moves only the index: no item is notified and the shown run is not adjusted. An item not in the
// list changes nothing.
void ScrolledMenu::SetHighlight(BaseMenuItem* pItem) {
  for (uint32_t i = 0; i < m_Items.size(); ++i) {
    if (m_Items[i].Get() == pItem) {
      m_uCursor = i;
      return;
    }
  }
}

void ScrolledMenu::SetScrollbarEnabled(bool bEnabled) {
  m_bScrollbarEnabled = bEnabled;
  SetSelectable(bEnabled);
}

// Reports whether there is something to scroll, so it can be false right after
// SetScrollbarEnabled(true).
bool ScrolledMenu::GetScrollbarEnabled() const { return m_bScrollbarEnabled && NumVisibleItems() < CountItems(); }

// ---- Items -----------------------------------------------------------------

void ScrolledMenu::AddItem(BaseMenuItem* pItem, uint32_t position) {
  if (!pItem) return;
  // An item the menu does not hold as a child window (one refused when all
  // child places were taken) would be laid out but never updated.
  if (pItem->GetParent() != this) {
    g_PlobsVAZ_LogContext.Error().PrintF("Menu %s leaves out item %s: it is not one of the menu's windows\n",
                                         m_strIdentifier.c_str(), pItem->GetIdentifier().c_str());
    return;
  }
  if (position == kAppend || position >= m_Items.size()) {
    m_Items.emplace_back(pItem);
    return;
  }
  m_Items.insert(m_Items.begin() + position, ZymPtr<BaseMenuItem>(pItem));
  // Keeps the cursor on the same item: with the cursor at 2, an insertion at 1 moves it to 3.
  if (m_uCursor >= position) ++m_uCursor;
}

void ScrolledMenu::RemoveMenuItem(const char* pIdentifier) {
  if (!pIdentifier) return;
  uint32_t index = 0;
  while (index < m_Items.size() && !(m_Items[index]->GetIdentifier() == pIdentifier)) ++index;
  if (index >= m_Items.size()) return;
  // Held until the window is gone: the list's reference goes first.
  ZymPtr<BaseMenuItem> pItem = m_Items[index];
  m_Items.erase(m_Items.begin() + index);
  // Removing an item before the cursor moves the index back so it stays on the same item: with the
  // cursor at 4, removing item 2 gives 3. Removing the cursor's own item selects the one before
  // it. A cursor at 0 stays at 0.
  if (m_uCursor >= index && m_uCursor != 0) {
    m_uCursor -= 1;
    if (!m_Items.empty()) {
      const uint32_t last = CountItems() - 1;
      if (m_uCursor > last) m_uCursor = last;
      m_Items[m_uCursor]->OnCursorOver();
    } else {
      m_uCursor = 0;
    }
    ApplyWindowRule();
  }
  // The very item, not the first child window that shares its identifier.
  RemoveChildWindow(pItem.Get());
}

void ScrolledMenu::RemoveHead() {
  if (m_Items.empty()) return;
  // A copy, so the text passed on does not depend on the item being removed. The search takes the
  // first match, so the head goes even if a later item shares its identifier.
  const XString identifier = m_Items.front()->GetIdentifier();
  RemoveMenuItem(identifier.c_str());
}

void ScrolledMenu::ClearItems() {
  m_Items.clear();
  ClearChildren();
  m_uCursor = 0;
  m_uFirstVisible = 0;
  // The stored width is the minimum GetWidth starts from, so it is reset here or the emptied menu
  // would keep its old width.
  BaseWindow::SetSize(XVector2f{0.0f, 0.0f});
}

// Affects only the items held now; one added later keeps its own setting.
void ScrolledMenu::MakeAllSelectable() {
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) pItem->SetSelectable(true);
  SetSelectable(true);
}

void ScrolledMenu::MakeNoneSelectable() {
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) pItem->SetSelectable(false);
  SetSelectable(false);
}

void ScrolledMenu::SetListsColour(const XColor4ub& colour) {
  for (const ZymPtr<BaseMenuItem>& pItem : m_Items) pItem->SetColour(colour);
}

unsigned char ScrolledMenu::ItemLayer() const { return (unsigned char)(GetLayer() + m_nItemLayerOffset); }

// ---- Theme -----------------------------------------------------------------

void ScrolledMenu::LoadTweaks() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  const int32_t file = ParserMan::GetFileID("Theme.txt");
  if (file < 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("Scrolled menus keep their cell rectangles: Theme.txt is unknown\n");
    return;
  }
  // The parser gets each name's destination before the file is read. The destinations are
  // class-wide storage, so the pointers stay valid after this call.
  for (uint32_t i = 0; i < kNumTweaks; ++i) pParser->SetTokenRect(kTweakNames[i], &c_Tweaks[i], 1);
  pParser->ParseFile(file);
}
