// Shared pieces of the input unit's tests: starting the units once per
// program, a callback that records every device event it is given, feeding
// window events, and clearing the process-wide touch state.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XApp/IXInputDevice.h"
#include "XBase/ZymPtr.h"
#include "XInput/XInputEventTarget.h"

namespace inputtest {

// Hands the application and input units' classes to the class manager and
// initialises the engine, once per program. The names of the classes
// XInputStartup registered, in order.
void StartInputUnit();
const std::vector<std::string>& InputStartupClassNames();

// One event a device passed to a callback.
struct Event {
  IXInputDevice* device;
  XControlDetails details;
};
// Every event given to RecordEvent, in order.
extern std::vector<Event> g_events;
int RecordEvent(IXInputDevice* pDevice, const XControlDetails& details);
// A second recording callback (its events go to the same list).
int RecordEventToo(IXInputDevice* pDevice, const XControlDetails& details);

// The recorded events as text: "key 12 down mods 0x200", "button 1 down",
// "diff 0 3", "axis 14 2.5", "jbutton 3 down".
std::vector<std::string> EventTexts();

// Hands one window event to the application's event target.
inline uint32_t Feed(const XInputEvent& e) { return XInputEventTarget::DispatchEvent(e); }

// Empties the touch queue and the finger table and puts the gesture state
// back to its initial values.
void ResetTouchState();

// Standard output of a block, taken.
class Stdout {
 public:
  Stdout() { testing::internal::CaptureStdout(); }
  ~Stdout() {
    if (!m_taken) testing::internal::GetCapturedStdout();
  }
  std::string Take() {
    m_taken = true;
    return testing::internal::GetCapturedStdout();
  }

 private:
  bool m_taken = false;
};

}  // namespace inputtest
