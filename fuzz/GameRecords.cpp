// The game's data records from outside (the profile blob's archive, the
// network set-up buffer, landscape blobs): the input is loaded as a whole
// binary archive from memory with the game's record classes registered.
// Whatever comes out is taken apart again, so that nothing outlives the
// input even when an archive links records in a circle.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "base/PlobsVAZUnit.h"
#include "data/GameScoreData.h"
#include "data/HoleScoreData.h"
#include "data/LandRefData.h"
#include "data/PickupDataCon.h"
#include "data/PickupDataCource.h"
#include "data/PickupDataHole.h"
#include "data/PickupDataPick.h"
#include "data/PlayerScoreData.h"
#include "data/RuvaCourseProgressionDataContainer.h"
#include "data/SchemeData.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/UserProfileDataSet.h"
#include "shell/PlobsVAZStartup.h"

namespace GameRecordsFuzz {

namespace {

ZymPtr<StringName> Title(const char* pText) {
  ZymPtr<StringName> p = Fuzz::Make<StringName>();
  p->SetName(pText);
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    // A profile set with one profile holding one of each record.
    ZymPtr<UserProfileDataSet> set = Fuzz::Make<UserProfileDataSet>();
    ZymPtr<UserProfileData> profile = Fuzz::Make<UserProfileData>();
    profile->SetTitle(Title("Player"));
    profile->SetDataSource(kDataSource_Shared);
    ZymPtr<TeamData> team = Fuzz::Make<TeamData>();
    team->SetTitle(Title("Team"));
    ZymPtr<FlagData> flag = Fuzz::Make<FlagData>();
    flag->SetType(2);
    flag->m_Data.Edit(16)[3] = 9;
    team->SetFlagData(flag);
    XString* names = team->m_PlobNames.Edit(4);
    names[0] = "A";
    names[3] = "D";
    team->m_UtilitySlots.Edit(6)[0] = 7;
    profile->m_TeamList.Append(team);
    ZymPtr<SchemeData> scheme = Fuzz::Make<SchemeData>();
    scheme->SetTitle(Title("Scheme"));
    for (int i = 0; i < 3; ++i) scheme->m_WeaponData.Append(Fuzz::Make<WeaponSchemeData>());
    profile->m_SchemeList.Append(scheme);
    ZymPtr<LandRefData> land = Fuzz::Make<LandRefData>();
    land->SetLandscapeFile("Unlock1");
    profile->m_LandRefList.Append(land);
    ZymPtr<GameScoreData> card = Fuzz::Make<GameScoreData>();
    ZymPtr<PlayerScoreData> player = Fuzz::Make<PlayerScoreData>();
    player->m_HoleData.Append(Fuzz::Make<HoleScoreData>());
    card->m_PlayerData.Append(player);
    profile->m_CampaignScoreCards.Append(card);
    ZymPtr<PickupDataCon> pickups = Fuzz::Make<PickupDataCon>();
    ZymPtr<PickupDataCource> course = Fuzz::Make<PickupDataCource>();
    ZymPtr<PickupDataHole> hole = Fuzz::Make<PickupDataHole>();
    hole->m_Picks.Append(Fuzz::Make<PickupDataPick>());
    course->m_Holes.Append(hole);
    pickups->m_Courses.Append(course);
    profile->m_PickupData.Append(pickups);
    ZymPtr<RuvaCourseProgressionDataContainer> progress = Fuzz::Make<RuvaCourseProgressionDataContainer>();
    progress->m_uCurrentPar.Edit(23)[0] = 3;
    progress->m_bHolePlayed.Edit(23)[0] = true;
    profile->m_RuvaCourseProgressionData.Append(progress);
    profile->m_ChatStrings.Append(Title("Hello"));
    profile->m_UnlockableList.Edit(11)[0] = 1;
    set->m_UserProfileList.Append(profile);
    seeds.push_back({"profile-set.moik", Fuzz::Archive(set)});
  }
  {
    ZymPtr<LandRefData> land = Fuzz::Make<LandRefData>();
    land->SetLandscapeType(kLandRefType_ZippedQap);
    land->SetWaterLevel(-5);
    seeds.push_back({"land-ref.moik", Fuzz::Archive(land)});
  }
  Fuzz::TakeApartGameRecords();
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  PlobsVAZStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (pRoot) pRoot->Release();
  Fuzz::TakeApartGameRecords();
  return 0;
}

}  // namespace GameRecordsFuzz

ZYM_FUZZ_TARGET(GameRecords, GameRecordsFuzz::TestOneInput, GameRecordsFuzz::Initialize);
