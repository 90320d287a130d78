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
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XBase/ZymLogging.h"
#include "XCtr/XContainerClass.h"
#include "XCtr/XCtrUnit.h"
#include "XCtr/XMFDescriptor.h"
#include "XCtr/XSFDescriptor.h"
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
#include "shell/PlobsVAZUnit.h"

namespace {

// Drops every container reference of every live record of the game's
// classes, holding each record while its links go.
void TakeApart() {
  std::vector<XContainer*> records;
  for (XContainerClass* c = XContainerClass::GetFirst(); c; c = c->GetNextContainerClass()) {
    if (c->GetInfoData()->m_pUnit != &g_PlobsVAZUnit) continue;
    for (Zym_IdObjectRootBase* p = c->GetFirstInstance(); p; p = ZymClass::GetNextInstance(p))
      records.push_back(static_cast<XContainer*>(p));
  }
  for (XContainer* p : records) p->AddRef();
  for (XContainer* p : records) {
    XContainerClass* c = p->GetContainerClass();
    for (uint32_t i = 0; i < c->GetEnumFieldCount(); ++i) {
      const XFieldDescriptor* d = c->GetEnumField(i);
      if (d->GetType()->GetTypeCode() != 24) continue;
      if (d->IsArray())
        static_cast<const XMFDescriptor*>(d)->EditField(p, 0, kZymEditMF_EmptyToShared, nullptr);
      else
        static_cast<const XSFCtrDescriptor::FieldInfo*>(d->GetInfo())->m_pSetter(p, nullptr);
    }
  }
  for (XContainer* p : records) p->Release();
}

std::string Archive(IXSerializable* pRoot) {
  ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
  ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
  pWriter->AttachStream(pMemory);
  if (pWriter->WriteObject(pRoot, nullptr) < 0) return std::string();
  uint32_t size = 0;
  pMemory->Seek(0, kXSeekCur, &size);
  XMemoryMappedFileData map;
  pMemory->GetMapData(&map);
  return std::string(static_cast<const char*>(map.m_pData), size);
}

template <class T>
ZymPtr<T> Make() {
  return ZymPtr<T>(ZymFromPrimaryInterface<T>(ZymInternalCreateInstance(*T::c_typeinfodata.m_pGuid)));
}

ZymPtr<StringName> Title(const char* pText) {
  ZymPtr<StringName> p = Make<StringName>();
  p->SetName(pText);
  return p;
}

void WriteSeeds(const char* pFolder) {
  std::vector<std::pair<std::string, std::string>> seeds;
  {
    // A profile set with one profile holding one of each record.
    ZymPtr<UserProfileDataSet> set = Make<UserProfileDataSet>();
    ZymPtr<UserProfileData> profile = Make<UserProfileData>();
    profile->SetTitle(Title("Player"));
    profile->SetDataSource(kDataSource_Shared);
    ZymPtr<TeamData> team = Make<TeamData>();
    team->SetTitle(Title("Team"));
    ZymPtr<FlagData> flag = Make<FlagData>();
    flag->SetType(2);
    flag->m_Data.Edit(16)[3] = 9;
    team->SetFlagData(flag);
    XString* names = team->m_PlobNames.Edit(4);
    names[0] = "A";
    names[3] = "D";
    team->m_UtilitySlots.Edit(6)[0] = 7;
    profile->m_TeamList.Append(team);
    ZymPtr<SchemeData> scheme = Make<SchemeData>();
    scheme->SetTitle(Title("Scheme"));
    for (int i = 0; i < 3; ++i) scheme->m_WeaponData.Append(Make<WeaponSchemeData>());
    profile->m_SchemeList.Append(scheme);
    ZymPtr<LandRefData> land = Make<LandRefData>();
    land->SetLandscapeFile("Unlock1");
    profile->m_LandRefList.Append(land);
    ZymPtr<GameScoreData> card = Make<GameScoreData>();
    ZymPtr<PlayerScoreData> player = Make<PlayerScoreData>();
    player->m_HoleData.Append(Make<HoleScoreData>());
    card->m_PlayerData.Append(player);
    profile->m_CampaignScoreCards.Append(card);
    ZymPtr<PickupDataCon> pickups = Make<PickupDataCon>();
    ZymPtr<PickupDataCource> course = Make<PickupDataCource>();
    ZymPtr<PickupDataHole> hole = Make<PickupDataHole>();
    hole->m_Picks.Append(Make<PickupDataPick>());
    course->m_Holes.Append(hole);
    pickups->m_Courses.Append(course);
    profile->m_PickupData.Append(pickups);
    ZymPtr<RuvaCourseProgressionDataContainer> progress = Make<RuvaCourseProgressionDataContainer>();
    progress->m_uCurrentPar.Edit(23)[0] = 3;
    progress->m_bHolePlayed.Edit(23)[0] = true;
    profile->m_RuvaCourseProgressionData.Append(progress);
    profile->m_ChatStrings.Append(Title("Hello"));
    profile->m_UnlockableList.Edit(11)[0] = 1;
    set->m_UserProfileList.Append(profile);
    seeds.push_back({"profile-set.moik", Archive(set)});
  }
  {
    ZymPtr<LandRefData> land = Make<LandRefData>();
    land->SetLandscapeType(kLandRefType_ZippedQap);
    land->SetWaterLevel(-5);
    seeds.push_back({"land-ref.moik", Archive(land)});
  }
  for (const auto& [name, bytes] : seeds) {
    std::string path = std::string(pFolder) + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::exit(1);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TakeApart();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  PlobsVAZStartup();
  if (ZymInitialize(0) < 0) std::abort();
  ZymClassManager::InitAllClasses();
  if (const char* pFolder = std::getenv("ZYM_ARCHIVE_SEEDS")) {
    WriteSeeds(pFolder);
    std::exit(0);
  }
  // The log of every rejected input would only slow the search down.
  ZymSetDebugOutEnableMask(0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  std::string copy(reinterpret_cast<const char*>(pData), size);
  IXSerializable* pRoot = nullptr;
  ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size, &pRoot);
  if (pRoot) pRoot->Release();
  TakeApart();
  return 0;
}
