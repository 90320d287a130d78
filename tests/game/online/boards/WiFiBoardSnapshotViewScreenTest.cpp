// The board snapshot view: snapshot files written from the file's layout
// table are read and shown as a table whose columns are sized by their
// largest values; grouped numbers; names that make the table too wide
// shrink only the name column; short or malformed files show an empty,
// untitled table; the cursor goes to the signed-in gamer's last row.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace boardtest {
namespace {

using View = WiFiBoardSnapshotViewScreen;

std::vector<SnapRow> TenShortRows() {
  std::vector<SnapRow> rows;
  const char* names[] = {"Ann", "Bob", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ivy", "Jo"};
  for (int i = 0; i < 10; ++i) rows.push_back({i + 1, names[i], 900 - 50 * i});
  return rows;
}

TEST(BoardSnapshotFormat, GroupsInThreesAndCapsAtNineDigits) {
  struct Case {
    int64_t value;
    const char* text;
  };
  const Case cases[] = {{0, "0"},
                        {7, "7"},
                        {999, "999"},
                        {1000, "1,000"},
                        {1005, "1,005"},
                        {1200000, "1,200,000"},
                        {12345678, "12,345,678"},
                        {999999999, "999,999,999"},
                        {1000000000, "999,999,999"},
                        {INT64_MAX, "999,999,999"},
                        {-1500, "-1,500"},
                        {INT64_MIN, "-999,999,999"}};
  for (const Case& c : cases) {
    char text[View::kFormatSize];
    View::Format(text, c.value);
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

TEST(BoardSnapshotRead, ReadsGameAndClanRowsAsWritten) {
  View::Snapshot s;
  const std::vector<uint8_t> game = GameSnapshot("Weekly", TenShortRows());
  ASSERT_TRUE(View::Read(game.data(), game.size(), &s));
  EXPECT_FALSE(s.bClan);
  EXPECT_EQ(s.title, "Weekly");
  EXPECT_EQ(s.rows[0].rank, 1);
  EXPECT_EQ(s.rows[9].name, "Jo");
  EXPECT_EQ(s.rows[9].rating, 450);

  const std::vector<uint8_t> clan = ClanSnapshot("Clans", {{3, "Reds", -20, 5, 6, 7}, {4, "Blues", 1234567, 1, 2, 3}});
  ASSERT_TRUE(View::Read(clan.data(), clan.size(), &s));
  EXPECT_TRUE(s.bClan);
  EXPECT_EQ(s.rows[0].won, 5);
  EXPECT_EQ(s.rows[0].drawn, 6);
  EXPECT_EQ(s.rows[0].lost, 7);
  EXPECT_EQ(s.rows[0].rating, -20);
  EXPECT_EQ(s.rows[1].rating, 1234567);
  EXPECT_EQ(s.rows[2].rank, 0);
}

TEST(BoardSnapshotRead, RefusesShortAndMalformedFilesWithoutReadingPastThem) {
  const std::vector<uint8_t> good = GameSnapshot("T", TenShortRows());
  View::Snapshot s;
  // Every cut before the end of the tenth row is refused.
  for (size_t size = 0; size < good.size(); ++size) {
    // A copy of exactly that size, so a read past it is a fault the
    // sanitizers see.
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(size));
    EXPECT_FALSE(View::Read(cut.data(), cut.size(), &s)) << size;
  }
  // Bytes after the tenth row are ignored.
  std::vector<uint8_t> longer = good;
  longer.insert(longer.end(), {1, 2, 3});
  EXPECT_TRUE(View::Read(longer.data(), longer.size(), &s));
  // An unknown tag, and a title without its terminator.
  std::vector<uint8_t> badTag = good;
  badTag[0] = 'g';
  EXPECT_FALSE(View::Read(badTag.data(), badTag.size(), &s));
  const std::vector<uint8_t> open = {'G', 'A', 'M', 'E', 'a', 'b', 'c'};
  EXPECT_FALSE(View::Read(open.data(), open.size(), &s));
  EXPECT_FALSE(View::Read(nullptr, 100, &s));
}

TEST(BoardSnapshotLayout, ColumnsAreSizedByTheirLargestValues) {
  View::Snapshot s;
  std::vector<uint8_t> bytes = GameSnapshot("T", TenShortRows());
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  View::Columns c = View::LayoutColumns(s);
  ASSERT_EQ(c.count, 3u);
  EXPECT_FLOAT_EQ(c.widths[0], 60.0f);
  EXPECT_FLOAT_EQ(c.widths[1], 90.0f);
  EXPECT_FLOAT_EQ(c.widths[2], 45.0f);
  EXPECT_FLOAT_EQ(c.total, 195.0f);

  // An empty row's large values do not count.
  std::vector<SnapRow> rows = TenShortRows();
  rows[9] = {0, "AVeryLongNameIndeed", 1000000};
  bytes = GameSnapshot("T", rows);
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  c = View::LayoutColumns(s);
  EXPECT_FLOAT_EQ(c.widths[0], 15.0f * 3);
  EXPECT_FLOAT_EQ(c.widths[1], 90.0f);
}

TEST(BoardSnapshotLayout, TooWideTablesShrinkOnlyTheNameColumn) {
  std::vector<SnapRow> rows = TenShortRows();
  rows[2].name = std::string(30, 'n');  // 15 x 32 = 480 alone
  rows[4].rank = 1200000;               // "1,200,000" + 2 = 11 characters
  const std::vector<uint8_t> bytes = GameSnapshot("T", rows);
  View::Snapshot s;
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  const View::Columns c = View::LayoutColumns(s);
  EXPECT_FLOAT_EQ(c.widths[0], 165.0f);
  EXPECT_FLOAT_EQ(c.widths[2], 45.0f);
  EXPECT_FLOAT_EQ(c.widths[1], 400.0f - 165.0f - 45.0f);
  EXPECT_FLOAT_EQ(c.total, 400.0f);

  // A clan table: won, drawn and lost by their largest values, negative
  // ones counting as 0.
  const std::vector<uint8_t> clan = ClanSnapshot("C", {{1, "Reds", 5, -40, 12, 1000}, {2, "Blues", 3, 2, 100, 7}});
  ASSERT_TRUE(View::Read(clan.data(), clan.size(), &s));
  const View::Columns k = View::LayoutColumns(s);
  ASSERT_EQ(k.count, 6u);
  const float expected[6] = {45.0f, 105.0f, 15.0f, 45.0f, 75.0f, 15.0f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(k.widths[i], expected[i]) << i;
}

class SnapshotViewTest : public BoardsFixture {
 protected:
  View* Push() {
    View::ScreenStackPush(net::hFile());
    m_pManager->ScreenStackForceTransition();
    Drain();
    return dynamic_cast<View*>(m_pManager->GetActiveScreen());
  }
  static std::vector<std::string> Row(ScrolledMenu* pMenu, uint32_t index) {
    std::vector<std::string> texts;
    auto* pItem = dynamic_cast<TabularTextItem*>(pMenu->GetItem(index));
    for (uint32_t c = 0; pItem && c < pItem->GetTemplate().GetColumnCount(); ++c)
      texts.push_back(pItem->GetString(c).c_str());
    return texts;
  }
};

TEST_F(SnapshotViewTest, ShowsTheRowsAsWrittenUnderTheDatedTitle) {
  View* pView = Push();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(Stack().back(), "Board SnapshotView");
  // The storage gives the empty handle no data: an empty, untitled table.
  ScrolledMenu* pMenu = MenuOf(View::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(pMenu->CountItems(), 0u);

  std::vector<SnapRow> rows = TenShortRows();
  rows[3] = {1200000, "Di", 1500000000};
  rows[7] = {0, "Hidden", 5};
  const std::vector<uint8_t> bytes = GameSnapshot("Top ten", rows);
  // 14 March 2021, noon UTC.
  pView->Show(bytes.data(), bytes.size(), 1615723200u);
  ASSERT_EQ(pMenu->CountItems(), 10u);
  EXPECT_EQ(Row(pMenu, 0), (std::vector<std::string>{"1. ", "Ann", "900"}));
  EXPECT_EQ(Row(pMenu, 3), (std::vector<std::string>{"1,200,000. ", "Di", "999,999,999"}));
  EXPECT_EQ(Row(pMenu, 7), (std::vector<std::string>{"", "", ""}));
  const std::string month = TextMan::GetText("FEText.Month3").c_str();
  EXPECT_EQ(std::string(pView->GetList()->GetTitleKey().c_str()), "Top ten - 14 " + month + " 2021");
  const TabularTextTemplate& t = dynamic_cast<TabularTextItem*>(pMenu->GetItem(0))->GetTemplate();
  EXPECT_EQ(t.GetJustification(0), kTextJustification_Right);
  EXPECT_EQ(t.GetJustification(1), kTextJustification_Left);
  EXPECT_EQ(t.GetJustification(2), kTextJustification_Right);
  // Rank 11 and rating 11 characters leave the name 400 - 330.
  EXPECT_FLOAT_EQ(t.GetWidth(), 400.0f);
  EXPECT_FLOAT_EQ(t.GetFraction(1), 70.0f / 400.0f);

  // A malformed file afterwards empties the table.
  const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  pView->Show(cut.data(), cut.size(), 0);
  EXPECT_EQ(pMenu->CountItems(), 0u);
}

TEST_F(SnapshotViewTest, ClanRowsCarryIdentifiersAndBackPopsOnce) {
  View* pView = Push();
  ASSERT_NE(pView, nullptr);
  const std::vector<uint8_t> bytes = ClanSnapshot("Clans", {{1, "Reds", 10, 3, 2, 1}, {2, "Blues", 9, 1, 1, 1}});
  pView->Show(bytes.data(), bytes.size(), 0);
  ScrolledMenu* pMenu = MenuOf(View::kListName);
  ASSERT_EQ(pMenu->CountItems(), 10u);
  EXPECT_STREQ(pMenu->GetItem(0)->GetIdentifier().c_str(), " ");
  EXPECT_STREQ(pMenu->GetItem(1)->GetIdentifier().c_str(), "!");
  EXPECT_EQ(Row(pMenu, 1), (std::vector<std::string>{"2. ", "Blues", "1", "1", "1", "9"}));

  const size_t depth = Stack().size();
  EXPECT_TRUE(View::IsBackPending());
  // Held here, so that the second press reaches a screen the first one's
  // pop has taken off the stack (the stack alone would free it at once).
  ZymPtr<View> keepView(pView);
  pView->OnCancel();
  pView->OnCancel();
  Drain();
  EXPECT_EQ(Stack().size(), depth - 1);
  EXPECT_FALSE(View::IsBackPending());
}

}  // namespace
}  // namespace boardtest

namespace boardtest {
namespace {

#ifdef ZYM_BOARD_SNAPSHOT_DIR
std::vector<uint8_t> ReadWritten(const char* pName) {
  std::ifstream in(std::string(ZYM_BOARD_SNAPSHOT_DIR) + "/" + pName, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
#endif

// The files the independent writer made from the file's layout.
TEST(BoardSnapshotFiles, WrittenByTheLayoutScriptReadAndLayOutAsExpected) {
#ifndef ZYM_BOARD_SNAPSHOT_DIR
  GTEST_SKIP() << "no python3 to write the snapshot files";
#else
  View::Snapshot s;
  std::vector<uint8_t> bytes = ReadWritten("short.dat");
  ASSERT_EQ(bytes.size(), 207u);
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  View::Columns c = View::LayoutColumns(s);
  EXPECT_FLOAT_EQ(c.widths[0], 60.0f);
  EXPECT_FLOAT_EQ(c.widths[1], 90.0f);
  EXPECT_FLOAT_EQ(c.widths[2], 45.0f);

  bytes = ReadWritten("large.dat");
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  char text[View::kFormatSize];
  View::Format(text, s.rows[0].rank);
  EXPECT_STREQ(text, "1,200,000");
  View::Format(text, s.rows[0].rating);
  EXPECT_STREQ(text, "999,999,999");
  View::Format(text, s.rows[1].rating);
  EXPECT_STREQ(text, "999,999,999");

  bytes = ReadWritten("long.dat");
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  c = View::LayoutColumns(s);
  EXPECT_FLOAT_EQ(c.widths[0], 45.0f);
  EXPECT_FLOAT_EQ(c.widths[2], 30.0f);
  EXPECT_FLOAT_EQ(c.widths[1], 400.0f - 45.0f - 30.0f);

  bytes = ReadWritten("clan.dat");
  ASSERT_TRUE(View::Read(bytes.data(), bytes.size(), &s));
  EXPECT_TRUE(s.bClan);
  EXPECT_EQ(s.rows[1].name, "Blues");
  EXPECT_EQ(s.rows[0].rating, 1000);

  bytes = ReadWritten("short-cut.dat");
  ASSERT_EQ(bytes.size(), 206u);
  EXPECT_FALSE(View::Read(bytes.data(), bytes.size(), &s));
#endif
}

}  // namespace
}  // namespace boardtest
