// Saved landscape blobs as the shared landscape upload reads them to name
// the landscape: header words, placement table and the archived reference
// record. A blob that is read gives a name of the stored length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "XBase/ZymBase.h"
#include "screens/landscape/SharedLandCode.h"

namespace SavedLandscapeCodeFuzz {

int TestOneInput(const uint8_t* pData, size_t size) {
  Fuzz::StartGameUnitsOnce();
  if (size > SharedLandCode::kMaxUploadSize) return 0;
  SharedLandCode::Fields fields;
  const bool bRead = SharedLandCode::FieldsFromBlob(pData, uint32_t(size), fields);
  Fuzz::CountTaken(bRead);
  if (!bRead) return 0;
  const std::string name = SharedLandCode::Encode(fields, 0);
  ZYM_ASSERT(name.size() == SharedLandCode::kNameLength);
  ZYM_ASSERT(fields.m_uWaterPercent <= 99);
  return 0;
}

}  // namespace SavedLandscapeCodeFuzz

ZYM_FUZZ_TARGET(SavedLandscapeCode, SavedLandscapeCodeFuzz::TestOneInput, nullptr);
