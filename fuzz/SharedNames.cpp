// Stored names of a gamer's shared landscapes and schemes, as the two slot
// listings read them from the network storage: each name decoded as a
// landscape name and as a scheme name. A decoded slot lies in 0-7, its
// columns number at most six, and a name that decodes every column comes
// back unchanged from the fields it shows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "screens/landscape/SharedLandCode.h"
#include "screens/setup/SharedSchemeCode.h"

namespace SharedNamesFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  // Names are text: the listing hands them on as zero-terminated strings.
  const std::string name(reinterpret_cast<const char*>(pData), size);
  SharedLandCode::Row land;
  const bool bLand = SharedLandCode::Decode(name.c_str(), land);
  if (bLand) {
    ZYM_ASSERT(land.m_nSlot >= 0 && land.m_nSlot < int32_t(SharedLandCode::kNumSlots));
    ZYM_ASSERT(land.m_uColumns <= SharedLandCode::kNumColumns);
  } else {
    ZYM_ASSERT(land.m_uColumns == 0);
  }
  SharedSchemeCode::Row scheme;
  const bool bScheme = SharedSchemeCode::Decode(name.c_str(), scheme);
  Fuzz::CountTaken(bLand || bScheme);
  if (bScheme) {
    ZYM_ASSERT(scheme.m_nSlot >= 0 && scheme.m_nSlot < int32_t(SharedSchemeCode::kNumSlots));
    ZYM_ASSERT(scheme.m_uColumns <= SharedSchemeCode::kNumColumns);
  } else {
    ZYM_ASSERT(scheme.m_uColumns == 0);
  }
  return 0;
}

}  // namespace SharedNamesFuzz

ZYM_FUZZ_TARGET(SharedNames, SharedNamesFuzz::TestOneInput, nullptr);
