// The profile store: the set and the current profile, walks under the
// access kinds, idents, insertion, selection, removal, copies and the
// back-up.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ProfileStoreTestSupport.h"
#include "engine/XBase/LogTestSupport.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "shell/api/ApplicationFallback.h"
#include "turns/api/GameLogicFallback.h"

using profiletest::InitedStoreFixture;
using profiletest::NewProfile;
using profiletest::NewScheme;
using profiletest::NewTeam;

namespace {

using UPM = UserProfileMan;

std::string TitleOf(const StringName* p) { return p ? p->GetName().c_str() : "<none>"; }

// Titles in list order. Tests compare the whole sequence, so a wrong position shows up as well as
// a missing profile.
std::vector<std::string> ProfileOrder() {
  std::vector<std::string> out;
  UPM::ProfileIter it;
  while (UserProfileData* p = it.Next()) out.push_back(TitleOf(p->GetTitle()));
  return out;
}

// Titles of the teams that a walk with this access yields, in walk order. An access that yields
// nothing gives an empty list.
std::vector<std::string> TeamWalk(UPM::DataAccess access) {
  std::vector<std::string> out;
  UPM::TeamIter it(access);
  while (TeamData* p = it.Next()) out.push_back(TitleOf(p->GetTitle()));
  return out;
}

std::vector<std::string> SchemeWalk(UPM::DataAccess access) {
  std::vector<std::string> out;
  UPM::SchemeIter it(access);
  while (SchemeData* p = it.Next()) out.push_back(TitleOf(p->GetTitle()));
  return out;
}

// Reads the profile's own list directly, so the result does not depend on the access rules of the
// walks.
std::vector<uint32_t> TeamIdents(const UserProfileData* p) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < p->m_TeamList.GetCount(); ++i) out.push_back(p->m_TeamList[i]->GetIdent());
  return out;
}

// Adds a profile titled name with the given player-made teams (its built-in
// teams stay) and returns the stored copy.
UserProfileData* AddProfile(const char* pTitle, bool bTeamShare, std::vector<const char*> teams = {}) {
  ZymPtr<UserProfileData> p = NewProfile(pTitle);
  p->SetTeamShare(bTeamShare);
  // Ident 0 means that none has been given yet; InsertProfile hands out free ones.
  for (const char* pTeam : teams) p->m_TeamList.Append(NewTeam(pTeam, 0).Get());
  return UPM::InsertProfile(p);
}

}  // namespace

// Pins the starting state that the other tests build on: two teams, eleven schemes, idents from 1
// and the modified mark set.
TEST_F(InitedStoreFixture, AFreshStoreHoldsOneDefaultProfileCurrentAndFirst) {
  EXPECT_EQ(UPM::GetProfileCount(), 1u);
  UserProfileData* p = UPM::GetCurrent();
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[0], p);
  EXPECT_EQ(UPM::GetTeamCount(UPM::kDataAccess_Current), 2u);
  EXPECT_EQ(UPM::GetSchemeCount(UPM::kDataAccess_Current), 11u);
  EXPECT_EQ(TeamIdents(p), (std::vector<uint32_t>{1, 2}));
  // Scheme idents start at 1 just as team idents do: the two kinds are numbered separately.
  for (uint32_t i = 0; i < 11; ++i) EXPECT_EQ(p->m_SchemeList[i]->GetIdent(), i + 1) << i;
  EXPECT_EQ(p->GetIdent(), 1u);
  EXPECT_EQ(p->GetSelectedTeamIdent(), 1);
  EXPECT_EQ(p->GetSelectedSchemeIdent(), 1);
  EXPECT_EQ(p->GetDataSource(), kDataSource_Profile);
  // A new store already counts as modified, so a test about the mark has to clear it first.
  EXPECT_TRUE(UPM::IsProfileModified());
  EXPECT_TRUE(UPM::GetIsAutoSave());
  EXPECT_FALSE(UPM::GetIsGuest());
  EXPECT_EQ(UPM::GetLastCreditAward(), 0u);
  // Built-in records keep their mark.
  EXPECT_EQ(p->m_TeamList[0]->GetDataSource(), kDataSource_Default);
  EXPECT_EQ(p->m_SchemeList[0]->GetDataSource(), kDataSource_Default);
  // The selection wrote the rope tweaks into the schemes read without them.
  EXPECT_EQ(UPM::GetPatchTweak(p->m_SchemeList[0], 52, false), g_RopeTweaks[0]);
  EXPECT_EQ(UPM::GetPatchTweak(p->m_SchemeList[1], 56, true), g_RopeTweaks[9]);
  ASSERT_NE(UPM::GetBeginnerScheme(), nullptr);
  EXPECT_EQ(UPM::GetBeginnerScheme(), p->m_SchemeList[1]);
  EXPECT_EQ(UPM::GetSchemeFromName("Full Plobage"), p->m_SchemeList[8]);
  EXPECT_EQ(UPM::GetSchemeFromName("FEText.beginner"), nullptr);
  // The default landscape reference (ident 0) is the selected one.
  ASSERT_NE(UPM::GetSelectedLandRef(), nullptr);
  EXPECT_EQ(UPM::GetSelectedLandRef(), p->m_LandRefList[0]);
}

// Covers the four outcomes of an insert: another title is appended as shared, a copy of the
// current profile replaces it, a guest is marked as built in, and a new profile with the current
// title becomes current. The steps share one store, so the counts and idents carry on from step to
// step.
TEST_F(InitedStoreFixture, InsertingProfilesMarksThemByTitleAndGivesFreeIdents) {
  UserProfileData* pFirst = UPM::GetCurrent();
  UserProfileData* pOther = AddProfile("Bramble", false);
  EXPECT_EQ(UPM::GetProfileCount(), 2u);
  EXPECT_EQ(UPM::GetCurrent(), pFirst);
  EXPECT_EQ(pOther->GetDataSource(), kDataSource_Shared);
  EXPECT_EQ(pOther->GetIdent(), 2u);
  // Its teams are numbered on after the first profile's.
  EXPECT_EQ(TeamIdents(pOther), (std::vector<uint32_t>{3, 4}));
  // The first profile's eleven schemes hold 1 to 11, so the next free ident is 12.
  EXPECT_EQ(pOther->m_SchemeList[0]->GetIdent(), 12u);

  // A copy of the current profile (same ident and title) replaces it and
  // becomes current.
  ZymPtr<UserProfileData> pEdited = UPM::CloneProfile();
  // A value the stored profile does not have, to show that the copy's contents replaced it.
  pEdited->SetCreditsAvailable(77);
  UserProfileData* pStored = UPM::InsertProfile(pEdited);
  EXPECT_EQ(UPM::GetProfileCount(), 2u);
  // The current pointer moves to the newly stored record, so a pointer taken before the insert is
  // no longer the current profile.
  EXPECT_EQ(UPM::GetCurrent(), pStored);
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[0], pStored);
  EXPECT_EQ(UPM::GetCreditsAvailable(), 77u);
  EXPECT_EQ(pStored->GetDataSource(), kDataSource_Profile);
  // Its teams kept their idents: nobody else carries them.
  EXPECT_EQ(TeamIdents(pStored), (std::vector<uint32_t>{1, 2}));

  // A guest is always marked as built in.
  ZymPtr<UserProfileData> pGuest = NewProfile("Guest");
  pGuest->SetIsGuest(true);
  EXPECT_EQ(UPM::InsertProfile(pGuest)->GetDataSource(), kDataSource_Default);

  // A new profile titled like the current one is appended and made current
  // without moving to the front.
  ZymPtr<UserProfileData> pTwin = NewProfile("");
  // The empty title is also the default profile's, and that profile is current here.
  UserProfileData* pTwinStored = UPM::InsertProfile(pTwin);
  // The default profile, Bramble, the guest and the twin.
  EXPECT_EQ(UPM::GetProfileCount(), 4u);
  EXPECT_EQ(UPM::GetCurrent(), pTwinStored);
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[3], pTwinStored);
  EXPECT_EQ(pTwinStored->GetDataSource(), kDataSource_Profile);
}

// The profile is copied on insertion, but its teams are the same objects in both. Giving the
// stored team a free ident therefore changes the source as well: it goes from 0 to 3, since 1 and
// 2 are taken.
TEST_F(InitedStoreFixture, InsertSharesReferencedRecordsWithTheSource) {
  ZymPtr<UserProfileData> p = NewProfile("Quillon");
  TeamData* pSourceTeam = p->m_TeamList[0];
  ASSERT_EQ(pSourceTeam->GetIdent(), 0u);
  UserProfileData* pStored = UPM::InsertProfile(p);
  EXPECT_NE(pStored, p.Get());
  EXPECT_EQ(pStored->m_TeamList[0], pSourceTeam);
  EXPECT_EQ(pSourceTeam->GetIdent(), 3u);
}

TEST_F(InitedStoreFixture, SelectingTheThirdOfThreeSwapsItWithTheFirst) {
  // The application records the volumes handed to it.
  class VolumeApp : public ApplicationFallback {
   public:
    // Music comes first and effects second. The test gives the two different values, so a swapped
    // pair would be noticed.
    void SetZymVolumes(float m, float s) override {
      music = m;
      sfx = s;
    }
    float music = -1, sfx = -1;
  } app;
  ScopedGameInterface<IApplication> useApp(g_App, &app);
  float& music = app.music;
  float& sfx = app.sfx;
  AddProfile("Bramble", false, {"Reds"});
  ZymPtr<UserProfileData> pThird = NewProfile("Cobble");
  pThird->SetMusicVolume(0.25f);
  pThird->SetSfxVolume(0.5f);
  // No team has this ident, which forces the fallback checked further down.
  pThird->SetSelectedTeamIdent(999);
  UPM::InsertProfile(pThird);
  // Leaves a last award of 5, so that the reset by the selection can be seen.
  ASSERT_TRUE(UPM::AwardCredits(5));
  ASSERT_EQ(UPM::GetLastCreditAward(), 5u);

  // Selects by title: pThird is the source of the insert, not the stored copy. The chosen profile
  // and the first one change places, and Bramble in the middle stays where it is.
  UPM::SelectProfile(pThird);
  EXPECT_EQ(ProfileOrder(), (std::vector<std::string>{"Cobble", "Bramble", ""}));
  UserProfileData* pCurrent = UPM::GetCurrent();
  EXPECT_EQ(std::string(TitleOf(pCurrent->GetTitle())), "Cobble");
  EXPECT_EQ(pCurrent->GetDataSource(), kDataSource_Profile);
  // The former current profile loses its mark and becomes a shared one.
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[2]->GetDataSource(), kDataSource_Shared);
  // Bramble's own team Reds is marked as shared, while its built-in team keeps the default mark.
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[1]->m_TeamList[2]->GetDataSource(), kDataSource_Shared);
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[1]->m_TeamList[0]->GetDataSource(), kDataSource_Default);
  // An unknown selection falls back to the profile's first team.
  EXPECT_EQ(uint32_t(pCurrent->GetSelectedTeamIdent()), pCurrent->m_TeamList[0]->GetIdent());
  EXPECT_EQ(UPM::GetLastCreditAward(), 0u);
  EXPECT_EQ(music, 0.25f);
  EXPECT_EQ(sfx, 0.5f);

  // An absent title changes nothing.
  ZymPtr<UserProfileData> pMissing = NewProfile("Nobody");
  UPM::SelectProfile(pMissing);
  EXPECT_EQ(ProfileOrder(), (std::vector<std::string>{"Cobble", "Bramble", ""}));
  EXPECT_EQ(UPM::GetCurrent(), pCurrent);
}

TEST_F(InitedStoreFixture, SharedWalksYieldOtherProfilesPlayerTeamsOnlyWhenShared) {
  // Profile 0: two built-in teams and one of the player's.
  UPM::InsertTeam(NewTeam("Mine", 0));
  AddProfile("Bramble", false, {"Hidden"});
  AddProfile("Cobble", true, {"Shown"});

  EXPECT_EQ(TeamWalk(UPM::kDataAccess_Current), (std::vector<std::string>{"Flimzo", "Wumble", "Mine"}));
  // All three teams of the current profile come first. From the others only player-made teams of
  // sharing profiles follow: Hidden is left out because Bramble does not share, and Cobble's
  // built-in teams are left out although it does.
  EXPECT_EQ(TeamWalk(UPM::kDataAccess_Shared), (std::vector<std::string>{"Flimzo", "Wumble", "Mine", "Shown"}));
  EXPECT_EQ(TeamWalk(UPM::kDataAccess_All), (std::vector<std::string>{"Flimzo", "Wumble", "Mine", "Flimzo", "Wumble",
                                                                      "Hidden", "Flimzo", "Wumble", "Shown"}));
  // An access value outside the known kinds yields nothing.
  EXPECT_EQ(TeamWalk(UPM::DataAccess(7)), std::vector<std::string>{});
  EXPECT_EQ(UPM::GetTeamCount(UPM::kDataAccess_Shared), 4u);

  // The same flag governs schemes.
  UserProfileData* pCobble = UPM::GetList()->m_UserProfileList[2];
  pCobble->m_SchemeList.Append(NewScheme("Cobble rules", 0).Get());
  std::vector<std::string> shared = SchemeWalk(UPM::kDataAccess_Shared);
  // The current profile's eleven built-in schemes and the one added to Cobble. The built-in
  // schemes of the other profiles are not repeated.
  ASSERT_EQ(shared.size(), 12u);
  EXPECT_EQ(shared.back(), "Cobble rules");

  // A team of another profile is found by ident only where the walk
  // yields it.
  const uint32_t hidden = UPM::GetList()->m_UserProfileList[1]->m_TeamList[2]->GetIdent();
  EXPECT_EQ(UPM::GetTeam(UPM::kDataAccess_Shared, hidden), nullptr);
  EXPECT_EQ(UPM::GetTeam(UPM::kDataAccess_All, hidden), UPM::GetList()->m_UserProfileList[1]->m_TeamList[2]);
}

// An empty list ends the whole walk instead of being skipped. Cobble has three teams and shares
// them, but it lies behind Bramble and is never reached.
TEST_F(InitedStoreFixture, AWalkEndsAtAProfileWithAnEmptyList) {
  UserProfileData* pEmpty = AddProfile("Bramble", true);
  pEmpty->m_TeamList.Remove(0, pEmpty->m_TeamList.GetCount());
  AddProfile("Cobble", true, {"Behind"});
  EXPECT_EQ(TeamWalk(UPM::kDataAccess_All), (std::vector<std::string>{"Flimzo", "Wumble"}));
  // The count stops at the same place as the walk.
  EXPECT_EQ(UPM::GetTeamCount(UPM::kDataAccess_All), 2u);
}

TEST_F(InitedStoreFixture, InsertTeamStopsAtSixteenButStillReplacesByIdent) {
  // Two built-in teams and fourteen new ones reach the limit of sixteen.
  for (int i = 0; i < 14; ++i) ASSERT_NE(UPM::InsertTeam(NewTeam("Extra", 0)), nullptr) << i;
  ZymMF<TeamData*>& list = UPM::GetCurrent()->m_TeamList;
  ASSERT_EQ(list.GetCount(), 16u);
  EXPECT_EQ(list[15]->GetIdent(), 16u);

  // A new team is refused with null, so callers have to check the result.
  EXPECT_EQ(UPM::InsertTeam(NewTeam("Seventeenth", 0)), nullptr);
  EXPECT_EQ(list.GetCount(), 16u);

  // Ident 5 is already in the list, so the team takes that place, index 4, and the list does not
  // grow. This is why it works even when the list is full.
  TeamData* pReplaced = UPM::InsertTeam(NewTeam("Renamed", 5));
  ASSERT_NE(pReplaced, nullptr);
  EXPECT_EQ(list.GetCount(), 16u);
  EXPECT_EQ(list[4], pReplaced);
  EXPECT_EQ(TitleOf(list[4]->GetTitle()), "Renamed");
  EXPECT_EQ(pReplaced->GetIdent(), 5u);
}

TEST_F(InitedStoreFixture, DuplicateIdentsGoToTheFirstInListOrder) {
  ZymMF<TeamData*>& list = UPM::GetCurrent()->m_TeamList;
  // Make the second default team carry the first one's ident, then insert a
  // new team: the first of the pair is renumbered, the second keeps 1.
  list[1]->SetIdent(1);
  TeamData* pNew = UPM::InsertTeam(NewTeam("New", 0));
  ASSERT_NE(pNew, nullptr);
  // Ident 1 is carried twice and 2 by nobody, so the new team gets 2.
  EXPECT_EQ(pNew->GetIdent(), 2u);
  // With 1 and 2 in use, the first of the pair moves on to 3.
  EXPECT_EQ(TeamIdents(UPM::GetCurrent()), (std::vector<uint32_t>{3, 1, 2}));

  // Schemes are looked up by the copy's ident and have no limit.
  SchemeData* pScheme = UPM::InsertScheme(NewScheme("Mine", 0));
  ASSERT_NE(pScheme, nullptr);
  EXPECT_EQ(pScheme->GetIdent(), 12u);
  // Carries the ident of the scheme just stored, so it replaces that one at index 11 and the count
  // stays at 12.
  SchemeData* pAgain = UPM::InsertScheme(NewScheme("Mine again", 12));
  EXPECT_EQ(UPM::GetCurrent()->m_SchemeList.GetCount(), 12u);
  EXPECT_EQ(UPM::GetCurrent()->m_SchemeList[11], pAgain);
}

TEST_F(InitedStoreFixture, GamersKeepTheTwentyMetMostRecentlyWithoutRepeats) {
  // Makes a record with just a name, which is what the checks for repeats go by.
  auto gamer = [](const std::string& name) {
    ZymPtr<GamerData> p(ZymCreate<GamerData>());
    p->SetName(name.c_str());
    return p;
  };
  auto names = [] {
    std::vector<std::string> out;
    UPM::GamerIter it;
    while (GamerData* p = it.Next()) out.push_back(p->GetName().c_str());
    return out;
  };
  // Fills the list exactly, with g0 the oldest.
  for (int i = 0; i < 20; ++i) UPM::InsertGamer(gamer("g" + std::to_string(i)));
  UPM::SetProfileModified(false);
  UPM::InsertGamer(gamer("g20"));
  EXPECT_TRUE(UPM::IsProfileModified());
  std::vector<std::string> got = names();
  ASSERT_EQ(got.size(), 20u);
  // One more gamer pushes out the oldest, g0.
  EXPECT_EQ(got.front(), "g1");
  EXPECT_EQ(got.back(), "g20");

  // g5 is already listed, so it moves to the end and nobody is pushed out: the list stays at
  // twenty and g1 stays in front.
  UPM::InsertGamer(gamer("g5"));
  got = names();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got.front(), "g1");
  EXPECT_EQ(got.back(), "g5");
  EXPECT_EQ(std::count(got.begin(), got.end(), "g5"), 1);
}

TEST_F(InitedStoreFixture, RemovingTheSelectedEntryMovesTheSelectionToTheFirst) {
  UserProfileData* p = UPM::GetCurrent();
  // Selects the team about to be removed, so that the selection would be left pointing at nothing.
  p->SetSelectedTeamIdent(2);
  UPM::RemoveTeam(p->m_TeamList[1]);
  EXPECT_EQ(p->m_TeamList.GetCount(), 1u);
  EXPECT_EQ(p->GetSelectedTeamIdent(), 1);
  // An absent team changes nothing.
  UPM::RemoveTeam(NewTeam("Ghost", 42));
  EXPECT_EQ(p->m_TeamList.GetCount(), 1u);

  UPM::SetProfileModified(false);
  UPM::SetSelectedScheme(p->m_SchemeList[4]);
  // Scheme idents start at 1, so the scheme at index 4 has ident 5.
  EXPECT_EQ(p->GetSelectedSchemeIdent(), 5);
  EXPECT_TRUE(UPM::IsProfileModified());
  UPM::RemoveScheme(p->m_SchemeList[4]);
  EXPECT_EQ(p->m_SchemeList.GetCount(), 10u);
  EXPECT_EQ(p->GetSelectedSchemeIdent(), 1);

  AddProfile("Bramble", false);
  AddProfile("Cobble", false);
  // A separate record that is never inserted. Its title is enough to find the stored profile.
  ZymPtr<UserProfileData> pKey = NewProfile("Bramble");
  UPM::RemoveProfile(pKey);
  EXPECT_EQ(ProfileOrder(), (std::vector<std::string>{"", "Cobble"}));
  // Bramble is already gone, so a second removal does nothing.
  UPM::RemoveProfile(pKey);
  EXPECT_EQ(UPM::GetProfileCount(), 2u);
}

// Uses no fixture, because checking a title needs no store.
TEST(UserProfileManTitles, TitleValidityKeepsOnlyLettersAndDigits) {
  struct Case {
    const char* title;
    bool valid;
    const char* rewritten;
  };
  // A title is valid with 6 to 12 letters and digits and nothing else. Other characters are taken
  // out, and that alone makes it invalid: the first row is left with eight good characters and
  // still fails. Titles that are too short or too long are neither padded nor cut. The accented
  // letter is two bytes in UTF-8, and both are dropped.
  const Case cases[] = {
      {"Abcd 12_34", false, "Abcd1234"},
      {"Abcde", false, "Abcde"},
      {"Abcdef", true, "Abcdef"},
      {"AbCdEf123456", true, "AbCdEf123456"},
      {"AbCdEf1234567", false, "AbCdEf1234567"},
      {"", false, ""},
      {"Caf\xC3\xA9Plobs", false, "CafPlobs"},
      {"aaaaaaaaaaaaaaaaaaaaa", false, "aaaaaaaaaaaaaaaaaaaaa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Needs a variable of its own, because the check rewrites the title it is given.
    XString title(c.title);
    EXPECT_EQ(UPM::IsProfileTitleValid(title), c.valid);
    EXPECT_STREQ(title.c_str(), c.rewritten);
  }
}

TEST_F(InitedStoreFixture, TitleInUseIgnoresLetterCaseAndDisplayNamesTranslate) {
  AddProfile("Bramble", false);
  EXPECT_TRUE(UPM::IsProfileTitleInUse("bRAMBLE"));
  // The whole title must match, not just its beginning.
  EXPECT_FALSE(UPM::IsProfileTitleInUse("Brambles"));

  UPM::GetTitle()->SetName("Key.Name");
  EXPECT_STREQ(UPM::GetDisplayName().c_str(), "Key.Name");
  class BracketText : public FrontEndFallback {
   public:
    // The brackets make a translated name easy to tell from the plain key.
    XString GetText(const char* pKey) override { return XString(std::string("<").append(pKey).append(">").c_str()); }
  } text;
  ScopedGameInterface<IFrontEnd> useText(g_FrontEnd, &text);
  // Having a front end is not enough: the title is shown as it stands until it is marked as
  // translatable.
  EXPECT_STREQ(UPM::GetDisplayName().c_str(), "Key.Name");
  UPM::GetTitle()->SetTranslatable(true);
  EXPECT_STREQ(UPM::GetDisplayName().c_str(), "<Key.Name>");
}

TEST_F(InitedStoreFixture, ClonesAreDeepAndCleared) {
  ZymPtr<UserProfileData> pCopy = UPM::CloneProfile();
  ASSERT_TRUE(pCopy);
  // The copy starts without the save mark, and taking it leaves the original's mark in place.
  EXPECT_FALSE(pCopy->GetNeedsSaved());
  EXPECT_TRUE(UPM::IsProfileModified());
  ASSERT_EQ(pCopy->m_TeamList.GetCount(), 2u);
  EXPECT_NE(pCopy->m_TeamList[0], UPM::GetCurrent()->m_TeamList[0]);
  // Renames the copy's team to show that the title below it was copied too and is not shared.
  pCopy->m_TeamList[0]->GetTitle()->SetName("Changed");
  EXPECT_EQ(TitleOf(UPM::GetCurrent()->m_TeamList[0]->GetTitle()), "Flimzo");
  EXPECT_EQ(pCopy->m_SchemeList.GetCount(), 11u);

  TeamData* pTeam = UPM::GetCurrent()->m_TeamList[1];
  ZymPtr<TeamData> pTeamCopy = UPM::CloneTeam(pTeam);
  ASSERT_TRUE(pTeamCopy);
  EXPECT_NE(pTeamCopy.Get(), pTeam);
  EXPECT_NE(pTeamCopy->GetTitle(), pTeam->GetTitle());
  EXPECT_EQ(TitleOf(pTeamCopy->GetTitle()), "Wumble");
  // The copy keeps its ident, so inserting it would replace the original instead of adding a team.
  EXPECT_EQ(pTeamCopy->GetIdent(), pTeam->GetIdent());
}

TEST_F(InitedStoreFixture, TheBackUpRestoresTheProfileAsItWas) {
  UPM::AwardCredits(40);
  // The mark is cleared before the back-up, so the restored profile is expected to come back
  // unmarked.
  UPM::SetProfileModified(false);
  ASSERT_TRUE(UPM::CreateBackUp());

  UPM::AwardCredits(60);
  UPM::InsertTeam(NewTeam("Later", 0));
  AddProfile("Bramble", false);
  ASSERT_EQ(UPM::GetCreditsAvailable(), 100u);

  ASSERT_TRUE(UPM::RestoreBackUp());
  // Bramble, added after the back-up, is still there: just the current profile is restored, not
  // the whole set.
  EXPECT_EQ(UPM::GetProfileCount(), 2u);
  EXPECT_EQ(UPM::GetCreditsAvailable(), 40u);
  // The team inserted after the back-up is gone again.
  EXPECT_EQ(UPM::GetCurrent()->m_TeamList.GetCount(), 2u);
  EXPECT_EQ(UPM::GetList()->m_UserProfileList[0], UPM::GetCurrent());
  EXPECT_FALSE(UPM::IsProfileModified());
}

TEST_F(InitedStoreFixture, AProfileTooLargeForTheBackUpIsRefusedAndTheOldOneKept) {
  UPM::AwardCredits(7);
  ASSERT_TRUE(UPM::CreateBackUp());
  // Chat strings of 60,000 bytes each take the archive past 675,840 bytes.
  const std::string big(60000, 'x');
  // Twelve strings make 720,000 bytes, while eleven would make 660,000 and still fall below the
  // limit. The number at the end keeps the names distinct.
  for (int i = 0; i < 12; ++i) {
    ZymPtr<StringName> p(ZymCreate<StringName>());
    p->SetName((big + std::to_string(i)).c_str());
    UPM::GetCurrent()->m_ChatStrings.Append(p.Get());
  }
  // Makes the balance 8, so that the restored value shows which back-up was used.
  UPM::AwardCredits(1);
  {
    // Keeps what the refused back-up prints out of the test output.
    StdoutCapture quiet;
    EXPECT_FALSE(UPM::CreateBackUp());
  }
  ASSERT_TRUE(UPM::RestoreBackUp());
  // The failed attempt has not overwritten the earlier back-up, which held 7 credits.
  EXPECT_EQ(UPM::GetCreditsAvailable(), 7u);
  // The eight strings from the time of the back-up, without the twelve added since.
  EXPECT_EQ(UPM::GetCurrent()->m_ChatStrings.GetCount(), 8u);
}

TEST_F(InitedStoreFixture, KillLeavesNoSetAndInitStartsAfresh) {
  AddProfile("Bramble", false);
  UPM::Kill();
  EXPECT_EQ(UPM::GetList(), nullptr);
  EXPECT_EQ(UPM::GetCurrent(), nullptr);
  // With no profile to ask, the bit reads as unlocked.
  EXPECT_TRUE(UPM::GetIsUnlocked(5));
  UPM::Init();
  // Bramble does not survive: Init builds a new set with one default profile.
  EXPECT_EQ(UPM::GetProfileCount(), 1u);
}

TEST_F(InitedStoreFixture, RemovingTheCurrentProfileKeepsItCurrentUntilAnotherIsSelected) {
  AddProfile("Bramble", false);
  UserProfileData* pCurrent = UPM::GetCurrent();
  ZymPtr<UserProfileData> pKey = NewProfile("");
  // The empty title is that of the current profile.
  UPM::RemoveProfile(pKey);
  EXPECT_EQ(ProfileOrder(), (std::vector<std::string>{"Bramble"}));
  // The profile has left the list but is still alive and current, so its teams can be counted and
  // credits awarded to it. Code must not assume that the current profile is in the list.
  ASSERT_EQ(UPM::GetCurrent(), pCurrent);
  EXPECT_EQ(UPM::GetTeamCount(UPM::kDataAccess_Current), 2u);
  EXPECT_TRUE(UPM::AwardCredits(3));
  ZymPtr<UserProfileData> pBramble = NewProfile("Bramble");
  // Selection also has to work when the profile it moves away from is no longer listed.
  UPM::SelectProfile(pBramble);
  EXPECT_EQ(std::string(TitleOf(UPM::GetTitle())), "Bramble");
  EXPECT_EQ(UPM::GetCurrent()->GetDataSource(), kDataSource_Profile);
}

TEST_F(InitedStoreFixture, NewGolferTeamsTakeTheirNamesFromTheGenerator) {
  class NameGenerator : public GameLogicFallback {
   public:
    // Numbers the names by call, so the checks can tell that each one was asked for once and in
    // order.
    XString GetRandomPlobName() override { return XString(("Plob" + std::to_string(m_nNext++)).c_str()); }
    int m_nNext = 0;
  } names;
  ScopedGameInterface<IGameLogic> useNames(g_InGame, &names);
  ZymPtr<TeamData> pTeam = UPM::CreateGolferTeam();
  ASSERT_EQ(pTeam->m_PlobNames.GetCount(), 4u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(std::string(pTeam->m_PlobNames[i].c_str()), "Plob" + std::to_string(i));
  EXPECT_EQ(TitleOf(pTeam->GetTitle()), "");
  // Only the range of the flag is checked, not its value.
  EXPECT_LT(pTeam->GetFlag(), 10);
  // Inserted, it gets the next free ident and joins the current profile.
  TeamData* pStored = UPM::InsertTeam(pTeam);
  ASSERT_NE(pStored, nullptr);
  // The two built-in teams hold idents 1 and 2.
  EXPECT_EQ(pStored->GetIdent(), 3u);
  EXPECT_EQ(UPM::GetTeam(UPM::kDataAccess_Current, 3), pStored);
  EXPECT_EQ(UPM::GetTeam(UPM::kDataAccess_Current, 4), nullptr);
}
