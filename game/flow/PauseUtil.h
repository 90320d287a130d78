// PauseUtil: pauses and resumes a running game. A pause is counted: only
// the first Enter and the last Leave act. While the count is not 0 the game
// task manager advances its pause clock instead of the game clock. The
// first Enter also suspends the game's tasks and, in mode 1, silences the
// game sound effects; the last Leave activates them again, restores the
// effects' volume and sets the time scale to return to.
//
// Modes: 1 stops the whole game (the game logic and its subtree, the replay
// manager, the turn logic, particles, game sound effects); 0 stops the game
// logic's children except the camera, water, background and HUD managers,
// and leaves sound alone. The mode is read at the first Enter only.
#pragma once

#include <cstdint>

class PauseUtil {
 public:
  enum eMode : uint32_t { kMode_Objects = 0, kMode_Whole = 1 };

  // Takes effect at the next first Enter.
  static void SetMode(eMode mode) { g_edna = mode; }
  static bool IsPaused() { return g_refs != 0; }
  static void Enter();
  // Leaving more often than entering takes the count below 0, which counts
  // as paused.
  static void Leave();

  // Pause count and the mode for the next first Enter.
  static int32_t g_refs;
  static eMode g_edna;
};
