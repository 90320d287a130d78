// The older multiplayer menu on its own layout: "Local Match" opens the
// local match set-up, "Live Match" signs in only with a logged-on Steam
// user and opens the online hub after a successful sign-in (the profile
// marked online first), and "/MULTIPLAYER" presses the matching item on
// the second update, once per run.
#include <cstring>

// The menu rows first: the older front end's helpers press them.
#include "widgets/BaseMenuItem.h"
// The older front end's fixture.
#include "XBase/ZymPtr.h"
#include "core/GameOptionFlags.h"
#include "data/UserProfileData.h"
#include "frontend/ClsInfo.h"
#include "frontend/ScreenStack.h"
#include "game/screens/OlderFrontEndTestSupport.h"
#include "online/api/OnlineAccountFallback.h"
#include "screens/setup/MultiPlayerScreen.h"

namespace multiplayertest {
namespace {

// A descriptor that builds no screen: stands for the online entry, which
// lives above this area.
class NamedDescriptor final : public ScreenStack {
 public:
  explicit NamedDescriptor(const char* pName) : ScreenStack(pName) {}
  void Create() override {}
};

// The sign-in service as the test sets it, the sign-ins noted; the online
// entry pushed under its own descriptor name.
class SignInHooks : public OnlineScreensFallback, public OnlineAccountFallback {
 public:
  void PushOnlineEntryScreen() override { BaseScreen::PushDescriptor(new NamedDescriptor("XboxLive")); }
  bool StartOnlineSignIn(const XString& name) override {
    m_Names.push_back(name.c_str() ? name.c_str() : "");
    return true;
  }
  bool IsOnlineSignInBusy() override { return m_bBusy; }
  bool HasOnlineSignInSucceeded() override { return m_bSucceeded; }
  std::vector<std::string> m_Names;
  bool m_bBusy = true;
  bool m_bSucceeded = false;
};

class MultiPlayerScreenTest : public olderfronttest::OlderFrontEndFixture {
 protected:
  void SetUp() override {
    OlderFrontEndFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseScreens.reset();
    m_UseScreens.emplace(g_OnlineScreens, &m_SignIn);
    m_UseAccount.emplace(g_OnlineAccount, &m_SignIn);
    MultiPlayerScreen::ResetForcedOptionCountdown();
    g_pszForceMultiplayerOption[0] = '\0';
  }
  void TearDown() override {
    g_pszForceMultiplayerOption[0] = '\0';
    MultiPlayerScreen::ResetForcedOptionCountdown();
    m_UseAccount.reset();
    OlderFrontEndFixture::TearDown();
  }
  MultiPlayerScreen* Push() {
    BaseScreen::ScreenStackPushT(ClsInfo<MultiPlayerScreen>(), "MultiPlayerScreen");
    Drain();
    return Active<MultiPlayerScreen>();
  }
  SignInHooks m_SignIn;
  std::optional<ScopedGameInterface<IOnlineAccount>> m_UseAccount;
};

TEST_F(MultiPlayerScreenTest, LocalMatchOpensTheLocalSetUp) {
  MultiPlayerScreen* p = Push();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetLayoutFile(), 52);
  ScrolledMenu* pMenu = MenuOf("MultiPlayer");
  EXPECT_EQ(Rows(pMenu), (std::vector<std::string>{"Local Match", "Live Match"}));
  Press(pMenu, 0);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayerScreen", "GameSetUp"}));
}

TEST_F(MultiPlayerScreenTest, LiveMatchSignsInOnlyWithALoggedOnSteamUser) {
  {
    // No Steam client: nothing happens.
    MultiPlayerScreen* p = Push();
    ASSERT_NE(p, nullptr);
    Press(MenuOf("MultiPlayer"), 1);
    EXPECT_FALSE(p->IsWaitingForSignIn());
    EXPECT_TRUE(m_SignIn.m_Names.empty());
  }
  olderfronttest::OlderSteam steam;
  ASSERT_NE(steam.Client(), nullptr);
  using Names = std::vector<std::string>;
  struct Case {
    bool bSucceeds;
    Names stack;
  };
  for (const Case& c : {Case{false, {"MultiPlayerScreen"}}, Case{true, {"MultiPlayerScreen", "XboxLive"}}}) {
    SCOPED_TRACE(c.bSucceeds);
    UserProfileMan::GetCurrent()->SetIsOnlineProfile(false);
    m_SignIn.m_bBusy = true;
    m_SignIn.m_bSucceeded = c.bSucceeds;
    // Held: the online entry's push ends the menu screen at once.
    ZymPtr<MultiPlayerScreen> p(Active<MultiPlayerScreen>());
    ASSERT_NE(p.Get(), nullptr);
    Press(MenuOf("MultiPlayer"), 1);
    EXPECT_TRUE(p->IsWaitingForSignIn());
    Step(p.Get(), 3);
    EXPECT_TRUE(p->IsWaitingForSignIn());
    EXPECT_EQ(Stack(), Names{"MultiPlayerScreen"});
    m_SignIn.m_bBusy = false;
    Step(p.Get());
    EXPECT_FALSE(p->IsWaitingForSignIn());
    // The online entry only after a successful sign-in.
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(UserProfileMan::GetCurrent()->GetIsOnlineProfile() != 0, c.bSucceeds);
  }
  EXPECT_EQ(m_SignIn.m_Names.size(), 2u);
}

TEST_F(MultiPlayerScreenTest, TheForcedOptionPressesTheMatchingItemOnTheSecondUpdateOncePerRun) {
  std::strcpy(g_pszForceMultiplayerOption, "LOCAL MATCH");
  MultiPlayerScreen* p = Push();
  ASSERT_NE(p, nullptr);
  Step(p);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayerScreen"}));
  Step(p);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayerScreen", "GameSetUp"}));
  EXPECT_EQ(g_pszForceMultiplayerOption[0], '\0');
  // Never again in this run, even when set anew.
  m_pManager->ScreenStackPop();
  Drain();
  std::strcpy(g_pszForceMultiplayerOption, "LOCAL MATCH");
  p = Active<MultiPlayerScreen>();
  ASSERT_NE(p, nullptr);
  Step(p, 4);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayerScreen"}));

  // A value that matches nothing is dropped.
  MultiPlayerScreen::ResetForcedOptionCountdown();
  std::strcpy(g_pszForceMultiplayerOption, "NOTHING");
  Step(p, 2);
  EXPECT_EQ(g_pszForceMultiplayerOption[0], '\0');
  EXPECT_EQ(Stack(), (std::vector<std::string>{"MultiPlayerScreen"}));
}

}  // namespace
}  // namespace multiplayertest
