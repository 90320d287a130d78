// AttractScreen: the first screen of the front end, the splash logo over
// the lobby backdrop with a press-start prompt. After a second's wait (and
// once the loading screen is down) it waits for Select or Cross on any of
// the first four pads, or any key, mouse button, wheel or joystick press,
// or leaves at once with "/SKIPLOGO"; then it opens the profile storage
// (whose load rebuilds the screen stack on the golf foyer) and pops
// itself. A program started by accepting a Steam invitation leaves at
// once, picks the first profile titled "Profile..." and opens the
// multiplayer menu. Once left it is not shown again in the run: later
// pushes only open the profile storage.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "input/GamePad.h"

class XTextInstance;

ZYM_DECLARE_CLASS(AttractScreen);

class AttractScreen : public BaseScreen {
  ZYM_CLASS_EX(AttractScreen, XEntityClass);

 public:
  static constexpr uint32_t kNumPads = 4;
  static constexpr uint32_t kInputDelay = 1000;
  static constexpr uint8_t kPromptScene = 39;
  static constexpr float kPromptSize = 15.0f;
  static constexpr const char* kPromptKey = "FEText.PressStart";
  static constexpr const char* kInvitedProfilePrefix = "Profile";

  // The screen has been left: pushes only open the profile storage.
  static bool g_skip;
  // Leave at the next update of the waiting-for-input state.
  static bool g_leave;
  // The online menus pass the screen by: Skip() as if it had been left,
  // SkipAndLeave() leaving the waiting state at once as well.
  static void Skip() { g_skip = true; }
  static void SkipAndLeave() {
    g_skip = true;
    g_leave = true;
  }
  // The pad whose Select or Cross left the screen (the front end's own pad
  // stays the physical player's; this records which pad answered).
  static uint32_t c_uChosenPad;

  AttractScreen();
  ~AttractScreen() override;

  // Pushes the screen, or, once it has been left, opens the profile
  // storage instead.
  static void ScreenStackPush();

  // ---- Task operations ---------------------------------------------------
  void Initialize() override;
  // The screen base's update, then the state; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The state only; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Reads pads 0 to 3 once the wait is over; Select or Cross on one leaves.
  void ProcessInput(uint32_t time, uint32_t mask, uint32_t flags) override;
  int32_t GetUpdateType() override { return 6; }
  // Clears the auto-play flag and releases the prompt.
  void CleanUp() override;

  // ---- States ------------------------------------------------------------
  void Update_Init();
  void Update_Wait();
  void Update_Auto();
  void Update_Dead();

  // ---- State read by tests -----------------------------------------------
  using StateFn = void (AttractScreen::*)();
  StateFn GetState() const { return m_pUpdate; }
  uint32_t GetInputStartTime() const { return m_uInputStartTime; }
  XTextInstance* GetPrompt() const { return m_pPrompt.Get(); }
  // The record of a pad as the last input left it; tests set one before
  // the input is read where no input player fills it.
  GamePad& PadRecord(uint32_t pad) { return m_Pads[pad < kNumPads ? pad : 0]; }

 private:
  // The loading screen is up (the wait does not end while it is).
  static bool IsLoadingShown();
  // The profile storage is opened and the invited profile picked; false
  // while the storage is still busy.
  bool LeaveForInvitation();

  StateFn m_pUpdate = &AttractScreen::Update_Init;
  uint32_t m_uInputStartTime = 0;
  ZymPtr<XTextInstance> m_pPrompt;
  GamePad m_Pads[kNumPads];
};
