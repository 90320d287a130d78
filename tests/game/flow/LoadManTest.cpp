// The loading screen on a clock driven by the test: the maker's logo and
// the legal screen with their times, invitations and buttons; the loading
// wipe closing, staying closed and opening again; the hold flag and the
// delayed hide.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "GameFlowTestSupport.h"
#include "input/Player.h"
#include "input/PlayerMan.h"

using namespace gameflowtest;
using Strings = std::vector<std::string>;
using flowtest::FakeInstance;
using flowtest::Logged;

namespace {

// The cast is unchecked. It holds because the fixture's FakeResources makes the instances here; a
// null pointer stays null.
FakeInstance* Fake(IXResourceInstance* p) { return static_cast<FakeInstance*>(p); }

class LoadManTest : public GameFlowFixture {
 protected:
  // One update 40 ms after the last.
  void Update() {
    // The clock moves before the update, so the loading screen sees the new time. The value
    // returned is the wait until the next update, and it has to match the step taken here.
    g_Answers.m_uSystemTime += LoadMan::kUpdatePeriod;
    EXPECT_EQ(m_pLoad->LogicUpdate(0), 40);
  }
  // Updates until the mode leaves the one it has; the milliseconds that
  // took (at most a minute).
  uint32_t TimeInMode() {
    // The result is a multiple of the 40 ms step, since the mode is looked at only between
    // updates. A mode that never changes ends the loop after 1500 updates with 60000, which then
    // fails the caller's comparison.
    const uint32_t mode = m_pLoad->m_nMode;
    const uint32_t start = g_Answers.m_uSystemTime;
    while (m_pLoad->m_nMode == mode && g_Answers.m_uSystemTime - start < 60000) Update();
    return g_Answers.m_uSystemTime - start;
  }
};

TEST_F(LoadManTest, StartsWithModeThreeAndNothingShown) {
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Initial);
  EXPECT_EQ(m_pLoad->m_bHold, 0);
  // Creating the loading screen is enough to make it the shared instance; the fixture does nothing
  // else to it.
  EXPECT_EQ(LoadMan::c_pTheInstance, m_pLoad.Get());
  EXPECT_EQ(m_pLoad->GetUpdateType(), (uint32_t)BaseTask::kUpdateTimed);
  Update();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Initial);
}

TEST_F(LoadManTest, TheLogoAndTheLegalScreenTakeTheirTimeWithoutInput) {
  struct Case {
    bool bInvitation;
    uint32_t logo;
    // Times are in whole updates: 5000 ms is 125 of them. With an invitation the logo lasts 13
    // updates, so it was still up after 480 ms, and the legal screen falls to its three-second
    // minimum.
    uint32_t legal;
  } cases[] = {{false, 5000, 5000}, {true, 520, 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bInvitation);
    g_Answers.m_bInvitation = c.bInvitation;
    // Each case gets a fresh loading screen in its initial mode. Assigning it to m_pLoad lets go
    // of the one before, and makes Update and TimeInMode act on the new one.
    ZymPtr<LoadMan> pLoad(ZymCreate<LoadMan>());
    m_pLoad = pLoad;
    g_Calls.clear();
    m_pLoad->ShowIcon(LoadMan::kMode_Logo);
    EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Logo);
    ASSERT_TRUE(m_pLoad->GetLogo());
    ASSERT_TRUE(m_pLoad->GetBackground());
    EXPECT_EQ(Fake(m_pLoad->GetLogo())->m_Name, "Zv4Logo");
    EXPECT_EQ(Fake(m_pLoad->GetLogo())->m_nScene, 21);
    EXPECT_TRUE(Fake(m_pLoad->GetLogo())->m_bVisible);
    // The background is loaded together with the logo but stays hidden until the legal screen
    // comes up.
    EXPECT_FALSE(Fake(m_pLoad->GetBackground())->m_bVisible);
    // The logo keeps the screen: no other screen may be shown meanwhile.
    m_pLoad->ShowIcon(LoadMan::kMode_Loading);
    EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Logo);

    uint32_t logoTime = 0;
    // The log is captured around the whole wait because the bundle is dealt with somewhere in it,
    // at the latest on the update that changes the mode.
    const std::string log = Logged([&] { logoTime = TimeInMode(); });
    EXPECT_EQ(logoTime, c.logo);
    EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Legal);
    EXPECT_FALSE(m_pLoad->GetLogo());
    EXPECT_NE(log.find("bundles:/StartupTemp.bdl"), std::string::npos) << log;
    Strings keys;
    for (uint32_t i = 0; i < LoadMan::kNumLegalLines; ++i)
      keys.push_back("text FEText.LegalLine" + std::to_string(i + 1));
    EXPECT_EQ(CallsStartingWith("text"), keys);
    for (uint32_t i = 0; i < LoadMan::kNumLegalLines; ++i) {
      ASSERT_TRUE(m_pLoad->GetLegalLine(i));
      FakeInstance* pLine = Fake(m_pLoad->GetLegalLine(i));
      EXPECT_EQ(pLine->m_Name, "Font");
      EXPECT_FLOAT_EQ(pLine->m_Position.y, (1.5f - 0.1f * (float)i) * 136.0f);
      EXPECT_EQ(pLine->m_nScene, 21);
    }
    EXPECT_TRUE(Fake(m_pLoad->GetBackground())->m_bVisible);

    EXPECT_EQ(TimeInMode(), c.legal);
    EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
    EXPECT_FALSE(m_pLoad->GetLegalLine(0));
    EXPECT_FALSE(m_pLoad->GetBackground());
    // Both times go back to zero, so nothing of this run is left for a later one.
    EXPECT_EQ(m_pLoad->GetLegalMinimumTime(), 0u);
    EXPECT_EQ(m_pLoad->GetAdvanceTime(), 0u);
  }
  // The last loading screen is still alive here, so the instances were released by the end of the
  // sequence and not by its destruction.
  EXPECT_EQ(FakeInstance::s_nLive, 0);
}

TEST_F(LoadManTest, AReleasedButtonAdvancesButTheLegalScreenStaysThreeSeconds) {
  ZymPtr<PlayerMan> pPlayers(ZymCreate<PlayerMan>());
  pPlayers->Initialize();
  Player* pPad = pPlayers->GetPhysicalPlayerFromID(2);
  ASSERT_TRUE(pPad);
  // Press a button for one update and let it go before the next.
  auto click = [&] {
    pPad->m_Current.m_uButtons = 0x1000;
    // The players are updated before the loading screen so that it sees the new button state. A
    // full click takes two updates, 80 ms.
    pPlayers->LogicUpdate(0);
    Update();
    pPad->m_Current.m_uButtons = 0;
    pPlayers->LogicUpdate(0);
    Update();
  };
  m_pLoad->ShowIcon(LoadMan::kMode_Logo);
  Update();
  click();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Legal);
  const uint32_t legalStart = g_Answers.m_uSystemTime;
  // The minimum is kept as a point in time, not a duration. That it equals the time now plus 3000
  // also shows that the screen changed on the release, one update after the press.
  EXPECT_EQ(m_pLoad->GetLegalMinimumTime(), legalStart + 3000);
  // Clicks of 80 ms carry this loop to 2960 ms, the last one below the minimum. One plain update
  // then reaches 3000, and the next click ends the screen at 3080.
  while (g_Answers.m_uSystemTime - legalStart < 2900) {
    click();
    ASSERT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Legal);
  }
  while (g_Answers.m_uSystemTime - legalStart < 3000) Update();
  click();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
  // Well before the 5000 ms that the screen lasts without input, so it was the button that ended
  // it.
  EXPECT_LT(g_Answers.m_uSystemTime - legalStart, 5000u);
  // This manager was created by the test and is not in the task tree, so nobody else cleans it up.
  pPlayers->CleanUp();
}

TEST_F(LoadManTest, TheWipeClosesStaysClosedAndOpensWithTheSameVariant) {
  // Set by hand to skip the logo and the legal screen.
  m_pLoad->m_nMode = LoadMan::kMode_None;
  g_Calls.clear();
  m_pLoad->ShowIcon(LoadMan::kMode_Loading);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
  ASSERT_TRUE(m_pLoad->GetWipe());
  // The test does not fix which variant is picked; it checks the range and remembers the value to
  // compare later.
  const uint32_t v = m_pLoad->GetWipeVariant();
  EXPECT_GE(v, 1u);
  EXPECT_LE(v, 4u);
  FakeInstance* pWipe = Fake(m_pLoad->GetWipe());
  EXPECT_EQ(pWipe->m_Name, "Wipes");
  EXPECT_EQ(pWipe->m_nScene, 38);
  EXPECT_FLOAT_EQ(pWipe->m_Scale.y, 0.9f);
  EXPECT_TRUE(pWipe->m_bVisible);
  EXPECT_FLOAT_EQ(pWipe->m_Position.y, 160.0f);
  ASSERT_TRUE(m_pLoad->GetText());
  FakeInstance* pText = Fake(m_pLoad->GetText());
  EXPECT_EQ(g_Calls, Strings{"text Text.Loading.New"});
  EXPECT_EQ(pText->m_Name, "Font");
  EXPECT_EQ(pText->m_nScene, 39);
  EXPECT_FLOAT_EQ(pText->m_Position.y, 41.6f);

  // Again: the same wipe jumps to its closed end; the text is replaced.
  g_Calls.clear();
  m_pLoad->ShowIcon(LoadMan::kMode_Loading);
  EXPECT_EQ(Fake(m_pLoad->GetWipe()), pWipe);
  EXPECT_EQ(g_Calls, Strings{"text Text.Loading.New"});
  // The first text instance may be gone by now, so pText is only compared and not read through.
  EXPECT_NE(Fake(m_pLoad->GetText()), pText);
  EXPECT_EQ(m_pLoad->GetWipeVariant(), v);

  // Held: hiding does nothing.
  m_pLoad->m_bHold = 1;
  m_pLoad->HideIcon(0);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Loading);
  m_pLoad->m_bHold = 0;

  // With the hold flag cleared the same call takes effect: the text goes at once, while the wipe
  // stays to play its opening.
  m_pLoad->HideIcon(0);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_WipeOpening);
  EXPECT_FALSE(m_pLoad->GetText());
  EXPECT_EQ(Fake(m_pLoad->GetWipe()), pWipe);
  // Opening: a second hide changes nothing; a wipe without a mesh animation
  // has opened by the next update.
  m_pLoad->HideIcon(0);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_WipeOpening);
  Update();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
  EXPECT_FALSE(m_pLoad->GetWipe());
  EXPECT_EQ(FakeInstance::s_nLive, 0);
}

TEST_F(LoadManTest, ADelayedHideWaitsForTheHighResolutionClock) {
  m_pLoad->ShowIcon(LoadMan::kMode_Busy);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Busy);
  g_Answers.m_uSystemTime = 1000;
  m_pLoad->HideIcon(500);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_HidePending);
  // Update adds 40, so the screen is asked at 1500, exactly 500 ms after the hide, and still
  // waits. Starting from 1461 it is asked at 1501 and goes down: the delay must be exceeded, not
  // just reached.
  g_Answers.m_uSystemTime = 1460;
  Update();
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_HidePending);
  g_Answers.m_uSystemTime = 1461;
  Update();
  // No wipe was shown: down at once.
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
  // Down stays down.
  m_pLoad->HideIcon(500);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
}

TEST_F(LoadManTest, MissingResourcesLeaveNothingHeld) {
  // Turned on after SetUp, so the loading screen itself exists and only what it asks for from here
  // on fails.
  flowtest::FakeResources::s_bFail = true;
  m_pLoad->ShowIcon(LoadMan::kMode_Logo);
  EXPECT_FALSE(m_pLoad->GetLogo());
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_Logo);
  // Without the logo the sequence still runs on time.
  EXPECT_EQ(TimeInMode(), 5000u);
  m_pLoad->ShowIcon(LoadMan::kMode_Loading);
  EXPECT_FALSE(m_pLoad->GetWipe());
  EXPECT_FALSE(m_pLoad->GetText());
  // Set by hand so that the hide starts from the loading mode without a wipe. It then goes
  // straight to none, with no opening phase to wait for.
  m_pLoad->m_nMode = LoadMan::kMode_Loading;
  m_pLoad->HideIcon(0);
  EXPECT_EQ(m_pLoad->m_nMode, (uint32_t)LoadMan::kMode_None);
}

}  // namespace
