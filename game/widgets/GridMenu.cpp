/*
 * Keeps menu items in one row-by-row list and derives positions, window size and cursor moves from
 * it. The Add methods fill the list, LogicUpdate works out the row count, and GraphicUpdate
 * measures with it, places the items and moves the pointer mesh and decorator. An arrow key goes
 * to Press, which repeats Step and moves m_uCursor; the next GraphicUpdate brings the pointer
 * along. The list holds bare pointers beside the window's child tree, so the two have to be
 * emptied together, as in ClearItems. The pointer is a task of its own, made in SetPointerResource
 * and dropped in ReleasePointer.
 */
#include "widgets/GridMenu.h"

#include <algorithm>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "frontend/FrontEndService.h"
#include "tasks/TaskMan.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/MeshMenuItem.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(GridMenu, XEntityClass, BaseWindow, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6A41C3DB, 0x3B74,
                      0x4D15, 0x8E2F, 0x47A9B06C15D3);
ZYM_INTERFACE_MAP(GridMenu, ZYM_INTERFACE(IXSerializable));

const char* const GridMenu::kTweakNames[kNumTweaks] = {
    "CellExtTopLeft", "CellExtTopRight", "CellExtBottomLeft", "CellExtBottomRight", "CellExtTop",
    "CellExtBottom",  "CellIntTopLeft",  "CellIntTopRight",   "CellIntBottomLeft",  "CellIntBottomRight",
    "CellIntTop",     "CellIntBottom",   "CellLeft",          "CellRight",          "CellCentre",
    "ScrollBarTop",   "ScrollBarBottom", "ScrollBarMiddle",   "ScrollBarSlide",     "ArrowDown",
    "ArrowUp"};

Rect GridMenu::c_Tweaks[kNumTweaks] = {};

namespace {

// The items a menu reserves room for at first.
constexpr size_t kGridMenuCapacity = 4;
// The front-end sound of a cursor move.
constexpr uint32_t kGridMenuMoveSound = 1;

}  // namespace

GridMenu::GridMenu() { m_Items.reserve(kGridMenuCapacity); }

GridMenu::~GridMenu() { ReleasePointer(false); }

ZymPtr<GridMenu> GridMenu::Create(const char* pIdentifier, const char* pPointerResource, const XVector3& position,
                                  TextJustificationEnum justification, unsigned char rows, unsigned char columns,
                                  unsigned char layer, BaseWindow* pParent) {
  if (!pParent) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridMenu: %s has no parent window and is not made\n",
                                         pIdentifier ? pIdentifier : "(no identifier)");
    return nullptr;
  }
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GridMenu);
  ZymPtr<GridMenu> pMenu(pObject ? ZymFromPrimaryInterface<GridMenu>(pObject.Get()) : nullptr);
  if (!pMenu) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridMenu: the class cannot be made\n");
    return nullptr;
  }
  pMenu->m_strPointerResource = pPointerResource ? pPointerResource : "";
  pMenu->SetRelativePosition(position);
  pMenu->SetIdentifier(pIdentifier ? pIdentifier : "");
  pMenu->m_eJustification = justification;
  pMenu->m_uRows = rows;
  pMenu->SetColumns(columns);
  pMenu->SetLayer(layer);
  pParent->AddChildWindow(pMenu.Get());
  return pMenu;
}

void GridMenu::LoadTweaks() {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser) return;
  const int32_t file = ParserMan::GetFileID("Theme.txt");
  if (file < 0) {
    g_PlobsVAZ_LogContext.Error().PrintF("Grid menus keep their rectangles: Theme.txt is unknown\n");
    return;
  }
  // The keys are bound to their slots first, because ParseFile is what fills them. Both early
  // returns above leave c_Tweaks as it was.
  for (uint32_t i = 0; i < kNumTweaks; ++i) pParser->SetTokenRect(kTweakNames[i], &c_Tweaks[i], 1);
  pParser->ParseFile(file);
}

// ---- Task and window operations ---------------------------------------------

int32_t GridMenu::LogicUpdate(uint32_t time) {
  BaseWindow::LogicUpdate(time);
  // Replaces whatever SetRows stored, so a row count set by hand lasts until the next logic
  // update. The clamp keeps 256 rows from being stored as 0 in the byte.
  m_uRows = static_cast<unsigned char>(std::min<uint32_t>(RowCount(), 255));
  return 16;
}

uint32_t GridMenu::RowCount() const {
  const uint32_t c = m_uColumns;
  // Rounds up: 5 items in 3 columns give (5 + 2) / 3 = 2 rows, and an empty menu counts as 1.
  // Relies on SetColumns keeping the divisor above 0.
  return std::max<uint32_t>(1, (GetItemCount() + c - 1) / c);
}

int32_t GridMenu::GraphicUpdate(uint32_t time) {
  BaseWindow::GraphicUpdate(time);
  if (m_Items.empty()) return 0;
  const float h = GetTotalSize();
  const float w = GetWidth();
  BaseWindow::SetSize(XVector2f{w, h + m_fPadY});
  // Rows start at the left edge of a window centred on x = 0. Two items 20 wide with pad x 5 make
  // w = 45, so x starts at -22.5 and the item centres are -12.5 and 12.5.
  float x = -w / 2.0f;
  float y = h / 2.0f - m_fPadY;
  float m = 0.0f;
  const bool bVisible = IsVisible();
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    BaseMenuItem* pItem = m_Items[i];
    if (i > 0 && i % m_uColumns == 0) {
      y -= 2.0f * m + m_fPadY;
      x = -w / 2.0f;
      m = 0.0f;
    }
    // y is the top edge of the row. An image item with size.y 20 has item size 40 and is placed at
    // y - 10; its sprite is centred 10 lower still and spans y to y - 40.
    pItem->SetRelativePosition(XVector3{x + pItem->GetWidth() / 2.0f, y - pItem->GetItemSize() / 4.0f, 0.0f});
    pItem->SetVisible(bVisible);
    const XVector2f size = pItem->GetSize();
    if (size.y > m)
      m = size.y;
    else
      m = std::max(m, size.x);
    x += 2.0f * size.x + m_fPadX;
  }
  BaseMenuItem* pCurrent = GetItem(m_uCursor);
  if (m_pPointer && pCurrent && m_pPointer->m_pMesh) {
    XMeshInstance* pInstance = m_pPointer->m_pMesh.Get();
    const bool bOver = pCurrent->HasCursorOver();
    pInstance->SetVisibility(bOver);
    if (bOver) {
      XVector3 at = pCurrent->GraphicAbsolutePosition();
      at.z = kPointerDepth;
      // ImageMenuItem draws its sprite half of size.y below its position, so the pointer drops by
      // the same amount to meet the sprite's centre.
      if (dynamic_cast<ImageMenuItem*>(pCurrent)) at.y -= pCurrent->GetSize().y / 2.0f;
      pInstance->SetPosition(at, true);
    }
  }
  m_Decorator.SetSize(GetSize());
  m_Decorator.SetPosition(GraphicAbsolutePosition());
  return 0;
}

int32_t GridMenu::GetUpdateType() { return 6; }

void GridMenu::Initialize() {
  BaseWindow::Initialize();
  // With a pointer still held under the default name, SetPointerResource would return early and
  // keep the old mesh.
  ReleasePointer(true);
  SetPointerResource(kDefaultPointer);
}

void GridMenu::CleanUp() {
  // The pointer's task dies with the menu's children.
  ReleasePointer(false);
  BaseWindow::CleanUp();
}

void GridMenu::OnCursorOver() {
  if (BaseWindow* pChild = GetChild(m_uCursor)) pChild->OnCursorOver();
}

BaseWindow* GridMenu::ChildWindow() const {
  const uint32_t n = GetItemCount();
  if (n == 0) return nullptr;
  // Cursor 3 of 5 tries 3, 4, 0, 1, 2. The modulo also brings a cursor past the end into range;
  // the fallback below gives null for one.
  for (uint32_t k = 0; k < n; ++k) {
    BaseMenuItem* p = m_Items[(m_uCursor + k) % n];
    if (p->IsEnabled()) return p;
  }
  return GetItem(m_uCursor);
}

void GridMenu::NotifyOfNewlyFocusedChild(BaseWindow*) {}

void GridMenu::OnUp() { Press(kUp); }
void GridMenu::OnDown() { Press(kDown); }
void GridMenu::OnLeft() { Press(kLeft); }
void GridMenu::OnRight() { Press(kRight); }

// Works out the index one move away from p and leaves the cursor to Press. Needs at least one item
// and p below the item count. The examples below use 5 items in 3 columns, rows 0 1 2 and 3 4,
// where column 2 has a gap in the last row.
uint32_t GridMenu::Step(Direction direction, uint32_t p) const {
  const uint32_t c = m_uColumns;
  const uint32_t n = GetItemCount();
  switch (direction) {
    case kUp:
      // From the top row p jumps one row past the end, and the loop climbs to the lowest row that
      // has the column: 1 becomes 7, then 4. From 2, 8 becomes 5, which is no item, then 2 again.
      if (p < c) p += c * RowCount();
      do {
        p -= c;
      } while (p >= n && p >= c);
      // A column with no item in any row keeps the cursor where it was.
      return p < n ? p : p % c;
    case kDown:
      p += c;
      // From 4, 7 is past the end and 7 % 3 goes back to 1. From 2, 5 is past the end, so the
      // cursor stays on 2.
      return p >= n ? p % c : p;
    case kLeft: {
      const uint32_t row = p / c;
      p = p == 0 ? c - 1 : p - 1;
      // A changed row means the move left the row's start, so adding c goes to the row's end: from
      // 3, 2 becomes 5, and the loop below backs up to 4, the last item there.
      if (p / c != row) p += c;
      while (p >= n && p > 0) --p;
      return p;
    }
    case kRight:
      ++p;
      // p - 1 is where the move began; rounding it down to a multiple of c gives the row's first
      // item: from 4, p is 5 and 4 / 3 * 3 = 3.
      if (p == n || p % c == 0) p = ((p - 1) / c) * c;
      return p;
  }
  return p;
}

// Repeats single moves until the cursor reaches a selectable item or its start again. Items passed
// on the way are really visited: they get their over and out calls, a move sound and a base-class
// press for the step.
void GridMenu::Press(Direction direction) {
  const uint32_t n = GetItemCount();
  const uint32_t start = m_uCursor < n ? m_uCursor : 0;
  m_bSkipping = true;
  m_uSkipStart = start;
  m_uSkipDepth = 0;
  uint32_t p = start;
  // Every item is visited at most once before the press gets back to its
  // start, so n + 1 steps always end it.
  for (uint32_t steps = 0; steps <= n; ++steps) {
    switch (direction) {
      case kUp:
        BaseWindow::OnUp();
        break;
      case kDown:
        BaseWindow::OnDown();
        break;
      case kLeft:
        BaseWindow::OnLeft();
        break;
      case kRight:
        BaseWindow::OnRight();
        break;
    }
    // Tested after the base call, so an empty menu still hands BaseWindow one press.
    if (n == 0) break;
    const uint32_t next = Step(direction, p);
    BaseMenuItem* pOld = GetItem(p);
    BaseMenuItem* pNew = GetItem(next);
    m_uCursor = next;
    if (pNew && pOld != pNew) {
      if (pOld) pOld->OnCursorOut();
      pNew->OnCursorOver();
      FrontEndService::Instance().PlaySound(kGridMenuMoveSound);
    }
    p = next;
    ++m_uSkipDepth;
    // Coming back to the start ends the press even when that item is not selectable, so the cursor
    // can come to rest on it.
    if (p == start || !pNew || pNew->IsSelectable()) break;
  }
  m_bSkipping = false;
}

// ---- Items ----------------------------------------------------------------------

TextMenuItem* GridMenu::AddTextItem(const char* pIdentifier, const char* pTextKey, float size,
                                    const ZymPtr<FrontEndCallback>& pCallback, float secondSize) {
  ZymPtr<TextMenuItem> p =
      TextMenuItem::Create(pIdentifier, pTextKey, m_eJustification, size, secondSize, 1.0f, GetLayer(), this);
  if (!p) return nullptr;
  p->SetCallbackOnCross(pCallback);
  p->SetCallbackOnLMB(pCallback);
  // The list keeps a bare pointer and p's reference ends on return, so the parent's child tree has
  // to keep the item alive.
  m_Items.push_back(p.Get());
  return p.Get();
}

OptionMenuItem* GridMenu::AddOptionItem(const char* pIdentifier, const char* pLabelKey, const char** ppOptions,
                                        unsigned count, float size, unsigned* pValue, float width,
                                        const ZymPtr<FrontEndCallback>& pSelect,
                                        const ZymPtr<FrontEndCallback>& pChange, float thirdSize) {
  // The clamp is written into the caller's own variable: with 3 options a 7 becomes 2, even if
  // Create then fails. With no options the value is left alone.
  if (pValue && count > 0 && *pValue > count - 1) *pValue = count - 1;
  ZymPtr<OptionMenuItem> p = OptionMenuItem::Create(pIdentifier, pLabelKey, size, ppOptions, count, pValue, width,
                                                    GetLayer(), this, thirdSize);
  if (!p) return nullptr;
  p->SetCallbackOnCross(pSelect);
  p->SetCallbackOnLMB(pSelect);
  p->SetCallbackOnLeft(pChange);
  p->SetCallbackOnRight(pChange);
  m_Items.push_back(p.Get());
  return p.Get();
}

ImageMenuItem* GridMenu::AddImageItem(const char* pIdentifier, const char* pName,
                                      const ZymPtr<XSpriteSetInstance>& pSprites, unsigned first, unsigned second,
                                      const XVector2f& size, const ZymPtr<FrontEndCallback>& pCallback) {
  ZymPtr<ImageMenuItem> p = ImageMenuItem::Create(pIdentifier, pName, pSprites, first, second, size,
                                                  XVector3{0.0f, 0.0f, 0.0f}, GetLayer(), this);
  if (!p) return nullptr;
  p->SetCallbackOnCross(pCallback);
  p->SetCallbackOnLMB(pCallback);
  m_Items.push_back(p.Get());
  return p.Get();
}

MeshMenuItem* GridMenu::AddMeshItem(const char* pIdentifier, const char* pName, const ZymPtr<XMeshInstance>& pMesh,
                                    const XVector2f& size, float scale, const ZymPtr<FrontEndCallback>& pSelect,
                                    const ZymPtr<FrontEndCallback>& pChange, bool bFlag) {
  ZymPtr<MeshMenuItem> p = MeshMenuItem::Create(pIdentifier, pName, size, XVector2f{scale, scale}, pMesh, this, bFlag);
  if (!p) return nullptr;
  p->SetCallbackOnCross(pSelect);
  p->SetCallbackOnLMB(pSelect);
  p->SetCallbackOnLeft(pChange);
  p->SetCallbackOnRight(pChange);
  m_Items.push_back(p.Get());
  return p.Get();
}

void GridMenu::ClearItems() {
  // The cursor and list are reset before the children go, so no bare pointer to a removed item
  // stays behind.
  m_uCursor = 0;
  m_Items.clear();
  ClearChildren();
}

// ---- Cursor, layout and look ---------------------------------------------------

void GridMenu::SetCursor(uint32_t index) {
  if (index >= GetItemCount()) return;
  m_uCursor = index;
  m_Items[index]->OnCursorOver();
}

void GridMenu::SetHighlight(BaseMenuItem* pItem) {
  for (uint32_t i = 0; i < GetItemCount(); ++i) {
    if (m_Items[i] != pItem) continue;
    m_uCursor = i;
    pItem->OnCursorOver();
  }
}

void GridMenu::SetPadding(const XVector2f& padding) {
  m_fPadX = padding.x;
  m_fPadY = padding.y;
}

void GridMenu::SetBackground(uint32_t style) {
  uint32_t type = WindowDecorator::kType_None;
  int32_t count = 1;
  if (style == 1) {
    type = WindowDecorator::kType_List;
  } else if (style == 2) {
    type = WindowDecorator::kType_StackedList;
    // The decorator takes the row count as it stands now, and GraphicUpdate later refreshes only
    // its size and position. After the rows change, call this again once LogicUpdate has updated
    // m_uRows.
    count = m_uRows;
  }
  m_Decorator.Init(type, GraphicAbsolutePosition(), GetSize(), GetLayer(), count);
}

void GridMenu::ReleasePointer(bool bKillTask) {
  if (!m_pPointer) return;
  m_pPointer->DestroyMesh();
  if (bKillTask) {
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->KillChild(this, m_pPointer.Get());
  }
  m_pPointer = nullptr;
}

void GridMenu::SetPointerResource(const char* pName) {
  if (!pName) {
    ReleasePointer(true);
    return;
  }
  // An equal name alone is not enough to return: Create, a null name and a failed creation can
  // leave a stored name without a pointer.
  if (m_pPointer && m_strPointerResource == pName) return;
  m_strPointerResource = pName;
  ReleasePointer(true);
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
  m_pPointer = pObject ? ZymPtr<BaseMesh>(ZymFromPrimaryInterface<BaseMesh>(pObject.Get())) : nullptr;
  if (!m_pPointer) {
    g_PlobsVAZ_LogContext.Error().PrintF("GridMenu: %s gets no pointer\n", GetIdentifier().c_str());
    return;
  }
  m_pPointer->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
    pTaskMan->AddChild(this, m_pPointer.Get());
    pTaskMan->m_bTreeChanged = 1;
  }
  m_pPointer->InitialiseMesh(pName);
  // The mesh takes the layer number after the menu's. The cast turns 256 into 0, so a menu with a
  // pointer belongs on layer 254 or lower.
  m_pPointer->CreateMesh(static_cast<unsigned char>(GetLayer() + 1));
  ResetPointer();
}

void GridMenu::ResetPointer() {
  if (!m_pPointer) return;
  if (XMeshInstance* pInstance = m_pPointer->m_pMesh.Get()) {
    pInstance->SetVisibility(false);
    pInstance->SetScale(XVector3{m_vPointerScale.x, m_vPointerScale.y, 1.0f}, true);
  }
  m_pPointer->StopAnim(false);
  // Without a name, or with one the mesh does not know, the animation stopped above stays stopped.
  if (m_strPointerLoopAnim.IsEmpty()) return;
  const int32_t anim = m_pPointer->GetAnimID(m_strPointerLoopAnim.c_str());
  if (anim >= 0) m_pPointer->PlayAnim(static_cast<uint32_t>(anim), 1.0f, true, false, 0.0f, false);
}

void GridMenu::SetPointerScale(const XVector2f& scale) {
  // Kept even without a mesh, so ResetPointer can apply it to the next one.
  m_vPointerScale = scale;
  if (m_pPointer && m_pPointer->m_pMesh) m_pPointer->m_pMesh->SetScale(XVector3{scale.x, scale.y, 1.0f}, true);
}

void GridMenu::SetPointerLoopAnimName(const char* pName) {
  m_strPointerLoopAnim = pName ? pName : "";
  ResetPointer();
}

void GridMenu::SetColumns(unsigned char columns) {
  // The layout, the moves and the row count divide by the column count.
  if (columns < 1) {
    g_PlobsVAZ_LogContext.Warning().PrintF("GridMenu: %s given no columns, uses 1\n", GetIdentifier().c_str());
    columns = 1;
  }
  m_uColumns = columns;
}

float GridMenu::GetWidth() {
  float widest = 0.0f;
  for (uint32_t first = 0; first < GetItemCount(); first += m_uColumns) {
    float sum = 0.0f;
    const uint32_t end = std::min<uint32_t>(first + m_uColumns, GetItemCount());
    for (uint32_t i = first; i < end; ++i) {
      // Leading items of zero width bring no gap: widths 0, 20, 20 with pad x 5 give 45.
      if (i > first && sum != 0.0f) sum += m_fPadX;
      sum += m_Items[i]->GetWidth();
    }
    widest = std::max(widest, sum);
  }
  BaseWindow::SetSize(XVector2f{widest, GetSize().y});
  return widest;
}

float GridMenu::GetTotalSize() {
  // SetRows accepts 0, and a step of 0 would keep the loop from ever advancing.
  const uint32_t group = std::max<uint32_t>(1, m_uRows);
  float tallest = 0.0f;
  for (uint32_t first = 0; first < GetItemCount(); first += group) {
    float sum = 0.0f;
    const uint32_t end = std::min<uint32_t>(first + group, GetItemCount());
    // Each item brings one pad y and the window height gets one more: two items of 40 in one group
    // with pad 5 return 90 and set 95.
    for (uint32_t i = first; i < end; ++i) sum += m_Items[i]->GetItemSize() + m_fPadY;
    tallest = std::max(tallest, sum);
  }
  BaseWindow::SetSize(XVector2f{GetSize().x, tallest + m_fPadY});
  return tallest;
}
