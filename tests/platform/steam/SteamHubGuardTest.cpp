// The hub's guards against what clients send: one connection per user name,
// a place for each signed-in user up to the hub's limit, nothing before
// signing in, and a malformed message drops its connection (never the hub,
// never the other clients).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "SteamTestSupport.h"
#include "steam/SteamId.h"

using namespace steamtest;

namespace {

class SteamHubGuardTest : public ::testing::Test, public HubFixture {};

}  // namespace

TEST_F(SteamHubGuardTest, OneConnectionPerUserName) {
  auto a = Client(*hub, "alice");
  ASSERT_TRUE(a);
  EXPECT_FALSE(Client(*hub, "alice"));
  // The first connection is unharmed; after it goes the name is free.
  Pump({a.get()});
  EXPECT_TRUE(a->IsConnected());
  const uint64_t id = a->GetSteamID();
  a.reset();
  auto again = Client(*hub, "alice");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetSteamID(), id);  // users are kept by name
  EXPECT_TRUE(SteamId::IsUser(id));
  EXPECT_FALSE(Client(*hub, ""));
  EXPECT_FALSE(Client(*hub, std::string(SteamLimits::kMaxName + 1, 'n').c_str()));
}

TEST_F(SteamHubGuardTest, ASignInPastEveryPlaceIsRefusedAndAPlaceLeftIsTakenAgain) {
  std::vector<std::unique_ptr<SteamContext>> in;
  for (size_t i = 0; i < SteamHub::kMaxOnline; ++i) {
    in.push_back(Client(*hub, ("player" + std::to_string(i)).c_str()));
    ASSERT_TRUE(in.back()) << i;
  }
  EXPECT_FALSE(Client(*hub, "onetoomany"));
  // Those signed in are unharmed; one that goes leaves its place.
  Pump({in.front().get(), in.back().get()});
  EXPECT_TRUE(in.front()->IsConnected());
  EXPECT_TRUE(in.back()->IsConnected());
  in.pop_back();
  EXPECT_TRUE(Client(*hub, "onetoomany"));
}

TEST_F(SteamHubGuardTest, MalformedMessagesDropTheirConnection) {
  auto a = Client(*hub, "alice");
  struct Case {
    const char* name;
    std::vector<uint8_t> message;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"unknown type", {200, 1, 2, 3}},
      {"truncated",
       [] {
         auto m = SteamWireWriter(SteamMsg::kJoinLobby).U64(1).Take();
         m.push_back(0);
         return m;
       }()},
      {"trailing bytes",
       [] {
         auto m = SteamWireWriter(SteamMsg::kLeaveLobby).U64(1).Take();
         m.push_back(0);
         return m;
       }()},
      {"chat over 4 KiB",
       SteamWireWriter(SteamMsg::kSendChat).U64(1).Bytes(std::string(4097, 'x').data(), 4097).Take()},
      {"length past the end", SteamWireWriter(SteamMsg::kSendChat).U64(1).U32(1000).U8(1).Take()},
      {"second hello", SteamWireWriter(SteamMsg::kHello).Str("again").Take()},
      {"zero in a key", SteamWireWriter(SteamMsg::kSetLobbyData).U64(1).Bytes("a\0b", 3).Str("v").Take()},
      {"filter count lies", SteamWireWriter(SteamMsg::kRequestLobbyList).U64(1).U32(1000000).Take()},
      {"bad filter kind",
       SteamWireWriter(SteamMsg::kRequestLobbyList).U64(1).U32(1).U8(9).Str("k").Str("").I32(0).I32(0).Take()},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RawClient raw(*hub, ("raw" + std::to_string(n++)).c_str());
    ASSERT_TRUE(raw.IsOpen());
    raw.Send(std::vector<uint8_t>(k.message));
    raw.Types();
    EXPECT_FALSE(raw.IsOpen());
  }
  EXPECT_EQ(hub->GetDroppedCount(), cases.size());
  // A message before signing in drops too.
  SteamLocalLink link(*hub);
  link.Send(SteamWireWriter(SteamMsg::kLeaveLobby).U64(1).Take());
  EXPECT_FALSE(link.IsOpen());
  // The hub goes on serving the others.
  Pump({a.get()});
  EXPECT_TRUE(a->IsConnected());
  Recorder heard(*a, {LobbyCreated_t::k_iCallback});
  a->CreateLobby(k_ELobbyTypePublic, 2);
  EXPECT_TRUE(PumpUntil({a.get()}, [&] { return !heard.Ids().empty(); }));
}

TEST_F(SteamHubGuardTest, TheClockComesFromTheHub) {
  auto a = Client(*hub, "alice");
  hub->SetServerTime(1234567890);
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->GetServerRealTime() >= 1234567890; }));
  EXPECT_LE(a->GetServerRealTime(), 1234567890u + 5);
  // Clients may not move the clock unless the hub allows it.
  EXPECT_TRUE(a->SendSetClock(2000000000));
  Pump({a.get()});
  EXPECT_LT(a->GetServerRealTime(), 2000000000u);
  hub->AllowClientClock(true);
  EXPECT_TRUE(a->SendSetClock(2000000000));
  EXPECT_TRUE(PumpUntil({a.get()}, [&] { return a->GetServerRealTime() >= 2000000000u; }));
}

TEST_F(SteamHubGuardTest, FriendsNamesGamesAndAvatars) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->GetFriendCount(k_EFriendFlagImmediate) == 1; }));
  const uint64_t bId = a->GetFriendByIndex(0, k_EFriendFlagImmediate);
  EXPECT_EQ(bId, b->GetSteamID());
  EXPECT_STREQ(a->GetFriendPersonaName(bId), "bob");
  EXPECT_STREQ(a->GetPersonaName(), "alice");
  EXPECT_EQ(a->GetFriendPersonaState(bId), k_EPersonaStateOnline);
  // The lobby B plays in shows in its game.
  Recorder heard(*b, {LobbyEnter_t::k_iCallback});
  b->CreateLobby(k_ELobbyTypePublic, 4);
  ASSERT_TRUE(PumpUntil({b.get()}, [&] { return !heard.Ids().empty(); }));
  const uint64_t lobby = heard.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  FriendGameInfo_t game{};
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->GetFriendGamePlayed(bId, &game) && game.m_steamIDLobby == lobby; }));
  EXPECT_EQ(game.m_gameID & 0xFFFFFF, a->GetAppID());
  // Avatars: 64 x 64, the same for the same user, different between users.
  const int ha = a->GetMediumFriendAvatar(a->GetSteamID());
  const int hb = a->GetMediumFriendAvatar(bId);
  ASSERT_NE(ha, 0);
  ASSERT_NE(hb, 0);
  uint32_t w = 0, h = 0;
  ASSERT_TRUE(a->GetImageSize(hb, &w, &h));
  EXPECT_EQ(w, 64u);
  EXPECT_EQ(h, 64u);
  std::vector<uint8_t> pa(64 * 64 * 4), pb(64 * 64 * 4), pb2(64 * 64 * 4);
  ASSERT_TRUE(a->GetImageRGBA(ha, pa.data(), (int)pa.size()));
  ASSERT_TRUE(a->GetImageRGBA(hb, pb.data(), (int)pb.size()));
  ASSERT_TRUE(b->GetImageRGBA(b->GetMediumFriendAvatar(bId), pb2.data(), (int)pb2.size()));
  EXPECT_NE(pa, pb);
  EXPECT_EQ(pb, pb2);
  EXPECT_FALSE(a->GetImageRGBA(hb, pb.data(), 100));
  EXPECT_EQ(a->GetMediumFriendAvatar(12345), 0);
  // Going offline shows.
  b.reset();
  EXPECT_TRUE(PumpUntil({a.get()}, [&] { return a->GetFriendPersonaState(bId) == k_EPersonaStateOffline; }));
  EXPECT_FALSE(a->GetFriendGamePlayed(bId, &game));
}

TEST_F(SteamHubGuardTest, ListedFriendshipsLimitTheFriendList) {
  auto a = Client(*hub, "alice");
  auto b = Client(*hub, "bob");
  auto c = Client(*hub, "carol");
  store->AddFriendship(SteamId::Account(a->GetSteamID()), SteamId::Account(b->GetSteamID()));
  // A friends-only lobby of A lets B in but not C.
  Recorder heard(*a, {LobbyEnter_t::k_iCallback});
  a->CreateLobby(k_ELobbyTypeFriendsOnly, 4);
  ASSERT_TRUE(PumpUntil({a.get()}, [&] { return !heard.Ids().empty(); }));
  const uint64_t lobby = heard.All<LobbyEnter_t>()[0].m_ulSteamIDLobby;
  Recorder bHeard(*b, {LobbyEnter_t::k_iCallback});
  Recorder cHeard(*c, {LobbyEnter_t::k_iCallback});
  b->JoinLobby(lobby);
  c->JoinLobby(lobby);
  ASSERT_TRUE(PumpUntil({b.get(), c.get()}, [&] { return !bHeard.Ids().empty() && !cHeard.Ids().empty(); }));
  EXPECT_EQ(bHeard.All<LobbyEnter_t>()[0].m_EChatRoomEnterResponse, (uint32_t)k_EChatRoomEnterResponseSuccess);
  EXPECT_EQ(cHeard.All<LobbyEnter_t>()[0].m_EChatRoomEnterResponse, (uint32_t)k_EChatRoomEnterResponseNotAllowed);
  // A client signing in now gets only the listed friends.
  a.reset();
  auto a2 = Client(*hub, "alice");
  Pump({a2.get()});
  EXPECT_EQ(a2->GetFriendCount(k_EFriendFlagImmediate), 1);
  EXPECT_TRUE(a2->HasFriend(b->GetSteamID(), k_EFriendFlagImmediate));
  EXPECT_FALSE(a2->HasFriend(c->GetSteamID(), k_EFriendFlagImmediate));
}
