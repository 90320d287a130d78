// SteppedClock: the clock of a test run that steps the game instead of
// following the wall clock. The match driver file's "stepped" line
// (MatchDriverFile) switches it on, read before anything reads the clock:
// every engine clock then reads the logic steps run x 16 ms
// (ZymSetClockSource), and the application's frame loop runs one logic step
// a pass as fast as the logic goes, drawing only every k-th pass (drawing
// changes nothing in the logic). With the file's "lockstep" line the
// process steps together with the hub's other stepping processes: before
// each step the loop waits for the hub's go, applying the Steam messages
// that arrive meanwhile in order, and after it reports the step
// (SteamAPI_WaitForStep, SteamAPI_StepDone). A hub that refuses, or is
// lost, leaves the clock running free. Without the line nothing changes.
#pragma once

#include <cstdint>

class SteppedClock {
 public:
  // Milliseconds a step adds to every clock: the game's logic step.
  static constexpr uint32_t kStepMs = 16;

  // Reads the driver file the environment names (MatchDriverFile::kEnvName)
  // and, when it asks for a stepped clock, makes it every engine clock from
  // 0 on. A missing variable, or a file without the line, changes nothing;
  // a file that cannot be read leaves a log line (the driver says why).
  static void Install();
  // Puts the system's clock back.
  static void Remove();
  static bool IsOn() { return c_uDrawEvery != 0; }
  // The passes between two drawn frames (0 when off).
  static uint32_t GetDrawEvery() { return c_uDrawEvery; }
  // The lockstep window (0 for no lockstep).
  static uint32_t GetWindow() { return c_uWindow; }
  // Steps run so far.
  static uint32_t GetSteps();
  // One step more on every clock.
  static void Advance();
  // The clock: steps x 16 ms.
  static uint32_t Now();

 private:
  static uint32_t c_uDrawEvery;
  static uint32_t c_uWindow;
};
