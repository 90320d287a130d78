// HeadlessGame: what every headless run of the real game shares (the hole
// driver, the front-end harness and its driver). A run puts every clock the
// game reads on a clock of the caller's (the engine's and the frame loop's),
// opens no real window (SDL's offscreen video driver) and no sound device
// but the OpenAL driver named, and keeps the process's standard output for
// the caller's own lines while the game's prints go to a file descriptor of
// the caller's choice. It also projects points through the engine's cameras
// and reads back what has been drawn, for the runs that look at pixels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "XMath/XVector3.h"
#include "shell/PlobsVAZMain.h"

class IXCamera;

class HeadlessGame {
 public:
  typedef uint32_t (*ClockFn)();

  // Prepares a run: every clock on pClock (and the engine's random streams,
  // seeded from the clock when the process started, seeded again from it),
  // SDL's offscreen video driver, OpenAL's driver pAudioDriver ("none": no
  // device at all, so that every sound ends at once; "null": a silent
  // device in real time), and the game's standard output on gameFd until
  // End. False, with everything put back, when there is no video.
  static bool Begin(ClockFn pClock, const char* pAudioDriver, int gameFd);
  // Runs the game process with the application maker until it ends; the
  // game's data is looked for in the folder given (ending in "/"), or beside
  // the program when null.
  static void RunGame(PlobsVAZAppMaker pMake, const char* pGamePath);
  // Ends the run: video down, the system clock and standard output back.
  static void End();
  // Where the caller's own lines go during a run (standard output outside).
  static FILE* Out() { return c_pOut; }

  // A point through a camera's view and projection (row vectors, as the
  // engine's matrices are laid out): its clip coordinates x, y and w.
  static void ToClip(IXCamera* pCamera, const XVector3& at, float& cx, float& cy, float& cw);
  // The same to normalised device coordinates; false behind the camera.
  static bool Project(IXCamera* pCamera, const XVector3& at, float& nx, float& ny);

  // The back buffer as drawn so far, width x height pixels of four bytes R,
  // G, B, A, bottom row first; false when there is no display or it cannot
  // be read back (logged by the reader).
  static bool ReadBack(uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba);
  // Fills the whole back buffer with an opaque colour, leaving the OpenGL
  // state as it was: a frame drawn over it shows the colour wherever it
  // draws nothing, as it would show what an earlier frame left there.
  static void FillBackBuffer(uint8_t red, uint8_t green, uint8_t blue);

 private:
  static FILE* c_pOut;
};
