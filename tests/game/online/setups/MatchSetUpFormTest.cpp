// The online set-up form on the game's own layout: the schemes, players
// and match types each match type offers, the teams sorted by name without
// regard to case and without computer teams, the rows of the full, quick
// and war-zone forms, the search distance kept between forms, the
// hand-over values written on Start, and the lists' limits.
#include "SetUpsTestSupport.h"
#include "match/LobbyHandshake.h"
#include "online/CustomMatchSetUp.h"
#include "online/OnlineScreensService.h"
#include "online/QuickMatchSetUp.h"
#include "online/WarZoneMatchSetUp.h"
#include "online/WifiPlayerLobbyScreen.h"
#include "online/WifiRankedLobbyScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace setuptest {
namespace {

using XLMSU = XboxLiveMatchSetUp;

class MatchSetUpFormTest : public SetUpsFixture {
 protected:
  template <class T>
  T* Push() {
    T::ScreenStackPush();
    Drain();
    return Active<T>();
  }
  std::vector<std::string> RowsOf(XLMSU* p) { return Rows(p->GetList() ? p->GetList()->pMenu() : nullptr); }
};

TEST_F(MatchSetUpFormTest, EachMatchTypeOffersItsSchemesAndPlayers) {
  for (const SchemeRow& row :
       {SchemeRow{"FEText.Ruva", 0, kDataSource_Default}, SchemeRow{"FEText.Pro", 0, kDataSource_Default},
        SchemeRow{"FEText.Forts", 1, kDataSource_Default}, SchemeRow{"FEText.Intermediate", 0, kDataSource_Default},
        SchemeRow{"FEText.Shopper", 0, kDataSource_Default}, SchemeRow{"FEText.BnG", 0, kDataSource_Default},
        SchemeRow{"FEText.Pro", 0, kDataSource_Profile}, SchemeRow{"FEText.Pro ", 0, kDataSource_Default}})
    AddScheme(row);
  AddTeam({"Alpha", 0});
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetLayoutFile(), 57);
  ASSERT_NE(p->GetList(), nullptr);

  // Ranked: the five standard schemes only, never the player's own, "2".
  EXPECT_EQ(p->GetMatchType(), 0u);
  EXPECT_EQ(Names(p, true), (std::vector<std::string>{"FEText.Pro", "FEText.Forts", "FEText.Intermediate",
                                                      "FEText.Shopper", "FEText.BnG"}));
  EXPECT_EQ(XLMSU::m_as_select, 0u);
  EXPECT_EQ(Players(p), (std::vector<std::string>{"2"}));
  EXPECT_EQ(RowsOf(p), (std::vector<std::string>{"SelectTeam", "SelectPlayers", "SelectMatchType", "Scheme",
                                                 "FilterDistance", "Start", "CreateLobby", "ShowGames"}));

  struct Case {
    uint32_t type;
    std::vector<std::string> players;
    const char* chosen;
  };
  for (const Case& c : {Case{1, {"2", "3", "4", "FEText.Any"}, "4"}, Case{2, {"2", "3", "2-4"}, "2-4"}}) {
    SCOPED_TRACE(c.type);
    p->SetMatchType(c.type);
    p->OnMatchTypeChanged();
    EXPECT_TRUE(p->ArePlayersEnabled());
    EXPECT_EQ(Players(p), c.players);
    EXPECT_STREQ(p->GetPlayersOption(p->GetPlayersChoice()), c.chosen);
    // Every scheme, the player's own too; the choice starts on entry 1.
    EXPECT_EQ(p->GetSchemeCount(), 8u);
    EXPECT_EQ(XLMSU::m_as_select, 1u);
    // Another players choice goes back to 2 on a scheme or type change.
    p->SetPlayersChoice(0);
    p->OnSchemeChanged();
    EXPECT_EQ(p->GetPlayersChoice(), 2u);
    p->SetPlayersChoice(1);
    p->OnMatchTypeChanged();
    EXPECT_EQ(p->GetPlayersChoice(), 2u);
  }
  // Back to Ranked: the players item is disabled, the choice kept.
  p->SetPlayersChoice(0);
  p->SetMatchType(0);
  p->OnMatchTypeChanged();
  EXPECT_FALSE(p->ArePlayersEnabled());
  EXPECT_EQ(p->GetPlayersChoice(), 0u);
  EXPECT_EQ(p->GetMatchTypeOptionCount(), 3u);
}

TEST_F(MatchSetUpFormTest, TeamsAreSortedByNameIgnoringCaseWithoutComputerTeams) {
  for (const TeamRow& row :
       {TeamRow{"beta", 0}, TeamRow{"Robot", 1}, TeamRow{"Gamma", 0}, TeamRow{"alpha", 0}, TeamRow{"Delta", 0}})
    AddTeam(row);
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  // strcmp would put the capitals first.
  EXPECT_EQ(Names(p, false), (std::vector<std::string>{"alpha", "beta", "Delta", "Gamma"}));
  for (uint32_t i = 0; i < p->GetTeamCount(); ++i) EXPECT_EQ(p->GetTeam(i)->GetControl(), 0) << i;
  // The team item shows the names in that order.
  ScrolledMenu* pMenu = p->GetList()->pMenu();
  BaseMenuItem* pTeamItem = pMenu->GetItem(0);
  EXPECT_EQ(std::string(pTeamItem->GetIdentifier().c_str()), "SelectTeam");
  // Select, the create text, edit, back.
  EXPECT_EQ(std::string(pTeamItem->GetDefButtonText(0).c_str()), "FEText.Select");
  EXPECT_EQ(std::string(pTeamItem->GetDefButtonText(2).c_str()), "FEText.EditSquare");
  EXPECT_EQ(std::string(pTeamItem->GetDefButtonText(3).c_str()), "FEText.Back");
}

TEST_F(MatchSetUpFormTest, SixteenTeamsLoseTheCreateHintAndNoTeamOffersOnlyBack) {
  {
    CustomMatchSetUp* p = Push<CustomMatchSetUp>();
    ASSERT_NE(p, nullptr);
    BaseMenuItem* pTeamItem = p->GetList()->pMenu()->GetItem(0);
    EXPECT_EQ(std::string(pTeamItem->GetDefButtonText(0).c_str()), "FEText.Back");
    EXPECT_EQ(std::string(pTeamItem->GetDefButtonText(1).c_str()), "");
  }
  m_pManager->ScreenStackPop();
  Drain();
  for (int i = 0; i < 16; ++i) AddTeam({("T" + std::to_string(i)).c_str(), 0});
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  BaseMenuItem* pTeamItem = p->GetList()->pMenu()->GetItem(0);
  const std::vector<std::string> hints = {pTeamItem->GetDefButtonText(0).c_str(),
                                          pTeamItem->GetDefButtonText(1).c_str(),
                                          pTeamItem->GetDefButtonText(2).c_str()};
  EXPECT_EQ(hints, (std::vector<std::string>{"FEText.Select", "FEText.EditSquare", "FEText.Back"}));
  // Triangle creates nothing.
  const int32_t depth = m_pManager->GetStackSize();
  p->OnCreateTeam();
  Drain();
  EXPECT_EQ(m_pManager->GetStackSize(), depth);
}

TEST_F(MatchSetUpFormTest, QuickAndWarZoneFormsShowTheirRows) {
  AddTeam({"Alpha", 0});
  for (const SchemeRow& row :
       {SchemeRow{"FEText.WarZone", 0, kDataSource_Default}, SchemeRow{"FEText.Pro", 0, kDataSource_Default},
        SchemeRow{"FEText.WarZone1", 0, kDataSource_Default}, SchemeRow{"FEText.WarZone", 0, kDataSource_Profile},
        SchemeRow{"FEText.WarZone", 0, kDataSource_Default}})
    AddScheme(row);
  {
    QuickMatchSetUp* p = Push<QuickMatchSetUp>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsQuickForm());
    EXPECT_EQ(p->GetMatchType(), 1u);
    EXPECT_EQ(RowsOf(p), (std::vector<std::string>{"SelectTeam", "SelectMatchType", "FilterDistance", "Start",
                                                   "CreateLobby", "ShowGames"}));
    EXPECT_EQ(p->GetMatchTypeOptionCount(), 2u);
    EXPECT_EQ(p->GetList()->pMenu()->GetCursor(), 2u);
  }
  m_pManager->ScreenStackPop();
  Drain();
  WarZoneMatchSetUp* p = Push<WarZoneMatchSetUp>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetMatchType(), 3u);
  EXPECT_EQ(RowsOf(p), (std::vector<std::string>{"SelectTeam", "SelectPlayers", "FilterDistance", "Start",
                                                 "CreateLobby", "ShowGames"}));
  EXPECT_EQ(Players(p), (std::vector<std::string>{"2"}));
  // Only the schemes titled exactly so, never the player's own; the choice
  // is 1 plus every scheme yielded that is not the player's own.
  EXPECT_EQ(Names(p, true), (std::vector<std::string>{"FEText.WarZone", "FEText.WarZone"}));
  EXPECT_EQ(XLMSU::m_as_select, 5u);
}

TEST_F(MatchSetUpFormTest, TheRegionDistanceIsKeptForTheNextForm) {
  AddTeam({"Alpha", 0});
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetDistanceChoice(), 2u);  // "FEText.World"
  p->SetDistanceChoice(0);
  p->OnFilterDistChange();
  EXPECT_EQ(g_eDistanceFilter, 1);
  m_pManager->ScreenStackPop();
  Drain();
  QuickMatchSetUp* q = Push<QuickMatchSetUp>();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->GetDistanceChoice(), 0u);
}

TEST_F(MatchSetUpFormTest, StartAndCreateWriteTheHandOverValuesAndNameTheTeam) {
  AddTeam({"beta", 0});
  TeamData* pAlpha = AddTeam({"Alpha", 0});
  AddScheme({"FEText.Pro", 0, kDataSource_Default});
  QuickMatchSetUp* p = Push<QuickMatchSetUp>();
  ASSERT_NE(p, nullptr);
  p->SetTeamChoice(0);
  p->SetMatchType(0);
  p->CreateCb();
  EXPECT_EQ(g_uTeamDataHack, pAlpha->GetIdent());
  EXPECT_EQ(g_uSchemeDataHack, XLMSU::m_as_select);
  EXPECT_EQ(g_uGameTypeHack, 0u);
  EXPECT_EQ(g_uPlayerHack, p->GetPlayersChoice());
  // A ranked match names the team to the ranked lobby, a player match to
  // the player lobby.
  auto teamOf = [](LobbyHandshake& lobby) {
    return std::string(lobby.m_sTeamName.c_str() ? lobby.m_sTeamName.c_str() : "");
  };
  EXPECT_EQ(teamOf(WifiRankedLobbyScreen::Lobby()), "Alpha");
  EXPECT_EQ(teamOf(WifiPlayerLobbyScreen::Lobby()), "");
  p->SetMatchType(1);
  p->CreateCb();
  EXPECT_EQ(teamOf(WifiPlayerLobbyScreen::Lobby()), "Alpha");
  // CreateLobby does nothing else on these screens.
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"QuickMatchSetUp"}));
  // Back leaves the form with the game teams cleared.
  Circle(p->GetRootWindow());
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(m_pData->GetGameData().m_nNumTeams, 0u);
}

TEST_F(MatchSetUpFormTest, WithoutATeamStartAndCreateLobbyDoNothing) {
  AddScheme({"FEText.Pro", 0, kDataSource_Default});
  g_uGameTypeHack = 0xFFFFFFFFu;
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetTeamCount(), 0u);
  p->StartCb();
  p->CreateCb();
  Drain();
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(p->GetStep(), &CustomMatchSetUp::Update_Idle);
  EXPECT_EQ(g_uGameTypeHack, 0xFFFFFFFFu);
}

TEST_F(MatchSetUpFormTest, TheSchemeListHoldsAtMost140Schemes) {
  // (A profile holds at most 16 teams, far below the team list's 80.)
  for (int i = 0; i < 150; ++i) AddScheme({("S" + std::to_string(i)).c_str(), 0, kDataSource_Default});
  CustomMatchSetUp* p = Push<CustomMatchSetUp>();
  ASSERT_NE(p, nullptr);
  p->SetMatchType(1);
  p->OnMatchTypeChanged();
  EXPECT_EQ(p->GetSchemeCount(), 140u);
  EXPECT_STREQ(p->GetSchemeName(139), "S139");
}

TEST_F(MatchSetUpFormTest, TheWarZoneMenusLiveMatchPushesTheWarZoneSetUp) {
  AddTeam({"Alpha", 0});
  m_UseScreens.reset();
  m_UseScreens.emplace(g_OnlineScreens, &OnlineScreensService::Instance());
  g_OnlineScreens->PushWarZoneMatchSetUp();
  Drain();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"WarZoneMatchSetUp"}));
  EXPECT_NE(Active<WarZoneMatchSetUp>(), nullptr);
}

}  // namespace
}  // namespace setuptest
