// The statistics editor and viewer of a signed-in gamer: the editor's
// record keeps the schema's values and the rating set here, saving takes
// two steps and a second save while one runs ends the editor; a viewer of
// any query opens in three steps with no rows.
#include <gtest/gtest.h>

#include "CommunityTestSupport.h"
#include "net/hClan.h"
#include "net/hDataDesc.h"
#include "net/hStatsEditor.h"
#include "net/hStatsViewer.h"
#include "net/tStatsEditor.h"
#include "net/tStatsIter.h"
#include "net/tStatsViewer.h"

namespace StatsTests {
namespace {

using net::tTask;
using nettest::CommunityFixture;
using nettest::Text;

// Runs on a gamer signed in as "una" and a schema of two columns, which the tests hand to the
// editors and viewers they make. The base SetUp has to come first, because OpenGamer relies on
// what the base has started.
class StatsTest : public CommunityFixture {
 protected:
  void SetUp() override {
    CommunityFixture::SetUp();
    m_gamer = OpenGamer("una");
    m_schema.Init();
    m_schema.AppendSint64("aWins");
    m_schema.AppendString("aTitle");
  }
  // Lets go of both handles before the base winds down. As members they would otherwise last until
  // the fixture object is destroyed, which is after TearDown has returned.
  void TearDown() override {
    m_gamer.Done();
    m_schema.Done();
    CommunityFixture::TearDown();
  }

  net::hGamer m_gamer;
  net::hDataDesc m_schema;
};

TEST_F(StatsTest, AnEditorKeepsItsRecordAndSavesInTwoSteps) {
  // Nothing in the layer sets the reset mark.
  EXPECT_FALSE(net::g_reset_stats_hack.IsValid());
  net::hStatsEditor editor;
  // The last argument asks for stored values to be loaded first. With false the editor is usable
  // at once, so no update is needed before the record is read.
  editor.Init(m_gamer, 0x100000007ull, m_schema, false);
  ASSERT_TRUE(editor.IsValid());
  EXPECT_FALSE(editor.IsBusy());
  EXPECT_FALSE(editor.IsDead());
  EXPECT_EQ(editor.GetRating(), 0);
  // Starts at -1 so that a getter that writes nothing can't pass for the expected 0.
  int64_t wins = -1;
  editor.GetDataPage().GetSint64("aWins", &wins);
  EXPECT_EQ(wins, 0);
  // Writes through one page handle and reads back below through another, which shows that both
  // reach the editor's own record and not a copy.
  editor.GetDataPage().SetSint64("aWins", 12);
  editor.SetRating(-40);

  net::hClan clan;
  clan.Init(m_gamer, Text("ants"));
  Pump(4);
  editor.Save(net::hStatsEditor::kSaveMode_1, clan);
  EXPECT_TRUE(editor.IsBusy());
  // Updates the task directly instead of pumping, so that the steps can be counted: Save makes the
  // editor busy at once, the first update leaves it busy and the second ends the save.
  editor.Get()->Update();
  EXPECT_TRUE(editor.IsBusy());
  editor.Get()->Update();
  EXPECT_FALSE(editor.IsBusy());
  EXPECT_EQ(editor.Get()->GetSaveMode(), 1);
  EXPECT_EQ(editor.Get()->GetClanId(), 0u);
  // The rating and the record outlive the save: the negative rating comes back with its sign, and
  // aWins is still 12.
  EXPECT_EQ(editor.GetRating(), -40);
  editor.GetDataPage().GetSint64("aWins", &wins);
  EXPECT_EQ(wins, 12);
  editor.Kill();
  ASSERT_TRUE(PumpUntil([&] { return editor.IsDead(); }));
  EXPECT_EQ(editor.GetResult(), 0);
}

TEST_F(StatsTest, ALoadingEditorIsBusyTwoStepsAndSavingTwiceEndsIt) {
  net::hStatsEditor editor;
  editor.Init(m_gamer, 3, m_schema, true);
  ASSERT_TRUE(editor.IsValid());
  // Loading has the same two-step count as a save, but starts with Init instead of Save.
  EXPECT_TRUE(editor.IsBusy());
  editor.Get()->Update();
  EXPECT_TRUE(editor.IsBusy());
  editor.Get()->Update();
  EXPECT_FALSE(editor.IsBusy());
  editor.Save(net::hStatsEditor::kSaveMode_0, net::hClan());
  // No update runs between the two calls, so the second finds the first still in progress. It
  // isn't queued: the editor ends with kResult_InvalidAction.
  editor.Save(net::hStatsEditor::kSaveMode_0, net::hClan());
  ASSERT_TRUE(PumpUntil([&] { return editor.IsDead(); }));
  EXPECT_EQ(editor.GetResult(), net::kResult_InvalidAction);

  // An empty schema makes no editor. The handle still answers, as not busy and already dead, so a
  // loop that waits for its end stops at once.
  net::hStatsEditor empty;
  empty.Init(m_gamer, 3, net::hDataDesc(), false);
  EXPECT_FALSE(empty.IsValid());
  EXPECT_FALSE(empty.IsBusy());
  EXPECT_TRUE(empty.IsDead());
  EXPECT_EQ(empty.GetRating(), 0);
  EXPECT_FALSE(empty.GetDataPage().IsValid());
}

TEST_F(StatsTest, EveryViewerQueryOpensInThreeStepsWithNoRows) {
  net::hString names[2] = {Text("a"), Text("b")};
  net::hClan clan;
  clan.Init(m_gamer, Text("bees"));
  struct Case {
    const char* m_pName;
    // A plain function pointer, which the lambdas convert to because they capture nothing. Each
    // takes all five parameters and uses just those its own query needs.
    void (*m_pInit)(net::hStatsViewer&, const net::hDataDesc&, const net::hGamer&, const net::hString*,
                    const net::hClan&);
    // What GetArgument must return: 2 for the two names, but 1 for the clan and gamer queries,
    // although both pass 10 to Init.
    int32_t m_argument;
  };
  const Case cases[] = {
      {"by rank, 49 rows",
       [](net::hStatsViewer& v, const net::hDataDesc& s, const net::hGamer&, const net::hString*, const net::hClan&) {
         v.Init(9, s, 1, 49);
       },
       0},
      {"by names",
       [](net::hStatsViewer& v, const net::hDataDesc& s, const net::hGamer&, const net::hString* n, const net::hClan&) {
         v.Init(9, s, n, 2);
       },
       2},
      {"by clan",
       [](net::hStatsViewer& v, const net::hDataDesc& s, const net::hGamer&, const net::hString*, const net::hClan& c) {
         v.Init(9, s, c, 10);
       },
       1},
      {"around a gamer",
       [](net::hStatsViewer& v, const net::hDataDesc& s, const net::hGamer& g, const net::hString*, const net::hClan&) {
         v.Init(9, s, g, 10);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    net::hStatsViewer viewer;
    c.m_pInit(viewer, m_schema, m_gamer, names, clan);
    ASSERT_TRUE(viewer.IsValid());
    EXPECT_EQ(viewer.Get()->GetArgument(), c.m_argument);
    // Two updates leave the viewer busy and the third, after the loop, opens it.
    for (int i = 0; i < 2; ++i) {
      EXPECT_TRUE(viewer.IsBusy());
      viewer.Get()->Update();
    }
    EXPECT_TRUE(viewer.IsBusy());
    viewer.Get()->Update();
    EXPECT_FALSE(viewer.IsBusy());
    EXPECT_TRUE(viewer.Get()->IsInState(tTask::kState_Open));
    EXPECT_EQ(viewer.GetTopRank(), 0u);
    EXPECT_EQ(viewer.GetBoardRows(), 0u);
    // With no rows, index 0 is as far out of range as -1, and both give null instead of reading a
    // row.
    EXPECT_EQ(viewer.Get()->GetName(-1), nullptr);
    EXPECT_EQ(viewer.Get()->GetName(0), nullptr);
    EXPECT_EQ(viewer.Get()->GetRank(-1), 0u);
    // The iterator starts at its end, and its getters still answer there with an invalid name and
    // rank 0.
    net::tStatsIter it(viewer);
    EXPECT_TRUE(it.Null());
    EXPECT_FALSE(it.GetName().IsValid());
    EXPECT_EQ(it.GetRank(), 0u);
    viewer.Kill();
    ASSERT_TRUE(PumpUntil([&] { return viewer.IsDead(); }));
  }
  // An empty clan handle makes no viewer, and an iterator over the invalid handle is at its end
  // too.
  net::hStatsViewer none;
  none.Init(9, m_schema, net::hClan(), 10);
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.GetTopRank(), 0u);
  net::tStatsIter empty(none);
  EXPECT_TRUE(empty.Null());
}

}  // namespace
}  // namespace StatsTests
