// Loading a hole's level as the game does (PCLandscape::CreateLevel through
// the default storage), loose on disk and from the installed levels'
// archive mounted in place of its folder, in turns within each iteration;
// "ratio" is the packed load's time over the loose load's. The loose file
// is the archive's entry written out once at the start.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "XBase/XMultiStorage.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymDefaultStorage.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLogging.h"
#include "XZip/XZipMount.h"
#include "landscape/PCLandscape.h"
#include "shell/PlobsVAZMain.h"

namespace {

namespace fs = std::filesystem;

// Britannia's first hole.
const char* const kLevel = "England/hole01";

struct Setup {
  fs::path looseRoot;
  std::string packedFolder;
  std::unique_ptr<PCLandscape> land;
  bool bReady = false;
};

Setup& TheSetup() {
  static Setup* s_pSetup = nullptr;
  if (s_pSetup) return *s_pSetup;
  s_pSetup = new Setup;
  Setup& s = *s_pSetup;
  ZymStartup();
  ZymInitialize(0);
  ZymClassManager::InitAllClasses();
  ZymSetDebugOutEnableMask(0);
  // The game's search: the host's files, then the archive in place of
  // "CommonData/".
  ZymPtr<XMultiStorage> search(ZymCreate<XMultiStorage>());
  search->AddStorage(ZymGetDefaultStorage());
  IXStorage* pMount = nullptr;
  if (XZipMount::Mount(ZYM_LEVEL_BENCH_ARCHIVE, &pMount) < 0) return s;
  ZymPtr<IXStorage> mount;
  mount.Attach(pMount);
  search->AddStorage(mount);
  ZymSetDefaultStorage(search);
  s.packedFolder = fs::path(ZYM_LEVEL_BENCH_ARCHIVE).parent_path().string() + "/Levels/PC";

  // The entry, written out loose.
  s.looseRoot = fs::temp_directory_path() / ("zym_levelbench_" + std::to_string(getpid()));
  const fs::path loose = s.looseRoot / (std::string(kLevel) + ".qap");
  fs::create_directories(loose.parent_path());
  ZymPtr<IXStream> entry;
  const std::string packed = s.packedFolder + "/" + kLevel + ".qap";
  if (ZymGetDefaultStorage()->OpenStream(packed.c_str(), kXStreamRead, &entry) < 0) return s;
  std::ofstream out(loose, std::ios::binary);
  std::vector<char> buffer(1 << 20);
  uint32_t done = 0;
  while (entry->Read(buffer.data(), (uint32_t)buffer.size(), &done) >= 0 && done > 0) out.write(buffer.data(), done);
  out.close();
  s.land = std::make_unique<PCLandscape>();
  s.land->SetBaseWorldUnitsPerPixel(0.24f);
  s.bReady = (bool)out;
  return s;
}

double LoadSeconds(Setup& s, const std::string& folder) {
  using Clock = std::chrono::steady_clock;
  s.land->SetPaths(folder.c_str(), "", "");
  const Clock::time_point t0 = Clock::now();
  const bool bLoaded = s.land->CreateLevel(kLevel, "NewLandscape", nullptr);
  const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return bLoaded ? seconds : -1.0;
}

void BM_LoadLevelLooseAndPacked(benchmark::State& state) {
  Setup& s = TheSetup();
  if (!s.bReady) {
    state.SkipWithError("the levels' archive or its hole 1 could not be read");
    return;
  }
  const std::string looseFolder = s.looseRoot.string();
  double loose = 0, packed = 0;
  for (auto _ : state) {
    const double l = LoadSeconds(s, looseFolder);
    const double p = LoadSeconds(s, s.packedFolder);
    if (l < 0 || p < 0) {
      state.SkipWithError("a level did not load");
      break;
    }
    loose += l;
    packed += p;
    state.SetIterationTime(l + p);
  }
  const double n = (double)state.iterations();
  state.counters["ms/loose"] = n > 0 ? loose * 1e3 / n : 0;
  state.counters["ms/packed"] = n > 0 ? packed * 1e3 / n : 0;
  state.counters["ratio"] = loose > 0 ? packed / loose : 0;
  s.land->DestroyLevel();
  std::error_code ec;
  fs::remove_all(s.looseRoot, ec);
}
BENCHMARK(BM_LoadLevelLooseAndPacked)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
