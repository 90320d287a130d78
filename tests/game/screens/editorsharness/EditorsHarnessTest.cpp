// The team editor in the real game, through the harness: the customise
// menu's Teams entry opens the team management, whose Create opens the team
// editor on the names tab with its keyboard up by itself; a name typed with
// blanks around it is stored trimmed, Accept stores the team in the profile
// and leaves; the stored team opens again on the set-up tab, its
// appearance tab builds the creature and gravestone previews from the
// game's data, and leaving that tab frees them; the box hangs the shop
// items' sprites of the game's data on its graphic. No resource of the editors
// is missing from the game's data. From the local match set-up, reached
// through the golf multiplayer menu, Triangle on "AddTeam" opens the editor
// on a new team the same way; its Accept stores the team, writes the
// profile once and comes back to the set-up still holding the team it
// held.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "Xrm/IXBaseResourceDescriptor.h"
#include "Xrm/IXResourceInstance.h"
#include "ZymHelp/ZymUserDocPath.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "screens/hotseat/RuvaMultiplayerScreen.h"
#include "screens/setup/CustomiseScreen.h"
#include "screens/setup/CustomiseTeamScreen.h"
#include "screens/setup/GameSetUp.h"
#include "screens/setup/ManageTeamsScreen.h"
#include "screens/setup/TeamBox.h"
#include "visuals/BaseMesh.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/ScrolledMenu.h"

namespace {

constexpr uint32_t kSettleSteps = 8;
constexpr uint32_t kBudget = 1500;

struct Observed {
  int m_nStatus = -1;
  std::vector<std::string> m_Screens;
  bool m_bNamesTab = false;
  bool m_bKeyboardByItself = false;
  std::string m_Typed;
  std::vector<std::string> m_TeamsAfterAccept;
  bool m_bLeftEditor = false;
  bool m_bSetupTabForStored = false;
  bool m_bPreviews = false;
  std::string m_Gravestone;
  bool m_bPreviewsFreed = false;
  bool m_bShopItemsOnBox = false;
  std::vector<std::string> m_Missing;
  // From the local match set-up.
  std::vector<std::string> m_SetUpScreens;
  uint32_t m_uHeldBeforeCreate = 0;
  std::string m_TriangleOn;
  bool m_bSetUpNamesTab = false;
  bool m_bSetUpKeyboardByItself = false;
  std::string m_SetUpTyped;
  int m_nTeamsBeforeAccept = -1;
  int m_nTeamsAfterAccept = -1;
  int m_nRedsAfterAccept = 0;
  int m_nProfileWrites = -1;
  bool m_bBackOnSetUp = false;
  uint32_t m_uHeldAfterAccept = 99;
};
Observed g_Seen;

bool Logged(FrontEndHarness& harness, const std::string& text) {
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

template <class T>
T* Active() {
  return FrontendMan::c_pTheInstance ? dynamic_cast<T*>(FrontendMan::c_pTheInstance->GetActiveScreen()) : nullptr;
}

// Steps until the screen is on top and the front end has settled.
template <class T>
T* WaitForScreen(FrontEndHarness& harness) {
  T* pScreen = nullptr;
  for (uint32_t i = 0; i < kBudget && !pScreen; ++i) {
    harness.Step();
    pScreen = Active<T>();
  }
  for (uint32_t i = 0; i < kBudget && FrontendMan::c_pTheInstance->IsChanging(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  return Active<T>();
}

std::vector<std::string> TeamNames() {
  std::vector<std::string> names;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* p = it.Next(); p; p = it.Next()) names.push_back(TeamBox::DisplayName(p).c_str());
  return names;
}

void Drive(FrontEndHarness& harness) {
  for (uint32_t i = 0; i < kBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  for (uint32_t i = 0; i < kBudget && !Logged(harness, "Front end builds screen RuvaFoyerScreen"); ++i) harness.Step();
  harness.Step(kSettleSteps);
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(kSettleSteps);
  const size_t screensBefore = harness.GetScreenLog().size();
  BaseScreen::ScreenStackPushT(ClsInfo<CustomiseScreen>(), "Customise");
  if (!WaitForScreen<CustomiseScreen>(harness)) return;
  // Teams is the first entry.
  harness.Type(FrontEndHarness::kReturn);
  if (!WaitForScreen<ManageTeamsScreen>(harness)) return;
  // Create: the last entry.
  harness.Type(FrontEndHarness::kDown);
  harness.Type(FrontEndHarness::kDown);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  CustomiseTeamScreen* pEditor = WaitForScreen<CustomiseTeamScreen>(harness);
  const std::vector<std::string>& log = harness.GetScreenLog();
  g_Seen.m_Screens.assign(log.begin() + long(screensBefore), log.end());
  if (!pEditor || !pEditor->GetBox()) return;
  TeamBox* pBox = pEditor->GetBox();
  g_Seen.m_bNamesTab = pBox->GetTab() == TeamBox::kTab_Names;
  g_Seen.m_bKeyboardByItself = SWKeyboard2::c_pTheInstance != nullptr && pBox->GetKeyboard() != nullptr;
  // " r r " on the keyboard: the blanks around the name go.
  if (SWKeyboard2::c_pTheInstance) SWKeyboard2::c_pTheInstance->SetText("");
  for (FrontEndHarness::Key key : {FrontEndHarness::kSpace, FrontEndHarness::kR, FrontEndHarness::kSpace,
                                   FrontEndHarness::kR, FrontEndHarness::kSpace})
    harness.Type(key);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_Typed = TeamBox::DisplayName(pBox->GetTeam()).c_str();
  pBox->Accept();
  for (uint32_t i = 0; i < kBudget && Active<CustomiseTeamScreen>(); ++i) harness.Step();
  harness.Step(kSettleSteps);
  g_Seen.m_bLeftEditor = Active<ManageTeamsScreen>() != nullptr;
  g_Seen.m_TeamsAfterAccept = TeamNames();

  // The stored team again: the set-up tab, then the appearance previews.
  TeamData* pStored = nullptr;
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  for (TeamData* p = it.Next(); p; p = it.Next())
    if (std::string(TeamBox::DisplayName(p).c_str()) == "r r") pStored = p;
  if (!pStored) return;
  pStored->SetGraveStone(27);
  CustomiseTeamScreen::PushEditTeam(pStored);
  pEditor = WaitForScreen<CustomiseTeamScreen>(harness);
  if (!pEditor || !pEditor->GetBox()) return;
  pBox = pEditor->GetBox();
  g_Seen.m_bSetupTabForStored = pBox->GetTab() == TeamBox::kTab_Setup;
  g_Seen.m_bShopItemsOnBox = pBox->GetShopItems() &&
                             pBox->GetShopItems()->GetResourceType() == kResourceDescriptorType_SpriteSet &&
                             pBox->GetShopItems()->GetParent() == pBox->pResource();
  pBox->OnRightTrigger();
  harness.Step(kSettleSteps);
  g_Seen.m_bPreviews = pBox->GetPreviewPlob() && pBox->GetPreviewPlob()->m_pMesh && pBox->GetPreviewGravestone() &&
                       pBox->GetPreviewGravestone()->m_pMesh;
  if (pBox->GetPreviewGravestone()) g_Seen.m_Gravestone = pBox->GetPreviewGravestone()->GetName();
  pBox->OnRightTrigger();
  harness.Step(kSettleSteps);
  g_Seen.m_bPreviewsFreed = !pBox->GetPreviewPlob() && !pBox->GetPreviewGravestone();
  for (const std::string& line : harness.GetLog().GetLines())
    if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos)
      g_Seen.m_Missing.push_back(line);
}

// Counts the profile files renamed into the user's document folder: a
// finished profile write lands by a rename onto its file, watched through
// the kernel rather than through the game's own bookkeeping.
class ProfileWrites {
 public:
  ProfileWrites() {
    m_nFd = inotify_init1(IN_NONBLOCK);
    if (m_nFd >= 0 && inotify_add_watch(m_nFd, ZymGetUserDocPath(), IN_MOVED_TO) < 0) {
      close(m_nFd);
      m_nFd = -1;
    }
  }
  ~ProfileWrites() {
    if (m_nFd >= 0) close(m_nFd);
  }
  bool IsWatching() const { return m_nFd >= 0; }
  int Take() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; m_nFd >= 0 && (n = read(m_nFd, buffer, sizeof(buffer))) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((pEvent->mask & IN_MOVED_TO) && pEvent->len > 0 && IsProfileFile(pEvent->name)) ++count;
        at += ssize_t(sizeof(inotify_event) + pEvent->len);
      }
    }
    return count;
  }

 private:
  // A save also writes the keyboard settings beside the profiles.
  static bool IsProfileFile(const char* pName) {
    const std::string name(pName);
    const std::string suffix = "_PROFILES.DAT";
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  }

  int m_nFd = -1;
};

int CountTeamsNamed(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

std::string ItemUnderCursor(GameSetUp* pSetUp) {
  ScrolledMenu* pMenu = pSetUp && pSetUp->GetOptionsList() ? pSetUp->GetOptionsList()->pMenu() : nullptr;
  if (!pMenu || pMenu->GetCursor() >= pMenu->CountItems()) return "";
  return pMenu->GetItem(pMenu->GetCursor())->GetIdentifier().c_str();
}

// The golf multiplayer menu's first entry opens the local match set-up; one
// team is added to it, then Triangle on "AddTeam" creates a new one.
void DriveSetUp(FrontEndHarness& harness) {
  FrontendMan::c_pTheInstance->ScreenStackClear();
  harness.Step(kSettleSteps);
  const size_t screensBefore = harness.GetScreenLog().size();
  RuvaMultiplayerScreen::ScreenStackPush();
  harness.Step(20);
  harness.Type(FrontEndHarness::kReturn);
  GameSetUp* pSetUp = WaitForScreen<GameSetUp>(harness);
  if (!pSetUp) return;
  // The cursor rests on "Scheme": Up to "AddTeam", Return adds a team.
  harness.Type(FrontEndHarness::kUp);
  harness.Step(kSettleSteps);
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_uHeldBeforeCreate = GameSetUp::c_ut_count;
  for (int i = 0; i < 4 && ItemUnderCursor(pSetUp) != "AddTeam"; ++i) {
    harness.Type(FrontEndHarness::kUp);
    harness.Step(kSettleSteps);
  }
  g_Seen.m_TriangleOn = ItemUnderCursor(pSetUp);
  harness.Type(FrontEndHarness::kR);
  CustomiseTeamScreen* pEditor = WaitForScreen<CustomiseTeamScreen>(harness);
  const std::vector<std::string>& log = harness.GetScreenLog();
  g_Seen.m_SetUpScreens.assign(log.begin() + long(screensBefore), log.end());
  if (!pEditor || !pEditor->GetBox()) return;
  TeamBox* pBox = pEditor->GetBox();
  g_Seen.m_bSetUpNamesTab = pBox->GetTab() == TeamBox::kTab_Names;
  g_Seen.m_bSetUpKeyboardByItself = SWKeyboard2::c_pTheInstance != nullptr && pBox->GetKeyboard() != nullptr;
  if (!SWKeyboard2::c_pTheInstance) return;
  SWKeyboard2::c_pTheInstance->SetText("  Reds  ");
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(kSettleSteps);
  g_Seen.m_SetUpTyped = TeamBox::DisplayName(pBox->GetTeam()).c_str();
  g_Seen.m_nTeamsBeforeAccept = int(TeamNames().size());

  ProfileWrites writes;
  if (!writes.IsWatching()) return;
  const size_t screensBeforeAccept = harness.GetScreenLog().size();
  pBox->Accept();
  for (uint32_t i = 0; i < kBudget && Active<CustomiseTeamScreen>(); ++i) harness.Step();
  pSetUp = WaitForScreen<GameSetUp>(harness);
  // Time enough for a second write, were there one.
  harness.Step(60);
  g_Seen.m_nProfileWrites = writes.Take();
  const std::vector<std::string> names = TeamNames();
  g_Seen.m_nTeamsAfterAccept = int(names.size());
  g_Seen.m_nRedsAfterAccept = CountTeamsNamed(names, "Reds");
  g_Seen.m_bBackOnSetUp = pSetUp != nullptr && harness.GetScreenLog().size() > screensBeforeAccept &&
                          harness.GetScreenLog().back() == "GameSetUp";
  g_Seen.m_uHeldAfterAccept = GameSetUp::c_ut_count;
}

class EditorsHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) {
      Drive(harness);
      DriveSetUp(harness);
    });
  }
};

TEST_F(EditorsHarnessRun, CreateOpensANewTeamOnTheNamesTabWithItsKeyboardUp) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((std::vector<std::string>{"Customise", "ManageTeams", "CustomiseTeamScreen"}), g_Seen.m_Screens);
  EXPECT_TRUE(g_Seen.m_bNamesTab);
  EXPECT_TRUE(g_Seen.m_bKeyboardByItself);
}

TEST_F(EditorsHarnessRun, TheTypedNameIsTrimmedAndAcceptStoresTheTeam) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ("r r", g_Seen.m_Typed);
  EXPECT_TRUE(g_Seen.m_bLeftEditor);
  EXPECT_EQ(1, std::count(g_Seen.m_TeamsAfterAccept.begin(), g_Seen.m_TeamsAfterAccept.end(), "r r"));
}

TEST_F(EditorsHarnessRun, TheAppearanceTabBuildsThePreviewsFromTheGameDataAndLeavingItFreesThem) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bSetupTabForStored);
  EXPECT_TRUE(g_Seen.m_bPreviews);
  EXPECT_EQ("G28", g_Seen.m_Gravestone);
  EXPECT_TRUE(g_Seen.m_bPreviewsFreed);
  EXPECT_EQ(std::vector<std::string>{}, g_Seen.m_Missing);
}

TEST_F(EditorsHarnessRun, TheBoxHangsTheShopItemsOfTheGameDataOnItsGraphic) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bShopItemsOnBox);
  EXPECT_EQ(std::vector<std::string>{}, g_Seen.m_Missing);
}

TEST_F(EditorsHarnessRun, TriangleOnAddTeamInTheLocalMatchSetUpOpensANewTeamOnTheNamesTab) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ(1u, g_Seen.m_uHeldBeforeCreate);
  EXPECT_EQ("AddTeam", g_Seen.m_TriangleOn);
  EXPECT_EQ((std::vector<std::string>{"RuvaMultiplayerScreen", "GameSetUp", "CustomiseTeamScreen"}),
            g_Seen.m_SetUpScreens);
  EXPECT_TRUE(g_Seen.m_bSetUpNamesTab);
  EXPECT_TRUE(g_Seen.m_bSetUpKeyboardByItself);
}

// The set-up came back empty: the team already chosen for the match was
// forgotten by creating another.
TEST_F(EditorsHarnessRun, AcceptFromTheSetUpStoresTheTrimmedTeamWritesOnceAndComesBackToTheSetUpAsItWas) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ("Reds", g_Seen.m_SetUpTyped);
  ASSERT_GE(g_Seen.m_nTeamsBeforeAccept, 0);
  EXPECT_EQ(g_Seen.m_nTeamsBeforeAccept + 1, g_Seen.m_nTeamsAfterAccept);
  EXPECT_EQ(1, g_Seen.m_nRedsAfterAccept);
  EXPECT_EQ(1, g_Seen.m_nProfileWrites);
  EXPECT_TRUE(g_Seen.m_bBackOnSetUp);
  EXPECT_EQ(1u, g_Seen.m_uHeldAfterAccept);
}

}  // namespace
