/*
 * Keeps a tree of front-end windows, tests points against them and turns their input events into
 * queued callbacks. Children sit without gaps in the first m_uChildCount places of m_pChildren,
 * and each points back through m_pParent; AddChildWindow and TakeOutAt change that list, and
 * CleanUp cuts the links of a dying window. An event runs from its handler through QueueSlot to
 * the slot in m_Impl, while cursor changes first go to the FocusHelper of FrontendMan. Searches by
 * cursor or identifier walk down the tree; visibility and resource lookups walk up it. Adding a
 * window initialises it, so its own children and sounds must be set afterwards.
 */
#include "frontend/BaseWindow.h"

#include <cstdarg>
#include <cstring>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XRender/IXRenderManager.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "frontend/FocusHelper.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "input/RawInputTranslator.h"
#include "tasks/TaskMan.h"

ZYM_DEFINE_CLASS_FULL(BaseWindow, XEntityClass, BaseEntity, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x3B7E52D1, 0x9A40,
                      0x4C6E, 0xB1F2, 0x6D08A4C3E917);
ZYM_INTERFACE_MAP(BaseWindow, ZYM_INTERFACE(IXSerializable));

namespace {

// Where UpdateBackButton puts the back button.
const XVector3 kvBackButtonPlace = {-190.0f, -86.0f, 0.0f};
// The scene layer of the debug outlines.
constexpr unsigned char kOutlineLayer = 39;
// Joins the texts of the counted SetDefButtonText.
const char* const kButtonTextGap = "    ";

}  // namespace

BaseWindow::BaseWindow() { SetSnapshotMask(0); }

BaseWindow::~BaseWindow() = default;

// ---- Task operations -------------------------------------------------------

void BaseWindow::Initialize() {
  BaseEntity::Initialize();
  // Forgets the children without killing them or clearing their parent link, so this must run
  // while the window still has none.
  for (BaseWindow*& pChild : m_pChildren) pChild = nullptr;
  m_uChildCount = 0;
  m_uButtonsHeld = 0;
  m_nCrossSound = 6;
  m_nCircleSound = 2;
}

int32_t BaseWindow::LogicUpdate(uint32_t) { return 16; }

int32_t BaseWindow::GraphicUpdate(uint32_t time) {
  if (g_bShowMenuOutline) {
    std::array<XVector3, 4> corners = GetCorners();
    // Without a translator the test point stays at the origin, so a window covering the origin is
    // drawn as if the mouse were over it.
    XVector3 mouse = XVector3::Zero;
    if (RawInputTranslator* pTranslator = RawInputTranslator::GetInstance()) mouse = pTranslator->GetMouseLocation();
    unsigned char red = 255, green = 0, blue = 0;
    // Red means the mouse is elsewhere, green that it is over a selectable window, and cyan (0,
    // 255, 255) that it is over one that cannot be selected.
    if (IsUnder(mouse)) {
      red = 0;
      green = 255;
      blue = IsSelectable() ? 0 : 255;
    }
    if (IXRenderManager* pRender = ZymGetRenderManager()) {
      // The modulo closes the rectangle: at i = 3 the line runs from corner 3 back to corner (3 +
      // 1) % 4 = 0.
      for (size_t i = 0; i < corners.size(); ++i)
        pRender->DrawDebugLine(kOutlineLayer, corners[i], corners[(i + 1) % corners.size()], red, green, blue, false);
    }
  }
  m_uLastFrameTime = time;
  return 0;
}

int32_t BaseWindow::GetUpdateType() { return 2; }

void BaseWindow::CleanUp() {
  // Children that outlive this window must not follow a dead parent: IsVisible, pResource and
  // their own CleanUp all read m_pParent.
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->m_pParent = nullptr;
  }
  // A window killed without its parent's removal (a kill of its task alone)
  // must not stay in the parent's list once it is gone.
  if (m_pParent) {
    // After RemoveChildAt this search finds nothing, because the child has already left the list.
    for (uint32_t i = 0; i < m_pParent->m_uChildCount; ++i) {
      if (m_pParent->m_pChildren[i] == this) {
        m_pParent->TakeOutAt(i);
        break;
      }
    }
  }
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) {
    FocusHelper& focus = pMan->GetFocusHelper();
    // The parent link is still set here, even for a window already taken out of the list, so the
    // focus can move up before the base class cleans up.
    if (focus.GetFocusedWindow() == this) focus.FocusOn(m_pParent, false);
  }
  BaseEntity::CleanUp();
}

// ---- Size, corners and hit test --------------------------------------------

const XVector2f& BaseWindow::GetSize() { return m_vSize; }

void BaseWindow::SetSize(const XVector2f& size) { m_vSize = size; }

// Relies on the corner order of GetCorners and on upright edges: corners 0 and 1 bound x, corners
// 3 and 0 bound y. A window of size zero is hit only at its exact centre.
bool BaseWindow::IsUnder(const XVector3& point) {
  std::array<XVector3, 4> c = GetCorners();
  return c[0].x <= point.x && point.x <= c[1].x && c[3].y <= point.y && point.y <= c[0].y;
}

// The position is the centre and y grows upwards. A window at (10, 20) with size (40, 10) spans x
// from -10 to 30 and y from 15 to 25, so the top left corner is (-10, 25). Size comes from the
// virtual GetSize, so an override moves both the outline and the hit test.
std::array<XVector3, 4> BaseWindow::GetCorners() {
  XVector3 p = AbsolutePosition();
  XVector2f size = GetSize();
  float halfW = size.x / 2.0f;
  float halfH = size.y / 2.0f;
  return {XVector3{p.x - halfW, p.y + halfH, p.z}, XVector3{p.x + halfW, p.y + halfH, p.z},
          XVector3{p.x + halfW, p.y - halfH, p.z}, XVector3{p.x - halfW, p.y - halfH, p.z}};
}

// ---- Flags -----------------------------------------------------------------

bool BaseWindow::IsSelectable() const { return m_bSelectable && IsVisible(); }

// Changes this window's own flag only. Descendants of a hidden window keep theirs and come back
// with it, unless HideTree cleared them too.
void BaseWindow::SetVisible(bool bVisible) { m_bVisible = bVisible; }

void BaseWindow::Show() { SetVisible(true); }

void BaseWindow::Hide() { SetVisible(false); }

bool BaseWindow::HasCursorOver() const { return m_bCursorOver; }

bool BaseWindow::IsUsedInScreenCalculations() { return true; }

void BaseWindow::Enable() { m_bEnabled = true; }

void BaseWindow::Disable() { m_bEnabled = false; }

// One hidden ancestor is enough to hide the window, whatever its own flag says.
bool BaseWindow::IsVisible() const {
  for (const BaseWindow* p = this; p; p = p->m_pParent) {
    if (!p->m_bVisible) return false;
  }
  return true;
}

// Disabled siblings count, since IsSelectable ignores the enabled flag. Under a hidden parent the
// answer is false, as no sibling is visible then.
bool BaseWindow::CanSelectSibling() const {
  if (!m_pParent) return false;
  for (uint32_t i = 0; i < m_pParent->m_uChildCount; ++i) {
    const BaseWindow* pSibling = m_pParent->m_pChildren[i];
    if (pSibling && pSibling != this && pSibling->IsSelectable()) return true;
  }
  return false;
}

// The mask keeps the shift within the 32 bits of the word, as a larger shift is undefined. Numbers
// 32 apart share a bit: button 33 reads bit 33 & 31 = 1, the same as button 1.
bool BaseWindow::IsButtonDown(unsigned int button) const { return (m_uButtonsHeld >> (button & 31)) & 1u; }

void BaseWindow::ReEnableWithAllChildren() {}

void BaseWindow::AddBackButton(const ZymPtr<FrontEndCallback>&) {}

void BaseWindow::SetBackButtonOffsets(int32_t first, int32_t second) {
  m_iBackButtonOffsets[0] = first;
  m_iBackButtonOffsets[1] = second;
}

void BaseWindow::SetIdentifier(const char* pIdentifier) { m_strIdentifier = XString(pIdentifier); }

// ---- Event handlers --------------------------------------------------------

bool BaseWindow::QueueSlot(FE::CallbackEnum event, bool bCondition, unsigned char sound) {
  // Held while it works: queueing may run code that replaces the slot.
  ZymPtr<FrontEndCallback> pCallback = m_Impl.GetCallbackOn(event);
  // An empty slot or a failed condition returns before the sound, so a press that does nothing is
  // also silent.
  if (!bCondition || !pCallback) return false;
  pCallback->queueUp(m_strIdentifier.c_str(), kNoIndex);
  if (sound != kSilent) FrontendMan::PlaySound(sound);
  return true;
}

void BaseWindow::OnCursorOver() {
  // The focus moves before the callback is queued. This handler does not write m_bCursorOver
  // itself; AcceptInput is the setter for that flag.
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->GetFocusHelper().FocusOn(this, false);
  QueueSlot(FE::CursorOver, true, kSilent);
}

void BaseWindow::OnCursorOut() {
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->GetFocusHelper().FocusOff(this);
  QueueSlot(FE::CursorOut, true, kSilent);
}

// The condition is this window's own enabled flag; a disabled ancestor does not count. Up, Down
// and the two cursor events pass true instead, so their callbacks still run on a disabled window.
void BaseWindow::OnSelect() { QueueSlot(FE::Select, m_bEnabled, kSilent); }
void BaseWindow::OnUp() { QueueSlot(FE::Up, true, kSilent); }
void BaseWindow::OnDown() { QueueSlot(FE::Down, true, kSilent); }
void BaseWindow::OnLeft() { QueueSlot(FE::Left, m_bEnabled, kSilent); }
void BaseWindow::OnRight() { QueueSlot(FE::Right, m_bEnabled, kSilent); }
void BaseWindow::OnSquare() { QueueSlot(FE::Square, m_bEnabled, kSilent); }
void BaseWindow::OnCircle() { QueueSlot(FE::Circle, m_bEnabled, m_nCircleSound); }
void BaseWindow::OnTriangle() { QueueSlot(FE::Triangle, m_bEnabled, kSilent); }
void BaseWindow::OnCross() { QueueSlot(FE::Cross, m_bEnabled, m_nCrossSound); }
void BaseWindow::OnStart() { QueueSlot(FE::Start, m_bEnabled, kSilent); }
void BaseWindow::OnLeftTrigger() { QueueSlot(FE::L, m_bEnabled, kSilent); }
void BaseWindow::OnRightTrigger() { QueueSlot(FE::R, m_bEnabled, kSilent); }
// A left click shares the cross sound, so SetSoundOn for Cross changes both.
void BaseWindow::OnLMB() { QueueSlot(FE::LMB, m_bEnabled, m_nCrossSound); }
void BaseWindow::OnRMB() { QueueSlot(FE::RMB, m_bEnabled, kSilent); }
void BaseWindow::OnMouseWheelUp() { QueueSlot(FE::MouseWheelUp, m_bEnabled, kSilent); }
void BaseWindow::OnMouseWheelDown() { QueueSlot(FE::MouseWheelDown, m_bEnabled, kSilent); }
void BaseWindow::OnMouseMoved() { QueueSlot(FE::MouseMoved, m_bEnabled, kSilent); }
void BaseWindow::OnMouseDragged() { QueueSlot(FE::MouseDragged, m_bEnabled, kSilent); }
void BaseWindow::OnCrossDown() {}

void BaseWindow::WindowSelected() {
  // A window without a parent never hands the cursor down, and neither does one without children.
  if (!HasChildren() || !m_pParent) return;
  if (BaseWindow* pChild = ChildWindow()) {
    // This window gives up the focus before the child takes it, so its FocusOff cannot come after
    // the child's FocusOn. When no child is visible, neither call is made and the cursor stays
    // here.
    OnCursorOut();
    pChild->OnCursorOver();
  }
}

// ---- Callback slots --------------------------------------------------------

void BaseWindow::SetCallbackOn(FE::CallbackEnum event, const ZymPtr<FrontEndCallback>& pCallback) {
  m_Impl.SetCallbackOn(event, pCallback);
}

ZymPtr<FrontEndCallback>& BaseWindow::GetCallbackOn(FE::CallbackEnum event) { return m_Impl.GetCallbackOn(event); }

void BaseWindow::SetCallbackOnCursorOver(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::CursorOver, p); }
void BaseWindow::SetCallbackOnCursorOut(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::CursorOut, p); }
void BaseWindow::SetCallbackOnSelect(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Select, p); }
void BaseWindow::SetCallbackOnUp(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Up, p); }
void BaseWindow::SetCallbackOnDown(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Down, p); }
void BaseWindow::SetCallbackOnLeft(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Left, p); }
void BaseWindow::SetCallbackOnRight(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Right, p); }
void BaseWindow::SetCallbackOnSquare(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Square, p); }
// Replaces whatever Select held, so a separate Select callback has to be set after this call. Both
// go through the virtual SetCallbackOn, which lets an override see each one.
void BaseWindow::SetCallbackOnCircle(const ZymPtr<FrontEndCallback>& p) {
  SetCallbackOn(FE::Circle, p);
  SetCallbackOn(FE::Select, p);
}
void BaseWindow::SetCallbackOnTriangle(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Triangle, p); }
// Start is overwritten in the same way: call SetCallbackOnStart afterwards to give it a callback
// of its own.
void BaseWindow::SetCallbackOnCross(const ZymPtr<FrontEndCallback>& p) {
  SetCallbackOn(FE::Cross, p);
  SetCallbackOn(FE::Start, p);
}
void BaseWindow::SetCallbackOnStart(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::Start, p); }
void BaseWindow::SetCallbackOnL(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::L, p); }
void BaseWindow::SetCallbackOnR(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::R, p); }
void BaseWindow::SetCallbackOnLMB(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::LMB, p); }
void BaseWindow::SetCallbackOnRMB(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::RMB, p); }
void BaseWindow::SetCallbackOnMouseWheelUp(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::MouseWheelUp, p); }
void BaseWindow::SetCallbackOnMouseWheelDown(const ZymPtr<FrontEndCallback>& p) {
  SetCallbackOn(FE::MouseWheelDown, p);
}
void BaseWindow::SetCallbackOnMouseMoved(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::MouseMoved, p); }
void BaseWindow::SetCallbackOnMouseDragged(const ZymPtr<FrontEndCallback>& p) { SetCallbackOn(FE::MouseDragged, p); }

// Events other than Circle and Cross are ignored. Passing kSilent mutes the event, and Initialize
// puts both sounds back to their defaults.
void BaseWindow::SetSoundOn(FE::CallbackEnum event, unsigned char sound) {
  if (event == FE::Circle) m_nCircleSound = sound;
  if (event == FE::Cross) m_nCrossSound = sound;
}

// ---- Placement and colours -------------------------------------------------

void BaseWindow::SetRelativePosition(const XVector3& position) { m_Impl.SetPosition(position); }

void BaseWindow::SetAbsolutePosition(const XVector3& position) { SetRelativePosition(position); }

void BaseWindow::SetGraphicOffset(const XVector3& offset) { m_vGraphicOffset = offset; }

void BaseWindow::SetGraphicVelocity(const XVector3& velocity) { m_vGraphicVelocity = velocity; }

void BaseWindow::SetColour(const XColor4ub& colour) { m_Colour = colour; }

void BaseWindow::SetBackColour(const XColor4ub& colour) { m_BackColour = colour; }

// The base window has no resource of its own; the walk up ends at an ancestor that overrides this,
// or with null at the root.
IXResourceInstance* BaseWindow::pResource() const { return m_pParent ? m_pParent->pResource() : nullptr; }

void BaseWindow::UpdateBackButton() {
  const char* pName = "BackButton";
  BaseWindow* pButton = nullptr;
  // Direct children are checked before any deeper window. FindChild alone would go depth first and
  // could return a "BackButton" nested in an early child ahead of a direct one later in the list.
  for (uint32_t i = 0; i < m_uChildCount && !pButton; ++i) {
    if (m_pChildren[i] && m_pChildren[i]->m_strIdentifier == pName) pButton = m_pChildren[i];
  }
  for (uint32_t i = 0; i < m_uChildCount && !pButton; ++i) {
    if (m_pChildren[i]) pButton = m_pChildren[i]->FindChild(pName);
  }
  // The place is relative to the button's own parent, which need not be this window.
  if (pButton) pButton->SetRelativePosition(kvBackButtonPlace);
}

// ---- Cursor ----------------------------------------------------------------

void BaseWindow::Deactivate() {
  // Queues the CursorOut callback whether or not the window had the cursor, so deactivating a tree
  // can queue one for each window with that slot filled.
  OnCursorOut();
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->Deactivate();
  }
}

// Searches from the end, so a recently added child normally wins, but list order is not strictly
// the order of adding once TakeOutAt has moved a child.
BaseWindow* BaseWindow::ChildWindow() const {
  for (uint32_t i = m_uChildCount; i > 0; --i) {
    BaseWindow* pChild = m_pChildren[i - 1];
    if (pChild && pChild->IsVisible()) return pChild;
  }
  return nullptr;
}

// A child that has the cursor but is hidden is passed over, and the search goes on below it.
BaseWindow* BaseWindow::pCurrentCursor() const {
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    BaseWindow* pChild = m_pChildren[i];
    if (!pChild) continue;
    if (pChild->HasCursorOver() && pChild->IsVisible()) return pChild;
    if (BaseWindow* pFound = pChild->pCurrentCursor()) return pFound;
  }
  return nullptr;
}

bool BaseWindow::IsActive() const {
  if (pCurrentCursor()) return true;
  // Asks each child's virtual IsActive, so a subclass can make its ancestors active even when no
  // cursor is found.
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i] && m_pChildren[i]->IsActive()) return true;
  }
  return false;
}

void BaseWindow::NotifyOfNewlyFocusedChild(BaseWindow*) {}

void BaseWindow::ButtonDown(unsigned int button) {
  if (IsActive()) {
    // IsActive can be true without a cursor window when a subclass overrides it, hence the second
    // test before the bit is set.
    if (BaseWindow* pCursor = pCurrentCursor()) {
      pCursor->m_uButtonsHeld |= 1u << (button & 31);
      return;
    }
  }
  // With no cursor window found, each child repeats the search below itself; a leaf has nothing to
  // mark and drops the press.
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->ButtonDown(button);
  }
}

void BaseWindow::ButtonUp(unsigned int button) {
  if (IsActive()) {
    if (BaseWindow* pCursor = pCurrentCursor()) {
      pCursor->m_uButtonsHeld &= ~(1u << (button & 31));
      return;
    }
  }
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->ButtonUp(button);
  }
}

// Reads the flag directly and ignores visibility, so unlike pCurrentCursor it can return a hidden
// window, or the root itself.
BaseWindow* BaseWindow::HasCursorOver(BaseWindow* pRoot) {
  if (!pRoot) return nullptr;
  if (pRoot->m_bCursorOver) return pRoot;
  for (uint32_t i = 0; i < pRoot->m_uChildCount; ++i) {
    if (BaseWindow* pFound = HasCursorOver(pRoot->m_pChildren[i])) return pFound;
  }
  return nullptr;
}

// ---- Tree ------------------------------------------------------------------

void BaseWindow::AddChildWindow(BaseWindow* pChild) {
  if (!pChild) return;
  // A refused child is left untouched: it gets no parent, no node link and no Initialize.
  if (m_uChildCount >= kMaxChildren) {
    g_Global_LogContext.Error().PrintF("Window %s holds %u child windows: %s is refused\n", m_strIdentifier.c_str(),
                                       kMaxChildren, pChild->m_strIdentifier.c_str());
    return;
  }
  // The parent link is set before Initialize, so the child's override can already use GetParent.
  // The child enters the list last and is not yet found by searches of this window while it
  // initialises.
  m_Impl.AddChild(pChild->m_Impl);
  pChild->m_pParent = this;
  pChild->Initialize();
  if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, pChild);
  m_pChildren[m_uChildCount++] = pChild;
}

bool BaseWindow::HasChildren() const { return m_uChildCount != 0; }

BaseWindow* BaseWindow::GetChild(unsigned int index) const {
  return index < m_uChildCount ? m_pChildren[index] : nullptr;
}

// The last child fills the gap, which avoids shifting but changes the order: removing index 1 from
// A, B, C, D leaves A, D, C. The index must be below m_uChildCount; with no children the
// subtraction would wrap round. When index is the last place, the self-assignment is harmless and
// the place is then cleared.
void BaseWindow::TakeOutAt(uint32_t index) {
  uint32_t last = m_uChildCount - 1;
  m_pChildren[index] = m_pChildren[last];
  m_pChildren[last] = nullptr;
  m_uChildCount = last;
}

void BaseWindow::RemoveChildAt(uint32_t index) {
  BaseWindow* pChild = m_pChildren[index];
  // Leaves the list before the kill, so the list no longer holds the child while its task is being
  // killed. The child's m_pParent stays set for the focus hand-over in CleanUp. Without a TaskMan
  // the child is only taken out.
  TakeOutAt(index);
  if (pChild && TaskMan::c_pTheInstance) TaskMan::c_pTheInstance->KillChild(this, pChild);
}

void BaseWindow::RemoveChildWindow(BaseWindow* pChild) {
  if (!pChild) return;
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i] == pChild) {
      RemoveChildAt(i);
      return;
    }
  }
}

// Looks at direct children only and removes the first match; further children with the same
// identifier stay.
void BaseWindow::RemoveChildWindow(const char* pIdentifier) {
  if (!pIdentifier) return;
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i] && m_pChildren[i]->m_strIdentifier == pIdentifier) {
      RemoveChildAt(i);
      return;
    }
  }
}

void BaseWindow::ClearChildren() {
  while (m_uChildCount > 0) RemoveChildAt(m_uChildCount - 1);
}

void BaseWindow::Close() {
  BaseWindow* pParent = m_pParent;
  if (!pParent || !pParent->HasChildren()) return;
  for (uint32_t i = 0; i < pParent->m_uChildCount; ++i) {
    if (pParent->m_pChildren[i] && pParent->m_pChildren[i]->m_strIdentifier == m_strIdentifier) {
      pParent->RemoveChildAt(i);
      return;
    }
  }
}

// Each child is compared before its own descendants, and a whole branch is searched before the
// next sibling.
BaseWindow* BaseWindow::FindChild(const char* pIdentifier) const {
  if (!pIdentifier) return nullptr;
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    BaseWindow* pChild = m_pChildren[i];
    if (!pChild) continue;
    if (pChild->m_strIdentifier == pIdentifier) return pChild;
    if (BaseWindow* pFound = pChild->FindChild(pIdentifier)) return pFound;
  }
  return nullptr;
}

// Clears every flag in the subtree, so a later Show on this window brings back only this window;
// each descendant needs its own.
void BaseWindow::HideTree() {
  SetVisible(false);
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->HideTree();
  }
}

// Only leaves count; a container's own layer is ignored. Starting from 0, a container on layer 40
// with leaves on 22 and 25 gives 25.
void BaseWindow::RaiseToLeafLayer(unsigned char& layer) const {
  if (m_uChildCount == 0) {
    if (m_nLayer > layer) layer = m_nLayer;
    return;
  }
  for (uint32_t i = 0; i < m_uChildCount; ++i) {
    if (m_pChildren[i]) m_pChildren[i]->RaiseToLeafLayer(layer);
  }
}

// A leaf overwrites the caller's value, while a container can only raise it: passing 30 gives 22
// for a leaf on layer 22, but stays 30 for a container whose leaves are on 22 and 25. Callers that
// want the plain maximum start from 0.
void BaseWindow::GetLeafLayer(unsigned char& layer) const {
  if (m_uChildCount == 0) {
    layer = m_nLayer;
    return;
  }
  RaiseToLeafLayer(layer);
}

BaseWindow* BaseWindow::AddHotArea(const char* pIdentifier, const XVector2f& position, const XVector2f& size,
                                   const ZymPtr<FrontEndCallback>& pOnSelect,
                                   const ZymPtr<FrontEndCallback>& pOnCursorOver,
                                   const ZymPtr<FrontEndCallback>& pOnCursorOut) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseWindow);
  // A failed creation yields a null pointer here and ends the call before anything is added.
  ZymPtr<BaseWindow> pArea(pObject ? ZymFromPrimaryInterface<BaseWindow>(pObject.Get()) : nullptr);
  if (!pArea) return nullptr;
  pArea->SetRelativePosition(XVector3{position.x, position.y, 0.0f});
  pArea->SetSize(size);
  pArea->SetIdentifier(pIdentifier);
  pArea->SetSelectable(true);
  AddChildWindow(pArea.Get());
  // The callbacks are set once the area has been added and initialised. pOnSelect also reaches
  // Start through SetCallbackOnCross, but the Select slot itself is left empty.
  pArea->SetCallbackOnLMB(pOnSelect);
  pArea->SetCallbackOnCross(pOnSelect);
  pArea->SetCallbackOnCursorOver(pOnCursorOver);
  pArea->SetCallbackOnCursorOut(pOnCursorOut);
  return pArea.Get();
}

// ---- Button-hint texts -----------------------------------------------------

void BaseWindow::SetDefButtonText(int count, ...) {
  // Clearing comes first, so a count of zero or less is a way to empty all four texts.
  for (XString& text : m_strButtonTexts) text = XString();
  if (count <= 0) return;
  va_list keys;
  va_start(keys, count);
  XString joined;
  for (int i = 0; i < count; ++i) {
    // The caller must pass at least count arguments, each a const char*; anything else is
    // undefined behaviour. A key with an empty text still adds its gap, as there is no fallback to
    // the key here.
    const char* pKey = va_arg(keys, const char*);
    if (i > 0) joined += kButtonTextGap;
    joined += TextMan::GetText(pKey).c_str();
  }
  va_end(keys);
  m_strButtonTexts[0] = joined;
}

void BaseWindow::SetDefButtonText(XString text) {
  m_strButtonTexts[0] = text;
  for (uint32_t i = 1; i < kNumButtonTexts; ++i) m_strButtonTexts[i] = XString();
}

void BaseWindow::SetDefButtonText(XString key, unsigned int index) {
  if (index >= kNumButtonTexts) return;
  XString text = TextMan::GetText(key.c_str());
  // Falling back to the key keeps a hint visible when no text is found, and lets callers pass
  // literal text.
  m_strButtonTexts[index] = text.IsEmpty() ? key : text;
}

XString BaseWindow::GetDefButtonText(unsigned int index) const {
  return index < kNumButtonTexts ? m_strButtonTexts[index] : XString();
}
