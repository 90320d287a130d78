/*
 * Counts logic steps and serves the count, times 16 ms, as the engine's clock. Install reads the
 * settings and switches the source, Advance moves time on, and Remove hands the clock back.
 */
#include "shell/SteppedClock.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XBase/ZymClock.h"
#include "match/MatchDriverFile.h"

uint32_t SteppedClock::c_uDrawEvery = 0;
uint32_t SteppedClock::c_uWindow = 0;

namespace {

// Read from other threads too (the link's, the sound's): one word.
std::atomic<uint32_t> l_steps{0};

}  // namespace

void SteppedClock::Install() {
  const char* pPath = std::getenv(MatchDriverFile::kEnvName);
  if (!pPath || !*pPath) return;
  MatchDriverFile file;
  std::string error;
  if (!file.Load(pPath, error)) {
    std::fprintf(stderr, "SteppedClock: %s: the wall clock stays\n", error.c_str());
    return;
  }
  // A draw interval of 0 also means "off" for IsOn, so such a file must not install the clock.
  if (file.GetDrawEvery() == 0) return;
  c_uDrawEvery = file.GetDrawEvery();
  c_uWindow = file.GetWindow();
  // Zeroed before the switch, so the first reading is 0.
  l_steps.store(0, std::memory_order_relaxed);
  ZymSetClockSource(&SteppedClock::Now);
  std::printf("SteppedClock: every clock steps, a frame drawn every %u steps, lockstep window %u\n", c_uDrawEvery,
              c_uWindow);
  std::fflush(stdout);
}

void SteppedClock::Remove() {
  if (!IsOn()) return;
  ZymSetClockSource(nullptr);
  c_uDrawEvery = 0;
  c_uWindow = 0;
}

uint32_t SteppedClock::GetSteps() { return l_steps.load(std::memory_order_relaxed); }

void SteppedClock::Advance() { l_steps.fetch_add(1, std::memory_order_relaxed); }

// Three steps read 48 ms; the 32-bit product wraps after 268,435,456 steps.
uint32_t SteppedClock::Now() { return l_steps.load(std::memory_order_relaxed) * kStepMs; }
