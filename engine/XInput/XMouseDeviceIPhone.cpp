/*
 * Collects mouse events between updates and replays them as control details to the all-updates
 * callbacks. The handlers reach the device through the user data pointer and put entries in its
 * queue with Append. When space runs short they first try to merge with the newest entry, then
 * call MakeRoom, and drop the event if both fail. Update walks the queue from the oldest entry,
 * empties it and publishes the location. While it runs, m_bBusy keeps entries from being merged or
 * removed. Initialize has to run before events arrive, and the destructor takes the handlers off
 * again.
 */
#include "XInput/XMouseDeviceIPhone.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XInput/XInputEventTarget.h"
#include "XInput/XInputUnit.h"

ZYM_DEFINE_CLASS(XMouseDeviceIPhone, XInputDevice, XInput, kCategory_Object, 0x5BBEA971, 0x11D7, 0x4F2A, 0xA86E,
                 0xE345B5B93D47);
ZYM_INTERFACE_MAP(XMouseDeviceIPhone, ZYM_INTERFACE(IXInputDevice), ZYM_INTERFACE(IXTypedObject));

XMousePosition gMousePos = {0.0f, 0.0f};

namespace {

// Initialize picks these rows by index, one handler for each, so a reordered row would send its
// event to the wrong handler.
const XInputEventType kMouseEvents[] = {
    {kEventClassMouse, kEventMouseDown},       {kEventClassMouse, kEventMouseUp},
    {kEventClassMouse, kEventMouseDragged},    {kEventClassMouse, kEventMouseMoved},
    {kEventClassMouse, kEventMouseWheelMoved},
};

void LogDropped() { g_XInput_LogContext.Warning() << "Mouse queue full, event dropped.\n"; }

// Sum of two deltas, held at the limits of 32 bits.
int32_t AddSaturated(int32_t a, int32_t b) {
  // The 64-bit sum of two 32-bit values cannot overflow, so the limits are tested on the true
  // result: 2147483000 + 1000 gives 2147484000 and is held at 2147483647.
  int64_t sum = (int64_t)a + (int64_t)b;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return (int32_t)sum;
}

}  // namespace

int32_t LeapardMouseEventButtonDownHandler(const XInputEvent& event, void* pUserData) {
  XMouseDeviceIPhone* pDevice = static_cast<XMouseDeviceIPhone*>(pUserData);
  // Buttons are numbered from 1; an event without one names no button.
  if (!event.Has(XInputEvent::kParamMouseButton) || event.m_nMouseButton == 0) return ZYM_OK;
  // The event's button 1 becomes 0 here; the check above keeps a 0 from wrapping round to the
  // largest unsigned value.
  uint32_t button = (uint32_t)event.m_nMouseButton - 1;
  if (!pDevice->MakeRoom(1)) {
    LogDropped();
    return ZYM_OK;
  }
  pDevice->Append(button, 1, XMouseDeviceIPhone::kKindButton, 0);
  return ZYM_OK;
}

int32_t LeapardMouseEventButtonUpHandler(const XInputEvent& event, void* pUserData) {
  XMouseDeviceIPhone* pDevice = static_cast<XMouseDeviceIPhone*>(pUserData);
  if (!event.Has(XInputEvent::kParamMouseButton) || event.m_nMouseButton == 0) return ZYM_OK;
  if (!pDevice->MakeRoom(1)) {
    LogDropped();
    return ZYM_OK;
  }
  pDevice->Append((uint32_t)event.m_nMouseButton - 1, 0, XMouseDeviceIPhone::kKindButton, 0);
  return ZYM_OK;
}

int32_t LeapardMouseEventMovedHandler(const XInputEvent& event, void* pUserData) {
  XMouseDeviceIPhone* pDevice = static_cast<XMouseDeviceIPhone*>(pUserData);
  // The location is taken before any test for room, so it stays current even when the movement
  // itself is dropped.
  if (event.Has(XInputEvent::kParamMouseLocation)) {
    pDevice->m_fPosX = event.m_fX;
    pDevice->m_fPosY = event.m_fY;
  }
  float dx = event.Has(XInputEvent::kParamMouseDelta) ? event.m_fDeltaX : 0.0f;
  float dy = event.Has(XInputEvent::kParamMouseDelta) ? event.m_fDeltaY : 0.0f;
  // Truncated toward zero; movements too large for 32 bits saturate.
  auto whole = [](float v) -> int32_t {
    // Only NaN differs from itself; it counts as no movement, because converting it to an integer
    // is undefined.
    if (!(v == v)) return 0;
    // As a float this limit rounds up to 2147483648, so every value that passes both tests fits
    // the cast. 3.7 becomes 3 and -3.7 becomes -3.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return (int32_t)v;
  };
  // The two halves of a movement are queued together or not at all; on a
  // full queue a movement joins the one queued last.
  if (pDevice->Room() < 2) {
    // Merging comes first because it costs no entry and keeps the order of events; MakeRoom has to
    // remove something old.
    if (pDevice->MergeMotion(whole(dx), whole(dy))) return ZYM_OK;
    if (!pDevice->MakeRoom(2)) {
      LogDropped();
      return ZYM_OK;
    }
  }
  pDevice->Append(0, 0, XMouseDeviceIPhone::kKindMoveX, whole(dx));
  pDevice->Append(0, 0, XMouseDeviceIPhone::kKindMoveY, whole(dy));
  return ZYM_OK;
}

// A drag is queued exactly like a plain movement. This handler is not a friend of the device, so
// it leaves all access to private members to the one it calls.
int32_t LeapardMouseEventDraggedHandler(const XInputEvent& event, void* pUserData) {
  return LeapardMouseEventMovedHandler(event, pUserData);
}

int32_t LeapardMouseEventWheelHandler(const XInputEvent& event, void* pUserData) {
  XMouseDeviceIPhone* pDevice = static_cast<XMouseDeviceIPhone*>(pUserData);
  int32_t delta = event.Has(XInputEvent::kParamMouseWheelDelta) ? event.m_nWheelDelta : 0;
  if (pDevice->Room() < 1) {
    if (pDevice->MergeWheel(delta)) return ZYM_OK;
    if (!pDevice->MakeRoom(1)) {
      LogDropped();
      return ZYM_OK;
    }
  }
  pDevice->Append(0, 0, XMouseDeviceIPhone::kKindWheel, delta);
  return ZYM_OK;
}

XMouseDeviceIPhone::XMouseDeviceIPhone() : m_Queue(), m_Callbacks(kControllerType_Mouse, "mouse") {}

XMouseDeviceIPhone::~XMouseDeviceIPhone() {
  // The handlers name this device; none may be called after it.
  XInputEventTarget::RemoveEventHandlers(this);
}

// Leaves the device with an empty queue and the location at 0, 0; entries not yet passed on are
// discarded. The index is ignored.
ZRESULT XMouseDeviceIPhone::Initialize(uint32_t) {
  // Installed once: a second Initialize keeps the handlers it has.
  XInputEventTarget::RemoveEventHandlers(this);
  XInputEventTarget::InstallEventHandler(&LeapardMouseEventButtonDownHandler, 1, &kMouseEvents[0], this);
  XInputEventTarget::InstallEventHandler(&LeapardMouseEventButtonUpHandler, 1, &kMouseEvents[1], this);
  XInputEventTarget::InstallEventHandler(&LeapardMouseEventDraggedHandler, 1, &kMouseEvents[2], this);
  XInputEventTarget::InstallEventHandler(&LeapardMouseEventMovedHandler, 1, &kMouseEvents[3], this);
  XInputEventTarget::InstallEventHandler(&LeapardMouseEventWheelHandler, 1, &kMouseEvents[4], this);
  m_bBusy = 0;
  m_uQueued = 0;
  m_fPosX = 0.0f;
  m_fPosY = 0.0f;
  return ZYM_OK;
}

void XMouseDeviceIPhone::Append(uint32_t button, uint32_t down, uint32_t kind, int32_t value) {
  // Callers must have made sure of room first, through Room or MakeRoom; nothing is evicted here.
  ZYM_ASSERT(m_uQueued < kMaxQueued);
  m_Queue[m_uQueued++] = sMouseEvent{button, down, kind, value};
}

bool XMouseDeviceIPhone::MergeMotion(int32_t dx, int32_t dy) {
  // Entries stay where they are while the update passes them on.
  if (m_bBusy || m_uQueued < 2) return false;
  sMouseEvent& x = m_Queue[m_uQueued - 2];
  sMouseEvent& y = m_Queue[m_uQueued - 1];
  // Both halves must be the last two entries. If a button was queued after the movement, joining
  // them would move the pointer before that button instead of after it.
  if (x.m_uKind != kKindMoveX || y.m_uKind != kKindMoveY) return false;
  x.m_nValue = AddSaturated(x.m_nValue, dx);
  y.m_nValue = AddSaturated(y.m_nValue, dy);
  return true;
}

bool XMouseDeviceIPhone::MergeWheel(int32_t delta) {
  if (m_bBusy || m_uQueued < 1) return false;
  sMouseEvent& w = m_Queue[m_uQueued - 1];
  if (w.m_uKind != kKindWheel) return false;
  w.m_nValue = AddSaturated(w.m_nValue, delta);
  return true;
}

void XMouseDeviceIPhone::RemoveAt(uint32_t index, uint32_t count) {
  ZYM_ASSERT(index + count <= m_uQueued);
  // Copying upwards from the front never overwrites an entry still to be moved. With 6 entries,
  // index 2 and count 2, entries 4 and 5 move to 2 and 3 and 4 remain.
  for (uint32_t i = index + count; i < m_uQueued; ++i) m_Queue[i - count] = m_Queue[i];
  m_uQueued -= count;
}

// Evicts until n entries are free, which may take several rounds: a wheel turn or button frees one
// entry, a movement two. Asked for one entry, it can therefore free two. During an update it
// refuses, since shifting entries would upset the loop that is reading them.
bool XMouseDeviceIPhone::MakeRoom(uint32_t n) {
  if (Room() >= n) return true;
  if (m_bBusy) return false;
  while (Room() < n) {
    // The oldest movement (both halves) or wheel turn goes first; buttons
    // only when nothing else is left, so a release is kept if it can be.
    uint32_t index = 0, count = 1;
    bool bFound = false;
    // If the search finds only buttons, index 0 and count 1 stand as set above and the oldest
    // button goes.
    for (uint32_t i = 0; i < m_uQueued && !bFound; ++i) {
      if (m_Queue[i].m_uKind == kKindMoveX && i + 1 < m_uQueued && m_Queue[i + 1].m_uKind == kKindMoveY) {
        index = i;
        count = 2;
        bFound = true;
      } else if (m_Queue[i].m_uKind != kKindButton) {
        index = i;
        count = 1;
        bFound = true;
      }
    }
    // A movement or wheel turn that goes is added to the next one of its
    // kind, so the queue still carries the whole distance.
    if (bFound) {
      // The search starts behind the evicted entries and stops at the first match. If a movement
      // of 5, 2 goes and the next one is 1, 1, that one becomes 6, 3. Without a later match the
      // distance is lost.
      for (uint32_t j = index + count; j < m_uQueued; ++j) {
        if (count == 2 && m_Queue[j].m_uKind == kKindMoveX && j + 1 < m_uQueued) {
          m_Queue[j].m_nValue = AddSaturated(m_Queue[j].m_nValue, m_Queue[index].m_nValue);
          m_Queue[j + 1].m_nValue = AddSaturated(m_Queue[j + 1].m_nValue, m_Queue[index + 1].m_nValue);
          break;
        }
        if (count == 1 && m_Queue[j].m_uKind == kKindWheel) {
          m_Queue[j].m_nValue = AddSaturated(m_Queue[j].m_nValue, m_Queue[index].m_nValue);
          break;
        }
      }
    }
    RemoveAt(index, count);
  }
  g_XInput_LogContext.Warning() << "Mouse queue full, oldest event dropped.\n";
  return true;
}

ZRESULT XMouseDeviceIPhone::Update(IXDeviceState** ppState) {
  // Set when a wheel movement was passed on: the next update reports the
  // wheel at rest.
  static bool bWheelMoved = false;
  // Everything runs on the game thread: the queue is never being emptied
  // when an update starts.
  ZYM_ASSERT(m_bBusy == 0);
  m_bBusy = 1;
  // The rest report goes out before the queue is read, so a wheel still turning gives 0 first and
  // then its new delta. The flag is cleared before the loop, which may set it again.
  if (bWheelMoved) {
    XControlDetails d =
        MakeControlDetails(kControllerType_Mouse, kControlType_Difference, m_uDeviceIndex, kDiffWheel, 0);
    d.m_nDelta = 0;
    m_Callbacks.CallAllUpdates(this, d);
    bWheelMoved = false;
  }
  // The count is read afresh on each pass, so an event queued by a callback is still delivered in
  // this update if it fits. The loop ends because nothing is removed meanwhile and the queue is
  // bounded.
  for (uint32_t i = 0; i < m_uQueued; ++i) {
    const sMouseEvent& e = m_Queue[i];
    XControlDetails d = MakeControlDetails(kControllerType_Mouse, kControlType_Difference, 0, 0, 0);
    switch (e.m_uKind) {
      case kKindButton:
        d.m_uControlType = kControlType_Button;
        d.m_uControlIndex = e.m_uButton;
        d.m_bPressed = e.m_uDown != 0 ? 1 : 0;
        break;
      case kKindMoveX:
        d.m_uControlIndex = kDiffX;
        d.m_nDelta = e.m_nValue;
        break;
      case kKindMoveY:
        d.m_uControlIndex = kDiffY;
        d.m_nDelta = e.m_nValue;
        break;
      default:
        d.m_uControlIndex = kDiffWheel;
        d.m_nDelta = e.m_nValue;
        bWheelMoved = true;
        break;
    }
    m_Callbacks.CallAllUpdates(this, d);
  }
  m_uQueued = 0;
  m_bBusy = 0;
  // Published after the callbacks have run, so a callback that reads gMousePos during this update
  // does not yet see the new location.
  gMousePos.x = m_fPosX;
  gMousePos.y = m_fPosY;
  // Callers get no state object from here, only a null pointer; a null ppState is allowed.
  if (ppState) *ppState = nullptr;
  return ZYM_OK;
}

ZRESULT XMouseDeviceIPhone::RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Register(pCallback, details);
}

ZRESULT XMouseDeviceIPhone::UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Unregister(pCallback, details);
}

ZRESULT XMouseDeviceIPhone::RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.RegisterAllUpdates(pCallback);
}

ZRESULT XMouseDeviceIPhone::UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.UnregisterAllUpdates(pCallback);
}

// These calls report success without doing anything: a name or data buffer passed in keeps its old
// contents.
ZRESULT XMouseDeviceIPhone::GetControlName(ControlTypeEnum, uint32_t, XString&) { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::GetDeviceName(XString&) { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::SetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::GetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::SetRumble(uint8_t, uint8_t) { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::StopRumble() { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::PauseRumble() { return ZYM_OK; }
ZRESULT XMouseDeviceIPhone::ResumeRumble() { return ZYM_OK; }
