// The information overlay's lines: the user id, the lobby and its state,
// the last error (left set), the networked match's state name, the
// statistics as they arrived, and the ranks
// with games played and points; and the texts without Steam.
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

#include "SteamServiceTestSupport.h"
#include "core/GameOptionFlags.h"
#include "game/base/ScopedGameInterface.h"
#include "match/WiFiGameMachine.h"
#include "online/OnlineService.h"
#include "profile/Rank.h"

using namespace onlinetest;

namespace {

class NetSteamInfoTest : public OnlineFixture {
 protected:
  void TearDown() override {
    g_bShowSteamInfo = false;
    OnlineFixture::TearDown();
  }
  static std::string Hex16(uint64_t id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016" PRIx64, id);
    return text;
  }
};

}  // namespace

TEST_F(NetSteamInfoTest, TheLinesShowTheUserTheLobbyAndTheStatistics) {
  Peer alice(*hub, "alice");
  NetSteam& s = alice.Steam();
  EXPECT_EQ("UserID: " + Hex16(alice.Id()), s.GetInfoLine(0));
  EXPECT_EQ("Not in lobby", s.GetInfoLine(1));
  EXPECT_EQ("Current state: Idle", s.GetInfoLine(2));
  EXPECT_EQ("Last Error: None", s.GetInfoLine(3));
  EXPECT_EQ("WiFiGame State: Idle", s.GetInfoLine(4));
  {
    // The networked match's state by its name, as the online service gives
    // it (the fallback knows no match: "Idle").
    ScopedGameInterface<INetwork> network(g_Network, &OnlineService::Instance());
    auto pMatch = std::make_unique<WiFiGame::Match>();
    WiFiGame::Match& match = *pMatch;
    WiFiGame::Bind(&match);
    for (const auto& [state, name] :
         {std::pair{WiFiGame::kState_Init_Gdata, "Init_Gdata"}, std::pair{WiFiGame::kState_Wait_Turn, "Wait_Turn"},
          std::pair{WiFiGame::kState_Idle, "Idle"}}) {
      match.m_state = state;
      EXPECT_EQ(std::string("WiFiGame State: ") + name, s.GetInfoLine(4));
    }
    WiFiGame::Bind(nullptr);
  }
  // Before the statistics arrive they read 0.
  EXPECT_EQ("Sheep deployed: 0", s.GetInfoLine(6));
  EXPECT_EQ(std::string("Rank Standard (played/score): ") + Rank::GetRank(0, 0) + "(0/0)", s.GetInfoLine(14));
  EXPECT_EQ("", s.GetInfoLine(20));

  ASSERT_TRUE(RunUntil({&alice}, [&] { return s.HaveStatsArrived(); }));
  s.SetIntegerStat("SHEEP_DEPLOYED", 3);
  s.SetIntegerStat("ARMAGEDDONS_DEPLOYED", 2);
  s.SetIntegerStat("RANKED_FORT_WINS", 8);
  s.SetIntegerStat("RANKED_POINTS_BNG", 20000);
  s.SetIntegerStat("RANKED_GAMES_PLAYED_BNG", 12);
  EXPECT_EQ("Armageddons deployed: 2", s.GetInfoLine(5));
  EXPECT_EQ("Sheep deployed: 3", s.GetInfoLine(6));
  EXPECT_EQ("Ranked fort wins: 8", s.GetInfoLine(13));
  EXPECT_EQ(std::string("Rank BnG (played/score): ") + Rank::GetRank(20000, 12) + "(12/20000)", s.GetInfoLine(19));

  Host(alice);
  EXPECT_EQ("Lobby: " + Hex16(s.GetLobbyID()), s.GetInfoLine(1));
  EXPECT_EQ("Current state: In lobby", s.GetInfoLine(2));

  // Without Steam: the error is shown and stays for the next reader.
  g_bSteamEnabled = false;
  s.FindLobby();
  EXPECT_EQ("Steam Not Available", s.GetInfoLine(0));
  EXPECT_EQ("Steam disabled", s.GetInfoLine(1));
  EXPECT_EQ("Last Error: Steam Disabled", s.GetInfoLine(3));
  EXPECT_EQ("Last Error: Steam Disabled", s.GetInfoLine(3));
  EXPECT_EQ(NetSteam::kError_SteamDisabled, s.GetLastError());
}

TEST_F(NetSteamInfoTest, TheOverlayKeepsNoLinesWhileItIsOff) {
  Peer alice(*hub, "alice");
  g_bShowSteamInfo = false;
  RunFrames({&alice}, 2);
  for (const auto& p : alice.Impl().m_infoLines) EXPECT_FALSE(p);
}
