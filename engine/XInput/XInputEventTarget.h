// XInputEventTarget: the application's event target for keyboard and mouse
// input. Devices install handlers on it for the event classes and kinds they
// want, each with the device as user data; the window's event pump hands it
// every keyboard and mouse event of the window system (DispatchEvent), and it
// calls the handlers installed for the event's class and kind, in the order
// they were installed. Game thread only: handlers run inside the pump.
//
// The pump makes the events from the window system's as follows (platform
// event -> XInputEvent builder):
//   KeyDown -> KeyDown, KeyRepeat -> KeyRepeat, KeyUp -> KeyUp,
//   ModifiersChanged -> ModifiersChanged (the new Carbon modifier word),
//   MouseDown, MouseUp -> MouseDown, MouseUp (Carbon button number, first 1),
//   MouseMoved, MouseDragged -> MouseMoved, MouseDragged (window location
//   and movement), MouseWheel -> MouseWheel (the wheel delta).
#pragma once

#include "XBase/ZymBase.h"

// A four-character event code.
constexpr uint32_t ZymFourCharCode(char a, char b, char c, char d) {
  return ((uint32_t)(uint8_t)a << 24) | ((uint32_t)(uint8_t)b << 16) | ((uint32_t)(uint8_t)c << 8) | (uint8_t)d;
}

// Event classes.
enum : uint32_t {
  kEventClassKeyboard = ZymFourCharCode('k', 'e', 'y', 'b'),
  kEventClassMouse = ZymFourCharCode('m', 'o', 'u', 's'),
};
// Kinds of keyboard event.
enum : uint32_t {
  kEventRawKeyDown = 1,
  kEventRawKeyRepeat = 2,
  kEventRawKeyUp = 3,
  kEventRawKeyModifiersChanged = 4,
};
// Kinds of mouse event.
enum : uint32_t {
  kEventMouseDown = 1,
  kEventMouseUp = 2,
  kEventMouseMoved = 5,
  kEventMouseDragged = 6,
  kEventMouseWheelMoved = 10,
};

// One keyboard or mouse event and the parameters it carries.
struct XInputEvent {
  // Parameters present in the event.
  enum : uint32_t {
    kParamKeyCode = 0x01,          // 'kcod'
    kParamKeyModifiers = 0x02,     // 'kmod'
    kParamMouseButton = 0x04,      // 'mbtn'
    kParamMouseLocation = 0x08,    // 'mloc'
    kParamMouseDelta = 0x10,       // 'mdta'
    kParamMouseWheelDelta = 0x20,  // 'mwdl'
  };

  uint32_t m_uClass = 0;
  uint32_t m_uKind = 0;
  uint32_t m_uParams = 0;
  uint32_t m_uKeyCode = 0;      // Mac virtual key code
  uint32_t m_uModifiers = 0;    // Carbon modifier word
  uint16_t m_nMouseButton = 0;  // Carbon button number, first button 1
  float m_fX = 0.0f;            // mouse location in window coordinates
  float m_fY = 0.0f;
  float m_fDeltaX = 0.0f;  // mouse movement
  float m_fDeltaY = 0.0f;
  int32_t m_nWheelDelta = 0;

  bool Has(uint32_t param) const { return (m_uParams & param) != 0; }

  static XInputEvent KeyDown(uint32_t keyCode) { return Key(kEventRawKeyDown, keyCode); }
  static XInputEvent KeyRepeat(uint32_t keyCode) { return Key(kEventRawKeyRepeat, keyCode); }
  static XInputEvent KeyUp(uint32_t keyCode) { return Key(kEventRawKeyUp, keyCode); }
  static XInputEvent ModifiersChanged(uint32_t modifiers);
  static XInputEvent MouseDown(uint16_t button, float x, float y) { return Button(kEventMouseDown, button, x, y); }
  static XInputEvent MouseUp(uint16_t button, float x, float y) { return Button(kEventMouseUp, button, x, y); }
  static XInputEvent MouseMoved(float x, float y, float dx, float dy) { return Move(kEventMouseMoved, x, y, dx, dy); }
  static XInputEvent MouseDragged(float x, float y, float dx, float dy) {
    return Move(kEventMouseDragged, x, y, dx, dy);
  }
  static XInputEvent MouseWheel(int32_t delta, float x, float y);

 private:
  static XInputEvent Key(uint32_t kind, uint32_t keyCode);
  static XInputEvent Button(uint32_t kind, uint16_t button, float x, float y);
  static XInputEvent Move(uint32_t kind, float x, float y, float dx, float dy);
};

// An event handler; what it answers is not used.
typedef int32_t (*XInputEventHandler)(const XInputEvent& event, void* pUserData);

// A class and kind of event a handler is installed for.
struct XInputEventType {
  uint32_t m_uClass;
  uint32_t m_uKind;
};

class XInputEventTarget {
 public:
  // Installs the handler for each of the count event types.
  static ZRESULT InstallEventHandler(XInputEventHandler pHandler, uint32_t count, const XInputEventType* pTypes,
                                     void* pUserData);
  // Removes every handler installed with this user data; the number
  // removed.
  static uint32_t RemoveEventHandlers(void* pUserData);
  // Calls the handlers installed for the event's class and kind; the number
  // called.
  static uint32_t DispatchEvent(const XInputEvent& event);
  static uint32_t GetHandlerCount();
};
