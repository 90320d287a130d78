// The profile choice: the order of the stored profiles, the five slots, the
// automatic choice of the first and the "/PROFILE" shortcut on the second
// update, the wizard holding the choice back, and the screen popping itself
// with the chosen profile current.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameOptionFlags.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "game/screens/ScreensTestSupport.h"
#include "screens/profile/UserProfileSelectScreen.h"

namespace {

struct ProfileRow {
  const char* title;
  bool translatable = false;
  bool guest = false;
  uint32_t source = 0;
};

ZymPtr<UserProfileData> MakeProfile(const ProfileRow& s) {
  ZymPtr<UserProfileData> p = UserProfileMan::CreateProfile();
  ZymPtr<StringName> pTitle(ZymCreate<StringName>());
  pTitle->SetName(XString(s.title));
  pTitle->SetTranslatable(s.translatable);
  p->SetTitle(pTitle.Get());
  p->SetIsGuest(s.guest);
  p->SetDataSource(DataSource(s.source));
  return p;
}

std::string TitleOf(const UserProfileData* p) {
  return p && p->GetTitle() ? p->GetTitle()->GetName().c_str() : std::string("<none>");
}

class ProfileChoiceTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts({{"Profile.Zed", "Aardvark"}, {"Profile.Ann", "Zebra"}});
    UserProfileSelectScreen::c_uShortcutCountDown = UserProfileSelectScreen::kShortcutSteps;
    UserProfileSelectScreen::c_bRunIntroWiz = true;
    g_pszForceProfile[0] = 0;
  }
  void TearDown() override {
    g_pszForceProfile[0] = 0;
    screentest::ScreensFixture::TearDown();
  }
  // Replaces the stored profiles with these, in this store order.
  void Store(const std::vector<ProfileRow>& rows) {
    std::vector<UserProfileData*> old;
    UserProfileMan::ProfileIter it;
    while (UserProfileData* p = it.Next()) old.push_back(p);
    for (UserProfileData* p : old) UserProfileMan::RemoveProfile(p);
    for (const ProfileRow& s : rows) ASSERT_NE(nullptr, UserProfileMan::InsertProfile(MakeProfile(s).Get()));
  }
  // The foyer stand-in under the choice, then the choice itself.
  UserProfileSelectScreen* Push() {
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    UserProfileSelectScreen::ScreenStackPush();
    return dynamic_cast<UserProfileSelectScreen*>(m_pManager->GetActiveScreen());
  }
};

TEST_F(ProfileChoiceTest, OrderPutsOtherSourcesFirstThenTheFirstGuestThenTitles) {
  struct Case {
    const char* name;
    std::vector<ProfileRow> profiles;
    std::vector<std::string> order;
  } cases[] = {
      {"by title, equal titles keep their order",
       {{"Carol"}, {"alice"}, {"Bob"}, {"Bob", false, false, 0}},
       {"Bob", "Bob", "Carol", "alice"}},
      {"other data sources first, by title",
       {{"Ann"}, {"Zoe", false, false, 2}, {"Mia", false, false, 1}, {"Ben"}},
       {"Mia", "Zoe", "Ann", "Ben"}},
      {"the first guest by title leads the rest",
       {{"Ann"}, {"Yan", false, true}, {"Kim", false, true}, {"Ben"}},
       {"Kim", "Ben", "Ann", "Yan"}},
      {"a guest comes after the other sources",
       {{"Guest", false, true}, {"Net", false, false, 1}, {"Ann"}},
       {"Net", "Guest", "Ann"}},
      {"a translatable title sorts by its text",
       {{"Bob"}, {"Profile.Ann", true}, {"Profile.Zed", true}},
       {"Profile.Zed", "Bob", "Profile.Ann"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ZymPtr<UserProfileData>> owned;
    std::vector<UserProfileData*> profiles;
    for (const ProfileRow& s : c.profiles) {
      owned.push_back(MakeProfile(s));
      profiles.push_back(owned.back().Get());
    }
    UserProfileSelectScreen::Order(profiles);
    std::vector<std::string> titles;
    for (UserProfileData* p : profiles) titles.push_back(TitleOf(p));
    EXPECT_EQ(c.order, titles);
    if (std::string(c.name) == "by title, equal titles keep their order") {
      EXPECT_EQ(owned[2].Get(), profiles[0]) << "the first Bob stays first";
    }
  }
}

TEST_F(ProfileChoiceTest, TheFirstOfTheOrderBecomesCurrentOnTheSecondUpdateAndTheScreenPops) {
  // The store gives every profile but a guest a data source of its own:
  // those come first by title, the guest after them.
  Store({{"Carol"}, {"Bob"}, {"Ann", false, true}});
  UserProfileSelectScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ("Bob", TitleOf(pScreen->GetSlot(0)));
  EXPECT_EQ("Carol", TitleOf(pScreen->GetSlot(1)));
  EXPECT_EQ("Ann", TitleOf(pScreen->GetSlot(2)));
  EXPECT_EQ(nullptr, pScreen->GetSlot(3));
  Run();
  EXPECT_TRUE(pScreen->IsChoicePending());
  EXPECT_EQ((std::vector<std::string>{"Below", "Select Profile"}), Stack());
  Run();
  EXPECT_EQ("Bob", TitleOf(UserProfileMan::GetCurrent()));
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack());
}

TEST_F(ProfileChoiceTest, OnlyFiveProfilesAreOfferedAndNothingIsWrittenPastTheSlots) {
  Store({{"G"}, {"F"}, {"E"}, {"D"}, {"C"}, {"B"}, {"A"}});
  UserProfileSelectScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  const char* expected[] = {"A", "B", "C", "D", "E"};
  for (uint32_t i = 0; i < UserProfileSelectScreen::kNumSlots; ++i)
    EXPECT_EQ(expected[i], TitleOf(pScreen->GetSlot(i)));
  EXPECT_EQ(nullptr, pScreen->GetSlot(UserProfileSelectScreen::kNumSlots));
  // A slot digit past the five is refused.
  pScreen->OnSelect("7");
  EXPECT_FALSE(pScreen->IsChoicePending());
}

TEST_F(ProfileChoiceTest, TheProfileOptionChoosesItsProfileOnTheSecondUpdate) {
  Store({{"Ann"}, {"Bob"}, {"Carl"}});
  std::strcpy(g_pszForceProfile, "CARL");
  // The wizard runs: no choice of the screen's own, only the shortcut's.
  IntroWizard::c_bRun = true;
  UserProfileSelectScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Run();
  EXPECT_FALSE(pScreen->IsChoicePending()) << "not on the first update";
  EXPECT_EQ((std::vector<std::string>{"Below", "Select Profile"}), Stack());
  // The second update chooses and completes the choice at once.
  Run();
  EXPECT_EQ(0, g_pszForceProfile[0]);
  EXPECT_EQ("Carl", TitleOf(UserProfileMan::GetCurrent()));
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack());
}

TEST_F(ProfileChoiceTest, WhileTheWizardRunsNothingIsChosenAndADeclinedWizardKeepsTheCurrentProfile) {
  Store({{"Bob"}, {"Ann"}});
  UserProfileMan::SelectProfile([] {
    UserProfileMan::ProfileIter it;
    return it.Next();  // Bob, first in store order.
  }());
  ASSERT_EQ("Bob", TitleOf(UserProfileMan::GetCurrent()));
  IntroWizard::c_bRun = true;
  UserProfileSelectScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Run(4);
  EXPECT_FALSE(pScreen->IsChoicePending());
  EXPECT_FALSE(pScreen->HasChosenByItself());
  EXPECT_EQ((std::vector<std::string>{"Below", "Select Profile"}), Stack());
  // The wizard leaves, declined: the choice completes, the profile stays.
  IntroWizard::c_bRun = false;
  IntroWizard::c_bWizardDeclined = true;
  Run(2);
  EXPECT_EQ("Bob", TitleOf(UserProfileMan::GetCurrent()));
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack());
}

}  // namespace
