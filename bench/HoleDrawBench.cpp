// One hole played out headless and drawn: every logic step is also a frame
// drawn by the render manager on the software OpenGL renderer of the
// offscreen video driver, in the display's 1024 x 768 window, as plobsdrive
// --draw draws it. Reported as drawn frames per second from the hole's
// first stroke to its end. The game starts once per process, so the
// benchmark runs one iteration: course 1 hole 1 played out by its
// checked-in script.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"

namespace {

void BM_HoleDrawnFrames(benchmark::State& state) {
  static HoleDriverApp::Options options;
  std::string error;
  if (!options.m_Script.Load(ZYM_HOLE_BENCH_SCRIPT, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  options.m_bDraw = true;
  setenv("XDG_DATA_HOME", ZYM_HOLE_BENCH_HOME, 1);
  HoleLaunchTask::Configure(1, 1, false);
  // The seed the script was played out with.
  HoleLaunchTask::ConfigureSeed(11);
  for (auto _ : state) {
    if (HoleDriverApp::Play(&options, ZYM_HOLE_BENCH_GAME_PATH) != HoleDriverApp::kStatus_Done) {
      state.SkipWithError("the hole was not played out");
      return;
    }
  }
  const double seconds = HoleDriverApp::GetPlaySeconds();
  const double frames = HoleDriverApp::GetPlaySteps();
  if (seconds <= 0.0 || frames <= 0.0) {
    state.SkipWithError("no stroke came up");
    return;
  }
  state.counters["frames_per_second"] = frames / seconds;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_HoleDrawnFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
