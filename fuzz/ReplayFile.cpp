// Packed replay files fed with hostile bytes: the input is loaded as a
// packed replay set. A refused input must leave the loaded set as it was; an
// accepted one must write back to exactly the input, and every segment is
// then played, at its own speed and slowly, through the input players until
// playback ends by itself.
//
// With the environment variable ZYM_REPLAY_SEEDS set to a folder, the
// program writes its seed files there (a recording and an empty set) and
// exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymPtr.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "input/PlayerMan.h"
#include "input/ReplayMan.h"
#include "shell/PlobsVAZStartup.h"

namespace ReplayFileFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  ZymPtr<ReplayMan> pReplay(ZymCreate<ReplayMan>());
  pReplay->Initialize();
  pReplay->StartRecording(true, 0xFFFFFFFFu);
  VPadStatus pad;
  for (uint32_t t = 0; t < 12; ++t) {
    pad.m_uButtons = t * 0x808;
    pad.m_nSource = (uint8_t)(t % 3);
    pReplay->RecordInput(t / 2 * 16, &pad);
  }
  std::vector<uint8_t> bytes;
  pReplay->WriteRecording(bytes);
  Fuzz::SeedList seeds;
  seeds.push_back({"recording", std::string(bytes.begin(), bytes.end())});
  seeds.push_back({"empty", std::string(4, '\0')});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  PlobsVAZStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_REPLAY_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  ZymPtr<PlayerMan> pMan(ZymCreate<PlayerMan>());
  pMan->Initialize();
  ZymPtr<ReplayMan> pReplay(ZymCreate<ReplayMan>());
  pReplay->Initialize();

  // A set loaded before, which a refused input must leave alone.
  static const uint8_t kBefore[4 + 4 + ReplayMan::kRecordSize] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
  if (pReplay->LoadSegmentedReplay(kBefore, sizeof kBefore) != ZYM_OK) std::abort();

  uint32_t n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)size;
  ZRESULT hr = pReplay->LoadSegmentedReplay(pData, n);
  Fuzz::CountTaken(hr == ZYM_OK);
  std::vector<uint8_t> out;
  pReplay->WriteSegmentedReplay(out);
  if (hr != ZYM_OK) {
    if (out != std::vector<uint8_t>(kBefore, kBefore + sizeof kBefore)) std::abort();
  } else {
    if (out != std::vector<uint8_t>(pData, pData + size)) std::abort();
    for (uint32_t segment = 0; segment < pReplay->GetSegmentCount(); ++segment) {
      for (int slow = 0; slow < 2; ++slow) {
        if (pReplay->PlayReplay(segment, slow != 0) != ZYM_OK) continue;
        // Every step plays at least one record.
        uint32_t steps = 0;
        while (pReplay->GetState() == ReplayMan::kState_Replaying) {
          pReplay->LogicUpdate(steps * 16);
          if (++steps > ReplayMan::kMaxRecords + 1) std::abort();
        }
      }
    }
  }
  pReplay->CleanUp();
  pReplay = nullptr;
  pMan = nullptr;
  return 0;
}

}  // namespace ReplayFileFuzz

ZYM_FUZZ_TARGET(ReplayFile, ReplayFileFuzz::TestOneInput, ReplayFileFuzz::Initialize);
