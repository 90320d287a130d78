// The social operation machine over the network layer and the alert
// screen: the permission checks refuse the local gamer's own name, clan
// removal follows the membership levels, the clan queries take the first
// clan of full membership, the status icons put the clan part before the
// buddy part, and the profile view asks, fetches the gamer and its flag
// under "upu" and hands over to the view with the pending alert gone.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "frontend/FrontendMan.h"
#include "frontend/ScreenStack.h"
#include "net/hClan.h"
#include "net/tBuddy.h"
#include "net/tBuddyList.h"
#include "net/tClan.h"
#include "net/tClanIter.h"
#include "net/tClanList.h"
#include "net/tCrony.h"
#include "net/tEnemyList.h"
#include "net/tEvent.h"
#include "net/tGamer.h"
#include "online/NetworkedMatchService.h"
#include "online/OnlineService.h"
#include "online/api/INetwork.h"
#include "online/api/NetworkFallback.h"
#include "screens/profile/UserProfileViewScreen.h"
#include "social/GamerProfilesService.h"
#include "social/UserProfileUtils.h"
#include "tasks/TaskMan.h"

namespace socialtest {
namespace {

using UPU = UserProfileUtils;

// A networked match that is set up and not in play.
class ActiveMatch : public NetworkFallback {
 public:
  bool IsMatchActive() override { return true; }
  bool IsMatchInPlay() override { return false; }
};

class UserProfileUtilsTest : public SocialFixture {
 protected:
  void SetUp() override {
    SocialFixture::SetUp();
    if (HasFatalFailure()) return;
    SignInLocal("Rex");
    if (HasFatalFailure()) return;
    UPU::Reset();
    m_pOldProfiles = g_GamerProfiles.Register(&GamerProfilesService::Instance());
    m_pOldMatch = g_NetworkedMatch.Register(&NetworkedMatchService::Instance());
  }
  void TearDown() override {
    UPU::Reset();
    g_NetworkedMatch.Register(m_pOldMatch);
    g_GamerProfiles.Register(m_pOldProfiles);
    g_Network.Register(nullptr);
    SocialFixture::TearDown();
  }
  static net::tGamer* Local() { return net::gamer.Get(); }
  static void Settle() {
    for (int i = 0; i < 4; ++i) net::Update();
  }
  // A buddy entry as the service would list it, with extra flags added
  // once it is open.
  static net::tBuddy* AddBuddy(const char* pName, uint32_t flags, uint32_t later = 0) {
    net::tBuddy* p = Local()->GetBuddyList()->Create(Text(pName).Get(), flags);
    Settle();
    if (p && later) p->SetStates(p->GetStates() | later);
    return p;
  }
  static net::tClan* AddClan(const char* pName) {
    net::tClan* p = Local()->GetClanList()->Create(Text(pName).Get(), 0);
    Settle();
    return p;
  }
  static net::tCrony* AddMember(net::tClan* pClan, const char* pName, net::tCrony::eMembership level,
                                uint32_t later = 0) {
    const uint32_t flags =
        level == net::tCrony::kMembership_Invited ? net::tCrony::kFlag_SentCinvite : net::tCrony::kFlag_Accepted;
    net::tCrony* p = net::tCrony::Create(Text(pName).Get(), level, flags, ++s_id, 1);
    pClan->Insert(p);
    p->Open();
    Settle();
    if (later) p->SetStates(p->GetStates() | later);
    return p;
  }
  static void Block(const char* pName) {
    Local()->GetEnemyList()->Create(Text(pName).Get());
    Settle();
  }
  // Runs the machine and the layer for a number of logic steps, the clock
  // moving 100 ms a step (the community services' gates read it).
  static void Steps(int count) {
    for (int i = 0; i < count; ++i) {
      UPU::Update();
      TestNow() += 100;
      net::Update();
    }
  }
  static bool StepUntilIdle(int limit = 64) {
    for (int i = 0; i < limit && UPU::IsBusy(); ++i) Steps(1);
    return !UPU::IsBusy();
  }
  std::string StackTop() const {
    const int32_t size = m_pManager->GetStackSize();
    return size > 0 ? m_pManager->GetStackEntry(size - 1)->GetName() : "";
  }

  static inline uint64_t s_id = 100;
  IGamerProfiles* m_pOldProfiles = nullptr;
  INetworkedMatch* m_pOldMatch = nullptr;
};

using Check = bool (*)(const net::hString&);
struct NamedCheck {
  const char* m_pName;
  Check m_check;
};
const NamedCheck kChecks[] = {
    {"CanBinvite", &UPU::CanBinvite}, {"CanBrevoke", &UPU::CanBrevoke}, {"CanBremove", &UPU::CanBremove},
    {"CanBlock", &UPU::CanBlock},     {"CanUnblock", &UPU::CanUnblock}, {"CanCinvite", &UPU::CanCinvite},
    {"CanCrevoke", &UPU::CanCrevoke}, {"CanCremove", &UPU::CanCremove}, {"CanCpromote", &UPU::CanCpromote},
    {"CanCdemote", &UPU::CanCdemote},
};

TEST_F(UserProfileUtilsTest, EveryCheckButMatchInvitationRefusesTheLocalNameInAnyCase) {
  // Relations under which each check would answer yes for the name: the
  // local gamer owns a clan with itself as an administrator and an invited
  // entry, has sent itself a buddy invitation, accepted itself, blocked
  // itself. Only the own-name rule can refuse.
  net::tClan* pClan = AddClan("owls");
  AddMember(pClan, "Rex", net::tCrony::kMembership_Owner);
  AddMember(pClan, "sue", net::tCrony::kMembership_Admin);
  ActiveMatch match;
  g_Network.Register(&match);
  for (const char* pName : {"Rex", "REX", "rex"}) {
    for (const NamedCheck& check : kChecks) EXPECT_FALSE(check.m_check(Text(pName))) << check.m_pName << " " << pName;
    // The match invitation has no such rule: with a match set up in an
    // open mode it answers yes for the own name too.
    EXPECT_TRUE(UPU::CanMinvite(Text(pName))) << pName;
  }
  // A stranger, and a name with a trailing blank, are not the local
  // gamer: the checks that hold for a stranger say yes.
  for (const char* pName : {"zed", "Rex "}) {
    EXPECT_TRUE(UPU::CanBinvite(Text(pName))) << pName;
    EXPECT_TRUE(UPU::CanBlock(Text(pName))) << pName;
    EXPECT_TRUE(UPU::CanCinvite(Text(pName))) << pName;
    EXPECT_FALSE(UPU::CanUnblock(Text(pName))) << pName;
  }
  // A name differing only in case finds the entry: the administrator.
  EXPECT_TRUE(UPU::CanCdemote(Text("SUE")));
  EXPECT_FALSE(UPU::CanCinvite(Text("SUE")));
}

TEST_F(UserProfileUtilsTest, ClanRemovalFollowsTheLevelsAndTheLocalGamersOwnership) {
  struct Case {
    net::tCrony::eMembership m_local;
    net::tCrony::eMembership m_target;
    bool m_bExpected;
  };
  using M = net::tCrony;
  const Case cases[] = {
      {M::kMembership_Owner, M::kMembership_Owner, false},    {M::kMembership_Owner, M::kMembership_Invited, false},
      {M::kMembership_Owner, M::kMembership_Admin, true},     {M::kMembership_Owner, M::kMembership_Member, true},
      {M::kMembership_Admin, M::kMembership_Admin, false},    {M::kMembership_Admin, M::kMembership_Member, true},
      {M::kMembership_Admin, M::kMembership_Owner, false},    {M::kMembership_Member, M::kMembership_Member, false},
      {M::kMembership_Invited, M::kMembership_Member, false},
  };
  int n = 0;
  net::tClan* pPrevious = nullptr;
  for (const Case& c : cases) {
    // A clan of its own per case, the earlier ones left behind.
    const std::string clanName = "clan" + std::to_string(n);
    const std::string target = "t" + std::to_string(n++);
    if (pPrevious) {
      pPrevious->Kill();
      Settle();
    }
    ASSERT_FALSE(UPU::GetClan().IsValid());
    net::tClan* pClan = AddClan(clanName.c_str());
    pPrevious = pClan;
    AddMember(pClan, "Rex", c.m_local);
    AddMember(pClan, target.c_str(), c.m_target);
    EXPECT_EQ(UPU::CanCremove(Text(target.c_str())), c.m_bExpected)
        << "local level " << (int)c.m_local << ", target level " << (int)c.m_target;
    EXPECT_FALSE(UPU::CanCremove(Text("nobody")));
  }
}

TEST_F(UserProfileUtilsTest, TheClanIsTheFirstOfFullMembershipAndTheLevelQueriesReadIt) {
  EXPECT_FALSE(UPU::GetClan().IsValid());
  EXPECT_FALSE(UPU::IsClanOwner());
  EXPECT_FALSE(UPU::IsClanMember());
  net::tClan* pInvited = AddClan("bats");
  AddMember(pInvited, "Rex", net::tCrony::kMembership_Invited);
  EXPECT_FALSE(UPU::GetClan().IsValid());
  net::tClan* pAdmin = AddClan("cats");
  AddMember(pAdmin, "REX", net::tCrony::kMembership_Admin);
  net::tClan* pOwned = AddClan("dogs");
  AddMember(pOwned, "rex", net::tCrony::kMembership_Owner);
  // The list keeps the newest clan first.
  std::vector<std::string> order;
  net::tClanIter it;
  for (it.Init(net::gamer); !it.Null(); it.Next()) order.push_back(it.Clan().GetName().GetText());
  ASSERT_EQ(order, (std::vector<std::string>{"dogs", "cats", "bats"}));
  EXPECT_STREQ(UPU::GetClan().GetName().GetText(), "dogs");
  EXPECT_TRUE(UPU::IsClanOwner());
  EXPECT_TRUE(UPU::IsClanAdmin());
  EXPECT_TRUE(UPU::IsClanMember());
  pOwned->Kill();
  Settle();
  EXPECT_STREQ(UPU::GetClan().GetName().GetText(), "cats");
  EXPECT_FALSE(UPU::IsClanOwner());
  EXPECT_TRUE(UPU::IsClanAdmin());
}

TEST_F(UserProfileUtilsTest, StatusIconsPutTheClanPartBeforeTheBuddyPart) {
  net::tClan* pClan = AddClan("owls");
  AddMember(pClan, "Rex", net::tCrony::kMembership_Owner);
  // Blocked, whatever else holds: a buddy online too.
  AddBuddy("bad", net::tBuddy::kFlag_Accepted, net::tBuddy::kFlag_Online);
  Block("bad");
  // An accepted buddy online with no invitations.
  AddBuddy("pal", net::tBuddy::kFlag_Accepted, net::tBuddy::kFlag_Online);
  // A clan member who is also an online buddy.
  AddMember(pClan, "mate", net::tCrony::kMembership_Member);
  AddBuddy("mate", net::tBuddy::kFlag_Accepted, net::tBuddy::kFlag_Online);
  // An accepted buddy, offline, who sent a match invitation.
  AddBuddy("host", net::tBuddy::kFlag_Accepted);
  Local()->Deliver(net::tEvent::Create(net::tEvent::kCode_Minvite, Text("HOST").Get(), nullptr));
  // An invitation received from a gamer with no entry, and one sent.
  Local()->Deliver(net::tEvent::Create(net::tEvent::kCode_Binvite, Text("fan").Get(), nullptr));
  AddBuddy("hope", net::tBuddy::kFlag_SentBinvite);
  Settle();

  struct Case {
    const char* m_pName;
    const char* m_pIcons;
  };
  const Case cases[] = {
      {"bad", "<B> "},   {"stranger", ""}, {"pal", "<O> "},   {"PAL", "<O> "}, {"mate", "<C><O> "},
      {"host", "<MR> "}, {"fan", "<FR> "}, {"hope", "<FS> "}, {"pal ", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(UPU::GetIcons(Text(c.m_pName)).c_str(), c.m_pIcons) << c.m_pName;
}

TEST_F(UserProfileUtilsTest, NoAtTheProfileQuestionFetchesNothing) {
  EXPECT_FALSE(UPU::IsBusy());
  UPU::Update();
  EXPECT_FALSE(UPU::IsBusy());
  const uint32_t tasks = net::tasklist::GetCount();
  UPU::ViewProfile(Text("Sue"));
  EXPECT_TRUE(UPU::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "req view Sue");
  // No answer yet: the question stays.
  Steps(5);
  EXPECT_TRUE(UPU::IsBusy());
  EXPECT_EQ(TopAlert(), "req view Sue");
  Answer(2);
  Steps(1);
  EXPECT_FALSE(UPU::IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(net::tasklist::GetCount(), tasks);
  EXPECT_EQ(m_pManager->GetStackSize(), 0);
}

TEST_F(UserProfileUtilsTest, YesFetchesTheGamerAndHandsOverToTheViewWithoutAFlagOnceThePendingAlertIsGone) {
  UPU::ViewProfile(Text("Sue"));
  Answer(1);
  Steps(1);
  EXPECT_TRUE(UPU::IsBusy());
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "pen view Sue");
  EXPECT_EQ(AlertCount(), 1);
  // The pending alert's options are not read.
  Answer(2);
  Steps(1);
  ASSERT_TRUE(StepUntilIdle());
  Drain();
  EXPECT_FALSE(GenericScreen::IsInStack("upu"));
  ASSERT_EQ(StackTop(), "View Profile");
  // The first screen of an empty stack comes in on the front end's next
  // step; here at once.
  m_pManager->ScreenStackForceTransition();
  auto* pView = dynamic_cast<UserProfileViewScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->GetFlag(), nullptr);
  EXPECT_TRUE(g_GamerProfiles->IsGamerValid(pView->GetGamer()));
  EXPECT_STREQ(g_GamerProfiles->GetGamerName(pView->GetGamer()).c_str(), "Sue");
  // The view going lets the gamer go.
  const uint64_t gamer = pView->GetGamer();
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  EXPECT_FALSE(g_GamerProfiles->IsGamerValid(gamer));
}

TEST_F(UserProfileUtilsTest, AGamerThatCannotBeFetchedEndsInTheErrorAndNoView) {
  UPU::ViewProfile(net::hString());
  Answer(1);
  ASSERT_TRUE(StepUntilIdle(8) == false);
  EXPECT_EQ(TopIdentifier(), "upu");
  EXPECT_EQ(TopAlert(), "err view ");
  EXPECT_EQ(AlertCount(), 1);
  Steps(3);
  EXPECT_TRUE(UPU::IsBusy());
  Answer(1);
  Steps(1);
  EXPECT_FALSE(UPU::IsBusy());
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_EQ(m_pManager->GetStackSize(), 0);
}

TEST_F(UserProfileUtilsTest, TheTaskManagersLogicStepRunsTheMachine) {
  g_Network.Register(&OnlineService::Instance());
  UPU::ViewProfile(Text("Sue"));
  Answer(1);
  m_pTaskMan->LogicUpdate(0);
  Drain();
  EXPECT_EQ(TopAlert(), "pen view Sue");
  for (int i = 0; i < 64 && UPU::IsBusy(); ++i) {
    TestNow() += 100;
    m_pTaskMan->LogicUpdate(0);
    Drain();
  }
  EXPECT_FALSE(UPU::IsBusy());
  EXPECT_EQ(StackTop(), "View Profile");
}

}  // namespace
}  // namespace socialtest
