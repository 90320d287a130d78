// The logic of one hole played out headless as fast as it goes: logic steps
// per second from the hole's first stroke to its end, and how many times
// faster than real time (16 ms of game time a step) that is. The game
// starts once per process, so the benchmark runs one iteration: course 1
// hole 1 played out by its checked-in script.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"

namespace {

void BM_HoleLogicSteps(benchmark::State& state) {
  static HoleDriverApp::Options options;
  std::string error;
  if (!options.m_Script.Load(ZYM_HOLE_BENCH_SCRIPT, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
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
  const double steps = HoleDriverApp::GetPlaySteps();
  if (seconds <= 0.0 || steps <= 0.0) {
    state.SkipWithError("no stroke came up");
    return;
  }
  state.counters["steps_per_second"] = steps / seconds;
  state.counters["times_real_time"] = steps * 0.016 / seconds;
}
BENCHMARK(BM_HoleLogicSteps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
