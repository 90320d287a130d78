// RawInputTranslator: the engine service that turns this machine's keyboard,
// mouse and joystick into one pad status. It observes the input service's
// messages, translates keys, joystick buttons, axes and hat directions
// through the live key bindings, applies the fixed keys (the front end's
// Return and Escape, F11, F12, F13 screenshot, End push-to-talk, Command-M
// minimise, Command-Q and Control-Q quit; Command is the Super key on Linux)
// and the mouse rules, keeps the mouse position in front-end units (x -100 at
// the left edge to 600 at the right, y 320 at the top to 0 at the bottom) and
// hands its status to the input players once per logic step.
//
// While a key-binding item waits for a new binding every input message goes
// to it alone; while a keyboard text editor is current the bindings, the
// front-end keys and the modifier shortcuts are off and keys go to the
// editor, unless an alert is on screen: the alert takes the keys as any
// front-end screen does.
#pragma once

#include <cstdint>

#include "XApp/BaseTask.h"
#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "input/VPadStatus.h"

class ControlMappingItem;
class Message;

ZYM_DECLARE_CLASS(RawInputTranslator);

class RawInputTranslator : public Service {
  ZYM_CLASS_EX(RawInputTranslator, XServiceClass);

 public:
  // Key codes the translator knows by name (Mac virtual key codes).
  enum : int32_t {
    kKey_Q = 12,
    kKey_Return = 36,
    kKey_M = 46,
    kKey_Escape = 53,
    kKey_F11 = 103,
    kKey_F13 = 105,
    kKey_F12 = 111,
    kKey_End = 119,
  };
  // Carbon modifier bits.
  enum : int32_t { kMod_Command = 0x100, kMod_Control = 0x1000 };
  // The game flow's quit request.
  static constexpr uint32_t kRequestQuit = 10;

  // Whether the Control modifier was seen held, across messages.
  static bool c_bControlDown;

  static RawInputTranslator* GetInstance() { return c_pTheInstance; }

  RawInputTranslator();
  ~RawInputTranslator() override;

  ZRESULT HandleMessage(const Message* pMessage) override;
  // Hands the pad to the input players (with the buttons pressed since the
  // last time held as well); 16.
  int32_t LogicUpdate(uint32_t time) override;
  // 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // 6: logic and graphic updates.
  uint32_t GetUpdateType() override;

  // The index is ignored: there is one local pad.
  VPadStatus* GetPad(unsigned index);
  XVector3 GetMouseLocation() const;
  // The time (engine clock, milliseconds) up to which the pad is known: when
  // the input service last read the devices, or the clock itself while it
  // has not. A button the pad shows held was held at least until then, so
  // how long a key has really been held is measured on this time, not on
  // the logic steps, which may run several at once after a long frame.
  static uint32_t GetInputTime();
  // Window focus lost: buttons cleared, the mouse no longer followed.
  void OnFocusLost();
  // Window focus regained: the mouse is followed again.
  void CheckForPrimaryMouseChange();
  // The key-binding item that receives every input message until it
  // reports the capture finished (null: none).
  void SetCaptureItem(ControlMappingItem* pItem);
  ControlMappingItem* GetCaptureItem() const { return m_pCaptureItem; }

  bool IsPadChanged() const { return m_bPadChanged; }
  bool IsTrackingMouse() const { return m_bTrackMouse; }
  bool IsObserving() const { return m_Observer.IsAttached(); }
  IXResourceInstance* GetLocationText() const { return m_pLocationText.Get(); }

  bool m_bCtrlClickHeld = false;
  bool m_bCtrlClicked = false;

 private:
  static RawInputTranslator* c_pTheInstance;

  // Step 7: the key bindings; true when any matched.
  bool ApplyBindings(const Message* pMessage);
  // Step 8: the direct handling.
  ZRESULT HandleDirect(const Message* pMessage);
  void SetButton(uint32_t mask, bool bDown);

  ObserverHandle m_Observer;
  VPadStatus m_Pad;
  int32_t m_nMouseX = 0;
  int32_t m_nMouseY = 0;
  int32_t m_nSumX = 0;
  int32_t m_nSumY = 0;
  bool m_bPadChanged = false;
  // Presses of each button not yet handed to the input players, at most
  // kMaxPendingPresses each: a key pressed and let go between two logic
  // steps still reaches them, held for one step, and several quick presses
  // of one key between two steps reach them as as many presses, each held
  // for a step with a step let go between them.
  static constexpr uint8_t kMaxPendingPresses = 8;
  uint8_t m_auPendingPresses[32] = {};
  // The buttons last handed to the input players.
  uint32_t m_uForwardedButtons = 0;
  // The buttons to hand over this step: those held, and each with a press
  // waiting (let go for this step when it was handed over held last step,
  // so that the next press shows as one).
  uint32_t TakeButtonsToForward();
  bool m_bTrackMouse = false;
  // The pointer has reported a position in the window: from then on the
  // mouse position follows it.
  bool m_bPointerSeen = false;
  ControlMappingItem* m_pCaptureItem = nullptr;
  // The mouse-location overlay's text while the option is set.
  ZymPtr<IXResourceInstance> m_pLocationText;
  bool m_bLocationTextMissing = false;
};

// Forwards to the engine application's restore handling
// (Zym3dAppBase::AppRestored); the window's expand event calls it.
void AppRestored();
