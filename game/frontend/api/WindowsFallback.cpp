/*
 * Gives every window query an empty answer and drops every event. Tree walks end at once because
 * children, siblings and parents are all null, and CanAcceptInput refuses every window.
 */
#include "frontend/api/WindowsFallback.h"

namespace {
// Defined before the slot that is given it: objects in one source file are constructed in order of
// definition and destroyed in reverse, so this one outlives g_Windows.
WindowsFallback l_theWindowsFallback;
}  // namespace

GameInterfaceSlot<IWindows> g_Windows("IWindows", l_theWindowsFallback);

void WindowsFallback::SetWheelUp() {}
void WindowsFallback::SetWheelDown() {}
bool WindowsFallback::IsMouseDirty() { return false; }
void WindowsFallback::SetPointerFrame(uint32_t) {}
BaseWindow* WindowsFallback::GetActiveScreenRoot() { return nullptr; }
BaseWindow* WindowsFallback::GetFocusedWindow() { return nullptr; }
void WindowsFallback::FocusOn(BaseWindow*, bool) {}
bool WindowsFallback::CanAcceptInput(BaseWindow*) { return false; }
BaseWindow* WindowsFallback::GetFirstChild(BaseWindow*) { return nullptr; }
BaseWindow* WindowsFallback::GetNextSibling(BaseWindow*) { return nullptr; }
BaseWindow* WindowsFallback::GetParent(BaseWindow*) { return nullptr; }
bool WindowsFallback::IsSelectable(BaseWindow*) { return false; }
bool WindowsFallback::IsUnder(BaseWindow*, const XVector3&) { return false; }
bool WindowsFallback::IsModal(BaseWindow*) { return false; }
bool WindowsFallback::HasCursorOver(BaseWindow*) { return false; }
void WindowsFallback::OnCursorOut(BaseWindow*) {}
void WindowsFallback::OnCursorOver(BaseWindow*) {}
