/*
 * Builds input events and delivers them to installed handlers. One list, shared by all targets,
 * holds an entry for each pair of handler and event type; dispatch walks it in installation order
 * and calls the entries whose class and kind both match. The user data pointer is passed back to
 * the handler and is also the key for removal.
 */
#include "XInput/XInputEventTarget.h"

#include "XApp/XtlVector.h"

namespace {

struct InstalledHandler {
  XInputEventHandler m_pHandler;
  XInputEventType m_Type;
  void* m_pUserData;
};

xtl::vector<InstalledHandler>& Handlers() {
  // Created on first use, so handlers can be installed even while other static objects are being
  // constructed.
  static xtl::vector<InstalledHandler> s_handlers;
  return s_handlers;
}

}  // namespace

XInputEvent XInputEvent::Key(uint32_t kind, uint32_t keyCode) {
  XInputEvent e;
  e.m_uClass = kEventClassKeyboard;
  e.m_uKind = kind;
  // In each of these builders m_uParams names the fields that were filled in, so it must change
  // together with them.
  e.m_uParams = kParamKeyCode;
  e.m_uKeyCode = keyCode;
  return e;
}

XInputEvent XInputEvent::ModifiersChanged(uint32_t modifiers) {
  XInputEvent e;
  e.m_uClass = kEventClassKeyboard;
  e.m_uKind = kEventRawKeyModifiersChanged;
  e.m_uParams = kParamKeyModifiers;
  e.m_uModifiers = modifiers;
  return e;
}

XInputEvent XInputEvent::Button(uint32_t kind, uint16_t button, float x, float y) {
  XInputEvent e;
  e.m_uClass = kEventClassMouse;
  e.m_uKind = kind;
  e.m_uParams = kParamMouseButton | kParamMouseLocation;
  e.m_nMouseButton = button;
  e.m_fX = x;
  e.m_fY = y;
  return e;
}

XInputEvent XInputEvent::Move(uint32_t kind, float x, float y, float dx, float dy) {
  XInputEvent e;
  e.m_uClass = kEventClassMouse;
  e.m_uKind = kind;
  e.m_uParams = kParamMouseLocation | kParamMouseDelta;
  e.m_fX = x;
  e.m_fY = y;
  e.m_fDeltaX = dx;
  e.m_fDeltaY = dy;
  return e;
}

XInputEvent XInputEvent::MouseWheel(int32_t delta, float x, float y) {
  XInputEvent e;
  e.m_uClass = kEventClassMouse;
  e.m_uKind = kEventMouseWheelMoved;
  e.m_uParams = kParamMouseWheelDelta | kParamMouseLocation;
  e.m_nWheelDelta = delta;
  e.m_fX = x;
  e.m_fY = y;
  return e;
}

ZRESULT XInputEventTarget::InstallEventHandler(XInputEventHandler pHandler, uint32_t count,
                                               const XInputEventType* pTypes, void* pUserData) {
  // A null type list is accepted when count is 0, and then nothing is installed.
  if (!pHandler || (count && !pTypes)) return ZYM_E_POINTER;
  // Duplicates are not filtered: a handler installed twice for one type is called twice per event.
  for (uint32_t i = 0; i < count; ++i) Handlers().push_back(InstalledHandler{pHandler, pTypes[i], pUserData});
  return ZYM_OK;
}

uint32_t XInputEventTarget::RemoveEventHandlers(void* pUserData) {
  xtl::vector<InstalledHandler>& handlers = Handlers();
  uint32_t removed = 0;
  for (uint32_t i = 0; i < handlers.size();) {
    // Only the user data is compared, so passing null removes every handler installed with null.
    if (handlers[i].m_pUserData == pUserData) {
      // The next entry slides into position i, so i stays put. Removing A from A, B, A erases at
      // 0, steps over B, erases at 1 and returns 2.
      handlers.erase(handlers.begin() + i);
      ++removed;
    } else {
      ++i;
    }
  }
  return removed;
}

uint32_t XInputEventTarget::DispatchEvent(const XInputEvent& event) {
  xtl::vector<InstalledHandler>& handlers = Handlers();
  uint32_t called = 0;
  // By index: a handler may install or remove handlers.
  for (uint32_t i = 0; i < handlers.size(); ++i) {
    // A copy, because a handler that installs another can make the list reallocate and leave a
    // reference dangling.
    const InstalledHandler h = handlers[i];
    if (h.m_Type.m_uClass != event.m_uClass || h.m_Type.m_uKind != event.m_uKind) continue;
    h.m_pHandler(event, h.m_pUserData);
    ++called;
  }
  return called;
}

uint32_t XInputEventTarget::GetHandlerCount() { return Handlers().size(); }
