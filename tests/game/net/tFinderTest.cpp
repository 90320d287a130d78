// The match finder over a scripted lobby service: discovering and
// publishing open it (or end it failed), the match's settings reach the
// lobby in order, slot counts mark the match dirty only when they change,
// and a session made from the finder waits for it and keeps its slot
// counts while this machine hosts.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "ScriptedLobby.h"
#include "net/hEvent.h"
#include "net/hFinder.h"
#include "net/hMatch.h"
#include "net/hSession.h"
#include "net/net.h"
#include "net/tEvent.h"
#include "net/tFinder.h"
#include "net/tMatch.h"
#include "net/tMatchIter.h"
#include "net/tPlayerIter.h"
#include "net/tSession.h"
#include "net/tasklist.h"

namespace FinderTests {
namespace {

using net::tTask;
using nettest::kHost;
using nettest::kPeerA;
using nettest::kPeerB;
using nettest::ScriptedLobby;
using Calls = std::vector<std::string>;

// The condition is checked before each update, so one that already holds costs none. With the
// default limit it is checked at most 65 times around 64 updates, the last time after the final
// update.
bool PumpUntil(const std::function<bool()>& condition, int limit = 64) {
  for (int i = 0; i < limit; ++i) {
    if (condition()) return true;
    net::Update();
  }
  return condition();
}

// The text is taken by its length, so it need not end in a zero byte.
std::string Trail() { return std::string(net::GetTrail(), net::GetTrailSize()); }

class tFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lobby has to be registered before the layer starts, so that no update runs without it.
    g_LobbyService.Register(&m_lobby);
    net::Startup(1);
    // The tests create their tasks only after matron is open. If it never opens, this fatal
    // failure makes the test framework skip the test's body, though the tear-down still runs.
    ASSERT_TRUE(PumpUntil([] { return net::matron.Get()->IsInState(tTask::kState_Open); }));
    m_schema.Init();
    m_schema.AppendSint32("aMaxPlayers");
    m_schema.AppendSint32("aSchemeMode");
    m_schema.AppendSint32("aGameMode");
    m_schema.AppendSint32("aPlayMode");
    m_schema.AppendString("aRank");
    m_schema.AppendSint32("aIntRank");
  }
  // The order matters: both tasks are killed and pumped until dead while the layer still runs,
  // then their handles are dropped, and only then is the layer shut down. Most tests make no
  // session and rely on an empty handle answering that it is dead.
  void TearDown() override {
    m_session.Kill();
    m_finder.Kill();
    EXPECT_TRUE(PumpUntil([&] { return m_session.IsDead() && m_finder.IsDead(); }));
    m_session.Done();
    m_finder.Done();
    net::Shutdown();
    EXPECT_TRUE(PumpUntil([] { return net::matron.IsDead(); }));
    net::Update();
    // A task still listed here was leaked by the test or by the shut-down.
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
    // The lobby is a member of the fixture, so it must be unregistered before the fixture is
    // destroyed.
    g_LobbyService.Register(nullptr);
  }
  // A finder whose match has the settings.
  void MakeFinder(int32_t maxPlayers, int32_t playMode, int32_t openPub = 3, int32_t openPri = 0) {
    m_finder.Init(m_schema);
    // A fatal failure in a helper returns from the helper only, so the calling test goes on with
    // the handle as it is.
    ASSERT_TRUE(m_finder.IsValid());
    // The settings are written through a handle to the finder's own page, so they need no step to
    // hand them back.
    net::hDataPage page = m_finder.GetDataPage();
    page.SetSint32("aMaxPlayers", maxPlayers);
    page.SetSint32("aSchemeMode", 4);
    page.SetSint32("aGameMode", 2);
    page.SetSint32("aPlayMode", playMode);
    page.SetString("aRank", nettest::Text("Pro"));
    page.SetSint32("aIntRank", 9);
    m_finder.SetOpenPubSlots(openPub);
    m_finder.SetOpenPriSlots(openPri);
  }

  // Members are destroyed in reverse order, so the session and finder handles go before the schema
  // and the lobby.
  ScriptedLobby m_lobby;
  net::hDataDesc m_schema;
  net::hFinder m_finder;
  net::hSession m_session;
};

TEST_F(tFinderTest, DiscoverCopiesTheSettingsAndOpensOnceTheSearchHasEnded) {
  m_lobby.m_bInLobby = false;
  MakeFinder(6, 1);
  m_finder.Discover();
  EXPECT_TRUE(m_finder.IsBusy());
  // While the scripted search has no result, updates leave the finder busy.
  for (int i = 0; i < 4; ++i) net::Update();
  EXPECT_TRUE(m_finder.IsBusy());
  // The 6 players go out as 3 in play mode 1, and play mode 2 below halves them as well, while
  // play mode 0 sends its 4 unchanged. The search must come last, after every setting it depends
  // on.
  EXPECT_EQ(m_lobby.m_calls, Calls({"max 3", "scheme 4", "mode 2", "style 1", "rank Pro", "intrank 9", "find"}));
  // A search that finds nothing still opens the finder.
  m_lobby.m_bNoLobbies = true;
  ASSERT_TRUE(PumpUntil([&] { return !m_finder.IsBusy(); }));
  EXPECT_TRUE(m_finder.Get()->IsInState(tTask::kState_Open));
  net::tMatchIter it;
  it.Init(m_finder);
  EXPECT_TRUE(it.Null());
}

TEST_F(tFinderTest, ASearchWhoseCriteriaLackTheRankTextsSendsThemUnset) {
  // Search criteria carry neither the rank text nor its number.
  net::hDataDesc criteria;
  criteria.Init();
  // The criteria also lack aMaxPlayers. Discovery must cope with each missing column: the two
  // numbers go out as 0 and the rank as empty text.
  for (const char* pName : {"aGameMode", "aPlayMode", "aSchemeMode"}) criteria.AppendSint32(pName);
  m_lobby.m_bInLobby = false;
  m_finder.Init(1, criteria, m_schema);
  ASSERT_TRUE(m_finder.IsValid());
  net::hDataPage page = m_finder.GetDataPage();
  page.SetSint32("aGameMode", 1);
  page.SetSint32("aPlayMode", 1);
  page.SetSint32("aSchemeMode", 5);
  m_finder.Discover();
  for (int i = 0; i < 4; ++i) net::Update();
  EXPECT_EQ(m_lobby.m_calls, Calls({"max 0", "scheme 5", "mode 1", "style 1", "rank ", "intrank 0", "find"}));
  m_lobby.m_bNoLobbies = true;
  ASSERT_TRUE(PumpUntil([&] { return !m_finder.IsBusy(); }));
  EXPECT_TRUE(m_finder.Get()->IsInState(tTask::kState_Open));
}

TEST_F(tFinderTest, DeliveredMatchesAreListedOnceInOrder) {
  MakeFinder(4, 1);
  net::hMatch first(net::tMatch::Create(m_schema.Get()));
  net::hMatch second(net::tMatch::Create(m_schema.Get()));
  ASSERT_TRUE(first.IsValid() && second.IsValid());
  // The matches are delivered by hand, without a search. The repeated first match and the null one
  // must leave the list as it was, so two entries remain in order of arrival.
  m_finder.Get()->DeliverFound(first.Get());
  m_finder.Get()->DeliverFound(second.Get());
  m_finder.Get()->DeliverFound(first.Get());
  m_finder.Get()->DeliverFound(nullptr);
  std::vector<net::tMatch*> listed;
  net::tMatchIter it;
  for (it.Init(m_finder); !it.Null(); it.Next()) listed.push_back(it.Match().Get());
  EXPECT_EQ(listed, (std::vector<net::tMatch*>{first.Get(), second.Get()}));
}

TEST_F(tFinderTest, AFinderOfAMatchInvitationOpensWithoutASearch) {
  net::hEvent invitation(net::tEvent::Create(net::tEvent::kCode_Minvite, nettest::Text("ann").Get(), nullptr));
  m_finder.Init(invitation, m_schema);
  ASSERT_TRUE(m_finder.IsValid());
  // A finder made from an invitation has no page, so there are no settings to write or to send.
  EXPECT_FALSE(m_finder.GetDataPage().IsValid());
  m_finder.Discover();
  EXPECT_TRUE(m_finder.IsBusy());
  ASSERT_TRUE(PumpUntil([&] { return !m_finder.IsBusy(); }));
  EXPECT_TRUE(m_finder.Get()->IsInState(tTask::kState_Open));
  // The finder still needs updates to open, but it makes no call to the lobby on the way.
  EXPECT_TRUE(m_lobby.m_calls.empty());
  // Without an event there is no finder.
  m_finder.Init(net::hEvent(), m_schema);
  // The handle held a finder until now. A failed Init leaves it empty and does not keep the old
  // one.
  EXPECT_FALSE(m_finder.IsValid());
}

TEST_F(tFinderTest, APrivateMatchTakesTheChosenLobbyWithoutASearch) {
  MakeFinder(6, 2, 1, 2);
  m_finder.Discover();
  ASSERT_TRUE(PumpUntil([&] { return !m_finder.IsBusy(); }));
  EXPECT_TRUE(m_finder.Get()->IsInState(tTask::kState_Open));
  // The settings go out as for a search, but the last call forces a lobby where a search would
  // have been started.
  EXPECT_EQ(m_lobby.m_calls, Calls({"max 3", "scheme 4", "mode 2", "style 2", "rank Pro", "intrank 9", "force 77"}));
}

TEST_F(tFinderTest, PublishOpensWhenTheLobbyIsCreatedAndEnteredAndFailsOtherwise) {
  struct Case {
    int32_t created, entered;
    bool bOpens;
  };
  // Only a lobby that is both created and entered, shown by 2 in both fields, opens the finder.
  // The second case is created but not entered, and the third is not created.
  for (const Case& c : {Case{2, 2, true}, Case{2, 0, false}, Case{3, 1, false}}) {
    nettest::Spooled().clear();
    m_lobby.m_calls.clear();
    MakeFinder(4, 0);
    m_finder.Publish();
    // The field turns 1 once creation has been asked for. The outcome is scripted only after that,
    // so it answers a request that has really been made.
    ASSERT_TRUE(PumpUntil([&] { return m_lobby.m_created == 1; }));
    EXPECT_EQ(m_lobby.m_calls.front(), "max 4");
    EXPECT_EQ(m_lobby.m_calls.back(), "create");
    // With creation still pending, another update must not settle the finder either way.
    net::Update();
    EXPECT_TRUE(m_finder.IsBusy());
    m_lobby.m_created = c.created;
    m_lobby.m_entered = c.entered;
    ASSERT_TRUE(PumpUntil([&] { return !m_finder.IsBusy(); })) << c.created << c.entered;
    if (c.bOpens) {
      EXPECT_TRUE(m_finder.Get()->IsInState(tTask::kState_Open));
    } else {
      EXPECT_TRUE(m_finder.IsDead());
      EXPECT_EQ(m_finder.GetResult(), net::kResult_Failed);
      EXPECT_NE(Trail().find("Lobby creation failed\n"), std::string::npos);
    }
    // In the failed cases the finder is dead already and the kill changes nothing. The open one
    // has to wind down before the next round reuses the handle.
    m_finder.Kill();
    ASSERT_TRUE(PumpUntil([&] { return m_finder.IsDead(); }));
  }
}

TEST_F(tFinderTest, SlotCountsMarkTheMatchDirtyOnlyWhenTheyChange) {
  MakeFinder(4, 0, 3, 1);
  net::tFinder* pFinder = m_finder.Get();
  pFinder->Update();
  const bool bDirty = pFinder->IsDirty();
  EXPECT_TRUE(bDirty);
  net::hFinder other;
  other.Init(m_schema);
  // A new finder already has no open slots, so setting 0 is no change and leaves it clean.
  other.SetOpenPubSlots(0);
  other.SetOpenPriSlots(0);
  EXPECT_FALSE(other.Get()->IsDirty());
  other.SetOpenPriSlots(2);
  EXPECT_TRUE(other.Get()->IsDirty());
  // The total adds both kinds of slot: 0 public and 2 private.
  EXPECT_EQ(net::hMatch(other.Get()->GetSetup()).GetOpenSlots(), 2);
  // A finder that never left the closed step ends at once.
  other.Kill();
  // No update runs after the kill, so a closed finder must die within the call itself, and with
  // result 0.
  EXPECT_TRUE(other.IsDead());
  EXPECT_EQ(other.GetResult(), 0);
}

TEST_F(tFinderTest, ARequestWhileWorkingIsAnInvalidAction) {
  MakeFinder(4, 0);
  m_finder.Publish();
  // One update gets the publishing under way, so the next request meets a finder at work. It
  // neither queues nor replaces the publishing but ends the finder.
  net::Update();
  m_finder.Discover();
  ASSERT_TRUE(PumpUntil([&] { return m_finder.IsDead(); }));
  EXPECT_EQ(m_finder.GetResult(), net::kResult_InvalidAction);
  EXPECT_NE(Trail().find("invalid action\n"), std::string::npos);
}

TEST_F(tFinderTest, TheHostsSessionKeepsTheFindersSlotsAndClosesThemInPlay) {
  m_lobby.m_members = {kHost};
  MakeFinder(3, 0, 2, 0);
  m_finder.Publish();
  // The session may be attached while its finder is still publishing.
  m_session.Init(m_finder, false);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.m_created == 1; }));
  for (int i = 0; i < 4; ++i) net::Update();
  // The session waits for its finder.
  EXPECT_FALSE(m_session.Get()->IsInState(tTask::kState_Open));
  m_lobby.m_created = 2;
  m_lobby.m_entered = 2;
  ASSERT_TRUE(PumpUntil([&] { return m_session.Get()->IsInState(tTask::kState_Open); }));
  net::tMatch* pMatch = m_finder.Get()->GetSetup();
  // Public capacity: the two open slots and the host.
  EXPECT_EQ(pMatch->GetUsedPubSlots(), 1);
  // One used and two open slots make a capacity of 3, which stays fixed while players come and go.
  EXPECT_EQ(pMatch->GetOpenPubSlots(), 2);
  m_lobby.m_members = {kHost, kPeerA, kPeerB};
  ASSERT_TRUE(PumpUntil([&] { return pMatch->GetUsedPubSlots() == 3; }));
  EXPECT_EQ(pMatch->GetOpenPubSlots(), 0);
  // A newcomer past the capacity is refused.
  m_lobby.m_members = {kHost, kPeerA, kPeerB, 0x0110000000000009ull};
  // The updates give the session time to notice the fourth member, so a count of 3 means it was
  // refused, not that it was still unseen.
  for (int i = 0; i < 6; ++i) net::Update();
  net::tPlayerIter it;
  int players = 0;
  for (it.Init(m_session); !it.Null(); it.Next()) ++players;
  EXPECT_EQ(players, 3);
  EXPECT_EQ(pMatch->GetUsedPubSlots(), 3);
  m_lobby.m_members = {kHost, kPeerA};
  ASSERT_TRUE(PumpUntil([&] { return pMatch->GetUsedPubSlots() == 2; }));
  // A player who leaves opens the slot again: 3 - 2 = 1.
  EXPECT_EQ(pMatch->GetOpenPubSlots(), 1);
  m_session.EnterPlay();
  EXPECT_EQ(m_finder.Get()->GetSetup()->GetOpenSlots(), 0);
  // Only two players remain, yet three slots count as used, because entering play closes the open
  // one by counting it as taken.
  EXPECT_EQ(net::hMatch(pMatch).GetUsedSlots(), 3);
}

TEST_F(tFinderTest, AFinderThatFailsEndsItsSessionWithItsResult) {
  MakeFinder(3, 0);
  m_finder.Publish();
  m_session.Init(m_finder, false);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.m_created == 1; }));
  // The lobby fails while the session is still waiting, so the session must end without ever
  // having opened.
  m_lobby.m_created = 3;
  ASSERT_TRUE(PumpUntil([&] { return m_session.IsDead(); }));
  EXPECT_EQ(m_session.GetResult(), net::kResult_Failed);
}

}  // namespace
}  // namespace FinderTests
