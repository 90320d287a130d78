// The lobby-chat lines between Steam services on the in-process hub: the
// ready hand-shake, lines judged by the sender the hub stamps (forged kicks,
// starts, readiness, chat and pots change nothing), the owner's kick and
// start, and the connection announcements.
#include <algorithm>
#include <gtest/gtest.h>

#include "SteamServiceTestSupport.h"

using namespace onlinetest;

namespace {

class NetSteamChatTest : public OnlineFixture {
 protected:
  // The record of member on the peer's side has the flag.
  static bool Flag(Peer& peer, uint64_t member, uint32_t flag) {
    const PlayerInfo* p = peer.Impl().FindPlayer(member);
    return p && p->HasFlag(flag);
  }
  static size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return (size_t)std::count(lines.begin(), lines.end(), line);
  }
  // Sends a line as the client itself, bypassing its service.
  static void Say(Peer& peer, const std::string& line) {
    peer.Use();
    peer.Context().SendLobbyChatMsg(peer.Steam().GetLobbyID(), line.c_str(), (int)line.size() + 1);
  }
};

}  // namespace

TEST_F(NetSteamChatTest, AReadyRequestIsAnsweredByTheRequesterAndSetsTheFlagEverywhere) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  ChatListener heard(host.Context());
  const std::string id = Hex(bob.Id());
  bob.Use();
  bob.Steam().SetPlayerReady(true);
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] {
    return Flag(host, bob.Id(), PlayerInfo::kFlag_Ready) && Flag(bob, bob.Id(), PlayerInfo::kFlag_Ready);
  }));
  RunFrames({&host, &bob});
  const std::vector<std::string> lines = heard.Texts();
  EXPECT_EQ(Count(lines, "A:Q:T:" + id), 1u);
  EXPECT_EQ(Count(lines, "A:R:" + id), 1u);
  for (const auto& [sender, text] : heard.m_lines) {
    if (text == "A:R:" + id) {
      EXPECT_EQ(sender, bob.Id());
    }
  }
  // Ready now: asking again sends nothing; un-readying goes the same way.
  heard.m_lines.clear();
  bob.Use();
  bob.Steam().SetPlayerReady(true);
  RunFrames({&host, &bob});
  EXPECT_TRUE(heard.m_lines.empty());
  bob.Steam().SetPlayerReady(false);
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return !Flag(host, bob.Id(), PlayerInfo::kFlag_Ready); }));
  EXPECT_EQ(Count(heard.Texts(), "A:N:" + id), 1u);
}

TEST_F(NetSteamChatTest, ForgedLinesChangeNothing) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Peer carol(*hub, "carol");
  Host(host);
  Join(bob, host, {&host, &bob});
  Join(carol, host, {&host, &bob, &carol});
  ChatListener heard(host.Context());
  const std::string owner = Hex(host.Id());
  const std::string other = Hex(carol.Id());
  const std::vector<std::string> forged = {"A:K:" + owner,
                                           "A:S:2",
                                           "A:R:" + other,
                                           "A:C:" + other,
                                           "A:M:" + other,
                                           "A:L:" + Hex(bob.Id()),
                                           "A:P:" + other + ":50",
                                           "A:P:" + Hex(bob.Id()) + ":-5",
                                           "C:" + other + ":words in carol's mouth",
                                           "A:Q:T:" + other,
                                           "V:" + other + ":xx"};
  // Bob holds the landscape, so that a forged "L" would show.
  bob.Use();
  bob.Steam().ClientReceivedCustomlandscape();
  ASSERT_TRUE(RunUntil({&host, &bob, &carol}, [&] { return Flag(host, bob.Id(), PlayerInfo::kFlag_HasLandscape); }));
  const uint32_t carolFlags = host.Impl().FindPlayer(carol.Id())->GetFlags();
  for (const std::string& line : forged) Say(bob, line);
  // A last honest line marks the end of what bob sent.
  Say(bob, "C:" + Hex(bob.Id()) + ":done");
  ASSERT_TRUE(
      RunUntil({&host, &bob, &carol}, [&] { return Count(heard.Texts(), "C:" + Hex(bob.Id()) + ":done") != 0; }));
  RunFrames({&host, &bob, &carol});
  for (Peer* p : {&host, &carol}) {
    SCOPED_TRACE(p == &host ? "host" : "carol");
    EXPECT_EQ(p->Steam().GetState(), NetSteam::kState_InLobby);
    EXPECT_FALSE(p->Steam().WasIKicked());
    EXPECT_FALSE(Flag(*p, carol.Id(), PlayerInfo::kFlag_Ready));
    EXPECT_FALSE(Flag(*p, carol.Id(), PlayerInfo::kFlag_HasLandscape));
    EXPECT_TRUE(Flag(*p, bob.Id(), PlayerInfo::kFlag_HasLandscape));
    EXPECT_EQ(p->Steam().GetPot(), 0);
    uint64_t sender = 0;
    XString text;
    bool team = false;
    std::vector<std::string> chat;
    while (p->Steam().GetChatLine(sender, text, team)) chat.push_back(text.c_str());
    EXPECT_EQ(chat, std::vector<std::string>{"done"});
  }
  EXPECT_EQ(host.Impl().FindPlayer(carol.Id())->GetFlags() & ~PlayerInfo::kFlag_Connected,
            carolFlags & ~PlayerInfo::kFlag_Connected);
  // Nobody answered the forged ready request for carol.
  EXPECT_EQ(Count(heard.Texts(), "A:R:" + other), 1u);
  // The honest pot of a member counts.
  bob.Use();
  bob.Steam().SetContribution(7);
  ASSERT_TRUE(
      RunUntil({&host, &bob, &carol}, [&] { return host.Steam().GetPot() == 7 && carol.Steam().GetPot() == 7; }));
}

// A member's stake is 1 to the most a player's points can give (eleven per
// cent of the largest statistic): a stake line outside that is refused and
// the member's part of the pot stays what it last staked honestly.
TEST_F(NetSteamChatTest, AStakeNoMemberCanMakeIsRefused) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  const std::string id = Hex(bob.Id());
  ChatListener heard(host.Context());
  Say(bob, "A:P:" + id + ":236223201");
  Say(bob, "A:P:" + id + ":50");
  for (const char* pAmount : {"0", "-5", "236223202", "2147483647"}) Say(bob, "A:P:" + id + ":" + pAmount);
  Say(bob, "C:" + id + ":done");
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return Count(heard.Texts(), "C:" + id + ":done") != 0; }));
  RunFrames({&host, &bob});
  EXPECT_EQ(host.Steam().GetPot(), 50);
  EXPECT_EQ(bob.Steam().GetPot(), 50);
}

TEST_F(NetSteamChatTest, TheOwnersKickAndStartAct) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Peer carol(*hub, "carol");
  Host(host);
  Join(bob, host, {&host, &bob});
  Join(carol, host, {&host, &bob, &carol});
  host.Use();
  host.Steam().KickPlayer(carol.Id());
  ASSERT_TRUE(RunUntil({&host, &bob, &carol}, [&] { return carol.Steam().WasIKicked(); }));
  EXPECT_EQ(carol.Steam().GetState(), NetSteam::kState_Idle);
  EXPECT_FALSE(bob.Steam().WasIKicked());
  EXPECT_TRUE(bob.Steam().IsInLobby());
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Impl().FindPlayer(carol.Id()) == nullptr; }));
  host.Use();
  host.Steam().StartGame();
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] {
    return host.Steam().IsTryingToConnectToPlayers() && bob.Steam().IsTryingToConnectToPlayers();
  }));
  const uint64_t lobby = host.Steam().GetLobbyID();
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "GameInProgress"), "true");
  EXPECT_EQ(host.Context().GetLobbyMemberLimit(lobby), 2);
}

TEST_F(NetSteamChatTest, AloneTheOwnerAnnouncesItsConnectionsOnce) {
  Peer host(*hub, "alice");
  ChatListener heard(host.Context());
  Host(host);
  RunFrames({&host}, 10);
  EXPECT_EQ(Count(heard.Texts(), "A:C:" + Hex(host.Id())), 1u);
  EXPECT_EQ(Count(heard.Texts(), "A:D:" + Hex(host.Id())), 0u);
  EXPECT_TRUE(host.Steam().AreConnectionsReady());
  EXPECT_TRUE(host.Steam().AmIConnectedTo(host.Id()));
}

TEST_F(NetSteamChatTest, ANewMemberClearsTheAnnouncementsUntilEveryoneIsReachable) {
  Peer host(*hub, "alice");
  Host(host);
  RunFrames({&host}, 4);
  ASSERT_TRUE(host.Steam().AreConnectionsReady());
  Peer bob(*hub, "bob");
  bob.Use();
  bob.Steam().ForceLobbyFound(host.Steam().GetLobbyID());
  bob.Steam().JoinLobby(0);
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Impl().FindPlayer(bob.Id()) != nullptr; }));
  EXPECT_FALSE(host.Steam().AreConnectionsReady());
  ASSERT_TRUE(
      RunUntil({&host, &bob}, [&] { return host.Steam().AreConnectionsReady() && bob.Steam().AreConnectionsReady(); }));
  host.Use();
  EXPECT_TRUE(host.Steam().AmIConnectedTo(bob.Id()));
}

TEST_F(NetSteamChatTest, ChatLinesCarryTheirTextAndExpireOutsideALobby) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  bob.Use();
  bob.Steam().SendChatLine("fore!");
  bob.Steam().SendChatLine("");
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return !host.Impl().m_chat.empty(); }));
  RunFrames({&host, &bob});
  uint64_t sender = 0;
  XString text;
  bool team = true;
  host.Use();
  ASSERT_TRUE(host.Steam().GetChatLine(sender, text, team));
  EXPECT_EQ(sender, bob.Id());
  EXPECT_STREQ(text.c_str(), "fore!");
  EXPECT_FALSE(team);
  // The empty line was not kept; nothing left leaves the outputs alone.
  sender = 99;
  EXPECT_FALSE(host.Steam().GetChatLine(sender, text, team));
  EXPECT_EQ(sender, 99u);
  // Lines kept while out of the lobby go after five minutes.
  host.Impl().m_chat.push_back({bob.Id(), Clock(), XString("late"), false});
  host.Impl().m_state = NetSteam::kState_Idle;
  Clock() += NetSteam::kChatLifetimeMs;
  host.Steam().CheckForTimeouts();
  EXPECT_EQ(host.Impl().m_chat.size(), 1u);
  Clock() += 1001;
  host.Steam().CheckForTimeouts();
  EXPECT_TRUE(host.Impl().m_chat.empty());
}

TEST_F(NetSteamChatTest, AnnouncementsAreSentOnceAndRequestsUntilAnswered) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  Host(host);
  Join(bob, host, {&host, &bob});
  RecordingLink& sent = *bob.m_pLink;
  auto sentCount = [&](const std::string& line) { return Count(sent.m_lines, line); };
  const std::string id = Hex(bob.Id());
  bob.Steam().ClientReceivedCustomlandscape();
  bob.Steam().ClientReceivedCustomlandscape();
  EXPECT_EQ(sentCount("A:M:" + id), 1u);
  // Two requests before any answer go out twice; once answered, none.
  bob.Steam().SetPlayerReady(true);
  bob.Steam().SetPlayerReady(true);
  EXPECT_EQ(sentCount("A:Q:T:" + id), 2u);
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return Flag(bob, bob.Id(), PlayerInfo::kFlag_Ready); }));
  bob.Steam().SetPlayerReady(true);
  EXPECT_EQ(sentCount("A:Q:T:" + id), 2u);
  // Only the owner hands out landscapes: one clearing line per record.
  bob.Steam().ServerLoadedCustomlandscape();
  EXPECT_EQ(sentCount("A:L:" + id), 0u);
  host.Steam().ServerLoadedCustomlandscape();
  EXPECT_EQ(Count(host.m_pLink->m_lines, "A:L:" + id), 1u);
  EXPECT_EQ(Count(host.m_pLink->m_lines, "A:L:" + Hex(host.Id())), 1u);
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return !Flag(bob, bob.Id(), PlayerInfo::kFlag_HasLandscape); }));
}

TEST_F(NetSteamChatTest, UnreadChatLinesAreBounded) {
  Peer host(*hub, "alice");
  Host(host);
  for (uint32_t i = 0; i < NetSteamImpl::kMaxChatLines + 10; ++i) {
    const std::string line = "C:" + Hex(host.Id()) + ":line " + std::to_string(i);
    host.Impl().OnChatLine(host.Id(), line.c_str(), (uint32_t)line.size() + 1);
  }
  ASSERT_EQ(host.Impl().m_chat.size(), NetSteamImpl::kMaxChatLines);
  EXPECT_STREQ(host.Impl().m_chat.front().m_text.c_str(), "line 10");
}
