// The headless hole driver: plays one hole from a script of pad presses
// with no window and no sound, as fast as it can, on a clock of 16 ms a
// logic step, and prints what each stroke did.
//   plobsdrive --hole <course> <hole> --script <file> [--seed <n>]
//              [--steps <n>] [--budget <steps>] [--draw]
//              [--save-at <step> <file>] [--restore-at <step> <file>]
//              [--snapshot-out <file>] [--camera-every <k>] [--sizes-every <k>] [--reticle-check]
//              [--power-every <k>] [--draw-looked-only] [--golfers <n>]
//              [--portraits] [--no-aim-preview] [--frames-every <k>] [--probe <x> <row>]...
//              [--step-crcs <file>] [--step-crcs-every <k>] [--shot-every <k> <folder>]
//              [--shot-looks <folder>] [--window <width> <height>]
//              [--calm | --wind <w>] [--flights] [--range fairway|green]
//   plobsdrive --hole <course> <hole> --each-hole <last hole> <steps> [--seed <n>]
// --steps stops after that many logic steps and prints the CRCs of the
// whole-game snapshot then; otherwise the hole is played out. A hole not
// over within the budget (30 minutes of game time unless given) ends the
// run with status 3 and the state it was stuck in. --camera-every, with
// --draw, looks at every k-th drawn frame of a ball's flight and prints
// where the ball shows through the game camera ("camera:" lines, outside
// the transcript), with a count of the frames it was outside the view.
// --sizes-every, with --draw, looks at the first frame of each stroke's
// aiming and every k-th logic step of a ball's flight and prints how large
// the golfer, the ball and the flag are drawn ("sizes:" lines, outside the
// transcript): each is left out of the same moment drawn again, and the
// pixels that change are its own.
// --reticle-check, with --draw, reads back a drawn frame of the first
// stroke's aiming once the reticle is up and looks for a pixel of the
// reticle's colour where the golfer's aim puts it ("reticle:" lines, outside
// the transcript).
// --power-every, with --draw, reads back every k-th frame drawn while the
// first stroke holds fire and counts the power bar's lit segment pixels
// ("power:" lines, outside the transcript), with whether they rose at each.
// --frames-every, with --draw, reads back every k-th drawn frame, draws the
// same moment again over a buffer filled with a marker colour and compares
// ("frames:" lines, outside the transcript): the pixels no scene draws (an
// earlier frame's would show through there), the pixels that changed with
// nothing moved, and the colour of most of the frame's top strip, the sky.
// --probe, with --frames-every, prints in each frame looked at the colour
// of the pixel showing the level's pixel (x, row), counted from the level
// image's top left, or that the view does not show it ("probe:" lines,
// outside the transcript); up to 8 probes.
// --draw-looked-only, with --draw, draws only the frames read back (not
// with --camera-every or --frames-every, which follow every drawn frame).
// --golfers plays the hole hot-seat with that many golfers (2 to 4), each
// its own team, the script's strokes played turn by turn whoever's turn it
// is. --portraits, with --draw, reads back the scorecard's standings once
// the script's actions after the hole are played and prints how many
// pixels each golfer cell draws ("portraits:" lines). --computer has the
// computer play that many of the golfers, the last ones (up to all of
// them: --computer 1 alone is the one golfer); the script's strokes are
// then played only in the others' turns.
// --shot-every, with --draw, saves every k-th step's frame, drawn on a
// cleared buffer, as <folder>/step<n>.bmp for a person to look at.
// --shot-looks, with --sizes-every (not with --shot-every), saves the frame
// of each sizes look that way, HUD and all, so that the shot of each
// "sizes:" line's step is there to see.
// --window, with --draw, opens the game's window at that size in pixels
// instead of the display's (the offscreen display's is 1024 x 768): a
// frame drawn in software costs by the pixel, and the game draws the same
// scenes through the same views at any size of the same shape.
// --each-hole plays the course's holes from the one given to the last one
// named, in one process: each for that many logic steps from its set-up,
// with no stroke (the road into the hole, its set-up and the objects and
// hazards it places), then leaves it for the front end as a player does and
// sets the next one up; it takes no script and prints each hole's start and
// end ("HoleLaunch:" lines, among the game's log lines).
// --calm stills the hole's wind once it is set up; --wind sets it to w,
// from -1 (full to the left) to 1 (full to the right). --flights prints, for
// each stroke, where it was played from, the ball's launch speed and
// highest point, where it first touched the land or a body (the carry) and
// where it came to rest ("flight:" lines, outside the transcript).
// --range plays the hole as a driving range, for measuring strokes: its
// hazards, course objects, incidentals, surface areas and wind taken away
// (calm unless --wind gives one), its land flat at the tee's ground across
// the level, the ground the course's fairway or green, and the flag at the
// level's far end; with the flights printed (tools/holedriver/measure-carries.py measures the clubs
// so).
// --no-aim-preview runs no flight of the aim preview (no path dots): the
// game's logic must not notice, so a run without it prints the same
// transcript and snapshot CRCs as one with it.
// --step-crcs writes the whole game's CRCs as each logic step the run plays
// (the hole, and the actions after it) leaves it to the file, a line a step
// (see StepCrcLog.h); taking them changes nothing in the game.
// --step-crcs-every, with --step-crcs, writes every step's line up to step
// 500 and every k-th step's after it (and the last step's).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"
#include "ai/ShotMan.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"

namespace {

// The window sizes a run may ask for, in pixels each way: room for the
// frames look's strip of the sky and for the read-back's 16-bit sizes.
constexpr uint32_t kLeastWindow = 64;
constexpr uint32_t kMostWindow = 4096;
// The largest level pixel a probe may name, each way.
constexpr uint32_t kMostProbe = 65535;

int Usage() {
  std::fprintf(stderr,
               "usage: plobsdrive --hole <course 1-%u> <hole 1-%u> --script <file> [--seed <n>] [--steps <n>]\n"
               "                  [--budget <steps>] [--draw] [--save-at <step> <file>] [--restore-at <step> <file>]\n"
               "                  [--snapshot-out <file>] [--camera-every <k>] [--sizes-every <k>] [--reticle-check]\n"
               "                  [--power-every <k>] [--draw-looked-only] [--golfers <2-%u>] [--portraits]\n"
               "                  [--computer <n>]\n"
               "                  [--no-aim-preview] [--frames-every <k>] [--probe <x> <row>]... [--step-crcs <file>]\n"
               "                  [--step-crcs-every <k>] [--shot-every <k> <folder>] [--shot-looks <folder>]\n"
               "                  [--window <%u-%u> <%u-%u>] [--calm | --wind <-1 to 1>] [--flights]\n"
               "                  [--range fairway|green]\n"
               "       plobsdrive --hole <course> <hole> --each-hole <last hole> <steps> [--seed <n>]\n",
               RuvaCourseCatalogue::kNumCourses, CommonGameData::kNumHoleSlots, HoleLaunchTask::kMaxGolfers,
               kLeastWindow, kMostWindow, kLeastWindow, kMostWindow);
  return 2;
}

// A seed: any 32-bit value in decimal digits; false when malformed.
bool ParseSeed(const char* pText, uint32_t& seed) {
  if (!pText || !*pText || std::strlen(pText) > 10) return false;
  uint64_t value = 0;
  for (const char* p = pText; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + uint64_t(*p - '0');
  }
  if (value > 0xFFFFFFFFull) return false;
  seed = uint32_t(value);
  return true;
}

constexpr uint32_t kMostSteps = 0x7FFFFFFFu;

// A wind: a decimal from -1 to 1 (at most three decimals); false when
// malformed or out of range.
bool ParseWind(const char* pText, float& wind) {
  if (!pText || !*pText || std::strlen(pText) > 6) return false;
  const char* p = pText;
  const bool bNegative = *p == '-';
  if (bNegative) ++p;
  int32_t whole = 0, thousandths = 0, scale = 1000;
  if (*p < '0' || *p > '9') return false;
  whole = *p++ - '0';
  if (*p == '.') {
    ++p;
    if (!*p) return false;
    for (; *p; ++p) {
      if (*p < '0' || *p > '9' || scale == 1) return false;
      scale /= 10;
      thousandths += (*p - '0') * scale;
    }
  }
  if (*p) return false;
  const int32_t value = whole * 1000 + thousandths;
  if (value > 1000) return false;
  wind = float(bNegative ? -value : value) / 1000.0f;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  static HoleDriverApp::Options options;
  uint32_t course = 0, hole = 0, golfers = 1, computers = 0;
  const char* pScript = nullptr;
  bool bSeed = false;
  for (int i = 1; i < argc; ++i) {
    const char* pArg = argv[i];
    const bool bOne = i + 1 < argc, bTwo = i + 2 < argc;
    if (std::strcmp(pArg, "--hole") == 0 && bTwo) {
      course = HoleLaunchTask::ParseNumber(argv[i + 1], RuvaCourseCatalogue::kNumCourses);
      hole = HoleLaunchTask::ParseNumber(argv[i + 2], CommonGameData::kNumHoleSlots);
      if (!course || !hole) return Usage();
      i += 2;
    } else if (std::strcmp(pArg, "--each-hole") == 0 && bTwo) {
      options.m_uLastHole = HoleLaunchTask::ParseNumber(argv[i + 1], CommonGameData::kNumHoleSlots);
      options.m_uStepsEach = HoleLaunchTask::ParseNumber(argv[i + 2], kMostSteps);
      if (!options.m_uLastHole || !options.m_uStepsEach) return Usage();
      i += 2;
    } else if (std::strcmp(pArg, "--script") == 0 && bOne) {
      pScript = argv[++i];
    } else if (std::strcmp(pArg, "--seed") == 0 && bOne) {
      uint32_t seed = 0;
      if (!ParseSeed(argv[++i], seed)) return Usage();
      bSeed = true;
      HoleLaunchTask::ConfigureSeed(seed);
    } else if (std::strcmp(pArg, "--steps") == 0 && bOne) {
      if (!(options.m_uStopAt = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--budget") == 0 && bOne) {
      if (!(options.m_uBudget = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--draw") == 0) {
      options.m_bDraw = true;
    } else if (std::strcmp(pArg, "--save-at") == 0 && bTwo) {
      if (!(options.m_uSaveAt = HoleLaunchTask::ParseNumber(argv[i + 1], kMostSteps))) return Usage();
      options.m_SavePath = argv[i + 2];
      i += 2;
    } else if (std::strcmp(pArg, "--restore-at") == 0 && bTwo) {
      if (!(options.m_uRestoreAt = HoleLaunchTask::ParseNumber(argv[i + 1], kMostSteps))) return Usage();
      options.m_RestorePath = argv[i + 2];
      i += 2;
    } else if (std::strcmp(pArg, "--camera-every") == 0 && bOne) {
      if (!(options.m_uCameraEvery = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--sizes-every") == 0 && bOne) {
      if (!(options.m_uSizesEvery = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--power-every") == 0 && bOne) {
      if (!(options.m_uPowerEvery = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--frames-every") == 0 && bOne) {
      if (!(options.m_uFramesEvery = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(pArg, "--probe") == 0 && bTwo) {
      if (options.m_uNumProbes == HoleDriverApp::Options::kMaxProbes) return Usage();
      uint32_t* pProbe = options.m_aProbes[options.m_uNumProbes++];
      // Level pixels from 1: a column or row of 0 is refused with the
      // malformed numbers.
      pProbe[0] = HoleLaunchTask::ParseNumber(argv[i + 1], kMostProbe);
      pProbe[1] = HoleLaunchTask::ParseNumber(argv[i + 2], kMostProbe);
      if (!pProbe[0] || !pProbe[1]) return Usage();
      i += 2;
    } else if (std::strcmp(pArg, "--draw-looked-only") == 0) {
      options.m_bDrawLookedOnly = true;
    } else if (std::strcmp(pArg, "--reticle-check") == 0) {
      options.m_bReticleCheck = true;
    } else if (std::strcmp(pArg, "--golfers") == 0 && bOne) {
      golfers = HoleLaunchTask::ParseNumber(argv[++i], HoleLaunchTask::kMaxGolfers);
      if (golfers < 2) return Usage();
    } else if (std::strcmp(pArg, "--computer") == 0 && bOne) {
      computers = HoleLaunchTask::ParseNumber(argv[++i], HoleLaunchTask::kMaxGolfers);
      if (computers < 1) return Usage();
    } else if (std::strcmp(pArg, "--portraits") == 0) {
      options.m_bPortraits = true;
    } else if (std::strcmp(pArg, "--no-aim-preview") == 0) {
      ShotMan::SetPreviewFlightsEnabled(false);
    } else if (std::strcmp(pArg, "--shot-every") == 0 && bTwo) {
      if (!(options.m_uShotEvery = HoleLaunchTask::ParseNumber(argv[i + 1], kMostSteps))) return Usage();
      options.m_ShotFolder = argv[i + 2];
      i += 2;
    } else if (std::strcmp(pArg, "--shot-looks") == 0 && bOne) {
      options.m_bShotLooks = true;
      options.m_ShotFolder = argv[++i];
    } else if (std::strcmp(pArg, "--window") == 0 && bTwo) {
      options.m_uWindowWidth = HoleLaunchTask::ParseNumber(argv[i + 1], kMostWindow);
      options.m_uWindowHeight = HoleLaunchTask::ParseNumber(argv[i + 2], kMostWindow);
      if (options.m_uWindowWidth < kLeastWindow || options.m_uWindowHeight < kLeastWindow) return Usage();
      i += 2;
    } else if (std::strcmp(pArg, "--calm") == 0) {
      options.m_bFixedWind = true;
      options.m_fWind = 0.0f;
    } else if (std::strcmp(pArg, "--wind") == 0 && bOne) {
      if (!ParseWind(argv[++i], options.m_fWind)) return Usage();
      options.m_bFixedWind = true;
    } else if (std::strcmp(pArg, "--flights") == 0) {
      options.m_bFlights = true;
    } else if (std::strcmp(pArg, "--range") == 0 && bOne) {
      const char* pGround = argv[++i];
      if (std::strcmp(pGround, "fairway") != 0 && std::strcmp(pGround, "green") != 0) return Usage();
      options.m_bRange = options.m_bFlights = true;
      // Calm unless a wind is given.
      if (!options.m_bFixedWind) options.m_bFixedWind = true, options.m_fWind = 0.0f;
      options.m_bRangeGreen = std::strcmp(pGround, "green") == 0;
    } else if (std::strcmp(pArg, "--snapshot-out") == 0 && bOne) {
      options.m_FinalPath = argv[++i];
    } else if (std::strcmp(pArg, "--step-crcs") == 0 && bOne) {
      options.m_StepCrcPath = argv[++i];
    } else if (std::strcmp(pArg, "--step-crcs-every") == 0 && bOne) {
      if (!(options.m_uStepCrcEvery = HoleLaunchTask::ParseNumber(argv[++i], kMostSteps))) return Usage();
    } else {
      return Usage();
    }
  }
  if (options.m_uLastHole) {
    // A run over holes plays no strokes and looks at no frame.
    // A run over holes takes --hole, --each-hole and --seed alone.
    if (!course || options.m_uLastHole < hole || argc != (bSeed ? 9 : 7)) return Usage();
    HoleLaunchTask::Configure(course, hole, false);
    HoleLaunchTask::ConfigureHoleRun(options.m_uLastHole, options.m_uStepsEach);
    return HoleDriverApp::Play(&options);
  }
  if (!course || !pScript) return Usage();
  if ((options.m_uCameraEvery || options.m_uSizesEvery || options.m_bReticleCheck || options.m_uPowerEvery ||
       options.m_bDrawLookedOnly || options.m_bPortraits || options.m_uFramesEvery || options.m_uShotEvery ||
       options.m_uWindowWidth) &&
      !options.m_bDraw)
    return Usage();
  if (options.m_uStepCrcEvery != 1 && options.m_StepCrcPath.empty()) return Usage();
  // The camera look follows every drawn frame of a flight; the frames look
  // every drawn step.
  if (options.m_bDrawLookedOnly && (options.m_uCameraEvery || options.m_uFramesEvery)) return Usage();
  // Probes are looked at with the frames, and the looks' shots taken with
  // the sizes look; one shot folder.
  if (options.m_uNumProbes && !options.m_uFramesEvery) return Usage();
  if (options.m_bShotLooks && (!options.m_uSizesEvery || options.m_uShotEvery)) return Usage();
  std::string error;
  if (!options.m_Script.Load(pScript, error)) {
    std::fprintf(stderr, "plobsdrive: %s\n", error.c_str());
    return 2;
  }
  HoleLaunchTask::Configure(course, hole, false);
  if (computers > golfers) return Usage();
  HoleLaunchTask::ConfigureGolfers(golfers);
  HoleLaunchTask::ConfigureComputerGolfers(computers);
  return HoleDriverApp::Play(&options);
}
