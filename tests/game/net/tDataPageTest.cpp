// Record schemas and data pages: packed column offsets, names matched
// without regard to case, zeroed new pages, little-endian numbers, string
// references taken and released, the enable mask, and the stops for a
// caller's faults.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/hDataDesc.h"
#include "net/hDataPage.h"

namespace {

class DataPageTest : public ::testing::Test {
 protected:
  // The hooks are installed afresh before each test, so a test that changes one, as the last test
  // here does with the spooler, does not set the starting state of the next.
  void SetUp() override { nettest::InstallHooks(); }
};

}  // namespace

TEST_F(DataPageTest, ColumnsArePackedInOrderWithoutAlignment) {
  net::hDataDesc desc;
  desc.Init();
  ASSERT_TRUE(desc.IsValid());
  EXPECT_EQ(desc.Get()->GetSize(), 0u);
  desc.AppendSint32("a");
  desc.AppendSint64("b");
  desc.AppendString("c");
  const net::tDataDesc& d = *desc.Get();
  ASSERT_EQ(d.GetCount(), 3u);
  // Each offset is the sum of the sizes before it: 0, then 0 + 4 = 4, then 4 + 8 = 12, and 12 + 4
  // gives the page size of 16. Rounding the 64-bit column up to a multiple of 8 would put b at 8
  // instead. A string column takes 4 bytes.
  const struct {
    const char* name;
    int32_t type;
    uint32_t offset, size;
  } expected[] = {
      {"a", net::kDataType_Sint32, 0, 4}, {"b", net::kDataType_Sint64, 4, 8}, {"c", net::kDataType_String, 12, 4}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const net::tDataDesc::tItem* pItem = d.GetItem(e.name);
    EXPECT_EQ(pItem->m_type, e.type);
    EXPECT_EQ(pItem->m_offset, e.offset);
    EXPECT_EQ(pItem->m_size, e.size);
  }
  EXPECT_EQ(d.GetSize(), 16u);
  // The tail lies one past the last item, so the columns can be walked from head to tail as a
  // half-open range.
  EXPECT_EQ(d.GetTail() - d.GetHead(), 3);
}

TEST_F(DataPageTest, NamesMatchWithoutRegardToCaseAndTheFirstColumnWins) {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aMaxPlayers");
  desc.AppendSint64("AMAXPLAYERS");
  // Both columns answer to this name when case is ignored. Offset 0 and the 32-bit type identify
  // the first one; a second column after it would start at 4.
  EXPECT_EQ(desc.Get()->GetItem("AMAXPLAYERS")->m_offset, 0);
  EXPECT_EQ(desc.Get()->GetItem("amaxplayers")->m_type, net::kDataType_Sint32);
  EXPECT_EQ(desc.Get()->FindItem("aMinPlayers"), nullptr);
}

TEST_F(DataPageTest, AColumnPastTheEightBitOffsetsIsNotAppended) {
  net::hDataDesc desc;
  desc.Init();
  // 32 columns of 8 bytes fill bytes 0 to 255; the next would start at 256.
  static const char* const kNames[] = {"c0",  "c1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",  "c8",  "c9",  "c10",
                                       "c11", "c12", "c13", "c14", "c15", "c16", "c17", "c18", "c19", "c20", "c21",
                                       "c22", "c23", "c24", "c25", "c26", "c27", "c28", "c29", "c30", "c31"};
  for (const char* pName : kNames) desc.AppendSint64(pName);
  // The last column starts at 31 * 8 = 248, which still fits in eight bits. Only the start of a
  // column has to fit, so a total size of 256 is allowed.
  EXPECT_EQ(desc.Get()->GetSize(), 256u);
  // The append reports nothing to its caller. The refusal shows only in the unchanged count and
  // the failed lookup.
  desc.AppendSint32("past");
  EXPECT_EQ(desc.Get()->GetCount(), 32u);
  EXPECT_EQ(desc.Get()->FindItem("past"), nullptr);
}

TEST_F(DataPageTest, ANewPageReadsZerosAndKeepsWhatIsWritten) {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aGameMode");
  desc.AppendSint64("aClanId");
  desc.AppendString("aHostName");
  net::hDataPage page;
  page.Init(desc);
  ASSERT_TRUE(page.IsValid());
  EXPECT_EQ(page.Get()->GetEnableMask(), 0xFFFFFFFFu);
  // The variables start with values other than zero, so a getter that wrote nothing would be
  // noticed.
  int32_t i32 = 7;
  int64_t i64 = 7;
  net::hString text = nettest::Text("stale");
  page.GetSint32("aGameMode", &i32);
  page.GetSint64("aClanId", &i64);
  page.GetString("aHostName", &text);
  EXPECT_EQ(i32, 0);
  EXPECT_EQ(i64, 0);
  // A string column that was never set empties the caller's handle instead of leaving the stale
  // text in it.
  EXPECT_FALSE(text.IsValid());

  page.SetSint32("AGAMEMODE", -3);
  // The value is negative and needs more than 32 bits, so losing the sign or the upper four bytes
  // would show.
  page.SetSint64("aclanid", -0x123456789abLL);
  page.GetSint32("aGameMode", &i32);
  page.GetSint64("aClanId", &i64);
  EXPECT_EQ(i32, -3);
  EXPECT_EQ(i64, -0x123456789abLL);

  page.Enable("aClanId", false);
  // aClanId is column 1, so its bit is 1 << 1 = 2 and disabling it leaves every bit but that one.
  EXPECT_EQ(page.Get()->GetEnableMask(), ~2u);
  page.Enable("aClanId", true);
  EXPECT_EQ(page.Get()->GetEnableMask(), 0xFFFFFFFFu);
}

TEST_F(DataPageTest, StringsAreHeldByTheirPageAndReleasedWhenReplacedOrWithThePage) {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendString("aRank");
  net::hDataPage page;
  page.Init(desc);
  net::hString first = nettest::Text("Caddie");
  net::hString second = nettest::Text("Pro");
  page.SetString("aRank", first);
  // One reference belongs to the local handle and one to the page.
  EXPECT_EQ(first.Get()->GetRefs(), 2);
  net::hString read;
  page.GetString("aRank", &read);
  EXPECT_STREQ(read.GetText(), "Caddie");
  EXPECT_EQ(first.Get()->GetRefs(), 3);
  // Dropping the read handle takes the count from 3 to 2, so the replacement below must bring it
  // to exactly 1.
  read.Done();
  page.SetString("aRank", second);
  EXPECT_EQ(first.Get()->GetRefs(), 1);
  EXPECT_EQ(second.Get()->GetRefs(), 2);
  page.Done();
  EXPECT_EQ(second.Get()->GetRefs(), 1);
}

TEST_F(DataPageTest, EmptyHandlesDoNothing) {
  net::hDataDesc desc;
  desc.AppendSint32("x");
  EXPECT_FALSE(desc.IsValid());
  net::hDataPage page;
  page.Init(desc);
  EXPECT_FALSE(page.IsValid());
  int32_t value = 5;
  // An empty page leaves the output as it was, unlike a valid page with an unset column, which
  // writes 0.
  page.GetSint32("x", &value);
  page.SetSint32("x", 9);
  EXPECT_EQ(value, 5);
}

TEST_F(DataPageTest, ACallersFaultStopsTheLayer) {
  net::hDataDesc desc;
  desc.Init();
  desc.AppendSint32("aWon");
  desc.AppendString("aName");
  net::hDataPage page;
  page.Init(desc);
  int64_t value = 0;
  // Without a spooler the halt's text goes to the standard error stream.
  net::tDebug::SetSpooler(nullptr);
  // A death test runs its statement in a child process, so the page here survives each halt and
  // serves the next case.
  EXPECT_DEATH(page.GetSint64("aWon", &value), "kDataType_Sint64");
  EXPECT_DEATH(page.SetSint32("aLost", 1), ": false");
  EXPECT_DEATH(page.Enable("aLost", false), "item != 0");
  // The limit is strict, so a text of 1024 characters is already too long.
  std::string longText(1024, 'x');
  net::hString big = nettest::Text(longText.c_str());
  EXPECT_DEATH(page.SetString("aName", big), "GetSize\\(\\) < 1024");
}
