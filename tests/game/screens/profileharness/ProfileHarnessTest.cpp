// The profile screens and the first-run wizard in the real game, through
// the harness: each screen shows on its packed layout without a "could not
// be found" or "did not load" line, and the wizard is walked with keys from
// its welcome box through the name check and the team editor to declining
// the first tutorial and its end.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/FlagData.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/intro/IntroWizard.h"
#include "screens/profile/CustomiseChatScreen.h"
#include "screens/profile/MedalCabinetScreen.h"
#include "screens/profile/MedalNotifyScreen.h"
#include "screens/profile/TeafileScreen.h"
#include "screens/profile/UserProfileDeleteScreen.h"
#include "screens/profile/UserProfileMainScreen.h"
#include "screens/profile/UserProfileViewScreen.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/WizardBox.h"

namespace {

// Plays the real game once and lets the tests read the record it leaves. SetUpTestSuite starts the
// harness, ProfileDrive shows the profile screens one after another and then walks the wizard, and
// both parts write what they see into g_Profile. The tests only compare that record and drive
// nothing themselves. Every step builds on the state the last one left, and each wizard move adds
// one entry to m_Walk, so a move added or taken out shifts the indices that the second test names.
constexpr uint32_t kProfileShowSteps = 30;

// One screen's showing: the name it was expected under, the last screen the harness logged as
// built, and the log lines that report something not found or not loaded.
struct ProfileShown {
  std::string m_Name;
  std::string m_Built;
  std::vector<std::string> m_Missing;
};

// The flags and the status start at the values the tests reject, for example m_bFileBefore at true
// and m_bFileAfter at false, so a run that stops early cannot pass by its defaults.
struct ProfileObserved {
  int m_nStatus = -1;
  std::vector<ProfileShown> m_Screens;
  bool m_bWizardService = false;
  // The wizard's state after each move, with the box text then shown.
  std::vector<std::pair<uint32_t, std::string>> m_Walk;
  std::vector<std::string> m_BuiltDuringWizard;
  std::string m_CurrentAfter;
  bool m_bRunningAfter = true;
  bool m_bFileBefore = true;
  bool m_bFileAfter = false;
  bool m_bAsked = false;
};
ProfileObserved g_Profile;

// Counts the log lines, runs the push, steps the game and then searches just the lines that came
// since. This ties a complaint to the screen that caused it instead of to the whole run.
void ProfileShow(FrontEndHarness& harness, const char* pName, const std::function<void()>& push) {
  // Lines already written are read in first, so that they count as old and are not blamed on the
  // screen about to be pushed.
  harness.ReadLog();
  const uint64_t before = harness.GetLog().GetLineCount();
  push();
  harness.Step(kProfileShowSteps);
  ProfileShown shown;
  shown.m_Name = pName;
  const std::vector<std::string>& screens = harness.GetScreenLog();
  shown.m_Built = screens.empty() ? "" : screens.back();
  const std::deque<std::string>& lines = harness.GetLog().GetLines();
  const uint64_t fresh = harness.GetLog().GetLineCount() - before;
  // The log may hold fewer lines than it has counted, so the start is found from the end. With 500
  // lines held and 20 fresh the search begins at 480; with 500 held and 600 fresh it begins at 0,
  // where a plain subtraction would wrap round.
  for (size_t i = lines.size() > fresh ? lines.size() - fresh : 0; i < lines.size(); ++i)
    if (lines[i].find("could not be found") != std::string::npos || lines[i].find("did not load") != std::string::npos)
      shown.m_Missing.push_back(lines[i]);
  g_Profile.m_Screens.push_back(shown);
}

void ProfilePop(FrontEndHarness& harness) {
  FrontendMan::c_pTheInstance->ScreenStackPop();
  harness.Step(8);
}

// Looks for the named list box on the active screen and gives null if the screen, its root window
// or a list box of that name is not there, so callers must check.
ScrolledMenu* ProfileMenuOf(const char* pBox) {
  BaseScreen* p = FrontendMan::c_pTheInstance ? FrontendMan::c_pTheInstance->GetActiveScreen() : nullptr;
  auto* pList = p && p->GetRootWindow() ? dynamic_cast<ListBox*>(p->GetRootWindow()->FindChild(pBox)) : nullptr;
  return pList ? pList->pMenu() : nullptr;
}

// The profile file in the user folder of the run.
bool ProfileFileExists() {
  // The file name is joined on without a separator, so the user path has to end with one. Being
  // able to open the file is the whole test: an empty file counts as present.
  const std::string path = std::string(g_UserDocPath) + "Profile_PROFILES.DAT";
  return std::ifstream(path, std::ios::binary).good();
}

// Adds an entry even when there is no wizard or no box, with an empty text, so that an index in
// m_Walk always equals the number of moves made before it.
void NoteWizard() {
  WizardBox* pBox = IntroWizard::c_pTheInstance ? IntroWizard::c_pTheInstance->GetBox() : nullptr;
  g_Profile.m_Walk.emplace_back(IntroWizard::c_uCurrentState, pBox ? pBox->GetText().c_str() : "");
}

// Types the text on the open keyboard and presses Return.
void ProfileTypeText(FrontEndHarness& harness, const char* pText) {
  // With no keyboard open the text is dropped, but Return is still sent and the move still noted,
  // so the indices of the later moves hold.
  if (SWKeyboard2* pKeyboard = SWKeyboard2::c_pTheInstance) pKeyboard->SetText(pText);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(10);
  NoteWizard();
}

void ProfileKey(FrontEndHarness& harness, FrontEndHarness::Key key) {
  harness.Type(key);
  harness.Step(10);
  NoteWizard();
}

void ProfileDrive(FrontEndHarness& harness) {
  if (!FrontendMan::c_pTheInstance) return;
  UserProfileWiz::Open();
  // Waits for the profile service to finish opening, for at most 200 steps, so that a service that
  // never finishes fails the tests instead of hanging the run.
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  harness.Step(8);
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(8);
  ProfileShow(harness, "Profiles", [] { BaseScreen::ScreenStackPushT(ClsInfo<UserProfileMainScreen>(), "Profiles"); });
  // Edit, then switch and create: the fresh profile has unsaved changes, so
  // each asks first and the discard answer leads on.
  const char* kPushed[] = {"Edit Profile", "Change Profile", "Edit Profile"};
  // The index is both the menu row to press and the place in kPushed. Row 2, which creates a
  // profile, ends on the same edit screen as row 0, hence the repeated name.
  for (uint32_t i = 0; i < 3; ++i) {
    ProfileShow(harness, kPushed[i], [&harness, i] {
      if (ScrolledMenu* p = ProfileMenuOf("UserProfileMain"); p && i < p->CountItems()) p->GetItem(i)->OnCross();
      harness.Step(4);
      // Null when the entry has already led away from the profile menu without asking. There is
      // then no question to answer.
      auto* pMain = dynamic_cast<UserProfileMainScreen*>(FrontendMan::c_pTheInstance->GetActiveScreen());
      if (ListBox* pAsk = pMain ? pMain->GetPopUp() : nullptr) {
        g_Profile.m_bAsked = true;
        // The second item is the answer that discards the changes. Without it the menu would stay
        // up and the expected screen would not be built.
        if (pAsk->pMenu() && pAsk->pMenu()->CountItems() > 1) pAsk->pMenu()->GetItem(1)->OnCross();
      }
    });
    ProfilePop(harness);
  }
  ProfileShow(harness, "Delete Profile", [] { UserProfileDeleteScreen::ScreenStackPush(); });
  ProfilePop(harness);
  ProfileShow(harness, "CustomiseChat", [] { CustomiseChatScreen::ScreenStackPush(UserProfileMan::GetCurrent()); });
  ProfilePop(harness);
  ProfileShow(harness, "MedalCabinet", [] { MedalCabinetScreen::ScreenStackPush(0, nullptr); });
  ProfilePop(harness);
  ProfileShow(harness, "Medals", [] { BaseScreen::ScreenStackPushT(ClsInfo<MedalNotifyScreen>(), "Medals"); });
  ProfilePop(harness);
  // Static, because the lambdas below capture nothing and can still use a static. It is set to
  // null after the last of them, so the flag is not held until the program ends.
  static ZymPtr<FlagData> s_pFlag;
  s_pFlag = ZymCreate<FlagData>();
  ProfileShow(harness, "View Profile", [] { UserProfileViewScreen::ScreenStackPush(0, s_pFlag.Get()); });
  // The team file is created on the active screen and not pushed, so the last screen built is
  // still "View Profile" and a single pop serves both showings.
  ProfileShow(harness, "View Profile",
              [] { TeafileScreen::Create(FrontendMan::c_pTheInstance->GetActiveScreen(), s_pFlag.Get()); });
  ProfilePop(harness);
  s_pFlag = nullptr;
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();

  // The wizard, over the profile menu.
  g_Profile.m_bWizardService = IntroWizard::c_pTheInstance != nullptr;
  if (!g_Profile.m_bWizardService) return;
  // Asked before Begin, since a file already there would make the one found at the end prove
  // nothing about the wizard.
  g_Profile.m_bFileBefore = ProfileFileExists();
  harness.ReadLog();
  // Marks the place in the screen log, so that the screens shown one by one above are not counted
  // as the wizard's.
  const size_t screensBefore = harness.GetScreenLog().size();
  IntroWizard::Begin();
  harness.Step(10);
  // Entry 0 of m_Walk, the state right after Begin. Each call below adds exactly one more.
  NoteWizard();
  ProfileKey(harness, FrontEndHarness::kReturn);  // welcome: Accept
  ProfileKey(harness, FrontEndHarness::kReturn);  // about profiles: Accept
  ProfileTypeText(harness, "Abcde");              // too short
  ProfileKey(harness, FrontEndHarness::kReturn);  // invalid: Next
  // The space does not survive: the wizard suggests "AcePro", and that is the name the profile has
  // at the end.
  ProfileTypeText(harness, "Ace Pro");            // a suggestion
  ProfileKey(harness, FrontEndHarness::kReturn);  // Accept it: the team editor
  ProfileKey(harness, FrontEndHarness::kReturn);  // the team name prompt: Next
  ProfileTypeText(harness, "Aces");               // the team's name
  ProfileKey(harness, FrontEndHarness::kReturn);  // the creature name prompt: Next
  for (const char* pName : {"Ann", "Bob", "Cy", "Di"}) ProfileTypeText(harness, pName);
  const std::vector<std::string>& screens = harness.GetScreenLog();
  for (size_t i = screensBefore; i < screens.size(); ++i) g_Profile.m_BuiltDuringWizard.push_back(screens[i]);
  // The free team edit ends when the team is accepted; the wizard is told.
  if (IntroWizard::c_uCurrentState == 11) ProfileKey(harness, FrontEndHarness::kReturn);
  // This move and the one before are made only in certain states, so the length of m_Walk is not
  // fixed from here on. The test finds the later states by searching or from the back, not by
  // index.
  if (IntroWizard::c_uCurrentState == IntroWizard::kState_FreeEdit) {
    IntroWizard::c_pTheInstance->Next();
    harness.Step(10);
    NoteWizard();
  }
  ProfileKey(harness, FrontEndHarness::kReturn);  // about teams: Next
  ProfileKey(harness, FrontEndHarness::kEscape);  // the first tutorial: Decline
  ProfileKey(harness, FrontEndHarness::kReturn);  // bye: Next
  // The save started at the end takes steps of its own, so the file is looked for only after it is
  // done or 200 steps have gone by.
  for (int i = 0; i < 200 && UserProfileWiz::IsBusy(); ++i) harness.Step();
  g_Profile.m_bFileAfter = ProfileFileExists();
  g_Profile.m_bRunningAfter = IntroWizard::IsInProgress();
  // Without a current profile or title the name stays empty, which the last check of the test
  // rejects.
  if (UserProfileMan::GetCurrent() && UserProfileMan::GetCurrent()->GetTitle())
    g_Profile.m_CurrentAfter = UserProfileMan::GetCurrent()->GetTitle()->GetName().c_str();
}

class ProfileHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The status stays at -1 until a run has been made. A repeated suite then reuses the record
    // instead of playing the game again and adding to the same lists.
    if (g_Profile.m_nStatus >= 0) return;
    g_Profile.m_nStatus =
        FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { ProfileDrive(harness); });
  }
};

TEST_F(ProfileHarnessRun, EveryProfileScreenShowsAndFindsWhatItLoads) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Profile.m_nStatus);
  // An empty list would let the loop below pass without having checked a single screen.
  ASSERT_FALSE(g_Profile.m_Screens.empty());
  for (const ProfileShown& shown : g_Profile.m_Screens) {
    SCOPED_TRACE(shown.m_Name);
    EXPECT_EQ(shown.m_Name, shown.m_Built);
    for (const std::string& line : shown.m_Missing) ADD_FAILURE() << line;
  }
}

TEST_F(ProfileHarnessRun, TheWizardWalksFromTheWelcomeToItsEnd) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Profile.m_nStatus);
  ASSERT_TRUE(g_Profile.m_bWizardService) << "the start-up service makes the wizard";
  std::vector<uint32_t> states;
  for (const auto& [state, text] : g_Profile.m_Walk) states.push_back(state);
  // Guards the indices up to 6 used below. They follow the calls in ProfileDrive: 0 after Begin, 1
  // and 2 after the two Accepts, 3 after "Abcde", 4 after Next, 5 after "Ace Pro" and 6 after
  // accepting the suggestion.
  ASSERT_GE(g_Profile.m_Walk.size(), 7u);
  EXPECT_EQ(0u, g_Profile.m_Walk[0].first);
  EXPECT_EQ(2u, g_Profile.m_Walk[2].first) << "the name keyboard";
  EXPECT_EQ(uint32_t(IntroWizard::kState_NameInvalid), g_Profile.m_Walk[3].first);
  EXPECT_EQ(uint32_t(IntroWizard::kState_Suggested), g_Profile.m_Walk[5].first);
  EXPECT_NE(std::string::npos, g_Profile.m_Walk[5].second.find("AcePro")) << g_Profile.m_Walk[5].second;
  EXPECT_EQ(4u, g_Profile.m_Walk[6].first) << "the team editor moved the wizard on";
  ASSERT_FALSE(g_Profile.m_BuiltDuringWizard.empty());
  // The team editor is the first screen logged after Begin, so no other screen was built while the
  // name was being chosen.
  EXPECT_EQ("CustomiseTeamScreen", g_Profile.m_BuiltDuringWizard.front());
  // The team and creature names moved it through 5 to 11.
  EXPECT_NE(states.end(), std::find(states.begin(), states.end(), 11u));
  EXPECT_NE(states.end(), std::find(states.begin(), states.end(), uint32_t(IntroWizard::kState_Bye)));
  EXPECT_EQ(uint32_t(IntroWizard::kState_End), states.back());
  EXPECT_FALSE(g_Profile.m_bFileBefore) << "nothing saved the profile before the wizard";
  EXPECT_TRUE(g_Profile.m_bFileAfter) << "the end saves the profile";
  EXPECT_TRUE(g_Profile.m_bAsked) << "the menu asked about the unsaved profile";
  EXPECT_FALSE(g_Profile.m_bRunningAfter);
  EXPECT_EQ("AcePro", g_Profile.m_CurrentAfter);
}

}  // namespace
