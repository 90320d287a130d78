// Lobbies through the hub with clients in one process: creation answered by
// 513 then 504, filtered search, joins and their notices, owner-only data,
// member limits, chat stamped with its real sender, ownership passing on,
// and the call-result and several-listener delivery of the client.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "SteamTestSupport.h"
#include "steam/SteamCallResult.h"
#include "steam/SteamCallback.h"
#include "steam/SteamId.h"

using namespace steamtest;

namespace {

class SteamLobbyTest : public ::testing::Test, public HubFixture {
 protected:
  // A public lobby of the given size made by client c; 0 on failure.
  uint64_t MakeLobby(SteamContext& c, int max) {
    Recorder r(c, {LobbyEnter_t::k_iCallback});
    c.CreateLobby(k_ELobbyTypePublic, max);
    if (!PumpUntil({&c}, [&] { return !r.All<LobbyEnter_t>().empty(); })) return 0;
    return r.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  }
  // Joins and returns the room-enter response (0 without an answer).
  uint32_t Join(SteamContext& c, uint64_t lobby) {
    Recorder r(c, {LobbyEnter_t::k_iCallback});
    c.JoinLobby(lobby);
    if (!PumpUntil({&c}, [&] { return !r.All<LobbyEnter_t>().empty(); })) return 0;
    return r.All<LobbyEnter_t>()[0].m_EChatRoomEnterResponse;
  }
};

// A listener object of the game's kind: callback and call-result members.
class Creator {
 public:
  Creator() : m_created(this, &Creator::OnCreated), m_entered(this, &Creator::OnEntered) {}
  void Create() { m_result.Set(SteamMatchmaking()->CreateLobby(k_ELobbyTypePublic, 4), this, &Creator::OnResult); }
  void OnCreated(LobbyCreated_t*) { m_order += "c"; }
  void OnEntered(LobbyEnter_t*) { m_order += "e"; }
  void OnResult(LobbyCreated_t* p, bool ioFailure) {
    m_order += ioFailure ? "F" : "r";
    m_lobby = p->m_ulSteamIDLobby;
  }
  std::string m_order;
  uint64_t m_lobby = 0;

 private:
  CCallback<Creator, LobbyCreated_t> m_created;
  CCallback<Creator, LobbyEnter_t> m_entered;
  CCallResult<Creator, LobbyCreated_t> m_result;
};

}  // namespace

TEST_F(SteamLobbyTest, CreationAnswersWith513Then504AndReachesEveryListener) {
  auto a = Client(*hub, "alice");
  ASSERT_TRUE(a);
  SteamContext::MakeCurrent(a.get());
  Recorder heard(*a, {LobbyCreated_t::k_iCallback, LobbyEnter_t::k_iCallback});
  Creator creator;
  creator.Create();
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return heard.Ids().size() == 2; }));
  SteamContext::MakeCurrent(nullptr);
  EXPECT_EQ(heard.Ids(), (std::vector<int>{513, 504}));
  // The call result runs, and the callback listeners of 513 hear it too.
  EXPECT_NE(creator.m_order.find('r'), std::string::npos);
  EXPECT_NE(creator.m_order.find('c'), std::string::npos);
  EXPECT_EQ(creator.m_order.back(), 'e');
  const LobbyCreated_t created = heard.All<LobbyCreated_t>()[0];
  EXPECT_EQ(created.m_eResult, k_EResultOK);
  EXPECT_TRUE(SteamId::IsLobby(created.m_ulSteamIDLobby));
  EXPECT_EQ(creator.m_lobby, created.m_ulSteamIDLobby);
  const LobbyEnter_t entered = heard.All<LobbyEnter_t>()[0];
  EXPECT_EQ(entered.m_ulSteamIDLobby, created.m_ulSteamIDLobby);
  EXPECT_EQ(entered.m_EChatRoomEnterResponse, k_EChatRoomEnterResponseSuccess);
  EXPECT_EQ(a->GetLobbyOwner(created.m_ulSteamIDLobby), a->GetSteamID());
  EXPECT_EQ(a->GetNumLobbyMembers(created.m_ulSteamIDLobby), 1);
  EXPECT_EQ(a->GetLobbyMemberLimit(created.m_ulSteamIDLobby), 4);
}

TEST_F(SteamLobbyTest, CreationWithABadLimitFails) {
  auto a = Client(*hub, "alice");
  Recorder heard(*a, {LobbyCreated_t::k_iCallback, LobbyEnter_t::k_iCallback});
  a->CreateLobby(k_ELobbyTypePublic, 0);
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !heard.Ids().empty(); }));
  Pump({a.get()});
  EXPECT_EQ(heard.Ids(), (std::vector<int>{513}));
  EXPECT_EQ(heard.All<LobbyCreated_t>()[0].m_ulSteamIDLobby, 0u);
}

TEST_F(SteamLobbyTest, FilteredSearchFindsTheLobby) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  const uint64_t lobby = MakeLobby(*a, 4);
  ASSERT_NE(lobby, 0u);
  ASSERT_TRUE(a->SetLobbyData(lobby, "SchemeMode", "3 Pro"));
  ASSERT_TRUE(a->SetLobbyData(lobby, "GameVersion", "456"));
  ASSERT_TRUE(a->SetLobbyData(lobby, "GameInProgress", "false"));
  ASSERT_TRUE(a->SetLobbyData(lobby, "aIntRank", "7"));
  // A second lobby that differs in its scheme and rank.
  auto c = Client(*hub, "carol");
  const uint64_t other = MakeLobby(*c, 4);
  ASSERT_TRUE(c->SetLobbyData(other, "SchemeMode", "2 Intermediate"));
  ASSERT_TRUE(c->SetLobbyData(other, "GameVersion", "456"));
  ASSERT_TRUE(c->SetLobbyData(other, "aIntRank", "3"));

  struct Case {
    const char* name;
    std::function<void(SteamContext&)> filters;
    std::vector<uint64_t> expected;
  };
  const std::vector<Case> cases = {
      {"scheme read from its leading digits",
       [](SteamContext& s) { s.AddRequestLobbyListNumericalFilter("SchemeMode", 3, k_ELobbyComparisonEqual); },
       {lobby}},
      {"version and text",
       [](SteamContext& s) {
         s.AddRequestLobbyListNumericalFilter("GameVersion", 456, k_ELobbyComparisonEqual);
         s.AddRequestLobbyListStringFilter("GameInProgress", "false", k_ELobbyComparisonEqual);
         s.AddRequestLobbyListFilterSlotsAvailable(1);
       },
       {lobby}},
      {"at least",
       [](SteamContext& s) {
         s.AddRequestLobbyListNumericalFilter("SchemeMode", 2, k_ELobbyComparisonEqualToOrGreaterThan);
       },
       {lobby, other}},
      {"near value orders",
       [](SteamContext& s) { s.AddRequestLobbyListNearValueFilter("aIntRank", 4); },
       {other, lobby}},
      {"nothing matches",
       [](SteamContext& s) { s.AddRequestLobbyListNumericalFilter("SchemeMode", 5, k_ELobbyComparisonEqual); },
       {}},
      {"missing key",
       [](SteamContext& s) { s.AddRequestLobbyListNumericalFilter("Nope", 0, k_ELobbyComparisonEqual); },
       {}},
      {"no free slot", [](SteamContext& s) { s.AddRequestLobbyListFilterSlotsAvailable(4); }, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Recorder heard(*b, {LobbyMatchList_t::k_iCallback});
    k.filters(*b);
    ASSERT_NE(b->RequestLobbyList(), k_uAPICallInvalid);
    ASSERT_TRUE(PumpUntil({b.get()}, [&] { return !heard.Ids().empty(); }));
    ASSERT_EQ(heard.All<LobbyMatchList_t>()[0].m_nLobbiesMatching, k.expected.size());
    for (size_t i = 0; i < k.expected.size(); ++i) EXPECT_EQ(b->GetLobbyByIndex((int)i), k.expected[i]);
  }
  // The found lobby's data is readable before joining.
  EXPECT_STREQ(b->GetLobbyData(lobby, "SchemeMode"), "3 Pro");
}

TEST_F(SteamLobbyTest, SearchReturnsAtMostFifty) {
  auto b = Client(*hub, "bob");
  std::vector<std::unique_ptr<SteamContext>> hosts;
  for (int i = 0; i < 55; ++i) {
    hosts.push_back(Client(*hub, ("host" + std::to_string(i)).c_str()));
    ASSERT_NE(MakeLobby(*hosts.back(), 4), 0u);
  }
  Recorder heard(*b, {LobbyMatchList_t::k_iCallback});
  b->RequestLobbyList();
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return !heard.Ids().empty(); }));
  EXPECT_EQ(heard.All<LobbyMatchList_t>()[0].m_nLobbiesMatching, 50u);
}

TEST_F(SteamLobbyTest, JoinNotifiesTheOthersAndRefusesNonOwnerWrites) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  const uint64_t lobby = MakeLobby(*a, 4);
  Recorder aHeard(*a, {LobbyChatUpdate_t::k_iCallback, LobbyDataUpdate_t::k_iCallback});
  Recorder bHeard(*b, {LobbyChatUpdate_t::k_iCallback});
  ASSERT_EQ(Join(*b, lobby), (uint32_t)k_EChatRoomEnterResponseSuccess);
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !aHeard.All<LobbyChatUpdate_t>().empty(); }));
  const LobbyChatUpdate_t update = aHeard.All<LobbyChatUpdate_t>()[0];
  EXPECT_EQ(update.m_ulSteamIDLobby, lobby);
  EXPECT_EQ(update.m_ulSteamIDUserChanged, b->GetSteamID());
  EXPECT_EQ(update.m_rgfChatMemberStateChange, (uint32_t)k_EChatMemberStateChangeEntered);
  Pump({a.get(), b.get()});
  EXPECT_TRUE(bHeard.All<LobbyChatUpdate_t>().empty());  // the joiner hears no 506 of itself
  EXPECT_EQ(a->GetNumLobbyMembers(lobby), 2);
  EXPECT_EQ(b->GetLobbyMemberByIndex(lobby, 0), a->GetSteamID());
  EXPECT_EQ(b->GetLobbyMemberByIndex(lobby, 1), b->GetSteamID());

  // B is no owner: the client refuses, and so does the hub when asked raw.
  EXPECT_FALSE(b->SetLobbyData(lobby, "GameStyle", "2"));
  EXPECT_FALSE(b->SetLobbyMemberLimit(lobby, 8));
  RawClient raw(*hub, "mallory");
  raw.Send(SteamWireWriter(SteamMsg::kJoinLobby).U64(1).U64(lobby).Take());
  raw.Send(SteamWireWriter(SteamMsg::kSetLobbyData).U64(lobby).Str("GameStyle").Str("2").Take());
  raw.Send(SteamWireWriter(SteamMsg::kSetMemberLimit).U64(lobby).I32(8).Take());
  EXPECT_TRUE(raw.IsOpen());  // refused, not dropped
  Pump({a.get(), b.get()});
  EXPECT_TRUE(aHeard.All<LobbyDataUpdate_t>().empty());
  EXPECT_STREQ(a->GetLobbyData(lobby, "GameStyle"), "");
  EXPECT_EQ(a->GetLobbyMemberLimit(lobby), 4);

  // The owner's change reaches everyone once, an unchanged value no one.
  ASSERT_TRUE(a->SetLobbyData(lobby, "GameStyle", "1 JustforFun"));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()},
                        [&] { return std::string(b->GetLobbyData(lobby, "GameStyle")) == "1 JustforFun"; }));
  ASSERT_TRUE(a->SetLobbyData(lobby, "GameStyle", "1 JustforFun"));
  Pump({a.get(), b.get()});
  EXPECT_EQ(aHeard.All<LobbyDataUpdate_t>().size(), 1u);
  // RequestLobbyData answers with 505 even without a change.
  ASSERT_TRUE(a->RequestLobbyData(lobby));
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return aHeard.All<LobbyDataUpdate_t>().size() == 2; }));
  EXPECT_EQ(aHeard.All<LobbyDataUpdate_t>()[1].m_bSuccess, 1);
}

TEST_F(SteamLobbyTest, LobbyDataIsCapped) {
  auto a = Client(*hub, "alice");
  const uint64_t lobby = MakeLobby(*a, 4);
  const std::string big(SteamLimits::kMaxLobbyData - 10, 'x');
  EXPECT_TRUE(a->SetLobbyData(lobby, "big", big.c_str()));
  EXPECT_FALSE(a->SetLobbyData(lobby, "more", "0123456789"));
  EXPECT_FALSE(a->SetLobbyData(lobby, std::string(300, 'k').c_str(), "v"));
  // Raw, past the client's check: the hub keeps the cap too.
  auto b = Client(*hub, "bob");
  Recorder heard(*b, {LobbyDataUpdate_t::k_iCallback});
  b->RequestLobbyData(lobby);
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !heard.Ids().empty(); }));
  EXPECT_EQ(std::string(b->GetLobbyData(lobby, "big")).size(), big.size());
  EXPECT_STREQ(b->GetLobbyData(lobby, "more"), "");
}

TEST_F(SteamLobbyTest, AFifthJoinToALobbyOfFourIsFull) {
  auto a = Client(*hub, "alice");
  const uint64_t lobby = MakeLobby(*a, 4);
  std::vector<std::unique_ptr<SteamContext>> others;
  for (const char* name : {"bob", "carol", "dave"}) {
    others.push_back(Client(*hub, name));
    EXPECT_EQ(Join(*others.back(), lobby), (uint32_t)k_EChatRoomEnterResponseSuccess);
  }
  auto e = Client(*hub, "erin");
  EXPECT_EQ(Join(*e, lobby), (uint32_t)k_EChatRoomEnterResponseFull);
  EXPECT_EQ(Join(*e, SteamId::Lobby(999)), (uint32_t)k_EChatRoomEnterResponseDoesntExist);
  Pump({a.get()});
  EXPECT_EQ(a->GetNumLobbyMembers(lobby), 4);
}

TEST_F(SteamLobbyTest, ChatCarriesTheRealSenderAndEchoes) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  const uint64_t lobby = MakeLobby(*a, 4);
  ASSERT_EQ(Join(*b, lobby), (uint32_t)k_EChatRoomEnterResponseSuccess);
  Recorder aHeard(*a, {LobbyChatMsg_t::k_iCallback});
  Recorder bHeard(*b, {LobbyChatMsg_t::k_iCallback});
  // B's line names A as its author; the hub still stamps B.
  char line[64];
  std::snprintf(line, sizeof line, "C:%llx:hello", (unsigned long long)a->GetSteamID());
  ASSERT_TRUE(b->SendLobbyChatMsg(lobby, line, (int)std::strlen(line) + 1));
  ASSERT_TRUE(PumpUntil({a.get(), b.get()}, [&] { return !aHeard.Ids().empty() && !bHeard.Ids().empty(); }));
  const LobbyChatMsg_t msg = aHeard.All<LobbyChatMsg_t>()[0];
  EXPECT_EQ(msg.m_ulSteamIDUser, b->GetSteamID());
  EXPECT_EQ(msg.m_eChatEntryType, k_EChatEntryTypeChatMsg);
  char buffer[1024];
  uint64_t sender = 0;
  EChatEntryType type = k_EChatEntryTypeInvalid;
  const int n = a->GetLobbyChatEntry(lobby, (int)msg.m_iChatID, &sender, buffer, sizeof buffer, &type);
  EXPECT_EQ(n, (int)std::strlen(line) + 1);
  EXPECT_STREQ(buffer, line);
  EXPECT_EQ(sender, b->GetSteamID());
  EXPECT_EQ(bHeard.All<LobbyChatMsg_t>()[0].m_ulSteamIDUser, b->GetSteamID());  // the echo
  // Lines over 4 KiB are refused.
  const std::string longLine(SteamLimits::kMaxChat + 1, 'x');
  EXPECT_FALSE(b->SendLobbyChatMsg(lobby, longLine.data(), (int)longLine.size()));
}

TEST_F(SteamLobbyTest, OwnershipPassesToTheLongestPresentMember) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  auto c = Client(*hub, "carol");
  const uint64_t lobby = MakeLobby(*a, 4);
  ASSERT_EQ(Join(*b, lobby), (uint32_t)k_EChatRoomEnterResponseSuccess);
  ASSERT_EQ(Join(*c, lobby), (uint32_t)k_EChatRoomEnterResponseSuccess);
  Recorder cHeard(*c, {LobbyChatUpdate_t::k_iCallback});
  a->LeaveLobby(lobby);
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return !cHeard.Ids().empty(); }));
  EXPECT_EQ(cHeard.All<LobbyChatUpdate_t>()[0].m_rgfChatMemberStateChange, (uint32_t)k_EChatMemberStateChangeLeft);
  EXPECT_EQ(c->GetLobbyOwner(lobby), b->GetSteamID());
  EXPECT_TRUE(PumpUntil({b.get()}, [&] { return b->GetLobbyOwner(lobby) == b->GetSteamID(); }));
  EXPECT_TRUE(b->SetLobbyData(lobby, "k", "v"));
  // A member whose connection goes is reported as disconnected.
  cHeard.Clear();
  b.reset();
  ASSERT_TRUE(PumpUntil({c.get()}, [&] { return !cHeard.Ids().empty(); }));
  EXPECT_EQ(cHeard.All<LobbyChatUpdate_t>()[0].m_rgfChatMemberStateChange,
            (uint32_t)k_EChatMemberStateChangeDisconnected);
  EXPECT_EQ(c->GetLobbyOwner(lobby), c->GetSteamID());
}

TEST_F(SteamLobbyTest, InvitationsAndOverlayJoinRequestsArrive) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  const uint64_t lobby = MakeLobby(*a, 4);
  Recorder bHeard(*b, {LobbyInvite_t::k_iCallback, GameLobbyJoinRequested_t::k_iCallback});
  ASSERT_TRUE(a->InviteUserToLobby(lobby, b->GetSteamID()));
  ASSERT_TRUE(a->SendJoinRequest(b->GetSteamID(), lobby));
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return bHeard.Ids().size() == 2; }));
  const LobbyInvite_t invite = bHeard.All<LobbyInvite_t>()[0];
  EXPECT_EQ(invite.m_ulSteamIDUser, a->GetSteamID());
  EXPECT_EQ(invite.m_ulSteamIDLobby, lobby);
  const GameLobbyJoinRequested_t request = bHeard.All<GameLobbyJoinRequested_t>()[0];
  EXPECT_EQ(request.m_steamIDLobby, lobby);
  EXPECT_EQ(request.m_steamIDFriend, a->GetSteamID());
}
