// The logic of one hole run headless as fast as it goes: logic steps per
// second from the hole's first stroke on, and how many times faster than
// real time (16 ms of game time a step) that is. The game starts once per
// process, so the benchmark runs one iteration of a fixed number of steps.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"

namespace {

// Course 1 hole 1: a drive, then the same stroke again.
constexpr const char* kScript = "stroke click wait 30 right up 4 fire 140 wait 10\n";
// Steps in all: the start-up and load take a few hundred.
constexpr uint32_t kSteps = 6000;

void BM_HoleLogicSteps(benchmark::State& state) {
  static HoleDriverApp::Options options;
  std::string error;
  if (!options.m_Script.Parse(kScript, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  options.m_uStopAt = kSteps;
  setenv("XDG_DATA_HOME", ZYM_HOLE_BENCH_HOME, 1);
  HoleLaunchTask::Configure(1, 1, false);
  HoleLaunchTask::ConfigureSeed(1);
  for (auto _ : state) {
    if (HoleDriverApp::Play(&options, ZYM_HOLE_BENCH_GAME_PATH) != HoleDriverApp::kStatus_Done) {
      state.SkipWithError("the hole run failed");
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
