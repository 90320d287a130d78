// Accounts, gamers and profiles on the layer started in infrastructure
// mode: signing in at once, creation and password change through the
// account service, a gamer opening its sub-tasks in order and ending with
// any of them, and the public profile's medals, position and upload.
#include <gtest/gtest.h>
#include <string>

#include "CommunityTestSupport.h"
#include "net/hAccount.h"
#include "net/hFile.h"
#include "net/hGamer.h"
#include "net/hPublicProfile.h"
#include "net/hStorage.h"
#include "net/locker.h"
#include "net/tAccount.h"
#include "net/tBuddyList.h"
#include "net/tClanList.h"
#include "net/tEnemyList.h"
#include "net/tGamer.h"
#include "net/tPrivateProfile.h"
#include "net/tPublicProfile.h"
#include "net/tStorage.h"
#include "net/tStorageIter.h"

namespace GamerTests {
namespace {

using net::tTask;
using nettest::CommunityFixture;
using nettest::Text;

// The three fixtures add nothing to the shared one; they only sort the tests into separate suites.
class AccountTest : public CommunityFixture {};
class GamerTest : public CommunityFixture {};
class ProfileTest : public CommunityFixture {};

TEST_F(AccountTest, SignInOpensAtOnceAndCreateWaitsForTheAccountService) {
  net::hAccount account;
  account.Init(Text("ann"), Text("pw"));
  ASSERT_TRUE(account.IsValid());
  EXPECT_TRUE(account.Get()->IsInState(tTask::kState_Closed));
  account.SignIn();
  // No update has run since the call, so signing in is finished when it returns.
  EXPECT_FALSE(account.IsBusy());
  EXPECT_EQ(account.GetResult(), 0);
  // The whole state word is compared, so a leftover bit beside Open would fail the test.
  EXPECT_EQ(account.Get()->GetStates(), (uint32_t)tTask::kState_Open);
  // Signing in again on an open account is accepted and changes nothing.
  account.SignIn();
  EXPECT_EQ(account.Get()->GetStates(), (uint32_t)tTask::kState_Open);

  // Two creations at once: the second waits until the first has freed
  // the service.
  net::hAccount first, second;
  first.Init(Text("bob"), Text("x"));
  second.Init(Text("cy"), Text("y"));
  first.Create();
  second.Create();
  EXPECT_TRUE(first.IsBusy());
  net::Update();
  // Which account gets the service first is not promised. The test takes whichever holds it and
  // names the other the waiter.
  const net::tObject* pHolder = net::locker::GetHolder(net::locker::kService_Account);
  ASSERT_TRUE(pHolder == first.Get() || pHolder == second.Get());
  net::hAccount& holder = pHolder == first.Get() ? first : second;
  net::hAccount& waiter = pHolder == first.Get() ? second : first;
  // This single update both finishes the holder and passes the service on to the waiter.
  net::Update();
  EXPECT_FALSE(holder.IsBusy());
  EXPECT_TRUE(waiter.IsBusy());
  EXPECT_EQ(net::locker::GetHolder(net::locker::kService_Account), waiter.Get());
  ASSERT_TRUE(PumpUntil([&] { return !first.IsBusy() && !second.IsBusy(); }));
  EXPECT_EQ(first.GetResult(), 0);
  EXPECT_EQ(second.GetResult(), 0);
  // An account that was created is open afterwards without a separate sign-in.
  EXPECT_TRUE(second.Get()->IsInState(tTask::kState_Open));
  EXPECT_EQ(net::locker::GetHolder(net::locker::kService_Account), nullptr);
}

TEST_F(AccountTest, WrongCallsEndTheAccountWithInvalidAction) {
  // Each case gets a new account, and its action captures nothing, so it can be stored as a plain
  // function pointer.
  struct Case {
    const char* m_pName;
    void (*m_pAct)(net::hAccount&);
  };
  const Case cases[] = {
      {"create on an open account",
       [](net::hAccount& a) {
         a.SignIn();
         a.Create();
       }},
      {"create while creating",
       [](net::hAccount& a) {
         a.Create();
         a.Create();
       }},
      {"sign in while re-passwording",
       [](net::hAccount& a) {
         // A password change may start on an account that has not signed in. What is wrong here is
         // signing in before it has finished.
         a.SetPass(Text("new"));
         a.SignIn();
       }},
      {"sign in after a completed password change",
       [](net::hAccount& a) {
         a.SignIn();
         a.SetPass(Text("new"));
         // The change must be complete, otherwise this would repeat the case above. The account is
         // then open with the flag set, and that extra flag makes the sign-in wrong where a plain
         // open account accepts it.
         PumpUntil([&] { return !a.IsBusy(); });
         ASSERT_EQ(a.Get()->GetStates(), (uint32_t)(tTask::kState_Open | net::tAccount::kFlag_PassChanged));
         a.SignIn();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::hAccount account;
    account.Init(Text("dee"), Text("old"));
    c.m_pAct(account);
    // The result is not used here because the next line checks the same condition and reports it.
    PumpUntil([&] { return account.IsDead(); });
    EXPECT_TRUE(account.IsDead());
    EXPECT_FALSE(account.IsBusy());
    EXPECT_EQ(account.GetResult(), net::kResult_InvalidAction);
  }
}

TEST_F(AccountTest, PasswordChangeKeepsThePreviousAndASecondChangeClearsTheFlag) {
  net::hAccount account;
  account.Init(Text("eve"), Text("one"));
  // Before any change the previous password is the first one, not null.
  EXPECT_STREQ(account.Get()->GetPreviousPassword()->GetText(), "one");
  account.SignIn();
  account.SetPass(Text("two"));
  ASSERT_TRUE(PumpUntil([&] { return !account.IsBusy(); }));
  account.SetPass(Text("three"));
  // While the second change runs, the state is Unstable alone: both Open and the flag from the
  // first change are gone until it completes.
  EXPECT_EQ(account.Get()->GetStates(), (uint32_t)tTask::kState_Unstable);
  ASSERT_TRUE(PumpUntil([&] { return !account.IsBusy(); }));
  EXPECT_STREQ(account.Get()->GetPassword()->GetText(), "three");
  // Each change moves the current password into the previous one, so after one, two and three only
  // two is kept beside three.
  EXPECT_STREQ(account.Get()->GetPreviousPassword()->GetText(), "two");
  EXPECT_TRUE(account.Get()->IsInState(net::tAccount::kFlag_PassChanged));
  EXPECT_EQ(account.GetResult(), 0);
}

TEST_F(AccountTest, EmptyNameLeavesTheHandleEmptyAndEveryAccountHasTheLocalId) {
  net::hAccount empty;
  // Without a name no account is made, and the calls below on the empty handle do nothing. A
  // missing password is accepted, as the later accounts show.
  empty.Init(net::hString(), Text("pw"));
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty.IsBusy());
  EXPECT_EQ(empty.GetResult(), 0);
  empty.SignIn();
  empty.Create();

  net::hAccount a, b;
  a.Init(Text("a"), net::hString());
  b.Init(Text("b"), net::hString());
  EXPECT_EQ(a.Get()->GetPassword(), nullptr);
  // The id changes after both accounts were made and both report the new one, so it is read from
  // the lobby when asked for and not stored at creation.
  m_lobby.m_local = 0x0110000000000042ull;
  EXPECT_EQ(a.Get()->GetId(), 0x0110000000000042ull);
  EXPECT_EQ(b.Get()->GetId(), a.Get()->GetId());
}

TEST_F(AccountTest, CreateBeforeTheRootHasOpenedWaitsAndAKillEndsItCleanly) {
  // Disabling the service keeps it from being taken, so the creation has to wait however many
  // updates run.
  net::locker::Disable(net::locker::kService_Account);
  net::hAccount account;
  account.Init(Text("fay"), Text("pw"));
  account.Create();
  Pump(10);
  EXPECT_TRUE(account.IsBusy());
  account.Kill();
  ASSERT_TRUE(PumpUntil([&] { return account.IsDead(); }));
  // Being killed is not a failure, so the result stays 0.
  EXPECT_EQ(account.GetResult(), 0);
  net::locker::Enable(net::locker::kService_Account);

  // A kill while the service is held gives it back.
  net::hAccount holder;
  holder.Init(Text("gus"), Text("pw"));
  holder.Create();
  // One update is enough to take the service but not to finish, which catches the account at the
  // point where a kill has something to give back.
  net::Update();
  ASSERT_EQ(net::locker::GetHolder(net::locker::kService_Account), holder.Get());
  holder.Kill();
  ASSERT_TRUE(PumpUntil([&] { return holder.IsDead(); }));
  EXPECT_EQ(net::locker::GetHolder(net::locker::kService_Account), nullptr);
}

TEST_F(GamerTest, ALocalGamerOpensAboutOneGatePeriodLaterWithEmptyOpenLists) {
  net::hGamer gamer;
  gamer.Init(SignedIn("hal"));
  ASSERT_TRUE(gamer.IsValid());
  EXPECT_TRUE(gamer.IsBusy());
  EXPECT_TRUE(gamer.IsLocal());
  // Once the public profile has passed the profile gate, the private one
  // waits a whole period for it: without the clock moving the gamer stays
  // busy.
  Pump(40);
  EXPECT_TRUE(gamer.IsBusy());
  EXPECT_FALSE(gamer.IsSignedIn());
  const net::tGamer* p = gamer.Get();
  ASSERT_NE(p->GetPrivateProfile(), nullptr);
  EXPECT_FALSE(p->GetPrivateProfile()->IsInState(tTask::kState_Open));
  // The private profile waits for 1000 on the test clock. At 999 it must still be closed, and the
  // last 1 lets the gamer finish opening.
  nettest::TestNow() += 999;
  Pump(5);
  EXPECT_FALSE(gamer.IsSignedIn());
  nettest::TestNow() += 1;
  ASSERT_TRUE(PumpUntil([&] { return gamer.IsSignedIn(); }));
  EXPECT_FALSE(gamer.IsBusy());
  EXPECT_FALSE(gamer.IsDead());
  // The six pointers have different types, so they are cast to their common base. The name printed
  // on failure tells which sub-task is not open.
  for (const tTask* pSub :
       {(const tTask*)p->GetPublicProfile(), (const tTask*)p->GetPrivateProfile(), (const tTask*)p->GetEnemyList(),
        (const tTask*)p->GetBuddyList(), (const tTask*)p->GetClanList(), (const tTask*)p->GetStorage()}) {
    ASSERT_NE(pSub, nullptr);
    EXPECT_TRUE(pSub->IsInState(tTask::kState_Open)) << pSub->GetDebugName();
  }
  EXPECT_EQ(p->GetBuddyList()->GetHead(), nullptr);
  EXPECT_EQ(p->GetClanList()->GetHead(), nullptr);
  EXPECT_EQ(p->GetEnemyList()->GetHead(), nullptr);
  EXPECT_STREQ(gamer.GetName().GetText(), "hal");
  EXPECT_EQ(gamer.GetId(), nettest::kHost);
  EXPECT_FALSE(gamer.HasBlocked(Text("hal")));
  Pump(10);
  // Ten quiet updates after opening must not count as a change.
  EXPECT_EQ(gamer.GetRevision(), 0u);
}

TEST_F(GamerTest, AnotherUsersGamerHasOnlyItsPublicProfileAndStorage) {
  net::hAccount account;
  // This account is never signed in and has no password, unlike those from SignedIn, and the gamer
  // made from it is not local.
  account.Init(Text("ivy"), net::hString());
  net::hGamer gamer;
  gamer.Init(account);
  EXPECT_FALSE(gamer.IsLocal());
  ASSERT_TRUE(PumpUntil([&] { return gamer.IsSignedIn(); }, 64, 100));
  const net::tGamer* p = gamer.Get();
  EXPECT_NE(p->GetPublicProfile(), nullptr);
  EXPECT_NE(p->GetStorage(), nullptr);
  EXPECT_EQ(p->GetPrivateProfile(), nullptr);
  EXPECT_EQ(p->GetBuddyList(), nullptr);
  EXPECT_EQ(p->GetClanList(), nullptr);
  EXPECT_EQ(p->GetEnemyList(), nullptr);
  // There is no enemy list to search here, and the question must still be answered with false.
  EXPECT_FALSE(gamer.HasBlocked(Text("x")));
}

TEST_F(GamerTest, EmptyAccountLeavesAnEmptyHandle) {
  net::hGamer gamer;
  gamer.Init(net::hAccount());
  EXPECT_FALSE(gamer.IsValid());
  EXPECT_FALSE(gamer.IsBusy());
  // An empty handle answers that it is dead, so code waiting for the end of a gamer that was never
  // made does not wait for ever.
  EXPECT_TRUE(gamer.IsDead());
  EXPECT_FALSE(gamer.IsSignedIn());
  EXPECT_FALSE(gamer.IsLocal());
  EXPECT_EQ(gamer.GetRevision(), 0u);
  EXPECT_EQ(gamer.GetId(), 0u);
  EXPECT_FALSE(gamer.GetName().IsValid());
}

TEST_F(GamerTest, ABuddyAddedBeforeTheListOpensEndsTheListAndTheGamer) {
  net::hGamer gamer;
  gamer.Init(SignedIn("jon"));
  // Sub-tasks are made one by one while the gamer opens. Waiting only until the list exists
  // catches it before it is open.
  ASSERT_TRUE(PumpUntil([&] { return gamer.Get()->GetBuddyList() != nullptr; }));
  net::tBuddyList* pList = gamer.Get()->GetBuddyList();
  ASSERT_NE(pList, nullptr);
  ASSERT_FALSE(pList->IsInState(tTask::kState_Open));
  // The refused call returns null at once, but the damage spreads during later updates: the list
  // ends, and the gamer ends with the list's result.
  EXPECT_EQ(pList->Create(Text("kim").Get(), 0), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return gamer.IsDead(); }, 64, 100));
  EXPECT_EQ(gamer.GetResult(), net::kResult_InvalidAction);
  EXPECT_EQ(gamer.Get()->GetStates(), (uint32_t)(tTask::kState_Closed | tTask::kState_Failed | tTask::kState_Dead));
  // Every sub-task was killed and let go.
  EXPECT_EQ(gamer.Get()->GetBuddyList(), nullptr);
  // The dead gamer can still be read through its handle, but pList is a plain pointer that keeps
  // nothing alive and must not be used after this point.
  EXPECT_EQ(gamer.Get()->GetStorage(), nullptr);
  EXPECT_EQ(gamer.Get()->GetPublicProfile(), nullptr);
}

TEST_F(GamerTest, ASubTaskKilledElsewhereEndsTheGamerWithItsResult) {
  net::hGamer gamer = OpenGamer("kit");
  ASSERT_TRUE(gamer.IsSignedIn());
  gamer.Get()->GetClanList()->Kill();
  ASSERT_TRUE(PumpUntil([&] { return gamer.IsDead(); }));
  // The gamer takes over the result of the sub-task that ended. A killed list has result 0, so the
  // gamer dies without the Failed bit that the refused buddy left on it above.
  EXPECT_EQ(gamer.GetResult(), 0);
  EXPECT_FALSE(gamer.IsSignedIn());
  EXPECT_EQ(gamer.Get()->GetStates(), (uint32_t)(tTask::kState_Closed | tTask::kState_Dead));
}

TEST_F(GamerTest, KillWhileOpeningAndShutDownWithAnOpenGamerBothFinish) {
  net::hGamer opening;
  opening.Init(SignedIn("lou"));
  // Three updates leave the gamer partly opened, so the kill has to wind down only what has been
  // made so far.
  Pump(3);
  opening.Kill();
  ASSERT_TRUE(PumpUntil([&] { return opening.IsDead(); }));
  EXPECT_EQ(opening.GetResult(), 0);
  // The well-known gamer left open: the layer's shut-down (the fixture's
  // tear-down) must wind it down and end with no task left.
  net::gamer = OpenGamer("max");
  ASSERT_TRUE(net::gamer.IsSignedIn());
}

TEST_F(GamerTest, TheGamersStorageHoldsNoFilesAndARemovalWhileItOpensEndsTheGamer) {
  net::hGamer gamer = OpenGamer("sam");
  net::hStorage storage;
  storage.Init(gamer);
  ASSERT_TRUE(storage.IsValid());
  // The handle refers to the storage the gamer already has; it does not make another.
  EXPECT_EQ(storage.Get(), gamer.Get()->GetStorage());
  net::tStorageIter it;
  it.Init(gamer);
  EXPECT_TRUE(it.Null());
  net::hFile file;
  file.Init(gamer, Text("land.da0"));
  EXPECT_FALSE(file.IsValid());
  EXPECT_TRUE(file.IsDead());
  const char data[] = "xyz";
  // Supplying data does not create the file either: the handle stays empty and its size is 0.
  file.Init(gamer, Text("land.da0"), data, sizeof data);
  EXPECT_FALSE(file.IsValid());
  EXPECT_EQ(file.GetSize(), 0u);
  net::hStorage none;
  none.Init(net::hGamer());
  EXPECT_FALSE(none.IsValid());
  file.Init(net::hGamer(), Text("x"));
  EXPECT_FALSE(file.IsValid());
  it.Init(net::hGamer());
  EXPECT_TRUE(it.Null());

  net::hGamer opening;
  opening.Init(SignedIn("tia"));
  ASSERT_TRUE(PumpUntil([&] { return opening.Get()->GetStorage() != nullptr; }));
  net::hStorage early;
  early.Init(opening);
  // The storage exists but is still opening, which is the only time the removal below is wrong.
  ASSERT_TRUE(early.IsBusy());
  early.Remove(Text("any"));
  ASSERT_TRUE(PumpUntil([&] { return opening.IsDead(); }, 64, 100));
  EXPECT_EQ(opening.GetResult(), net::kResult_InvalidAction);
}

TEST_F(ProfileTest, MedalsAndPositionAreSharedThroughHandlesAndUploadKeepsThem) {
  net::hGamer gamer = OpenGamer("ned");
  net::hPublicProfile a, b;
  a.Init(gamer);
  b.Init(gamer);
  ASSERT_TRUE(a.IsValid());
  a.SetNetworkMedal(33, true);
  // 33 and 63 lie in the upper half of the 64 medals. A 32-bit shift could fold 33 onto 1, which
  // the check of medal 1 would show.
  a.SetOfflineMedal(63, true);
  EXPECT_TRUE(b.GetNetworkMedal(33));
  EXPECT_FALSE(b.GetNetworkMedal(1));
  // Network and offline medals are kept apart, so the same index in one set says nothing about the
  // other.
  EXPECT_FALSE(b.GetOfflineMedal(33));
  EXPECT_TRUE(b.GetOfflineMedal(63));
  b.SetNetworkMedal(1, true);
  b.SetNetworkMedal(33, false);
  EXPECT_TRUE(a.GetNetworkMedal(1));
  EXPECT_FALSE(a.GetNetworkMedal(33));
  // Out of range: no medal, nothing set.
  a.SetNetworkMedal(64, true);
  a.SetNetworkMedal(-1, true);
  EXPECT_FALSE(a.GetNetworkMedal(64));
  EXPECT_FALSE(a.GetNetworkMedal(-1));
  // A shift by 64 that wrapped round would land on medal 0, so that one must still be unset.
  EXPECT_FALSE(a.GetNetworkMedal(0));
  a.SetLongitude(-2.5);
  a.SetLatitude(51.25);
  EXPECT_FALSE(a.IsBusy());
  a.Upload();
  // Both handles refer to one profile, so an upload started through one makes the other busy as
  // well.
  EXPECT_TRUE(b.IsBusy());
  ASSERT_TRUE(PumpUntil([&] { return !b.IsBusy(); }));
  EXPECT_TRUE(a.Get()->IsInState(tTask::kState_Open));
  // -2.5 and 51.25 have exact binary forms, so comparing for equality is sound.
  EXPECT_EQ(b.GetLongitude(), -2.5);
  EXPECT_EQ(b.GetLatitude(), 51.25);
  EXPECT_TRUE(b.GetNetworkMedal(1));
  EXPECT_TRUE(gamer.IsSignedIn());
}

TEST_F(ProfileTest, UploadWhileOpeningEndsTheProfileAndItsGamer) {
  net::hGamer gamer;
  gamer.Init(SignedIn("oz"));
  ASSERT_TRUE(PumpUntil([&] { return gamer.Get()->GetPublicProfile() != nullptr; }));
  net::hPublicProfile profile;
  profile.Init(gamer);
  ASSERT_TRUE(profile.IsValid());
  // The upload is wrong only while the profile is still opening, so the test makes sure it has
  // been caught in that step.
  ASSERT_FALSE(profile.Get()->IsInState(tTask::kState_Open));
  profile.Upload();
  ASSERT_TRUE(PumpUntil([&] { return gamer.IsDead(); }, 64, 100));
  EXPECT_EQ(gamer.GetResult(), net::kResult_InvalidAction);
  // The gamer has let go of the profile by now. The handle's own reference keeps it readable.
  EXPECT_TRUE(profile.Get()->IsInState(tTask::kState_Failed));
}

TEST_F(ProfileTest, EmptyHandleAnswersNothingAndAnotherGamersProfileDoesNotUpload) {
  net::hPublicProfile empty;
  empty.Init(net::hGamer());
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty.GetNetworkMedal(0));
  EXPECT_FALSE(empty.GetOfflineMedal(0));
  EXPECT_EQ(empty.GetLongitude(), 0.0);
  EXPECT_EQ(empty.GetLatitude(), 0.0);
  EXPECT_FALSE(empty.IsBusy());
  // Setters and the upload on an empty handle are ignored.
  empty.SetLatitude(3.0);
  empty.Upload();

  // A profile for a gamer other than its owner is not local: uploading it
  // ends it.
  net::hGamer gamer = OpenGamer("pam");
  net::tPublicProfile* pOther = net::tPublicProfile::Create(gamer.Get(), Text("quin").Get());
  ASSERT_NE(pOther, nullptr);
  // The handle takes hold of the profile made by hand. It is not one of the gamer's own sub-tasks,
  // so the test has to open it itself.
  net::hPublicProfile other(pOther);
  pOther->Open();
  ASSERT_TRUE(PumpUntil([&] { return other.Get()->IsInState(tTask::kState_Open); }, 64, 1000));
  other.Upload();
  // The refusal takes effect within the call. Reaching Closed then takes further updates.
  EXPECT_TRUE(other.Get()->IsInState(tTask::kState_CleanUp));
  ASSERT_TRUE(PumpUntil([&] { return other.Get()->IsInState(tTask::kState_Closed); }));
  EXPECT_EQ(other.Get()->GetResult(), net::kResult_InvalidAction);
  // The gamer does not depend on this profile, so the failure stops there, whereas a failure of
  // its own profile ends the gamer.
  EXPECT_TRUE(gamer.IsSignedIn());
}

}  // namespace
}  // namespace GamerTests
