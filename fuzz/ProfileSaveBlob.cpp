// Profile save blobs from outside (the local profile file). The first byte
// of an input chooses how the rest is used:
// - even: the rest is a payload; a blob is sealed around it (size, version,
//   the check value recomputed, a key map taken from the input's start) so
//   that the input reaches the archive reader behind the seal;
// - odd: the rest is a whole blob, header included, checked as it is.
// Whatever the reader leaves behind is taken apart again, so that nothing
// outlives the input even when an archive links records in a circle.
//
// With the environment variable ZYM_PROFILE_BLOB_SEEDS set to a folder, the
// program writes its seed inputs there and exits.
#include "profile/ProfileSaveBlob.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "base/PlobsVAZUnit.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"
#include "profile/ControlMappingItem.h"
#include "shell/PlobsVAZStartup.h"

namespace ProfileSaveBlobFuzz {

namespace {

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  ZymPtr<UserProfileDataSet> set = Fuzz::Make<UserProfileDataSet>();
  ZymPtr<UserProfileData> profile = Fuzz::Make<UserProfileData>();
  ZymPtr<StringName> title = Fuzz::Make<StringName>();
  title->SetName("Player");
  profile->SetTitle(title);
  ZymPtr<TeamData> team = Fuzz::Make<TeamData>();
  team->SetIdent(1);
  profile->m_TeamList.Append(team);
  profile->m_UnlockableList.Edit(4)[1] = 3;
  set->m_UserProfileList.Append(profile);
  // The payload form: a set's archive.
  seeds.push_back({"profile-payload.bin", std::string(1, '\0') + Fuzz::Archive(set)});
  // The whole-blob form: the blob the store would write.
  std::vector<uint8_t> blob(ProfileSaveBlob::kBufferSize);
  uint32_t size = ProfileSaveBlob::Write(set, blob.data(), (uint32_t)blob.size());
  seeds.push_back({"profile-blob.bin", std::string(1, '\1') + std::string(blob.begin(), blob.begin() + size)});
  Fuzz::TakeApartGameRecords();
  return seeds;
}

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  PlobsVAZStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_PROFILE_BLOB_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size < 1 || size > ProfileSaveBlob::kBufferSize) return 0;
  const uint8_t* pRest = pData + 1;
  const uint32_t rest = (uint32_t)(size - 1);
  std::vector<uint8_t> blob;
  if (pData[0] & 1) {
    blob.assign(pRest, pRest + rest);
  } else {
    blob.assign(ProfileSaveBlob::kHeaderSize + rest, 0);
    PutU32(blob.data(), (uint32_t)blob.size());
    PutU32(blob.data() + 4, ProfileSaveBlob::kVersion);
    std::memcpy(blob.data() + ProfileSaveBlob::kKeyMapOffset, pRest,
                rest < ControlMappingItem::kKeyMapSize ? rest : ControlMappingItem::kKeyMapSize);
    std::memcpy(blob.data() + ProfileSaveBlob::kHeaderSize, pRest, rest);
    ProfileSaveBlob::CheckValue(pRest, rest, blob.data() + ProfileSaveBlob::kCheckOffset);
  }
  {
    ZymPtr<UserProfileDataSet> set = ProfileSaveBlob::Read(blob.data(), (uint32_t)blob.size());
    Fuzz::CountTaken(set.Get() != nullptr);
    // A set that came through names its profiles; walk them once.
    if (set)
      for (uint32_t i = 0; i < set->m_UserProfileList.GetCount(); ++i)
        if (UserProfileData* p = set->m_UserProfileList[i]) (void)p->GetCreditsAvailable();
  }
  Fuzz::TakeApartGameRecords();
  return 0;
}

}  // namespace ProfileSaveBlobFuzz

ZYM_FUZZ_TARGET(ProfileSaveBlob, ProfileSaveBlobFuzz::TestOneInput, ProfileSaveBlobFuzz::Initialize);
