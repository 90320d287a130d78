// FrontEndHarness: the real game run headless for front-end tests and the
// front-end driver. The game starts as the program does (its data, its
// start-up, the loading screen, the game flow) with no window but SDL's
// offscreen one and OpenAL's null device, on a test clock of 16 ms a logic
// step; once the game flow has the front end up, the caller's body drives
// it step by step and the game is then asked to quit.
//
// Input enters as the window system's: keys are SDL key events by scancode,
// which the platform layer turns into Mac key codes and the engine's
// keyboard device, the input service and the raw input translator into pad
// buttons (in the front end Return is Cross, Escape Circle, the arrows the
// directions, Space Square and R Triangle); the mouse moves and clicks as
// SDL mouse events. The harness reads the pad as the front end reads the
// physical player's, catches the game's log (the front-end manager's line
// for every screen it builds gives the screen log), draws frames, reads
// their pixels back and writes BMP screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameLogCapture.h"
#include "XMath/XVector3.h"
#include "input/GamePad.h"
#include "shell/PlobsVAZApp.h"

class FrontEndHarness : public PlobsVAZApp {
 public:
  // The keys a test types.
  enum Key : uint8_t {
    kReturn,
    kEscape,
    kLeft,
    kRight,
    kUp,
    kDown,
    kSpace,
    kR,
    // The game's own keys for looking up and down (keypad 8 and 2) and
    // zooming in and out ('=' and '-').
    kLookUp,
    kLookDown,
    kZoomIn,
    kZoomOut,
    kLastKey = kZoomOut
  };
  // Mouse buttons.
  enum Button : uint8_t { kLeftButton, kRightButton };
  // What a run came to.
  enum : int { kStatus_Done = 0, kStatus_NoFrontEnd = 3, kStatus_Failed = 4 };
  // The log line of the front-end manager for each screen it builds: this
  // text, then the screen descriptor's name.
  static constexpr const char* kScreenLogMarker = "Front end builds screen ";

  struct Options {
    // The folder of the game's data (ending in "/"); null: beside the
    // program.
    const char* m_pGamePath = nullptr;
    // Logic steps the game may take to bring the front end up.
    uint32_t m_uStartBudget = 4000;
    // Draw a frame after every logic step (frames are drawn on request
    // otherwise).
    bool m_bDrawEveryStep = false;
    // Draw a frame after every n-th logic step, over the n steps' time, as
    // a machine too slow to draw every step does (0: only on request; 1:
    // as m_bDrawEveryStep).
    uint32_t m_uDrawEvery = 0;
    // Step together with the Steam hub's other stepping clients, at most
    // this many steps past the hub's last go (a hub started with
    // --lockstep): 0 for none. Two games driven side by side so meet at the
    // same steps however busy the machine is. A game not signed in to a
    // hub, or a hub that refuses, steps on its own.
    uint32_t m_uLockstepWindow = 0;
  };
  using Body = std::function<void(FrontEndHarness&)>;

  // A frame read back: width x height pixels of R, G, B, A, bottom row
  // first.
  struct Frame {
    uint32_t m_uWidth = 0, m_uHeight = 0;
    std::vector<uint8_t> m_Pixels;
    // The pixel at column x and row y counted from the bottom, or null
    // outside the frame.
    const uint8_t* At(int32_t x, int32_t y) const;
  };

  // Runs the game, and the body once the front end is up; returns the
  // run's status. The game starts once per process.
  static int Play(const Options& options, const Body& body);
  // Play with the game's data in the folder, in a fresh user folder of the
  // run's own (XDG_DATA_HOME) that is removed afterwards; kStatus_Failed
  // when the folder cannot be made. drawEvery as Options::m_uDrawEvery.
  static int PlayInFreshHome(const char* pGamePath, const Body& body, uint32_t drawEvery = 0);
  // The test clock: 16 ms a logic step from the start.
  static uint32_t Clock() { return c_uNow; }
  // The SDL scancode of a key, the Mac key code the platform layer makes
  // of it, and its name in scripts ("return", "escape", "left", "right",
  // "up", "down", "space", "r").
  static int32_t ScancodeOf(Key key);
  static uint32_t MacKeyOf(Key key);
  static const char* KeyName(Key key);
  // The descriptor's name when the line is the front-end manager's line for
  // a screen it builds.
  static bool ParseScreenLine(const std::string& line, std::string& name);

  // Logic steps: the window system's pending events are pumped, the clock
  // moves on 16 ms and the game runs one logic step (and draws a frame when
  // every step is drawn); then the pad and the log are read. In lockstep
  // each step first waits for the hub's go and is reported after.
  void Step(uint32_t count = 1);
  uint32_t GetSteps() const { return m_uSteps; }

  // A key goes down or up (an SDL event, handled in the next step).
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Down in one step, up in the next: two steps.
  void Type(Key key);
  // Types text as a quick typist does: for each character its key goes
  // down and up within one step, capitals with the Shift key pressed before
  // and let go after it in that same step; then one more step. Letters,
  // digits and spaces; false (nothing typed) for any other character.
  bool TypeText(const std::string& text);
  // The pointer moves to the window pixel that shows a point in front-end
  // units (y 0 at the bottom to 320 at the top of the design area; what the
  // window shows left and right of it depends on its shape), kept inside
  // the window; handled in the next step.
  void MoveMouse(float x, float y);
  void MouseDown(Button button);
  void MouseUp(Button button);
  // Down in one step, up in the next: two steps.
  void Click(Button button);

  // The physical player's pad as the front end reads it after the last
  // step, and the buttons seen newly pressed and released since the last
  // call of each (the pad's edges last one step).
  const GamePad& GetPad() const { return m_Pad; }
  uint32_t TakePressed();
  uint32_t TakeReleased();

  // Reads what the game has logged since (every step does so at its end):
  // for lines logged by a call the body makes between steps.
  void ReadLog();
  // The game's log lines caught so far (the latest kept).
  const GameLogCapture& GetLog() const { return m_Log; }
  // The names of the screens the front-end manager has built, in order.
  const std::vector<std::string>& GetScreenLog() const { return m_Screens; }

  // Draws one frame of the game as it stands on a buffer cleared to the
  // colour (R, G, B, each 0 to 1) and reads it back; false when it cannot.
  bool DrawFrame(Frame& frame, float red = 0.0f, float green = 0.0f, float blue = 0.0f);
  // Draws the game as it stands the way the game draws it, with its own
  // clearing, over a back buffer first filled with a marker colour (R, G,
  // B), and reads it back: a pixel left at the marker is one the frame
  // neither drew nor cleared, where an earlier frame's picture would show.
  // False when it cannot.
  bool DrawOverMarker(Frame& frame, uint8_t red, uint8_t green, uint8_t blue);
  // Where a point in front-end units shows in the frame: column and row
  // from the bottom; false when the front-end camera does not see it.
  bool FrontEndToPixel(const XVector3& at, float& column, float& row);
  // Writes the frame last drawn as a BMP file; false on failure.
  bool SaveScreenshot(const char* pPath);

  ZRESULT Run() override;
  static PlobsVAZApp* Make();

 private:
  void PushKey(Key key, bool bDown);
  void PushButton(Button button, bool bDown);
  void AfterStep();
  // Asks the game to quit and steps until the frame loop may end.
  void QuitGame();

  static const Options* c_pOptions;
  static const Body* c_pBody;
  static uint32_t c_uNow;
  static int c_nStatus;
  static GameLogCapture* c_pLog;

  GameLogCapture& m_Log = *c_pLog;
  uint32_t m_uSteps = 0;
  // Whether the steps are taken in lockstep with the hub's other clients.
  bool m_bLockstep = false;
  GamePad m_Pad;
  uint32_t m_uPressed = 0;
  uint32_t m_uReleased = 0;
  std::vector<std::string> m_Screens;
  size_t m_uLinesSeen = 0;
  uint64_t m_uLineCount = 0;
  // The pointer in window pixels from the top left; -1 until the first
  // move, which starts it from the middle of the window.
  int32_t m_nPointerX = -1;
  int32_t m_nPointerY = -1;
};
