// Fuzz target of the golf tuning readers: the input, cut at its first three
// NUL bytes, stands for "Weapons/Mine.txt", "Weapons/RuvaBall.txt",
// "Ruva.txt" and "Clubs.txt". The weapon records and the clubs are read
// from them, the catalogue clubs the input's first bytes choose are
// applied, and every club meter is then used. The meters must keep their
// segments within bounds whatever the files say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/ZymPtr.h"
#include "core/ParserMan.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "golf/RuvaClubs.h"
#include "golf/WeaponData.h"

namespace GolfTweaksFuzz {

int TestOneInput(const uint8_t* data, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > 1 << 20) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> parts = Fuzz::SplitAtNul(input, 4);
  const uint32_t ids[4] = {0, 1, RuvaClubs::kTweakFileId, ClubTweakCatalogue::kClubsFileId};
  const std::string packed = Fuzz::PackTexts(kNumTxtFiles, [&](uint32_t id) {
    for (int k = 0; k < 4; ++k)
      if (ids[k] == id) return parts[k];
    return std::string();
  });

  ZymPtr<ParserMan> pParser(ZymCreate<ParserMan>());
  pParser->LoadConcatBuffer(reinterpret_cast<const uint8_t*>(packed.data()), uint32_t(packed.size()));
  static WeaponData s_records[kNumWeaponRecords];
  WeaponData::InitialiseRecords(s_records);

  CommonGameData game;
  game.LoadRuvaTweaksModifiers();
  ZymPtr<TeamData> pTeam = ZymCreate<TeamData>();
  // The team's choices from the input's first bytes, valid or not.
  auto byteAt = [&](size_t i) { return i < size ? data[i] : uint8_t(0); };
  pTeam->SetDriver(byteAt(0));
  pTeam->SetIron(byteAt(1));
  pTeam->SetWedge(byteAt(2));
  pTeam->SetPutter(byteAt(3));
  game.AppendGameSlot(pTeam.Get(), 0, "F");

  RuvaClubs clubs;
  clubs.Initialise();
  // Taken: a line of the tweaks or the clubs matched one of their tokens.
  Fuzz::CountTaken(pParser->GetMatchedLineCount() != 0);
  for (uint32_t c = 0; c < RuvaClubs::kNumClubs; ++c) {
    ClubMeterInfo& meter = clubs.GetClub(c).m_Meter;
    if (meter.m_uNumElems == 0 || meter.m_uNumElems > ClubMeterInfo::kMaxElems) std::abort();
    if (meter.m_uGoodSegment >= meter.m_uNumElems) std::abort();
    if (meter.m_Elems[meter.m_uNumElems - 1].m_fEnd != 1.0f) std::abort();
    for (float level = 0.0f; level <= 1.0f; level += 0.125f) meter.GetOutputPowerAngle(level, 20.0f);
    meter.GetMaxGoodOutputPower(clubs.GetClubAimAngle(c));
    meter.UpdateAdjustmentsLive(false);
    XColor4ub colour;
    for (uint32_t i = 0; i < meter.m_uNumElems; ++i)
      ClubMeterInfo::CalcElementColor(meter.AdjustPowerFromZero(meter.m_Elems[i].GetShotAdjustmentLive()), colour,
                                      2.5f);
  }
  return 0;
}

}  // namespace GolfTweaksFuzz

ZYM_FUZZ_TARGET(GolfTweaks, GolfTweaksFuzz::TestOneInput, nullptr);
