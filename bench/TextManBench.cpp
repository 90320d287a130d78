// Localised text lookups: TextMan::GetText on a table of 2000 keys, fetched
// again and again as windows rebuild their texts (the cache's case), beside
// the same lookup in an std::unordered_map that yields the same XString.
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "TextTable.h"
#include "XBase/XString.h"
#include "frontend/TextMan.h"
#include "frontend/TextUtil.h"

namespace {

constexpr int kNumKeys = 2000;
constexpr int kNumFetched = 64;

std::string Key(int i) { return "FEText.Screen" + std::to_string(i / 50) + ".Item" + std::to_string(i); }
std::string Text(int i) { return "The text of item " + std::to_string(i) + " on its screen"; }

void LoadTable() {
  TextTable table;
  for (int i = 0; i < kNumKeys; ++i) table.Add(Key(i), Text(i));
  const std::vector<uint8_t> bytes = table.Write(false);
  TextUtil::InitFromMemory(bytes.data(), bytes.size(), "bench");
}

void BM_TextManGetTextCached(benchmark::State& state) {
  LoadTable();
  std::vector<std::string> keys;
  for (int i = 0; i < kNumFetched; ++i) keys.push_back(Key(i * 31 % kNumKeys));
  size_t n = 0;
  for (auto _ : state) {
    XString text = TextMan::GetText(keys[n++ % keys.size()].c_str());
    benchmark::DoNotOptimize(text.c_str());
  }
  TextUtil::Done();
}
BENCHMARK(BM_TextManGetTextCached);

void BM_UnorderedMapLookup(benchmark::State& state) {
  std::unordered_map<std::string, std::string> map;
  for (int i = 0; i < kNumKeys; ++i) map.emplace(Key(i), Text(i));
  std::vector<std::string> keys;
  for (int i = 0; i < kNumFetched; ++i) keys.push_back(Key(i * 31 % kNumKeys));
  size_t n = 0;
  for (auto _ : state) {
    const auto it = map.find(keys[n++ % keys.size()].c_str());
    XString text(it == map.end() ? "" : it->second.c_str());
    benchmark::DoNotOptimize(text.c_str());
  }
}
BENCHMARK(BM_UnorderedMapLookup);

}  // namespace
