// The profile editor on its layout: the name keyboard and the name check
// (the same text, a name in use in any case, the refused name typed again),
// a new profile's empty name, the options marking the profile modified and
// back asking, save and exit storing the profile with one save, the online
// items off while signed out, the location and the shared views opened
// on the signed-in gamer's view, and the flag upload with its size limit.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "data/FlagData.h"
#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "screens/profile/UserProfileEditScreen.h"
#include "widgets/SWKeyboard2.h"

namespace profilemenutest {

// The editor works on a copy held in m_pEdited, so a test can compare three things: the edited
// copy, the stored profiles and the screen stack. Store comes first in a test, because the editor
// opened by EditCurrent copies the profile that is current at that moment.
class ProfileEditorScreenTest : public ProfileScreensFixture {
 protected:
  // A fatal assertion in the base set-up returns from that function alone, so the check after it
  // stops this one from going on with a half-built fixture. The texts are templates: "%PROFILE% is
  // taken" shows as "bO is taken" once that name is refused.
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    UserProfileWiz::ResetClassState();
    LoadTexts({{"Net.Def.ProfileName", "Nameless"},
               {"Net.Err.ProfileUsed", "%PROFILE% is taken"},
               {"Net.Req.Discard", "Drop %PROFILE%?"}});
  }
  // The reset drops a save that a test requested but did not run, as the save and exit test does;
  // otherwise UserProfileWiz could still be busy when the next test starts.
  void TearDown() override {
    ProfileScreensFixture::TearDown();
    UserProfileWiz::ResetClassState();
  }
  // The editor on a copy of the current profile, over a stand-in screen.
  UserProfileEditScreen* EditCurrent() {
    // Pushed only onto an empty stack, so a test can open the editor a second time after a pop and
    // still find exactly one "Below" under it.
    if (m_pManager->GetStackSize() == 0) BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    // Replaces the copy of an earlier call. Edits land in this clone and reach the store only
    // through save and exit.
    m_pEdited = UserProfileMan::CloneProfile();
    UserProfileEditScreen::ScreenStackPush(m_pEdited.Get());
    return Active<UserProfileEditScreen>();
  }
  // Same as EditCurrent, but on a profile that has no name yet and is not in the store.
  UserProfileEditScreen* EditNew() {
    if (m_pManager->GetStackSize() == 0) BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    m_pEdited = UserProfileMan::CreateProfile();
    UserProfileEditScreen::ScreenStackPush(m_pEdited.Get());
    return Active<UserProfileEditScreen>();
  }
  // Types the text on the open name keyboard and presses Return.
  void Type(UserProfileEditScreen* pEdit, const char* pText) {
    // On failure this returns from Type alone: the lines below do not touch a null keyboard, but
    // the calling test goes on.
    ASSERT_NE(nullptr, pEdit->GetKeyboard()) << "the keyboard is open";
    pEdit->GetKeyboard()->SetText(pText);
    pEdit->GetKeyboard()->KeyboardOkay();
    Drain();
  }
  ScrolledMenu* Menu() { return MenuOf("UserProfileEdit"); }
  // The profile handed to the editor. Holding it here lets a test read its title, options and save
  // mark directly.
  ZymPtr<UserProfileData> m_pEdited;
};

TEST_F(ProfileEditorScreenTest, TheNameCheck) {
  struct Case {
    const char* name;
    const char* typed;
    // Judged by the cases, the exact current text passes as no change, and then a stored name that
    // matches in any case is refused, the profile's own included. So "Me" is accepted silently
    // while "ME" is refused.
    bool refused;
    // The save mark straight after the first text is typed, before a refused name is tried again.
    bool modified;
  } cases[] = {
      {"the same text changes nothing", "Me", false, false},
      {"another profile's name in another case", "bO", true, false},
      {"a case change of its own name", "ME", true, false},
      {"a free name", "Al", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first profile stored is the current one, so the editor opens on "Me" and "Bo" is the
    // other name in use.
    Store({{"Me", kDataSource_Profile}, {"Bo"}});
    UserProfileEditScreen* pEdit = EditCurrent();
    ASSERT_NE(nullptr, pEdit);
    Press(Menu(), 0);
    ASSERT_NE(nullptr, pEdit->GetKeyboard());
    EXPECT_STREQ("Me", pEdit->GetKeyboard()->GetText().c_str()) << "the keyboard starts with the name";
    Type(pEdit, c.typed);
    // The keyboard closes on Return whether the name is taken or refused; a refusal shows as the
    // "upss" box instead.
    EXPECT_EQ(nullptr, pEdit->GetKeyboard());
    EXPECT_EQ(c.refused, GenericScreen::IsInStack("upss"));
    EXPECT_EQ(c.modified, m_pEdited->GetNeedsSaved());
    if (c.refused) {
      // The box quotes the text as typed, "bO", and not the stored spelling "Bo".
      EXPECT_EQ(std::string(c.typed) + " is taken", AlertText());
      EXPECT_EQ("Me", ProfileTitle(m_pEdited.Get()));
      // Yes lets the player type again, starting from the refused name.
      Answer(1);
      Step(pEdit);
      EXPECT_FALSE(GenericScreen::IsInStack("upss"));
      ASSERT_NE(nullptr, pEdit->GetKeyboard()) << "Yes reopens the keyboard";
      EXPECT_STREQ(c.typed, pEdit->GetKeyboard()->GetText().c_str());
      // "Cy" matches neither "Me" nor "Bo", so the second attempt goes through without another
      // box.
      Type(pEdit, "Cy");
      EXPECT_FALSE(GenericScreen::IsInStack("upss"));
      EXPECT_EQ("Cy", ProfileTitle(m_pEdited.Get()));
    } else {
      EXPECT_EQ(c.modified ? c.typed : "Me", ProfileTitle(m_pEdited.Get()));
      EXPECT_TRUE(pEdit->IsIdle());
    }
    EXPECT_EQ((std::vector<std::string>{"Me", "Bo"}), StoredTitles()) << "the store is not touched";
    // Removes "Below" as well, so the next case's EditCurrent starts from an empty stack.
    m_pManager->ScreenStackClear();
    Drain();
  }
}

TEST_F(ProfileEditorScreenTest, NoOnTheNameInUseKeepsTheTitleAndTheKeyboardCancelChangesNothing) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileEditScreen* pEdit = EditCurrent();
  ASSERT_NE(nullptr, pEdit);
  Press(Menu(), 0);
  // Matches the stored "Bo" when case is ignored, which brings up the box that the next line
  // answers with No.
  Type(pEdit, "BO");
  Answer(2);
  Step(pEdit);
  EXPECT_TRUE(pEdit->IsIdle());
  EXPECT_EQ(nullptr, pEdit->GetKeyboard());
  EXPECT_EQ("Me", ProfileTitle(m_pEdited.Get()));
  Press(Menu(), 0);
  // The text is changed before the cancel, so the title check below shows that cancel throws away
  // what was typed.
  pEdit->GetKeyboard()->SetText("Zed");
  pEdit->GetKeyboard()->KeyboardCancel();
  Drain();
  EXPECT_EQ(nullptr, pEdit->GetKeyboard());
  EXPECT_EQ("Me", ProfileTitle(m_pEdited.Get()));
  EXPECT_FALSE(m_pEdited->GetNeedsSaved());
}

TEST_F(ProfileEditorScreenTest, ANewProfileCannotBeSavedUntilItHasAName) {
  Store({{"Me", kDataSource_Profile}});
  UserProfileEditScreen* pEdit = EditNew();
  ASSERT_NE(nullptr, pEdit);
  // "Nameless" is just what the row displays for an empty title; the keyboard check below shows
  // that it is not the profile's name.
  EXPECT_EQ("Nameless", Texts(Menu())[0]);
  ASSERT_NE(nullptr, pEdit->GetSaveItem());
  EXPECT_FALSE(pEdit->GetSaveItem()->IsEnabled());
  Press(Menu(), 0);
  EXPECT_STREQ("", pEdit->GetKeyboard()->GetText().c_str()) << "the default name is not typed in";
  // Return on an empty text is accepted by the keyboard but gives the profile no name, so the save
  // item has to stay off.
  Type(pEdit, "");
  EXPECT_FALSE(pEdit->GetSaveItem()->IsEnabled()) << "still no name";
  Press(Menu(), 0);
  Type(pEdit, "Zed");
  EXPECT_EQ("Zed", Texts(Menu())[0]);
  EXPECT_TRUE(pEdit->GetSaveItem()->IsEnabled());
}

TEST_F(ProfileEditorScreenTest, SkinningAndAutopassMarkTheProfileAndBackAsksBeforeDroppingThem) {
  Store({{"Me", kDataSource_Profile}});
  // Set on the stored profile before it is copied, so the change to 1 in the editor can be told
  // from the stored value, which must still be 0 at the end.
  UserProfileMan::GetCurrent()->SetPassMode(0);
  UserProfileEditScreen* pEdit = EditCurrent();
  ASSERT_NE(nullptr, pEdit);
  ScrolledMenu* pMenu = Menu();
  const std::vector<std::string> rows = Rows(pMenu);
  // std::find gives the end for a missing row, which makes the index equal to the row count; the
  // assertion below catches that.
  const size_t autopass = std::find(rows.begin(), rows.end(), "Autopass") - rows.begin();
  ASSERT_LT(autopass, rows.size());
  // The skinning row is the one before the two flag rows.
  const size_t skinning = std::find(rows.begin(), rows.end(), "Flag") - rows.begin() - 1;
  // Unchanged: back pops at once.
  Circle(pEdit->GetRootWindow()->FindChild("UserProfileEdit"));
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  // The first editor was popped, so the screen, the menu and the window are all fetched again. The
  // row indexes stay valid because the new editor has the same rows.
  pEdit = EditCurrent();
  ASSERT_NE(nullptr, pEdit);
  pMenu = Menu();
  BaseWindow* pBox = pEdit->GetRootWindow()->FindChild("UserProfileEdit");
  pMenu->GetItem(uint32_t(skinning))->OnRight();
  Drain();
  EXPECT_TRUE(m_pEdited->GetNeedsSaved());
  EXPECT_EQ(1u, m_pEdited->GetSkinColourMode());
  Circle(pBox);
  EXPECT_EQ("Drop Me?", AlertText());
  // No keeps the editor and its changes, so the stack still has "Edit Profile" on top.
  Answer(2);
  Step(pEdit);
  EXPECT_EQ((std::vector<std::string>{"Below", "Edit Profile"}), Stack());
  // Autopass on a fresh copy: index 0 is on, so PassMode becomes 1.
  m_pManager->ScreenStackClear();
  Drain();
  pEdit = EditCurrent();
  pMenu = Menu();
  // The earlier skinning change lived in the dropped copy, so a new clone of the stored profile
  // starts unmarked.
  EXPECT_FALSE(m_pEdited->GetNeedsSaved());
  pMenu->GetItem(uint32_t(autopass))->OnLeft();
  Drain();
  EXPECT_TRUE(m_pEdited->GetNeedsSaved());
  EXPECT_EQ(1u, m_pEdited->GetPassMode());
  Circle(pEdit->GetRootWindow()->FindChild("UserProfileEdit"));
  // Yes drops the copy and pops the editor; the last check confirms that PassMode 1 went with it.
  Answer(1);
  Step(pEdit);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_EQ(0u, UserProfileMan::GetCurrent()->GetPassMode()) << "the stored profile is untouched";
}

TEST_F(ProfileEditorScreenTest, SaveAndExitStoresAChangedProfileAsCurrentAndDropsAnUnchangedOne) {
  Store({{"Me", kDataSource_Profile}, {"Bo"}});
  UserProfileEditScreen* pEdit = EditCurrent();
  ASSERT_NE(nullptr, pEdit);
  // Save and exit is the last item, so its index comes from the item count.
  Press(Menu(), Menu()->CountItems() - 1);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  EXPECT_FALSE(UserProfileWiz::IsBusy()) << "nothing to save";
  pEdit = EditCurrent();
  Press(Menu(), 0);
  Type(pEdit, "Al");
  Press(Menu(), Menu()->CountItems() - 1);
  EXPECT_EQ(std::vector<std::string>{"Below"}, Stack());
  // The edited copy takes the place of "Me" instead of being added beside it, so there are still
  // two profiles and the first is still current.
  EXPECT_EQ((std::vector<std::string>{"Al", "Bo"}), StoredTitles()) << "the copy replaced the stored profile";
  EXPECT_EQ("Al", ProfileTitle(UserProfileMan::GetCurrent()));
  // The storage is not run in this test, so the request is still pending here and TearDown clears
  // it.
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "a save is requested";
}

TEST_F(ProfileEditorScreenTest, TheOnlineItemsNeedASignedInGamer) {
  Store({{"Me", kDataSource_Profile}});
  for (bool bSignedIn : {false, true}) {
    SCOPED_TRACE(bSignedIn ? "signed in" : "signed out");
    // Set before the editor opens, so the item states read below belong to this sign-in state.
    m_Profile.m_bSignedIn = bSignedIn;
    ASSERT_NE(nullptr, EditCurrent());
    const std::vector<std::string> texts = Texts(Menu());
    // Texts and states are listed in the same item order, so an index found in one serves the
    // other.
    const std::vector<bool> on = Enabled(Menu());
    for (const char* pKey : {"Net.Opt.AccRepass", "WiFi.Opt.Lsnapshot", "WiFi.Opt.Summary", "WiFi.Opt.Landview",
                             "WiFi.Opt.Schemeview", "Net.Opt.Upflag"}) {
      // No text is loaded for these keys, so the items show the keys themselves and can be found
      // by them.
      const size_t i = std::find(texts.begin(), texts.end(), pKey) - texts.begin();
      ASSERT_LT(i, texts.size()) << pKey;
      EXPECT_EQ(bSignedIn, on[i]) << pKey;
    }
    // These items work without a sign-in, so they must be on in both rounds.
    for (const char* pKey : {"FEText.MedalCabinet", "FEText.CustomiseChat", "FEText.EditLocation"}) {
      const size_t i = std::find(texts.begin(), texts.end(), pKey) - texts.begin();
      ASSERT_LT(i, texts.size()) << pKey;
      EXPECT_TRUE(on[i]) << pKey;
    }
    m_pManager->ScreenStackClear();
    Drain();
  }
}

TEST_F(ProfileEditorScreenTest, TheLocationAndTheSharedViewsOpenOnTheSignedInGamersView) {
  // The signed-in gamer's network id (77) and its view's number (5) differ:
  // the location box and the shared views name a gamer by the view's number.
  struct Case {
    const char* item;
    // The stack after the press, bottom first. The location opens as a screen of its own, while
    // the two shared views leave the editor on top.
    std::vector<std::string> stack;
    std::set<uint64_t> asked;
    std::vector<std::string> opened;
  } cases[] = {
      {"FEText.EditLocation", {"Below", "Edit Profile", "Location"}, {5}, {}},
      {"WiFi.Opt.Landview", {"Below", "Edit Profile"}, {}, {"land 5"}},
      {"WiFi.Opt.Schemeview", {"Below", "Edit Profile"}, {}, {"scheme 5"}},
  };
  Store({{"Me", kDataSource_Profile}});
  m_Profile.m_bSignedIn = true;
  m_Profile.m_uGamer = 77;
  m_Profile.m_uView = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    m_Profile.m_Asked.clear();
    m_Profile.m_Opened.clear();
    ASSERT_NE(nullptr, EditCurrent());
    const std::vector<std::string> texts = Texts(Menu());
    const size_t row = std::find(texts.begin(), texts.end(), c.item) - texts.begin();
    ASSERT_LT(row, texts.size());
    Press(Menu(), uint32_t(row));
    EXPECT_EQ(c.stack, Stack());
    EXPECT_EQ(c.asked, m_Profile.m_Asked);
    EXPECT_EQ(c.opened, m_Profile.m_Opened);
    m_pManager->ScreenStackClear();
    Drain();
  }
}

TEST_F(ProfileEditorScreenTest, TheFlagUploadSendsTheArchiveAndMarksTheFlagOnlyOnSuccess) {
  Store({{"Me", kDataSource_Profile}});
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  pFlag->SetType(2);
  unsigned char* pBytes = pFlag->m_Data.Edit(64);
  // The largest value is 63 * 3 = 189, so nothing wraps and the 64 bytes all differ; a lost or
  // shifted byte would show in the comparison.
  for (uint32_t i = 0; i < 64; ++i) pBytes[i] = static_cast<unsigned char>(i * 3);
  // Put on the stored profile before the editor opens, so that the copy carries the flag too.
  UserProfileMan::GetCurrent()->SetFlagData(pFlag.Get());
  m_Profile.m_bSignedIn = true;
  // The failing round goes first and leaves the flag unmarked, so the working round starts with
  // the upload item still on.
  for (bool bFails : {true, false}) {
    SCOPED_TRACE(bFails ? "failing" : "working");
    m_Profile.m_bUploadFails = bFails;
    UserProfileEditScreen* pEdit = EditCurrent();
    ASSERT_NE(nullptr, pEdit);
    const std::vector<std::string> texts = Texts(Menu());
    const uint32_t upload = uint32_t(std::find(texts.begin(), texts.end(), "Net.Opt.Upflag") - texts.begin());
    Press(Menu(), upload);
    Answer(1);
    Step(pEdit);
    uint8_t expected[UserProfileEditScreen::kFlagBufferSize];
    uint32_t size = 0;
    // Builds the archive a second time from the same copy, to have something to compare the sent
    // bytes with. size receives the number of bytes used, which may be less than the buffer.
    ASSERT_TRUE(UserProfileEditScreen::WriteFlag(m_pEdited.Get(), expected, size));
    // Compared in both rounds: a failing upload is still sent, and only its result differs.
    EXPECT_EQ(std::vector<uint8_t>(expected, expected + size), m_Profile.m_Upload);
    Step(pEdit, 3);
    EXPECT_EQ(bFails ? "Net.Err.Upflag" : "Net.Ack.Upflag", AlertText());
    EXPECT_EQ(bFails ? 0u : 1u, m_pEdited->GetFlagData()->GetUploaded());
    // The uploaded mark is part of the profile, so a success leaves the copy needing a save while
    // a failure leaves it unchanged.
    EXPECT_EQ(!bFails, m_pEdited->GetNeedsSaved());
    Answer(1);
    Step(pEdit);
    EXPECT_TRUE(pEdit->IsIdle());
    // The item stays on after a failure, so the player can try again.
    EXPECT_EQ(bFails, Enabled(Menu())[upload]) << "the upload item is off after a success";
    m_pManager->ScreenStackClear();
    Drain();
  }
}

TEST_F(ProfileEditorScreenTest, AFlagThatDoesNotFitTheBufferIsRefusedAndNotSent) {
  Store({{"Me", kDataSource_Profile}});
  ZymPtr<FlagData> pFlag(ZymCreate<FlagData>());
  // The flag data alone is as large as the whole buffer, which leaves no room for anything else
  // the archive holds.
  pFlag->m_Data.Edit(UserProfileEditScreen::kFlagBufferSize);
  UserProfileMan::GetCurrent()->SetFlagData(pFlag.Get());
  uint8_t buffer[UserProfileEditScreen::kFlagBufferSize];
  // Starts at 1, so the 0 checked below must have been written by WriteFlag.
  uint32_t size = 1;
  EXPECT_FALSE(UserProfileEditScreen::WriteFlag(UserProfileMan::GetCurrent(), buffer, size));
  EXPECT_EQ(0u, size);
  m_Profile.m_bSignedIn = true;
  UserProfileEditScreen* pEdit = EditCurrent();
  ASSERT_NE(nullptr, pEdit);
  const std::vector<std::string> texts = Texts(Menu());
  Press(Menu(), uint32_t(std::find(texts.begin(), texts.end(), "Net.Opt.Upflag") - texts.begin()));
  Answer(1);
  Step(pEdit);
  // The player gets the same message as for an upload that failed on the way.
  EXPECT_EQ("Net.Err.Upflag", AlertText());
  EXPECT_TRUE(m_Profile.m_Upload.empty()) << "nothing is sent";
  EXPECT_EQ(0u, m_pEdited->GetFlagData()->GetUploaded());
}

}  // namespace profilemenutest
