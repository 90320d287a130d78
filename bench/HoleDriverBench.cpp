// One hole played out headless by its checked-in script: course 1 hole 1
// from the first stroke to the hole's end. The run with argument 0 steps the
// logic alone as fast as it goes and reports logic steps per second and how
// many times faster than real time (16 ms of game time a step) that is. The
// run with argument 1 also draws every step as a frame, as plobsdrive --draw
// does: the render manager on the software OpenGL renderer of the offscreen
// video driver, in the display's 1024 x 768 window; it reports drawn frames
// per second. The game starts once per process, so each run plays the hole
// in a child process of its own, which hands back the steps and seconds.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "HoleDriverApp.h"
#include "HoleLaunchTask.h"

namespace {

// What a child's play hands back to the benchmark.
struct PlayResult {
  int status;
  uint32_t steps;
  double seconds;
};

// Plays the hole in this process and writes the result to fd.
[[noreturn]] void PlayAndReport(bool bDraw, int fd) {
  PlayResult result{HoleDriverApp::kStatus_Failed, 0, 0.0};
  static HoleDriverApp::Options options;
  std::string error;
  if (options.m_Script.Load(ZYM_HOLE_BENCH_SCRIPT, error)) {
    options.m_bDraw = bDraw;
    setenv("XDG_DATA_HOME", ZYM_HOLE_BENCH_HOME, 1);
    HoleLaunchTask::Configure(1, 1, false);
    // The seed the script was played out with.
    HoleLaunchTask::ConfigureSeed(11);
    result.status = HoleDriverApp::Play(&options, ZYM_HOLE_BENCH_GAME_PATH);
    result.steps = HoleDriverApp::GetPlaySteps();
    result.seconds = HoleDriverApp::GetPlaySeconds();
  } else {
    std::fprintf(stderr, "%s\n", error.c_str());
  }
  const bool bWritten = write(fd, &result, sizeof result) == (ssize_t)sizeof result;
  _exit(bWritten ? 0 : 1);
}

void BM_HolePlayedOut(benchmark::State& state) {
  const bool bDraw = state.range(0) != 0;
  PlayResult result{HoleDriverApp::kStatus_Failed, 0, 0.0};
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe to the child that plays");
      return;
    }
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      PlayAndReport(bDraw, fds[1]);
    }
    close(fds[1]);
    const bool bRead = child > 0 && read(fds[0], &result, sizeof result) == (ssize_t)sizeof result;
    close(fds[0]);
    int childStatus = 0;
    if (child > 0) waitpid(child, &childStatus, 0);
    if (!bRead || result.status != HoleDriverApp::kStatus_Done) {
      state.SkipWithError("the hole was not played out");
      return;
    }
  }
  const double seconds = result.seconds;
  const double steps = result.steps;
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
