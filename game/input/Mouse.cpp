#include "input/Mouse.h"

#include <cmath>

#include "XApp/Message.h"
#include "base/PlobsVAZUnit.h"
#include "input/InputHooks.h"
#include "input/RawInputTranslator.h"

ZYM_DEFINE_CLASS_FULL(Mouse, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x8B21E6D0, 0x47C3,
                      0x4A95, 0xBD18, 0x03F7C9E25A61);
ZYM_INTERFACE_MAP(Mouse, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

namespace {

BaseWindow* FirstChild(BaseWindow* p) { return g_InputHooks.GetFirstChild ? g_InputHooks.GetFirstChild(p) : nullptr; }
BaseWindow* NextSibling(BaseWindow* p) {
  return g_InputHooks.GetNextSibling ? g_InputHooks.GetNextSibling(p) : nullptr;
}
BaseWindow* Parent(BaseWindow* p) { return g_InputHooks.GetParent ? g_InputHooks.GetParent(p) : nullptr; }
bool IsModal(BaseWindow* p) { return g_InputHooks.IsModal && g_InputHooks.IsModal(p); }
BaseWindow* Focused() { return g_InputHooks.GetFocusedWindow ? g_InputHooks.GetFocusedWindow() : nullptr; }

}  // namespace

ZRESULT Mouse::HandleMessage(const Message* pMessage) {
  if (!pMessage) return ZYM_E_POINTER;
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      Initialize();
      return ZYM_OK;
    case kMsgTaskDeath:
      CleanUp();
      return Service::HandleMessage(pMessage);
    default:
      return Service::HandleMessage(pMessage);
  }
}

BaseWindow* Mouse::FindWindowUnder(const XVector3& point, BaseWindow* pWindow) {
  if (!pWindow) return nullptr;
  for (BaseWindow* pChild = FirstChild(pWindow); pChild; pChild = NextSibling(pChild)) {
    if (BaseWindow* pFound = FindWindowUnder(point, pChild)) return pFound;
  }
  const bool bSelectable = g_InputHooks.IsSelectable && g_InputHooks.IsSelectable(pWindow);
  if (bSelectable && g_InputHooks.IsUnder && g_InputHooks.IsUnder(pWindow, point)) return pWindow;
  return nullptr;
}

int32_t Mouse::LogicUpdate(uint32_t time) {
  Service::LogicUpdate(time);

  RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  uint32_t state = 0;
  const bool bFrontend = g_InputHooks.HasFrontendMan && g_InputHooks.HasFrontendMan();
  const bool bGameFlow = g_InputHooks.GetGameFlowState && g_InputHooks.GetGameFlowState(state);
  if (!bFrontend || !pTranslator || !bGameFlow || state == kState_LoadingFrontend || state == kState_LoadingGame)
    return 16;

  const XVector3 p = pTranslator->GetMouseLocation();

  BaseWindow* pRoot = nullptr;
  if (g_InputHooks.IsAlertOnScreen && g_InputHooks.IsAlertOnScreen() && g_InputHooks.GetAlertRoot)
    pRoot = g_InputHooks.GetAlertRoot();
  else if (g_InputHooks.HasActiveScreen && g_InputHooks.HasActiveScreen() && g_InputHooks.GetActiveScreenRoot)
    pRoot = g_InputHooks.GetActiveScreenRoot();

  if (pRoot) {
    // The outermost modal window on the focus path holds the pointer.
    for (BaseWindow* w = Focused(); w; w = Parent(w))
      if (IsModal(w)) pRoot = w;

    bool bMoved = std::fabs(p.x - m_LastPosition.x) > kMoveThreshold ||
                  std::fabs(p.y - m_LastPosition.y) > kMoveThreshold ||
                  std::fabs(p.z - m_LastPosition.z) > kMoveThreshold;
    if (!bMoved) bMoved = g_InputHooks.IsMouseDirty && g_InputHooks.IsMouseDirty();

    if (bMoved) {
      BaseWindow* w = FindWindowUnder(p, pRoot);
      BaseWindow* f = Focused();
      if (w == f) {
        if (f && !(g_InputHooks.HasCursorOver && g_InputHooks.HasCursorOver(f))) {
          if (g_InputHooks.OnCursorOut) g_InputHooks.OnCursorOut(f);
          if (g_InputHooks.OnCursorOver) g_InputHooks.OnCursorOver(f);
        }
      } else if (w) {
        if (f && g_InputHooks.OnCursorOut) g_InputHooks.OnCursorOut(f);
        if (g_InputHooks.OnCursorOver) g_InputHooks.OnCursorOver(w);
        if (Focused() != f && g_InputHooks.PlayFrontendSound) g_InputHooks.PlayFrontendSound(kCursorSound);
      }
    }
  }
  m_LastPosition = p;

  if (g_InputHooks.IsShowMouseLocation && g_InputHooks.IsShowMouseLocation()) {
    if (g_InputHooks.ClearDebugLines) g_InputHooks.ClearDebugLines();
    if (g_InputHooks.DrawDebugLine) {
      g_InputHooks.DrawDebugLine(kCrossScene, XVector3{p.x - 10.0f, p.y, p.z}, XVector3{p.x + 10.0f, p.y, p.z}, 255,
                                 255, 0, true);
      g_InputHooks.DrawDebugLine(kCrossScene, XVector3{p.x, p.y - 10.0f, p.z}, XVector3{p.x, p.y + 10.0f, p.z}, 255,
                                 255, 0, true);
    }
  }
  return 16;
}
