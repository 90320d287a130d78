// The default time-attack records of a new profile, from the project's text
// data.
#include <fstream>
#include <iterator>

#include "ProfileStoreTestSupport.h"
#include "TestDataPaths.h"
#include "profile/TimeAttacks.h"

using profiletest::StoreFixture;

TEST_F(StoreFixture, TheProjectsRecordTimesFillEverySlotFastestFirst) {
  std::ifstream in(std::string(ZYM_TEXT_DATA_DIR) + "/Scripts/TimeAttackRecords.txt", std::ios::binary);
  ASSERT_TRUE(in);
  // The parser must hold the text before SetTimeAttackRecords asks for it; the empty braces are
  // the end-of-stream iterator.
  LoadTexts({{TimeAttacks::kRecordsFileId, std::string(std::istreambuf_iterator<char>(in), {})}});
  ZymPtr<UserProfileData> p(ZymCreate<UserProfileData>());
  TimeAttacks::SetTimeAttackRecords(p);
  ASSERT_EQ(p->m_TimeAttackRecords.GetCount(), 30u);
  // Slot s owns records 3s to 3s + 2, so slot 9 ends at 29. Only the first needs a check against
  // zero, as the other two are no smaller.
  for (uint32_t slot = 0; slot < 10; ++slot) {
    EXPECT_GT(p->m_TimeAttackRecords[3 * slot], 0.0f) << slot;
    EXPECT_LE(p->m_TimeAttackRecords[3 * slot], p->m_TimeAttackRecords[3 * slot + 1]) << slot;
    EXPECT_LE(p->m_TimeAttackRecords[3 * slot + 1], p->m_TimeAttackRecords[3 * slot + 2]) << slot;
  }
}

TEST_F(StoreFixture, WithoutTheTextFileTheRecordsAreZero) {
  ZymPtr<UserProfileData> p(ZymCreate<UserProfileData>());
  // Starts with 40 entries, one of them set, so the count of 30 shows that the call resizes an old
  // list.
  p->m_TimeAttackRecords.Edit(40)[35] = 5.0f;
  TimeAttacks::SetTimeAttackRecords(p);
  ASSERT_EQ(p->m_TimeAttackRecords.GetCount(), 30u);
  for (uint32_t i = 0; i < 30; ++i) EXPECT_EQ(p->m_TimeAttackRecords[i], 0.0f) << i;
}
