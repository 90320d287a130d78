// The costs of keeping a networked match in lockstep: copying a snapshot's
// landscape and task parts and taking their CRC-32s and hunk tables at a
// turn's end, and the bytes a lead relays per logic step and player.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

#include "input/VPadStatus.h"
#include "match/WiFiGameMachine.h"
#include "net/tMessageAdhoc.h"
#include "net/tMessageInfra.h"
#include "net/tSetup.h"
#include "tasks/DataSnapshot.h"

namespace {

void* Alloc(size_t size) { return std::malloc(size ? size : 1); }
void* Realloc(void* p, size_t size) { return std::realloc(p, size); }
void Free(void* p) { std::free(p); }
void* AlignedAlloc(size_t size, size_t) { return std::malloc(size ? size : 1); }
void* AlignedRealloc(void*, size_t, size_t) { return nullptr; }

void InstallHooks() {
  net::tSetup& setup = net::tSetup::Get();
  setup.SetAlloc(&Alloc);
  setup.SetRealloc(&Realloc);
  setup.SetFree(&Free);
  setup.SetAlignedAlloc(&AlignedAlloc);
  setup.SetAlignedRealloc(&AlignedRealloc);
  setup.SetAlignedFree(&Free);
}

uint32_t WireSize(const net::hMessage& m) {
  if (auto* p = dynamic_cast<net::tMessageInfra*>(m.Get())) return p->GetSize();
  if (auto* p = dynamic_cast<net::tMessageAdhoc*>(m.Get())) return p->GetSize();
  return 0;
}

// A turn-end snapshot of a landscape part and a task part of the given
// sizes (KiB): the parts copied in, both CRC-32s, both hunk tables and the
// summary message.
void BM_TurnEndSnapshotAndCrcs(benchmark::State& state) {
  InstallHooks();
  const uint32_t landSize = (uint32_t)state.range(0) * 1024, taskSize = (uint32_t)state.range(1) * 1024;
  std::vector<uint8_t> land(landSize), task(taskSize);
  for (uint32_t i = 0; i < landSize; ++i) land[i] = (uint8_t)(i * 2654435761u >> 24);
  for (uint32_t i = 0; i < taskSize; ++i) task[i] = (uint8_t)(i * 40503u >> 8);
  DataSnapshot snapshot;
  static uint32_t crcs[WiFiGame::kExchangeBuffer / 4];
  uint32_t summaryBytes = 0, tableBytes = 0;
  for (auto _ : state) {
    snapshot.SetLandSize(landSize);
    snapshot.SetLandData(0, landSize, land.data());
    snapshot.SetSnapSize(taskSize);
    snapshot.SetSnapData(0, taskSize, task.data());
    benchmark::DoNotOptimize(DataSnapshot::Crc32(snapshot.GetLandData(), landSize));
    benchmark::DoNotOptimize(DataSnapshot::Crc32(snapshot.GetSnapData(), taskSize));
    const uint32_t landHunks = snapshot.CalcLandHunkCrcs(crcs, WiFiGame::kExchangeBuffer / 4, WiFiGame::kHunk);
    const uint32_t taskHunks = snapshot.CalcSnapHunkCrcs(crcs, WiFiGame::kExchangeBuffer / 4, WiFiGame::kHunk);
    tableBytes = 4 * (landHunks + taskHunks);
    net::hMessage summary = SessionMessages::Write(SessionMessages::kType_Summary, WiFiGame::Summarise(snapshot, 1, 1));
    summaryBytes = WireSize(summary);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (landSize + taskSize));
  state.counters["summary_bytes"] = summaryBytes;
  state.counters["crc_table_bytes_if_out_of_step"] = tableBytes;
}
BENCHMARK(BM_TurnEndSnapshotAndCrcs)->Args({64, 16})->Args({256, 64})->Args({1024, 256});

// The lead's relay over a turn of 3750 steps (one minute) in which the pad
// changes on one step in the given number: the bytes sent per step to each
// other player.
void BM_RelayBytesPerStep(benchmark::State& state) {
  InstallHooks();
  const int64_t every = state.range(0);
  WiFiGame::Relay relay;
  uint64_t bytes = 0, steps = 0;
  for (auto _ : state) {
    VPadStatus pad;
    for (int64_t step = 0; step < 3750; ++step) {
      if (every != 0 && step % every == 0) pad.m_uButtons ^= VPadStatus::kCross;
      relay.SetInput(pad);
      bytes += WireSize(relay.LeadStep());
      ++steps;
    }
  }
  state.counters["bytes_per_step_and_player"] = (double)bytes / (double)steps;
}
BENCHMARK(BM_RelayBytesPerStep)->Arg(0)->Arg(30)->Arg(1);

}  // namespace
