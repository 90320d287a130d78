// Whole-game snapshots: the task part's layout, save -> restore -> save,
// refusal of damaged snapshots, snapshot kinds, the request timing, the
// landscape part, snapshots taken at once, and the CRC-32 of parts and
// hunks.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "TaskTestSupport.h"
#include "XApp/SSRandom.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "landscape/api/LandscapeServiceFallback.h"
#include "tasks/ActivityMan.h"
#include "tasks/DataSnapshot.h"

using namespace tasktest;

namespace {

using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

Bytes SnapBytes(const DataSnapshot& s) { return Bytes(s.GetSnapData(), s.GetSnapData() + s.GetSnapSize()); }

uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// A landscape whose collision mask is the given bytes; it reports using 60
// of them and records its restores and the slots of its snapshots.
class MaskLandscape : public LandscapeServiceFallback {
 public:
  bool HasLandscape() override { return true; }
  uint32_t GetMaskSize() override { return (uint32_t)m_Mask.size(); }
  uint32_t Snapshot(uint8_t* p, uint32_t size, uint32_t slot) override {
    m_Slots.push_back(slot);
    return PackMask(p, size);
  }
  uint32_t PackMask(uint8_t* p, uint32_t size) override {
    std::memcpy(p, m_Mask.data(), size);
    return 60u;
  }
  void Restore(const uint8_t* p, uint32_t size, uint32_t slot, bool bRepaint) override {
    EXPECT_EQ(Bytes(p, p + size), Bytes(m_Mask.begin(), m_Mask.begin() + 60));
    m_Restores.push_back({slot, bRepaint});
  }
  Bytes m_Mask;
  std::vector<std::pair<uint32_t, bool>> m_Restores;
  std::vector<uint32_t> m_Slots;
};

class DataSnapshotTest : public TaskManFixture {
 protected:
  // Offsets of the records in the kind-1 task part of the tree below.
  static constexpr uint32_t kRoot = 24, kA = 31, kActivities = 38, kB = 427, kB1 = 434, kSize = 441;

  void SetUp() override {
    TaskManFixture::SetUp();
    ActivityMan::s_ActiveHandleID = 0;
    XApp::SSRCreateLogicalState(1234);
    // root: a, activities, b (b1); b is suspended.
    m_pRoot = NewTask("root");
    m_pMan->SetRootTask(m_pRoot);
    a = Add(m_pRoot, "a");
    m_pActivities = ZymCreate<ActivityMan>();
    m_pActivities->Initialize();
    m_pMan->AddChild(m_pRoot, m_pActivities);
    b = Add(m_pRoot, "b");
    b1 = Add(b, "b1");
    b->Suspend();
    m_pRoot->m_uValue = 0x11223344;
    a->m_uValue = 7;
    a->m_nLevel = 50;
    b1->m_nLevel = 100;
    m_pActivities->Register("ball", 4, nullptr);
    m_pActivities->Register("explosion", 3, nullptr);
  }

  // Carries out the pending requests in one logic step.
  void Step() { m_pMan->LogicUpdate(0); }

  // Changes everything the snapshot holds.
  void Disturb() {
    m_pRoot->m_uValue = 1;
    a->m_nLevel = 3;
    b->Activate();
    b1->m_uValue = 99;
    m_pActivities->Unregister(1);
    m_pActivities->Register("crate", 3, nullptr);
    XApp::SSRLogicalRand();
    Step();
    Step();
  }

  RecordingTask *m_pRoot = nullptr, *a = nullptr, *b = nullptr, *b1 = nullptr;
  ActivityMan* m_pActivities = nullptr;
  PausableFlow m_Flow;
  ScopedGameInterface<IGameFlow> m_UseFlow{g_Flow, &m_Flow};
};

TEST_F(DataSnapshotTest, TaskPartLayout) {
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(1), kSize);
  const XRandom::State_t state = XApp::SSRGetLogicalState();
  DataSnapshot s;
  s.Snapshot(DataSnapshot::kFlagKind1, 0);
  EXPECT_FALSE(s.IsProcessed());
  Step();
  ASSERT_TRUE(s.IsProcessed());
  EXPECT_EQ(s.GetResult(), ZYM_OK);
  ASSERT_EQ(s.GetSnapSize(), kSize);
  const uint8_t* p = s.GetSnapData();
  // The random state field by field, then the game clock of the step.
  EXPECT_EQ(p[0] | (p[1] << 8), (uint16_t)state.m_nIndex);
  EXPECT_EQ(p[2] | (p[3] << 8), (uint16_t)state.m_nBudget);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadU32(p + 4 + 4 * i), state.m_s[i]);
  EXPECT_EQ(s.GetSnapshotTime(), 16u);
  EXPECT_EQ(s.GetRandState(), p);
  // The records in pre-order; the suspended task and its child are in it.
  const uint8_t root[7] = {0x44, 0x33, 0x22, 0x11, 0, 0, 0};
  EXPECT_EQ(std::memcmp(p + kRoot, root, 7), 0);
  const uint8_t recordA[7] = {7, 0, 0, 0, 50, 0, 0};
  EXPECT_EQ(std::memcmp(p + kA, recordA, 7), 0);
  EXPECT_EQ(ReadU32(p + kActivities + 384), 2u);
  EXPECT_EQ(p[kB + 6], 1);
  EXPECT_EQ(p[kB1 + 4], 100);
  // No CRCs unless asked.
  EXPECT_EQ(s.GetSnapCrc(), 0u);
}

TEST_F(DataSnapshotTest, SaveRestoreSaveIsByteIdentical) {
  DataSnapshot first;
  first.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  ASSERT_TRUE(first.IsProcessed());
  const Bytes before = SnapBytes(first);
  Disturb();
  EXPECT_EQ(m_pMan->m_uGameClock, 48u);

  first.Restore(DataSnapshot::kFlagKind1, 0);
  EXPECT_FALSE(first.IsProcessed());
  g_Events.clear();
  Step();
  ASSERT_TRUE(first.IsProcessed());
  EXPECT_EQ(first.GetResult(), ZYM_OK);
  // Every selected task hears of the restore before and after all records.
  EXPECT_EQ(Events("Pre:"), (Strings{"Pre:root", "Pre:a", "Pre:b", "Pre:b1"}));
  EXPECT_EQ(Events("Post:"), (Strings{"Post:root", "Post:a", "Post:b", "Post:b1"}));
  EXPECT_EQ(g_Events.back(), "Post:b1");
  EXPECT_EQ(m_pRoot->m_uValue, 0x11223344u);
  EXPECT_EQ(a->m_nLevel, 50u);
  EXPECT_TRUE(b->IsSuspended());
  EXPECT_EQ(b1->m_uValue, 0u);
  EXPECT_EQ(m_pActivities->GetCount(), 2u);
  EXPECT_EQ(m_pActivities->GetActivity(0).m_uHandle, 1u);
  EXPECT_EQ(m_pMan->m_uGameClock, 16u);
  EXPECT_EQ(m_pMan->m_uGraphicClock, 16u);

  // Saved again in a paused step (the game clock stands still), the bytes
  // are those of the first save.
  m_Flow.m_bPaused = true;
  DataSnapshot second;
  second.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  ASSERT_TRUE(second.IsProcessed());
  EXPECT_EQ(SnapBytes(second), before);
}

TEST_F(DataSnapshotTest, DamagedSnapshotsAreRefusedAndChangeNothing) {
  DataSnapshot good;
  good.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  Step();
  const Bytes bytes = SnapBytes(good);
  Disturb();
  const Bytes disturbed = [&] {
    DataSnapshot s;
    s.Snapshot(DataSnapshot::kFlagKind1, 0);
    m_Flow.m_bPaused = true;
    Step();
    return SnapBytes(s);
  }();

  struct Case {
    const char* what;
    Bytes data;
  };
  auto with = [&](uint32_t offset, std::initializer_list<uint8_t> values) {
    Bytes d = bytes;
    for (uint8_t v : values) d[offset++] = v;
    return d;
  };
  std::vector<Case> cases = {
      {"one byte short", Bytes(bytes.begin(), bytes.end() - 1)},
      {"one byte long",
       [&] {
         Bytes d = bytes;
         d.push_back(0);
         return d;
       }()},
      {"head only", Bytes(bytes.begin(), bytes.begin() + 24)},
      {"random index past the words", with(0, {4, 0})},
      {"random index negative", with(0, {0xFF, 0xFF})},
      {"random budget too large", with(2, {65, 0})},
      {"suspended flag 2 in the last record", with(kB1 + 6, {2})},
      {"level above 100", with(kA + 4, {101, 0})},
      {"activity count 33", with(kActivities + 384, {33, 0, 0, 0})},
      {"tracked object 512", with(kActivities + 8, {0, 2, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSnapshot s;
    ASSERT_TRUE(s.SetSnapSize((uint32_t)c.data.size()));
    ASSERT_TRUE(s.SetSnapData(0, (uint32_t)c.data.size(), c.data.data()));
    g_Events.clear();
    s.Restore(DataSnapshot::kFlagKind1, 0);
    Step();
    EXPECT_TRUE(s.IsProcessed());
    EXPECT_LT(s.GetResult(), 0);
    EXPECT_TRUE(Events("Pre:").empty());
    EXPECT_TRUE(Events("Post:").empty());
    // The tree, the clock and the random state are as they were.
    DataSnapshot after;
    after.Snapshot(DataSnapshot::kFlagKind1, 0);
    Step();
    EXPECT_EQ(SnapBytes(after), disturbed);
  }
  // The undamaged bytes, carried over the same way, still restore.
  DataSnapshot copy;
  copy.SetSnapSize((uint32_t)bytes.size());
  copy.SetSnapData(0, (uint32_t)bytes.size(), bytes.data());
  copy.Restore(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_EQ(copy.GetResult(), ZYM_OK);
  EXPECT_EQ(m_pRoot->m_uValue, 0x11223344u);
}

TEST_F(DataSnapshotTest, RestoreIntoADifferentTreeIsRefused) {
  DataSnapshot s;
  s.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  RecordingTask* extra = Add(a, "extra");
  extra->m_uValue = 5;
  a->m_uValue = 8;
  s.Restore(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_LT(s.GetResult(), 0);
  EXPECT_EQ(a->m_uValue, 8u);
}

TEST_F(DataSnapshotTest, KindsFollowTheSnapshotMask) {
  // a takes part in kind 1 only, b1 in neither.
  a->SetSnapshotMask(TaskObject::kSnapshotKind1);
  b1->SetSnapshotMask(0);
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(0), 24u);
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(1), kSize - 7);
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(2), kSize - 14);
  DataSnapshot kind2;
  kind2.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagKind2, 0);
  EXPECT_EQ(kind2.GetKind(), 2);
  Step();
  EXPECT_EQ(kind2.GetSnapSize(), kSize - 14);
  a->m_uValue = 70;
  b1->m_uValue = 71;
  m_pRoot->m_uValue = 72;
  kind2.Restore(DataSnapshot::kFlagKind2, 0);
  Step();
  EXPECT_EQ(kind2.GetResult(), ZYM_OK);
  EXPECT_EQ(m_pRoot->m_uValue, 0x11223344u);
  EXPECT_EQ(a->m_uValue, 70u);
  EXPECT_EQ(b1->m_uValue, 71u);
  EXPECT_TRUE(Events("Pre:a").empty());

  // Kind 0 selects no task: the head only.
  DataSnapshot none;
  none.Snapshot(0, 0);
  Step();
  EXPECT_EQ(none.GetSnapSize(), 24u);
}

TEST_F(DataSnapshotTest, WithoutRootTheTaskPartIsTheHeadOnly) {
  m_pMan->KillAll();
  EXPECT_EQ(m_pMan->GetSnapshotDataSize(1), 24u);
  DataSnapshot s;
  s.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_EQ(s.GetSnapSize(), 24u);
  EXPECT_EQ(s.GetSnapshotTime(), 16u);
}

TEST_F(DataSnapshotTest, RequestsMadeDuringTheWalkAreCarriedOutAfterIt) {
  DataSnapshot s;
  a->m_OnLogic = [&](RecordingTask*) { s.Snapshot(DataSnapshot::kFlagKind1, 0); };
  // b1 runs after a: its change is in the snapshot.
  b->Activate();
  b1->m_OnLogic = [](RecordingTask* self) { self->m_uValue = 1234; };
  Step();
  ASSERT_TRUE(s.IsProcessed());
  EXPECT_EQ(ReadU32(s.GetSnapData() + kB1), 1234u);
}

TEST_F(DataSnapshotTest, RequestsOfOneStep) {
  DataSnapshot first, second;
  first.Snapshot(DataSnapshot::kFlagKind1, 0);
  // A second snapshot request in the same step is ignored.
  second.Snapshot(DataSnapshot::kFlagKind1, 0);
  EXPECT_NE(m_pMan->GetSnapshotRequests(), 0u);
  Step();
  EXPECT_TRUE(first.IsProcessed());
  EXPECT_FALSE(second.IsProcessed());
  EXPECT_EQ(m_pMan->GetSnapshotRequests(), 0u);

  // A snapshot and a restore in one step keep their own parameters: the
  // snapshot is taken first, then the other one restored.
  a->m_uValue = 555;
  DataSnapshot third;
  third.Snapshot(DataSnapshot::kFlagKind1, 0);
  first.Restore(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_TRUE(third.IsProcessed());
  EXPECT_TRUE(first.IsProcessed());
  EXPECT_EQ(ReadU32(third.GetSnapData() + kA), 555u);
  EXPECT_EQ(a->m_uValue, 7u);
}

TEST_F(DataSnapshotTest, PendingRequestsDieWithTheirSnapshot) {
  {
    DataSnapshot gone;
    gone.Snapshot(DataSnapshot::kFlagKind1, 0);
  }
  EXPECT_EQ(m_pMan->GetSnapshotRequests(), 0u);
  // Asked twice before the step: only the second buffer is written.
  DataSnapshot twice;
  twice.Snapshot(DataSnapshot::kFlagKind1, 0);
  twice.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_TRUE(twice.IsProcessed());
  EXPECT_EQ(twice.GetResult(), ZYM_OK);
}

// Tasks that come in the step between the request and the snapshot (a
// game's end brings its screens) are written all the same: the task part
// fits the tree as it is then, and reads back. A buffer given to the task
// manager without a way to fit it still fails, writing nothing.
TEST_F(DataSnapshotTest, TreeGrownSinceTheRequestIsFittedIntoTheSnapshot) {
  DataSnapshot s;
  s.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 0);
  const uint32_t before = s.GetSnapSize();
  Add(a, "late");
  Step();
  EXPECT_TRUE(s.IsProcessed());
  EXPECT_EQ(s.GetResult(), ZYM_OK);
  EXPECT_EQ(s.GetSnapSize(), m_pMan->GetSnapshotDataSize(1));
  EXPECT_GT(s.GetSnapSize(), before);
  EXPECT_EQ(s.GetSnapCrc(), (uint32_t)crc32(0, s.GetSnapData(), s.GetSnapSize()));
  s.Restore(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_TRUE(s.IsProcessed());
  EXPECT_EQ(s.GetResult(), ZYM_OK);

  std::vector<uint8_t> small(before);
  ZRESULT result = ZYM_OK;
  ASSERT_TRUE(m_pMan->Snapshot(
      1, small.data(), before, [](void* p, ZRESULT r) { *static_cast<ZRESULT*>(p) = r; }, &result));
  Step();
  EXPECT_LT(result, 0);
}

TEST_F(DataSnapshotTest, WholePartCrcsOnlyWhenAsked) {
  MaskLandscape land;
  land.m_Mask.assign(100, 0);
  for (size_t i = 0; i < land.m_Mask.size(); ++i) land.m_Mask[i] = (uint8_t)(i * 7);
  ScopedGameInterface<ILandscapeService> useLand(g_Landscape, &land);
  DataSnapshot s;
  s.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs, 1);
  // The landscape part is taken at once, shrunk to what the landscape used.
  EXPECT_EQ(s.GetLandSize(), 60u);
  EXPECT_EQ(s.GetLandCrc(), 0u);
  Step();
  EXPECT_EQ(s.GetLandCrc(), (uint32_t)crc32(0, land.m_Mask.data(), 60));
  EXPECT_EQ(s.GetSnapCrc(), (uint32_t)crc32(0, s.GetSnapData(), s.GetSnapSize()));
  EXPECT_NE(s.GetSnapCrc(), 0u);

  s.Restore(DataSnapshot::kFlagKind2, 1);
  s.Restore(DataSnapshot::kFlagKind2, DataSnapshot::kRepaintSlot);
  EXPECT_EQ(land.m_Restores, (std::vector<std::pair<uint32_t, bool>>{{1, false}, {0, true}}));
  Step();

  DataSnapshot plain;
  plain.Snapshot(DataSnapshot::kFlagKind1, 0);
  Step();
  EXPECT_EQ(plain.GetLandCrc(), 0u);
  EXPECT_EQ(plain.GetSnapCrc(), 0u);

  // Parts patched after processing: the CRCs taken anew follow the bytes.
  const uint8_t landByte = (uint8_t)(land.m_Mask[17] ^ 0x10);
  ASSERT_TRUE(s.SetLandData(17, 1, &landByte));
  const uint8_t taskByte = (uint8_t)(s.GetSnapData()[30] ^ 0x01);
  ASSERT_TRUE(s.SetSnapData(30, 1, &taskByte));
  const uint32_t oldLand = s.GetLandCrc();
  s.RecalcCrcs();
  EXPECT_NE(s.GetLandCrc(), oldLand);
  EXPECT_EQ(s.GetLandCrc(), (uint32_t)crc32(0, s.GetLandData(), s.GetLandSize()));
  EXPECT_EQ(s.GetSnapCrc(), (uint32_t)crc32(0, s.GetSnapData(), s.GetSnapSize()));
}

// A snapshot taken at once, between steps (the hole driver's every step):
// both parts are the game as it stands, it is processed on return, the
// landscape's mask is packed without a slot's snapshot (whose region sets
// the game keeps for its own restores), and a request the game has pending
// is left to its step. Taken after that step, it holds the bytes the
// request wrote.
TEST_F(DataSnapshotTest, SnapshotNowTakesTheGameAsItStandsAndLeavesRequestsAlone) {
  MaskLandscape land;
  land.m_Mask.assign(100, 0);
  for (size_t i = 0; i < land.m_Mask.size(); ++i) land.m_Mask[i] = (uint8_t)(i * 5);
  ScopedGameInterface<ILandscapeService> useLand(g_Landscape, &land);
  DataSnapshot game;
  game.Snapshot(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs, 1);
  a->m_uValue = 77;
  DataSnapshot now;
  now.SnapshotNow(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs);
  ASSERT_TRUE(now.IsProcessed());
  EXPECT_EQ(now.GetResult(), ZYM_OK);
  EXPECT_FALSE(game.IsProcessed());
  EXPECT_EQ(m_pMan->GetSnapshotRequests(), (uint32_t)TaskMan::kRequestSnapshot);
  ASSERT_EQ(now.GetSnapSize(), kSize);
  EXPECT_EQ(ReadU32(now.GetSnapData() + kA), 77u);
  EXPECT_EQ(now.GetSnapshotTime(), 0u);
  EXPECT_EQ(Bytes(now.GetLandData(), now.GetLandData() + now.GetLandSize()),
            Bytes(land.m_Mask.begin(), land.m_Mask.begin() + 60));
  EXPECT_EQ(now.GetLandCrc(), (uint32_t)crc32(0, land.m_Mask.data(), 60));
  EXPECT_EQ(now.GetSnapCrc(), (uint32_t)crc32(0, now.GetSnapData(), now.GetSnapSize()));

  Step();
  ASSERT_TRUE(game.IsProcessed());
  EXPECT_EQ(game.GetResult(), ZYM_OK);
  DataSnapshot after;
  after.SnapshotNow(DataSnapshot::kFlagKind1 | DataSnapshot::kFlagCalcCrcs);
  EXPECT_EQ(SnapBytes(after), SnapBytes(game));
  EXPECT_EQ(after.GetLandCrc(), game.GetLandCrc());
  EXPECT_NE(SnapBytes(after), SnapBytes(now));
  // Only the game's own snapshot took a slot.
  EXPECT_EQ(land.m_Slots, std::vector<uint32_t>{1});

  // The same object again, without a landscape: an empty landscape part.
  LandscapeServiceFallback none;
  ScopedGameInterface<ILandscapeService> noLand(g_Landscape, &none);
  after.SnapshotNow(DataSnapshot::kFlagKind2 | DataSnapshot::kFlagCalcCrcs);
  EXPECT_EQ(after.GetResult(), ZYM_OK);
  EXPECT_EQ(after.GetLandSize(), 0u);
  EXPECT_EQ(after.GetLandCrc(), 0u);
  EXPECT_EQ(after.GetSnapSize(), m_pMan->GetSnapshotDataSize(2));
}

// A record longer or shorter than its task's data size is a fault of the
// task's class and stops the program.
TEST_F(DataSnapshotTest, RecordOfTheWrongSizeStops) {
  for (int32_t error : {-6, 2}) {
    SCOPED_TRACE(error);
    a->m_nSizeError = error;
    EXPECT_DEATH(
        {
          DataSnapshot s;
          s.Snapshot(DataSnapshot::kFlagKind1, 0);
          Step();
        },
        "");
  }
  a->m_nSizeError = 0;
}

TEST(DataSnapshotCrc, KnownVectors) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"123456789", 0xCBF43926u},
      {"a", 0xE8B7BE43u},
      {"abc", 0x352441C2u},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DataSnapshot::Crc32((const uint8_t*)c.text, (uint32_t)std::strlen(c.text)), c.crc) << c.text;
  EXPECT_EQ(DataSnapshot::Crc32(nullptr, 0), 0u);
  EXPECT_EQ(DataSnapshot::Crc32((const uint8_t*)"x", 0), 0u);
}

TEST(DataSnapshotCrc, HunksCoverThePart) {
  struct Case {
    uint32_t size;
    uint32_t hunks;
  };
  for (const Case& c : {Case{2500, 3}, Case{2048, 2}, Case{1, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.size);
    DataSnapshot s;
    Bytes data(c.size);
    for (uint32_t i = 0; i < c.size; ++i) data[i] = (uint8_t)(i * 31 + 5);
    ASSERT_TRUE(s.SetSnapSize(c.size));
    ASSERT_TRUE(s.SetLandSize(c.size));
    ASSERT_TRUE(s.SetSnapData(0, c.size, data.data()));
    ASSERT_TRUE(s.SetLandData(0, c.size, data.data()));
    EXPECT_EQ(s.GetSnapHunkCount(1024), c.hunks);
    uint32_t crcs[4] = {0, 0, 0, 0}, land[4] = {0, 0, 0, 0};
    EXPECT_EQ(s.CalcSnapHunkCrcs(crcs, 4, 1024), c.hunks);
    EXPECT_EQ(s.CalcLandHunkCrcs(land, 4, 1024), c.hunks);
    for (uint32_t i = 0; i < c.hunks; ++i) {
      const uint32_t start = i * 1024, length = std::min(1024u, c.size - start);
      EXPECT_EQ(crcs[i], (uint32_t)crc32(0, data.data() + start, length));
      EXPECT_EQ(land[i], crcs[i]);
    }
    EXPECT_EQ(crcs[c.hunks], 0u);
  }
  // The output is bounded by its room, and a hunk length of 0 yields none.
  DataSnapshot s;
  s.SetSnapSize(5000);
  uint32_t two[2];
  EXPECT_EQ(s.CalcSnapHunkCrcs(two, 2, 1024), 2u);
  EXPECT_EQ(s.CalcSnapHunkCrcs(two, 2, 0), 0u);
  EXPECT_EQ(s.GetSnapHunkCount(0), 0u);
}

TEST(DataSnapshotParts, ReceivedHunksMustFit) {
  DataSnapshot s;
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(s.SetSnapData(0, 1, bytes));
  EXPECT_TRUE(s.SetSnapData(0, 0, bytes));
  ASSERT_TRUE(s.SetSnapSize(24));
  EXPECT_TRUE(s.SetSnapData(16, 8, bytes));
  EXPECT_FALSE(s.SetSnapData(17, 8, bytes));
  EXPECT_FALSE(s.SetSnapData(0xFFFFFFF0u, 0x20, bytes));
  EXPECT_FALSE(s.SetSnapData(25, 0, bytes));
  EXPECT_EQ(s.GetSnapshotTime(), 0x08070605u);
  // Growing keeps the bytes that fit; a part too short for its head has no
  // time.
  ASSERT_TRUE(s.SetSnapSize(4000));
  EXPECT_EQ(s.GetSnapshotTime(), 0x08070605u);
  ASSERT_TRUE(s.SetSnapSize(23));
  EXPECT_EQ(s.GetSnapshotTime(), 0u);
  EXPECT_FALSE(s.SetLandData(0, 1, bytes));
}

}  // namespace
