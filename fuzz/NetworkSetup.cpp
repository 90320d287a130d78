// Network set-up buffers from outside (a peer of a networked match): any
// bytes read over the common game data. A buffer the reader takes must
// leave a game data whose counts are in range and which holds a scheme and
// a landscape reference; writing it again and reading that back must give
// the same bytes. A refused buffer must leave the game data as it was.
//
// With the environment variable ZYM_NETWORK_SETUP_SEEDS set to a folder, the
// program writes its seed inputs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "shell/PlobsVAZStartup.h"

namespace NetworkSetupFuzz {

namespace {

constexpr uint32_t kBufferSize = 8192;

CommonGameData* GameData() {
  static CommonGameData* s_pData = [] {
    auto* p = new CommonGameData;
    p->ResetAllData();
    return p;
  }();
  return s_pData;
}

std::vector<uint8_t> Saved(const CommonGameData& data) {
  std::vector<uint8_t> buffer(kBufferSize);
  buffer.resize(data.Save(buffer.data(), kBufferSize));
  return buffer;
}

Fuzz::SeedList MakeSeeds() {
  CommonGameData data;
  data.ResetAllData();
  Fuzz::SeedList seeds;
  std::vector<uint8_t> plain = Saved(data);
  seeds.push_back({"reset.bin", std::string(plain.begin(), plain.end())});

  CommonGameData::GameData& d = data.GetGameData();
  d.m_nLogicType = CommonGameData::kLogicType_Golf;
  d.m_nRuvaGameType = CommonGameData::kRuvaGameType_ChipIn;
  d.m_nCurrentCourse = 2;
  d.m_nCurrentHole = d.m_nFirstHole = d.m_nLastHole = 7;
  d.m_nNumPlacements = 2;
  d.m_Placements[0].m_nKind = 1;
  d.m_Placements[1].m_nKind = 2;
  data.SetupCrateDropList();
  d.m_pLandRef->SetLandscapeFile("England/Hole8.lev");
  std::vector<uint8_t> golf = Saved(data);
  seeds.push_back({"golf.bin", std::string(golf.begin(), golf.end())});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_NETWORK_SETUP_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > kBufferSize) return 0;
  CommonGameData* pGame = GameData();
  std::vector<uint8_t> before = Saved(*pGame);
  const bool bLoaded = pGame->Load(pData, uint32_t(size)) >= 0;
  Fuzz::CountTaken(bLoaded);
  if (!bLoaded) {
    if (Saved(*pGame) != before) std::abort();
    return 0;
  }
  const CommonGameData::GameData& d = pGame->GetGameData();
  if (!d.m_pScheme || !d.m_pLandRef) std::abort();
  if (d.m_nNumPlacements > CommonGameData::kMaxObjectPlacements) std::abort();
  if (d.m_nNumCrateDrops > CommonGameData::kMaxCrateDrops) std::abort();
  for (uint32_t i = 0; i < d.m_nNumCrateDrops; ++i)
    if (d.m_CrateDrops[i].m_nPlacement >= d.m_nNumPlacements) std::abort();
  // What was taken writes out and reads back unchanged. A set-up whose
  // archives grew past the buffer is not sent.
  std::vector<uint8_t> first = Saved(*pGame);
  if (first.empty()) return 0;
  if (pGame->Load(first.data(), uint32_t(first.size())) < 0) std::abort();
  if (Saved(*pGame) != first) std::abort();
  return 0;
}

}  // namespace NetworkSetupFuzz

ZYM_FUZZ_TARGET(NetworkSetup, NetworkSetupFuzz::TestOneInput, NetworkSetupFuzz::Initialize);
