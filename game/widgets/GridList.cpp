/*
 * Lays out cells in rows and columns, moves a cursor over them and scrolls so that the cursor's
 * row stays in view. Key, wheel and drag input ends in SetCurrentItem, which shifts the focus and
 * sets a target top row; LogicUpdate then eases the current top row towards that target and lays
 * the cells out again whenever a dirty bit is set. The cell list, the current index and the two
 * top rows are the state shared by nearly all of this. Create must fix the size, pads and counts
 * before cells are added, because AddItem gives each cell the size computed from them.
 */
#include "widgets/GridList.h"

#include <algorithm>
#include <cmath>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "screens/api/IScreens.h"
#include "tasks/TaskMan.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/OptionsGridItem.h"
#include "widgets/PlayerGridItem.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/VolumeGridItem.h"

ZYM_DEFINE_CLASS_FULL(GridList, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3D9, 0x1D57,
                      0x4A2C, 0xB6E8, 0x3F90C14A7D25);
ZYM_INTERFACE_MAP(GridList, ZYM_INTERFACE(IXSerializable));

uint32_t GridList::c_uInstanceCount = 0;

namespace {

// The cells a grid reserves room for at first.
constexpr size_t kInitialCapacity = 16;
// The front-end sound of a cursor move.
constexpr uint32_t kGridMoveSound = 1;
// A scroll snaps onto its target closer than this.
constexpr float kScrollSnap = 0.01f;
// The share of the remaining distance a scroll covers per update.
constexpr float kScrollDivisor = 10.0f;
// While a scroll is farther than this from its target the grid is held off.
constexpr float kScrollHoldDistance = 0.6f;
// A squashed row is shown while its height share is above this.
constexpr float kLeastRowShare = 0.05f;
// The scroll bar's width, and half the width of its mouse band.
constexpr float kScrollBarWidth = 16.0f;
constexpr float kTrackHalfWidth = 24.0f;

}  // namespace

GridList::GridList() {
  ++c_uInstanceCount;
  m_Items.reserve(kInitialCapacity);
}

// The two boxes are attached to the graphic root, so they are released before it.
GridList::~GridList() {
  m_pScrollBar = nullptr;
  m_pBackground = nullptr;
  m_pGraphicRoot = nullptr;
  --c_uInstanceCount;
}

// Makes the grid through the class system, fills in its settings and only then adds it to the
// parent. The cell size is computed last among the settings because it depends on the size, the
// pads and both counts.
ZymPtr<GridList> GridList::Create(const char* pIdentifier, const XVector3& position, const XVector2f& size,
                                  float visibleRows, float columns, BaseWindow* pParent, BaseScreen* pScreen,
                                  float padX, float padY) {
  const char* pName = pIdentifier ? pIdentifier : "(no identifier)";
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridList: %s has no parent window and is not made\n", pName);
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GridList);
  ZymPtr<GridList> pGrid(pObject ? ZymFromPrimaryInterface<GridList>(pObject.Get()) : nullptr);
  if (!pGrid) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridList: the class cannot be made\n");
    return nullptr;
  }
  pGrid->SetRelativePosition(position);
  pGrid->SetSize(size);
  pGrid->SetIdentifier(pIdentifier ? pIdentifier : "");
  pGrid->SetScreen(pScreen);
  pGrid->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  pGrid->m_fPadX = padX;
  pGrid->m_fPadY = padY;
  // The layout and the cursor moves divide by both counts.
  if (!(columns >= 1.0f)) {
    // The negated test above also catches a NaN, which a plain "columns < 1" would let through to
    // the divisions.
    g_PlobsVAZ_LogContext.Warning().PrintF("GridList: %s given %g columns, uses 1\n", pName, columns);
    columns = 1.0f;
  }
  if (!(visibleRows >= 1.0f)) {
    g_PlobsVAZ_LogContext.Warning().PrintF("GridList: %s given %g visible rows, uses 1\n", pName, visibleRows);
    visibleRows = 1.0f;
  }
  pGrid->m_fVisibleRows = visibleRows;
  pGrid->m_fColumns = columns;
  pGrid->ComputeCellSize();
  pParent->AddChildWindow(pGrid.Get());
  return pGrid;
}

// ---- Task and window operations ---------------------------------------------

int32_t GridList::LogicUpdate(uint32_t time) {
  // One update runs in a fixed order: ease the scroll, decide whether the grid is selectable, lay
  // out the cells if anything changed, then notice the end of a drag.
  BaseWindow::LogicUpdate(time);
  UpdateBackground();
  if (m_fTargetTopRow != m_fCurrentTopRow) {
    // Easing alone only shrinks the gap by a tenth each time and would linger close to the target,
    // so the last 0.01 of a row is jumped.
    if (std::fabs(m_fTargetTopRow - m_fCurrentTopRow) < kScrollSnap)
      m_fCurrentTopRow = m_fTargetTopRow;
    else
      m_fCurrentTopRow += (m_fTargetTopRow - m_fCurrentTopRow) / kScrollDivisor;
    m_uDirty |= kDirtyScroll;
    // For a scroll of one row the gap goes 0.9, 0.81, 0.73, 0.66, 0.59, so the hold-off is renewed
    // on the first four updates.
    if (std::fabs(m_fTargetTopRow - m_fCurrentTopRow) > kScrollHoldDistance) {
      m_uHoldOff = kScrollHoldOff;
      SetSelectable(false);
    }
  } else if (m_uHoldOff != 0) {
    // The countdown runs only once the scroll has landed. A scroll therefore keeps the grid
    // unselectable until it ends plus the remaining updates, and the idle setting is applied after
    // that.
    --m_uHoldOff;
  } else {
    SetSelectable(m_bSelectableWhenIdle);
  }
  if (m_uDirty & (kDirtyItems | kDirtyScroll)) {
    ReCalcItemPositions();
    // The bits are cleared after the layout, which covers both causes in one pass.
    m_uDirty &= ~(kDirtyItems | kDirtyScroll);
    UpdateSlider();
  }
  // The release of the button is found by polling. With the drag flag down, UpdateSlider moves the
  // ball from the pointer's position back to that of the current row.
  if (m_bDragging && !IsButtonDown(kLeftMouseButton)) {
    m_bDragging = false;
    UpdateSlider();
  }
  return 16;
}

int32_t GridList::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  return 0;
}

int32_t GridList::GetUpdateType() { return 6; }

void GridList::Initialize() {
  BaseWindow::Initialize();
  // The grid starts unselectable; the first LogicUpdate with no scroll and no hold-off pending
  // applies the idle setting.
  SetSelectable(false);
  InitBackground();
}

void GridList::CleanUp() { BaseWindow::CleanUp(); }

void GridList::SetSize(const XVector2f& size) {
  // The background box takes up the new size at the next LogicUpdate, through UpdateBackground.
  BaseWindow::SetSize(XVector2f{std::max(size.x, m_vMinSize.x), std::max(size.y, m_vMinSize.y)});
}

// Computes the mouse band around the scroll bar and stores it as well, since OnMouseDragged
// measures the pointer against the stored track. With width 400, offset x -40 and side -1 the bar
// stands at -40 - 200 = -240 from the root, and the band runs from -264 to -216. Y grows upwards,
// so the top corner has the larger y.
std::array<XVector3, 4> GridList::GetCorners() {
  if (m_pScrollBar && m_pGraphicRoot) {
    const XVector3 root = m_pGraphicRoot->GetPosition();
    const float x = root.x + m_vScrollBarOffset.x;
    const float y = root.y + m_vScrollBarOffset.y;
    const float z = root.z + m_vScrollBarOffset.z;
    const XVector2f size = GetSize();
    const float bar = x + size.x / 2.0f * m_fScrollBarSide;
    m_vTrackTopLeft = XVector3{bar - kTrackHalfWidth, y + size.y / 2.0f, z};
    m_vTrackBottomRight = XVector3{bar + kTrackHalfWidth, y - size.y / 2.0f, z};
  } else {
    // Without a bar or a root the band is a tiny rectangle far from the cells.
    m_vTrackTopLeft = XVector3{-1000.0f, -1000.0f, 0.0f};
    m_vTrackBottomRight = XVector3{-999.0f, -1001.0f, 0.0f};
  }
  const float l = m_vTrackTopLeft.x, t = m_vTrackTopLeft.y, r = m_vTrackBottomRight.x, b = m_vTrackBottomRight.y;
  return {XVector3{l, t, 0.0f}, XVector3{r, t, 0.0f}, XVector3{r, b, 0.0f}, XVector3{l, b, 0.0f}};
}

void GridList::Show() { BaseWindow::Show(); }

void GridList::OnCursorOver() {
  BaseGridItem* pItem = GetCurrentItem();
  if (pItem && IsEnabled()) {
    // With forwarding off the event still ends here: an enabled grid with a current cell does not
    // hand it to the base window.
    if (m_bForwardCursorOver) pItem->OnCursorOver();
    return;
  }
  BaseWindow::OnCursorOver();
}

// The four direction keys ask this first. When it is false they return without calling the base
// window, so an empty or disabled grid swallows the key instead of passing it on.
bool GridList::CanMove() const { return GetCurrentItem() != nullptr && IsEnabled(); }

void GridList::MoveTo(uint32_t index) {
  SetCurrentItem(index);
  if (m_bMoveSound) FrontEndService::Instance().PlaySound(kGridMoveSound);
}

void GridList::OnUp() {
  if (!CanMove()) return;
  const uint32_t c = ColumnCount();
  // One row up is one column count back; in the first row the key goes to the base window.
  if (m_uCurrent >= c)
    MoveTo(m_uCurrent - c);
  else
    BaseWindow::OnUp();
}

void GridList::OnLeft() {
  if (!CanMove()) return;
  if (m_uCurrent % ColumnCount() != 0)
    MoveTo(m_uCurrent - 1);
  else
    BaseWindow::OnLeft();
}

void GridList::OnRight() {
  if (!CanMove()) return;
  const uint32_t c = ColumnCount();
  // The right edge is either the last column or the last cell of a row that is not full.
  if (m_uCurrent % c + 1 == c || m_uCurrent + 1 >= GetItemCount())
    BaseWindow::OnRight();
  else
    MoveTo(m_uCurrent + 1);
}

// Looks for a cell in a lower row, first straight below and then step by step to the left, so a
// short last row can still be reached. With 3 columns and 7 cells, Down from cell 5 tries 8 and 7,
// which do not exist, and settles on 6.
void GridList::OnDown() {
  if (!CanMove()) return;
  const uint32_t c = ColumnCount();
  const uint32_t n = GetItemCount();
  // Fewer cells than columns means a single row, so there is nothing below.
  if (c > n) {
    BaseWindow::OnDown();
    return;
  }
  const uint32_t p = m_uCurrent;
  for (uint32_t k = 0; k < c; ++k) {
    const uint32_t candidate = p + c - k;
    // The row comparison stops the leftward search from settling on a later cell of the same row.
    if (candidate < n && candidate / c > p / c) {
      MoveTo(candidate);
      return;
    }
  }
  BaseWindow::OnDown();
}

void GridList::OnLMB() { OnMouseDragged(); }

void GridList::OnMouseWheelUp() {
  if (IsEnabled()) OnUp();
  SetSelectable(false);
  // Set on each wheel step, so continued turning keeps the grid unselectable; LogicUpdate counts
  // it down.
  m_uHoldOff = kWheelHoldOff;
}

void GridList::OnMouseWheelDown() {
  if (IsEnabled()) OnDown();
  SetSelectable(false);
  m_uHoldOff = kWheelHoldOff;
}

// Turns the pointer's height on the track into a row and walks the cursor there with OnUp and
// OnDown, so each row crossed has the same effects as a key press, the move sound included. It
// relies on the track stored by the latest GetCorners call.
void GridList::OnMouseDragged() {
  if (!m_pScrollBar || !m_pScrollBar->IsBallShown() || !GetCurrentItem()) return;
  // Raised before the walk, because each step reaches UpdateSlider, which would otherwise set the
  // ball to the row's position.
  m_bDragging = true;
  const RawInputTranslator* pInput = RawInputTranslator::GetInstance();
  if (!pInput) return;
  const float pointerY = pInput->GetMouseLocation().y;
  const float h = m_vTrackTopLeft.y - m_vTrackBottomRight.y;
  const uint32_t rows = GetTotalRows();
  // One row would make the division by rows - 1 below a division by zero, and a track without
  // height gives no scale.
  if (rows < 2 || !(h > 0.0f)) return;
  const float rowHeight = h / static_cast<float>(rows - 1);
  const float offset = m_vTrackTopLeft.y - pointerY;
  // Half a row is added so that the cast rounds to the nearest row. With a track 300 high and 4
  // rows a row takes 100; a pointer 160 below the top gives (160 + 50) / 100 = 2.1, row 2.
  const float target = (offset + rowHeight / 2.0f) / rowHeight;
  // A negative or huge float cannot be cast to an unsigned integer with a defined result, hence
  // the floor at 0 and the cap.
  const uint32_t targetRow = target > 0.0f ? static_cast<uint32_t>(std::min(target, 1.0e6f)) : 0;
  uint32_t row = m_uCurrent / ColumnCount();
  // Each step moves one row; a step that cannot move ends the walk.
  while (row > targetRow) {
    const uint32_t before = m_uCurrent;
    OnUp();
    --row;
    if (m_uCurrent == before) break;
  }
  while (row < targetRow) {
    const uint32_t before = m_uCurrent;
    OnDown();
    ++row;
    if (m_uCurrent == before) break;
  }
  // The ball follows the pointer itself, not the rounded row: 160 / 300 in the example above.
  m_pScrollBar->SetBallPosition(offset / h);
}

void GridList::SetRelativePosition(const XVector3& position) {
  BaseWindow::SetRelativePosition(position);
  // The root graphic is placed in absolute coordinates, so it has to be set again after the
  // window's relative position changes.
  if (m_pGraphicRoot) m_pGraphicRoot->SetPosition(GraphicAbsolutePosition(), true);
}

IXResourceInstance* GridList::pResource() const { return m_pGraphicRoot.Get(); }

void GridList::NotifyOfNewlyFocusedChild(BaseWindow* pChild) {
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    if (m_Items[i] != pChild) continue;
    // A cell that is already current is left alone, which avoids repeating the focus change and
    // the scroll check.
    if (i != m_uCurrent) SetCurrentItem(i);
    return;
  }
}

// ---- Own virtual operations ---------------------------------------------------

void GridList::SetTopRow(float row) {
  const float rows = static_cast<float>(GetTotalRows());
  if (row < 0.0f || m_fVisibleRows >= rows) {
    m_fTargetTopRow = 0.0f;
    return;
  }
  m_fTargetTopRow = std::min(row, std::max(0.0f, rows - m_fVisibleRows));
}

void GridList::UpdateBackground() {
  if (m_pBackground) m_pBackground->SetSize(GetSize().x, GetSize().y);
}

// Makes the graphic root first, then the background box that hangs under it. A failed root is
// logged and the rest continues, which is why later uses of either pointer test for null.
void GridList::InitBackground() {
  ZymPtr<IXResourceInstance> pRoot;
  if (GRM::CreateInstance("Null", pRoot, GetLayer(), false) == ZYM_OK && pRoot) {
    m_pGraphicRoot = pRoot;
    BaseWindow* pParent = GetParent();
    if (IXResourceInstance* pParentGraphic = pParent ? pParent->pResource() : nullptr)
      pParentGraphic->AppendChild(m_pGraphicRoot.Get(), nullptr);
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("GridList: %s has no graphic root\n", GetIdentifier().c_str());
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_MenuBox);
  m_pBackground = pObject ? ZymPtr<MenuBox>(ZymFromPrimaryInterface<MenuBox>(pObject.Get())) : nullptr;
  if (m_pBackground) {
    m_pBackground->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pBackground.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pGraphicRoot) m_pBackground->AttachToGraphic(m_pGraphicRoot.Get());
    m_pBackground->SetPosition(XVector3{0.0f, 0.0f, 0.0f});
  }
  if (m_pGraphicRoot) m_pGraphicRoot->SetPosition(GraphicAbsolutePosition(), true);
  if (m_pBackground) m_pBackground->SetVisibility(m_bShowBackground);
}

// ---- Cells ----------------------------------------------------------------------

void GridList::AddItem(BaseGridItem* pItem, uint32_t identifier, unsigned char position) {
  if (!pItem) return;
  // The count is read before the insertion, so the first cell added with kNextIdentifier gets 0.
  pItem->SetGridIdentifier(identifier == kNextIdentifier ? GetItemCount() : identifier);
  if (position == kAppend || position >= GetItemCount())
    m_Items.push_back(pItem);
  else
    m_Items.insert(m_Items.begin() + position, pItem);
  pItem->SetSize(XVector2f{m_fCellWidth, m_fCellHeight});
  m_uDirty |= kDirtyItems;
  // The first cell becomes current at once, so a filled grid has a cursor without the caller
  // setting one.
  if (GetItemCount() == 1) SetCurrentItem(0);
  if (!IsSelectable()) pItem->SetSelectable(false);
}

// The returned pointer is borrowed, as with the other Add methods: the grid owns the cell, and the
// pointer must not be used after ClearItems.
TextButtonGridItem* GridList::AddTextButtonGridItem_NoTranslate(const char* pIdentifier, const XString& text,
                                                                float size, const ZymPtr<FrontEndCallback>& pCallback,
                                                                uint32_t gridIdentifier) {
  ZymPtr<TextButtonGridItem> pCell = TextButtonGridItem::Create(pIdentifier, text, size, this);
  if (!pCell) return nullptr;
  pCell->SetCallbackOnCross(pCallback);
  pCell->SetCallbackOnLMB(pCallback);
  AddItem(pCell.Get(), gridIdentifier, kAppend);
  return pCell.Get();
}

TextButtonGridItem* GridList::AddTranslatedTextButtonGridItem(const char* pIdentifier, const XString& key, float size,
                                                              const ZymPtr<FrontEndCallback>& pCallback,
                                                              uint32_t gridIdentifier) {
  XString text = TextMan::GetText(key.c_str());
  if (text.IsEmpty()) text = key;
  return AddTextButtonGridItem_NoTranslate(pIdentifier, text, size, pCallback, gridIdentifier);
}

CustomiseGridItem* GridList::AddCustomiseGridItem(const char* pIdentifier, uint32_t itemId,
                                                  const ZymPtr<FrontEndCallback>& pCallback, uint32_t gridIdentifier) {
  ZymPtr<CustomiseGridItem> pCell = CustomiseGridItem::Create(pIdentifier, itemId, this);
  if (!pCell) return nullptr;
  pCell->SetCallbackOnCross(pCallback);
  pCell->SetCallbackOnLMB(pCallback);
  AddItem(pCell.Get(), gridIdentifier, kAppend);
  return pCell.Get();
}

PlayerGridItem* GridList::AddPlayerGridItem(const char* pIdentifier, int32_t teamIndex, bool bLarge,
                                            const ZymPtr<FrontEndCallback>& pCallback, uint32_t gridIdentifier) {
  ZymPtr<PlayerGridItem> pCell = PlayerGridItem::Create(pIdentifier, teamIndex, bLarge, this);
  if (!pCell) return nullptr;
  pCell->SetCallbackOnCross(pCallback);
  pCell->SetCallbackOnLMB(pCallback);
  AddItem(pCell.Get(), gridIdentifier, kAppend);
  return pCell.Get();
}

BaseGridItem* GridList::AddHoleGridItem(const char* pIdentifier, uint32_t course, uint32_t code,
                                        const ZymPtr<FrontEndCallback>& pCallback, bool bBlank,
                                        uint32_t gridIdentifier) {
  // The hole cell belongs to the golf screens, above this area: it is made
  // through the screens' interface (IScreens).
  ZymPtr<BaseWindow> pWindow;
  pWindow.Attach(g_Screens->CreateHoleGridItem(pIdentifier, course, code, this, bBlank));
  // The interface hands back a plain window, so its class is checked before the cast to a cell.
  if (!pWindow || !pWindow->GetClass()->IsA(&BaseGridItem::c_class)) return nullptr;
  BaseGridItem* pCell = static_cast<BaseGridItem*>(pWindow.Get());
  pCell->SetCallbackOnCross(pCallback);
  pCell->SetCallbackOnLMB(pCallback);
  AddItem(pCell, gridIdentifier, kAppend);
  return pCell;
}

OptionsGridItem* GridList::AddOptionsGridItem(const char* pIdentifier, const char* pLabelKey, float size,
                                              const char* const* pOptions, uint32_t count, uint32_t* pBound,
                                              const ZymPtr<FrontEndCallback>& pSelect,
                                              const ZymPtr<FrontEndCallback>& pLeft,
                                              const ZymPtr<FrontEndCallback>& pRight, uint32_t gridIdentifier) {
  ZymPtr<OptionsGridItem> pCell = OptionsGridItem::Create(pIdentifier, pLabelKey, size, pOptions, count, pBound, this);
  if (!pCell) return nullptr;
  pCell->SetCallbackOnCross(pSelect);
  pCell->SetCallbackOnLMB(pSelect);
  pCell->SetCallbackOnLeft(pLeft);
  pCell->SetCallbackOnRight(pRight ? pRight : pLeft);
  AddItem(pCell.Get(), gridIdentifier, kAppend);
  return pCell.Get();
}

VolumeGridItem* GridList::AddVolumeGridItem(const char* pIdentifier, const XString& text, float maxSize,
                                            uint32_t* pBound, const ZymPtr<FrontEndCallback>& pCallback,
                                            uint32_t gridIdentifier) {
  ZymPtr<VolumeGridItem> pCell = VolumeGridItem::Create(pIdentifier, text, maxSize, pBound, this);
  if (!pCell) return nullptr;
  pCell->SetCallbackOnLeft(pCallback);
  pCell->SetCallbackOnRight(pCallback);
  AddItem(pCell.Get(), gridIdentifier, kAppend);
  return pCell.Get();
}

// Empties the list and resets both indices before the child windows go, so that nothing reaches a
// removed cell through the grid's plain pointers.
void GridList::ClearItems() {
  m_Items.clear();
  m_uCurrent = kNoItem;
  m_uMarked = kNotMarked;
  ClearChildren();
  // The frame, scroll bar and graphic root are tasks and graphics of the
  // grid, not child windows, and stay.
  m_uDirty |= kDirtyItems;
}

BaseGridItem* GridList::GetItemByID(uint32_t identifier) const {
  for (BaseGridItem* p : m_Items)
    if (p->GetGridIdentifier() == identifier) return p;
  return nullptr;
}

BaseGridItem* GridList::GetCurrentItem() const { return GetItem(m_uCurrent); }

// Moves the focus and the cursor to a cell; an index past the end leaves no current cell. The old
// cell loses the focus before the new one gets it, and a disabled grid moves its cursor without
// giving focus.
void GridList::SetCurrentItem(uint32_t index) {
  if (index >= GetItemCount()) index = kNoItem;
  if (BaseGridItem* pOld = GetItem(m_uCurrent)) pOld->SetFocus(false);
  if (BaseGridItem* pNew = GetItem(index)) pNew->SetFocus(IsEnabled());
  // The index is stored before the calls below because all three read the current cell through it.
  m_uCurrent = index;
  OnCursorOver();
  MakeSureCurrentItemInView();
  UpdateSlider();
}

void GridList::SetCurrentItemByID(uint32_t identifier) {
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    if (m_Items[i]->GetGridIdentifier() != identifier) continue;
    SetCurrentItem(i);
    return;
  }
}

void GridList::SetItemAsMarked(uint32_t index) {
  // An index out of range is ignored, so the existing mark stays; only ClearItems resets it.
  if (index == m_uMarked || index >= GetItemCount()) return;
  if (BaseGridItem* pOld = GetItem(m_uMarked)) pOld->SetMarked(false);
  m_uMarked = index;
  m_Items[index]->SetMarked(true);
}

void GridList::EnableGrid(bool bEnable) {
  if (bEnable == IsEnabled()) return;
  if (bEnable)
    Enable();
  else
    Disable();
  // The focus given to a cell depends on the grid being enabled, so a change flags the focus of
  // each cell.
  for (BaseGridItem* p : m_Items) p->RaiseDirty(BaseGridItem::kDirtyFocus);
}

// ---- Layout and scrolling --------------------------------------------------------

uint32_t GridList::GetTotalRows() const {
  const uint32_t c = ColumnCount();
  return (GetItemCount() + c - 1) / c;
}

// Shares out what the pads leave. With a background the margins use three pads more than the gaps
// alone: width 460, 4 columns and pad 10 give (460 - 60) / 4 = 100 per cell and a step of 110.
// Without one only the 3 gaps are taken off, giving 107.5.
void GridList::ComputeCellSize() {
  const XVector2f size = GetSize();
  const float c = m_fColumns;
  const float r = m_fVisibleRows;
  if (m_bShowBackground) {
    m_fCellWidth = (size.x - (c + 2.0f) * m_fPadX) / c;
    m_fCellHeight = (size.y - (r + 2.0f) * m_fPadY) / r;
  } else {
    m_fCellWidth = (size.x - (c - 1.0f) * m_fPadX) / c;
    m_fCellHeight = (size.y - (r - 1.0f) * m_fPadY) / r;
  }
  m_fStepX = m_fCellWidth + m_fPadX;
  m_fStepY = m_fCellHeight + m_fPadY;
}

void GridList::ShowBackground(bool bShow) {
  if (bShow == m_bShowBackground) return;
  m_bShowBackground = bShow;
  if (m_pBackground) m_pBackground->SetVisibility(bShow);
  // Only the stored sizes change here. Cells receive theirs in AddItem, so choose the background
  // before adding cells.
  ComputeCellSize();
}

// Places each cell by its centre around the middle of the grid, y upwards, and squashes the rows
// cut by the top or bottom edge. For the sizes in ComputeCellSize's example the first centre is at
// -230 + 10 + 55 = -165.
void GridList::ReCalcItemPositions() {
  const XVector2f size = GetSize();
  float x0, y0;
  if (m_bShowBackground) {
    x0 = -size.x / 2.0f + m_fPadX + m_fStepX / 2.0f;
    y0 = size.y / 2.0f - m_fPadY - m_fStepY / 2.0f;
  } else {
    x0 = -size.x / 2.0f + m_fStepX / 2.0f;
    y0 = size.y / 2.0f - m_fStepY / 2.0f;
  }
  const uint32_t c = ColumnCount();
  const float t = m_fCurrentTopRow;
  const float rows = m_fVisibleRows;
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    BaseGridItem* pItem = m_Items[i];
    const float r = static_cast<float>(i / c);
    const float col = static_cast<float>(i % c);
    XVector3 at{x0 + col * m_fStepX, y0 + (t - r) * m_fStepY, 0.0f};
    // Rows wholly outside the window are hidden but still get a position.
    if (t > r + 1.0f || r >= t + rows) {
      pItem->SetVisible(false);
      pItem->SetRelativePosition(at);
      continue;
    }
    const float f = t - r;
    const float g = t + rows - r;
    // f is the share of the row above the top edge. At top row 2.3, row 2 has f = 0.3: it is drawn
    // at 0.7 of its height and moved down 0.15 of a step, which keeps its lower edge in place.
    if (f > 0.0f) {
      pItem->SetScale(XVector3{1.0f, 1.0f - f, 0.0f});
      at.y -= f * m_fStepY / 2.0f;
      pItem->SetVisible(1.0f - f > kLeastRowShare);
    } else if (g < 1.0f) {
      // g is the share still inside the bottom edge. At top row 2.3 with 4 visible rows, row 6 has
      // g = 0.3 and moves up 0.35 of a step, which keeps its upper edge in place.
      pItem->SetScale(XVector3{1.0f, g, 0.0f});
      at.y += (1.0f - g) * m_fStepY / 2.0f;
      pItem->SetVisible(g > kLeastRowShare);
    } else {
      pItem->SetScale(XVector3{1.0f, 1.0f, 0.0f});
      pItem->SetVisible(true);
    }
    pItem->SetRelativePosition(at);
  }
}

// Scrolls no farther than needed. It compares with the target, not the animated row, so quick
// moves during a scroll add up correctly. With 4 visible rows and target 0, moving to row 4 gives
// 5 >= 4 and a new target of 4 - 3 = 1.
void GridList::MakeSureCurrentItemInView() {
  if (!GetCurrentItem()) return;
  if (m_fColumns * m_fVisibleRows > static_cast<float>(GetItemCount())) {
    SetTopRow(0.0f);
    return;
  }
  const float r = static_cast<float>(m_uCurrent / ColumnCount());
  if (m_fTargetTopRow > r)
    SetTopRow(r);
  else if (r + 1.0f >= m_fTargetTopRow + m_fVisibleRows)
    SetTopRow(r - (m_fVisibleRows - 1.0f));
}

void GridList::MakeSureCurrentItemInViewInMiddle() {
  if (!GetCurrentItem()) return;
  if (m_fColumns * m_fVisibleRows > static_cast<float>(GetItemCount())) {
    SetTopRow(0.0f);
    return;
  }
  const uint32_t r = m_uCurrent / ColumnCount();
  const uint32_t h = static_cast<uint32_t>(m_fVisibleRows / 2.0f);
  // The rows are unsigned, so the comparison prevents a wrap below zero. With 5 visible rows h is
  // 2, and row 7 asks for top row 5; SetTopRow limits the result near the end of the list.
  SetTopRow(r >= h ? static_cast<float>(r - h) : 0.0f);
}

// Skips the animation. The current row is put 0.001 beside the target instead of on it, because
// LogicUpdate lays the cells out for a scroll only while the two differ; its next run snaps the
// rest and does so. The gap is too small to trigger the hold-off.
void GridList::MakeCurrentTopEqualTargetTop() {
  if (m_fCurrentTopRow == m_fTargetTopRow) return;
  m_fCurrentTopRow = m_fTargetTopRow < 0.001f ? 0.001f : m_fTargetTopRow - 0.001f;
}

// The position is relative to the graphic root. A side of -1 stands for the left edge, 1 for the
// right and 0 for the middle, with the offset added.
XVector3 GridList::ScrollBarPosition() const {
  const float w = const_cast<GridList*>(this)->GetSize().x;
  return XVector3{m_vScrollBarOffset.x + w / 2.0f * m_fScrollBarSide, m_vScrollBarOffset.y, m_vScrollBarOffset.z};
}

void GridList::UpdateSlider() {
  const uint32_t rows = GetTotalRows();
  const bool bScroll = m_fVisibleRows < static_cast<float>(rows);
  // The bar is made on first need, so every later use has to allow for it being null.
  if (!m_pScrollBar) {
    m_pScrollBar = MenuBox::Create(MenuBox::kBoxType_ScrollBar);
    if (!m_pScrollBar) return;
    m_pScrollBar->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pScrollBar.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pGraphicRoot) m_pScrollBar->AttachToGraphic(m_pGraphicRoot.Get());
    m_pScrollBar->SetPosition(ScrollBarPosition());
    m_pScrollBar->SetSize(kScrollBarWidth, GetSize().y);
  }
  // The track shows only while there is something to scroll: a grid that
  // shows all its rows drew an empty bar beside (or across) its cells.
  m_pScrollBar->SetVisibility(IsVisible() && bScroll);
  if (bScroll && GetCurrentItem()) {
    if (!m_bDragging) {
      const float r = static_cast<float>(m_uCurrent / ColumnCount());
      // The first row maps to 0 and the last to 1: row 3 of 10 gives 3 / 9. During a drag
      // OnMouseDragged sets the ball instead.
      m_pScrollBar->SetBallPosition(rows <= 1 ? 0.0f : r / static_cast<float>(rows - 1));
    }
    m_pScrollBar->ShowBall(true);
  } else {
    m_pScrollBar->ShowBall(false);
  }
}

// Can be called before the bar exists: the values are kept, and UpdateSlider uses them when it
// makes the bar.
void GridList::SetSliderPosition(const XVector3& offset, float side) {
  if (offset.x == m_vScrollBarOffset.x && offset.y == m_vScrollBarOffset.y && offset.z == m_vScrollBarOffset.z &&
      side == m_fScrollBarSide)
    return;
  m_vScrollBarOffset = offset;
  m_fScrollBarSide = side;
  if (m_pScrollBar) m_pScrollBar->SetPosition(ScrollBarPosition());
}
