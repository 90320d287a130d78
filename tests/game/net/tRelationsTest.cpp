// Buddies, blocked players, clans with their members, and the inbox of a
// signed-in gamer: each operation's steps and flags, the lists' revisions
// and iterators, the clan mends (owner change completes, a clan loaded by
// id ends failed, both obey kills) and the inbox's deletion and look-ups.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "CommunityTestSupport.h"
#include "net/hBuddy.h"
#include "net/hClan.h"
#include "net/hCrony.h"
#include "net/hDataDesc.h"
#include "net/hEnemy.h"
#include "net/hEnemyList.h"
#include "net/hEvent.h"
#include "net/hFinder.h"
#include "net/hSession.h"
#include "net/tBuddyIter.h"
#include "net/tBuddyList.h"
#include "net/tClanIter.h"
#include "net/tClanList.h"
#include "net/tCronyIter.h"
#include "net/tEnemyIter.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tEventIter.h"
#include "net/tFinder.h"
#include "net/tGamer.h"
#include "net/tMatch.h"
#include "net/tPlayer.h"
#include "net/tSession.h"

namespace RelationsTests {
namespace {

using net::tTask;
using nettest::CommunityFixture;
using nettest::Text;

class RelationsTest : public CommunityFixture {
 protected:
  void SetUp() override {
    CommunityFixture::SetUp();
    m_gamer = OpenGamer("rex");
    ASSERT_TRUE(m_gamer.IsSignedIn());
  }
  void TearDown() override {
    // The gamer's handle is released first, because the base tear-down shuts the layer down.
    m_gamer.Done();
    CommunityFixture::TearDown();
  }
  // Updates of the gamer alone (it steps its lists, which step their
  // entries), so that step counts are exact.
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) m_gamer.Get()->Update();
  }
  std::vector<std::string> BuddyNames() {
    // Walks the gamer's list in its own order, where a new buddy comes before the older ones.
    std::vector<std::string> names;
    net::tBuddyIter it;
    for (it.Init(m_gamer); !it.Null(); it.Next()) names.push_back(it.Buddy().GetName().GetText());
    return names;
  }
  // A member made as a server's member list would bring it.
  static net::tCrony* AddMember(net::tClan* pClan, const char* pName, net::tCrony::eMembership level, uint64_t id) {
    // The temporary string lives until the end of this statement, so its bare pointer is good for
    // the call. Insert comes before Open, so the member is already in the clan's list when it
    // starts; a later step of the gamer brings it to the open state. No reference is added for the
    // caller, who takes a handle to keep the member.
    net::tCrony* pMember = net::tCrony::Create(Text(pName).Get(), level, net::tCrony::kFlag_Accepted, id, 1);
    pClan->Insert(pMember);
    pMember->Open();
    return pMember;
  }

  net::hGamer m_gamer;
};

TEST_F(RelationsTest, ABuddySendsItsInvitationAndAnswersInTwoSteps) {
  // Revisions are compared with this starting value. The whole life of the buddy moves it by 2,
  // once when it enters the list and once when it leaves; the flag changes in between do not
  // count.
  const uint32_t revision = m_gamer.GetRevision();
  net::hBuddy buddy;
  buddy.Init(m_gamer, Text("sue"));
  ASSERT_TRUE(buddy.IsValid());
  EXPECT_TRUE(buddy.IsBusy());
  Step(2);
  EXPECT_TRUE(buddy.IsBusy());
  Step();
  EXPECT_FALSE(buddy.IsBusy());
  EXPECT_TRUE(buddy.IsSendBinvite());
  EXPECT_FALSE(buddy.IsDead());
  EXPECT_EQ(m_gamer.GetRevision(), revision + 1);

  buddy.AcceptBinvite();
  Step();
  EXPECT_TRUE(buddy.IsBusy());
  Step();
  EXPECT_TRUE(buddy.IsAccepted());
  EXPECT_FALSE(buddy.IsSendBinvite());

  buddy.CreateMinvite();
  Step(2);
  EXPECT_TRUE(buddy.IsSendMinvite());
  // Answering a match invitation keeps the buddy and its flags.
  buddy.RejectMinvite();
  Step(2);
  EXPECT_TRUE(buddy.IsSendMinvite());
  EXPECT_TRUE(buddy.Get()->IsInState(tTask::kState_Open));
  // Clears the match invitation flag at once, without a step, and leaves the accepted flag alone.
  m_gamer.Get()->CleanMinvites();
  EXPECT_FALSE(buddy.IsSendMinvite());
  EXPECT_TRUE(buddy.IsAccepted());

  // Rejecting an accepted buddy removes it.
  buddy.RejectBinvite();
  // Three steps end the buddy with result 0. The fourth gives the list its turn to drop the dead
  // entry and move the revision.
  Step(3);
  EXPECT_TRUE(buddy.IsDead());
  EXPECT_EQ(buddy.GetResult(), 0);
  Step();
  EXPECT_TRUE(BuddyNames().empty());
  EXPECT_EQ(m_gamer.GetRevision(), revision + 2);
}

TEST_F(RelationsTest, BuddiesOfOneNameAreTwoAndAReceivedInvitationOpensAtOnce) {
  net::hBuddy a, b;
  a.Init(m_gamer, Text("tom"));
  b.Init(m_gamer, Text("TOM"));
  // Unlike blocked players, buddies are not merged by name: the second Init makes another entry,
  // and it stands in front of the first.
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(BuddyNames(), std::vector<std::string>({"TOM", "tom"}));
  // A received invitation has nothing to send, so one step opens the buddy. The whole state word
  // is compared: of the two flags given, kFlag_SentMinvite must be gone and kFlag_GotBinvite kept.
  net::tBuddy* pReceived = m_gamer.Get()->GetBuddyList()->Create(
      Text("uma").Get(), net::tBuddy::kFlag_GotBinvite | net::tBuddy::kFlag_SentMinvite);
  ASSERT_NE(pReceived, nullptr);
  Step();
  EXPECT_EQ(pReceived->GetStates(), (uint32_t)(tTask::kState_Open | net::tBuddy::kFlag_GotBinvite));
  // An operation while the buddy is busy ends it.
  EXPECT_TRUE(a.IsBusy());
  // This buddy has had one of its three opening steps. The answer is not queued behind the others
  // but ends the buddy with kResult_InvalidAction.
  a.AcceptBinvite();
  Step(3);
  EXPECT_TRUE(a.IsDead());
  EXPECT_EQ(a.GetResult(), net::kResult_InvalidAction);
  // An empty name or gamer gives no buddy.
  net::hBuddy none;
  none.Init(m_gamer, net::hString());
  EXPECT_FALSE(none.IsValid());
  none.Init(net::hGamer(), Text("x"));
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(none.IsDead());
}

TEST_F(RelationsTest, BlockingANameTwiceGivesOneEntryAndRevokingLiftsTheBlock) {
  net::hEnemyList list;
  list.Init(m_gamer);
  ASSERT_TRUE(list.IsValid());
  net::hEnemy first, second;
  first.Init(m_gamer, Text("vic"));
  // The second Init finds the entry by name, ignoring case, and hands it back, so the list's
  // revision is 1 and not 2.
  second.Init(m_gamer, Text("VIC"));
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(list.GetRevision(), 1u);
  EXPECT_TRUE(first.IsBusy());
  // The block counts from the moment the entry is made, while it is still busy. Only the full name
  // matches, so blocking vic does not block vi.
  EXPECT_TRUE(m_gamer.HasBlocked(Text("Vic")));
  EXPECT_FALSE(m_gamer.HasBlocked(Text("vi")));
  Step(2);
  EXPECT_FALSE(first.IsBusy());
  EXPECT_TRUE(first.Get()->IsInState(tTask::kState_Open));
  net::tEnemyIter it;
  it.Init(m_gamer);
  ASSERT_FALSE(it.Null());
  EXPECT_STREQ(it.Enemy().GetName().GetText(), "vic");
  // Next moves on and returns the entry it reached, which is an invalid handle behind the last
  // one.
  EXPECT_FALSE(it.Next().IsValid());
  EXPECT_TRUE(it.Null());

  // Three steps end the entry with result 0; after a fourth the block is gone and the revision
  // stands at 2.
  first.Revoke();
  Step(3);
  EXPECT_EQ(first.GetResult(), 0);
  Step();
  EXPECT_FALSE(m_gamer.HasBlocked(Text("vic")));
  EXPECT_EQ(list.GetRevision(), 2u);
  // An empty name blocks nobody.
  net::hEnemy none;
  none.Init(m_gamer, net::hString());
  EXPECT_FALSE(none.IsValid());
}

TEST_F(RelationsTest, AFoundedClanOpensWithoutMembersAndLeavingEndsIt) {
  const uint32_t revision = m_gamer.GetRevision();
  net::hClan clan;
  clan.Init(m_gamer, Text("wolves"));
  ASSERT_TRUE(clan.IsValid());
  EXPECT_TRUE(clan.IsBusy());
  // Founding a clan takes three steps. It then has id 0 and an empty member list: not even the
  // founder is in it.
  Step(3);
  EXPECT_FALSE(clan.IsBusy());
  EXPECT_TRUE(clan.Get()->IsInState(tTask::kState_Open));
  EXPECT_EQ(clan.GetId(), 0u);
  EXPECT_STREQ(clan.GetName().GetText(), "wolves");
  net::tCronyIter members;
  members.Init(clan);
  EXPECT_TRUE(members.Null());
  EXPECT_EQ(m_gamer.GetRevision(), revision + 1);
  // Asking a clan for a member gives none.
  net::hCrony invited;
  invited.Init(clan, Text("xia"));
  // An empty member handle is dead, not busy, and has result 0, so that result alone does not
  // prove that an invitation went out.
  EXPECT_FALSE(invited.IsValid());
  EXPECT_FALSE(invited.IsBusy());
  EXPECT_TRUE(invited.IsDead());
  EXPECT_EQ(invited.GetResult(), 0);
  EXPECT_EQ(invited.GetMembership(), net::tCrony::kMembership_None);

  clan.Leave();
  Step(3);
  EXPECT_TRUE(clan.IsDead());
  EXPECT_EQ(clan.GetResult(), 0);
  Step();
  net::tClanIter it;
  it.Init(m_gamer);
  EXPECT_TRUE(it.Null());
  EXPECT_EQ(m_gamer.GetRevision(), revision + 2);
}

TEST_F(RelationsTest, AnOwnerChangeCompletesAndMembersKeepTheirLevel) {
  net::hClan clan;
  clan.Init(m_gamer, Text("owls"));
  Step(3);
  net::hCrony heir(AddMember(clan.Get(), "yan", net::tCrony::kMembership_Member, 77));
  Step();
  ASSERT_TRUE(heir.Get()->IsInState(tTask::kState_Open));
  EXPECT_TRUE(heir.IsAccepted());
  // Promote runs to its end and leaves the member open, but the level stays as it was.
  heir.Promote();
  Step(2);
  EXPECT_EQ(heir.GetMembership(), net::tCrony::kMembership_Member);
  EXPECT_TRUE(heir.Get()->IsInState(tTask::kState_Open));

  // The change keeps the clan busy for two steps, then ends with result 0 and the member's id, 77,
  // recorded as the new owner.
  clan.SetOwner(heir);
  EXPECT_TRUE(clan.IsBusy());
  Step(2);
  EXPECT_FALSE(clan.IsBusy());
  EXPECT_EQ(clan.GetResult(), 0);
  EXPECT_EQ(clan.Get()->GetNewOwner(), 77u);
  // Handing over to nobody changes nothing.
  clan.SetOwner(net::hCrony());
  EXPECT_FALSE(clan.IsBusy());

  // A match invitation answered by a member ends that member.
  heir.RejectMinvite();
  Step(3);
  EXPECT_TRUE(heir.IsDead());
  net::tCronyIter members;
  members.Init(clan);
  EXPECT_TRUE(members.Null());
}

TEST_F(RelationsTest, TheLayerShutsDownWhileAnOwnerChangeRunsAndAClanLoadedByIdFails) {
  net::tClan* pLoaded = m_gamer.Get()->GetClanList()->Create(Text("bats").Get(), 12);
  ASSERT_NE(pLoaded, nullptr);
  // The handle is taken before the first pump, because the clan dies on its own and its result is
  // read afterwards.
  net::hClan loaded(pLoaded);
  ASSERT_TRUE(PumpUntil([&] { return loaded.IsDead(); }));
  EXPECT_EQ(loaded.GetResult(), net::kResult_ServerNotFound);

  net::hClan clan;
  clan.Init(m_gamer, Text("cats"));
  Step(3);
  net::hCrony heir(AddMember(clan.Get(), "zed", net::tCrony::kMembership_Admin, 5));
  // No step follows, so the change is still running when the body returns. The local handles are
  // gone by then, and only the fixture's gamer handle is left for the tear-down.
  clan.SetOwner(heir);
  ASSERT_TRUE(clan.IsBusy());
  // The fixture's tear-down shuts the layer down now: the clan, its list,
  // the gamer and the root must all end.
}

TEST_F(RelationsTest, APlayerTakesTheClanThatListsItsGamer) {
  net::tClan* pClan = m_gamer.Get()->GetClanList()->Create(Text("foxes").Get(), 31);
  ASSERT_NE(pClan, nullptr);
  AddMember(pClan, "someone", net::tCrony::kMembership_Member, 1);
  // The clan is looked up when the player is created. This player comes before REX joins and keeps
  // clan id 0 even afterwards; the second one finds the entry, ignoring case, and takes id 31.
  net::tPlayer* pWithout = net::tPlayer::Create(m_gamer.Get());
  AddMember(pClan, "REX", net::tCrony::kMembership_Owner, 2);
  net::tPlayer* pWith = net::tPlayer::Create(m_gamer.Get());
  ASSERT_TRUE(pWithout && pWith);
  EXPECT_EQ(pWithout->GetClanId(), 0u);
  EXPECT_EQ(pWith->GetClanId(), 31u);
  EXPECT_EQ(pWith->GetId(), nettest::kHost);
  pWithout->Kill();
  pWith->Kill();
}

TEST_F(RelationsTest, TheHostRefusesTheGamersItsLocalGamerBlocked) {
  // Entries know no gamer id without a server (0): a member of id 0 shows
  // the rule at work.
  net::gamer = m_gamer;
  net::hSession session;
  session.Init(false);
  m_lobby.m_members = {nettest::kHost, 0};
  ASSERT_TRUE(PumpUntil([&] { return session.Get()->IsInState(tTask::kState_Open); }));
  Pump(2);
  auto ids = [&] {
    std::vector<uint64_t> list;
    for (const net::tPlayer* p = session.Get()->GetHead(); p; p = p->GetNext()) list.push_back(p->GetId());
    return list;
  };
  EXPECT_EQ(ids(), std::vector<uint64_t>({0, nettest::kHost}));
  // The member has to leave before the block is set, so that its return below is a new arrival.
  m_lobby.m_members = {nettest::kHost};
  ASSERT_TRUE(PumpUntil([&] { return ids().size() == 1; }));

  net::hEnemy blocked;
  blocked.Init(m_gamer, Text("mallory"));
  Pump(2);
  // The blocked entry has id 0, so member 0 is refused while the peer beside it gets in. Four
  // pumps leave a single 0 in m_kicked.
  m_lobby.m_members = {nettest::kHost, 0, nettest::kPeerA};
  Pump(4);
  EXPECT_EQ(ids(), std::vector<uint64_t>({nettest::kHost, nettest::kPeerA}));
  EXPECT_EQ(m_lobby.m_kicked, std::vector<uint64_t>({0}));
  session.Kill();
  ASSERT_TRUE(PumpUntil([&] { return session.IsDead(); }));
}

TEST_F(RelationsTest, ABuddyOfTheLocalGamerTakesAPrivateSlot) {
  net::gamer = m_gamer;
  net::hBuddy pal;
  pal.Init(m_gamer, Text("pal"));
  Step(3);
  net::hDataDesc schema;
  schema.Init();
  for (const char* pName : {"aMaxPlayers", "aSchemeMode", "aGameMode", "aPlayMode", "aIntRank"})
    schema.AppendSint32(pName);
  schema.AppendString("aRank");
  net::hFinder finder;
  finder.Init(schema);
  finder.GetDataPage().SetString("aRank", Text(""));
  finder.SetOpenPubSlots(1);
  finder.SetOpenPriSlots(1);
  finder.Publish();
  net::hSession session;
  session.Init(finder, false);
  ASSERT_TRUE(PumpUntil([&] { return m_lobby.m_created == 1; }));
  // The test plays the lobby's part: it has waited for m_created to become 1, and now sets both
  // fields to 2 before it pumps the session to its open state.
  m_lobby.m_created = 2;
  m_lobby.m_entered = 2;
  ASSERT_TRUE(PumpUntil([&] { return session.Get()->IsInState(tTask::kState_Open); }));
  net::tMatch* pMatch = finder.Get()->GetSetup();
  // Buddies know no gamer id without a server (0): the member of id 0 is
  // the buddy. Two public places (the host's and one open) and one private.
  m_lobby.m_members = {nettest::kHost, 0, nettest::kPeerA};
  // Member 0 takes the private place, the host and the first peer the public ones, so 2 + 1 places
  // are used and none is open.
  ASSERT_TRUE(PumpUntil([&] { return pMatch->GetUsedPriSlots() == 1; }));
  EXPECT_EQ(pMatch->GetUsedPubSlots(), 2);
  EXPECT_EQ(pMatch->GetOpenPubSlots(), 0);
  EXPECT_EQ(pMatch->GetOpenPriSlots(), 0);
  EXPECT_TRUE(m_lobby.m_kicked.empty());
  // A member the match has no room for is sent away once, and taken no
  // more while it stays in the lobby.
  m_lobby.m_members = {nettest::kHost, 0, nettest::kPeerA, nettest::kPeerB};
  // Twenty pumps give repeats room to show: a refused member tried again each time would add
  // entries to m_kicked or drive up the task count checked below.
  Pump(20);
  EXPECT_EQ(m_lobby.m_kicked, std::vector<uint64_t>({nettest::kPeerB}));
  EXPECT_EQ(pMatch->GetUsedPubSlots(), 2);
  EXPECT_LT(net::tasklist::GetCount(), 40u);
  session.Kill();
  finder.Kill();
  ASSERT_TRUE(PumpUntil([&] { return session.IsDead() && finder.IsDead(); }));
}

TEST_F(RelationsTest, RemovedEventsLeaveAtOnceAndAreDeletedOnePerGatePeriod) {
  net::tGamer* pGamer = m_gamer.Get();
  net::tEvent* pFirst = net::tEvent::Create(net::tEvent::kCode_Binvite, Text("ada").Get(), nullptr);
  net::tEvent* pSecond = net::tEvent::Create(net::tEvent::kCode_Cleft, Text("ben").Get(), Text("owls").Get());
  pGamer->Deliver(pFirst);
  pGamer->Deliver(pSecond);
  net::hEvent held(pFirst);
  std::vector<uint32_t> codes;
  net::tEventIter it;
  // The inbox reads newest first: the clan event, code 8, was delivered last.
  for (it.Init(m_gamer); !it.Null(); it.Next()) codes.push_back(it.Event().GetCode());
  EXPECT_EQ(codes, std::vector<uint32_t>({8, 1}));
  EXPECT_STREQ(net::tEvent::GetTextKey(codes[0]), "Net.Msg.Cleft");
  EXPECT_EQ(net::tEvent::GetTextKey(17), nullptr);
  held.MarkAsRead();
  EXPECT_TRUE(held.HasBeenRead());

  // An event not in the inbox changes nothing.
  net::hEvent stranger(net::tEvent::Create(net::tEvent::kCode_Binvite, nullptr, nullptr));
  const uint32_t revision = m_gamer.GetRevision();
  m_gamer.Remove(stranger);
  Pump(3, 1000);
  EXPECT_EQ(m_gamer.GetRevision(), revision);

  m_gamer.Remove(held);
  m_gamer.Remove(net::hEvent(pSecond));
  it.Init(m_gamer);
  EXPECT_TRUE(it.Null());
  // Removed events leave the iterator at once but are deleted one at a time. Three steps delete
  // one (revision + 1), three more at the same clock time delete none, and only after the clock
  // moves on by 1000 does the second go (revision + 2).
  Step(3);
  EXPECT_EQ(m_gamer.GetRevision(), revision + 1);
  Step(3);
  EXPECT_EQ(m_gamer.GetRevision(), revision + 1);
  nettest::TestNow() += 1000;
  Step(3);
  EXPECT_EQ(m_gamer.GetRevision(), revision + 2);
  EXPECT_EQ(pGamer->GetDeletionHead(), nullptr);
  EXPECT_EQ(held.GetCode(), 1u);
  // The deleted event must not keep its link, or the handle would hold on to whatever stood behind
  // it.
  EXPECT_EQ(held.Get()->GetNext(), nullptr);
  EXPECT_TRUE(m_gamer.IsSignedIn());
}

TEST_F(RelationsTest, LookUpsFindInvitationsAndLeaveOutputsAloneOtherwise) {
  net::tGamer* pGamer = m_gamer.Get();
  net::hBuddy ada;
  ada.Init(m_gamer, Text("ada"));
  net::tClan* pClan = pGamer->GetClanList()->Create(Text("owls").Get(), 0);
  Step(3);
  net::tCrony* pBen = AddMember(pClan, "ben", net::tCrony::kMembership_Member, 3);
  net::tCrony* pSelf = AddMember(pClan, "rex", net::tCrony::kMembership_Owner, 4);
  // Read newest first, the inbox will be: match from ben (owls), buddy from ada, match from ADA,
  // clan from cy, match from ben (OWLS).
  pGamer->Deliver(net::tEvent::Create(net::tEvent::kCode_Minvite, Text("ben").Get(), Text("OWLS").Get()));
  pGamer->Deliver(net::tEvent::Create(net::tEvent::kCode_Cinvite, Text("cy").Get(), Text("owls").Get()));
  pGamer->Deliver(net::tEvent::Create(net::tEvent::kCode_Minvite, Text("ADA").Get(), nullptr));
  pGamer->Deliver(net::tEvent::Create(net::tEvent::kCode_Binvite, Text("ada").Get(), nullptr));
  pGamer->Deliver(net::tEvent::Create(net::tEvent::kCode_Minvite, Text("ben").Get(), Text("owls").Get()));

  net::hBuddy buddy;
  net::hEvent event;
  m_gamer.FindBinvite(Text("Ada"), &buddy, &event);
  EXPECT_EQ(event.GetCode(), (uint32_t)net::tEvent::kCode_Binvite);
  EXPECT_EQ(buddy.Get(), ada.Get());
  // An empty name does not narrow the search by sender. The match invitations from ben are passed
  // over because they name a clan, which leaves the one from ADA.
  m_gamer.FindBuddyMinvite(net::hString(), &buddy, &event);
  EXPECT_EQ(event.GetCode(), (uint32_t)net::tEvent::kCode_Minvite);
  EXPECT_FALSE(event.GetClanName().IsValid());
  EXPECT_EQ(buddy.Get(), ada.Get());

  net::hCrony member;
  // The sender cy is no member, so the member returned is the gamer's own entry, rex, in the
  // inviting clan. FindClanMinvite below returns the sender's entry instead.
  m_gamer.FindCinvite(Text("cy"), &member, &event);
  EXPECT_EQ(event.GetCode(), (uint32_t)net::tEvent::kCode_Cinvite);
  EXPECT_EQ(member.Get(), pSelf);

  // Two matching clan match invitations: the later one is left.
  m_gamer.FindClanMinvite(Text("ben"), &member, &event);
  EXPECT_STREQ(event.GetClanName().GetText(), "OWLS");
  EXPECT_EQ(member.Get(), pBen);

  // Nothing found: the outputs keep what they held.
  const net::tEvent* pBefore = event.Get();
  m_gamer.FindBinvite(Text("nobody"), &buddy, &event);
  m_gamer.FindCinvite(Text("nobody"), &member, &event);
  // A match invitation from ada is in the inbox, but it names no clan, so it does not count here.
  m_gamer.FindClanMinvite(Text("ada"), &member, &event);
  EXPECT_EQ(event.Get(), pBefore);
  EXPECT_EQ(buddy.Get(), ada.Get());
  EXPECT_EQ(member.Get(), pBen);
  net::hGamer().FindBinvite(net::hString(), &buddy, &event);
  EXPECT_EQ(event.Get(), pBefore);
}

}  // namespace
}  // namespace RelationsTests
