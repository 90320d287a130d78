/*
 * Keeps the key maps and runs the capture that changes a binding. SwallowInput edits just the
 * pending map, and ApplyPendingControlChanges copies it whole over the live one, so the pending
 * map has to be loaded from the live one before editing starts. A capture is state shared by the
 * items: SelectCallback registers the item with g_Input and sets the waiting flags, SwallowInput
 * turns a message into a record and swaps duplicates, and FinishCapture starts the countdown that
 * OnParentScreenTick runs down. Live messages go through ControlMappingInfoFromMsg and
 * ControlMappingsMatch, which use the same record form.
 */
#include "profile/ControlMappingItem.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "XApp/IXInputDeviceManager.h"
#include "XApp/InputService.h"
#include "XApp/JoystickAxisMessage.h"
#include "XApp/JoystickButtonMessage.h"
#include "XApp/JoystickPovMessage.h"
#include "XApp/KeyboardMessage.h"
#include "XInput/XKeyboardDeviceIPhone.h"
#include "frontend/api/IFrontEnd.h"
#include "input/api/IInputService.h"
#include "screens/api/IScreens.h"

namespace {

typedef ControlMappingItem CMI;
typedef ControlMappingItem::SControlMappingInfo Info;

// Unused fields stay 0, because ControlMappingsMatch takes a stored direction of 0 as agreeing
// with anything.
constexpr Info Key(int32_t code) { return {CMI::kDevice_Keyboard, CMI::kControl_Button, code, 0, 0, 0}; }
constexpr Info Button(int32_t button) { return {CMI::kDevice_Joystick, CMI::kControl_Button, button, 0, 0, 0}; }
constexpr Info Axis(int32_t axis, int32_t direction) {
  return {CMI::kDevice_Joystick, CMI::kControl_Axis, axis, direction, 0, 0};
}

// The joystick set, the same in the defaults and in the PC bindings.
constexpr Info kJoystickDefaults[CMI::kNumActions] = {
    Button(0),  Button(1),   Button(2),  Button(3),   Button(6),  Axis(0, -1), Axis(0, 1), Axis(1, -1),
    Axis(1, 1), Axis(3, -1), Axis(3, 1), Axis(4, -1), Axis(4, 1), Button(5),   Button(4),
};

// Mac virtual key codes of the game and front-end keyboard sets.
constexpr int32_t kGameKeys[CMI::kNumActions] = {49, 36, 51, 15, 53, 123, 124, 126, 125, 86, 88, 91, 84, 24, 27};
constexpr int32_t kFrontendKeys[CMI::kNumActions] = {36, 87, 49, 15, 53, 123, 124, 126, 125, 86, 88, 91, 84, 63, 117};

// PC keyboard scan codes (set 1, extended keys with 128 added).
constexpr int32_t kPCGameKeys[CMI::kNumActions] = {57, 28, 14, 19, 1, 203, 205, 200, 208, 75, 77, 72, 80, 210, 211};
constexpr int32_t kPCFrontendKeys[CMI::kNumActions] = {28, 76, 57, 19, 1, 203, 205, 200, 208, 75, 77, 72, 80, 210, 211};

// Carbon modifier bits, and the key codes a held modifier stands for while a
// binding is captured, tested in this order.
struct ModifierKey {
  uint32_t m_uBit;
  int32_t m_nCode;
};
// The first bit found wins, so the order matters: modifiers 0x1200 (Control and Shift) give 62,
// not 60.
constexpr ModifierKey kModifierKeys[] = {
    {0x1000, 62},   // Control
    {0x200, 60},    // Shift
    {0x800, 61},    // Option
    {0x100, 55},    // Command
    {0x400, 57},    // Caps Lock
    {0x20000, 63},  // Fn
};

// F1 to F12 and End belong to the system and cannot be bound.
constexpr int32_t kReservedCodes[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 119};

bool IsReserved(int32_t code) {
  for (int32_t r : kReservedCodes)
    if (r == code) return true;
  return false;
}

void FillUnbound(CMI::KeyMap& map) {
  for (auto& set : map)
    for (auto& info : set) info = CMI::kUnbound;
}

// Static storage starts as zeros, and a zero record reads as keyboard button 0, a real binding.
// The unbound record therefore has to be written explicitly.
struct UnboundInit {
  UnboundInit() {
    FillUnbound(CMI::s_ControlMappingInfo);
    FillUnbound(CMI::c_DummyControlChanges);
  }
};

void SetPCDefaults(CMI::KeyMap& map) {
  for (uint32_t a = 0; a < CMI::kNumActions; ++a) {
    map[CMI::kSet_GameKeyboard][a] = Key(kPCGameKeys[a]);
    map[CMI::kSet_FrontendKeyboard][a] = Key(kPCFrontendKeys[a]);
    map[CMI::kSet_Joystick][a] = kJoystickDefaults[a];
  }
}

struct PCInit {
  PCInit() { SetPCDefaults(CMI::s_ControlMappingInfoPC); }
};

// KeyMap is an array type and cannot be assigned; its records hold just integers, so a byte copy
// of the whole map is enough.
void CopyMap(CMI::KeyMap& to, const CMI::KeyMap& from) { std::memcpy(to, from, sizeof(CMI::KeyMap)); }

void RefreshDisplays() { g_Screens->UpdateMappingDisplays(); }

XString Localised(const char* pKey) { return g_FrontEnd->GetText(pKey); }

// The name of the control as the input device manager gives it; without an
// input service, the keyboard's key-name table (the joystick gives none).
XString ControlName(const Info& info) {
  XString name;
  InputService* pService = InputService::c_pTheInstance;
  IXInputDeviceManager* pManager = pService ? pService->GetInputDeviceManager() : nullptr;
  if (pManager) {
    // The record's device and control numbers are cast straight to the manager's enums, so the
    // kDevice and kControl values must stay equal to theirs.
    pManager->GetControlName((ControllerTypeEnum)info.m_nDevice, 0, (ControlTypeEnum)info.m_nControl,
                             (uint32_t)info.m_nIndex, name);
  } else if (info.m_nDevice == CMI::kDevice_Keyboard && info.m_nControl == CMI::kControl_Button) {
    // As an unsigned number a negative index becomes huge, so the single comparison below rejects
    // both ends: -1 turns into 4294967295 and gives "unknown".
    uint32_t code = (uint32_t)info.m_nIndex;
    name = code < kKeyNameCount ? g_keyNames[code] : "unknown";
  }
  return name;
}

// trunc(v) as a 32-bit integer; values out of range saturate and NaN gives
// 0, so that no driver value makes the conversion undefined.
int32_t Trunc(double v) {
  // NaN is the one value not equal to itself. It has to be caught first, since both range tests
  // below are false for it.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int32_t)v;
}

// The hat record of an angle in radians: the components as signed bytes and
// the whole degrees. False for a centred hat (negative angle).
bool HatFromAngle(float angle, Info& info) {
  if (angle == -1.0f) return false;
  info.m_nDevice = CMI::kDevice_Joystick;
  info.m_nControl = CMI::kControl_Hat;
  info.m_nIndex = 0;
  // Up (0) gives 0 and -127, right (pi/2) gives 127 and 0, and halfway between (pi/4) gives 89 and
  // -89. Truncation also drops the tiny remainder that sine and cosine leave at right angles, so a
  // straight hat has one component of exactly 0, which the diagonal tests depend on.
  info.m_nDirection = (int8_t)Trunc(std::sin(angle) * 127.0f);
  info.m_nDirection2 = (int8_t)Trunc(std::cos(angle) * -127.0f);
  info.m_nAngle = Trunc((double)angle * 180.0 / 3.1415926535);
  return true;
}

}  // namespace

// In key map order, so an entry must move together with its action. LookUp's 0xF01, for example,
// has the 0xF0 bits clear and bit 0 set: axis 1 driven to -127.
const uint32_t ControlMappingItem::uMappedActions[kNumActions] = {11, 10,    12,    9,     15,    6, 4, 3,
                                                                  5,  0xF00, 0xFF0, 0xF01, 0xFF1, 7, 8};

const char* const ControlMappingItem::c_LabelTextKeys[kNumActions] = {
    "FEText.ControlShootActivate", "FEText.ControlClubPanal", "FEText.ControlUtilPanal", "FEText.ControlRequestReplay",
    "FEText.ControlPause",         "FEText.ControlMoveLeft",  "FEText.ControlMoveRight", "FEText.ControlMoveUp",
    "FEText.ControlMoveDown",      "FEText.ControlLookLeft",  "FEText.ControlLookRight", "FEText.ControlLookUp",
    "FEText.ControlLookDown",      "FEText.ControlZoomIn",    "FEText.ControlZoomOut",
};

ControlMappingItem::KeyMap ControlMappingItem::s_ControlMappingInfo;
ControlMappingItem::KeyMap ControlMappingItem::c_DummyControlChanges;
ControlMappingItem::KeyMap ControlMappingItem::s_ControlMappingInfoPC;
XString ControlMappingItem::s_strFullMapping[kNumActions];

const XString& ControlMappingItem::FullMappingString(uint32_t action) {
  // The result is a reference, so the empty string for a bad action needs static storage to
  // outlive the call.
  static const XString s_None;
  return action < kNumActions ? s_strFullMapping[action] : s_None;
}
bool ControlMappingItem::c_bAwaitingNewMapping = false;
uint32_t ControlMappingItem::c_uPostChangeWaitTick = 0;

namespace {
// After the key maps' definitions, so that their start values are set once
// they exist.
UnboundInit l_UnboundInit;
PCInit l_PCInit;
}  // namespace

// ---- The key maps

void ControlMappingItem::SetMappingInfoDefaults(KeyMap& map) {
  for (uint32_t a = 0; a < kNumActions; ++a) {
    map[kSet_GameKeyboard][a] = Key(kGameKeys[a]);
    map[kSet_FrontendKeyboard][a] = Key(kFrontendKeys[a]);
    map[kSet_Joystick][a] = kJoystickDefaults[a];
  }
}

void ControlMappingItem::InitializeControlMap() { SetMappingInfoDefaults(s_ControlMappingInfo); }

// The live bindings stay as they are until ApplyPendingControlChanges, so a reset can still be
// dropped by reloading the pending map.
void ControlMappingItem::ResetToDefaultMappings() {
  SetMappingInfoDefaults(c_DummyControlChanges);
  RefreshDisplays();
}

void ControlMappingItem::PrepareControlMappingDummy() { CopyMap(c_DummyControlChanges, s_ControlMappingInfo); }

void ControlMappingItem::InitializeDummyControlMap() {
  CopyMap(c_DummyControlChanges, s_ControlMappingInfo);
  RefreshDisplays();
}

void ControlMappingItem::ApplyPendingControlChanges() { CopyMap(s_ControlMappingInfo, c_DummyControlChanges); }

// Writes set by set and action by action, each field low byte first, whatever the machine's own
// byte order. An index of 203 becomes the bytes 203, 0, 0, 0. pOut must have room for kKeyMapSize
// bytes; nothing here checks it.
void ControlMappingItem::KeyMapToBytes(const KeyMap& map, uint8_t* pOut) {
  for (uint32_t s = 0; s < kNumSets; ++s) {
    for (uint32_t a = 0; a < kNumActions; ++a) {
      const Info& info = map[s][a];
      const int32_t fields[6] = {info.m_nDevice,    info.m_nControl,    info.m_nIndex,
                                 info.m_nDirection, info.m_nDirection2, info.m_nAngle};
      for (int32_t f : fields) {
        uint32_t v = (uint32_t)f;
        for (int i = 0; i < 4; ++i) *pOut++ = (uint8_t)(v >> (8 * i));
      }
    }
  }
}

void ControlMappingItem::KeyMapFromBytes(const uint8_t* pIn, KeyMap& map) {
  for (uint32_t s = 0; s < kNumSets; ++s) {
    for (uint32_t a = 0; a < kNumActions; ++a) {
      int32_t fields[6];
      for (int32_t& f : fields) {
        uint32_t v = 0;
        // Starting from the highest byte undoes the low-byte-first order of KeyMapToBytes: 203, 0,
        // 0, 0 builds up to 203 again.
        for (int i = 3; i >= 0; --i) v = (v << 8) | pIn[i];
        pIn += 4;
        f = (int32_t)v;
      }
      map[s][a] = {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    }
  }
}

// Joystick and unbound records pass whatever their index is, since the key-name table is indexed
// by keyboard records alone.
bool ControlMappingItem::IsKeyMapValid(const KeyMap& map) {
  for (uint32_t s = 0; s < kNumSets; ++s) {
    for (uint32_t a = 0; a < kNumActions; ++a) {
      const SControlMappingInfo& info = map[s][a];
      if (info.m_nDevice == kDevice_Keyboard && (info.m_nIndex < 0 || (uint32_t)info.m_nIndex >= kKeyNameCount))
        return false;
    }
  }
  return true;
}

// ---- Matching and display

bool ControlMappingItem::ControlMappingsMatch(const SControlMappingInfo& stored, const SControlMappingInfo& incoming,
                                              bool bLoose) {
  if (stored.m_nDevice != incoming.m_nDevice || stored.m_nControl != incoming.m_nControl ||
      stored.m_nIndex != incoming.m_nIndex)
    return false;
  // Products in 64 bits: stored records come from files.
  auto agrees = [bLoose](int32_t s, int32_t i) {
    // The stored record decides which directions matter, so the arguments cannot be exchanged. A
    // stored hat up (0, -127) accepts an incoming diagonal (89, -89): the first component is
    // ignored and the second product is positive. An incoming 0 against a stored direction other
    // than 0 passes just the loose test.
    if (s == 0) return true;
    int64_t product = (int64_t)s * (int64_t)i;
    return bLoose ? product >= 0 : product > 0;
  };
  return agrees(stored.m_nDirection, incoming.m_nDirection) && agrees(stored.m_nDirection2, incoming.m_nDirection2);
}

bool ControlMappingItem::ControlMappingInfoFromMsg(const Message* pMessage, SControlMappingInfo& info, bool& bPressed,
                                                   bool bStrict) {
  // Cleared before anything else, so a false return also leaves the caller with no press.
  bPressed = false;
  if (!pMessage) return false;
  switch (pMessage->GetType()) {
    case KeyboardMessage::kType: {
      const KeyboardMessage* p = static_cast<const KeyboardMessage*>(pMessage);
      info.m_nDevice = kDevice_Keyboard;
      info.m_nControl = kControl_Button;
      info.m_nIndex = p->m_nKey;
      bPressed = p->m_bPressed != 0;
      return true;
    }
    case JoystickButtonMessage::kType: {
      const JoystickButtonMessage* p = static_cast<const JoystickButtonMessage*>(pMessage);
      info.m_nDevice = kDevice_Joystick;
      info.m_nControl = kControl_Button;
      info.m_nIndex = p->m_nButton;
      bPressed = p->m_bPressed != 0;
      return true;
    }
    case JoystickAxisMessage::kType: {
      const JoystickAxisMessage* p = static_cast<const JoystickAxisMessage*>(pMessage);
      // Without bStrict a weak axis still fills the record but counts as not pressed, which lets a
      // caller see the stick return towards its centre.
      bool bStrong = std::fabs(p->m_fValue) >= kAxisThreshold;
      if (bStrict && !bStrong) return false;
      info.m_nDevice = kDevice_Joystick;
      info.m_nControl = kControl_Axis;
      info.m_nIndex = p->m_nAxis;
      info.m_nDirection = Trunc(p->m_fValue * 127.0f);
      bPressed = bStrong;
      return true;
    }
    case JoystickPovMessage::kType: {
      const JoystickPovMessage* p = static_cast<const JoystickPovMessage*>(pMessage);
      // Worked out on a copy, because a strict diagonal is refused after the fields have been
      // computed; info must be unchanged when the call returns false.
      SControlMappingInfo hat = info;
      if (!HatFromAngle(p->m_fAngle, hat)) return false;
      if (bStrict && hat.m_nDirection != 0 && hat.m_nDirection2 != 0) return false;
      info = hat;
      bPressed = true;
      return true;
    }
    default:
      return false;
  }
}

void ControlMappingItem::GetDisplayStringFromControlMappingInfo(const SControlMappingInfo& info, XString& out) {
  // out keeps its former content here, so callers pass an empty string if they want nothing shown
  // for an unbound record.
  if (info.m_nDevice == kDevice_None) return;
  out = ControlName(info);
  if (info.m_nControl == kControl_Axis) {
    const char* pKey;
    if (info.m_nIndex == 1)
      pKey = info.m_nDirection < 0 ? "FEText.YAxisUp" : "FEText.YAxisDown";
    else
      pKey = info.m_nDirection < 0 ? "FEText.XAxisLeft" : "FEText.XAxisRight";
    out += " ";
    out += Localised(pKey);
  } else if (info.m_nControl == kControl_Hat) {
    const char* pKey = nullptr;
    // Just the straight positions have a word. Any other whole degree, such as 45, leaves the
    // control's name alone.
    switch (info.m_nAngle) {
      case 0:
      case 360:
        pKey = "FEText.HatSwitchUp";
        break;
      case 90:
        pKey = "FEText.HatSwitchRight";
        break;
      case 180:
        pKey = "FEText.HatSwitchDown";
        break;
      case 270:
        pKey = "FEText.HatSwitchLeft";
        break;
      default:
        break;
    }
    if (pKey) {
      out += " ";
      out += Localised(pKey);
    }
  }
}

// Reads the game keyboard set even when the item being updated belongs to another set. An unbound
// action gives "[]".
void ControlMappingItem::UpdateFullMappingString(uint32_t action) {
  if (action >= kNumActions) return;
  XString display;
  GetDisplayStringFromControlMappingInfo(c_DummyControlChanges[kSet_GameKeyboard][action], display);
  XString full("[");
  if (!display.IsEmpty()) full += display;
  full += "]";
  s_strFullMapping[action] = full;
}

// ---- Capture state

bool ControlMappingItem::IsBusy() { return c_bAwaitingNewMapping || c_uPostChangeWaitTick != 0; }

void ControlMappingItem::OnParentScreenTick() {
  // The countdown stands still while a binding is awaited. After a capture, kPostChangeWait calls
  // bring it from 50 to 0, and IsBusy stays true until then.
  if (!c_bAwaitingNewMapping && c_uPostChangeWaitTick != 0) --c_uPostChangeWaitTick;
}

// ---- The item

ControlMappingItem::ControlMappingItem(EControlMapping action, uint32_t set, const char* pLabelKey)
    : m_eAction(action), m_nSet(set), m_pLabelKey(pLabelKey) {
  // Both values index the pending map without a further check when the item captures or shows its
  // binding.
  ZYM_ASSERT(action < kNumActions && set < kNumSets);
}

// An item that goes while it waits for a key must not stay the input
// translator's capture target, and the wait ends with it.
ControlMappingItem::~ControlMappingItem() {
  // Only the waiting item may clear the shared flag; destroying any other item must not end a
  // capture in progress.
  if (!m_bAwaitingMapping) return;
  c_bAwaitingNewMapping = false;
  g_Input->SetCaptureItem(nullptr);
}

void ControlMappingItem::LockScreen(bool bLock) { g_Screens->LockControlsScreen(bLock); }

void ControlMappingItem::SelectCallback() {
  if (m_bAwaitingMapping) {
    // A second select cancels the wait.
    if (c_bAwaitingNewMapping) c_uPostChangeWaitTick = kPostChangeWait;
    c_bAwaitingNewMapping = false;
    m_bAwaitingMapping = false;
    LockScreen(false);
    return;
  }
  // The static flag makes IsBusy true whichever item waits, while the member flag records that it
  // is this one, which the next select and the destructor test.
  c_bAwaitingNewMapping = true;
  m_bAwaitingMapping = true;
  g_Input->SetCaptureItem(this);
  LockScreen(true);
}

// Returning false leaves the wait running for the next message; true comes after FinishCapture has
// ended it. Messages too weak or ambiguous to name one control are therefore passed over.
bool ControlMappingItem::SwallowInput(const Message* pMessage) {
  if (!pMessage) return false;
  SControlMappingInfo n = kUnbound;
  switch (pMessage->GetType()) {
    case KeyboardMessage::kType: {
      const KeyboardMessage* p = static_cast<const KeyboardMessage*>(pMessage);
      int32_t code = p->m_nKey;
      // A held modifier replaces the reported key, so a key message with the Shift bit set is
      // captured as 60 whatever m_nKey holds.
      for (const ModifierKey& m : kModifierKeys) {
        if ((uint32_t)p->m_nModifiers & m.m_uBit) {
          code = m.m_nCode;
          break;
        }
      }
      n = Key(code);
      break;
    }
    case JoystickButtonMessage::kType:
      n = Button(static_cast<const JoystickButtonMessage*>(pMessage)->m_nButton);
      break;
    case JoystickAxisMessage::kType: {
      const JoystickAxisMessage* p = static_cast<const JoystickAxisMessage*>(pMessage);
      // Written as a negated comparison so that NaN is turned away as well.
      if (!(std::fabs(p->m_fValue) >= kAxisThreshold)) return false;
      // The captured strength is kept, for example -0.8 becomes -101, though matching uses its
      // sign alone.
      n = Axis(p->m_nAxis, Trunc(p->m_fValue * 127.0f));
      break;
    }
    case JoystickPovMessage::kType: {
      const JoystickPovMessage* p = static_cast<const JoystickPovMessage*>(pMessage);
      if (!HatFromAngle(p->m_fAngle, n)) return false;
      // Two components other than 0 mean a diagonal, which would bind two directions to one
      // action.
      if (n.m_nDirection != 0 && n.m_nDirection2 != 0) return false;
      break;
    }
    default:
      return false;
  }

  // Input that the screen does not count as relevant changes no binding, yet still ends the
  // capture below.
  if (g_Screens->IsRelevantControlInput(pMessage)) {
    // The wait goes on after a reserved code, so the player can press something else.
    if (IsReserved(n.m_nIndex)) return false;
    SControlMappingInfo* pSet = c_DummyControlChanges[m_nSet];
    // Copied by value because the loop may overwrite this very entry. With action 0 on key 49 and
    // action 1 on 36, capturing 36 for action 0 hands 49 to action 1, and then action 0 takes 36.
    const SControlMappingInfo old = pSet[m_eAction];
    bool bRefreshAll = false;
    for (uint32_t k = 0; k < kNumActions; ++k) {
      // The strict test keeps the two ends of an axis apart: a captured +101 on axis 0 matches a
      // stored 1 but not a stored -1.
      if (!ControlMappingsMatch(pSet[k], n, false)) continue;
      pSet[k] = old;
      // Another action's text is now out of date, and UpdateMappingString below renews just this
      // item's. The last action also asks for the refresh when it captures the control it already
      // had.
      if (k != m_eAction || k == kNumActions - 1) bRefreshAll = true;
    }
    // Must follow the loop; stored earlier, the new record would match itself and be replaced by
    // the old one.
    pSet[m_eAction] = n;
    UpdateMappingString();
    if (bRefreshAll) RefreshDisplays();
  }
  FinishCapture();
  return true;
}

void ControlMappingItem::FinishCapture() {
  m_bAwaitingMapping = false;
  // Tested before the flag is cleared on the next line, so the countdown starts only if a wait was
  // really running.
  if (c_bAwaitingNewMapping) c_uPostChangeWaitTick = kPostChangeWait;
  c_bAwaitingNewMapping = false;
  LockScreen(false);
  g_Screens->SetKeyChanged(true);
  g_FrontEnd->ClearFrontendPad();
}

void ControlMappingItem::UpdateMappingString() {
  // A fresh string is filled first, because an unbound record writes nothing and the previous
  // binding's name would otherwise remain on the item.
  XString text;
  GetDisplayStringFromControlMappingInfo(c_DummyControlChanges[m_nSet][m_eAction], text);
  m_BindingText = text;
  UpdateFullMappingString(m_eAction);
}
