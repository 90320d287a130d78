// The front-end driver: plays a script of waits, keys, mouse moves and
// clicks, expected screens and screenshots against the real game, headless
// (no window, no sound), on a clock of 16 ms a logic step, from the moment
// the game flow has the front end up.
//   plobsfe --script <file> [--out <folder>] [--budget <steps>] [--draw]
//           [--draw-every <k>] [--lockstep <w>]
// The transcript (screens built, expectations, shots) is the standard
// output; the game's own lines go to the standard error. --out names the
// folder the shots are written to (the working folder unless given);
// --budget the logic steps the game may take to bring the front end up;
// --draw draws every step; --draw-every k every k-th step, over the k
// steps' time (animations keep their pace, fewer frames are drawn, as on a
// machine too slow to draw every step); --lockstep w steps together with
// the other stepping games of the Steam hub the game signs in to
// (ZYM_STEAM_HUB, a hub started with --lockstep), at most w steps past the
// hub's last go (1 to 64), so that two drivers playing an online game side
// by side meet at the same steps however busy the machine is. Status 0 when every expectation
// held, 2 for a bad command line or script, 3 when an expected screen, help
// text or turn did not come, a shot could not be written or the front end
// never came up, 4 when the game could not start.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrontEndHarness.h"
#include "FrontEndScript.h"
#include "FrontEndScriptPlayer.h"
#include "HeadlessGame.h"
#include "ScriptText.h"
#include "steam/SteamTypes.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: plobsfe --script <file> [--out <folder>] [--budget <steps>] [--draw] [--draw-every <k>] "
               "[--lockstep <w>]\n");
  return 2;
}

constexpr uint32_t kMostSteps = 1000000;
// The most steps between two drawn frames.
constexpr uint32_t kMostDrawEvery = 60;

}  // namespace

int main(int argc, char** argv) {
  static FrontEndHarness::Options options;
  const char* pScript = nullptr;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const bool bOne = i + 1 < argc;
    if (std::strcmp(argv[i], "--script") == 0 && bOne) {
      pScript = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && bOne) {
      out = argv[++i];
      if (out.empty()) return Usage();
      if (out.back() != '/') out += '/';
    } else if (std::strcmp(argv[i], "--budget") == 0 && bOne) {
      if (!(options.m_uStartBudget = ScriptText::ParseCount(argv[++i], kMostSteps))) return Usage();
    } else if (std::strcmp(argv[i], "--draw") == 0) {
      options.m_bDrawEveryStep = true;
    } else if (std::strcmp(argv[i], "--draw-every") == 0 && bOne) {
      if (!(options.m_uDrawEvery = ScriptText::ParseCount(argv[++i], kMostDrawEvery))) return Usage();
    } else if (std::strcmp(argv[i], "--lockstep") == 0 && bOne) {
      if (!(options.m_uLockstepWindow = ScriptText::ParseCount(argv[++i], SteamLimits::kMaxStepWindow))) return Usage();
    } else {
      return Usage();
    }
  }
  if (!pScript) return Usage();
  static FrontEndScript script;
  std::string error;
  if (!script.Load(pScript, error)) {
    std::fprintf(stderr, "plobsfe: %s\n", error.c_str());
    return 2;
  }
  bool bGood = false;
  const int status = FrontEndHarness::Play(options, [&](FrontEndHarness& harness) {
    FrontEndScriptPlayer player(script, out, HeadlessGame::Out());
    std::fprintf(HeadlessGame::Out(), "front end up at step %u\n", harness.GetSteps());
    bGood = player.Play(harness);
    std::fprintf(HeadlessGame::Out(), "%s at step %u\n", bGood ? "done" : "FAILED", harness.GetSteps());
    std::fflush(HeadlessGame::Out());
  });
  if (status != FrontEndHarness::kStatus_Done) return status;
  return bGood ? 0 : 3;
}
