// The Steam service's lobby life cycle and lobby data on the in-process
// hub: what the owner publishes on entry, the filtered search, version and
// entry failures, the enter time-out, and joining by index.
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "SteamServiceTestSupport.h"
#include "steam/SteamId.h"

using namespace onlinetest;

namespace {

// Drives Steam services, each held by a Peer on one shared in-process hub, through hosting,
// searching, joining and leaving, and checks their state, last error and lobby data. Requests such
// as FindLobby or JoinLobby change the state at once, while the hub's answer takes effect only
// when RunUntil or RunFrames runs the peers. What a service sent is read from its RecordingLink,
// and what the hub holds from its Context. Bare scripted clients supply lobbies whose keys the
// tests choose. Settings made before hosting are published on entry, and those made in the lobby
// by the setters.
class NetSteamLobbyTest : public OnlineFixture {};

// The keys in the order the client wrote them, first writes only.
std::vector<std::string> FirstWrites(const RecordingLink& link) {
  // Writes A, B, A give A, B: a rewritten key keeps its first place, so later refreshes do not
  // disturb the order under test.
  std::vector<std::string> keys;
  for (const auto& [key, value] : link.m_data)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  return keys;
}

std::string ValueOf(const RecordingLink& link, const std::string& key) {
  for (const auto& [k, v] : link.m_data)
    if (k == key) return v;
  return "<none>";
}

}  // namespace

// Rank, scheme and mode are set before hosting because the test is about what entry itself
// publishes. The style is left alone, so its key is expected to be "0".
TEST_F(NetSteamLobbyTest, TheOwnerPublishesItsKeysInOrderOnEntry) {
  Peer host(*hub, "alice");
  host.Use();
  const char* pTitle = "Caddie";
  host.Steam().SetRank(pTitle);
  host.Steam().SetRankIntValue(3);
  host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
  host.Steam().SetGameMode(NetSteam::kMode_Racing);
  Host(host, 6);
  RunFrames({&host});
  // The whole list is compared, so a missing, extra or moved key fails, while repeated writes of a
  // key do not matter.
  EXPECT_EQ(FirstWrites(*host.m_pLink),
            (std::vector<std::string>{"GameGUID", "MaxPlayers", "SchemeMode", "GameMode", "GameStyle", "GameVersion",
                                      "GameInProgress", "Starter", "UpdatedTime", "HostName", "SlotsFilled",
                                      "AvailableSlots", "GameSettings", "Rank", "aIntRank"}));
  char starter[24];
  const uint64_t id = host.Id();
  // The id goes out as two 32-bit halves, each padded to eight upper-case hex digits. The text is
  // 18 characters and a terminator, which fits the 24 bytes.
  std::snprintf(starter, sizeof starter, "0x%08X%08X", (unsigned)(id >> 32), (unsigned)id);
  // "UpdatedTime" is missing here because it depends on the clock, and is checked below with a
  // tolerance. On entry the numbers are bare, "3" and not "3 Pro". "MaxPlayers" and
  // "AvailableSlots" keep the requested 6 even though the hub's own member limit is 4.
  const struct {
    const char* key;
    std::string value;
  } expected[] = {{"GameGUID", g_gameGUID},    {"MaxPlayers", "6"},     {"SchemeMode", "3"},
                  {"GameMode", "2"},           {"GameStyle", "0"},      {"GameVersion", "456"},
                  {"GameInProgress", "false"}, {"Starter", starter},    {"HostName", "alice"},
                  {"SlotsFilled", "1"},        {"AvailableSlots", "6"}, {"GameSettings", "FEText.Pro"},
                  {"Rank", "Caddie"},          {"aIntRank", "3"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.key);
    // The first check looks at the first value sent, the second at what the hub holds now, so a
    // later rewrite with another value fails too.
    EXPECT_EQ(ValueOf(*host.m_pLink, e.key), e.value);
    EXPECT_EQ(std::string(host.Context().GetLobbyData(host.Steam().GetLobbyID(), e.key)), e.value);
  }
  // "UpdatedTime" is the hub's clock in seconds.
  const long updated = std::atol(ValueOf(*host.m_pLink, "UpdatedTime").c_str());
  // The difference is taken without its sign because the frames run since the write may have moved
  // the clock on; 5 seconds are allowed.
  EXPECT_LE(std::labs(updated - (long)host.Context().GetServerRealTime()), 5);
  // Created for 6, the lobby takes 4 members.
  EXPECT_EQ(host.Context().GetLobbyMemberLimit(host.Steam().GetLobbyID()), 4);
  EXPECT_TRUE(host.Steam().IsThisMyLobby());
  EXPECT_TRUE(host.Steam().IsStarterPresent());
}

// These setters run inside the lobby, so each value goes out with its label, unlike the bare
// numbers published on entry.
TEST_F(NetSteamLobbyTest, TheOwnersSettersPublishLabelledValues) {
  Peer host(*hub, "alice");
  Host(host);
  host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
  host.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  host.Steam().SetMaxPlayers(2);
  // The owner's refresh on the data update writes the browser keys.
  RunFrames({&host});
  EXPECT_STREQ(host.Context().GetLobbyData(host.Steam().GetLobbyID(), "GameSettings"), "FEText.Pro");
  // The cast makes a value that has no label of its own, to show that the setter still publishes
  // the number, followed by "Unknown".
  host.Steam().SetSchemeMode((NetSteam::SchemeModeEnum)10);
  RunFrames({&host});
  const uint64_t lobby = host.Steam().GetLobbyID();
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "SchemeMode"), "10 Unknown");
  // Scheme 10 has no browser text: the last one stays.
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "GameSettings"), "FEText.Pro");
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "GameStyle"), "1 JustforFun");
  // No rank was set in this test, and a key without a value reads back as an empty string.
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "Rank"), "");
  EXPECT_STREQ(host.Context().GetLobbyData(lobby, "MaxPlayers"), "2");
  // SetMaxPlayers(2) changes only the published key; the hub's member limit remains what it was at
  // creation.
  EXPECT_EQ(host.Context().GetLobbyMemberLimit(lobby), 4);
  // The labelled text reads back as its number.
  EXPECT_EQ(host.Steam().GetGameStyle(), NetSteam::kStyle_JustForFun);
}

// A member reads the owner's number keys only as the owner writes them
// (the number alone or, for the scheme, mode and style, with its own label)
// and only within what the owner can write: anything else is refused with
// a log line and leaves the value last read.
TEST_F(NetSteamLobbyTest, NumberKeysInAnotherFormOrOutsideTheirRangeAreRefused) {
  Peer host(*hub, "alice");
  Peer bob(*hub, "bob");
  host.Use();
  host.Steam().SetRankIntValue(3);
  Host(host);
  host.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
  host.Steam().SetGameMode(NetSteam::kMode_Racing);
  host.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
  RunFrames({&host});
  Join(bob, host, {&host, &bob});
  bob.Use();
  // These reads are also part of the setup: a refused value leaves the one last read, so Bob must
  // first have read a good value for each of the four keys.
  ASSERT_EQ(bob.Steam().GetSchemeMode(), NetSteam::kScheme_Pro);
  ASSERT_EQ(bob.Steam().GetGameMode(), NetSteam::kMode_Racing);
  ASSERT_EQ(bob.Steam().GetGameStyle(), NetSteam::kStyle_Ranked);
  ASSERT_EQ(bob.Steam().GetRankIntValue(), 3);
  const uint64_t lobby = host.Steam().GetLobbyID();
  // Writes the raw text through the host's Context, going round the setters that would format it,
  // and then waits until Bob's own copy of the lobby data holds it. Bob is made current again at
  // the end for the reads that follow.
  auto publish = [&](const char* pKey, const char* pValue) {
    host.Use();
    // A failed ASSERT inside a lambda leaves only the lambda, which is why the callers wrap
    // publish in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(host.Context().SetLobbyData(lobby, pKey, pValue));
    ASSERT_TRUE(RunUntil({&host, &bob}, [&] {
      const char* p = bob.Context().GetLobbyData(lobby, pKey);
      // The pointer is tested first because building a std::string from null is undefined.
      return p && std::string(p) == pValue;
    }));
    bob.Use();
  };
  // Each value, read by the leading digits, would be another setting.
  const struct {
    // The rows cover numbers out of range ("10", "-1"), one too large for 32 bits ("99999999999"),
    // stray characters ("5x", " 5", "+5"), other spellings of a good number ("05", "0x5") and the
    // label of another value: "5 Beginner" is refused where "5 Racing" is read.
    const char* m_key;
    const char* m_value;
  } hostile[] = {
      {"SchemeMode", "10"},         {"SchemeMode", "-1"},          {"SchemeMode", "5x"}, {"SchemeMode", " 5"},
      {"SchemeMode", "5 "},         {"SchemeMode", "+5"},          {"SchemeMode", "05"}, {"SchemeMode", "0x5"},
      {"SchemeMode", "5 Beginner"}, {"SchemeMode", "99999999999"}, {"GameMode", "5"},    {"GameMode", "-2147483648"},
      {"GameMode", "4x"},           {"GameMode", "1 Racing"},      {"GameStyle", "3"},   {"GameStyle", "-1"},
      {"GameStyle", "1x"},          {"GameStyle", "1 Ranked"},     {"aIntRank", "30"},   {"aIntRank", "-1"},
      {"aIntRank", "5x"},           {"aIntRank", "5 Pro"}};
  // The test does not put a good value back between rows, so all four getters are checked each
  // time: a bad "GameMode" must not disturb the other three.
  for (const auto& h : hostile) {
    SCOPED_TRACE(std::string(h.m_key) + "=" + h.m_value);
    ASSERT_NO_FATAL_FAILURE(publish(h.m_key, h.m_value));
    // Capturing starts after the publish, so the refusal has to be logged by the getters below and
    // not by the frames run while waiting.
    LogLines log;
    EXPECT_EQ(bob.Steam().GetSchemeMode(), NetSteam::kScheme_Pro);
    EXPECT_EQ(bob.Steam().GetGameMode(), NetSteam::kMode_Racing);
    EXPECT_EQ(bob.Steam().GetGameStyle(), NetSteam::kStyle_Ranked);
    EXPECT_EQ(bob.Steam().GetRankIntValue(), 3);
    const std::string logged = log.Take();
    EXPECT_NE(logged.find(std::string("key ") + h.m_key + " holds"), std::string::npos) << logged;
    EXPECT_NE(logged.find("refused"), std::string::npos) << logged;
    // Read again while the key holds it: the refusal is not logged again.
    LogLines again;
    // The results are ignored; these calls only give the service a second chance to log.
    bob.Steam().GetSchemeMode();
    bob.Steam().GetGameMode();
    bob.Steam().GetGameStyle();
    bob.Steam().GetRankIntValue();
    EXPECT_EQ(again.Take().find("refused"), std::string::npos);
  }
  // The owner's own forms are read.
  ASSERT_NO_FATAL_FAILURE(publish("SchemeMode", "5 Racing"));
  // A good value is taken again after the refusals, so a refused key is not locked out.
  EXPECT_EQ(bob.Steam().GetSchemeMode(), NetSteam::kScheme_Racing);
  // The bare number is accepted as well as the labelled one. 4 is still in range here, while 5 was
  // refused above.
  ASSERT_NO_FATAL_FAILURE(publish("GameMode", "4"));
  EXPECT_EQ(bob.Steam().GetGameMode(), NetSteam::kMode_WarZoneFort);
}

TEST_F(NetSteamLobbyTest, AFilteredSearchFindsTheLobbyWithTheSameSettings) {
  Peer host(*hub, "alice");
  host.Use();
  host.Steam().SetSchemeMode(NetSteam::kScheme_Intermediate);
  host.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  Host(host);
  struct Case {
    const char* name;
    NetSteam::SchemeModeEnum scheme;
    uint32_t maxPlayers;
    uint32_t found;
  };
  // The first two rows differ only in size: 4 equals the host's lobby, and kMaxPlayersAny drops
  // the size condition. The last two each change one setting and must find nothing.
  const Case cases[] = {
      {"same settings", NetSteam::kScheme_Intermediate, 4, 1},
      {"any number of players", NetSteam::kScheme_Intermediate, NetSteam::kMaxPlayersAny, 1},
      {"another scheme", NetSteam::kScheme_Pro, 4, 0},
      {"another size", NetSteam::kScheme_Intermediate, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new peer for each case starts with no lobby list or state from the case before.
    Peer searcher(*hub, "bob");
    searcher.Use();
    searcher.Steam().SetSchemeMode(c.scheme);
    searcher.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
    searcher.Steam().SetMaxPlayers(c.maxPlayers);
    searcher.Steam().FindLobby();
    EXPECT_EQ(searcher.Steam().GetState(), NetSteam::kState_Searching);
    ASSERT_TRUE(RunUntil({&searcher, &host}, [&] { return searcher.Steam().GetState() == NetSteam::kState_Idle; }));
    EXPECT_EQ(searcher.Steam().GetLobbyCount(), c.found);
    // With nothing found there is no index 0 to join.
    if (c.found == 0) continue;
    searcher.Use();
    searcher.Steam().JoinLobby(0);
    ASSERT_TRUE(RunUntil({&searcher, &host}, [&] { return searcher.Steam().IsInLobby(); }));
    EXPECT_EQ(searcher.Steam().GetLobbyID(), host.Steam().GetLobbyID());
    // A member reads the owner's settings.
    EXPECT_EQ(searcher.Steam().GetSchemeMode(), NetSteam::kScheme_Intermediate);
    EXPECT_FALSE(searcher.Steam().IsThisMyLobby());
    EXPECT_TRUE(searcher.Steam().IsStarterPresent());
    // Leaving frees the slot, so the next case searches for a lobby that holds only its host.
    searcher.Steam().LeaveLobby();
  }
}

TEST_F(NetSteamLobbyTest, AJoinerOfAnotherVersionEndsIdleWithError1OutOfTheLobby) {
  // A bare client and not a service, so the lobby carries only the keys written here, and its
  // version can differ from the 456 that the service publishes.
  auto scripted = steamtest::Client(*hub, "carol");
  // The recorder must exist before CreateLobby, or the entry callback that carries the lobby's id
  // could be missed.
  steamtest::Recorder entered(*scripted, {LobbyEnter_t::k_iCallback});
  scripted->CreateLobby(k_ELobbyTypePublic, 4);
  ASSERT_TRUE(steamtest::PumpUntil({scripted.get()}, [&] { return !entered.All<LobbyEnter_t>().empty(); }));
  const uint64_t lobby = entered.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  ASSERT_TRUE(scripted->SetLobbyData(lobby, "GameVersion", "455"));

  Peer joiner(*hub, "bob");
  joiner.Use();
  // The lobby is put straight into the found list, because a real search filters on "GameVersion"
  // and would not return it.
  joiner.Steam().ForceLobbyFound(lobby);
  joiner.Steam().JoinLobby(0);
  EXPECT_TRUE(joiner.Steam().IsWaitingToEnterLobby());
  ASSERT_TRUE(
      RunUntil({&joiner}, [&] { return joiner.Steam().GetState() == NetSteam::kState_Idle; }, {scripted.get()}));
  EXPECT_EQ(joiner.Steam().GetLastError(), NetSteam::kError_MismatchedVersions);
  // Reading the error clears it: the first call gives the mismatch, the second none.
  EXPECT_EQ(joiner.Steam().GetLastError(), NetSteam::kError_None);
  EXPECT_FALSE(joiner.Steam().IsInLobby());
  // The creator must be alone again on the hub, so the joiner has left there and not merely gone
  // idle locally.
  EXPECT_TRUE(steamtest::PumpUntil({scripted.get()}, [&] { return scripted->GetNumLobbyMembers(lobby) == 1; }));
}

TEST_F(NetSteamLobbyTest, AWaitToEnterWithNoAnswerEndsAfterExactly100000Ms) {
  Peer host(*hub, "alice");
  Host(host);
  Peer joiner(*hub, "bob");
  joiner.Use();
  joiner.Steam().ForceLobbyFound(host.Steam().GetLobbyID());
  // The clock is set before JoinLobby because the wait is measured from the join: 104999 is still
  // waiting, 105000 ends it.
  Clock() = 5000;
  joiner.Steam().JoinLobby(0);
  // The hub's answer is never run: only the service ticks.
  Clock() = 5000 + 99999;
  // Tick is called directly because RunFrames would also deliver the hub's answer and end the wait
  // by entering.
  joiner.Steam().Tick(Clock());
  EXPECT_EQ(joiner.Steam().GetState(), NetSteam::kState_WaitingToEnter);
  Clock() = 5000 + 100000;
  joiner.Steam().Tick(Clock());
  EXPECT_EQ(joiner.Steam().GetState(), NetSteam::kState_Idle);
  // Running out of time is silent: the service goes idle without setting an error.
  EXPECT_EQ(joiner.Steam().GetLastError(), NetSteam::kError_None);
}

TEST_F(NetSteamLobbyTest, JoiningByIndexTakesTheForcedLobbyOnlyAtIndex0) {
  Peer host(*hub, "alice");
  Host(host);
  Peer joiner(*hub, "bob");
  joiner.Use();
  joiner.Steam().ForceLobbyFound(host.Steam().GetLobbyID());
  EXPECT_EQ(joiner.Steam().GetLobbyCount(), 1u);
  // The forced lobby is the only entry, so index 1 is past the end and the call leaves the service
  // idle.
  joiner.Steam().JoinLobby(1);
  EXPECT_EQ(joiner.Steam().GetState(), NetSteam::kState_Idle);
  joiner.Steam().JoinLobby(0);
  EXPECT_EQ(joiner.Steam().GetState(), NetSteam::kState_WaitingToEnter);
  ASSERT_TRUE(RunUntil({&joiner, &host}, [&] { return joiner.Steam().IsInLobby(); }));
  EXPECT_EQ(joiner.Steam().GetLobbyMemberCount(), 2);
  EXPECT_EQ(joiner.Steam().GetLobbyPlayerID(0), host.Id());
  // With two members, indices 0 and 1 are filled; index 2 gives kNoId.
  EXPECT_EQ(joiner.Steam().GetLobbyPlayerID(2), NetSteam::kNoId);
}

TEST_F(NetSteamLobbyTest, WithoutSteamNothingStartsAndTheErrorSaysSo) {
  Peer host(*hub, "alice");
  g_bSteamEnabled = false;
  host.Steam().StartLobby(false);
  host.Steam().FindLobby();
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_Idle);
  EXPECT_EQ(host.Steam().GetLastError(), NetSteam::kError_SteamDisabled);
  EXPECT_STREQ(host.Steam().GetLocalPlayerName(), "STEAM ERROR");
  // Steam is enabled again first, so that only the modified-files flag can stop the next
  // StartLobby.
  g_bSteamEnabled = true;
  // Modified data files keep the service out of lobbies.
  g_bFilesHaveBeenModified = true;
  host.Steam().StartLobby(false);
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_Idle);
  // The flag is a global that outlives this test, so it is cleared here.
  g_bFilesHaveBeenModified = false;
}

TEST_F(NetSteamLobbyTest, ASecondLobbyEntryWhileNotWaitingIsLeft) {
  Peer host(*hub, "alice");
  Host(host);
  auto scripted = steamtest::Client(*hub, "carol");
  steamtest::Recorder entered(*scripted, {LobbyEnter_t::k_iCallback});
  scripted->CreateLobby(k_ELobbyTypePublic, 4);
  ASSERT_TRUE(steamtest::PumpUntil({scripted.get()}, [&] { return !entered.All<LobbyEnter_t>().empty(); }));
  const uint64_t other = entered.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  // An entry the service did not ask for: it leaves that lobby and stays.
  host.Use();
  // The join goes through the Context, behind the service's back, so the entry arrives while the
  // service is already in its own lobby.
  host.Context().JoinLobby(other);
  RunFrames({&host}, 6, {scripted.get()});
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_InLobby);
  EXPECT_NE(host.Steam().GetLobbyID(), other);
  EXPECT_TRUE(steamtest::PumpUntil({scripted.get()}, [&] { return scripted->GetNumLobbyMembers(other) == 1; }));
}

TEST_F(NetSteamLobbyTest, ARankedSearchSendsItsFiltersInOrder) {
  Peer searcher(*hub, "bob");
  // Each setting has its own value, so a filter that took the wrong one would show up in the
  // comparison.
  searcher.Steam().SetSchemeMode(NetSteam::kScheme_Pro);
  searcher.Steam().SetGameMode(NetSteam::kMode_Fort);
  searcher.Steam().SetGameStyle(NetSteam::kStyle_Ranked);
  searcher.Steam().SetRankIntValue(1);
  searcher.Steam().SetMaxPlayers(3);
  g_eDistanceFilter = 2;
  searcher.Steam().FindLobby();
  // Read just after the search so that it lies close to the time the filter was built from; the
  // filter asks for lobbies updated within the last 1800 seconds.
  const uint32_t now = searcher.Context().GetServerRealTime();
  using F = RecordingLink::Filter;
  const std::vector<F>& got = searcher.m_pLink->m_filters;
  // For rank 1 the near filters carry 1, 0, 3, 0, 5, 0: the repeated 0 is sent each time and no
  // value falls below 0. Their order matters as much as their values.
  const std::vector<F> expected = {
      {SteamMsg::kFilterNumber, "MaxPlayers", "", 3, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterNumber, "SchemeMode", "", 3, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterNumber, "GameMode", "", 1, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterNumber, "GameStyle", "", 0, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterNumber, "GameVersion", "", 456, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterDistance, "", "", 2, 0},
      {SteamMsg::kFilterString, "GameInProgress", "false", 0, k_ELobbyComparisonEqual},
      {SteamMsg::kFilterNumber, "UpdatedTime", "", (int32_t)(now - 1800), k_ELobbyComparisonEqualToOrGreaterThan},
      {SteamMsg::kFilterNear, "aIntRank", "", 1, 0},
      {SteamMsg::kFilterNear, "aIntRank", "", 0, 0},
      {SteamMsg::kFilterNear, "aIntRank", "", 3, 0},
      {SteamMsg::kFilterNear, "aIntRank", "", 0, 0},
      {SteamMsg::kFilterNear, "aIntRank", "", 5, 0},
      {SteamMsg::kFilterSlots, "", "", 1, 0},
  };
  // This must stop the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, expected[i].kind);
    EXPECT_EQ(got[i].key, expected[i].key);
    EXPECT_EQ(got[i].text, expected[i].text);
    // The clock may have moved on between the search and the reading of now, so only this value
    // gets a tolerance.
    if (expected[i].key == "UpdatedTime")
      EXPECT_NEAR(got[i].value, expected[i].value, 2);
    else
      EXPECT_EQ(got[i].value, expected[i].value);
    EXPECT_EQ(got[i].cmp, expected[i].cmp);
  }
  // The distance filter is a global, so the 2 set above must not reach later tests.
  g_eDistanceFilter = 3;
}

TEST_F(NetSteamLobbyTest, HostingFromASearchAbandonsItAndItsLateResult) {
  // A lobby the search would find.
  Peer other(*hub, "carol");
  // Style and size match the search below, so an empty list at the end means the result was
  // dropped and not that nothing matched.
  other.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  Host(other);
  Peer host(*hub, "alice");
  host.Steam().SetGameStyle(NetSteam::kStyle_JustForFun);
  host.Steam().SetMaxPlayers(4);
  host.Steam().FindLobby();
  // Without the from-search flag nothing happens during a search.
  host.Steam().StartLobby(false);
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_Searching);
  host.Steam().StartLobby(true);
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_Creating);
  // Creating counts as waiting to enter as well, so callers see one continuous wait until the
  // lobby is entered.
  EXPECT_TRUE(host.Steam().IsWaitingToEnterLobby());
  ASSERT_TRUE(RunUntil({&host, &other}, [&] { return host.Steam().IsInLobby(); }));
  // Carol's lobby matched the search, yet its late result must not fill the list once hosting has
  // begun.
  EXPECT_EQ(host.Steam().GetLobbyCount(), 0u);
  EXPECT_TRUE(host.Steam().IsThisMyLobby());
}

TEST_F(NetSteamLobbyTest, LeavingWhileCreatingKeepsTheStateAndEntersAsAMember) {
  Peer host(*hub, "alice");
  host.Steam().SetMaxPlayers(4);
  host.Steam().StartLobby(false);
  host.Steam().LeaveLobby();
  // A creation already under way is not cancelled. LeaveLobby only gives up the ownership, which
  // decides how the entry is treated when it arrives.
  EXPECT_EQ(host.Steam().GetState(), NetSteam::kState_Creating);
  EXPECT_FALSE(host.Steam().IsThisMyLobby());
  // Entered as by a member: the new lobby names no version, so it is left.
  ASSERT_TRUE(RunUntil({&host}, [&] { return host.Steam().GetState() == NetSteam::kState_Idle; }));
  EXPECT_EQ(host.Steam().GetLastError(), NetSteam::kError_MismatchedVersions);
}
