// The audio settings: the levels a profile's volumes open at, the accept
// cell that follows whether a level moved, leaving with and without a
// question, the volumes heard and the one save an accept requests.
#include <gtest/gtest.h>

#include "data/StringName.h"
#include "frontend/ClsInfo.h"
#include "game/base/ScopedGameInterface.h"
#include "game/screens/SettingsScreensTestSupport.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/settings/SoundScreen.h"
#include "steamservice/api/LobbyServiceFallback.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/VolumeGridItem.h"

namespace soundtest {

// The fixture opens SoundScreen above a plain screen on a profile whose volumes the test picks. A
// test presses the cells, calls Drain, and reads the outcome in three places: the screen's levels,
// the stack size, and m_App.m_Volumes, which collects the music and effects volumes handed to the
// application as pairs, music first.
class SoundScreenTest : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would run on a fixture that was not built.
    if (HasFatalFailure()) return;
    // The two discard questions differ in wording, so a test can tell which one the screen chose.
    LoadTexts({{"FEText.MusicVolume", "Music"},
               {"FEText.EffectsVolume", "Effects"},
               {"FEText.Accept", "Accept"},
               {"Net.Req.Discard", "Drop the changes of %PROFILE%?"},
               {"FEText.DiscardReq", "Drop your changes?"}});
    UserProfileMan::Init();
    // The wizard's instance and busy state belong to the class, not to a test, so they are reset
    // here as well as in TearDown.
    UserProfileWiz::ResetClassState();
    // A screen below, so that a pop shows.
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
  }
  // The test's own wizard reference goes first, then the class state, then the base fixture.
  void TearDown() override {
    m_pWiz = nullptr;
    UserProfileWiz::ResetClassState();
    ScreenFixture::TearDown();
  }
  // Sets the profile's volumes before the push, because the screen takes its levels from the
  // profile when it opens: Open(0.3f, 0.75f) shows levels 1 and 3. A failed push is recorded as a
  // non-fatal failure and returns null, so callers assert the result.
  SoundScreen* Open(float music, float effects) {
    UserProfileMan::SetMusicVolume(music);
    UserProfileMan::SetSoundVolume(effects);
    SoundScreen::ScreenStackPush();
    SoundScreen* p = Active<SoundScreen>();
    EXPECT_NE(nullptr, p);
    if (p) Step(p);
    // Volumes handed on while the screen opened are dropped, so a test counts only those its own
    // presses cause.
    m_App.m_Volumes.clear();
    return p;
  }
  // Id 0 is the music cell, 1 the effects cell and kAcceptId the accept cell. The result is null
  // without a screen, a list or a cell of that id.
  static BaseGridItem* Cell(SoundScreen* p, uint32_t id) {
    return p && p->GetGridList() ? p->GetGridList()->GetItemByID(id) : nullptr;
  }
  ZymPtr<UserProfileWiz> m_pWiz;
};

// The level is the volume times four, cut to a whole number and held within 0 to 4. So 0.74 gives
// 2.96 and level 2, 0.999 gives 3.996 and level 3, -0.5 stops at 0 and 3.0 stops at 4.
TEST_F(SoundScreenTest, AProfileVolumeOpensAtFourTimesItTruncated) {
  struct Case {
    float m_fVolume;
    uint32_t m_uLevel;
  } cases[] = {{0.3f, 1}, {0.0f, 0}, {-0.5f, 0}, {0.25f, 1}, {0.74f, 2}, {1.0f, 4}, {0.999f, 3}, {3.0f, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_fVolume);
    EXPECT_EQ(c.m_uLevel, SoundScreen::LevelOf(c.m_fVolume));
  }
  SoundScreen* p = Open(0.3f, 0.75f);
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(1u, p->GetMusicLevel());
  EXPECT_EQ(3u, p->GetEffectsLevel());
  ASSERT_NE(nullptr, p->GetGridList());
  EXPECT_EQ(3u, p->GetGridList()->GetItemCount());
  ASSERT_NE(nullptr, Cell(p, SoundScreen::kAcceptId));
  EXPECT_FALSE(Cell(p, SoundScreen::kAcceptId)->IsEnabled()) << "nothing changed yet";
  // Accepting without a change pops and keeps the profile's volume.
  const int32_t depth = m_pManager->GetStackSize();
  p->Confirm();
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
  // Level 1 stands for 0.25, so a volume written back from the level would show here as 0.25
  // instead of 0.3.
  EXPECT_FLOAT_EQ(0.3f, UserProfileMan::GetMusicVolume());
}

// Volume 0.5 opens at level 2, Right makes it 3 and Left 2 again. The accept cell compares the
// levels with those the screen opened at; it does not remember that a key was pressed.
TEST_F(SoundScreenTest, UpThenDownLeavesAcceptDisabledAndBackPopsWithoutAQuestion) {
  SoundScreen* p = Open(0.5f, 0.5f);
  ASSERT_NE(nullptr, p);
  BaseGridItem* pMusic = Cell(p, 0);
  ASSERT_NE(nullptr, pMusic);
  pMusic->OnRight();
  Drain();
  EXPECT_EQ(3u, p->GetMusicLevel());
  EXPECT_TRUE(Cell(p, SoundScreen::kAcceptId)->IsEnabled());
  ASSERT_FALSE(m_App.m_Volumes.empty());
  EXPECT_FLOAT_EQ(0.75f, m_App.m_Volumes.back().first) << "heard at once";
  pMusic->OnLeft();
  Drain();
  EXPECT_FALSE(p->IsChanged());
  EXPECT_FALSE(Cell(p, SoundScreen::kAcceptId)->IsEnabled());
  // The depth is taken just before leaving, so a single pop shows as one less.
  const int32_t depth = m_pManager->GetStackSize();
  p->Discard();
  EXPECT_FALSE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
}

TEST_F(SoundScreenTest, BackAfterAChangeAsksAndYesRestoresTheVolumesHeardBefore) {
  SoundScreen* p = Open(0.5f, 0.25f);
  ASSERT_NE(nullptr, p);
  // Effects open at level 1 for 0.25, and one step right makes it 2.
  Cell(p, 1)->OnRight();
  Drain();
  ASSERT_TRUE(p->IsChanged());
  const int32_t depth = m_pManager->GetStackSize();
  // No keeps the screen and the change.
  p->Discard();
  EXPECT_TRUE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  // Answer 2 is No and answer 1 is Yes. The screen acts on the answer in the Step that follows.
  Answer(2);
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  EXPECT_EQ(depth, m_pManager->GetStackSize());
  EXPECT_EQ(2u, p->GetEffectsLevel());
  // Yes restores the profile's volumes and pops.
  m_App.m_Volumes.clear();
  p->Discard();
  ASSERT_TRUE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  Answer(1);
  Step(p);
  EXPECT_FALSE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  EXPECT_EQ(depth - 1, m_pManager->GetStackSize());
  // One call restores both volumes as a pair, although only the effects level had moved.
  ASSERT_EQ(1u, m_App.m_Volumes.size());
  EXPECT_FLOAT_EQ(0.5f, m_App.m_Volumes[0].first);
  EXPECT_FLOAT_EQ(0.25f, m_App.m_Volumes[0].second);
  EXPECT_FLOAT_EQ(0.25f, UserProfileMan::GetSoundVolume()) << "the profile keeps its volume";
}

// The question names the player: the profile's name, or for a profile
// without one (a new player's) the name signed in to Steam with; with
// neither it asks without a name. Its cursor starts on No.
TEST_F(SoundScreenTest, TheDiscardQuestionNamesThePlayerAndStartsOnNo) {
  struct SignedIn : LobbyServiceFallback {
    const char* m_pName = "";
    const char* GetLocalPlayerName() override { return m_pName; }
  } steam;
  ScopedGameInterface<ILobbyService> useSteam(g_LobbyService, &steam);
  struct Case {
    const char* m_pProfile;
    const char* m_pSteam;
    const char* m_pText;
  } cases[] = {
      {"Ada", "alice", "Drop the changes of Ada?"},
      {"", "alice", "Drop the changes of alice?"},
      {"", "", "Drop your changes?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pText);
    ASSERT_NE(nullptr, UserProfileMan::GetTitle());
    UserProfileMan::GetTitle()->SetName(c.m_pProfile);
    steam.m_pName = c.m_pSteam;
    SoundScreen* p = Open(0.5f, 0.5f);
    ASSERT_NE(nullptr, p);
    // The question comes only after a change, so each case moves the music level first.
    Cell(p, 0)->OnRight();
    Drain();
    p->Discard();
    GenericScreen* pAlerts = GenericScreen::GetInstance();
    ASSERT_NE(nullptr, pAlerts);
    ASSERT_EQ(1, pAlerts->GetAlertCount());
    EXPECT_STREQ(c.m_pText, pAlerts->GetAlert(0).m_strText.c_str());
    ASSERT_NE(nullptr, pAlerts->GetChoices());
    ASSERT_NE(nullptr, pAlerts->GetChoices()->GetCurrentItem());
    // The choices' identifiers count from 0 while the answers count from 1, so "Option1" is No,
    // the answer 2.
    EXPECT_STREQ("Option1", pAlerts->GetChoices()->GetCurrentItem()->GetIdentifier().c_str());
    // Yes pops the screen and removes the alert, so the next case opens a new screen and finds one
    // alert again.
    Answer(1);
    Step(p);
    EXPECT_FALSE(GenericScreen::IsInStack(SoundScreen::kDiscardAlert));
  }
}

// Music goes from level 0 two steps up to 2, which is 0.5; effects go from level 4 one step down
// to 3, which is 0.75.
TEST_F(SoundScreenTest, AcceptStoresTheVolumesRequestsOneSaveAndHandsThemOn) {
  m_pWiz = ZymCreate<UserProfileWiz>();
  // Creating the wizard makes it the class's instance; the busy check below relies on this one.
  ASSERT_EQ(UserProfileWiz::g_instance, m_pWiz.Get());
  SoundScreen* p = Open(0.0f, 1.0f);
  ASSERT_NE(nullptr, p);
  Cell(p, 0)->OnRight();
  Cell(p, 0)->OnRight();
  Cell(p, 1)->OnLeft();
  Drain();
  ASSERT_TRUE(Cell(p, SoundScreen::kAcceptId)->IsEnabled());
  // Each press has already been heard, so the list is emptied to count only what Confirm hands on.
  m_App.m_Volumes.clear();
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  p->Confirm();
  EXPECT_FLOAT_EQ(0.5f, UserProfileMan::GetMusicVolume());
  EXPECT_FLOAT_EQ(0.75f, UserProfileMan::GetSoundVolume());
  EXPECT_TRUE(UserProfileWiz::IsBusy()) << "a save is requested";
  ASSERT_EQ(1u, m_App.m_Volumes.size());
  EXPECT_FLOAT_EQ(0.5f, m_App.m_Volumes[0].first);
  EXPECT_FLOAT_EQ(0.75f, m_App.m_Volumes[0].second);
}

}  // namespace soundtest
