// The set-up's named landscape files: a name (typed by the player or read
// from the folder listing) and the bytes of a file of that name. The input
// is a name length byte (at most 160), the name, then the file's bytes. A
// name LandscapeUtils refuses must read nothing; an accepted one is written
// as "<name>.lds" in a folder of the run's own, which must then hold exactly
// that file, and read back by the landscape manager's pending load. A
// landscape that loads is composed into a blob again, which must load to
// the same mask.
//
// With the environment variable ZYM_LANDSCAPE_FILES_SEEDS set to a folder,
// the program writes its seed inputs there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/CommonGameData.h"
#include "data/LandRefData.h"
#include "landscape/LandscapeMan.h"
#include "landscape/LandscapeUtils.h"
#include "landscape/MaskCodec.h"
#include "shell/PlobsVAZMain.h"

namespace LandscapeFilesFuzz {

namespace {

constexpr size_t kMaxName = 160;

CommonGameData* s_pData = nullptr;
LandscapeMan* s_pMan = nullptr;
std::string s_Folder;

void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (char)(v >> (8 * i));
}

// A mask landscape of 256 x 128 with land in its lower half.
std::string SeedBlob() {
  ZymPtr<LandRefData> pRecord = Fuzz::Make<LandRefData>();
  pRecord->SetCavernLandscape(2);
  const std::string record = Fuzz::Archive(pRecord);
  std::vector<uint8_t> mask(256 / 8 * 128, 0);
  for (size_t i = mask.size() / 2; i < mask.size(); ++i) mask[i] = 0xFF;
  std::string land(mask.size() + 1024, '\0');
  land.resize(compression::Ensquish(mask.data(), (unsigned)mask.size(), land.data(), (unsigned)land.size()));
  std::string b(48, '\0');
  Put32(b, 0, LandscapeMan::kBlobMagic);
  Put32(b, 12, 48);
  Put32(b, 16, (uint32_t)record.size());
  b += record;
  b[20] = 3;
  b[21] = 1;
  Put32(b, 24, (uint32_t)b.size());
  std::string placement(44, '\0');
  Put32(placement, 0, 9);
  b += placement;
  Put32(b, 32, 256);
  Put32(b, 36, 128);
  Put32(b, 40, (uint32_t)b.size());
  Put32(b, 44, (uint32_t)land.size());
  return b + land;
}

std::string Input(const std::string& name, const std::string& bytes) {
  return std::string(1, (char)name.size()) + name + bytes;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"hill.bin", Input("Hill", SeedBlob())});
  seeds.push_back({"dotted.bin", Input("my.land 2", SeedBlob())});
  seeds.push_back({"parent.bin", Input("../Hill", SeedBlob())});
  seeds.push_back({"device.bin", Input("CON", "x")});
  seeds.push_back({"noise.bin", Input("Noise", std::string(300, '\xA5'))});
  return seeds;
}

std::vector<uint32_t> MaskWords(const BaseLandscape& land) {
  std::vector<uint32_t> out;
  for (uint32_t c = 0; c < land.GetMaskSize() / 64; ++c)
    for (uint32_t row = 0; row < 16; ++row) out.push_back(land.GetMaskWord(c, row));
  return out;
}

}  // namespace

int Initialize(int*, char***) {
  ZymStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_LANDSCAPE_FILES_SEEDS", &MakeSeeds);
  char pattern[] = "/tmp/zymlandfiles.XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  s_Folder = pattern;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(s_Folder, error);
  });
  std::snprintf(g_UserDocPath, sizeof(g_UserDocPath), "%s/", pattern);
  s_pData = new CommonGameData;
  s_pMan = ZymCreate<LandscapeMan>();
  s_pMan->AddRef();
  s_pMan->Initialize();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  const size_t nameLength = pData[0];
  if (nameLength > kMaxName || size < 1 + nameLength) return 0;
  const std::string name(reinterpret_cast<const char*>(pData + 1), nameLength);
  const uint8_t* pBytes = pData + 1 + nameLength;
  const uint32_t count = (uint32_t)(size - 1 - nameLength);
  // A name holding a zero ends there, as the C string it is passed as.
  const char* pName = name.c_str();

  std::vector<uint8_t> buffer(1024, 0);
  const bool bNamed = LandscapeUtils::IsSaveName(pName);
  Fuzz::CountTaken(bNamed);
  if (!bNamed) {
    if (!pName[0]) return 0;
    // Refused: nothing written, nothing read.
    if (LandscapeUtils::SavePC(pName, pBytes, count)) std::abort();
    LandscapeUtils::LoadPC(buffer.data(), (uint32_t)buffer.size(), pName);
    if (MemStickUtil::IsOkay() || LandscapeUtils::GetSize() != buffer.size()) std::abort();
    if (!std::filesystem::is_empty(s_Folder)) std::abort();
    return 0;
  }
  if (!LandscapeUtils::SavePC(pName, pBytes, count)) std::abort();
  const std::string file = std::string(pName) + LandscapeUtils::kExtension;
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(s_Folder)) {
    if (entry.path().filename().string() != file) std::abort();
    ++files;
  }
  if (files != 1) std::abort();

  s_pMan->SetLoadFlags(count % 2 ? LandscapeMan::kRequireExitPoint : 0);
  s_pMan->LoadLandscapeCurrentFile(true, s_pMan->GetLoadFlags(), XString(pName), nullptr, nullptr);
  s_pMan->LogicUpdate(16);
  if (s_pMan->GetFileLoadResult() == LandscapeMan::kFileLoaded) {
    PCLandscape& land = s_pMan->GetLandscape();
    land.UpdateCollisionMap();
    const std::vector<uint32_t> mask = MaskWords(land);
    std::vector<uint8_t> blob;
    if (s_pMan->ComposeBlob(25, blob)) {
      s_pMan->SetLoadFlags(0);
      if (!s_pMan->LoadLandscape(blob.data(), (uint32_t)blob.size(), false)) std::abort();
      land.UpdateCollisionMap();
      if (MaskWords(land) != mask) std::abort();
    }
  }
  std::remove((s_Folder + "/" + file).c_str());
  Fuzz::TakeApartGameRecords();
  return 0;
}

}  // namespace LandscapeFilesFuzz

ZYM_FUZZ_TARGET(LandscapeFiles, LandscapeFilesFuzz::TestOneInput, LandscapeFilesFuzz::Initialize);
