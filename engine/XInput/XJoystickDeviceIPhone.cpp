/*
 * Turns queued touches into finger records, the records into a gesture, and the gesture into
 * buttons and axes whose changes go to the callbacks. An update drains the queue, ages the
 * fingers, classifies them and reports, in that order, because the age tests rely on a finger
 * begun in this update having age 1. The table keeps its active records at the front, and the
 * gesture pointers refer to records by address, so code that moves records must mind those
 * pointers. Buttons and axes carry over from one update to the next unless a step writes them.
 */
#include "XInput/XJoystickDeviceIPhone.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "XInput/XInputUnit.h"

ZYM_DEFINE_CLASS(XJoystickDeviceIPhone, XInputDevice, XInput, kCategory_Object, 0x2F1EB47A, 0xF530, 0x4D19, 0xBB0C,
                 0x4FABC4E5B83B);
ZYM_INTERFACE_MAP(XJoystickDeviceIPhone, ZYM_INTERFACE(IXInputDevice), ZYM_INTERFACE(IXTypedObject));

XTouchQueueEntry touchQueue[kTouchQueueSize];
uint32_t g_touchQueueSize = 0;
XTouchFingerTable g_IphoneTouchFingersRaw;
int32_t g_FingersTouching = 0;

// Points into the finger table or, once that finger is lifted, at s_LiftedSingleFinger; null when
// no finger counts as a single touch.
XTouchFinger* g_pSingleFinger = nullptr;
XTouchFinger* g_pDualFingers[2] = {nullptr, nullptr};
bool g_bBothDualFingersReleased = true;
uint32_t g_u2ndSingleFingerReleasedCnt = 0;
bool g_bPoweringUpHack = false;
bool g_bZymIPhoneResetZoomFingers = false;
bool g_IphoneTouch5FingersCheat = false;
uint32_t g_uTouchTickMonitor = 0;
uint32_t g_uTouchTickMonitorSecs = 0;
uint32_t g_uNumUpDownsPerTickMonitor = 0;

namespace {

// Buttons and axes.
enum : uint32_t {
  kButtonTap = 0,
  kButtonOneFinger = 1,
  kButtonThreeFingers = 2,
  kButtonPan = 3,
  kButtonZoom = 4,
  kButtonZoomStepIn = 5,
  kButtonZoomStepOut = 6,
};
// The indices left out (2 to 5, 8, 9 and 15 to 21) are not written by the classification.
enum : uint32_t {
  kAxisX = 0,
  kAxisY = 1,
  kAxisMoveX = 6,
  kAxisMoveY = 7,
  kAxisDualMoveX = 10,
  kAxisDualMoveY = 11,
  kAxisPanX = 12,
  kAxisPanY = 13,
  kAxisZoom = 14,
};

// Updates per second of the touch monitor.
constexpr uint32_t kTicksPerSecond = 30;
// A finger idle for longer is let go when touches come and go too fast...
constexpr uint32_t kIdleRelease = 60;
constexpr uint32_t kMaxUpDownsPerSecond = 20;
// ...and the whole table is cleared when one is idle for longer still.
constexpr uint32_t kIdleClearAll = 150;

// Brings the pan distance to nearly the scale of the zoom axis (about 0.2125 per unit), so that
// the two can be compared directly.
constexpr float kPanScale = 0.20833333f;
// Reached after 5 / 0.20833333 = 24 units of mean finger movement.
constexpr float kPanLock = 5.0f;
// Reached when the distance between the fingers has changed by about 47 units (10 / 0.2125).
constexpr float kZoomLock = 10.0f;
constexpr float kZoomStep = 100.0f;

// The single touch's finger as it was lifted.
XTouchFinger s_LiftedSingleFinger;

// Counts the flags afresh instead of adjusting the old number, which keeps both counters in step
// with the table.
void Recount() {
  uint32_t n = 0;
  for (const XTouchFinger& f : g_IphoneTouchFingersRaw.m_Fingers)
    if (f.m_bActive) ++n;
  g_IphoneTouchFingersRaw.m_uCount = n;
  g_FingersTouching = (int32_t)n;
}

// Clears the flags and counts but leaves ids, positions and gesture pointers; the classification
// drops the pointers when it finds a count of 0.
void ReleaseAllFingers() {
  for (XTouchFinger& f : g_IphoneTouchFingersRaw.m_Fingers) f.m_bActive = 0;
  g_IphoneTouchFingersRaw.m_uCount = 0;
  g_FingersTouching = 0;
}

// Makes the present position the new origin: pan offsets and the change of finger distance both
// measure 0 from here.
void RestartGesture(XTouchFinger* pFinger) {
  pFinger->m_fStartX = pFinger->m_fX;
  pFinger->m_fStartY = pFinger->m_fY;
}

float Distance(float ax, float ay, float bx, float by) {
  float dx = ax - bx;
  float dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Touches are applied in the order they are queued, but not before the device's next update. An
// entry with bMoved set is replayed as a movement whatever bBegan says.
bool ZymIphoneQueueTouch(uint32_t id, bool bBegan, bool bMoved, float a, float b) {
  if (id == 0) return false;
  if (g_touchQueueSize >= kTouchQueueMax) {
    std::printf("XInput - touch queue full\n");
    return false;
  }
  XTouchQueueEntry& e = touchQueue[g_touchQueueSize++];
  e.m_uId = id;
  e.m_bBegan = bBegan ? 1 : 0;
  e.m_bMoved = bMoved ? 1 : 0;
  e.m_nPad[0] = e.m_nPad[1] = 0;
  e.m_fA = a;
  e.m_fB = b;
  return true;
}

void ZymIphoneSetTouchDataBeginInternal(uint32_t id, float a, float b) {
  XTouchFingerTable& t = g_IphoneTouchFingersRaw;
  if (t.m_uCount == kTouchMaxFingers) {
    // A sixth finger starts over.
    ReleaseAllFingers();
  } else if (t.m_uCount == kTouchMaxFingers - 1) {
    g_IphoneTouch5FingersCheat = true;
  }
  // The active records are always the first ones.
  ZYM_ASSERT(t.m_uCount < kTouchFingerRecords);
  // t refers to the global table, so after a release of all fingers its count reads 0 and the new
  // finger takes record 0.
  XTouchFinger& f = t.m_Fingers[t.m_uCount];
  f.m_uId = id;
  // Start, present and previous position begin equal, so the first movement is measured from where
  // the finger came down.
  f.m_fStartX = f.m_fX = f.m_fPrevX = b;
  f.m_fStartY = f.m_fY = f.m_fPrevY = a;
  f.m_fDX = f.m_fDY = 0.0f;
  f.m_uAge = 0;
  f.m_uIdle = 0;
  f.m_bActive = 1;
  ++g_uNumUpDownsPerTickMonitor;
  Recount();
}

// Searches by id alone, without looking at the active flag; the first match from the front takes
// the position.
void ZymIphoneSetTouchPositionInternal(uint32_t id, float a, float b) {
  for (XTouchFinger& f : g_IphoneTouchFingersRaw.m_Fingers) {
    if (f.m_uId != id) continue;
    f.m_fX = b;
    f.m_fY = a;
    // The difference covers one queue entry, not the whole update: x going 10, 14, 15 in one
    // update leaves a movement of 1. It then stays until the finger's next movement entry.
    f.m_fDX = f.m_fX - f.m_fPrevX;
    f.m_fDY = f.m_fY - f.m_fPrevY;
    f.m_fPrevX = f.m_fX;
    f.m_fPrevY = f.m_fY;
    f.m_uIdle = 0;
    return;
  }
  std::printf("*** zym cant find finger id 0x%x\n", id);
}

// Ends the finger's touch and closes the gap it leaves, so that the active records stay at the
// front. An unknown id changes nothing but the count of begun and ended touches.
void ZymIphoneSetTouchDataEndInternal(uint32_t id) {
  XTouchFinger* pFingers = g_IphoneTouchFingersRaw.m_Fingers;
  ++g_uNumUpDownsPerTickMonitor;
  // The compaction below copies each record from the one after it, so the
  // last record is never searched.
  uint32_t i = 0;
  while (i < kTouchFingerRecords - 1 && pFingers[i].m_uId != id) ++i;
  if (i == kTouchFingerRecords - 1) return;
  // Age 0 means the finger began and ended without an update having aged and classified it, so no
  // gesture ever saw it.
  if (pFingers[i].m_uAge == 0) std::printf("XInput -               serious failure input lost!\n");
  // The single touch outlives its record, which the compaction overwrites:
  // the next update tells a tap by its age.
  if (g_pSingleFinger == &pFingers[i]) {
    s_LiftedSingleFinger = pFingers[i];
    g_pSingleFinger = &s_LiftedSingleFinger;
  }
  pFingers[i].m_bActive = 0;
  pFingers[i].m_uId = 0;
  // Each inactive record takes over its successor, and the successor becomes the next gap. With
  // fingers A, B, C in records 0 to 2 and A lifted, B moves to 0, then C to 1, then an empty
  // record to 2.
  for (uint32_t k = 0; k < kTouchFingerRecords - 1; ++k) {
    if (pFingers[k].m_bActive) continue;
    pFingers[k] = pFingers[k + 1];
    pFingers[k + 1].m_bActive = 0;
    // The single touch follows its finger down the table.
    if (g_pSingleFinger == &pFingers[k + 1]) g_pSingleFinger = &pFingers[k];
  }
  Recount();
}

XJoystickDeviceIPhone::XJoystickDeviceIPhone() : m_Callbacks(kControllerType_Joystick, "joystick") {
  m_State.SetSizes(kButtonCount, kAxisCount, 0, 0);
  std::memset(m_PrevButtons, 0, sizeof(m_PrevButtons));
  std::memset(m_PrevAxes, 0, sizeof(m_PrevAxes));
}

// Sizes and clears this device's own state; the pan and zoom locks and the process-wide touch
// state keep their values.
ZRESULT XJoystickDeviceIPhone::Initialize(uint32_t) {
  std::printf("Joystick iphone init\n");
  m_State.SetSizes(kButtonCount, kAxisCount, 0, 0);
  std::memset(m_PrevButtons, 0, sizeof(m_PrevButtons));
  std::memset(m_PrevAxes, 0, sizeof(m_PrevAxes));
  return ZYM_OK;
}

// Applies the queue in order but holds back a begin or end that directly follows another entry of
// the same finger. For a queue of "7 began, 7 ended", the begin is applied and the end stays; the
// next update starts with lastId 0 and applies it. Thus even the shortest touch is seen by one
// classification.
void XJoystickDeviceIPhone::ReplayTouchQueue() {
  uint32_t lastId = 0;
  uint32_t i = 0;
  while (i < g_touchQueueSize) {
    const XTouchQueueEntry e = touchQueue[i];
    bool bHandled = true;
    if (e.m_bMoved) {
      ZymIphoneSetTouchPositionInternal(e.m_uId, e.m_fA, e.m_fB);
    } else if (e.m_bBegan) {
      // A finger that comes and goes in one update waits for the next one.
      if (e.m_uId == lastId) {
        std::printf("XInput - down in same frame as previous\n");
        bHandled = false;
      } else {
        ZymIphoneSetTouchDataBeginInternal(e.m_uId, e.m_fA, e.m_fB);
      }
    } else {
      if (e.m_uId == lastId) {
        std::printf("XInput - up in same frame as previous\n");
        bHandled = false;
      } else {
        ZymIphoneSetTouchDataEndInternal(e.m_uId);
      }
    }
    // Set for entries held back too, so a further begin or end of the same finger right behind one
    // also waits and their order is kept.
    lastId = e.m_uId;
    if (bHandled) {
      // Closing the gap puts the next entry at index i, which is why i advances only past entries
      // held back.
      std::memmove(&touchQueue[i], &touchQueue[i + 1], (g_touchQueueSize - i - 1) * sizeof(XTouchQueueEntry));
      --g_touchQueueSize;
    } else {
      ++i;
    }
  }
}

// Runs after the replay: a finger begun in this update leaves here with age 1, and one moved in
// this update with idle 1.
void XJoystickDeviceIPhone::AgeFingers() {
  for (XTouchFinger& f : g_IphoneTouchFingersRaw.m_Fingers) {
    if (!f.m_bActive) continue;
    ++f.m_uAge;
    ++f.m_uIdle;
    // More than 60 idle updates is over two seconds at 30 updates per second. The rate is an
    // integer division: with the seconds count at 0 it takes 21 begun or ended touches to exceed
    // 20.
    if (f.m_uIdle > kIdleRelease &&
        g_uNumUpDownsPerTickMonitor / (g_uTouchTickMonitorSecs + 1) > kMaxUpDownsPerSecond) {
      std::printf("XInput - releasing idle finger 0x%x\n", f.m_uId);
      // Queued instead of ended here, because ending a touch moves table records while this loop
      // walks them; the next update's replay carries it out.
      ZymIphoneQueueTouch(f.m_uId, false, false, 0.0f, 0.0f);
    }
    if (f.m_uIdle > kIdleClearAll) {
      std::printf("\n\nAuto 5 finger trick!\n");
      // The remaining records are now inactive and the loop skips them; the classification of this
      // same update sees no fingers.
      ReleaseAllFingers();
    }
  }
}

// Chooses the gesture from the number of active fingers, setting the single-finger or two-finger
// pointers, and then derives the axes and remaining buttons from whichever pointers are set.
void XJoystickDeviceIPhone::Classify(uint8_t* pButtons, float* pAxes) {
  XTouchFinger* pFingers = g_IphoneTouchFingersRaw.m_Fingers;
  switch (g_IphoneTouchFingersRaw.m_uCount) {
    case 0:
      // The lifted finger's copy still holds its age. A finger begun in update 1 and ended in
      // update 3 has age 2 and is a tap; ended in update 4 it has age 3 and is not. Clearing the
      // pointer below keeps the tap from being reported again.
      pButtons[kButtonTap] = (g_pSingleFinger && g_pSingleFinger->m_uAge <= 2) ? 1 : 0;
      g_pSingleFinger = nullptr;
      g_pDualFingers[0] = g_pDualFingers[1] = nullptr;
      pButtons[kButtonThreeFingers] = 0;
      g_bBothDualFingersReleased = true;
      break;
    case 1:
      // After a second finger had taken over as the single touch, the first update with one finger
      // left is skipped: the one-finger button stays 0 for that update.
      if (g_u2ndSingleFingerReleasedCnt != 0 && !g_bPoweringUpHack) {
        --g_u2ndSingleFingerReleasedCnt;
        pButtons[kButtonTap] = 0;
      } else if (g_bBothDualFingersReleased || kNumTicks2ndSingleFinger == 0) {
        g_pSingleFinger = &pFingers[0];
        if (pFingers[0].m_uAge <= 1) pButtons[kButtonTap] = 0;
        pButtons[kButtonOneFinger] = 1;
      } else {
        // The finger left of a two-finger gesture is no single touch.
        g_pSingleFinger = nullptr;
        pButtons[kButtonTap] = 0;
      }
      g_pDualFingers[0] = g_pDualFingers[1] = nullptr;
      pButtons[kButtonThreeFingers] = 0;
      break;
    case 2: {
      // Leaves the finger pointers as the last update set them.
      if (g_bPoweringUpHack) break;
      uint32_t a0 = pFingers[0].m_uAge;
      uint32_t a1 = pFingers[1].m_uAge;
      // Both ages grow together, so this gap stays the same while both fingers are down.
      uint32_t apart = a0 > a1 ? a0 - a1 : a1 - a0;
      // Ages 10 and 1 are 9 apart, more than 4, so the newer finger takes over; ages 3 and 1 make
      // a two-finger gesture. That gesture clears the single touch, so later updates keep to it.
      if (g_pSingleFinger && kNumTicks2ndSingleFinger > 0 && apart > kNumTicks2ndSingleFinger) {
        // A second finger well after the first: the newer finger is the
        // single touch.
        g_pDualFingers[0] = g_pDualFingers[1] = nullptr;
        g_pSingleFinger = a0 < a1 ? &pFingers[0] : &pFingers[1];
        g_u2ndSingleFingerReleasedCnt = 1;
        if (a0 <= 1 || a1 <= 1) pButtons[kButtonTap] = 0;
      } else {
        g_pSingleFinger = nullptr;
        g_pDualFingers[0] = &pFingers[0];
        g_pDualFingers[1] = &pFingers[1];
        pButtons[kButtonTap] = 0;
        pButtons[kButtonThreeFingers] = 0;
        g_bBothDualFingersReleased = false;
      }
      break;
    }
    case 3:
      pButtons[kButtonThreeFingers] = 1;
      [[fallthrough]];
    // Four and five fingers arrive here directly and leave the three-finger button at its previous
    // value.
    default:
      g_pSingleFinger = nullptr;
      g_pDualFingers[0] = &pFingers[0];
      g_pDualFingers[1] = &pFingers[1];
      break;
  }

  if (XTouchFinger* s = g_pSingleFinger) {
    // A finger begun in this update reports where it came down, even if it has already moved:
    // begun at 100 and moved to 104, it gives position 100 and movement 4. Without a single touch
    // these four axes keep their last values.
    bool bNew = s->m_uAge <= 1;
    pAxes[kAxisX] = bNew ? s->m_fStartX : s->m_fX;
    pAxes[kAxisY] = bNew ? s->m_fStartY : s->m_fY;
    pAxes[kAxisMoveX] = s->m_fDX;
    pAxes[kAxisMoveY] = s->m_fDY;
  }

  XTouchFinger* a = g_pDualFingers[0];
  XTouchFinger* b = g_pDualFingers[1];
  if (a && b) {
    if (g_bZymIPhoneResetZoomFingers) {
      g_bZymIPhoneResetZoomFingers = false;
      RestartGesture(a);
      RestartGesture(b);
    }
    // Two fingers without movement give 1 here, not 0; movements of 2 and 4 give 1 - 3 = -2.
    pAxes[kAxisDualMoveX] = 1.0f - (a->m_fDX + b->m_fDX) * 0.5f;
    pAxes[kAxisDualMoveY] = (a->m_fDY + b->m_fDY) * 0.5f;
    // Opposite movements cancel out: one finger 10 to the right and the other 10 to the left give
    // a pan of 0, so a pinch does not read as a pan.
    pAxes[kAxisPanX] = ((a->m_fX - a->m_fStartX) + (b->m_fX - b->m_fStartX)) * 0.5f;
    pAxes[kAxisPanY] = ((a->m_fY - a->m_fStartY) + (b->m_fY - b->m_fStartY)) * 0.5f;
    float startDistance = Distance(a->m_fStartX, a->m_fStartY, b->m_fStartX, b->m_fStartY);
    float distance = Distance(a->m_fX, a->m_fY, b->m_fX, b->m_fY);
    // Negative when the fingers spread: a distance growing from 100 to 200 gives about -21.25.
    pAxes[kAxisZoom] = 125.0f * 0.001700051f * (startDistance - distance);
    // A lock decides the buttons only; the pan and zoom axes are still written above.
    if (m_bPanLocked) {
      pButtons[kButtonPan] = 1;
      pButtons[kButtonZoom] = 0;
    } else if (m_bZoomLocked) {
      pButtons[kButtonPan] = 0;
      pButtons[kButtonZoom] = 1;
    } else {
      float pan = std::sqrt(pAxes[kAxisPanX] * pAxes[kAxisPanX] + pAxes[kAxisPanY] * pAxes[kAxisPanY]) * kPanScale;
      float zoom = std::fabs(pAxes[kAxisZoom]);
      // A tie goes to zoom, so two fingers that have not moved since the gesture started set the
      // zoom button.
      if (pan > zoom) {
        if (pan > kPanLock) m_bPanLocked = 1;
        pButtons[kButtonPan] = 1;
        pButtons[kButtonZoom] = 0;
      } else {
        if (zoom > kZoomLock) m_bZoomLocked = 1;
        pButtons[kButtonPan] = 0;
        pButtons[kButtonZoom] = 1;
      }
    }
  } else {
    // The locks hold until every finger is lifted.
    if (g_IphoneTouchFingersRaw.m_uCount == 0) m_bPanLocked = m_bZoomLocked = 0;
    // The pan axes are not cleared here and keep the last gesture's values.
    pAxes[kAxisDualMoveX] = 0.0f;
    pAxes[kAxisDualMoveY] = 0.0f;
    pAxes[kAxisZoom] = 0.0f;
    pButtons[kButtonPan] = 0;
    pButtons[kButtonZoom] = 0;
  }

  // A step takes a change in distance of about 470 units (100 / 0.2125). The restart below also
  // sets the pan back to 0, since both are measured from the same start points.
  pButtons[kButtonZoomStepIn] = 0;
  pButtons[kButtonZoomStepOut] = 0;
  if (pAxes[kAxisZoom] < -kZoomStep)
    pButtons[kButtonZoomStepIn] = 1;
  else if (pAxes[kAxisZoom] > kZoomStep)
    pButtons[kButtonZoomStepOut] = 1;
  if ((pButtons[kButtonZoomStepIn] || pButtons[kButtonZoomStepOut]) && a && b) {
    // The zoom is measured again from here.
    RestartGesture(a);
    RestartGesture(b);
  }
}

// Compares with the values saved at the start of the update. Per-control callbacks are called for
// buttons only; axis changes go to the all-updates callbacks.
void XJoystickDeviceIPhone::ReportChanges(const uint8_t* pButtons, const float* pAxes) {
  xtl::vector<CallbackData>& perControl = m_Callbacks.GetPerControl();
  for (uint32_t i = 0; i < perControl.size(); ++i) {
    CallbackData& c = perControl[i];
    uint32_t button = c.m_Details.m_uControlIndex;
    if (c.m_Details.m_uControlType != kControlType_Button || button >= kButtonCount) continue;
    if (pButtons[button] == m_PrevButtons[button]) continue;
    c.m_Details.m_bPressed = pButtons[button];
    // Copied before the call, so the details passed do not depend on the list entry while the
    // callback runs.
    XControlDetails details = c.m_Details;
    c.m_pCallback(this, details);
  }
  const xtl::vector<XInputDeviceCallback>& all = m_Callbacks.GetAllUpdates();
  for (uint32_t c = 0; c < all.size(); ++c) {
    XInputDeviceCallback pCallback = all[c];
    for (uint32_t i = 0; i < kAxisCount; ++i) {
      // A NaN is unequal even to itself, so an axis holding one is reported in every update.
      if (pAxes[i] == m_PrevAxes[i] && !std::isnan(pAxes[i])) continue;
      XControlDetails d = MakeControlDetails(kControllerType_Joystick, kControlType_Axis, 0, i, 0);
      d.m_fValue = pAxes[i];
      pCallback(this, d);
    }
    for (uint32_t i = 0; i < kButtonCount; ++i) {
      if (pButtons[i] == m_PrevButtons[i]) continue;
      XControlDetails d = MakeControlDetails(kControllerType_Joystick, kControlType_Button, 0, i, 0);
      d.m_bPressed = pButtons[i];
      pCallback(this, d);
    }
  }
}

// The button and axis pointers lead into m_State, so the classification writes straight into the
// state handed out. The old values must therefore be saved before anything is written.
ZRESULT XJoystickDeviceIPhone::Update(IXDeviceState** ppState) {
  uint32_t buttonCount = 0;
  uint32_t axisCount = 0;
  uint8_t* pButtons = m_State.GetButtons(buttonCount);
  float* pAxes = m_State.GetAxes(axisCount);
  ZYM_ASSERT(buttonCount == kButtonCount && axisCount == kAxisCount);

  std::memcpy(m_PrevButtons, pButtons, sizeof(m_PrevButtons));
  std::memcpy(m_PrevAxes, pAxes, sizeof(m_PrevAxes));
  pButtons[kButtonTap] = g_IphoneTouchFingersRaw.m_uTouching != 0 ? 1 : 0;
  pButtons[kButtonOneFinger] = 0;

  uint32_t ticks = g_uTouchTickMonitor;
  g_uTouchTickMonitor = ticks + 1;
  // The window grows with the seconds count: at 0 this runs on the 32nd update (31 > 30), at 1 on
  // the 62nd after the restart. The count rises only if touches began or ended, and a window that
  // started with it above 3 clears both totals.
  if (ticks > (g_uTouchTickMonitorSecs + 1) * kTicksPerSecond) {
    g_uTouchTickMonitor = 0;
    uint32_t seconds = g_uTouchTickMonitorSecs;
    if (g_uNumUpDownsPerTickMonitor) ++g_uTouchTickMonitorSecs;
    if (seconds > 3) {
      g_uNumUpDownsPerTickMonitor = 0;
      g_uTouchTickMonitorSecs = 0;
    }
  }

  ReplayTouchQueue();
  AgeFingers();
  Classify(pButtons, pAxes);
  ReportChanges(pButtons, pAxes);
  if (ppState) *ppState = &m_State;
  return ZYM_OK;
}

ZRESULT XJoystickDeviceIPhone::RegisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Register(pCallback, details);
}

ZRESULT XJoystickDeviceIPhone::UnregisterCallback(XInputDeviceCallback pCallback, const XControlDetails& details) {
  return m_Callbacks.Unregister(pCallback, details);
}

ZRESULT XJoystickDeviceIPhone::RegisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.RegisterAllUpdates(pCallback);
}

ZRESULT XJoystickDeviceIPhone::UnregisterAllUpdatesCallback(XInputDeviceCallback pCallback) {
  return m_Callbacks.UnregisterAllUpdates(pCallback);
}

// This and the functions below report success without doing anything; names and data passed in
// stay as the caller left them.
ZRESULT XJoystickDeviceIPhone::GetControlName(ControlTypeEnum, uint32_t, XString&) { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::GetDeviceName(XString&) { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::SetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::GetUserData(uint32_t, void*) { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::SetRumble(uint8_t, uint8_t) { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::StopRumble() { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::PauseRumble() { return ZYM_OK; }
ZRESULT XJoystickDeviceIPhone::ResumeRumble() { return ZYM_OK; }
