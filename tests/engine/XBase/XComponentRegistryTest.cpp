/*
 * Checks how component records move from a pending list into one vector per category, and how an
 * iterator then picks out those with a given GUID. AddComponentData only queues records;
 * InitComponentData files them, runs their init functions and empties the queue, so counts and
 * visits mean something only after it. ReleaseComponentData forgets the filed records. The
 * registry is shared by the whole process and keeps pointers to records, so the fixture empties it
 * around each test.
 */
#include <gtest/gtest.h>
#include <vector>

#include "XBase/XComponentRegistry.h"

namespace {

const _GUID kGuidA = ZYM_GUID(0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555555);
const _GUID kGuidB = ZYM_GUID(0x11111111, 0x2222, 0x3333, 0x4444, 0x555555555556);

std::vector<const XComponentData*> g_initialised;
void RecordInit(XComponentData* p) { g_initialised.push_back(p); }

std::vector<const XComponentData*> Visit(int32_t category, const _GUID& guid) {
  std::vector<const XComponentData*> seen;
  for (XComponentRegistry::DerivedComponentIterator it(category, guid); !it.IsEnd(); ++it) seen.push_back(*it);
  return seen;
}

class XComponentRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Start from empty category vectors and an empty pending list.
    XComponentRegistry::InitComponentData();
    // The release has to follow the init: the init moves leftover pending records into the
    // vectors, and the release then drops them. In the opposite order they would stay filed. The
    // init may also call RecordInit, so the recorded list is cleared last.
    XComponentRegistry::ReleaseComponentData();
    g_initialised.clear();
  }
  void TearDown() override { XComponentRegistry::ReleaseComponentData(); }
};

TEST_F(XComponentRegistryTest, IteratorVisitsOnlyItsCategoryAndGuidInFilingOrder) {
  XComponentData second = {nullptr, 5, 0, &kGuidA, "Second_Methods", &RecordInit, nullptr, 0};
  // This record already links to second, so adding it queues both; second is never added by
  // itself.
  XComponentData other = {&second, 5, 0, &kGuidB, "Other_Methods", nullptr, nullptr, 0};
  XComponentData first = {nullptr, 5, 0, &kGuidA, "First_Methods", &RecordInit, nullptr, 0};
  XComponentData binding = {nullptr, 12, 0, &kGuidA, "Binding", nullptr, nullptr, 0};
  XComponentData noGuid = {nullptr, 5, 0, nullptr, "NoGuid", nullptr, nullptr, 0};

  // A chain goes in front of the pending list as it is.
  XComponentRegistry::AddComponentData(&other);  // other, second
  XComponentRegistry::AddComponentData(&first);  // first, other, second
  XComponentRegistry::AddComponentData(&binding);
  XComponentRegistry::AddComponentData(&noGuid);
  EXPECT_EQ(XComponentRegistry::GetFirstPending(), &noGuid);
  XComponentRegistry::RemoveComponentData(&noGuid);
  // The removal leaves the pending list as it was, so noGuid is still filed by the init below.
  EXPECT_EQ(XComponentRegistry::GetFirstPending(), &noGuid);

  XComponentRegistry::InitComponentData();
  EXPECT_EQ(XComponentRegistry::GetFirstPending(), nullptr);
  // The four are noGuid, first, other and second. A record without a GUID is counted, although
  // neither GUID visit returns it.
  EXPECT_EQ(XComponentRegistry::GetComponentCount(5), 4u);
  EXPECT_EQ(XComponentRegistry::GetComponentCount(12), 1u);
  // Init functions run in filing order, and records with a null init function are simply filed.
  EXPECT_EQ(g_initialised, (std::vector<const XComponentData*>{&first, &second}));

  EXPECT_EQ(Visit(5, kGuidA), (std::vector<const XComponentData*>{&first, &second}));
  EXPECT_EQ(Visit(5, kGuidB), (std::vector<const XComponentData*>{&other}));
  EXPECT_EQ(Visit(12, kGuidA), (std::vector<const XComponentData*>{&binding}));
  EXPECT_TRUE(Visit(12, kGuidB).empty());
  EXPECT_TRUE(Visit(0, kGuidA).empty());

  XComponentRegistry::DerivedComponentIterator it(5, kGuidB);
  EXPECT_EQ(it->m_pName, std::string("Other_Methods"));
  ++it;
  EXPECT_TRUE(it.IsEnd());
  // At the end the iterator yields null, and a further increment leaves it there.
  EXPECT_EQ(*it, nullptr);
  ++it;
  EXPECT_TRUE(it.IsEnd());

  // The clean-up forgets every record.
  XComponentRegistry::ReleaseComponentData();
  EXPECT_EQ(XComponentRegistry::GetComponentCount(5), 0u);
  EXPECT_TRUE(Visit(5, kGuidA).empty());
}

TEST_F(XComponentRegistryTest, CategoryVectorGrowsToHoldEveryRecord) {
  // The vector gets its full size up front, because growing it later would move the records and
  // break the pointers the registry holds.
  std::vector<XComponentData> records(40);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i] = {nullptr, 13, 0, &kGuidA, "Many", nullptr, nullptr, 0};
    XComponentRegistry::AddComponentData(&records[i]);
  }
  XComponentRegistry::InitComponentData();
  ASSERT_EQ(XComponentRegistry::GetComponentCount(13), 40u);
  // Filed front to back: the last added first.
  for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(XComponentRegistry::GetComponent(13, i), &records[39 - i]);
  EXPECT_EQ(Visit(13, kGuidA).size(), 40u);
}

TEST(XComponentRegistryDeathTest, CategoryOutOfRangeStops) {
  static XComponentData bad = {nullptr, 14, 0, &kGuidA, "Bad", nullptr, nullptr, 0};
  // The statement runs in a child process, so the bad record never enters this process's pending
  // list.
  EXPECT_DEATH(
      {
        XComponentRegistry::AddComponentData(&bad);
        XComponentRegistry::InitComponentData();
      },
      "");
}

}  // namespace
