// The social operations over the network layer's community services and the
// alert screen: each shows its request, pending notice and then its
// acknowledgement or error under "upu", in that order, and changes the
// local gamer's lists as asked; No at the request sends nothing; inviting a
// blocked player unblocks first; blocking declines every invitation the
// player sent; accepting a clan invitation while in a clan is refused.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "net/hBuddy.h"
#include "net/hClan.h"
#include "net/hCrony.h"
#include "net/hEvent.h"
#include "net/tBuddy.h"
#include "net/tBuddyIter.h"
#include "net/tBuddyList.h"
#include "net/tClan.h"
#include "net/tClanList.h"
#include "net/tCrony.h"
#include "net/tCronyIter.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tEventIter.h"
#include "net/tGamer.h"
#include "online/api/OnlineFrontEndFallback.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"

namespace socialtest {
namespace {

using UPU = UserProfileUtils;
using M = net::tCrony;

// Records the intra-clan boards the clan acceptance asks for.
class BoardRecordingHooks : public OnlineFrontEndFallback {
 public:
  // Keeps the modes in call order, so a test can check both which boards were asked for and their
  // sequence. The ids differ by mode and are nonzero: mode 0 gives 29, mode 3 gives 32.
  uint64_t GetIntraClanBoardId(int32_t mode) override {
    m_modes.push_back(mode);
    return 29 + (uint64_t)mode;
  }
  // Grows over the whole test; to show that a later step asks for nothing, a test has to clear it
  // first.
  std::vector<int32_t> m_modes;
};

// Lists and inbox are filled straight through the network layer, without alerts, so a test
// controls the state an operation starts from. The operation then runs through UPU, and its alerts
// are answered by hand or by RunAnsweringYes.
class SocialOperationsTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    // A fatal assertion in the base returns from the base's SetUp alone, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    std::vector<std::pair<std::string, std::string>> texts = Texts();
    // Every code gets one text per stage with both placeholders in it, so one the operation does
    // not fill stays visible: "req Binvite %GAMER% %CLAN%" is shown as "req Binvite zed %CLAN%".
    // Where a test expects a bare key such as "Net.Pen.Brevoke", the alert carries the key
    // although a text is loaded for it.
    for (const char* pCode :
         {"Binvite", "Baccept", "Breject", "Brevoke", "Bremove", "GlEnemy", "RemEnemy", "Cinvite", "Crevoke", "Cremove",
          "Cpromote", "Cdemote", "Caccept", "Creject", "Minvite", "Mreject", "Maccept"}) {
      const std::string code = pCode;
      texts.push_back({"Net.Req." + code, "req " + code + " %GAMER% %CLAN%"});
      texts.push_back({"Net.Pen." + code, "pen " + code + " %GAMER% %CLAN%"});
      texts.push_back({"Net.Ack." + code, "ack " + code + " %GAMER% %CLAN%"});
      texts.push_back({"Net.Err." + code, "err " + code + " %GAMER% %CLAN%"});
    }
    texts.push_back({"Net.Den.Caccept", "den Caccept %GAMER% %CLAN%"});
    LoadTexts(texts);
    // "Rex" is the local gamer, so a clan entry under that name decides the local gamer's own
    // standing in the clan.
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    // The operation is reached through static calls and does not belong to the fixture, so it is
    // reset before a test as well as after it.
    UPU::Reset();
    // The returned pointer is needed in TearDown: m_hooks dies with the fixture and must not stay
    // registered beyond it.
    m_pOldHooks = g_OnlineFrontEnd.Register(&m_hooks);
  }
  void TearDown() override {
    // Ends an operation left open, while the recording hooks are still registered.
    // InvitingABlockedPlayerUnblocksFirst, for one, stops at an unanswered acknowledgement.
    UPU::Reset();
    g_OnlineFrontEnd.Register(m_pOldHooks);
    SocialFixture::TearDown();
  }

  static net::tGamer* Local() { return net::gamer.Get(); }
  // Updates the network layer alone. Neither UPU::Update nor the test clock moves, so list changes
  // can finish without advancing an operation.
  static void Settle() {
    for (int i = 0; i < 4; ++i) net::Update();
  }
  // The flags alone set the relationship and no inbox event comes with it. A test that answers an
  // invitation has to add the event with Deliver.
  static net::tBuddy* AddBuddy(const char* pName, uint32_t flags) {
    net::tBuddy* p = Local()->GetBuddyList()->Create(Text(pName).Get(), flags);
    Settle();
    return p;
  }
  // Leaves the local gamer out of the clan; AddMember with "Rex" then sets whether that is an
  // invitation or full membership.
  static net::tClan* AddClan(const char* pName) {
    net::tClan* p = Local()->GetClanList()->Create(Text(pName).Get(), 0);
    Settle();
    return p;
  }
  static void AddMember(net::tClan* pClan, const char* pName, M::eMembership level) {
    // The flags have to fit the level: an invited entry carries the sent invitation, the other
    // levels count as accepted.
    const uint32_t flags = level == M::kMembership_Invited ? M::kFlag_SentCinvite : M::kFlag_Accepted;
    net::tCrony* p = M::Create(Text(pName).Get(), level, flags, ++s_id, 1);
    pClan->Insert(p);
    p->Open();
    Settle();
  }
  // Writes the enemy list directly, with no request and no declining of invitations, unlike
  // UPU::Block.
  static void Block(const char* pName) {
    Local()->GetEnemyList()->Create(Text(pName).Get());
    Settle();
  }
  // An event delivered to the local gamer's inbox, and its handle.
  static net::hEvent Deliver(net::tEvent::eCode code, const char* pSender, const char* pClan = nullptr) {
    net::tEvent* p = net::tEvent::Create(code, Text(pSender).Get(), pClan ? Text(pClan).Get() : nullptr);
    Local()->Deliver(p);
    return net::hEvent(p);
  }
  static std::vector<uint32_t> InboxCodes() {
    std::vector<uint32_t> codes;
    net::tEventIter it;
    // Walks in inbox order, newest first. A buddy invitation (1), a clan invitation (5) and a
    // match invitation (14) delivered in that order come out as 14, 5, 1.
    for (it.Init(net::gamer); !it.Null(); it.Next()) codes.push_back(it.Event().GetCode());
    return codes;
  }
  static net::hBuddy Buddy(const char* pName) {
    net::tBuddyIter it;
    for (it.Init(net::gamer); !it.Null(); it.Next())
      if (it.Buddy().GetName().Cmp(Text(pName))) break;
    // Without a match the walk has run past the last entry. Tests rely on the handle being invalid
    // then and read !IsValid() as "not in the list".
    return it.Buddy();
  }
  static void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      // The operation goes first and the network layer last, so what the layer finishes in one
      // step is seen by the operation in the next.
      UPU::Update();
      TestNow() += 100;
      net::Update();
    }
  }
  // Answers Yes to the request and to the final alert, recording every
  // text the top alert shows, until the operation ends.
  static std::vector<std::string> RunAnsweringYes() {
    // The starter must already have put up the request, since its text is read before the first
    // step.
    std::vector<std::string> seen{TopAlert()};
    EXPECT_EQ(TopIdentifier(), "upu");
    Answer(1);
    // The limit turns an operation that does not end into a failed check below instead of a hang.
    for (int i = 0; i < 64 && UPU::IsBusy(); ++i) {
      Steps(1);
      const std::string top = TopAlert();
      // An alert can stay up over several steps, so a text is recorded when it differs from the
      // last one. Moments without an alert are skipped.
      if (!top.empty() && top != seen.back()) {
        EXPECT_EQ(TopIdentifier(), "upu") << top;
        seen.push_back(top);
        // The first four characters tell the stage. "ack ", "err " and "den " wait for the player
        // and are answered; "pen " or a bare "Net.Pen." key is left for the operation to take
        // down.
        const std::string kind = top.substr(0, 4);
        if (kind == "ack " || kind == "err " || kind == "den ") Answer(1);
      }
    }
    // Fails when the loop ran into its step limit; the next check catches an alert left behind
    // after the end.
    EXPECT_FALSE(UPU::IsBusy());
    EXPECT_EQ(AlertCount(), 0);
    return seen;
  }

  // Static, so the ids go on rising from test to test. It is incremented before use: the first
  // entry gets 501.
  static inline uint64_t s_id = 500;
  BoardRecordingHooks m_hooks;
  IOnlineFrontEnd* m_pOldHooks = nullptr;
};

// One row of a table-driven test. Rows share the fixture's state and run in order, so an earlier
// row can prepare a later one.
struct OperationCase {
  const char* m_pName;
  // A std::function because some rows capture the event they answer.
  std::function<void()> m_start;
  // The whole sequence RunAnsweringYes must return, request first; a missing or extra alert fails
  // the comparison.
  std::vector<std::string> m_alerts;
  // Called after Settle. Rows with no list change to look at return true.
  std::function<bool()> m_after;
};

// The order of the rows matters: "invite" creates the entry for zed that "block" later has to
// remove.
TEST_F(SocialOperationsTest, BuddyAndBlockOperationsShowTheirAlertsInOrderAndChangeTheLists) {
  // The entries cover the relationships the rows need: a sent invitation to withdraw, a buddy to
  // remove, and two received invitations, one to accept and one to reject.
  AddBuddy("hope", net::tBuddy::kFlag_SentBinvite);
  AddBuddy("pal", net::tBuddy::kFlag_Accepted);
  AddBuddy("fan", net::tBuddy::kFlag_GotBinvite);
  AddBuddy("foe", net::tBuddy::kFlag_GotBinvite);
  Block("bad");
  const net::hEvent fan = Deliver(net::tEvent::kCode_Binvite, "fan");
  const net::hEvent foe = Deliver(net::tEvent::kCode_Binvite, "foe");
  const net::hEvent ghost = Deliver(net::tEvent::kCode_Binvite, "ghost");
  const net::hEvent palMatch = Deliver(net::tEvent::kCode_Minvite, "pal");
  Settle();

  // In the withdraw row the request repeats the name as passed, "HOPE", while the acknowledgement
  // shows the entry's spelling, "hope", so the lookup ignores case. %CLAN% stays unfilled because
  // no clan takes part.
  const OperationCase cases[] = {
      {"invite",
       [] { UPU::Binvite(Text("zed")); },
       {"req Binvite zed %CLAN%", "pen Binvite zed %CLAN%", "ack Binvite zed %CLAN%"},
       [] { return Buddy("zed").IsSendBinvite(); }},
      {"withdraw",
       [] { UPU::Brevoke(Text("HOPE")); },
       {"req Brevoke HOPE %CLAN%", "Net.Pen.Brevoke", "ack Brevoke hope %CLAN%"},
       [] { return !Buddy("hope").IsValid(); }},
      {"remove",
       [] { UPU::Bremove(Text("pal")); },
       {"req Bremove pal %CLAN%", "Net.Pen.Bremove", "ack Bremove pal %CLAN%"},
       [] { return !Buddy("pal").IsValid(); }},
      {"accept",
       [&] { UPU::Baccept(fan); },
       {"req Baccept fan %CLAN%", "Net.Pen.Baccept", "ack Baccept fan %CLAN%"},
       [] { return Buddy("fan").IsAccepted(); }},
      {"reject",
       [&] { UPU::Breject(foe); },
       {"req Breject foe %CLAN%", "Net.Pen.Breject", "ack Breject foe %CLAN%"},
       [] { return !Buddy("foe").IsValid(); }},
      // The sender has no buddy entry: the error names nobody.
      {"accept from nobody",
       [&] { UPU::Baccept(ghost); },
       {"req Baccept ghost %CLAN%", "Net.Pen.Baccept", "err Baccept  %CLAN%"},
       [] { return true; }},
      {"block",
       [] { UPU::Block(Text("zed")); },
       {"req GlEnemy zed %CLAN%", "pen GlEnemy zed %CLAN%", "ack GlEnemy zed %CLAN%"},
       [] { return net::gamer.HasBlocked(Text("zed")) && !Buddy("zed").IsValid(); }},
      {"unblock",
       [] { UPU::Unblock(Text("bad")); },
       {"req RemEnemy bad %CLAN%", "pen RemEnemy bad %CLAN%", "ack RemEnemy bad %CLAN%"},
       [] { return !net::gamer.HasBlocked(Text("bad")); }},
      {"unblock a name not listed",
       [] { UPU::Unblock(Text("nobody")); },
       {"req RemEnemy nobody %CLAN%", "pen RemEnemy nobody %CLAN%", "ack RemEnemy nobody %CLAN%"},
       [] { return true; }},
      {"match invitation reject",
       [&] { UPU::Mreject(palMatch); },
       {"req Mreject pal %CLAN%", "Net.Pen.Mreject", "ack Mreject pal %CLAN%"},
       [] { return true; }},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    c.m_start();
    EXPECT_EQ(RunAnsweringYes(), c.m_alerts);
    Settle();
    EXPECT_TRUE(c.m_after());
  }
  // Every answered invitation left the inbox.
  EXPECT_TRUE(InboxCodes().empty());
}

// The starters all run against one state, and the checks at the end prove that none of them
// changed it.
TEST_F(SocialOperationsTest, NoAtTheRequestSendsNothing) {
  AddBuddy("pal", net::tBuddy::kFlag_Accepted);
  AddBuddy("fan", net::tBuddy::kFlag_GotBinvite);
  Block("bad");
  const net::hEvent fan = Deliver(net::tEvent::kCode_Binvite, "fan");
  // Gives the clan operations a clan to act in. It also means the clan acceptance is started by a
  // member, and even then its request comes before the refusal.
  net::tClan* pClan = AddClan("owls");
  AddMember(pClan, "Rex", M::kMembership_Owner);
  AddMember(pClan, "mem", M::kMembership_Member);
  const net::hEvent clanInvite = Deliver(net::tEvent::kCode_Cinvite, "boss", "bats");
  const net::hEvent match = Deliver(net::tEvent::kCode_Minvite, "pal");
  Settle();
  const std::function<void()> starters[] = {
      [] { UPU::Binvite(Text("zed")); },
      [] { UPU::Brevoke(Text("pal")); },
      [] { UPU::Bremove(Text("pal")); },
      [&] { UPU::Baccept(fan); },
      [&] { UPU::Breject(fan); },
      [] { UPU::Block(Text("fan")); },
      [] { UPU::Unblock(Text("bad")); },
      [] { UPU::Cinvite(Text("new")); },
      [] { UPU::Crevoke(Text("mem")); },
      [] { UPU::Cremove(Text("mem")); },
      [] { UPU::Cpromote(Text("mem")); },
      [] { UPU::Cdemote(Text("mem")); },
      [&] { UPU::Caccept(clanInvite); },
      [&] { UPU::Creject(clanInvite); },
      [] { UPU::Minvite(Text("pal")); },
      [&] { UPU::Mreject(match); },
      [&] { UPU::Maccept(match, net::hMatch()); },
  };
  // Taken once before the loop. A task still queued after an operation would raise the count,
  // which is how "sends nothing" is measured.
  const uint32_t tasks = net::tasklist::GetCount();
  int n = 0;
  for (const auto& start : starters) {
    SCOPED_TRACE(n++);
    start();
    EXPECT_TRUE(UPU::IsBusy());
    EXPECT_EQ(TopAlert().substr(0, 4), "req ");
    // Unanswered, the request waits.
    Steps(3);
    EXPECT_TRUE(UPU::IsBusy());
    // Answer 2 is No, answer 1 is Yes.
    Answer(2);
    // One step must be enough for the operation to see the answer, end and take its alert down.
    Steps(1);
    EXPECT_FALSE(UPU::IsBusy());
    EXPECT_EQ(AlertCount(), 0);
    Settle();
    EXPECT_EQ(net::tasklist::GetCount(), tasks);
  }
  EXPECT_TRUE(Buddy("pal").IsAccepted());
  EXPECT_TRUE(net::gamer.HasBlocked(Text("bad")));
  // Block was started on fan and refused, so no entry may remain from it.
  EXPECT_FALSE(net::gamer.HasBlocked(Text("fan")));
  // Match, clan and buddy invitation, newest first. Accepting and rejecting were both started for
  // each, and the three are still there.
  EXPECT_EQ(InboxCodes(), (std::vector<uint32_t>{14, 5, 1}));
  EXPECT_TRUE(m_hooks.m_modes.empty());
}

TEST_F(SocialOperationsTest, InvitingABlockedPlayerUnblocksFirst) {
  Block("bad");
  // Without a block in place the flag below would be set by a player who was never blocked, and
  // the test would prove nothing.
  ASSERT_TRUE(net::gamer.HasBlocked(Text("bad")));
  UPU::Binvite(Text("bad"));
  Answer(1);
  Steps(1);
  EXPECT_EQ(TopAlert(), "pen Binvite bad %CLAN%");
  // The unblock runs before any buddy entry exists.
  bool bSawUnblockedWithoutBuddy = false;
  // Steps for as long as the pending notice is on top, to look at the lists between the steps;
  // rfind with position 0 tests for the prefix.
  for (int i = 0; i < 32 && UPU::IsBusy() && TopAlert().rfind("pen ", 0) == 0; ++i) {
    if (!net::gamer.HasBlocked(Text("bad")) && !Buddy("bad").IsValid()) bSawUnblockedWithoutBuddy = true;
    // The two states may not overlap: a buddy entry made before the unblock would show up here.
    EXPECT_FALSE(Buddy("bad").IsValid() && net::gamer.HasBlocked(Text("bad")));
    Steps(1);
  }
  EXPECT_TRUE(bSawUnblockedWithoutBuddy);
  EXPECT_EQ(TopAlert(), "ack Binvite bad %CLAN%");
  EXPECT_FALSE(net::gamer.HasBlocked(Text("bad")));
  EXPECT_TRUE(Buddy("bad").IsSendBinvite());
}

// One block has to clear up after two kinds of invitation, each with an inbox event and a list
// entry behind it.
TEST_F(SocialOperationsTest, BlockingDeclinesTheBuddyAndClanInvitationsFromThePlayer) {
  AddBuddy("boss", net::tBuddy::kFlag_GotBinvite);
  net::tClan* pBats = AddClan("bats");
  AddMember(pBats, "Rex", M::kMembership_Invited);
  Deliver(net::tEvent::kCode_Binvite, "boss");
  // Spelled differently from the name that is blocked, so the sender must be matched without
  // regard to case.
  Deliver(net::tEvent::kCode_Cinvite, "BOSS", "bats");
  // Someone else's invitation stays.
  Deliver(net::tEvent::kCode_Binvite, "other");
  Settle();
  // Newest first: the one from "other", the clan invitation, then the buddy invitation from boss.
  ASSERT_EQ(InboxCodes(), (std::vector<uint32_t>{1, 5, 1}));
  UPU::Block(Text("boss"));
  // Just the block's own three alerts: the rejections made on the way show none.
  EXPECT_EQ(RunAnsweringYes(), (std::vector<std::string>{"req GlEnemy boss %CLAN%", "pen GlEnemy boss %CLAN%",
                                                         "ack GlEnemy boss %CLAN%"}));
  Settle();
  // The one left is the buddy invitation from "other".
  EXPECT_EQ(InboxCodes(), (std::vector<uint32_t>{1}));
  EXPECT_FALSE(Buddy("boss").IsValid());
  // The invited entry in the clan is gone with its rejection.
  net::tCronyIter it;
  for (it.Init(net::hClan(pBats)); !it.Null(); it.Next()) EXPECT_FALSE(it.Crony().GetName().Cmp(Text("Rex")));
  EXPECT_TRUE(net::gamer.HasBlocked(Text("boss")));
}

TEST_F(SocialOperationsTest, ClanOperationsNameTheClanTakenAtTheStart) {
  net::tClan* pOwls = AddClan("owls");
  AddMember(pOwls, "Rex", M::kMembership_Owner);
  AddMember(pOwls, "inv", M::kMembership_Invited);
  AddMember(pOwls, "mem", M::kMembership_Member);
  AddMember(pOwls, "adm", M::kMembership_Admin);
  // The rows build on each other: mem is promoted and later removed. Once an entry is gone,
  // CanCinvite turning true for that name serves as the proof.
  const OperationCase cases[] = {
      // The layer's clans make no new members without a server: the
      // invitation is never created and ends in the error.
      {"invite",
       [] { UPU::Cinvite(Text("new")); },
       {"req Cinvite new owls", "Net.Pen.Cinvite", "err Cinvite new owls"},
       [] { return UPU::CanCinvite(Text("new")); }},
      {"withdraw",
       [] { UPU::Crevoke(Text("inv")); },
       {"req Crevoke inv owls", "Net.Pen.Crevoke", "ack Crevoke inv owls"},
       [] { return UPU::CanCinvite(Text("inv")); }},
      {"promote",
       [] { UPU::Cpromote(Text("mem")); },
       {"req Cpromote mem owls", "Net.Pen.Cpromote", "ack Cpromote mem owls"},
       [] { return true; }},
      {"demote",
       [] { UPU::Cdemote(Text("adm")); },
       {"req Cdemote adm owls", "Net.Pen.Cdemote", "ack Cdemote adm owls"},
       [] { return true; }},
      {"remove",
       [] { UPU::Cremove(Text("mem")); },
       {"req Cremove mem owls", "Net.Pen.Cremove", "ack Cremove mem owls"},
       [] { return UPU::CanCinvite(Text("mem")); }},
      {"remove a name not in the clan",
       [] { UPU::Cremove(Text("nobody")); },
       {"req Cremove nobody owls", "Net.Pen.Cremove", "ack Cremove nobody owls"},
       [] { return true; }},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    c.m_start();
    EXPECT_EQ(RunAnsweringYes(), c.m_alerts);
    Settle();
    EXPECT_TRUE(c.m_after());
  }
  // The clan is fixed at the start: once the local gamer has left it, the
  // operation still names it.
  UPU::Crevoke(Text("late"));
  // The request is already up, so the clan disappears between the start and the answer.
  pOwls->Kill();
  Settle();
  // Makes sure the "owls" in the alerts below cannot come from a fresh lookup of the clan.
  ASSERT_FALSE(UPU::GetClan().IsValid());
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Crevoke late owls", "Net.Pen.Crevoke", "ack Crevoke late owls"}));
}

TEST_F(SocialOperationsTest, ClanInvitationsAreAnsweredInTheClanTheyName) {
  // Without a clan of full membership an invitation has no clan to go to.
  UPU::Cinvite(Text("new"));
  // The texts end in a space because %CLAN% was replaced by an empty name.
  EXPECT_EQ(RunAnsweringYes(), (std::vector<std::string>{"req Cinvite new ", "Net.Pen.Cinvite", "err Cinvite new "}));

  net::tClan* pBats = AddClan("bats");
  // Invited in both clans is not full membership, so accepting is still open to the local gamer.
  AddMember(pBats, "Rex", M::kMembership_Invited);
  net::tClan* pCats = AddClan("cats");
  AddMember(pCats, "Rex", M::kMembership_Invited);
  // An invitation naming a clan not listed: the event goes, nobody joins.
  UPU::Caccept(Deliver(net::tEvent::kCode_Cinvite, "boss", "dogs"));
  // The request takes "dogs" from the event, but the error's clan name is empty, as no listed clan
  // fits.
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Caccept boss dogs", "Net.Pen.Caccept", "err Caccept boss "}));
  EXPECT_TRUE(InboxCodes().empty());
  EXPECT_TRUE(m_hooks.m_modes.empty());
  UPU::Creject(Deliver(net::tEvent::kCode_Cinvite, "cat", "CATS"));
  // The request shows the event's spelling, "CATS", and the acknowledgement the listed clan's,
  // "cats".
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Creject cat CATS", "Net.Pen.Creject", "ack Creject cat cats"}));
  EXPECT_TRUE(InboxCodes().empty());

  // Accepted: the four intra-clan records, modes 0 to 3 in order, before
  // the acknowledgement.
  UPU::Caccept(Deliver(net::tEvent::kCode_Cinvite, "bat", "bats"));
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Caccept bat bats", "Net.Pen.Caccept", "ack Caccept bat bats"}));
  // An exact comparison, so it also shows that the rejection before it asked for no board.
  EXPECT_EQ(m_hooks.m_modes, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_TRUE(InboxCodes().empty());

  // Already a member of a clan: refused naming that clan, nothing sent, the
  // invitation stays.
  net::tClan* pOwls = AddClan("owls");
  AddMember(pOwls, "Rex", M::kMembership_Member);
  ASSERT_TRUE(UPU::IsClanMember());
  // Drops the four modes of the accepted invitation, so that the empty check below speaks for the
  // refused one.
  m_hooks.m_modes.clear();
  const uint32_t tasks = net::tasklist::GetCount();
  UPU::Caccept(Deliver(net::tEvent::kCode_Cinvite, "eve", "eels"));
  // The refusal follows the request directly, with no pending notice. It fills in the clan the
  // local gamer is in, not "eels", and leaves %GAMER% as it is.
  EXPECT_EQ(RunAnsweringYes(), (std::vector<std::string>{"req Caccept eve eels", "den Caccept %GAMER% owls"}));
  EXPECT_EQ(InboxCodes(), (std::vector<uint32_t>{5}));
  EXPECT_TRUE(m_hooks.m_modes.empty());
  EXPECT_EQ(net::tasklist::GetCount(), tasks);
}

// Being a buddy decides whether an invitation goes out; sharing a clan does not count.
TEST_F(SocialOperationsTest, MatchInvitationsGoToBuddiesOnly) {
  AddBuddy("pal", net::tBuddy::kFlag_Accepted);
  net::tClan* pOwls = AddClan("owls");
  AddMember(pOwls, "Rex", M::kMembership_Owner);
  AddMember(pOwls, "mem", M::kMembership_Member);
  UPU::Minvite(Text("pal"));
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Minvite pal %CLAN%", "Net.Pen.Minvite", "ack Minvite pal %CLAN%"}));
  // The flag on the buddy entry is the evidence of sending, since the acknowledgement is the same
  // for mem below.
  EXPECT_TRUE(Buddy("pal").IsSendMinvite());
  // A clan member who is no buddy: nothing is sent, acknowledged all the
  // same.
  UPU::Minvite(Text("mem"));
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Minvite mem %CLAN%", "Net.Pen.Minvite", "ack Minvite mem %CLAN%"}));
  // Rejected from a sender with no buddy entry: deleted and acknowledged.
  UPU::Mreject(Deliver(net::tEvent::kCode_Minvite, "ghost"));
  EXPECT_EQ(RunAnsweringYes(),
            (std::vector<std::string>{"req Mreject ghost %CLAN%", "Net.Pen.Mreject", "ack Mreject ghost %CLAN%"}));
  EXPECT_TRUE(InboxCodes().empty());
}

}  // namespace
}  // namespace socialtest
