// The profile seal's Tiger hash over 64 MB, side by side with libgcrypt's
// Tiger over the same bytes. Before timing, the chaining value that the
// seal's hash reaches over the whole blocks is checked against libgcrypt's
// digest (the standard padding is finished by hand through the compression
// function), so both sides hash the same bytes the same way. Each iteration
// seals and then hashes with libgcrypt; the iteration time is the seal's,
// and "ratio" is the seal's time over libgcrypt's.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <gcrypt.h>
#include <vector>

#include "profile/ProfileSaveBlob.h"
#include "profile/tTiger.h"

namespace {

using Clock = std::chrono::steady_clock;

// libgcrypt's Tiger with the 0x01 padding and the digest bytes in the
// published order (GCRY_MD_TIGER has them reversed in each word).
constexpr int kLibraryTiger = GCRY_MD_TIGER1;

void StartLibrary() {
  static bool s_bStarted = false;
  if (s_bStarted) return;
  s_bStarted = true;
  gcry_check_version(nullptr);
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
}

// Standard Tiger through the class: every block through Hash, then the
// standard padding (0x01, zeros, the message length in bits) through
// Compress; the digest is a, b and c as little-endian bytes.
void StandardDigest(const std::vector<uint8_t>& message, uint8_t out[24]) {
  net::tTiger t;
  size_t whole = message.size() / 64 * 64;
  t.Hash(message.data(), (uint32_t)whole);
  uint8_t tail[128] = {};
  size_t rest = message.size() - whole;
  std::memcpy(tail, message.data() + whole, rest);
  tail[rest] = 0x01;
  size_t total = rest + 1 + 8 <= 64 ? 64 : 128;
  uint64_t bits = (uint64_t)message.size() * 8;
  for (int b = 0; b < 8; ++b) tail[total - 8 + b] = (uint8_t)(bits >> (8 * b));
  for (size_t off = 0; off < total; off += 64) {
    std::memcpy(t.GetBlock(), tail + off, 64);
    t.Compress();
  }
  const uint64_t abc[3] = {t.GetA(), t.GetB(), t.GetC()};
  for (int w = 0; w < 3; ++w)
    for (int b = 0; b < 8; ++b) out[8 * w + b] = (uint8_t)(abc[w] >> (8 * b));
}

void BM_TigerSeal(benchmark::State& state) {
  StartLibrary();
  // 64 MB and a few bytes, so that the seal's tail block is a partial one.
  std::vector<uint8_t> data((64u << 20) + 37);
  uint32_t x = 0x2545F491u;
  for (uint8_t& b : data) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = (uint8_t)x;
  }
  uint8_t ours[24];
  uint8_t theirs[24];
  StandardDigest(data, ours);
  gcry_md_hash_buffer(kLibraryTiger, theirs, data.data(), data.size());
  if (std::memcmp(ours, theirs, 24) != 0) {
    state.SkipWithError("the Tiger chaining value differs from libgcrypt's");
    return;
  }

  double engine = 0;
  double baseline = 0;
  for (auto _ : state) {
    uint8_t seal[ProfileSaveBlob::kCheckSize];
    Clock::time_point t0 = Clock::now();
    ProfileSaveBlob::CheckValue(data.data(), (uint32_t)data.size(), seal);
    Clock::time_point t1 = Clock::now();
    gcry_md_hash_buffer(kLibraryTiger, theirs, data.data(), data.size());
    Clock::time_point t2 = Clock::now();
    benchmark::DoNotOptimize(seal);
    benchmark::DoNotOptimize(theirs);
    double e = std::chrono::duration<double>(t1 - t0).count();
    engine += e;
    baseline += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
  state.counters["baseline_ms"] = state.iterations() ? baseline * 1000 / (double)state.iterations() : 0;
  state.counters["ratio"] = baseline > 0 ? engine / baseline : 0;
}

}  // namespace

BENCHMARK(BM_TigerSeal)->UseManualTime()->Unit(benchmark::kMillisecond);
