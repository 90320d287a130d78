// What the window system and a touch screen hand the input devices: any
// sequence of keys, modifier changes, mouse buttons, movements and wheel
// turns, and touches with any ids and coordinates, with device updates in
// between. The devices must keep their queues and the finger table within
// their limits whatever arrives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "XInput/XInputEventTarget.h"
#include "XInput/XJoystickDeviceIPhone.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "XInput/XMouseDeviceIPhone.h"

namespace InputEventsFuzz {

namespace {

uint32_t g_calls = 0;
int Count(IXInputDevice*, const XControlDetails&) {
  ++g_calls;
  return 0;
}

struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w |= (uint32_t)Byte() << (8 * i);
    return w;
  }
  // Any float, NaN and infinities included.
  float Float() {
    uint32_t w = Word();
    float f;
    std::memcpy(&f, &w, sizeof(f));
    return f;
  }
};

void Check(bool b) {
  if (!b) std::abort();
}

}  // namespace

int TestOneInput(const uint8_t* pData, size_t size) {
  static XKeyboardDeviceIPhone* s_pKeyboard = nullptr;
  static XMouseDeviceIPhone* s_pMouse = nullptr;
  static XJoystickDeviceIPhone* s_pJoystick = nullptr;
  if (!s_pKeyboard) {
    s_pKeyboard = ZymCreate<XKeyboardDeviceIPhone>();
    s_pMouse = ZymCreate<XMouseDeviceIPhone>();
    s_pJoystick = ZymCreate<XJoystickDeviceIPhone>();
    s_pKeyboard->AddRef();
    s_pMouse->AddRef();
    s_pJoystick->AddRef();
    s_pKeyboard->Initialize(0);
    s_pMouse->Initialize(1);
    s_pJoystick->Initialize(2);
    s_pKeyboard->RegisterAllUpdatesCallback(&Count);
    s_pMouse->RegisterAllUpdatesCallback(&Count);
    s_pJoystick->RegisterAllUpdatesCallback(&Count);
  }
  bool bTaken = false;
  Reader r{pData, size};
  while (r.n) {
    switch (r.Byte() % 9) {
      case 0:
        XInputEventTarget::DispatchEvent(XInputEvent::KeyDown(r.Word()));
        break;
      case 1:
        XInputEventTarget::DispatchEvent(XInputEvent::KeyUp(r.Word()));
        break;
      case 2:
        XInputEventTarget::DispatchEvent(XInputEvent::ModifiersChanged(r.Word()));
        break;
      case 3: {
        uint16_t button = (uint16_t)(r.Byte() | (r.Byte() << 8));
        bool down = r.Byte() & 1;
        XInputEventTarget::DispatchEvent(down ? XInputEvent::MouseDown(button, r.Float(), r.Float())
                                              : XInputEvent::MouseUp(button, r.Float(), r.Float()));
        break;
      }
      case 4: {
        float x = r.Float(), y = r.Float(), dx = r.Float(), dy = r.Float();
        XInputEventTarget::DispatchEvent(XInputEvent::MouseMoved(x, y, dx, dy));
        break;
      }
      case 5:
        XInputEventTarget::DispatchEvent(XInputEvent::MouseWheel((int32_t)r.Word(), 0, 0));
        break;
      case 6: {
        // A few ids, so that fingers meet again.
        uint8_t b = r.Byte();
        uint32_t id = b & 7;
        ZymIphoneQueueTouch(id, (b >> 3) & 1, (b >> 4) & 1, r.Float(), r.Float());
        break;
      }
      case 7: {
        // Up to 255 updates, enough for fingers to go idle.
        uint32_t n = r.Byte();
        for (uint32_t i = 0; i <= n; ++i) {
          s_pKeyboard->Update(nullptr);
          s_pMouse->Update(nullptr);
          s_pJoystick->Update(nullptr);
        }
        break;
      }
      default:
        g_bZymIPhoneResetZoomFingers = true;
        break;
    }
    Check(s_pKeyboard->GetQueuedCount() <= XKeyboardDeviceIPhone::kMaxQueued);
    Check(s_pMouse->GetQueuedCount() <= XMouseDeviceIPhone::kMaxQueued);
    Check(g_touchQueueSize <= kTouchQueueMax);
    Check(g_IphoneTouchFingersRaw.m_uCount <= kTouchMaxFingers);
    bTaken = bTaken || s_pKeyboard->GetQueuedCount() != 0 || s_pMouse->GetQueuedCount() != 0 || g_touchQueueSize != 0 ||
             g_IphoneTouchFingersRaw.m_uCount != 0;
  }
  s_pKeyboard->Update(nullptr);
  s_pMouse->Update(nullptr);
  s_pJoystick->Update(nullptr);
  // Taken: a device queued an event or a finger came down.
  Fuzz::CountTaken(bTaken);
  return 0;
}

}  // namespace InputEventsFuzz

ZYM_FUZZ_TARGET(InputEvents, InputEventsFuzz::TestOneInput, nullptr);
