// The first-run wizard on the older front end's fixture: the welcome and
// profile boxes, the name check (too short, a suggestion for a name with a
// space, a name in use), the team editor moving it on, declining the first
// tutorial leading to the goodbye and one save, declining the wizard,
// leaving it, a Next during a save acting after it, and the after-tutorial
// screen.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ZymHelp/ZymUserDocPath.h"
#include "engine/XBase/StorageTestSupport.h"
#include "frontend/api/FrontEndFallback.h"
#include "game/screens/ProfileMenuScreensTestSupport.h"
#include "profile/MemStickUtil.h"
#include "screens/intro/IntroWizPostTutorialScreen.h"
#include "screens/intro/IntroWizard.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/TeamBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/WizardBox.h"

namespace profilemenutest {

// The profile task's endings: one per save carried out.
class WizardSaveEndings : public FrontEndFallback {
 public:
  // Each call adds one entry holding its count, so comparing m_Pops with {0} checks two things at
  // once: exactly one ending came, and it asked for zero screens to be popped.
  void ScreenStackPop(int32_t count) override { m_Pops.push_back(count); }
  std::vector<int32_t> m_Pops;
};

// The wizard's state, run flag and pending Next are static members of IntroWizard, and
// UserProfileWiz has class state too. They outlive a test, so both are reset before the wizard is
// created and again on the way out. Tests may therefore set the statics directly to start in the
// middle of the sequence.
class IntroWizardTest : public ProfileScreensFixture {
 protected:
  void SetUp() override {
    ProfileScreensFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the rest would run on a half-built fixture.
    if (HasFatalFailure()) return;
    IntroWizard::ResetClassState();
    UserProfileWiz::ResetClassState();
    m_pWizard = ZymCreate<IntroWizard>();
    // The text holds both placeholders, so a suggestion box shows the typed and the cleaned name
    // together: "Ace Pro" gives "Ace Pro or AcePro?".
    LoadTexts({{"FEText.InvalidProfileName", "%PROFILE1% or %PROFILE2%?"}});
    // These two profiles are the baseline for the name tests: "Taken1" is the name to collide
    // with, and a stored count of 2 means nothing was added.
    Store({{"Guest", kDataSource_Default, true}, {"Taken1"}});
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
  }
  void TearDown() override {
    m_UseEndings.reset();
    // The wizard's box and keyboard go before the front end is torn down.
    m_pWizard = nullptr;
    ProfileScreensFixture::TearDown();
    IntroWizard::ResetClassState();
    UserProfileWiz::ResetClassState();
    // This runs for tests that never opened the storage as well. It is harmless there, because
    // m_PreviousDocPath already took the current path when the fixture was constructed.
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s", m_PreviousDocPath.c_str());
    MemStickUtil::Reset();
  }
  // The profile storage opened in a temporary folder, its saves counted.
  void OpenStorage() {
    m_PreviousDocPath = g_UserDocPath;
    std::snprintf(g_UserDocPath, sizeof g_UserDocPath, "%s/", m_Dir.Path().c_str());
    MemStickUtil::Reset();
    // The recorder has to be in place before Open, since the endings go to whatever front end is
    // installed when they come.
    m_UseEndings.emplace(g_FrontEnd, &m_Endings);
    UserProfileWiz::Open();
    RunStorage();
    ASSERT_TRUE(UserProfileWiz::IsOpened());
    // Endings recorded while opening are dropped, so a test's later expectations count only the
    // saves it caused itself.
    m_Endings.m_Pops.clear();
  }
  std::string BoxText() {
    WizardBox* p = m_pWizard->GetBox();
    // A missing box gives a readable text, so a comparison fails with a message where a null
    // pointer would end the whole run.
    return p ? p->GetText().c_str() : "<no box>";
  }
  std::vector<std::string> BoxOptions() {
    std::vector<std::string> keys;
    WizardBox* p = m_pWizard->GetBox();
    // Testing p in the loop condition makes a missing box yield an empty list.
    for (uint32_t i = 0; p && i < p->GetOptionCount(); ++i) keys.push_back(p->GetOptionKey(i).c_str());
    return keys;
  }
  // Types the name on the wizard's keyboard and presses Return.
  void TypeName(const char* pName) {
    ASSERT_NE(nullptr, m_pWizard->GetKeyboard());
    m_pWizard->GetKeyboard()->SetText(pName);
    // KeyboardOkay takes the place of the Return key. Callers look at the wizard's state only
    // after the Drain that follows.
    m_pWizard->GetKeyboard()->KeyboardOkay();
    Drain();
  }
  // From the welcome box to the name keyboard.
  void ToNameEntry() {
    IntroWizard::Begin();
    ASSERT_EQ(0u, IntroWizard::c_uCurrentState);
    m_pWizard->Next();
    // The first Next goes from state 0 to 1, the profile box, and the second from 1 to the name
    // entry.
    m_pWizard->Next();
    ASSERT_EQ(IntroWizard::kState_EnterName, IntroWizard::c_uCurrentState);
  }
  ZymPtr<IntroWizard> m_pWizard;
  WizardSaveEndings m_Endings;
  // Declared after m_Endings, which it points to: members are destroyed in reverse order, so the
  // override would go first even without the reset in TearDown.
  std::optional<ScopedGameInterface<IFrontEnd>> m_UseEndings;
  TempDir m_Dir;
  std::string m_PreviousDocPath = g_UserDocPath;
};

TEST_F(IntroWizardTest, TheNameCheckRefusesShortNamesSuggestsACleanedOneAndAcceptCreatesIt) {
  IntroWizard::Begin();
  EXPECT_TRUE(IntroWizard::IsInProgress());
  EXPECT_EQ("IntroWiz.FirstTime", BoxText());
  EXPECT_EQ((std::vector<std::string>{"IntroWiz.Accept", "IntroWiz.Decline"}), BoxOptions());
  m_pWizard->Next();
  EXPECT_EQ("IntroWiz.AboutProfiles", BoxText());
  EXPECT_EQ(std::vector<std::string>{"IntroWiz.Accept"}, BoxOptions());
  m_pWizard->Next();
  ASSERT_NE(nullptr, m_pWizard->GetKeyboard());
  EXPECT_EQ(nullptr, m_pWizard->GetBox());
  // Five characters: too short.
  TypeName("Abcde");
  EXPECT_EQ(IntroWizard::kState_NameInvalid, IntroWizard::c_uCurrentState);
  EXPECT_EQ("IntroWiz.ProfileInvalid", BoxText());
  EXPECT_EQ(std::vector<std::string>{"IntroWiz.Next"}, BoxOptions());
  m_pWizard->Next();
  ASSERT_NE(nullptr, m_pWizard->GetKeyboard()) << "back to the keyboard";
  // The refused "Abcde" is not offered again; the player starts from an empty field.
  EXPECT_STREQ("", m_pWizard->GetKeyboard()->GetText().c_str());
  // A space: the cleaned name is suggested.
  TypeName("Ace Pro");
  EXPECT_EQ(IntroWizard::kState_Suggested, IntroWizard::c_uCurrentState);
  EXPECT_EQ("Ace Pro or AcePro?", BoxText());
  // The new profile carries the cleaned name while the suggestion is still open, before Next
  // accepts it.
  EXPECT_EQ("AcePro", ProfileTitle(m_pWizard->GetNewProfile()));
  m_pWizard->Next();
  EXPECT_EQ(IntroWizard::kState_TeamEditor, IntroWizard::c_uCurrentState);
  std::vector<std::string> titles = StoredTitles();
  // Sorted so that the check doesn't depend on the order in which the profiles are stored.
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ((std::vector<std::string>{"AcePro", "Guest", "Taken1"}), titles) << "the profile is stored";
  EXPECT_EQ("AcePro", ProfileTitle(UserProfileMan::GetCurrent()));
  EXPECT_EQ("CustomiseTeamScreen", Stack().back());
  ASSERT_NE(nullptr, m_pWizard->GetNewTeam());
}

TEST_F(IntroWizardTest, DecliningTheSuggestionGoesBackToAnEmptyKeyboardWithTheTypedName) {
  ToNameEntry();
  TypeName("Ace Pro");
  m_pWizard->DeclineSuggested();
  EXPECT_EQ(IntroWizard::kState_EnterName, IntroWizard::c_uCurrentState);
  ASSERT_NE(nullptr, m_pWizard->GetKeyboard());
  EXPECT_STREQ("", m_pWizard->GetKeyboard()->GetText().c_str());
  // Declining undoes the cleaned title: the profile goes from "AcePro" back to what was typed,
  // although the keyboard shows nothing.
  EXPECT_EQ("Ace Pro", ProfileTitle(m_pWizard->GetNewProfile()));
}

TEST_F(IntroWizardTest, ANameInUseInAnyCaseIsRefusedAndACancelledKeyboardKeepsTheState) {
  ToNameEntry();
  // Differs from the stored "Taken1" only in case, so an exact comparison would let it through.
  TypeName("TAKEN1");
  EXPECT_EQ(IntroWizard::kState_NameUsed, IntroWizard::c_uCurrentState);
  EXPECT_EQ("IntroWiz.ProfileUsed", BoxText());
  m_pWizard->Next();
  ASSERT_NE(nullptr, m_pWizard->GetKeyboard());
  m_pWizard->GetKeyboard()->KeyboardCancel();
  Drain();
  EXPECT_EQ(nullptr, m_pWizard->GetKeyboard());
  EXPECT_EQ(IntroWizard::kState_EnterName, IntroWizard::c_uCurrentState);
  EXPECT_EQ(2u, StoredTitles().size()) << "nothing stored";
}

TEST_F(IntroWizardTest, TheTeamEditorMovesTheWizardOnAndTheTeamIsUsed) {
  ToNameEntry();
  // Six characters and no space: one more than the refused "Abcde", and nothing to clean, so the
  // wizard skips the suggestion and goes straight to the team editor.
  TypeName("Ace123");
  ASSERT_EQ(IntroWizard::kState_TeamEditor, IntroWizard::c_uCurrentState);
  ASSERT_NE(nullptr, Active<CustomiseTeamScreen>());
  // The team box's first update moves on to the team name prompt.
  ASSERT_NE(nullptr, TeamBox::c_pTheInstance);
  TeamBox::c_pTheInstance->LogicUpdate(0);
  Drain();
  EXPECT_EQ(4u, IntroWizard::c_uCurrentState);
  EXPECT_EQ("IntroWiz.PromptTeamName", BoxText());
  ZymPtr<TeamData> pTeam(ZymCreate<TeamData>());
  pTeam->SetIdent(9);
  IntroWizard::UseTeam(pTeam.Get());
  EXPECT_EQ(9u, IntroWizard::c_uTeamId);
}

TEST_F(IntroWizardTest, DecliningTheFirstTutorialSaysByeAndEndsWithOneSave) {
  OpenStorage();
  // Starts late in the sequence without Begin, so the run flag has to be set by hand along with
  // the state.
  IntroWizard::c_bRun = true;
  IntroWizard::c_uCurrentState = 13;
  m_pWizard->Next();
  EXPECT_EQ("IntroWiz.Tutorial1", BoxText());
  EXPECT_EQ((std::vector<std::string>{"IntroWiz.Accept", "IntroWiz.Decline"}), BoxOptions());
  m_pWizard->DeclineTutorial();
  EXPECT_EQ(IntroWizard::kState_Bye, IntroWizard::c_uCurrentState);
  EXPECT_EQ("IntroWiz.Bye", BoxText());
  // Reaching the goodbye starts no save; that comes with the Next that ends the wizard.
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  m_pWizard->Next();
  EXPECT_EQ(IntroWizard::kState_End, IntroWizard::c_uCurrentState);
  EXPECT_FALSE(IntroWizard::IsInProgress());
  EXPECT_EQ(nullptr, m_pWizard->GetBox());
  RunStorage();
  EXPECT_EQ(std::vector<int32_t>{0}, m_Endings.m_Pops) << "one save";
}

TEST_F(IntroWizardTest, ANextPressedDuringASaveActsAfterIt) {
  OpenStorage();
  IntroWizard::Begin();
  m_pWizard->Next();
  ASSERT_EQ(1u, IntroWizard::c_uCurrentState);
  UserProfileWiz::Save(0, 0);
  ASSERT_TRUE(UserProfileWiz::IsBusy());
  m_pWizard->Next();
  EXPECT_EQ(1u, IntroWizard::c_uCurrentState) << "held while the save runs";
  EXPECT_TRUE(IntroWizard::c_bNext);
  // An update while the save is still running must leave the held Next alone. Only the update
  // after RunStorage acts on it, moving from 1 to the name entry and clearing c_bNext.
  m_pWizard->LogicUpdate(0);
  EXPECT_EQ(1u, IntroWizard::c_uCurrentState);
  RunStorage();
  m_pWizard->LogicUpdate(0);
  EXPECT_EQ(IntroWizard::kState_EnterName, IntroWizard::c_uCurrentState);
  EXPECT_FALSE(IntroWizard::c_bNext);
}

TEST_F(IntroWizardTest, DecliningTheWizardSavesMarksItDeclinedAndGivesTheCursorBack) {
  OpenStorage();
  BaseScreen* pBelow = m_pManager->GetActiveScreen();
  ASSERT_NE(nullptr, pBelow);
  IntroWizard::Begin();
  m_pWizard->DeclineWizard();
  EXPECT_TRUE(IntroWizard::IsWizardDeclined());
  EXPECT_FALSE(IntroWizard::IsInProgress());
  EXPECT_EQ(IntroWizard::kState_End, IntroWizard::c_uCurrentState);
  EXPECT_EQ(nullptr, m_pWizard->GetBox());
  // The wizard has already ended by this point; the save it asked for is carried out here, which
  // is why the endings are checked last.
  RunStorage();
  EXPECT_EQ(std::vector<int32_t>{0}, m_Endings.m_Pops);
}

TEST_F(IntroWizardTest, LeavingEndsTheWizardWithASave) {
  IntroWizard::Begin();
  m_pWizard->Next();
  IntroWizard::Leave();
  EXPECT_FALSE(IntroWizard::IsInProgress());
  EXPECT_EQ(IntroWizard::kState_End, IntroWizard::c_uCurrentState);
  // The last state keeps where the player left, here 1 after a single Next, while the current
  // state is already the end.
  EXPECT_EQ(1u, IntroWizard::c_uLastState);
  EXPECT_EQ(nullptr, m_pWizard->GetBox());
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "the end saves the profile";
}

TEST_F(IntroWizardTest, ThePostTutorialScreenMovesTheWizardOnWhenItStarts) {
  IntroWizard::c_bRun = true;
  IntroWizard::c_uCurrentState = 15;
  // Pushing the screen is enough to move the wizard from 15 to 16; the test presses no Next.
  BaseScreen::ScreenStackPushT(ClsInfo<IntroWizPostTutorialScreen>(), "IntroWizPostTutorial");
  EXPECT_EQ(16u, IntroWizard::c_uCurrentState);
  EXPECT_EQ("IntroWiz.Tutorial2", BoxText());
}

}  // namespace profilemenutest
