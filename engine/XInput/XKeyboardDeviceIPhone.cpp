/*
 * Collects keyboard events in a small queue and passes them to the callbacks once per update.
 * Initialize installs three handlers with the device as user data; they run when events are
 * dispatched and append presses and releases, each stamped with the current modifier word. Update
 * then hands the entries on in order and empties the queue. The modifier word is static, so it is
 * shared by all devices of this class. While an update runs, queue entries must not move, and the
 * busy flag tells Append so.
 */
#include "XInput/XKeyboardDeviceIPhone.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XString.h"
#include "XBase/XTextStream.h"
#include "XInput/XInputEventTarget.h"
#include "XInput/XInputUnit.h"

ZYM_DEFINE_CLASS(XKeyboardDeviceIPhone, XInputDevice, XInput, kCategory_Object, 0x7AD98F83, 0xE73C, 0x4FD3, 0x9162,
                 0xFD48DA2BFF03);
ZYM_INTERFACE_MAP(XKeyboardDeviceIPhone, ZYM_INTERFACE(IXInputDevice), ZYM_INTERFACE(IXTypedObject));

uint32_t XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = 0;

// Indexed by Mac virtual key code; the number at the end of a row group is the code of its first
// name. Left and right modifier keys have separate codes but share a name, such as SHIFT at 56 and
// 60.
const char* const g_keyNames[kKeyNameCount] = {
    "A",        "S",         "D",         "F",           "H",        "G",        "Z",
    "X",        "C",         "V",  // 0
    "unknown",  "B",         "Q",         "W",           "E",        "R",        "Y",
    "T",        "1",         "2",  // 10
    "3",        "4",         "6",         "5",           "+",        "9",        "7",
    "-",        "8",         "0",  // 20
    "]",        "O",         "U",         "[",           "I",        "P",        "RETURN",
    "L",        "J",         "QUOTE",  // 30
    "K",        ";",         "\\",        ",",           "/",        "N",        "M",
    ".",        "TAB",       "SPACE",  // 40
    "`",        "BACKSPACE", "unknown",   "ESC",         "unknown",  "COMMAND",  "SHIFT",
    "CAPSLOCK", "ALT",       "CTRL",  // 50
    "SHIFT",    "ALT",       "CTRL",      "FN",          "F17",      "NUMPAD .", "unknown",
    "NUMPAD *", "unknown",   "NUMPAD +",  // 60
    "unknown",  "NUM LOCK",  "VOLUME UP", "VOLUME DOWN", "MUTE",     "NUMPAD /", "NUMPAD ENTER",
    "unknown",  "NUMPAD -",  "F18",  // 70
    "F19",      "NUMPAD =",  "NUMPAD 0",  "NUMPAD 1",    "NUMPAD 2", "NUMPAD 3", "NUMPAD 4",
    "NUMPAD 5", "NUMPAD 6",  "NUMPAD 7",  // 80
    "F20",      "NUMPAD 8",  "NUMPAD 9",  "unknown",     "unknown",  "unknown",  "F5",
    "F6",       "F7",        "F3",  // 90
    "F8",       "F9",        "unknown",   "F11",         "unknown",  "F13",      "F16",
    "F14",      "unknown",   "F10",  // 100
    "unknown",  "F12",       "unknown",   "F15",         "HELP",     "HOME",     "PGUP",
    "DELETE",   "F4",        "END",                                                     // 110
    "F2",       "PGDN",      "F1",        "LEFT",        "RIGHT",    "DOWN",     "UP",  // 120
};

namespace {

// Modifier bits of the Carbon modifier word and the key codes they are
// reported as, in reporting order.
struct ModifierKey {
  uint32_t m_uBit;
  uint32_t m_uKeyCode;
};
// A word of 0x300 has the shift and command bits set and is reported as key 60, then key 55.
constexpr ModifierKey kModifierKeys[] = {
    {0x1000, 62},   // control
    {0x200, 60},    // shift
    {0x800, 61},    // option
    {0x100, 55},    // command
    {0x400, 57},    // caps lock
    {0x20000, 63},  // function
};

// Initialize picks these by index, so their order must match the handlers there. Key repeats are
// not listed: a held key is queued once, when it goes down.
const XInputEventType kKeyboardEvents[] = {
    {kEventClassKeyboard, kEventRawKeyDown},
    {kEventClassKeyboard, kEventRawKeyModifiersChanged},
    {kEventClassKeyboard, kEventRawKeyUp},
};

}  // namespace

int32_t LeapardKeyBoardEventKeyDownHandler(const XInputEvent& event, void* pUserData) {
  XKeyboardDeviceIPhone* pDevice = static_cast<XKeyboardDeviceIPhone*>(pUserData);
  // An event without a key code is queued as code 0, the code of the A key.
  uint32_t code = event.Has(XInputEvent::kParamKeyCode) ? event.m_uKeyCode : 0;
  pDevice->Append(code, 1);
  return ZYM_OK;
}

int32_t LeapardKeyBoardEventKeyUpHandler(const XInputEvent& event, void* pUserData) {
  XKeyboardDeviceIPhone* pDevice = static_cast<XKeyboardDeviceIPhone*>(pUserData);
  uint32_t code = event.Has(XInputEvent::kParamKeyCode) ? event.m_uKeyCode : 0;
  pDevice->Append(code, 0);
  return ZYM_OK;
}

int32_t LeapardKeyBoardEventModifierHandler(const XInputEvent& event, void* pUserData) {
  // The last non-zero modifier word: its keys are released when the word
  // drops to zero.
  static uint32_t c_uLastModifierPressed = 0;
  XKeyboardDeviceIPhone* pDevice = static_cast<XKeyboardDeviceIPhone*>(pUserData);
  uint32_t modifiers = event.Has(XInputEvent::kParamKeyModifiers) ? event.m_uModifiers : 0;
  // Set before the keys are appended, because Append stamps each entry with it: presses carry the
  // new word, releases carry 0.
  XKeyboardDeviceIPhone::sKeyPress::c_uModifierID = modifiers;
  if (modifiers != 0) {
    c_uLastModifierPressed = modifiers;
    for (const ModifierKey& m : kModifierKeys)
      if (modifiers & m.m_uBit) pDevice->Append(m.m_uKeyCode, 1);
  } else {
    // The word is 0 by now and no longer tells which keys were down, so the remembered one is
    // used: 0x300 followed by 0 releases keys 60 and 55.
    for (const ModifierKey& m : kModifierKeys)
      if (c_uLastModifierPressed & m.m_uBit) pDevice->Append(m.m_uKeyCode, 0);
    c_uLastModifierPressed = 0;
  }
  return ZYM_OK;
}

// Installs no handlers; key events reach the device only after Initialize.
XKeyboardDeviceIPhone::XKeyboardDeviceIPhone() : m_Queue(), m_Callbacks(kControllerType_Keyboard, "keyboard") {
  m_State.SetSizes(kKeyCount, 0, 0, 0);
}

XKeyboardDeviceIPhone::~XKeyboardDeviceIPhone() {
  // The handlers name this device; none may be called after it.
  XInputEventTarget::RemoveEventHandlers(this);
}

ZRESULT XKeyboardDeviceIPhone::Initialize(uint32_t) {
  // Installed once: a second Initialize keeps the handlers it has.
  XInputEventTarget::RemoveEventHandlers(this);
  XInputEventTarget::InstallEventHandler(&LeapardKeyBoardEventKeyDownHandler, 1, &kKeyboardEvents[0], this);
  XInputEventTarget::InstallEventHandler(&LeapardKeyBoardEventModifierHandler, 1, &kKeyboardEvents[1], this);
  XInputEventTarget::InstallEventHandler(&LeapardKeyBoardEventKeyUpHandler, 1, &kKeyboardEvents[2], this);
  std::printf("Install kb Event Handler\n");
  // Keys still waiting from before are discarded.
  m_uQueued = 0;
  m_bBusy = 0;
  for (sKeyPress& k : m_Queue) k = sKeyPress{0, 0, 0};
  return ZYM_OK;
}

// Adds a key at the end of the queue, making room if it is full. False means that the new key was
// dropped, which happens only when the queue is full during an update.
bool XKeyboardDeviceIPhone::Append(uint32_t keyCode, uint32_t down) {
  if (m_uQueued >= kMaxQueued) {
    // While the update passes the queue on, entries must stay where they
    // are: the new key is dropped.
    if (m_bBusy) {
      g_XInput_LogContext.Warning() << "Keyboard queue full, key dropped.\n";
      return false;
    }
    // A burst drops the oldest key press, never a release, so no key is
    // left held down; only a queue of releases loses its oldest one.
    uint32_t drop = 0;
    // Finds the oldest press. If the queue holds a release, then a press, then more entries, index
    // 1 is dropped; with no press at all, drop stays 0.
    for (uint32_t i = 0; i < m_uQueued; ++i) {
      if (m_Queue[i].m_uDown != 0) {
        drop = i;
        break;
      }
    }
    // Moves the later entries down by one, which keeps the rest in the order they were typed.
    for (uint32_t i = drop + 1; i < m_uQueued; ++i) m_Queue[i - 1] = m_Queue[i];
    --m_uQueued;
    g_XInput_LogContext.Warning() << "Keyboard queue full, oldest key dropped.\n";
  }
  m_Queue[m_uQueued++] = sKeyPress{keyCode, down, sKeyPress::c_uModifierID};
  return true;
}

ZRESULT XKeyboardDeviceIPhone::Update(IXDeviceState** ppState) {
  // Everything runs on the game thread: the queue is never being emptied
  // when an update starts.
  ZYM_ASSERT(m_bBusy == 0);
  // Keeps Append from shifting entries under the loop index below. As a full queue then refuses
  // new keys, the loop ends after at most kMaxQueued entries, even if callbacks keep adding some.
  m_bBusy = 1;
  // By count: keys queued by a callback are passed on in this update.
  for (uint32_t i = 0; i < m_uQueued; ++i) {
    // The key code serves as the control index, and the modifiers are those stored when the key
    // was queued, not the ones held now.
    XControlDetails d = MakeControlDetails(kControllerType_Keyboard, kControlType_Button, m_uDeviceIndex,
                                           m_Queue[i].m_uKeyCode, m_Queue[i].m_uModifiers);
    d.m_bPressed = m_Queue[i].m_uDown != 0 ? 1 : 0;
    m_Callbacks.CallAllUpdates(this, d);
  }
  // Emptied after the loop, so that keys appended by callbacks are counted in before the queue
  // starts over.
  m_uQueued = 0;
  m_bBusy = 0;
  // No state is handed out: callers get a null pointer with ZYM_OK and must take key changes from
  // the callbacks.
  if (ppState) *ppState = nullptr;
  return ZYM_OK;
}

ZRESULT XKeyboardDeviceIPhone::RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Register(pCallback, details);
}

ZRESULT XKeyboardDeviceIPhone::UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Unregister(pCallback, details);
}

ZRESULT XKeyboardDeviceIPhone::RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.RegisterAllUpdates(pCallback);
}

ZRESULT XKeyboardDeviceIPhone::UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.UnregisterAllUpdates(pCallback);
}

// An index beyond the table gives "unknown" and still returns ZYM_OK.
ZRESULT XKeyboardDeviceIPhone::GetControlName(ControlTypeEnum, uint32_t index, XString& name) {
  name = index < kKeyNameCount ? g_keyNames[index] : "unknown";
  return ZYM_OK;
}

// From here on the functions return ZYM_OK without acting, and a name or data passed in is left
// unchanged.
ZRESULT XKeyboardDeviceIPhone::GetDeviceName(XString&) { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::SetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::GetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::SetRumble(uint8_t, uint8_t) { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::StopRumble() { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::PauseRumble() { return ZYM_OK; }
ZRESULT XKeyboardDeviceIPhone::ResumeRumble() { return ZYM_OK; }
