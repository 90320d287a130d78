// The attract screen: its states and their times, the prompt, a press
// ignored during the first second, the first pad of four with Select or
// Cross leaving it, "/SKIPLOGO", an accepted invitation choosing the first
// "Profile..." profile, a missing "Font" losing only the prompt, and a
// second start of the front end opening only the profile storage.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "XBase/ZymClock.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextInstance.h"
#include "core/GameOptionFlags.h"
#include "data/StringName.h"
#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/ScreensTestSupport.h"
#include "input/VPadStatus.h"
#include "online/api/LobbyFallback.h"
#include "online/api/NetworkFallback.h"
#include "profile/UserProfileWiz.h"
#include "screens/foyer/AttractScreen.h"

namespace {

uint32_t g_uNow = 0;
uint32_t Now() { return g_uNow; }

// The hooks of an accepted invitation to a lobby (the network's answer),
// its lobby, and the multiplayer menu it opens.
class InvitedHooks : public screentest::NotingOnlineScreens, public LobbyFallback, public NetworkFallback {
 public:
  bool HasAcceptedInvitation() override { return m_bInvited; }
  uint64_t GetInvitationLobbyID() override { return 0x1234567890ull; }
  uint64_t GetPendingLobbyID() override { return m_uPending; }
  void SetPendingLobbyID(uint64_t lobby) override { m_uPending = lobby; }
  void PushPCMultiPlayerScreen() override { m_Calls.push_back("multiplayer"); }
  bool m_bInvited = false;
  uint64_t m_uPending = 0;
};

class AttractScreenTest : public screentest::ScreensFixture {
 protected:
  void SetUp() override {
    screentest::ScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    g_uNow = 5000;
    ZymSetClockSource(&Now);
    m_UseInvited.emplace(g_OnlineScreens, &m_Invited);
    m_UseLobby.emplace(g_Lobby, &m_Invited);
    m_UseNetwork.emplace(g_Network, &m_Invited);
    LoadTexts({{"FEText.PressStart", "Press start"}});
    AttractScreen::g_skip = false;
    AttractScreen::g_leave = false;
    AttractScreen::c_uChosenPad = 0;
    UserProfileWiz::ResetClassState();
    g_bSkipLogo = false;
  }
  void TearDown() override {
    g_bSkipLogo = false;
    AttractScreen::g_skip = false;
    UserProfileWiz::ResetClassState();
    m_UseNetwork.reset();
    m_UseLobby.reset();
    m_UseInvited.reset();
    ZymSetClockSource(nullptr);
    screentest::ScreensFixture::TearDown();
  }
  // The foyer stand-in under the attract screen, then the attract screen.
  AttractScreen* Push() {
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "Below");
    AttractScreen::ScreenStackPush();
    return dynamic_cast<AttractScreen*>(m_pManager->GetActiveScreen());
  }
  // Logic updates 16 ms apart on the screen's clock.
  void Tick(AttractScreen* pScreen, uint32_t steps = 1) {
    for (uint32_t i = 0; i < steps; ++i) {
      g_uNow += 16;
      pScreen->LogicUpdate(g_uNow);
    }
  }
  void Press(AttractScreen* pScreen, uint32_t pad, uint32_t buttons) {
    pScreen->PadRecord(pad).m_uPressed = buttons;
    pScreen->ProcessInput(g_uNow, 0, 0);
  }

  InvitedHooks m_Invited;
  std::optional<ScopedGameInterface<IOnlineScreens>> m_UseInvited;
  std::optional<ScopedGameInterface<ILobby>> m_UseLobby;
  std::optional<ScopedGameInterface<INetwork>> m_UseNetwork;
};

TEST_F(AttractScreenTest, TheWaitLastsASecondThenThePromptShowsAndSelectOrCrossOnAnyPadLeaves) {
  AttractScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(&AttractScreen::Update_Init, pScreen->GetState());
  Tick(pScreen);
  EXPECT_EQ(&AttractScreen::Update_Wait, pScreen->GetState());
  EXPECT_EQ(5016u + 1000u, pScreen->GetInputStartTime());
  // A press in the first second is ignored.
  Press(pScreen, 0, VPadStatus::kCross);
  EXPECT_FALSE(AttractScreen::g_leave);
  Tick(pScreen, 62);
  EXPECT_EQ(&AttractScreen::Update_Wait, pScreen->GetState()) << "at 992 ms";
  EXPECT_EQ(nullptr, pScreen->GetPrompt());
  Tick(pScreen);
  EXPECT_EQ(&AttractScreen::Update_Auto, pScreen->GetState());
  ASSERT_NE(nullptr, pScreen->GetPrompt());
  EXPECT_EQ("Press start", texttest::Shown(pScreen->GetPrompt()));
  EXPECT_TRUE(pScreen->GetPrompt()->GetVisibility());
  EXPECT_TRUE(m_pData->GetAutoPlay());
  // Nothing pressed: it waits.
  Tick(pScreen, 20);
  EXPECT_EQ((std::vector<std::string>{"Below", "AttractScreen"}), Stack());
  // Pad 2's Cross while pads 0 and 1 are idle: pad 2 answered.
  Press(pScreen, 0, VPadStatus::kSquare);
  Press(pScreen, 2, VPadStatus::kCross);
  EXPECT_EQ(2u, AttractScreen::c_uChosenPad);
  EXPECT_TRUE(AttractScreen::g_leave);
  EXPECT_FALSE(m_pData->GetAutoPlay());
  Tick(pScreen);
  // The screen pops itself, the profile storage is opened and the screen
  // is not shown again in the run.
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack());
  EXPECT_TRUE(UserProfileWiz::IsOpened());
  EXPECT_TRUE(AttractScreen::g_skip);
  AttractScreen::ScreenStackPush();
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack()) << "a second start only opens the profile";
}

TEST_F(AttractScreenTest, SelectLeavesAndSkipLogoLeavesOnceTheWaitIsOver) {
  struct Case {
    const char* name;
    bool skipLogo;
    uint32_t pad, buttons;
    bool leaves;
  } cases[] = {
      {"select on pad 3", false, 3, VPadStatus::kSelect, true},
      {"another button", false, 1, VPadStatus::kTriangle, false},
      {"skip logo without a press", true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AttractScreen::g_skip = false;
    AttractScreen::g_leave = false;
    g_bSkipLogo = c.skipLogo;
    AttractScreen* pScreen = Push();
    ASSERT_NE(nullptr, pScreen);
    Tick(pScreen, 63);
    ASSERT_EQ(&AttractScreen::Update_Wait, pScreen->GetState());
    Tick(pScreen);
    ASSERT_EQ(&AttractScreen::Update_Auto, pScreen->GetState());
    if (c.buttons) Press(pScreen, c.pad, c.buttons);
    Tick(pScreen);
    EXPECT_EQ(c.leaves, Stack() == std::vector<std::string>{"Below"});
    m_pManager->ScreenStackClear();
    m_pManager->ScreenStackForceTransition(false);
  }
}

TEST_F(AttractScreenTest, AnInvitationPicksTheFirstProfileTitledProfileAndOpensTheMultiplayerMenu) {
  for (const char* pTitle : {"Zed", "Profile 2", "Profile 1"}) {
    ZymPtr<UserProfileData> p = UserProfileMan::CreateProfile();
    ZymPtr<StringName> pName(ZymCreate<StringName>());
    pName->SetName(XString(pTitle));
    p->SetTitle(pName.Get());
    ASSERT_NE(nullptr, UserProfileMan::InsertProfile(p.Get()));
  }
  m_Invited.m_bInvited = true;
  AttractScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_TRUE(AttractScreen::g_leave) << "set by Initialize";
  Tick(pScreen, 64);
  ASSERT_EQ(&AttractScreen::Update_Auto, pScreen->GetState());
  Tick(pScreen);
  EXPECT_EQ(0x1234567890ull, m_Invited.m_uPending);
  ASSERT_NE(nullptr, UserProfileMan::GetCurrent());
  EXPECT_STREQ("Profile 2", UserProfileMan::GetCurrent()->GetTitle()->GetName().c_str());
  EXPECT_EQ((std::vector<std::string>{"multiplayer"}), m_Invited.m_Calls);
  EXPECT_EQ(&AttractScreen::Update_Dead, pScreen->GetState());
  EXPECT_TRUE(AttractScreen::g_skip);
  EXPECT_FALSE(pScreen->GetPrompt()->GetVisibility());
}

TEST_F(AttractScreenTest, WithoutTheFontOnlyThePromptIsLost) {
  ASSERT_EQ(ZYM_OK, GRM::UnloadBundle(XString("bundles:/Font.bdl")));
  AttractScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  Tick(pScreen, 64);
  ASSERT_EQ(&AttractScreen::Update_Auto, pScreen->GetState());
  EXPECT_EQ(nullptr, pScreen->GetPrompt());
  Press(pScreen, 0, VPadStatus::kCross);
  Tick(pScreen);
  EXPECT_EQ((std::vector<std::string>{"Below"}), Stack());
}

}  // namespace
