// A peer's team archive in the player data of a networked match: any bytes
// of at most the exchange buffer's size are read as a team. A team that
// comes through must write back to an archive that reads again as a team;
// anything else is refused with no team.
//
// With the environment variable ZYM_TEAM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed inputs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "data/SchemeData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "match/WiFiGame.h"
#include "shell/PlobsVAZStartup.h"

namespace TeamArchiveFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  ZymPtr<TeamData> team = Fuzz::Make<TeamData>();
  ZymPtr<StringName> title = Fuzz::Make<StringName>();
  title->SetName("Puttlers");
  team->SetTitle(title);
  team->SetIdent(7);
  team->SetNumPlobs(4);
  seeds.push_back({"team.bin", Fuzz::Archive(team)});
  seeds.push_back({"scheme.bin", Fuzz::Archive(Fuzz::Make<SchemeData>())});
  Fuzz::TakeApartGameRecords();
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  PlobsVAZStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_TEAM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > WiFiGame::kExchangeBuffer) return 0;
  {
    ZymPtr<TeamData> team = WiFiGame::ReadTeam(pData, (uint32_t)size);
    Fuzz::CountTaken(team.Get() != nullptr);
    if (team) {
      std::vector<uint8_t> again(64 * 1024);
      const uint32_t written = WiFiGame::WriteTeam(team.Get(), again.data(), (uint32_t)again.size());
      if (written == 0 || !WiFiGame::ReadTeam(again.data(), written)) std::abort();
    }
  }
  Fuzz::TakeApartGameRecords();
  return 0;
}

}  // namespace TeamArchiveFuzz

ZYM_FUZZ_TARGET(TeamArchive, TeamArchiveFuzz::TestOneInput, TeamArchiveFuzz::Initialize);
