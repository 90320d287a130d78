// The activity registry: handles, slot moves on removal, the full list,
// the tracked-object query and its snapshot record.
#include <cstring>
#include <gtest/gtest.h>

#include "TaskTestSupport.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/Trackable.h"

using namespace tasktest;

namespace {

// Checks the activity registry through registering, removing, querying, saving and restoring. Each
// test starts with a fresh registry and with the handle counter and trackable ids reset, because
// both outlive a single registry and the tests expect exact handles and ids. Registered activities
// fill slots from the front. A handle names an activity for good, while its slot may change on
// removal, so the tests check the two separately.
class ActivityManTest : public TaskManFixture {
 protected:
  void SetUp() override {
    TaskManFixture::SetUp();
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    ActivityMan::s_ActiveHandleID = 0;
    Trackable::ResetIDs();
  }
  void TearDown() override {
    // Dropping this reference must destroy the registry and clear the instance pointer, and it
    // happens before the base fixture is torn down.
    m_pActivities = nullptr;
    EXPECT_EQ(ActivityMan::c_pTheInstance, nullptr);
    Trackable::ResetIDs();
    TaskManFixture::TearDown();
  }
  // Takes a slot index, not a handle; slots at or beyond the count can be read too, which lets a
  // test check that a vacated one was cleared.
  void ExpectSlot(uint32_t slot, uint32_t handle, uint32_t level, int32_t tracked) {
    const ActivityMan::Activity& a = m_pActivities->GetActivity(slot);
    EXPECT_EQ(a.m_uHandle, handle) << "slot " << slot;
    EXPECT_EQ(a.m_uLevel, level) << "slot " << slot;
    EXPECT_EQ(a.m_nTrackedObject, tracked) << "slot " << slot;
  }

  ZymPtr<ActivityMan> m_pActivities;
};

TEST_F(ActivityManTest, HandlesOnlyGrow) {
  EXPECT_EQ(ActivityMan::c_pTheInstance, m_pActivities.Get());
  EXPECT_EQ(m_pActivities->Register("ball", 4, nullptr), 1);
  EXPECT_EQ(m_pActivities->Unregister(1), 1u);
  EXPECT_EQ(m_pActivities->GetCount(), 0u);
  // Handle 1 is free again but is not reissued, so a stale handle cannot hit a newer activity.
  EXPECT_EQ(m_pActivities->Register("ball", 4, nullptr), 2);
  EXPECT_EQ(m_pActivities->LogicUpdate(16), 16);
  // Wrapping skips the empty-slot handle 0 and the refusal -1.
  ActivityMan::s_ActiveHandleID = 0xFFFFFFFDu;
  EXPECT_EQ((uint32_t)m_pActivities->Register("a", 3, nullptr), 0xFFFFFFFEu);
  // After 0xFFFFFFFE the counter would give 0xFFFFFFFF, which reads as -1, and then 0; both are
  // passed over, so 1 comes next.
  EXPECT_EQ(m_pActivities->Register("b", 3, nullptr), 1);
}

TEST_F(ActivityManTest, RemovalMovesTheLastIntoTheGap) {
  Trackable ta, tb, tc;
  const int32_t hA = m_pActivities->Register("a", 3, &ta);
  const int32_t hB = m_pActivities->Register("b", 1, &tb);
  const int32_t hC = m_pActivities->Register("c", 4, &tc);
  m_pActivities->Unregister((uint32_t)hA);
  EXPECT_EQ(m_pActivities->GetCount(), 2u);
  // Slots held a, b, c; removing a puts c into slot 0, leaves b in slot 1 and resets slot 2.
  ExpectSlot(0, (uint32_t)hC, 4, (int32_t)tc.GetID());
  ExpectSlot(1, (uint32_t)hB, 1, (int32_t)tb.GetID());
  ExpectSlot(2, 0, 0, ActivityMan::kNoObject);
  // Unknown handles and a second removal change nothing.
  EXPECT_EQ(m_pActivities->Unregister((uint32_t)hA), 0u);
  EXPECT_EQ(m_pActivities->Unregister(0xFFFFFFFFu), 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 2u);
  m_pActivities->Reregister((uint32_t)hB, ta.GetID());
  ExpectSlot(1, (uint32_t)hB, 1, (int32_t)ta.GetID());
  m_pActivities->Reregister(999, tc.GetID());
  ExpectSlot(0, (uint32_t)hC, 4, (int32_t)tc.GetID());
}

TEST_F(ActivityManTest, TheThirtyThirdIsRefused) {
  for (int i = 0; i < 32; ++i) EXPECT_EQ(m_pActivities->Register("x", 3, nullptr), i + 1);
  EXPECT_EQ(m_pActivities->Register("x", 3, nullptr), -1);
  EXPECT_EQ(m_pActivities->GetCount(), 32u);
  // A refused registration uses up no handle: the counter stays at the last one issued.
  EXPECT_EQ(ActivityMan::s_ActiveHandleID, 32u);
  // The refused registrant's later removal finds nothing.
  EXPECT_EQ(m_pActivities->Unregister((uint32_t)-1), 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 32u);
}

TEST_F(ActivityManTest, TrackedObjectsOfImportantActivities) {
  Trackable t0, t1, t2, t3;
  m_pActivities->Register("walk", 0, &t0);
  m_pActivities->Register("quake", 1, &t1);
  m_pActivities->Register("explosion", 3, &t2);
  m_pActivities->Register("hud", 4, nullptr);
  m_pActivities->Register("round", 4, &t3);
  uint32_t n = 99;
  // The level is an inclusive minimum: explosion at 3 counts, while hud at 4 is left out because
  // it tracks nothing.
  Trackable** list = m_pActivities->GetTrackableObjects(3, n);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(list[0], &t2);
  EXPECT_EQ(list[1], &t3);
  m_pActivities->GetTrackableObjects(0, n);
  EXPECT_EQ(n, 4u);
}

TEST_F(ActivityManTest, RecordIs389BytesWhateverTheCount) {
  Trackable t;
  m_pActivities->Register("a", 3, &t);
  m_pActivities->Register("b", 4, nullptr);
  // 32 slots of 12 bytes make 384, the four-byte count follows at offset 384, and one more byte at
  // 388 ends the record.
  EXPECT_EQ(m_pActivities->GetDataSize(), 389u);
  uint8_t record[389];
  SnapshotWriter out(record, sizeof record);
  EXPECT_EQ(m_pActivities->SnapshotTo(out), 389u);
  // Entry 0: handle 1, level 3, the trackable's id; entry 1 tracks -1.
  const uint8_t head[24] = {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(record, head, sizeof head), 0);
  EXPECT_EQ(record[384], 2);
  EXPECT_EQ(record[388], 0);

  // Restored over later changes, the count and entries come back, while
  // handles issued afterwards go on from the counter.
  m_pActivities->Unregister(1);
  // With b moved to slot 0 and c in slot 1 under handle 3, both slots now differ from the record.
  m_pActivities->Register("c", 3, nullptr);
  SnapshotReader in(record, sizeof record, true);
  EXPECT_EQ(m_pActivities->RestoreFrom(in), 389u);
  EXPECT_FALSE(in.IsFailed());
  EXPECT_EQ(m_pActivities->GetCount(), 2u);
  ExpectSlot(0, 1, 3, (int32_t)t.GetID());
  ExpectSlot(1, 2, 4, ActivityMan::kNoObject);
  // Handle 3 went to c after the save, so the next is 4; restoring does not rewind the counter.
  EXPECT_EQ(m_pActivities->Register("d", 3, nullptr), 4);
}

TEST_F(ActivityManTest, RecordsThatCouldNotHaveBeenWrittenAreRefused) {
  m_pActivities->Register("a", 3, nullptr);
  uint8_t record[389];
  SnapshotWriter out(record, sizeof record);
  m_pActivities->SnapshotTo(out);
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t value;
  };
  // Offset 8 is the tracked id of entry 0. 0xFFFFFFFE reads as -2, just below the -1 that means no
  // object.
  const Case cases[] = {
      {"count above 32", 384, 33},
      {"tracked id past the table", 8, 512},
      {"tracked id below -1", 8, 0xFFFFFFFEu},
  };
  for (const Case& c : cases) {
    uint8_t bad[389];
    std::memcpy(bad, record, sizeof bad);
    // Writes the value lowest byte first, as the record stores it: 512 becomes 0, 2, 0, 0.
    for (int i = 0; i < 4; ++i) bad[c.offset + i] = (uint8_t)(c.value >> (8 * i));
    SnapshotReader in(bad, sizeof bad, true);
    m_pActivities->RestoreFrom(in);
    EXPECT_TRUE(in.IsFailed()) << c.what;
    EXPECT_EQ(m_pActivities->GetCount(), 1u) << c.what;
  }
  // A short record.
  SnapshotReader shortRecord(record, 200, true);
  m_pActivities->RestoreFrom(shortRecord);
  EXPECT_TRUE(shortRecord.IsFailed());
  EXPECT_EQ(m_pActivities->GetCount(), 1u);
}

}  // namespace
