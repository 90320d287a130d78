/*
 * Carries one reading of the pad from the hardware to the focused window and up through its
 * parents. Presses that belong to an earlier screen or alert are masked out first, then the active
 * screen gets the input, and only then are the direction repeats worked out and the window chain
 * walked. The pad, the repeat timers and the held-back mask persist between updates, so each step
 * relies on the state the one before it left. Focus changes keep the accept-input state of whole
 * parent chains in step with the focused window.
 */
#include "frontend/FocusHelper.h"

#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "flow/PauseUtil.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/FrontendMan.h"
#include "input/RawInputTranslator.h"
#include "online/api/INetwork.h"
#include "screens/api/IScreens.h"
#include "turns/GameLogicService.h"
#include "widgets/api/IAlerts.h"

namespace {

constexpr uint32_t Bit(uint32_t button) { return 1u << button; }

// The directions' handlers, by button bit.
void CallDirection(BaseWindow* pWindow, uint32_t button) {
  switch (button) {
    case FocusHelper::kButton_Up:
      pWindow->OnUp();
      break;
    case FocusHelper::kButton_Right:
      pWindow->OnRight();
      break;
    case FocusHelper::kButton_Down:
      pWindow->OnDown();
      break;
    case FocusHelper::kButton_Left:
      pWindow->OnLeft();
      break;
    default:
      break;
  }
}

bool IsFlowInFrontEnd() {
  uint32_t state = 0;
  return GameFlowService::Instance().GetState(state) && state == GameFlow::kState_Frontend;
}

// No game logic, or the game logic still setting up.
bool IsOutsidePlay() { return GameLogicService::Instance().IsOutsidePlay(); }

// Where the same key means Select rather than Start.
bool IsMenuContextA() {
  if (IsFlowInFrontEnd() || PauseUtil::IsPaused() || IsOutsidePlay()) return true;
  // A match in play also counts as a menu while the pause menu is on screen. IsMenuContextB leaves
  // this case out, so left clicks are not hit-tested on its account.
  return g_Network->IsMatchInPlay() && g_Screens->IsPauseMenuOnScreen();
}

// Where a left click hit-tests the window.
bool IsMenuContextB() { return IsFlowInFrontEnd() || PauseUtil::IsPaused() || IsOutsidePlay(); }

}  // namespace

FocusHelper::FocusHelper() : m_Repeats{{kButton_Up, 0}, {kButton_Down, 0}, {kButton_Left, 0}, {kButton_Right, 0}} {
  m_Pad.Clear();
}

FocusHelper::~FocusHelper() = default;

void FocusHelper::FocusOn(BaseWindow* pWindow, bool) {
  // Focusing the same window again does nothing, so its parent is not notified a second time.
  if (pWindow == m_pFocusedWindow.Get()) return;
  // The old chain is switched off before the new one is switched on: ancestors shared by both
  // windows end up accepting input. The reverse order would leave them off.
  for (BaseWindow* w = m_pFocusedWindow.Get(); w; w = w->GetParent()) w->AcceptInput(false);
  m_pFocusedWindow = pWindow;
  GainFocus(pWindow);
  m_bPropagate = 1;
}

void FocusHelper::FocusOff(BaseWindow* pWindow) {
  for (BaseWindow* w = pWindow; w; w = w->GetParent()) w->AcceptInput(false);
  if (pWindow && pWindow == m_pFocusedWindow.Get()) m_pFocusedWindow = nullptr;
}

void FocusHelper::GainFocus(BaseWindow* pWindow) {
  if (!pWindow) return;
  for (BaseWindow* w = pWindow; w; w = w->GetParent()) w->AcceptInput(true);
  // Only the direct parent is told, and by then the whole chain already accepts input.
  if (BaseWindow* pParent = pWindow->GetParent()) pParent->NotifyOfNewlyFocusedChild(pWindow);
}

void FocusHelper::IgnoreChildrenOf(BaseWindow* pWindow) {
  if (pWindow) m_pLeftWindow = pWindow;
}

uint32_t FocusHelper::GetRepeatDue(uint32_t button) const {
  for (const Repeat& r : m_Repeats)
    if (r.m_uButton == button) return r.m_uDue;
  return 0;
}

void FocusHelper::ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) {
  m_Pad.GetPhysicalInput(mask, FrontendMan::kPhysicalPlayerID, nullptr);
  RouteInput(time, mask, flags);
}

FocusHelper::InputOwner FocusHelper::CurrentInputOwner() {
  InputOwner owner;
  if (FrontendMan* pManager = FrontendMan::c_pTheInstance) owner.m_uScreenChanges = pManager->GetScreenChanges();
  if (g_Alerts->IsAlertOnScreen()) {
    owner.m_bAlert = true;
    owner.m_pAlert = g_Alerts->GetAlertRoot();
  }
  return owner;
}

void FocusHelper::HoldBackEarlierPresses() {
  const InputOwner owner = CurrentInputOwner();
  // The alert's root is part of the comparison, so one alert replacing another counts as a change
  // even when the screen stays the same.
  if (!(owner == m_InputOwner)) {
    // A button down, or just let go, when the screen (or the question) on
    // show changed was pressed for the one before: its release, and the
    // rest of its press, must not act on this one.
    m_uHeldBack |= m_Pad.m_uHeld | m_Pad.m_uReleased;
    m_InputOwner = owner;
  }
  if (m_uHeldBack == 0) return;
  // Copied before the masking below, because the last step needs to know what is really down. With
  // Cross (0x800) held back and still down, the pad loses the bit but the mask keeps it. In the
  // update where it is let go, the release is removed too, and then the mask drops to 0.
  const uint32_t held = m_Pad.m_uHeld;
  m_Pad.m_uHeld &= ~m_uHeldBack;
  m_Pad.m_uPressed &= ~m_uHeldBack;
  m_Pad.m_uReleased &= ~m_uHeldBack;
  m_Pad.m_uLatched &= ~m_uHeldBack;
  // Once let go the button is the player's again.
  m_uHeldBack &= held;
}

void FocusHelper::RouteInput(uint32_t time, uint32_t mask, uint32_t flags) {
  HoldBackEarlierPresses();
  FrontendMan* pManager = FrontendMan::c_pTheInstance;
  if (pManager && pManager->GetActiveScreen()) pManager->GetActiveScreen()->ProcessInput(time, mask, flags);

  // Read after the active screen has had the input, so a change already under way by then stops
  // the event handlers. Raw calls and repeats still go out.
  const bool bHandlers = !(pManager && pManager->IsChanging());
  const bool bMenuA = IsMenuContextA();
  const bool bMenuB = IsMenuContextB();
  const bool bPointerMoved = m_Pad.m_nMouseDX != 0 || m_Pad.m_nMouseDY != 0;
  // The repeats are decided once for the update, so that every window of
  // the chain hears the same ones whatever its handlers do to the chain.
  const uint32_t repeats = StepRepeats(RawInputTranslator::GetInputTime());

  // The counted pointer keeps the window referenced while its handlers run, even if one of them
  // moves the focus. The walk then goes on from this window's parent, not from the newly focused
  // window.
  ZymPtr<BaseWindow> w(m_pFocusedWindow.Get());
  while (w) {
    RouteToWindow(w.Get(), repeats, bHandlers, bMenuA, bMenuB, bPointerMoved);
    if (!m_bPropagate || !w->GetParent()) break;
    w = w->GetParent();
  }
  // Cleared only after the walk, so that each window visited sees the same wheel state.
  m_bWheelUp = 0;
  m_bWheelDown = 0;
}

uint32_t FocusHelper::StepRepeats(uint32_t inputTime) {
  uint32_t due = 0;
  for (Repeat& r : m_Repeats) {
    if (!(m_Pad.m_uHeld & Bit(r.m_uButton))) {
      r.m_uDue = 0;
    } else if (r.m_uDue == 0) {
      // The first update that sees the direction held only starts the timer; the initial move
      // comes from the pressed bit in RouteToWindow.
      r.m_uDue = DueAfter(inputTime);
    } else if ((int32_t)(inputTime - r.m_uDue) > 0) {
      due |= Bit(r.m_uButton);
      r.m_uDue = DueAfter(inputTime);
    }
  }
  return due;
}

uint32_t FocusHelper::DueAfter(uint32_t inputTime) {
  // 0 marks an idle entry; a due time that wraps onto it waits a
  // millisecond more.
  const uint32_t due = inputTime + kRepeatDelay;
  // For example, 0xFFFFFF06 + 250 wraps to 0 and becomes 1.
  return due != 0 ? due : 1;
}

void FocusHelper::RouteToWindow(BaseWindow* pWindow, uint32_t repeats, bool bHandlers, bool bMenuA, bool bMenuB,
                                bool bPointerMoved) {
  const uint32_t held = m_Pad.m_uHeld;
  const uint32_t released = m_Pad.m_uReleased;
  const uint32_t pressed = m_Pad.m_uPressed;

  for (uint32_t i = 0; i < kNumRawButtons; ++i) {
    if (held & Bit(i)) pWindow->ButtonDown(i);
    if (released & Bit(i)) pWindow->ButtonUp(i);
    if (repeats & Bit(i)) CallDirection(pWindow, i);
  }
  if (!bHandlers) return;

  // Without a translator the pad's own mouse coordinates serve for the hit tests.
  const XVector3 pointer = RawInputTranslator::GetInstance()
                               ? RawInputTranslator::GetInstance()->GetMouseLocation()
                               : XVector3{(float)m_Pad.m_nMouseX, (float)m_Pad.m_nMouseY, 0.0f};
  // At most one branch runs per window, and button releases other than the mouse's come before
  // presses: Cross released in the same update as Up is pressed gives OnCross, not OnUp.
  if (released & Bit(kButton_Circle)) {
    pWindow->OnCircle();
  } else if (released & Bit(kButton_Square)) {
    pWindow->OnSquare();
  } else if (released & Bit(kButton_Cross)) {
    pWindow->OnCross();
  } else if (released & Bit(kButton_Select)) {
    if (bMenuA)
      pWindow->OnSelect();
    else
      pWindow->OnStart();
  } else if (released & Bit(kButton_Start)) {
    if (bMenuA)
      pWindow->OnStart();
    else
      pWindow->OnSelect();
  } else if (released & Bit(kButton_Triangle)) {
    pWindow->OnTriangle();
  } else if (released & Bit(kButton_LeftTrigger)) {
    pWindow->OnLeftTrigger();
  } else if (released & Bit(kButton_RightTrigger)) {
    pWindow->OnRightTrigger();
  } else if (pressed & Bit(kButton_Up)) {
    pWindow->OnUp();
  } else if (pressed & Bit(kButton_Down)) {
    pWindow->OnDown();
  } else if (pressed & Bit(kButton_Left)) {
    pWindow->OnLeft();
  } else if (pressed & Bit(kButton_Right)) {
    pWindow->OnRight();
  } else if (pressed & Bit(kButton_Cross)) {
    // Cross is reported twice, here when it goes down and through OnCross when it is let go.
    pWindow->OnCrossDown();
  } else if (released & Bit(kButton_LMB)) {
    // In a menu, a click outside this window still uses up the branch, so nothing further down is
    // tried for it; a parent reached by the walk makes its own hit test.
    if (!bMenuB || pWindow->IsUnder(pointer)) pWindow->OnLMB();
  } else if (released & Bit(kButton_RMB)) {
    pWindow->OnRMB();
  } else if (m_bWheelUp) {
    pWindow->OnMouseWheelUp();
  } else if (m_bWheelDown) {
    pWindow->OnMouseWheelDown();
  } else if (bPointerMoved) {
    // A drag comes in addition to the move, and before it: both handlers run on the same window.
    if ((held & Bit(kButton_LMB)) && bMenuB && pWindow->IsUnder(pointer)) pWindow->OnMouseDragged();
    pWindow->OnMouseMoved();
  }
}
