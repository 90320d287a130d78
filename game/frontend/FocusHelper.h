// FocusHelper: holds the front-end window that has the input focus and turns
// the local player's pad into calls on that window and on every window above
// it: raw button-down and button-up calls for every button, auto-repeat of
// the four directions every 250 ms, and one event handler per update chosen
// from a fixed priority list. The same key means Select in a menu and Start
// in play, and a left click hit-tests the window only in a menu. It is a
// plain member of the front-end manager, which calls it from its input entry
// after its own gates.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "input/GamePad.h"

class BaseWindow;

class FocusHelper {
 public:
  // Pad button bits the routing reads.
  enum : uint32_t {
    kButton_Start = 2,
    kButton_Up = 3,
    kButton_Right = 4,
    kButton_Down = 5,
    kButton_Left = 6,
    kButton_LeftTrigger = 7,
    kButton_RightTrigger = 8,
    kButton_Triangle = 9,
    kButton_Circle = 10,
    kButton_Cross = 11,
    kButton_Square = 12,
    kButton_Select = 15,
    kButton_LMB = 16,
    kButton_RMB = 17,
  };
  // Raw calls go out for bits 0 to 23.
  static constexpr uint32_t kNumRawButtons = 24;
  static constexpr uint32_t kNumRepeats = 4;
  // A held direction repeats after this many ms, and again every as many,
  // counted on the time the key is really held (the input time of the raw
  // input translator), not on logic steps: a long frame runs several logic
  // steps on one reading of the keys, and a short press seen held through
  // them must still move once.
  static constexpr uint32_t kRepeatDelay = 250;

  FocusHelper();
  ~FocusHelper();
  FocusHelper(const FocusHelper&) = delete;
  FocusHelper& operator=(const FocusHelper&) = delete;

  // Moves the focus to the window (null drops it): the old chain stops
  // accepting input, the new one starts; the flag is not used.
  void FocusOn(BaseWindow* pWindow, bool bFlag = false);
  // The window and its ancestors stop accepting input; the focus becomes
  // null when the window had it.
  void FocusOff(BaseWindow* pWindow);
  // The window and its ancestors accept input, and its parent hears of its
  // newly focused child. Nothing for null.
  void GainFocus(BaseWindow* pWindow);
  // Records the window whose children are being left (null ignored).
  void IgnoreChildrenOf(BaseWindow* pWindow);
  // Reads the local player's pad and routes this update's input. A button
  // pressed while another screen or question was on show is held back from
  // the routing (and from the pad the screens read here) until it is let
  // go: one press acts on one screen only.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags);
  // Routes the input of the pad as it stands (ProcessInput after its read).
  void RouteInput(uint32_t time, uint32_t mask, uint32_t flags);

  BaseWindow* GetFocusedWindow() const { return m_pFocusedWindow.Get(); }
  BaseWindow* GetLeftWindow() const { return m_pLeftWindow; }
  // Set by the raw input translator when a wheel message arrives; cleared at
  // the end of every ProcessInput.
  void SetWheelUp() { m_bWheelUp = 1; }
  void SetWheelDown() { m_bWheelDown = 1; }
  // The pad the routing reads.
  GamePad& GetPad() { return m_Pad; }
  // The due time of a direction's repeat (0 idle), in input time; 0 for
  // other bits.
  uint32_t GetRepeatDue(uint32_t button) const;
  // The buttons held back until let go, pressed for an earlier screen.
  uint32_t GetHeldBack() const { return m_uHeldBack; }

 private:
  struct Repeat {
    uint32_t m_uButton;
    uint32_t m_uDue;
  };

  // What a press acts on: the front-end manager's active screen (told by
  // its count of screen changes) and the question on show, if any.
  struct InputOwner {
    uint32_t m_uScreenChanges = 0;
    bool m_bAlert = false;
    // Only compared, never followed.
    const void* m_pAlert = nullptr;
    bool operator==(const InputOwner& o) const {
      return m_uScreenChanges == o.m_uScreenChanges && m_bAlert == o.m_bAlert && m_pAlert == o.m_pAlert;
    }
  };
  static InputOwner CurrentInputOwner();
  // Marks the buttons down at a change of owner and takes them out of the
  // pad until they are let go.
  void HoldBackEarlierPresses();
  // Moves the repeat entries on to the input time; the direction bits whose
  // repeat is due in this update.
  uint32_t StepRepeats(uint32_t inputTime);
  static uint32_t DueAfter(uint32_t inputTime);
  // The raw calls and the due repeats, then the first handler that applies,
  // on one window of the chain.
  void RouteToWindow(BaseWindow* pWindow, uint32_t repeats, bool bHandlers, bool bMenuA, bool bMenuB,
                     bool bPointerMoved);

  GamePad m_Pad;
  ZymPtr<BaseWindow> m_pFocusedWindow;
  uint8_t m_bPropagate = 1;
  BaseWindow* m_pLeftWindow = nullptr;
  uint8_t m_bWheelUp = 0;
  uint8_t m_bWheelDown = 0;
  Repeat m_Repeats[kNumRepeats];
  InputOwner m_InputOwner;
  uint32_t m_uHeldBack = 0;
};
