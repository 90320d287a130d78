/*
 * Checks how tasks on the layer's list change state when they are opened, used, refused or killed,
 * with a small probe task made here and with real storages, files and the root. A test makes its
 * request, advances the shared task list by a counted number of updates, then compares state bits,
 * results and spooled text. Many checks depend on that count, since a request made before an
 * update meets a task in a different state from one made after it. The fixture starts the list for
 * each test and drains it afterwards.
 */
#include <gtest/gtest.h>
#include <string>

#include "NetTestSupport.h"
#include "net/hFile.h"
#include "net/hStorage.h"
#include "net/tCommunityTask.h"
#include "net/tFile.h"
#include "net/tMatron.h"
#include "net/tRealm.h"
#include "net/tStorage.h"
#include "net/tStorageIter.h"
#include "net/tasklist.h"

namespace {

using net::tTask;

net::tRealm l_probeRealm("net::tProbeService");

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::InstallHooks();
    net::tasklist::Init();
  }
  // Allows at most 32 updates, so a task that refuses to end fails the count check instead of
  // hanging the run.
  void TearDown() override {
    net::tasklist::Kill();
    for (int i = 0; i < 32 && net::tasklist::GetCount() != 0; ++i) net::tasklist::Update();
    EXPECT_EQ(net::tasklist::GetCount(), 0u);
  }
  static void Pump(int updates) {
    for (int i = 0; i < updates; ++i) net::tasklist::Update();
  }
};

using nettest::Text;

// A community task with one operation, Poke, that needs the task open.
class ProbeService final : public net::tCommunityTask {
 public:
  // The constructor is private, so tasks are made here, and the result is null if memory runs out.
  // The tests don't delete the task but hold it through a handle.
  static ProbeService* Make() { return new (std::nothrow) ProbeService(); }
  void Poke() { StartOperation("Poke", kNeed_Open, &ProbeService::Update_Init_Poke); }
  void Create() { StartOperation("Create", kNeed_Closed, &ProbeService::Update_Init_Poke); }

 private:
  ProbeService() : tCommunityTask(l_probeRealm) {}
  // Opening enters at the last step of Poke, so one step finishes both. Opening therefore takes
  // one step before Update_Open, and a poke takes two.
  void OnOpenRequest() override { SetStep(&ProbeService::Update_Wait_Poke); }
  // Neither step looks at a kill request.
  void Update_Init_Poke() { SetStep(&ProbeService::Update_Wait_Poke); }
  void Update_Wait_Poke() {
    FinishOperation();
    SetStep(&ProbeService::Update_Open);
  }
};

TEST_F(StorageTest, OperationGuardChecksTheTaskState) {
  struct Case {
    const char* m_pName;
    int m_updatesBefore;  // after Open; -1: not opened
    bool m_bKillFirst;    // killed and ended before the operation
    // Read straight after Poke, before any update, so it shows what the guard itself did.
    uint32_t m_afterPoke;
    uint32_t m_final;  // after two more updates
    int32_t m_result;
  };
  // In the first row the state goes to 0x02 and two updates bring it back to 0x08. In the second
  // the task is still opening, so Poke adds 0x20 to 0x02 and the task ends as 0xC1. The third
  // stays at 0x01 throughout. In the last, 0x81 gains 0x40 at once and further updates change
  // nothing.
  const Case cases[] = {
      {"open task runs the operation", 2, false, 0x02, 0x08, 0},
      {"busy task is an invalid action", 0, false, 0x22, 0xC1, net::kResult_InvalidAction},
      {"closed task is an invalid action but is not cleaned up", -1, false, 0x01, 0x01, 0},
      {"dead task only records a failure", 2, true, 0xC1, 0xC1, net::kResult_Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    ProbeService* p = ProbeService::Make();
    net::hTask handle(p);
    if (c.m_updatesBefore >= 0) {
      p->Open();
      Pump(c.m_updatesBefore);
    }
    // Confirms a clean end with result 0 first, so that the failure seen later can come only from
    // Poke.
    if (c.m_bKillFirst) {
      p->Kill();
      Pump(2);
      ASSERT_EQ(p->GetStates(), 0x81u);
      ASSERT_EQ(handle.GetResult(), 0);
    }
    p->Poke();
    EXPECT_EQ(p->GetStates(), c.m_afterPoke);
    Pump(2);
    EXPECT_EQ(p->GetStates(), c.m_final);
    EXPECT_EQ(handle.GetResult(), c.m_result);
    handle.Kill();
    Pump(2);
  }
}

TEST_F(StorageTest, KillDuringAnOperationTakesEffectBackInTheOpenStep) {
  ProbeService* p = ProbeService::Make();
  net::hTask handle(p);
  p->Open();
  Pump(2);
  ASSERT_EQ(p->GetStates(), 0x08u);
  p->Poke();
  p->Kill();
  // The kill adds 0x10 to the running operation's 0x02. That bit survives FinishOperation, giving
  // 0x18, and the open step then acts on it, giving 0x81.
  EXPECT_EQ(p->GetStates(), 0x12u);
  Pump(2);  // the operation's steps do not look at the request
  EXPECT_EQ(p->GetStates(), 0x18u);
  Pump(2);
  EXPECT_EQ(p->GetStates(), 0x81u);
  EXPECT_EQ(handle.GetResult(), 0);
}

TEST_F(StorageTest, StorageOpensWithNoFiles) {
  net::hStorage storage(net::tStorage::Create(net::hGamer()));
  storage.Get()->Open();
  EXPECT_TRUE(storage.IsBusy());
  Pump(3);
  EXPECT_EQ(storage.Get()->GetStates(), (uint32_t)tTask::kState_Open);
  EXPECT_EQ(storage.Get()->GetHead(), nullptr);

  // Emptied before each call under test, so that a match can come only from that call.
  nettest::Spooled().clear();
  storage.Remove(Text("Hole8.da0"));
  EXPECT_NE(nettest::Spooled().find("file 'Hole8.da0' not found"), std::string::npos);
  EXPECT_FALSE(storage.IsBusy());
  EXPECT_EQ(storage.Get()->GetStates(), (uint32_t)tTask::kState_Open);

  nettest::Spooled().clear();
  EXPECT_EQ(storage.Get()->Load(Text("flag.flg")), nullptr);
  EXPECT_NE(nettest::Spooled().find("couldn't find file 'flag.flg'"), std::string::npos);
  // Save gives null as well, and the list of files stays empty.
  EXPECT_EQ(storage.Get()->Save(Text("flag.flg"), "x", 1), nullptr);
  EXPECT_EQ(storage.Get()->GetHead(), nullptr);

  storage.Kill();
  Pump(2);
  EXPECT_TRUE(storage.IsDead());
  EXPECT_EQ(storage.GetResult(), 0);
  // A dead storage loads nothing and says nothing about it.
  nettest::Spooled().clear();
  EXPECT_EQ(storage.Get()->Load(Text("flag.flg")), nullptr);
  EXPECT_EQ(nettest::Spooled().find("couldn't find"), std::string::npos);
}

TEST_F(StorageTest, RemoveWhileOpeningEndsTheStorage) {
  net::hStorage storage(net::tStorage::Create(net::hGamer()));
  storage.Get()->Open();
  // No update has run, so the storage is still busy opening. Here Remove ends it, whereas on an
  // open storage a missing file is merely reported.
  storage.Remove(Text("x"));
  Pump(2);
  EXPECT_TRUE(storage.IsDead());
  EXPECT_EQ(storage.GetResult(), net::kResult_InvalidAction);
}

TEST_F(StorageTest, KillWhileOpeningIsNotLost) {
  // An owner winding down kills its storage and waits for it: a kill that
  // comes while the storage is still opening must end it.
  net::hStorage storage(net::tStorage::Create(net::hGamer()));
  storage.Get()->Open();
  net::tasklist::Update();
  storage.Kill();
  Pump(4);
  EXPECT_TRUE(storage.IsDead());
  EXPECT_EQ(storage.Get()->GetStates(), (uint32_t)(tTask::kState_Closed | tTask::kState_Dead));
}

TEST_F(StorageTest, OpenedFileStaysBusyUntilKilled) {
  net::hFile file(net::tFile::Create(net::hGamer(), nullptr));
  file.Get()->Open();
  // More updates than a storage needs to open, yet the file is still busy: code that waits for
  // IsBusy to clear would not get past this point.
  Pump(5);
  EXPECT_TRUE(file.IsBusy());
  EXPECT_FALSE(file.IsDead());
  EXPECT_EQ(file.GetSize(), 0u);
  EXPECT_EQ(file.GetData(), nullptr);
  file.Kill();
  Pump(1);
  EXPECT_TRUE(file.IsDead());
  EXPECT_EQ(file.Get()->GetStates(), (uint32_t)(tTask::kState_Closed | tTask::kState_Dead));
}

TEST_F(StorageTest, RootStorageFindsNoFile) {
  net::hMatron root;
  net::hFile file;
  net::tStorageIter iter;
  // Without a root: nothing.
  file.Init(root, Text("public:\\scoreboard0.dat"));
  EXPECT_FALSE(file.IsValid());
  iter.Init(root);
  EXPECT_TRUE(iter.Null());

  root.Init(4893, net::hMatron::kMode_Infra);
  ASSERT_TRUE(root.IsValid());
  // Waits for both conditions, the storage to exist and the root to be idle. The limit of 16 keeps
  // a root that never gets there from hanging the test.
  for (int i = 0; i < 16 && !(root.GetStorage() && !root.IsBusy()); ++i) net::tasklist::Update();
  ASSERT_NE(root.GetStorage(), nullptr);
  file.Init(root, Text("public:\\scoreboard0.dat"));
  EXPECT_FALSE(file.IsValid());
  EXPECT_FALSE(file.IsBusy());
  EXPECT_TRUE(file.IsDead());
  EXPECT_EQ(file.GetSize(), 0u);
  iter.Init(root);
  EXPECT_TRUE(iter.Null());
  EXPECT_FALSE(iter.Name().IsValid());
  // Next on an iterator already at its end gives an invalid handle.
  EXPECT_FALSE(iter.Next().IsValid());

  root.Kill();
  for (int i = 0; i < 32 && !root.IsDead(); ++i) net::tasklist::Update();
  EXPECT_TRUE(root.IsDead());
  EXPECT_EQ(root.GetResult(), 0);
  // Comes last because the end and the result are read through this handle. Once it lets go, the
  // global g_matron must be null again.
  root.Done();
  EXPECT_EQ(net::g_matron, nullptr);
}

}  // namespace
