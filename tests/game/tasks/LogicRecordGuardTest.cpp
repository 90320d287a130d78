// The logic record guard: what it puts back (changed records, the random
// state, the activity handle counter), what it leaves alone, and how it
// reports a tree that changed or a record that cannot be read back.
#include <cstring>
#include <gtest/gtest.h>

#include "TaskTestSupport.h"
#include "XApp/SSRandom.h"
#include "tasks/ActivityMan.h"
#include "tasks/DataSnapshot.h"
#include "tasks/LogicRecordGuard.h"

using namespace tasktest;

namespace {

class LogicRecordGuardTest : public TaskManFixture {
 protected:
  void SetUp() override {
    TaskManFixture::SetUp();
    m_pRoot = NewTask("root");
    m_pMan->SetRootTask(m_pRoot);
    a = Add(m_pRoot, "a");
    a1 = Add(a, "a1");
    b = Add(m_pRoot, "b");
    a->m_uValue = 7;
    a1->m_nLevel = 3;
    b->m_uValue = 11;
  }
  // The task part of a whole-game snapshot as the task manager writes it.
  std::vector<uint8_t> Snap() {
    std::vector<uint8_t> bytes(m_pMan->GetSnapshotDataSize(1));
    m_pMan->Snapshot(1, bytes.data(), (uint32_t)bytes.size(), nullptr, nullptr);
    m_pMan->CreateDataSnapshot();
    return bytes;
  }

  RecordingTask* m_pRoot = nullptr;
  RecordingTask *a = nullptr, *a1 = nullptr, *b = nullptr;
};

TEST_F(LogicRecordGuardTest, PutsBackOnlyTheChangedRecordsTheRandomStateAndTheHandleCounter) {
  const std::vector<uint8_t> before = Snap();
  const uint32_t handles = ActivityMan::s_ActiveHandleID;
  LogicRecordGuard guard;
  ASSERT_TRUE(guard.Capture());
  EXPECT_GT(guard.GetRecordBytes(), 0u);
  a->m_uValue = 99;
  a1->m_nLevel = 50;
  // Fields outside the record are not the guard's: they stay as they are.
  b->m_nInitializeCalls = 42;
  XApp::SSRLogicalRand();
  XApp::SSRLogicalRand();
  ActivityMan::s_ActiveHandleID = handles + 5;
  EXPECT_EQ(guard.PutBack(), 2);
  EXPECT_EQ(a->m_uValue, 7u);
  EXPECT_EQ(a1->m_nLevel, 3u);
  EXPECT_EQ(b->m_uValue, 11u);
  EXPECT_EQ(b->m_nInitializeCalls, 42);
  EXPECT_EQ(ActivityMan::s_ActiveHandleID, handles);
  EXPECT_EQ(Snap(), before);
  // No restore hooks ran: the guard reads records back, it does not
  // restore a snapshot.
  EXPECT_TRUE(Events("Pre:").empty());
  EXPECT_TRUE(Events("Post:").empty());
  EXPECT_FALSE(guard.IsCaptured());
  // A second put-back without a capture does nothing.
  a->m_uValue = 5;
  EXPECT_EQ(guard.PutBack(), 0);
  EXPECT_EQ(a->m_uValue, 5u);
}

TEST_F(LogicRecordGuardTest, NothingChangedPutsNothingBack) {
  const std::vector<uint8_t> before = Snap();
  LogicRecordGuard guard;
  ASSERT_TRUE(guard.Capture());
  EXPECT_EQ(guard.PutBack(), 0);
  EXPECT_EQ(Snap(), before);
}

TEST_F(LogicRecordGuardTest, ATreeThatChangedIsReportedAndTheKeptRecordsStillComeBack) {
  struct Case {
    const char* pName;
    bool bAdd;
  };
  for (const Case& c : {Case{"a task added", true}, Case{"a task killed", false}}) {
    SCOPED_TRACE(c.pName);
    LogicRecordGuard guard;
    ASSERT_TRUE(guard.Capture());
    a->m_uValue = 1234;
    RecordingTask* pAdded = nullptr;
    if (c.bAdd)
      pAdded = Add(b, "extra");
    else
      m_pMan->KillChild(a, a1);
    EXPECT_EQ(guard.PutBack(), -1);
    EXPECT_EQ(a->m_uValue, 7u);
    if (pAdded) m_pMan->KillChild(b, pAdded);
  }
}

TEST_F(LogicRecordGuardTest, WithoutRecordsOnlyTheRandomStateAndTheHandleCounterComeBack) {
  struct Case {
    const char* pName;
    bool bTree;
  };
  for (const Case& c : {Case{"no tree", false}, Case{"a record of another length than declared", true}}) {
    SCOPED_TRACE(c.pName);
    const XRandom::State_t random = XApp::SSRGetLogicalState();
    const uint32_t handles = ActivityMan::s_ActiveHandleID;
    LogicRecordGuard guard;
    b->m_nSizeError = c.bTree ? 2 : 0;
    EXPECT_FALSE(guard.Capture(c.bTree ? m_pRoot : nullptr));
    b->m_nSizeError = 0;
    EXPECT_TRUE(guard.IsCaptured());
    EXPECT_EQ(guard.GetRecordBytes(), 0u);
    a->m_uValue = 99;
    XApp::SSRLogicalRand();
    ActivityMan::s_ActiveHandleID = handles + 1;
    EXPECT_EQ(guard.PutBack(), 0);
    EXPECT_EQ(a->m_uValue, 99u);
    EXPECT_EQ(std::memcmp(&XApp::SSRGetLogicalState(), &random, sizeof random), 0);
    EXPECT_EQ(ActivityMan::s_ActiveHandleID, handles);
    a->m_uValue = 7;
  }
}

}  // namespace
