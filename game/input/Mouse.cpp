/*
 * Turns the pointer position kept by the input translator into cursor-over and cursor-out calls on
 * front-end windows. LogicUpdate picks the window tree to search, FindWindowUnder finds the target
 * in it, and the result is compared with the focused window to decide which calls to make. The
 * last position is the only state carried from step to step.
 */
#include "input/Mouse.h"

#include <cmath>

#include "XApp/Message.h"
#include "XRender/IXRenderManager.h"
#include "base/PlobsVAZUnit.h"
#include "core/GameOptionFlags.h"
#include "flow/api/IGameFlow.h"
#include "frontend/api/IFrontEnd.h"
#include "frontend/api/IWindows.h"
#include "input/RawInputTranslator.h"
#include "sound/api/ISoundService.h"
#include "widgets/api/IAlerts.h"

ZYM_DEFINE_CLASS_FULL(Mouse, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0x8B21E6D0, 0x47C3,
                      0x4A95, 0xBD18, 0x03F7C9E25A61);
ZYM_INTERFACE_MAP(Mouse, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

ZRESULT Mouse::HandleMessage(const Message* pMessage) {
  if (!pMessage) return ZYM_E_POINTER;
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      // The base class handles birth first and its failure skips Initialize; on death CleanUp runs
      // before the base class.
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
  // Children are searched even when the parent is not under the point or not selectable, so a
  // child reaching outside its parent is still found.
  for (BaseWindow* pChild = g_Windows->GetFirstChild(pWindow); pChild; pChild = g_Windows->GetNextSibling(pChild)) {
    if (BaseWindow* pFound = FindWindowUnder(point, pChild)) return pFound;
  }
  if (g_Windows->IsSelectable(pWindow) && g_Windows->IsUnder(pWindow, point)) return pWindow;
  return nullptr;
}

int32_t Mouse::LogicUpdate(uint32_t time) {
  Service::LogicUpdate(time);

  RawInputTranslator* pTranslator = RawInputTranslator::GetInstance();
  uint32_t state = 0;
  const bool bFrontend = g_FrontEnd->HasFrontendMan();
  const bool bGameFlow = g_Flow->GetState(state);
  // Leaving here keeps the old last position, so a pointer moved during loading counts as moved on
  // the first step afterwards.
  if (!bFrontend || !pTranslator || !bGameFlow || state == kState_LoadingFrontend || state == kState_LoadingGame)
    return 16;

  const XVector3 p = pTranslator->GetMouseLocation();

  BaseWindow* pRoot = nullptr;
  if (g_Alerts->IsAlertOnScreen())
    pRoot = g_Alerts->GetAlertRoot();
  else if (g_FrontEnd->HasActiveScreen())
    pRoot = g_Windows->GetActiveScreenRoot();

  if (pRoot) {
    // The outermost modal window on the focus path holds the pointer.
    for (BaseWindow* w = g_Windows->GetFocusedWindow(); w; w = g_Windows->GetParent(w))
      if (g_Windows->IsModal(w)) pRoot = w;

    // The translator's coordinates are whole numbers, so a step from 200 to 201 passes the 0.1
    // threshold, while a resting pointer gives 0.
    bool bMoved = std::fabs(p.x - m_LastPosition.x) > kMoveThreshold ||
                  std::fabs(p.y - m_LastPosition.y) > kMoveThreshold ||
                  std::fabs(p.z - m_LastPosition.z) > kMoveThreshold;
    if (!bMoved) bMoved = g_Windows->IsMouseDirty();

    if (bMoved) {
      BaseWindow* w = FindWindowUnder(p, pRoot);
      BaseWindow* f = g_Windows->GetFocusedWindow();
      if (w == f) {
        // Focus is already right but the window lacks the cursor-over state, so out and over are
        // sent again, without a sound.
        if (f && !g_Windows->HasCursorOver(f)) {
          g_Windows->OnCursorOut(f);
          g_Windows->OnCursorOver(f);
        }
      } else if (w) {
        if (f) g_Windows->OnCursorOut(f);
        g_Windows->OnCursorOver(w);
        // Focus is read again because OnCursorOver may leave it unchanged; the sound plays only if
        // it differs from the earlier focus.
        if (g_Windows->GetFocusedWindow() != f) g_Sound->PlayFrontendSound(kCursorSound);
      }
    }
  }
  // Stored even without a root, so movement made while no screen was up is not taken as a move
  // later.
  m_LastPosition = p;

  IXRenderManager* pRender = ZymGetRenderManager();
  if (g_bShowMouseLocation && pRender) {
    // Clearing first keeps the crosses of earlier steps from piling up.
    pRender->ClearDebugLines();
    pRender->DrawDebugLine(kCrossScene, XVector3{p.x - 10.0f, p.y, p.z}, XVector3{p.x + 10.0f, p.y, p.z}, 255, 255, 0,
                           true);
    pRender->DrawDebugLine(kCrossScene, XVector3{p.x, p.y - 10.0f, p.z}, XVector3{p.x, p.y + 10.0f, p.z}, 255, 255, 0,
                           true);
  }
  return 16;
}
