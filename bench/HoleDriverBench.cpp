// One hole played out headless by its checked-in script: course 1 hole 1
// from the first stroke to the hole's end. The run with argument 0 steps the
// logic alone as fast as it goes and reports logic steps per second and how
// many times faster than real time (16 ms of game time a step) that is. The
// run with argument 1 also draws every step as a frame, as plobsdrive --draw
// does: the render manager on the software OpenGL renderer of the offscreen
// video driver, in the display's 1024 x 768 window; it reports drawn frames
// per second. The game starts once per process, so each run is one
// iteration and a process plays one of them: pick it with
// --benchmark_filter (BM_HolePlayedOut/0 or BM_HolePlayedOut/1).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"

namespace {

void BM_HolePlayedOut(benchmark::State& state) {
  static HoleDriverApp::Options options;
  static bool bPlayed = false;
  if (bPlayed) {
    state.SkipWithError("the game has already run in this process; run one registration at a time");
    return;
  }
  std::string error;
  if (!options.m_Script.Load(ZYM_HOLE_BENCH_SCRIPT, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool bDraw = state.range(0) != 0;
  options.m_bDraw = bDraw;
  setenv("XDG_DATA_HOME", ZYM_HOLE_BENCH_HOME, 1);
  HoleLaunchTask::Configure(1, 1, false);
  // The seed the script was played out with.
  HoleLaunchTask::ConfigureSeed(11);
  for (auto _ : state) {
    bPlayed = true;
    if (HoleDriverApp::Play(&options, ZYM_HOLE_BENCH_GAME_PATH) != HoleDriverApp::kStatus_Done) {
      state.SkipWithError("the hole was not played out");
      return;
    }
  }
  const double seconds = HoleDriverApp::GetPlaySeconds();
  const double steps = HoleDriverApp::GetPlaySteps();
  if (seconds <= 0.0 || steps <= 0.0) {
    state.SkipWithError("no stroke came up");
    return;
  }
  if (bDraw) {
    state.counters["frames_per_second"] = steps / seconds;
    state.counters["frames"] = steps;
  } else {
    state.counters["steps_per_second"] = steps / seconds;
    state.counters["times_real_time"] = steps * 0.016 / seconds;
  }
}
BENCHMARK(BM_HolePlayedOut)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
