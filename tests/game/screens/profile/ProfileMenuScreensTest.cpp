// The profile menu and its change and delete screens on their layouts: the
// menu's items and their disabled states, the sign-out and the
// save-or-discard box before a switch or a creation; the change screen's
// order, identifiers and confirmation; the delete screen's marks, its back
// question and its one save.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ZymHelp/ZymUserDocPath.h"
#include "engine/XBase/StorageTestSupport.h"
#include "frontend/TextMan.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "profile/MemStickUtil.h"
#include "screens/profile/UserProfileChangeScreen.h"
#include "screens/profile/UserProfileDeleteScreen.h"
#include "screens/profile/UserProfileEditScreen.h"
#include "screens/profile/UserProfileMainScreen.h"

namespace profilemenutest {

// The front end the profile task reports to: each save it ends is noted.
class ProfileSaveEndings : public FrontEndFallback {
 public:
  // Records the count and pops nothing, so the screens under test stay where they are when a save
  // ends.
  void ScreenStackPop(int32_t count) override { m_Pops.push_back(count); }
  // One entry for each call, so its length tells how many saves have ended since it was last
  // cleared.
  std::vector<int32_t> m_Pops;
};

// The user folder pointed at a temporary folder until destruction, with the
// profile storage opened there.
class ProfileUserFolder {
 public:
  // The old path is copied by the initialiser before the body overwrites the global buffer.
  ProfileUserFolder() : m_Previous(g_UserDocPath) {
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s/", m_Dir.Path().c_str());
    // Has to follow the path change, so that the storage is set up on the new folder.
    MemStickUtil::Reset();
  }
  // Undoes the constructor in the same order, path first and then the reset. The old path goes
  // back as it was, with no slash added. m_Dir is destroyed after this body, when the storage no
  // longer points at it.
  ~ProfileUserFolder() {
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s", m_Previous.c_str());
    MemStickUtil::Reset();
  }
  std::string File(const char* pName) const { return m_Dir.Path(pName); }

 private:
  TempDir m_Dir;
  std::string m_Previous;
};

// Tests that write a file create a ProfileUserFolder first and then call OpenStorage; the others
// work on the profiles in memory. Store sets up the profiles before a Push helper opens the
// screen, since the items and their states are checked straight after the push.
class ProfileMenuScreensTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    UserProfileWiz::ResetClassState();
  }
  void TearDown() override {
    // Gives back the previous front end before the base fixture is torn down, while m_Endings is
    // still alive.
    m_UseEndings.reset();
    ProfileScreensFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
  // Opens the profile storage (no file yet), as the game does at start-up.
  void OpenStorage() {
    // Installed before Open, so that what the opening itself reports also lands in m_Endings.
    m_UseEndings.emplace(g_FrontEnd, &m_Endings);
    UserProfileWiz::Open();
    // Open starts the work and this carries it out; the storage counts as opened only after it.
    RunStorage();
    ASSERT_TRUE(UserProfileWiz::IsOpened());
    // Drops the notes made by the opening, so that a later count covers just the saves of the
    // test.
    m_Endings.m_Pops.clear();
  }
  // Pushes no screen underneath, so the menu is the bottom entry, "Profiles", in the stacks
  // checked below.
  UserProfileMainScreen* PushMenu() {
    BaseScreen::ScreenStackPushT(ClsInfo<UserProfileMainScreen>(), "Profiles");
    return Active<UserProfileMainScreen>();
  }
  UserProfileChangeScreen* PushChange() {
    // Gives the change screen something to pop back to, which makes its closing visible as a stack
    // of just "Below".
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    UserProfileChangeScreen::ScreenStackPush();
    return Active<UserProfileChangeScreen>();
  }
  UserProfileDeleteScreen* PushDelete() {
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    UserProfileDeleteScreen::ScreenStackPush();
    return Active<UserProfileDeleteScreen>();
  }
  // Declared before m_UseEndings, so it outlives the scope that refers to it.
  ProfileSaveEndings m_Endings;
  // Left empty unless OpenStorage is called, so tests that need no storage keep the fixture's own
  // front end.
  std::optional<ScopedGameInterface<IFrontEnd>> m_UseEndings;
};

// ---- Change screen --------------------------------------------------------

TEST_F(ProfileMenuScreensTest, ChangeOrderPutsOwnSourcesFirstThenAGuestThenNamesIgnoringCase) {
  LoadTexts({{"Profile.Zed", "aardvark"}});
  struct Case {
    const char* name;
    std::vector<StoredProfile> store;
    std::vector<std::string> order;
  } cases[] = {
      {"names ignoring case, equal names in store order",
       {{"carol"}, {"Bob"}, {"alice"}, {"BOB"}},
       {"alice", "Bob", "BOB", "carol"}},
      {"built-in profiles after the others",
       {{"Ann", kDataSource_Default}, {"Zoe"}, {"Kim", kDataSource_Profile}, {"Ben", kDataSource_Default}},
       {"Kim", "Zoe", "Ann", "Ben"}},
      {"the guest first among the built-in ones",
       {{"Ann", kDataSource_Default}, {"Xi", kDataSource_Default, true}, {"Mo"}, {"Ben", kDataSource_Default}},
       {"Mo", "Xi", "Ann", "Ben"}},
      {"a translatable title sorts by its text",
       {{"Bob"}, {"Profile.Zed", kDataSource_Shared, false, true}},
       {"Profile.Zed", "Bob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the profiles alive for the whole case, because the list being sorted is given plain
    // pointers.
    std::vector<ZymPtr<UserProfileData>> owned;
    std::vector<UserProfileChangeScreen::NamedProfile> profiles;
    for (const StoredProfile& s : c.store) {
      owned.push_back(MakeStoredProfile(s));
      // The name to sort by is worked out once per profile, before the sort. "Profile.Zed" gets
      // its text "aardvark", which puts it ahead of "Bob", while its key would have sorted after.
      profiles.emplace_back(owned.back().Get(), UserProfileChangeScreen::NameOf(owned.back().Get()));
    }
    UserProfileChangeScreen::Order(profiles);
    std::vector<std::string> titles;
    // Reads the stored title and not the sort name, which is why the last case expects
    // "Profile.Zed" in front.
    for (const auto& p : profiles) titles.push_back(ProfileTitle(p.first));
    EXPECT_EQ(c.order, titles);
    // Picks out the first case, the one with two equal names. Bob and BOB sort as equal, so the
    // stored order decides: after alice, index 1 must be the very object stored second.
    if (c.store.size() == 4 && std::string(c.store[1].title) == "Bob") {
      EXPECT_EQ(owned[1].Get(), profiles[1].first) << "the first Bob stays ahead of BOB";
    }
  }
}

TEST_F(ProfileMenuScreensTest, ChangeListsIdentifiersInMenuOrderAndDisablesTheCurrentProfile) {
  // A name that is also a text key shows as the name.
  LoadTexts({{"carl", "Karl"}});
  // Dan comes first in the store and is therefore current. Al is last in the list despite the
  // name, being built-in.
  Store({{"Dan"}, {"carl"}, {"Bea"}, {"Al", kDataSource_Default, true}});
  UserProfileChangeScreen* pScreen = PushChange();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileChange");
  // Identifiers count positions in the sorted list, not in the store: Dan is first in the store
  // but has the identifier "2".
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3"}), Rows(pMenu));
  EXPECT_EQ((std::vector<std::string>{"Bea", "carl", "Dan", "Al"}), Texts(pMenu));
  EXPECT_EQ((std::vector<bool>{true, true, false, true}), Enabled(pMenu)) << "Dan is current";
  EXPECT_EQ("Dan", ProfileTitle(pScreen->GetListed(2))) << "the third listed is \"2\"";
}

TEST_F(ProfileMenuScreensTest, ChangeWithOnlyTheCurrentProfileShowsOneDisabledItem) {
  Store({{"Solo"}});
  ASSERT_NE(nullptr, PushChange());
  // The current profile is still listed but cannot be chosen, so the menu is not empty.
  EXPECT_EQ(std::vector<bool>{false}, Enabled(MenuOf("UserProfileChange")));
}

TEST_F(ProfileMenuScreensTest, ChangeAsksThenNoKeepsTheProfileAndYesMakesTheChosenCurrentAndPops) {
  LoadTexts({{"Net.Req.Select", "Switch to %PROFILE%?"}});
  Store({{"Dan"}, {"Bea"}, {"Cy"}});
  UserProfileChangeScreen* pScreen = PushChange();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileChange");
  // The menu is sorted as Bea, Cy, Dan, so row 1 is Cy although Cy was stored third.
  Press(pMenu, 1);  // Cy
  EXPECT_EQ("upcsc", AlertId());
  EXPECT_EQ("Switch to Cy?", AlertText());
  EXPECT_FALSE(pScreen->IsIdle());
  // Another item does nothing while the question is up.
  pScreen->OnChange("0");
  // "0" is Bea, so a question that had been replaced would now read "Switch to Bea?".
  EXPECT_EQ("Switch to Cy?", AlertText());
  // No takes the question away and keeps the change screen, so the same menu can be used for the
  // second attempt.
  Answer(2);
  Step(pScreen);
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_FALSE(GenericScreen::IsInStack("upcsc"));
  EXPECT_EQ("Dan", ProfileTitle(UserProfileMan::GetCurrent()));
  Press(pMenu, 1);
  Answer(1);
  Step(pScreen);
  EXPECT_EQ("Cy", ProfileTitle(UserProfileMan::GetCurrent()));
  EXPECT_EQ("Cy", StoredTitles().front()) << "the chosen profile leads the store";
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(GenericScreen::IsInStack("upcsc"));
  // The back-up is the new current profile: a discard goes back to it.
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(XString("Changed"));
  UserProfileMan::GetCurrent()->SetTitle(pTitle.Get());
  // If the back-up still held the old current profile, the title below would be "Dan"; if nothing
  // were restored, it would be "Changed".
  ASSERT_TRUE(UserProfileMan::RestoreBackUp());
  EXPECT_EQ("Cy", ProfileTitle(UserProfileMan::GetCurrent()));
}

TEST_F(ProfileMenuScreensTest, ChangeRefusesAnIdentifierPastTheList) {
  Store({{"Dan"}, {"Bea"}});
  UserProfileChangeScreen* pScreen = PushChange();
  ASSERT_NE(nullptr, pScreen);
  // Two profiles are listed, so "0" and "1" are valid and "2" is the first one past the end. "/"
  // is the character just before "0", so taking it as a digit would give -1.
  for (const char* id : {"2", "7", "", "/"}) {
    SCOPED_TRACE(id);
    // Called directly, because the menu has no items with these identifiers.
    pScreen->OnChange(id);
    EXPECT_TRUE(pScreen->IsIdle());
    EXPECT_FALSE(GenericScreen::IsInStack("upcsc"));
  }
}

// ---- Delete screen --------------------------------------------------------

TEST_F(ProfileMenuScreensTest, DeleteKeepsTheCurrentProfileOnTopAndOnlySharedProfilesEnabled) {
  // Zak is current and stays on top although the name sorts last; the others follow by name,
  // ignoring case. The built-in profile is left out, and the network one is listed but cannot be
  // deleted.
  Store({{"Zak", kDataSource_Profile}, {"bob"}, {"Ann", kDataSource_Network}, {"Built", kDataSource_Default}, {"Cat"}});
  ASSERT_NE(nullptr, PushDelete());
  ScrolledMenu* pMenu = MenuOf("UserProfileDelete");
  EXPECT_EQ((std::vector<std::string>{"Zak", "Ann", "bob", "Cat", "FEText.SaveAndExit"}), Texts(pMenu));
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "q"}), Rows(pMenu));
  EXPECT_EQ((std::vector<bool>{false, false, true, true, true}), Enabled(pMenu));
}

TEST_F(ProfileMenuScreensTest, DeleteMarksRenumberTheRestAndSaveAndExitRemovesThemWithOneSave) {
  // Created before the storage is opened, so the save at the end is written to the temporary
  // folder.
  ProfileUserFolder folder;
  OpenStorage();
  LoadTexts({{"Net.Req.Delete", "Delete %PROFILE%?"}});
  Store({{"Me", kDataSource_Profile}, {"Bo"}, {"Cy"}, {"Di"}});
  UserProfileDeleteScreen* pScreen = PushDelete();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileDelete");
  Press(pMenu, 2);  // Cy
  EXPECT_EQ("Delete Cy?", AlertText());
  Answer(2);
  Step(pScreen);
  // The question itself changes nothing; a profile is marked only after Yes.
  EXPECT_TRUE(pScreen->GetMarked().empty()) << "No marks nothing";
  Press(pMenu, 2);
  Answer(1);
  Step(pScreen);
  EXPECT_TRUE(pScreen->IsIdle());
  EXPECT_EQ((std::vector<std::string>{"Me", "Bo", "Di", "FEText.SaveAndExit"}), Texts(pMenu));
  // Identifiers close up after a mark: Di had "3" and now has "2", so a later press must use the
  // new numbering.
  EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "q"}), Rows(pMenu));
  Press(pMenu, 1);  // Bo
  Answer(1);
  Step(pScreen);
  EXPECT_EQ((std::vector<std::string>{"Me", "Di", "FEText.SaveAndExit"}), Texts(pMenu));
  // A mark only hides the profile in this menu. The store still holds all four, which is what lets
  // back drop the marks.
  EXPECT_EQ(4u, StoredTitles().size()) << "marks stay in the store until save and exit";
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  // With two rows gone, save and exit has moved up to row 2, where Cy used to be.
  Press(pMenu, 2);  // save and exit
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_EQ((std::vector<std::string>{"Me", "Di"}), StoredTitles());
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "a save is requested";
  RunStorage();
  // Two profiles were removed but a single save ended, so the removals are written together.
  EXPECT_EQ(std::vector<int32_t>{0}, m_Endings.m_Pops) << "one save";
  EXPECT_TRUE(UserProfileWiz::IsOkay());
}

TEST_F(ProfileMenuScreensTest, DeleteSaveAndExitWithoutMarksWritesNothing) {
  Store({{"Me", kDataSource_Profile}});
  UserProfileDeleteScreen* pScreen = PushDelete();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileDelete");
  // Save and exit is enabled even with nothing marked; it then works as a plain way out.
  EXPECT_EQ((std::vector<bool>{false, true}), Enabled(pMenu));
  Press(pMenu, 1);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  EXPECT_EQ(std::vector<std::string>{"Me"}, StoredTitles());
}

TEST_F(ProfileMenuScreensTest, DeleteBackWithMarksAsksAndYesLeavesEveryProfileStored) {
  LoadTexts({{"FEText.DiscardReq", "Drop them?"}});
  Store({{"Me", kDataSource_Profile}, {"Bo"}, {"Cy"}});
  UserProfileDeleteScreen* pScreen = PushDelete();
  ASSERT_NE(nullptr, pScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileDelete");
  // Row 1 is Bo the first time. Marking it moves Cy up into row 1, so the same press marks Cy the
  // second time.
  for (int k = 0; k < 2; ++k) {
    Press(pMenu, 1);
    Answer(1);
    Step(pScreen);
  }
  ASSERT_EQ(2u, pScreen->GetMarked().size());
  BaseWindow* pBox = pScreen->GetRootWindow()->FindChild("UserProfileDelete");
  Circle(pBox);
  EXPECT_EQ("Drop them?", AlertText());
  Answer(2);
  Step(pScreen);
  EXPECT_EQ(2u, pScreen->GetMarked().size()) << "No keeps the marks and the screen";
  EXPECT_EQ((std::vector<std::string>{"Below", "Delete Profile"}), Stack());
  // The question can be asked again after a No, on the same window.
  Circle(pBox);
  Answer(1);
  Step(pScreen);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  // The marks belong to the screen and go with it, so the store keeps its three profiles in their
  // old order.
  EXPECT_EQ((std::vector<std::string>{"Me", "Bo", "Cy"}), StoredTitles());
  EXPECT_FALSE(UserProfileWiz::IsBusy());
}

TEST_F(ProfileMenuScreensTest, DeleteBackWithoutMarksPopsAtOnce) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileDeleteScreen* pScreen = PushDelete();
  ASSERT_NE(nullptr, pScreen);
  Circle(pScreen->GetRootWindow()->FindChild("UserProfileDelete"));
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(GenericScreen::IsInStack("upds"));
}

// ---- Profile menu ---------------------------------------------------------

TEST_F(ProfileMenuScreensTest, MenuItemsAndTheirDisabledStates) {
  LoadTexts({{"Net.Opt.Edit", "Edit %PROFILE%"}});
  struct Case {
    const char* name;
    std::vector<StoredProfile> store;
    // In row order: edit, select, create, delete. Deleting needs a second profile and a current
    // one that is not a guest, and creating is off once five are stored.
    std::vector<bool> enabled;
  } cases[] = {
      {"two profiles", {{"Me", kDataSource_Profile}, {"Bo"}}, {true, true, true, true}},
      {"one profile: no delete", {{"Me", kDataSource_Profile}}, {true, true, true, false}},
      {"a guest: no edit, no delete", {{"Guest", kDataSource_Profile, true}, {"Bo"}}, {false, true, true, false}},
      {"five profiles: no create", {{"Me"}, {"A"}, {"B"}, {"C"}, {"D"}}, {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.store);
    ASSERT_NE(nullptr, PushMenu());
    ScrolledMenu* pMenu = MenuOf("UserProfileMain");
    EXPECT_EQ((std::vector<std::string>{"Net.Opt.Edit", "Net.Opt.Select", "Net.Opt.Create", "Net.Opt.Delete"}),
              Rows(pMenu));
    EXPECT_EQ(c.enabled, Enabled(pMenu));
    // Only the edit text is loaded here, with the current profile's name filled in; the rows above
    // are the plain identifiers.
    EXPECT_EQ("Edit " + std::string(c.store[0].title), Texts(pMenu)[0]);
    // Empties the stack, since this menu has no screen below it, so each case builds its own menu
    // from its own store.
    m_pManager->ScreenStackPop();
    Drain();
  }
}

TEST_F(ProfileMenuScreensTest, MenuEditsACopyCreatesANewProfileAndDeletePushesItsScreen) {
  LoadTexts({{"Net.Def.ProfileName", "Nameless"}});
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  ASSERT_NE(nullptr, PushMenu());
  Press(MenuOf("UserProfileMain"), 0);
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Edit Profile"}), Stack());
  UserProfileEditScreen* pEdit = Active<UserProfileEditScreen>();
  ASSERT_NE(nullptr, pEdit);
  EXPECT_EQ("Me", ProfileTitle(pEdit->GetProfile()));
  // Compares the objects, not their contents: the titles are equal, but edits must not reach the
  // current profile before a save.
  EXPECT_NE(UserProfileMan::GetCurrent(), pEdit->GetProfile()) << "the editor works on a copy";
  m_pManager->ScreenStackPop();
  Drain();
  Press(MenuOf("UserProfileMain"), 2);
  pEdit = Active<UserProfileEditScreen>();
  ASSERT_NE(nullptr, pEdit);
  EXPECT_EQ("", ProfileTitle(pEdit->GetProfile())) << "a new profile, without a name";
  // The profile's own title stays empty; the default is supplied when the name is asked for.
  EXPECT_EQ("Nameless", std::string(pEdit->GetCurrentName().c_str()));
  EXPECT_EQ(2u, StoredTitles().size()) << "not stored before the editor saves it";
  m_pManager->ScreenStackPop();
  Drain();
  Press(MenuOf("UserProfileMain"), 3);
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Delete Profile"}), Stack());
}

TEST_F(ProfileMenuScreensTest, MenuSwitchWithoutChangesPushesTheChangeScreenAtOnce) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  ASSERT_NE(nullptr, PushMenu());
  Press(MenuOf("UserProfileMain"), 1);
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Change Profile"}), Stack());
  // The player was not signed in, so the switch goes ahead without a sign-out.
  EXPECT_EQ(0, m_Profile.m_nSignOuts);
}

TEST_F(ProfileMenuScreensTest, MenuSignsOutFirstAndDropsTheActionWhenStillSignedIn) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileMainScreen* pMenuScreen = PushMenu();
  ASSERT_NE(nullptr, pMenuScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileMain");
  m_Profile.m_bSignedIn = true;
  m_Profile.m_bSignOutFails = true;
  // Keeps the sign-out running for a while, so the presses below arrive while it is still pending;
  // the three steps further down see it through.
  m_Profile.m_nSignOutPolls = 2;
  Press(pMenu, 1);
  // The press starts the sign-out and not the switch, which has to wait for its result.
  EXPECT_EQ(1, m_Profile.m_nSignOuts);
  EXPECT_FALSE(pMenuScreen->IsIdle());
  // Nothing acts while the sign-out runs.
  Press(pMenu, 3);
  Press(pMenu, 0);
  Circle(pMenuScreen->GetRootWindow()->FindChild("UserProfileMain"));
  EXPECT_EQ(std::vector<std::string>{"Profiles"}, Stack()) << "neither the items nor back act";
  // The sign-out ends with the player still signed in, so the waiting switch is forgotten and the
  // menu accepts presses again.
  Step(pMenuScreen, 3);
  EXPECT_TRUE(pMenuScreen->IsIdle());
  EXPECT_EQ(std::vector<std::string>{"Profiles"}, Stack()) << "still signed in: the switch is dropped";
  // A sign-out that works leads on to the switch.
  m_Profile.m_bSignOutFails = false;
  Press(pMenu, 1);
  Step(pMenuScreen, 3);
  EXPECT_FALSE(m_Profile.m_bSignedIn);
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Change Profile"}), Stack());
}

TEST_F(ProfileMenuScreensTest, MenuAskedAboutAModifiedGuestOffersNoSaveAndBackReturnsTheCursor) {
  Store({{"Guest", kDataSource_Profile, true}, {"Bo"}});
  UserProfileMainScreen* pMenuScreen = PushMenu();
  ASSERT_NE(nullptr, pMenuScreen);
  ScrolledMenu* pMenu = MenuOf("UserProfileMain");
  // Unsaved changes are what make the menu ask before it switches.
  UserProfileMan::SetProfileModified(true);
  pMenu->SetCursor(1);
  // Remembered so the check after the box closes can tell that the focus has returned to the same
  // window.
  BaseWindow* pFocused = m_pManager->GetFocusHelper().GetFocusedWindow();
  Press(pMenu, 1);
  ListBox* pPopUp = pMenuScreen->GetPopUp();
  ASSERT_NE(nullptr, pPopUp);
  ScrolledMenu* pAsk = pPopUp->pMenu();
  // The box lists save, discard and cancel in that order.
  EXPECT_EQ((std::vector<bool>{false, true, true}), Enabled(pAsk)) << "a guest cannot be saved";
  EXPECT_EQ(2u, pAsk->GetCursor()) << "the cursor starts on cancel";
  EXPECT_EQ("FEText.Ms.C", Texts(pAsk)[2]);
  // The menu does nothing while the box is up.
  Press(pMenu, 3);
  EXPECT_EQ(std::vector<std::string>{"Profiles"}, Stack());
  // Back on the box counts as cancel: the box closes and the requested switch is dropped.
  Circle(pPopUp);
  EXPECT_EQ(nullptr, pMenuScreen->GetPopUp());
  EXPECT_TRUE(pMenuScreen->IsIdle());
  EXPECT_EQ(pFocused, m_pManager->GetFocusHelper().GetFocusedWindow());
  EXPECT_EQ(std::vector<std::string>{"Profiles"}, Stack());
}

TEST_F(ProfileMenuScreensTest, MenuDiscardRestoresTheBackUpAndItsVolumesThenSwitches) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileMan::SetMusicVolume(0.25f);
  UserProfileMan::SetSoundVolume(0.5f);
  // The back-up takes in the volumes 0.25 and 0.5. The later change to 0.9 touches just the live
  // profile, so a discard has something to undo.
  ASSERT_TRUE(UserProfileMan::CreateBackUp());
  UserProfileMainScreen* pMenuScreen = PushMenu();
  ASSERT_NE(nullptr, pMenuScreen);
  UserProfileMan::SetMusicVolume(0.9f);
  UserProfileMan::SetProfileModified(true);
  Press(MenuOf("UserProfileMain"), 1);
  ASSERT_NE(nullptr, pMenuScreen->GetPopUp());
  // Emptied right before the discard, so the entries checked below can only come from it.
  m_App.m_Volumes.clear();
  Press(pMenuScreen->GetPopUp()->pMenu(), 1);
  EXPECT_FLOAT_EQ(0.25f, UserProfileMan::GetMusicVolume());
  ASSERT_FALSE(m_App.m_Volumes.empty());
  EXPECT_FLOAT_EQ(0.25f, m_App.m_Volumes.back().first);
  // Each entry is a pair of music and sound volume. Both are applied again on the discard, even
  // though only the music had changed.
  EXPECT_FLOAT_EQ(0.5f, m_App.m_Volumes.back().second);
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Change Profile"}), Stack());
}

TEST_F(ProfileMenuScreensTest, MenuSaveWritesTheProfileThenCreates) {
  ProfileUserFolder folder;
  OpenStorage();
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileMainScreen* pMenuScreen = PushMenu();
  ASSERT_NE(nullptr, pMenuScreen);
  UserProfileMan::SetProfileModified(true);
  Press(MenuOf("UserProfileMain"), 2);
  ASSERT_NE(nullptr, pMenuScreen->GetPopUp());
  // Row 0 of the box is save. The request is made at once, but nothing is written until
  // RunStorage.
  Press(pMenuScreen->GetPopUp()->pMenu(), 0);
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  // A step taken while the save is still pending must not open the editor.
  Step(pMenuScreen);
  EXPECT_EQ(std::vector<std::string>{"Profiles"}, Stack()) << "the creation waits for the save";
  RunStorage();
  // The menu notices the finished save in its own step and then goes on with the creation it had
  // put off.
  Step(pMenuScreen);
  EXPECT_TRUE(UserProfileWiz::IsOkay());
  EXPECT_EQ((std::vector<std::string>{"Profiles", "Edit Profile"}), Stack());
  // Shows that the save reached the file in the temporary folder; its size is checked, not its
  // contents.
  EXPECT_EQ(675840u, ReadFile(folder.File("Profile_PROFILES.DAT")).size());
}

}  // namespace profilemenutest
