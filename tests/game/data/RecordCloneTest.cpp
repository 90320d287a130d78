// Records as held and copied: a cloned team shares its title, flag picture
// and arrays with the source until either side replaces or edits them;
// container setters keep the record they are given alive; releasing a
// profile releases everything it alone holds.
#include "GameDataTestSupport.h"
#include "data/FlagData.h"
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
#include "data/StringName.h"
#include "data/TeamData.h"
#include "data/UserProfileData.h"
#include "data/WeaponSchemeData.h"

using namespace gamedatatest;

namespace {

// Follows ownership through reference counts, array addresses and live object counts. MakeTeam
// builds a team that is the sole holder of its title, flag picture and weapon, which gives the
// later tests known starting counts. The clone tests copy such a team and then replace, edit in
// place or detach one part at a time. The last tests look at setters given what the record already
// holds, and at what remains when a large tree of records goes away.
ZymPtr<StringName> Name(const char* pText) {
  ZymPtr<StringName> name = Create<StringName>();
  name->SetName(pText);
  return name;
}

// A team as the profile store makes one.
ZymPtr<TeamData> MakeTeam() {
  ZymPtr<TeamData> team = Create<TeamData>();
  // The pointer returned by Name ends with this statement, which leaves the team as the only
  // holder of the title.
  team->SetTitle(Name("Sand Trappers"));
  ZymPtr<FlagData> flag = Create<FlagData>();
  flag->SetType(2);
  unsigned char* bytes = flag->m_Data.Edit(5);
  for (int i = 0; i < 5; ++i) bytes[i] = (unsigned char)(0xA0 + i);
  // The local pointer still holds a second reference here; it goes when the function returns, so
  // the count settles at 1.
  team->SetFlagData(flag);
  team->SetDataSource(kDataSource_Profile);
  team->SetGameSlot(-1);
  team->SetFlag(3);
  team->SetCurrentUtility(7);
  XString* names = team->m_PlobNames.Edit(4);
  names[0] = "Putt";
  names[1] = "Wedge";
  names[2] = "Niblick";
  names[3] = "Spoon";
  unsigned char* slots = team->m_UtilitySlots.Edit(6);
  for (int i = 0; i < 6; ++i) slots[i] = 7;
  ZymPtr<WeaponSchemeData> weapon = Create<WeaponSchemeData>();
  weapon->SetAmmo(9);
  team->m_WeaponDataOverride.Append(weapon);
  return team;
}

// Checks the class before the cast and takes hold of the new object at once, so callers get a
// clone whose single reference is theirs.
ZymPtr<TeamData> CloneOf(TeamData* pTeam) {
  XContainer* pClone = pTeam->CreateClone();
  EXPECT_EQ(pClone->GetClass(), &TeamData::c_class);
  return ZymPtr<TeamData>(static_cast<TeamData*>(pClone));
}

TEST(TeamClone, SharesTitleFlagAndArraysAndCopiesValues) {
  StartGameData();
  ZymPtr<TeamData> team = MakeTeam();
  // Set before cloning, to show that the container flags travel with the copy even though they are
  // not among the compared fields.
  team->SetContainerFlags((uint8_t)(team->GetContainerFlags() | kContainerFlag_Inactive));
  ZymPtr<TeamData> clone = CloneOf(team);
  ASSERT_NE(clone.Get(), team.Get());
  EXPECT_EQ(clone->GetTitle(), team->GetTitle());
  EXPECT_EQ(clone->GetFlagData(), team->GetFlagData());
  // One reference from the team and one from the clone: MakeTeam's own pointers are gone by now.
  EXPECT_EQ(team->GetTitle()->GetRefCount(), 2u);
  EXPECT_EQ(team->GetFlagData()->GetRefCount(), 2u);
  // Equal addresses mean that the clone uses the same storage, not merely equal contents.
  EXPECT_EQ(clone->m_PlobNames.GetArray(), team->m_PlobNames.GetArray());
  EXPECT_EQ(clone->m_UtilitySlots.GetArray(), team->m_UtilitySlots.GetArray());
  EXPECT_EQ(clone->m_WeaponDataOverride.GetArray(), team->m_WeaponDataOverride.GetArray());
  EXPECT_EQ(clone->GetDataSource(), kDataSource_Profile);
  EXPECT_EQ(clone->GetGameSlot(), -1);
  EXPECT_EQ(clone->GetFlag(), 3);
  EXPECT_EQ(clone->GetCurrentUtility(), 7);
  // MakeTeam does not set this value, so the clone shows the default of a new team.
  EXPECT_EQ(clone->GetVictoryDance(), 255);
  EXPECT_TRUE(clone->GetContainerFlags() & kContainerFlag_Inactive);
  // Every field compares equal.
  XContainerClass* pClass = team->GetContainerClass();
  for (uint32_t i = 0; i < pClass->GetEnumFieldCount(); ++i)
    EXPECT_EQ(pClass->GetEnumField(i)->Compare(team, clone), 1) << pClass->GetEnumField(i)->GetName();
}

TEST(TeamClone, ANewTitleOnTheCloneLeavesTheSourceTitle) {
  StartGameData();
  ZymPtr<TeamData> team = MakeTeam();
  // A raw pointer adds no reference, so the count checked below stays exact. It remains valid
  // because the team keeps holding the title.
  StringName* pTitle = team->GetTitle();
  ZymPtr<TeamData> clone = CloneOf(team);
  clone->SetTitle(Name("Slicers"));
  EXPECT_EQ(team->GetTitle(), pTitle);
  EXPECT_STREQ(team->GetTitle()->GetName().c_str(), "Sand Trappers");
  EXPECT_STREQ(clone->GetTitle()->GetName().c_str(), "Slicers");
  // The count went from 2 to 1 when the clone let go of the shared title to take the new one.
  EXPECT_EQ(pTitle->GetRefCount(), 1u);
  // The flag picture is still shared.
  EXPECT_EQ(clone->GetFlagData(), team->GetFlagData());
}

TEST(TeamClone, ChangingTheSharedTitleTextShowsInBoth) {
  StartGameData();
  ZymPtr<TeamData> team = MakeTeam();
  ZymPtr<TeamData> clone = CloneOf(team);
  // No new title is set here: the text changes inside the one record that both teams refer to.
  // Code that wants to rename only one team has to give it a new StringName.
  clone->GetTitle()->SetName("Renamed");
  EXPECT_STREQ(team->GetTitle()->GetName().c_str(), "Renamed");
}

TEST(TeamClone, EditingTheClonesArraysLeavesTheSources) {
  StartGameData();
  ZymPtr<TeamData> team = MakeTeam();
  ZymPtr<TeamData> clone = CloneOf(team);
  // Edit gives the clone storage of its own before returning it, with the old entries copied over.
  // That is why entry 3 still reads "Spoon" though only entry 0 is written.
  XString* names = clone->m_PlobNames.Edit(4);
  names[0] = "Shank";
  clone->m_UtilitySlots.Edit(6)[2] = 1;
  // Removes one element starting at index 0. This also has to separate the clone's array from the
  // shared one, as the source must still have its weapon.
  clone->m_WeaponDataOverride.Remove(0, 1);
  EXPECT_NE(clone->m_PlobNames.GetArray(), team->m_PlobNames.GetArray());
  EXPECT_STREQ(team->m_PlobNames[0].c_str(), "Putt");
  EXPECT_STREQ(clone->m_PlobNames[0].c_str(), "Shank");
  EXPECT_STREQ(clone->m_PlobNames[3].c_str(), "Spoon");
  EXPECT_EQ(team->m_UtilitySlots[2], 7);
  EXPECT_EQ(clone->m_UtilitySlots[2], 1);
  ASSERT_EQ(team->m_WeaponDataOverride.GetCount(), 1u);
  EXPECT_EQ(team->m_WeaponDataOverride[0]->GetAmmo(), 9);
  EXPECT_EQ(clone->m_WeaponDataOverride.GetCount(), 0u);
}

TEST(RecordReferences, SettingTheHeldRecordAgainKeepsItAlive) {
  StartGameData();
  ZymPtr<TeamData> team = Create<TeamData>();
  team->SetTitle(Name("Only Holder"));
  StringName* pTitle = team->GetTitle();
  ASSERT_EQ(pTitle->GetRefCount(), 1u);
  // The team holds the only reference. A setter that released the old title before taking the new
  // one would destroy the very record it was given.
  team->SetTitle(pTitle);
  ASSERT_EQ(team->GetTitle(), pTitle);
  EXPECT_EQ(pTitle->GetRefCount(), 1u);
  EXPECT_STREQ(pTitle->GetName().c_str(), "Only Holder");
  // A text set to itself stays.
  pTitle->SetName(pTitle->GetName());
  EXPECT_STREQ(pTitle->GetName().c_str(), "Only Holder");
  team->SetTitle(nullptr);
  EXPECT_EQ(team->GetTitle(), nullptr);
}

TEST(RecordReferences, ReleasingAProfileReleasesWhatItAloneHolds) {
  StartGameData();
  // The order matters: before uses the same indexes, and UserProfileData has to stay last because
  // before.back() is read as its count.
  ZymClass* classes[] = {&StringName::c_class,       &FlagData::c_class,
                         &TeamData::c_class,         &SchemeData::c_class,
                         &WeaponSchemeData::c_class, &LandRefData::c_class,
                         &GameScoreData::c_class,    &PlayerScoreData::c_class,
                         &HoleScoreData::c_class,    &PickupDataCon::c_class,
                         &PickupDataCource::c_class, &PickupDataHole::c_class,
                         &PickupDataPick::c_class,   &RuvaCourseProgressionDataContainer::c_class,
                         &UserProfileData::c_class};
  std::vector<uint16_t> before;
  // Objects of these classes may already be alive, so later counts are compared with this starting
  // point and not with zero.
  for (ZymClass* c : classes) before.push_back(c->GetLiveCount());

  // Declared outside the scope below so that it outlives the profile.
  ZymPtr<TeamData> kept;
  {
    ZymPtr<UserProfileData> profile = Create<UserProfileData>();
    profile->SetTitle(Name("Player"));
    profile->SetFlagData(Create<FlagData>());
    profile->m_TeamList.Append(MakeTeam());
    // Two teams are added so that one can be kept while the other has to disappear with the
    // profile.
    profile->m_TeamList.Append(MakeTeam());
    // Adds a second reference to the second team, the only part of the tree held from outside.
    kept = profile->m_TeamList[1];
    ZymPtr<SchemeData> scheme = Create<SchemeData>();
    scheme->SetTitle(Name("Rules"));
    // Each new record is held only by the array once its statement ends, so all 57 have to go when
    // the scheme does.
    for (int i = 0; i < 57; ++i) scheme->m_WeaponData.Append(Create<WeaponSchemeData>());
    profile->m_SchemeList.Append(scheme);
    ZymPtr<LandRefData> land = Create<LandRefData>();
    land->SetTitle(Name("Links"));
    profile->m_LandRefList.Append(land);
    ZymPtr<GameScoreData> card = Create<GameScoreData>();
    ZymPtr<PlayerScoreData> player = Create<PlayerScoreData>();
    for (int h = 0; h < 23; ++h) player->m_HoleData.Append(Create<HoleScoreData>());
    card->m_PlayerData.Append(player);
    profile->m_CampaignScoreCards.Append(card);
    ZymPtr<PickupDataCon> pickups = Create<PickupDataCon>();
    ZymPtr<PickupDataCource> course = Create<PickupDataCource>();
    ZymPtr<PickupDataHole> hole = Create<PickupDataHole>();
    // Builds a chain of pickups, course, hole and pick. After the scope ends each link is held by
    // its parent alone, so releasing the profile has to work its way down to the last one.
    hole->m_Picks.Append(Create<PickupDataPick>());
    course->m_Holes.Append(hole);
    pickups->m_Courses.Append(course);
    profile->m_PickupData.Append(pickups);
    profile->m_RuvaCourseProgressionData.Append(Create<RuvaCourseProgressionDataContainer>());
    // Confirms that the live count does follow creation; a counter that stood still would pass the
    // checks after the scope.
    EXPECT_EQ(UserProfileData::c_class.GetLiveCount(), before.back() + 1);
  }
  // The kept team and what it holds remain; the rest is gone.
  for (size_t i = 0; i < std::size(classes); ++i) {
    uint16_t expected = before[i];
    // The kept team accounts for one object in each of four classes: itself, its flag picture, its
    // one weapon and its title.
    if (classes[i] == &TeamData::c_class || classes[i] == &FlagData::c_class ||
        classes[i] == &WeaponSchemeData::c_class || classes[i] == &StringName::c_class)
      expected += 1;
    EXPECT_EQ(classes[i]->GetLiveCount(), expected) << classes[i]->GetName();
  }
  // The profile's list has given up its reference, so only this pointer is left.
  EXPECT_EQ(kept->GetRefCount(), 1u);
  kept = nullptr;
  // With the last holder gone, the team's title, flag picture and weapon must go too, and each
  // class returns to its starting count.
  for (size_t i = 0; i < std::size(classes); ++i)
    EXPECT_EQ(classes[i]->GetLiveCount(), before[i]) << classes[i]->GetName();
}

}  // namespace
