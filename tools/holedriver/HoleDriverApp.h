// HoleDriverApp: the development launcher's game run headless on a clock of
// its own. In place of the frame loop it steps the engine (and so the game
// task manager's 16 ms logic step) as fast as it can, one logic step a
// pass, optionally drawing each pass; every clock the game reads is the
// step count times 16 ms. Scripted key presses enter through the raw input
// translator as the keyboard's would; it prints a line per stroke and the
// end of the hole, takes and restores whole-game snapshots at given steps
// and ends a run that is stuck. Its own lines go to the standard output
// alone: the game's chatter, which may leave a line unfinished, is sent to
// the standard error while a run lasts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DataSnapshotFile.h"
#include "HoleLaunchApp.h"
#include "HoleScript.h"
#include "StepCrcLog.h"
#include "XMath/XVector3.h"
#include "course/InteractiveObjMan.h"
#include "tasks/DataSnapshot.h"

class TurnLogic;
class XMeshInstance;

class HoleDriverApp : public HoleLaunchApp {
 public:
  struct Options {
    HoleScript m_Script;
    // Stop after this many logic steps (0: play the hole out).
    uint32_t m_uStopAt = 0;
    // Logic steps the hole may take before the run counts as stuck.
    uint32_t m_uBudget = 30u * 60u * 1000u / 16u;
    bool m_bDraw = false;
    // Take a snapshot at the end of this step into the file (0: none).
    uint32_t m_uSaveAt = 0;
    std::string m_SavePath;
    // Restore the snapshot of the file at the end of this step (0: none).
    uint32_t m_uRestoreAt = 0;
    std::string m_RestorePath;
    // Where the final snapshot's bytes go (empty: nowhere).
    std::string m_FinalPath;
    // Where the whole game's CRCs after every step go (empty: nowhere; see
    // StepCrcLog), and every how many steps after the dense ones.
    std::string m_StepCrcPath;
    uint32_t m_uStepCrcEvery = 1;
    // With drawing: every this many drawn frames of a ball's flight, where
    // the ball shows through the game camera (0: never looked at).
    uint32_t m_uCameraEvery = 0;
    // With drawing: how large the golfer, the ball and the flag are drawn,
    // in the first frame of each stroke's aiming and every this many logic
    // steps of a ball's flight ("sizes:" lines; 0: never looked at).
    uint32_t m_uSizesEvery = 0;
    // With drawing: in the first stroke's aiming, once the reticle is up,
    // look for it in the drawn frame where the creature's aim puts it.
    bool m_bReticleCheck = false;
    // With drawing: while the fire key is held in the first stroke, every
    // this many drawn frames, count the power bar's lit segment pixels in
    // the frame read back (0: never looked at).
    uint32_t m_uPowerEvery = 0;
    // With drawing: only the frames read back by the reticle, power bar,
    // sizes and shot looks are drawn (the others are only stepped).
    bool m_bDrawLookedOnly = false;
    // With drawing: once the actions after the hole are played, read back
    // the cells of the scorecard's standings and say how many pixels each
    // draws ("portraits:" lines).
    bool m_bPortraits = false;
    // With drawing: every this many drawn steps, read the frame back, draw
    // the same moment again over a buffer filled with a marker colour and
    // read that back: the pixels the second frame leaves at the marker are
    // pixels no scene draws (an earlier frame's would show there), the
    // pixels that differ are pixels that changed with nothing moved; and
    // the colour of most of the frame's top strip, the sky's ("frames:"
    // lines; 0: never looked at).
    uint32_t m_uFramesEvery = 0;
    // With the frames look: points of the level, in level pixels (column,
    // row from the top), whose colour in each frame looked at is printed
    // where the drawn camera shows them ("probe:" lines).
    static constexpr uint32_t kMaxProbes = 8;
    uint32_t m_uNumProbes = 0;
    uint32_t m_aProbes[kMaxProbes][2] = {};
    // With drawing: every this many logic steps, the frame drawn on a
    // cleared buffer is saved as a screenshot "step<n>.bmp" in the shot
    // folder (0: none), for a person to look at.
    uint32_t m_uShotEvery = 0;
    std::string m_ShotFolder;
    // With the sizes look: the frame of each look, as a player sees it
    // (the HUD too), is saved in the shot folder the same way.
    bool m_bShotLooks = false;
    // With drawing: the window's size in pixels (0: the display's, as the
    // game opens it). Drawing in software costs by the pixel; what most
    // checks of a drawn run look at does not depend on the size.
    uint32_t m_uWindowWidth = 0;
    uint32_t m_uWindowHeight = 0;
    // A run over the course's holes, from the one given to this one (0: one
    // hole, played by the script): each is played for m_uStepsEach steps
    // with no stroke, then left for the front end and the next set up, all
    // in one process (HoleLaunchTask::ConfigureHoleRun).
    uint32_t m_uLastHole = 0;
    uint32_t m_uStepsEach = 0;
    // A wind of the run's own: once the turn logic has set the hole's wind
    // up (the random draws that set it are still taken), it is replaced by
    // m_fWind, from -1 (full to the left) to 1 (full to the right); 0 is
    // calm.
    bool m_bFixedWind = false;
    float m_fWind = 0.0f;
    // Each stroke's flight: where it was played from, its launch speed, its
    // highest point, where it first touched the land or a body (the carry)
    // and where it came to rest ("flight:" lines, outside the transcript).
    bool m_bFlights = false;
    // The driving range, for measuring strokes: the hole without its
    // hazards, course objects, incidentals, surface areas and wind, its land
    // made flat at the tee's ground across the whole level and the flag put
    // at the level's far end. The ground is the course's first surface
    // (its fairway), or its green with m_bRangeGreen. The range's hole is
    // not the hole any more: no transcript of it is checked in. Implies the
    // flights.
    bool m_bRange = false;
    bool m_bRangeGreen = false;
  };

  // Exit statuses of the run.
  enum : int { kStatus_Done = 0, kStatus_Stuck = 3, kStatus_Failed = 4 };

  // The options of the next run; they must outlive it.
  static void Configure(const Options* pOptions);
  // Runs the game process with the options: the engine clock on the logic
  // steps, no window and no sound device; the game's data is looked for in
  // the folder given (ending in "/"), or beside the program when null.
  // Returns the run's status, or kStatus_Failed without video.
  static int Play(const Options* pOptions, const char* pGamePath = nullptr);
  // Wall-clock seconds and logic steps from the first stroke of the hole to
  // the end of the run: the speed of the hole's logic, for measuring only.
  static double GetPlaySeconds() { return c_dPlaySeconds; }
  static uint32_t GetPlaySteps() { return c_uPlaySteps; }
  // The engine clock of the run: 16 ms a logic step.
  static uint32_t Clock();
  // The status the run ended with.
  static int GetStatus() { return c_nStatus; }

  ZRESULT Run() override;
  // The game's options, then the window size the options of the run give.
  ZRESULT InitCommandLine() override;
  static PlobsVAZApp* Make();

 private:
  enum StrokeState : uint8_t { kAwaitTurn, kPlaying, kAwaitResult, kHoleOver };
  // The ball of a stroke as the turn's end found it.
  struct BallRest {
    bool m_bSeen = false;
    bool m_bInPlay = false;
    float m_fX = 0.0f, m_fY = 0.0f;
    uint32_t m_uResult = 0;
    uint32_t m_uFlags = 0;
    uint32_t m_uSurface = 0;
  };

  // The pad input of the coming step; false when the stroke's actions are
  // all played.
  bool PlayStep();
  // The creature in play is the computer's.
  static bool IsComputerTurn();
  // Notes at a stroke's start whether it is the computer's and where from.
  void NoteComputerStroke();
  // Each step: whether the computer searches its shot, and whether its
  // golfer walks or teleports to its ball.
  void WatchComputer();
  // Each step: a cannon that has just fired prints the power it fired at
  // and the ball's speed.
  void WatchCannons();
  // Each step: a cable car that has just dropped the ball it carried says
  // so.
  void WatchCars();
  // The driving range: before the hole is set up, its hazards, objects,
  // incidentals, surface areas and wind are taken out of the course's
  // catalogue (false while the catalogue is not there yet); once its level
  // and flag are up, the land is made flat and the flag moved (false while
  // they are not up yet).
  bool StripRangeHole();
  bool LayRange();
  // Each step of a stroke: the ball's launch, its highest point and its
  // first touch.
  void WatchFlight();
  void PrintFlight();
  // The next step of the script's intro actions, played until the first
  // turn; false once they are done.
  bool PlayIntroStep();
  // The next step of a list of actions at the given action and step.
  bool PlayActions(const HoleScript::Stroke& actions, uint32_t& action, uint32_t& actionStep);
  void Press(int32_t key, bool bDown);
  void Click(bool bDown);
  // Follows the game after a step: stroke start, stroke end, hole end.
  void Observe();
  // The stroke's release, once the game has taken it.
  void PrintRelease();
  // The ball when the turn's end starts (state 19 or the end of the hole).
  void NoteBallRest();
  // Follows a replay of the turn: the ball where the stroke left it and
  // where the replayed stroke left it, and, once the game saved before the
  // replay is back, that game against the save byte for byte; one line
  // when the replay is over. Whether a replay runs.
  bool ObserveReplay(const TurnLogic* pTurn);
  // The task part of the game as it stands, compared with the replay's
  // save.
  void CompareReplaySave(const TurnLogic* pTurn);
  void PrintStroke();
  void PrintEnd();
  void PrintStuck();
  // Logs the hole's progress in the profile as the first stroke comes up.
  void PrintStartProgress();
  // Plays the script's actions after the hole (the scorecard, the way back
  // to the front end) and says where the game then stands.
  void PlayAfter();
  // Answers a hot-seat banner while the next turn waits for it.
  void LeaveHotSeat();
  // The standings' golfer cells read back (the portraits option).
  void CheckPortraits();
  // Takes a kind-2 snapshot at the end of the coming step (flags and CRCs).
  void RequestSnapshot();
  void StepOnce();
  // Asks the game to quit and steps until the frame loop may end.
  void QuitGame();
  // Runs the game until the run over holes has played its last one, or the
  // budget of steps is spent.
  void PlayHoles();
  // After a drawn step: every m_uCameraEvery-th frame of a flight, projects
  // the flying ball through the engine camera the game scenes are drawn
  // with and counts the frames where it falls outside the view (a ball
  // beyond the camera's bounds, leaving the level, is not counted).
  void CheckCamera();
  void PrintCamera();
  // Whether the coming frame is the one to look for the reticle in: the
  // first of the first stroke's aiming with the reticle up and grown in
  // (counts the aiming frames).
  bool IsReticleDue();
  // After that frame is drawn: reads it back and looks for the reticle's
  // colour where the creature's position and aim put it on the HUD.
  void CheckReticle();
  // When the reticle was never looked for: the aiming frames drawn.
  void PrintReticle();
  // What the sizes look does at the coming frame: nothing, the aiming look
  // (once a stroke, before it is struck) or a flight look (every
  // m_uSizesEvery-th step of a ball's flight).
  enum SizesLook : uint8_t { kNoSizes, kAimSizes, kFlightSizes };
  SizesLook SizesDue();
  // After that frame is drawn: the golfer, the ball and the flag, each left
  // out of the same moment drawn again; the pixels that change are the ones
  // it draws, and their extent its size on screen.
  void CheckSizes(SizesLook look);
  // The pixels of the frame that change when the meshes given are left out
  // of the same moment drawn again over the frame drawn with them: their
  // count and extent (0 when none changes or the frame cannot be read).
  struct DrawnExtent {
    uint32_t m_uPixels = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
  };
  DrawnExtent DrawnWithout(const std::vector<uint8_t>& with, uint32_t width, uint32_t height,
                           std::initializer_list<XMeshInstance*> meshes);
  // The least sizes the looks found, a line at the end of the run.
  void PrintSizes();
  // Whether the coming frame is one to count the power bar's lit pixels in:
  // every m_uPowerEvery-th frame drawn while the first stroke holds fire.
  bool IsPowerDue();
  // After that frame is drawn: reads it back and counts, within the bar as
  // the power bar element places it, the pixels of the colours the element
  // gives its lit segments; notes whether the count rose.
  void CheckPower();
  // The read-backs made and whether the lit pixels rose at each.
  void PrintPower();
  // After every m_uFramesEvery-th drawn step: the frame drawn again over the
  // marker colour (see Options), a "frames:" line for the look.
  void CheckFrames();
  void PrintFrames();

  static const Options* c_pOptions;
  static uint32_t c_uNow;
  static int c_nStatus;
  static double c_dPlaySeconds;
  static uint32_t c_uPlaySteps;
  // Where the driver's own lines go.
  static FILE* c_pOut;

  uint32_t m_uSteps = 0;
  StrokeState m_eStroke = kAwaitTurn;
  uint32_t m_uStroke = 0;
  uint32_t m_uAction = 0;
  uint32_t m_uActionStep = 0;
  uint32_t m_uIntroAction = 0;
  uint32_t m_uIntroStep = 0;
  bool m_bLeftTurn = false;
  // The stroke being played is the computer's.
  bool m_bComputerStroke = false;
  XVector3 m_vStrokeFrom = {0.0f, 0.0f, 0.0f};
  // What the computer did around a stroke of its own: the steps its shot
  // search ran before it (0 when none was seen) and how its golfer went to
  // the ball after it.
  struct ComputerThought {
    uint32_t m_uFirstStep = 0;
    uint32_t m_uLastStep = 0;
    bool m_bWalked = false;
    bool m_bTeleported = false;
  };
  // Gathered since the last stroke started; the search of the stroke being
  // played.
  ComputerThought m_Thought;
  ComputerThought m_StrokeThought;
  bool m_bSeenGame = false;
  uint32_t m_uFirstTurnStep = 0;
  uint32_t m_uFlightFrames = 0;
  uint32_t m_uCameraChecks = 0;
  uint32_t m_uCameraMisses = 0;
  uint32_t m_uAimFrames = 0;
  bool m_bReticleLooked = false;
  uint32_t m_uDrawnClubFrames = 0;
  // The fire key held by the script; the power bar's read-backs.
  bool m_bFireHeld = false;
  // A power mark's hold has seen the creature's power bar.
  bool m_bPowerBarSeen = false;
  // The driving range: 0 as the hole is, 1 stripped, 2 laid.
  uint32_t m_uRange = 0;
  // The flight of the stroke being played (the flights option): the
  // release's club, level and aim, the launch, the highest point, the
  // first touch and the ball's contact times at the launch.
  struct Flight {
    bool m_bReleased = false;
    uint32_t m_uClub = 0;
    float m_fPower = 0.0f;
    float m_fAim = 0.0f;
    bool m_bLaunched = false;
    XVector3 m_vLaunch = {0.0f, 0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    float m_fHighest = 0.0f;
    uint32_t m_uLandTime = 0;
    uint32_t m_uObjectTime = 0;
    bool m_bTouched = false;
    XVector3 m_vTouch = {0.0f, 0.0f, 0.0f};
  };
  Flight m_Flight;
  // An "object" action let go of fire while an object held the ball: the
  // step the object lets the ball go is printed.
  bool m_bObjectWatch = false;
  // Each course object's cannon state at the last step (0 for the others).
  uint32_t m_CannonStates[InteractiveObjMan::kMaxObjects] = {};
  // Each course object's cable car state at the last step (0 for the
  // others).
  uint32_t m_CarStates[InteractiveObjMan::kMaxObjects] = {};
  uint32_t m_uHeldFrames = 0;
  uint32_t m_uPowerReads = 0;
  uint32_t m_uLastLit = 0;
  uint32_t m_uPowerFailures = 0;
  // The frames looks: drawn steps, looks, the most undrawn and changed
  // pixels a look found.
  uint32_t m_uDrawnSteps = 0;
  uint32_t m_uFrameLooks = 0;
  uint32_t m_uMostUndrawn = 0;
  uint32_t m_uMostChanged = 0;
  // The sizes looks: whether the stroke being played was looked at while
  // aiming, its aiming steps so far, the steps of the flight in progress,
  // the looks made and the least sizes found (pixels; ~0u until something
  // is found).
  bool m_bSizesAimLooked = false;
  uint32_t m_uSizesAimSteps = 0;
  static constexpr uint32_t kSizesAimSteps = 40;
  uint32_t m_uSizesFlightSteps = 0;
  uint32_t m_uAimLooks = 0;
  uint32_t m_uFlightLooks = 0;
  uint32_t m_uFlightBallsDrawn = 0;
  uint32_t m_uFlagLooks = 0;
  uint32_t m_uLeastGolfer = ~0u;
  uint32_t m_uLeastAimBall = ~0u;
  uint32_t m_uLeastFlightBall = ~0u;
  uint32_t m_uLeastFlag = ~0u;
  bool m_bReleasePending = false;
  uint32_t m_uReleaseStep = 0;
  bool m_bEnded = false;
  // The fire key is down to answer a hot-seat banner.
  bool m_bHotSeatPress = false;
  BallRest m_Ball;
  // The replay: the step last seen, the ball before and after it (bits of
  // x and y), whether the replayed turn came back to its end, and what the
  // comparison of the restored game found.
  uint32_t m_uReplayStepSeen = 0;
  uint32_t m_uReplayCount = 0;
  uint32_t m_ReplayBall[2][2] = {};
  bool m_bReplayReturned = false;
  bool m_bReplayCompared = false;
  std::string m_ReplayCompare;
  DataSnapshot m_Snapshot;
  DataSnapshot m_Saved;
  DataSnapshot m_Restore;
  StepCrcLog m_StepCrcs;
};
