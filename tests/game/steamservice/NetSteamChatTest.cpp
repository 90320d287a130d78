// The lobby-chat lines between Steam services on the in-process hub: the
// ready hand-shake, lines judged by the sender the hub stamps (forged kicks,
// starts, readiness, chat and pots change nothing), ids and numbers read
// whole, a stake held to the rules and to its member's standing, the
// owner's kick and start, and the connection announcements.
#include <algorithm>
#include <gtest/gtest.h>

#include "SteamServiceTestSupport.h"
#include "steamservice/SteamAchievements.h"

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
  // A ranked match of the "Pro" scheme between host and bob, started, with
  // bob holding the points and games played given in it; once the host has
  // read bob's standing from the hub.
  void StartedRankedMatch(Peer& host, Peer& bob, int32_t points, int32_t games) {
    ASSERT_TRUE(
        RunUntil({&host, &bob}, [&] { return host.Steam().HaveStatsArrived() && bob.Steam().HaveStatsArrived(); }));
    bob.Use();
    bob.Steam().SetIntegerStat("RANKED_POINTS_PRO", points);
    bob.Steam().SetIntegerStat("RANKED_GAMES_PLAYED_PRO", games);
    host.Use();
    host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
    host.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
    Host(host);
    Join(bob, host, {&host, &bob});
    host.Use();
    host.Steam().StartGame();
    ASSERT_TRUE(RunUntil({&host, &bob}, [&] {
      const PlayerInfo* p = host.Impl().FindPlayer(bob.Id());
      return bob.Steam().IsTryingToConnectToPlayers() && p && p->GetStanding() == PlayerInfo::kStanding_Known;
    }));
  }
  // What a line may change on a service: its state, kicked flag and chat,
  // and every record's id, flags, stake and waiting stake.
  static std::vector<int64_t> Fingerprint(Peer& peer) {
    NetSteamImpl& s = peer.Impl();
    std::vector<int64_t> v{(int64_t)s.m_state, (int64_t)s.m_bKicked, (int64_t)s.m_chat.size()};
    for (const auto& p : s.m_players) {
      v.push_back((int64_t)p->GetId());
      v.push_back((int64_t)p->GetFlags());
      v.push_back((int64_t)p->GetPot());
      v.push_back((int64_t)p->GetPendingStake());
    }
    return v;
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
}

// Every id and number of a line is read whole, in the one form its writer
// gives it, and held to what its sender may send: a stake to the rules'
// range and to the member's standing (bob's 1000 points before any game
// stake at most 110). Each line below is refused with a log line naming it,
// and nothing changes.
TEST_F(NetSteamChatTest, MalformedAndDishonestLinesAreRefusedWithALogLine) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  ASSERT_NO_FATAL_FAILURE(StartedRankedMatch(host, bob, 1000, 0));
  const std::string b = Hex(bob.Id());
  const std::string a = Hex(host.Id());
  // The honest stake first: it counts, and stays through what follows.
  host.Impl().OnChatLine(bob.Id(), ("A:P:" + b + ":110").c_str(), (uint32_t)(b.size() + 9));
  ASSERT_EQ(host.Steam().GetPot(), 110);
  const struct {
    bool m_bFromHost;  // sent by the host (the starter), else by bob
    std::string m_line;
  } cases[] = {
      // Stake amounts in forms "%d" does not write, or past 32 bits.
      {false, "A:P:" + b + ":5x"},
      {false, "A:P:" + b + ": 5"},
      {false, "A:P:" + b + ":5 "},
      {false, "A:P:" + b + ":"},
      {false, "A:P:" + b + ":+5"},
      {false, "A:P:" + b + ":0x5"},
      {false, "A:P:" + b + ":05"},
      {false, "A:P:" + b + ":-0"},
      {false, "A:P:" + b + ":5.0"},
      {false, "A:P:" + b + ":1e2"},
      {false, "A:P:" + b + ":4294967301"},
      {false, "A:P:" + b + ":99999999999"},
      // Stakes outside the rules' range, and beyond bob's standing.
      {false, "A:P:" + b + ":0"},
      {false, "A:P:" + b + ":-5"},
      {false, "A:P:" + b + ":236223202"},
      {false, "A:P:" + b + ":236223201"},
      {false, "A:P:" + b + ":111"},
      // Ids in forms the writer does not give, or naming another member.
      {false, "A:P:0" + b + ":5"},
      {false, "A:P:" + b + "x:5"},
      {false, "A:P:" + a + ":5"},
      {false, "A:M:0" + b},
      {false, "A:M:" + b + ":"},
      {false, "A:C:" + b + "x"},
      {false, "A:D:" + b + " "},
      {false, "A:R:+" + b},
      {false, "A:Q:F:0" + b},
      {false, "AxP:" + b + ":50"},
      {false, "Cx" + b + ":words"},
      {false, "C:0" + b + ":words"},
      {false, "C:" + b + "x:words"},
      // The starter's lines: a kick naming nobody in the writer's form, and
      // start lines whose count or ids are not as the start writes them.
      {true, "A:K:0" + b},
      {true, "A:S:2x:" + a + ":" + b},
      {true, "A:S:+2:" + a + ":" + b},
      {true, "A:S:3:" + a + ":" + b},
      {true, "A:S:2:" + a + ":" + b + ":"},
      {true, "A:S:2:" + a + ":0" + b},
      {true, "A:S:"},
  };
  // The start lines are judged before the state: the host is taken back to
  // the lobby for them, so that an accepted one would show.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_line);
    const bool bStart = c.m_line.rfind("A:S:", 0) == 0;
    if (bStart) host.Impl().m_state = NetSteam::kState_InLobby;
    const std::vector<int64_t> before = Fingerprint(host);
    LogLines log;
    host.Impl().OnChatLine(c.m_bFromHost ? host.Id() : bob.Id(), c.m_line.c_str(), (uint32_t)c.m_line.size() + 1);
    const std::string logged = log.Take();
    EXPECT_NE(logged.find("! NetSteam: "), std::string::npos) << logged;
    EXPECT_EQ(Fingerprint(host), before);
    EXPECT_EQ(host.Steam().GetPot(), 110);
    if (bStart) host.Impl().m_state = NetSteam::kState_Connecting;
  }
}

// A stake counts only in a ranked match that has started: one before the
// start line, or in a match of another style or an unranked scheme, is
// refused with a log line. One through the hub is held to the standing the
// hub keeps for its member.
TEST_F(NetSteamChatTest, AStakeCountsOnlyInAStartedRankedMatchWithinItsMembersStanding) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  ASSERT_NO_FATAL_FAILURE(StartedRankedMatch(host, bob, 10000, 3));
  const std::string b = Hex(bob.Id());
  auto stake = [&](int32_t amount) {
    const std::string line = "A:P:" + b + ":" + std::to_string(amount);
    LogLines log;
    host.Impl().OnChatLine(bob.Id(), line.c_str(), (uint32_t)line.size() + 1);
    return log.Take();
  };
  // 10000 points after 3 games stake 800; more is refused.
  EXPECT_NE(stake(801).find("stake at most 800"), std::string::npos);
  EXPECT_EQ(host.Steam().GetPot(), 0);
  // Before the start, and outside a ranked match: refused.
  host.Impl().m_state = NetSteam::kState_InLobby;
  EXPECT_NE(stake(800).find("before the match has started"), std::string::npos);
  host.Impl().m_state = NetSteam::kState_Connecting;
  host.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  EXPECT_NE(stake(800).find("not ranked"), std::string::npos);
  host.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
  host.Steam().SetSchemeMode(NetSteam::kScheme_Beginner);
  EXPECT_NE(stake(800).find("not ranked"), std::string::npos);
  host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
  EXPECT_EQ(host.Steam().GetPot(), 0);
  // Bob's own stake, as his rules take it, through the hub.
  bob.Use();
  bob.Steam().SetContribution(SteamAchievements::ComputeStake(10000, 3));
  ASSERT_TRUE(RunUntil({&host, &bob}, [&] { return host.Steam().GetPot() == 800 && bob.Steam().GetPot() == 800; }));
}

// A stake announced while its member's standing is still asked for waits
// for it and is judged when it comes; a standing the hub cannot give holds
// the stake to the rules' range only.
TEST_F(NetSteamChatTest, AStakeWaitsForItsMembersStanding) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  ASSERT_NO_FATAL_FAILURE(StartedRankedMatch(host, bob, 1000, 10));
  const std::string b = Hex(bob.Id());
  PlayerInfo& record = *host.Impl().FindPlayer(bob.Id());
  auto stake = [&](int32_t amount) {
    const std::string line = "A:P:" + b + ":" + std::to_string(amount);
    host.Impl().OnChatLine(bob.Id(), line.c_str(), (uint32_t)line.size() + 1);
  };
  // 1000 points after 10 games stake 10.
  record.SetStanding(PlayerInfo::kStanding_Asked);
  stake(11);
  EXPECT_EQ(record.GetPendingStake(), 11);
  EXPECT_EQ(host.Steam().GetPot(), 0);
  host.Use();
  host.Impl().TakeStanding(bob.Id(), true);
  EXPECT_EQ(record.GetStanding(), PlayerInfo::kStanding_Known);
  EXPECT_EQ(record.GetPendingStake(), 0);
  EXPECT_EQ(host.Steam().GetPot(), 0);
  record.SetStanding(PlayerInfo::kStanding_Asked);
  stake(9);
  stake(10);
  EXPECT_EQ(host.Steam().GetPot(), 0);
  host.Impl().TakeStanding(bob.Id(), true);
  EXPECT_EQ(host.Steam().GetPot(), 10);
  // The hub could not give the standing: the rules' range holds.
  record.SetStanding(PlayerInfo::kStanding_Asked);
  stake(5000);
  host.Impl().TakeStanding(bob.Id(), false);
  EXPECT_EQ(record.GetStanding(), PlayerInfo::kStanding_Unknowable);
  EXPECT_EQ(host.Steam().GetPot(), 5000);
  // Statistics nobody asked for change nothing.
  host.Impl().TakeStanding(bob.Id(), true);
  EXPECT_EQ(record.GetStanding(), PlayerInfo::kStanding_Unknowable);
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
