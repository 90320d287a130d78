// The game type and match details pop-ups over a front-end screen: the
// first answer wins (fort, then deathmatch, keeps fort and its flag), back
// gives 0, opening again clears the fort flag, a game places them apart
// from the front end, and the details pop-up shows the match's host and
// holds its class-wide flag for exactly as long as it exists.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XMath/XVector3.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "game/frontend/TextTestSupport.h"
#include "game/net/NetTestSupport.h"
#include "game/net/ScriptedLobby.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "match/LobbyHandshake.h"
#include "match/WiFiData.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"
#include "net/hMatch.h"
#include "net/net.h"
#include "net/tDataDesc.h"
#include "net/tMatch.h"
#include "online/WiFiGameTypeSelectScreen.h"
#include "online/WiFiMatchDetailsScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/PopUp.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace wifipopupstest {
namespace {

// A plain screen to open the pop-ups over.
class Descriptor : public ScreenStack {
 public:
  Descriptor() : ScreenStack("Hub") {}
  void Create() override {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseScreen);
    BaseScreen* pScreen = pObject ? ZymFromPrimaryInterface<BaseScreen>(pObject.Get()) : nullptr;
    ASSERT_NE(pScreen, nullptr);
    pScreen->Initialize();
    TaskMan::c_pTheInstance->AddChild(FrontendMan::c_pTheInstance, pScreen);
    TaskMan::c_pTheInstance->m_bTreeChanged = 1;
  }
};

class WiFiPopUpsTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    LoadTexts({{"WiFi.Hdr.GameTypeSelect", "Game type"},
               {"WiFi.Opt.Deathmatch", "Deathmatch"},
               {"WiFi.Opt.Fort", "Fort"},
               {"WiFi.Opt.RopeRace", "Rope race"},
               {"WiFi.Hdr.MatchDetails", "Match details"},
               {"WiFi.Opt.Host", "Host"}});
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_pOldFlow = g_Flow.Register(&GameFlowService::Instance());
    m_pManager->ScreenStackPush(new Descriptor());
    m_pManager->ScreenStackForceTransition();
    ASSERT_NE(Screen(), nullptr);
  }
  void TearDown() override {
    Drain();
    texttest::TextFixture::TearDown();
    g_Flow.Register(m_pOldFlow);
    m_pFlow = nullptr;
    PopUp::m_CurrentLevel = 0;
  }
  BaseScreen* Screen() const { return m_pManager->GetActiveScreen(); }
  BaseWindow* Root() const { return Screen() ? Screen()->GetRootWindow() : nullptr; }
  // Presses the menu row, then runs the queued callbacks.
  void Press(ListBox* pBox, uint32_t row) {
    ASSERT_NE(pBox->pMenu(), nullptr);
    ASSERT_LT(row, pBox->pMenu()->CountItems());
    pBox->pMenu()->GetItem(row)->OnCross();
    Drain();
  }
  void Back(ListBox* pBox) {
    pBox->OnCircle();
    Drain();
  }
  bool HasPopUp() const { return Root() && Root()->FindChild("WiFiGameTypeSelect") != nullptr; }

  ZymPtr<GameFlow> m_pFlow;
  IGameFlow* m_pOldFlow = nullptr;
};

TEST_F(WiFiPopUpsTest, TheFirstAnswerWinsAndFortKeepsItsFlag) {
  struct Case {
    std::vector<int> m_presses;  // rows pressed in turn; -1 is back
    int32_t m_result;
    int32_t m_fort;
  };
  const Case cases[] = {
      {{1, 0}, 2, 1}, {{0, 1}, 1, 0}, {{2}, 3, 0}, {{-1, 1}, 0, 0}, {{}, -1, 0},
  };
  for (const Case& c : cases) {
    g_WifiFortsMode = 7;
    WiFiGameTypeSelectScreen* pBox = WiFiGameTypeSelectScreen::Create(Screen());
    ASSERT_NE(pBox, nullptr);
    Drain();
    // Opening clears the flag.
    EXPECT_EQ(g_WifiFortsMode, 0);
    ASSERT_EQ(pBox->pMenu()->CountItems(), 3u);
    EXPECT_EQ(pBox->pMenu()->GetCursor(), 0u);
    for (int press : c.m_presses) {
      if (press < 0)
        Back(pBox);
      else
        Press(pBox, (uint32_t)press);
    }
    EXPECT_EQ(pBox->GetResult(), c.m_result) << c.m_presses.size();
    EXPECT_EQ(g_WifiFortsMode, c.m_fort);
    // The owner closes it: it leaves the screen's window tree.
    EXPECT_TRUE(HasPopUp());
    pBox->Delete();
    Drain();
    EXPECT_FALSE(HasPopUp());
    EXPECT_EQ(g_WifiFortsMode, c.m_fort);
  }
}

TEST_F(WiFiPopUpsTest, InAGameThePopUpsOpenAwayFromTheOrigin) {
  for (uint32_t state : {3u, 5u}) {
    m_pFlow->m_nState = state;
    const XVector3 expected = state == 5 ? XVector3{240.0f, 136.0f, 0.0f} : XVector3{0.0f, 0.0f, 0.0f};
    WiFiGameTypeSelectScreen* pType = WiFiGameTypeSelectScreen::Create(Screen());
    ASSERT_NE(pType, nullptr);
    EXPECT_EQ(pType->RelativePosition().x, expected.x) << state;
    EXPECT_EQ(pType->RelativePosition().y, expected.y) << state;
    pType->Delete();
    Drain();
    WiFiMatchDetailsScreen::Create(Screen(), net::hMatch());
    auto* pDetails = dynamic_cast<WiFiMatchDetailsScreen*>(Root()->FindChild("WiFiGameTypeSelect"));
    ASSERT_NE(pDetails, nullptr);
    EXPECT_EQ(pDetails->RelativePosition().x, expected.x) << state;
    EXPECT_EQ(pDetails->RelativePosition().y, expected.y) << state;
    pDetails->OnCancel();
    Drain();
  }
}

TEST_F(WiFiPopUpsTest, TheDetailsShowTheHostAndHoldTheirFlagWhileTheyExist) {
  // A published match page with the host's name and completion, made by
  // the started network layer.
  nettest::ScriptedLobby lobby;
  g_LobbyService.Register(&lobby);
  net::Startup(1);
  for (int i = 0; i < 16 && !net::matron.IsValid(); ++i) net::Update();
  const net::hDataDesc desc = WiFiData::GetHostDataDesc();
  net::hMatch match(net::tMatch::Create(desc.Get()));
  ASSERT_TRUE(match.IsValid());
  match.GetDataPage().SetString("aHostName", nettest::Text("Hosty"));
  match.GetDataPage().SetSint32("aHostComp", 42);
  EXPECT_EQ(WiFiMatchDetailsScreen::g_yet_another_bloody_fe_workaround, 0);
  WiFiMatchDetailsScreen::Create(Screen(), match);
  Drain();
  auto* pDetails = dynamic_cast<WiFiMatchDetailsScreen*>(Root()->FindChild("WiFiGameTypeSelect"));
  ASSERT_NE(pDetails, nullptr);
  EXPECT_EQ(WiFiMatchDetailsScreen::g_yet_another_bloody_fe_workaround, 1);
  ASSERT_EQ(pDetails->pMenu()->CountItems(), 1u);
  auto* pRow = dynamic_cast<TabularTextItem*>(pDetails->pMenu()->GetItem(0));
  ASSERT_NE(pRow, nullptr);
  ASSERT_EQ(pRow->GetTemplate().GetColumnCount(), 2u);
  EXPECT_STREQ(pRow->GetString(0).c_str(), "Host");
  EXPECT_STREQ(pRow->GetString(1).c_str(), "Hosty");
  // Back closes it; once the window tree lets it go the flag is down.
  Back(pDetails);
  EXPECT_FALSE(HasPopUp());
  for (int i = 0; i < 4; ++i) {
    m_pTaskMan->LogicUpdate(0);
    Drain();
  }
  EXPECT_EQ(WiFiMatchDetailsScreen::g_yet_another_bloody_fe_workaround, 0);
  match.Done();
  net::Shutdown();
  for (int i = 0; i < 64 && !net::matron.IsDead(); ++i) net::Update();
  net::matron.Done();
  g_LobbyService.Register(nullptr);
}

}  // namespace
}  // namespace wifipopupstest
