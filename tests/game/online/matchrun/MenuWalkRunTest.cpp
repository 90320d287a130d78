// Two plobs processes walk the online menus over tools/steamhub, as players
// press through them: the first connects in infrastructure mode, signs in,
// opens the hub and hosts (the host set-up publishes its page and enters
// the open lobby); once it is in its lobby the second connects, signs in,
// opens the hub and searches: in infrastructure mode the finder lists no
// match, so the search answers "WiFi.Err.Search" and the form returns,
// while the host still waits in its lobby. Alone in its lobby the host is
// idle: the hub holds its clock until the second process steps, and again
// once it has gone, so that however long the second takes to start, the
// host runs only the steps it runs beside it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MatchRunHarness.h"
#include "steam/SteamContext.h"
#include "steam/SteamEnetLink.h"

namespace {

using matchrun::MatchRunTest;
using matchrun::ReadFile;
using matchrun::Tail;
using Lines = std::vector<std::string>;

Lines LinesOf(const std::string& text) {
  Lines lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The lines a run of the real game must not print: data it waits on that
// is missing.
std::string MissingData(const std::string& log) {
  std::string found;
  for (const std::string& line : LinesOf(log))
    if (line.find("could not be found") != std::string::npos || line.find("did not load") != std::string::npos)
      found += line + "\n";
  return found;
}

// The hub's lobbies as a third Steam client sees them: each lobby listed,
// with the data of the keys asked for; empty when the hub cannot be reached.
using LobbyData = std::map<std::string, std::string>;
std::vector<LobbyData> ListLobbies(const std::string& hub, const std::vector<const char*>& keys) {
  std::vector<LobbyData> lobbies;
  std::unique_ptr<SteamLink> link = SteamEnetLink::Open(hub.c_str(), 5000);
  if (!link) return lobbies;
  std::unique_ptr<SteamContext> pClient = SteamContext::Connect(std::move(link), "observer", 5000);
  if (!pClient) return lobbies;
  // Takes the hub's answers for a second after the first that satisfies
  // the wait (an answer the test does not expect gets its time to come
  // too), or for minutes when none does: a busy machine may hold the hub
  // up for a while.
  const auto pump = [&](const std::function<bool()>& answered) {
    auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    bool bAnswered = false;
    while (std::chrono::steady_clock::now() < until) {
      pClient->WaitForMessage(100);
      pClient->RunCallbacks();
      if (!bAnswered && answered()) {
        bAnswered = true;
        until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
      }
    }
  };
  pClient->RequestLobbyList();
  pump([&] { return pClient->GetLobbyByIndex(0) != 0; });
  std::vector<uint64_t> ids;
  for (int i = 0; pClient->GetLobbyByIndex(i) != 0; ++i) ids.push_back(pClient->GetLobbyByIndex(i));
  for (uint64_t id : ids) pClient->RequestLobbyData(id);
  pump([&] {
    for (uint64_t id : ids)
      if (std::string(pClient->GetLobbyData(id, keys.front())).empty()) return false;
    return true;
  });
  for (uint64_t id : ids) {
    LobbyData data;
    for (const char* pKey : keys) data[pKey] = pClient->GetLobbyData(id, pKey);
    lobbies.push_back(data);
  }
  return lobbies;
}

const char* const kSelectRows = "screen WiFiSelectScreen: Net.Opt.Adhoc Net.Opt.Infra -Net.Opt.DisNil";
const char* const kHubRows =
    "screen WiFiMultiplayerScreen: WiFi.Opt.HostGame WiFi.Opt.FindGame WiFi.Opt.Boards WiFi.Opt.Awards "
    "WiFi.Hdr.Downloads";
const char* const kGameTypes = "game type choice: WiFi.Opt.Deathmatch WiFi.Opt.Fort WiFi.Opt.RopeRace";

TEST_F(MatchRunTest, AHostWaitsInItsLobbyWhileASecondProcessSearchesInVain) {
  const std::string hub = StartHub();
  ASSERT_FALSE(hub.empty()) << Tail(m_Dir / "hub.log");
  // The host runs until it is stopped: it is held, idle, while no other
  // process steps, so it needs no step limit of its own, which a slow
  // second process could outlast.
  std::unique_ptr<matchrun::Process> pHost = StartPeer(m_Host, hub, "menu host\n");
  ASSERT_TRUE(pHost->Started());
  ASSERT_TRUE(WaitForLine(m_Host.m_Trace, "lobby entered: members 1", *pHost))
      << ReadFile(m_Host.m_Trace) << Tail(m_Host.m_Log);
  ASSERT_TRUE(WaitForOutput(m_Host, *pHost, "MatchDriver: alone in its lobby: idle until another process comes"))
      << Tail(m_Host.m_Log);

  std::unique_ptr<matchrun::Process> pJoin = StartPeer(m_Join, hub, "menu search\nlimit 6000\n");
  ASSERT_TRUE(pJoin->Started());
  EXPECT_EQ(0, WaitWhileMoving(*pJoin)) << Tail(m_Join.m_Log);
  // The host stepped beside the search, all of it, and is still in its
  // lobby: a failure of its walk would have ended it.
  EXPECT_EQ(-1, pHost->Poll()) << Tail(m_Host.m_Log);
  // The hub holds the host's lobby, made from its page (deathmatch, four
  // players, not started), and no other: the search made none.
  const std::vector<LobbyData> lobbies = ListLobbies(hub, {"MaxPlayers", "GameMode", "GameInProgress"});
  ASSERT_EQ(1u, lobbies.size());
  EXPECT_EQ("4", lobbies[0].at("MaxPlayers"));
  EXPECT_EQ("0", lobbies[0].at("GameMode").substr(0, lobbies[0].at("GameMode").find(' ')));
  EXPECT_EQ("false", lobbies[0].at("GameInProgress"));
  // Held or not, the host quits in order when it is asked to.
  pHost->Stop();
  EXPECT_EQ(0, WaitWhileMoving(*pHost)) << Tail(m_Host.m_Log);
  m_pHub->Stop();

  const Lines host = LinesOf(ReadFile(m_Host.m_Trace));
  EXPECT_EQ((Lines{kSelectRows, "signed in", kHubRows, kGameTypes,
                   "screen WiFiHostSetupScreen: WiFi.Hdr.PlayMode -WiFi.Hdr.ClanMode WiFi.Hdr.RankMode "
                   "WiFi.Hdr.MaxPlayers WiFi.Hdr.MinFriends WiFi.Hdr.Scheme WiFi.Hdr.Landscape WiFi.Hdr.StartLobby",
                   "question WiFi.Req.StartLobby: yes",
                   // Deathmatch for the form's two players and two guests.
                   "page published: aGameMode 0, aMaxPlayers 4, a lobby of this gamer's", "screen WiFiLobbyScreen",
                   "lobby entered: members 1"}),
            host)
      << Tail(m_Host.m_Log);

  const std::string form =
      "WiFi.Hdr.PlayMode -WiFi.Hdr.ClanMode WiFi.Hdr.RankMode WiFi.Hdr.MaxPlayers FEText.RoundTime FEText.RoundsToWin "
      "FEText.TurnTime WiFi.Hdr.Scheme WiFi.Hdr.Landscape WiFi.Hdr.Search";
  const Lines join = LinesOf(ReadFile(m_Join.m_Trace));
  EXPECT_EQ((Lines{kSelectRows, "signed in", kHubRows, kGameTypes, "screen WiFiFindSetupScreen: " + form,
                   "question WiFi.Req.Search: yes", "search answered WiFi.Err.Search: the finder asked, matches 0",
                   "form returned: " + form, "done"}),
            join)
      << Tail(m_Join.m_Log);

  for (const Peer* p : {&m_Host, &m_Join}) EXPECT_EQ("", MissingData(ReadFile(p->m_Log))) << p->m_pName;
}

}  // namespace
