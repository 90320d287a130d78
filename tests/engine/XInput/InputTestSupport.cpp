/*
 * Starts the engine once for the whole test program, records device events and turns them into
 * text, and resets the touch globals. StartInputUnit has to run before a test creates engine
 * objects; it also notes which classes the input unit registered. Devices call RecordEvent, which
 * appends to the shared g_events, and EventTexts reads that list without emptying it. The list and
 * the touch globals outlive a single test, so tests clear them between runs.
 */
#include "InputTestSupport.h"

#include <cstdio>

#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClass.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XInput/XInputUnit.h"
#include "XInput/XJoystickDeviceIPhone.h"

namespace inputtest {

namespace {
std::vector<std::string> g_startupNames;
}

// Each entry keeps a plain device pointer that holds no reference, so it must not be followed once
// the device is gone.
std::vector<Event> g_events;

void StartInputUnit() {
  static bool s_started = false;
  if (s_started) return;
  // Set before the work is done, so a failed start is not tried again by later tests.
  s_started = true;
  // In the engine's start-up order.
  XAppStartup();
  XBaseStartup();
  // Marks the head of the list before the input unit adds its classes; the loop below stops here
  // and so collects only the new ones.
  ZymClass* pBefore = ZymClassManager::GetFirstClass();
  XInputStartup();
  // The new-class list is pushed at its front: last registered first.
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext())
    g_startupNames.insert(g_startupNames.begin(), c->GetName());
  Stdout quiet;
  ZRESULT r = ZymInitialize(0);
  // As the application does at its start.
  if (r >= 0) ZymClassManager::InitAllClasses();
  std::string text = quiet.Take();
  ASSERT_EQ(r, ZYM_OK) << text;
}

const std::vector<std::string>& InputStartupClassNames() { return g_startupNames; }

int RecordEvent(IXInputDevice* pDevice, const XControlDetails& details) {
  g_events.push_back(Event{pDevice, details});
  return 0;
}

// Having its own address lets a test register and unregister it separately from RecordEvent.
int RecordEventToo(IXInputDevice* pDevice, const XControlDetails& details) { return RecordEvent(pDevice, details); }

std::vector<std::string> EventTexts() {
  std::vector<std::string> out;
  for (const Event& e : g_events) {
    const XControlDetails& d = e.details;
    char b[128];
    // Folds both kinds into one case label; the labels stay distinct as long as control types are
    // below 10.
    switch (d.m_uControllerType * 10 + d.m_uControlType) {
      case kControllerType_Keyboard * 10 + kControlType_Button:
        std::snprintf(b, sizeof(b), "key %u %s mods 0x%x", d.m_uControlIndex, d.m_bPressed ? "down" : "up", d.m_uExtra);
        break;
      case kControllerType_Mouse * 10 + kControlType_Button:
        std::snprintf(b, sizeof(b), "button %u %s", d.m_uControlIndex, d.m_bPressed ? "down" : "up");
        break;
      case kControllerType_Mouse * 10 + kControlType_Difference:
        std::snprintf(b, sizeof(b), "diff %u %d", d.m_uControlIndex, d.m_nDelta);
        break;
      case kControllerType_Joystick * 10 + kControlType_Axis:
        std::snprintf(b, sizeof(b), "axis %u %g", d.m_uControlIndex, d.m_fValue);
        break;
      case kControllerType_Joystick * 10 + kControlType_Button:
        std::snprintf(b, sizeof(b), "jbutton %u %s", d.m_uControlIndex, d.m_bPressed ? "down" : "up");
        break;
      default:
        std::snprintf(b, sizeof(b), "other %u/%u/%u", d.m_uControllerType, d.m_uControlType, d.m_uControlIndex);
    }
    out.push_back(b);
  }
  return out;
}

void ResetTouchState() {
  // Only the count is reset; the queued entries themselves are not touched.
  g_touchQueueSize = 0;
  g_IphoneTouchFingersRaw = XTouchFingerTable{};
  g_FingersTouching = 0;
  g_pSingleFinger = nullptr;
  g_pDualFingers[0] = g_pDualFingers[1] = nullptr;
  g_bBothDualFingersReleased = true;
  g_u2ndSingleFingerReleasedCnt = 0;
  g_bPoweringUpHack = false;
  g_bZymIPhoneResetZoomFingers = false;
  g_IphoneTouch5FingersCheat = false;
  g_uTouchTickMonitor = 0;
  g_uTouchTickMonitorSecs = 0;
  g_uNumUpDownsPerTickMonitor = 0;
}

}  // namespace inputtest
