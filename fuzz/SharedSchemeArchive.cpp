// Downloaded shared schemes as the scheme view reads them before handing
// them to the scheme editor: one archived object, at most 4096 bytes. A
// scheme that is read archives again within the limit (or is refused with
// size 0) and reads back as a scheme.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "data/SchemeData.h"
#include "screens/setup/SharedSchemeCode.h"

namespace SharedSchemeArchiveFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  ZymPtr<SchemeData> pScheme(ZymCreate<SchemeData>());
  uint8_t buffer[SharedSchemeCode::kMaxArchiveSize];
  uint32_t size = SharedSchemeCode::WriteScheme(*pScheme, buffer, sizeof(buffer));
  seeds.push_back({"default.dat", std::string(reinterpret_cast<const char*>(buffer), size)});
  pScheme->SetRoundTime(10);
  pScheme->SetTurnTime(45);
  pScheme->SetDisableSpecialEvents(1);
  size = SharedSchemeCode::WriteScheme(*pScheme, buffer, sizeof(buffer));
  seeds.push_back({"changed.dat", std::string(reinterpret_cast<const char*>(buffer), size)});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  Fuzz::StartGameUnitsOnce("ZYM_SHAREDSCHEME_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 2 * SharedSchemeCode::kMaxArchiveSize) return 0;
  ZymPtr<SchemeData> pScheme = SharedSchemeCode::ReadScheme(pData, uint32_t(size));
  Fuzz::CountTaken(pScheme.Get() != nullptr);
  if (!pScheme) return 0;
  ZYM_ASSERT(size <= SharedSchemeCode::kMaxArchiveSize);
  uint8_t buffer[SharedSchemeCode::kMaxArchiveSize];
  const uint32_t written = SharedSchemeCode::WriteScheme(*pScheme, buffer, sizeof(buffer));
  ZYM_ASSERT(written <= sizeof(buffer));
  if (written) ZYM_ASSERT(SharedSchemeCode::ReadScheme(buffer, written) != nullptr);
  SharedSchemeCode::Encode(SharedSchemeCode::FieldsOf(*pScheme), 0);
  return 0;
}

}  // namespace SharedSchemeArchiveFuzz

ZYM_FUZZ_TARGET(SharedSchemeArchive, SharedSchemeArchiveFuzz::TestOneInput, SharedSchemeArchiveFuzz::Initialize);
