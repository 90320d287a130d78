// The golf front end's first screens in the real game, driven by keys
// through the harness: the attract screen leads through the profile choice
// to the foyer, whose first ten updates ignore Return; Single Player,
// Career and the first course reach the hole choice, where a locked hole
// plays the refusal sound and stays; three Escapes come back to the foyer,
// where Escape does nothing; and Quit, Yes ends the game. Read-back of the
// offscreen window finds the foyer's button column where its layout rule
// puts it, for a table of label widths.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "FrontEndHarness.h"
#include "TestDataPaths.h"
#include "TextTable.h"
#include "Xrm/GRM.h"
#include "Xrm/XTextDescriptor.h"
#include "Xrm/XTextInstance.h"
#include "flow/GameFlow.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "frontend/TextUtil.h"
#include "screens/career/SelectHoleScreen.h"
#include "screens/foyer/RuvaFoyerScreen.h"
#include "widgets/GridList.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using Screens = std::vector<std::string>;
constexpr uint32_t kScreenBudget = 600;
constexpr const char* kRefusal = "Audio/FrontEnd/Reject.wav";

// One label table of the read-back: the five labels, and the column's
// span found on screen against the one the rule gives, in pixels.
struct Column {
  std::vector<std::string> m_Labels;
  float m_fWidth = 0.0f;
  // The widest label laid out on a text instance, at the buttons' size.
  float m_fWidestLaidOut = 0.0f;
  bool m_bFound = false;
  float m_fLeft = 0.0f, m_fRight = 0.0f;
  float m_fWantLeft = 0.0f, m_fWantRight = 0.0f;
};

struct Observed {
  int m_nStatus = -1;
  Screens m_ToFoyer;
  bool m_bEarlyReturnIgnored = false;
  Screens m_ToHoles;
  bool m_bHolesOnCourse1 = false;
  bool m_bRefused = false;
  bool m_bStayed = false;
  Screens m_Back;
  bool m_bEscapeInFoyerIgnored = false;
  std::vector<Column> m_Columns;
  bool m_bAlertShown = false;
  bool m_bQuitAsked = false;
};
Observed g_Seen;

// Steps until the screen log has grown by the names, in order; false when
// another name comes or the budget runs out.
bool WaitFor(FrontEndHarness& harness, const Screens& names, Screens& seen) {
  const size_t start = harness.GetScreenLog().size();
  for (uint32_t i = 0; i < kScreenBudget; ++i) {
    const Screens& log = harness.GetScreenLog();
    seen.assign(log.begin() + long(start), log.end());
    if (seen.size() >= names.size()) return Screens(seen.begin(), seen.begin() + long(names.size())) == names;
    harness.Step();
  }
  return false;
}

bool LogHas(FrontEndHarness& harness, const char* pText, uint64_t fromLine) {
  const auto& lines = harness.GetLog().GetLines();
  const uint64_t first = harness.GetLog().GetLineCount() - lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (first + i >= fromLine && lines[i].find(pText) != std::string::npos) return true;
  return false;
}

void Press(FrontEndHarness& harness, FrontEndHarness::Key key, uint32_t settle = 6) {
  harness.Type(key);
  harness.Step(settle);
}

float LabelWidth(const std::string& text) {
  IXBaseResourceDescriptor* p = GRM::GetResourceDescriptor("Font");
  if (!p || p->GetType() != kResourceDescriptorType_Text) return 0.0f;
  return static_cast<XTextDescriptor*>(p)->GetUTF8Width(text.c_str()) * RuvaFoyerScreen::kButtonTextSize;
}

// The foyer built again with the labels as its texts; the focused first
// button's gold highlight is looked for on the row through its middle.
void ReadColumn(FrontEndHarness& harness, Column& column) {
  TextTable table;
  for (size_t i = 0; i < column.m_Labels.size(); ++i)
    if (!table.Add(RuvaFoyerScreen::kButtons[i].m_pKey, column.m_Labels[i])) return;
  std::vector<uint8_t> bytes = table.Write(false);
  if (TextUtil::InitFromMemory(bytes.data(), bytes.size(), "foyer harness table") != 1) return;
  float widths[RuvaFoyerScreen::kNumButtons] = {};
  for (size_t i = 0; i < column.m_Labels.size(); ++i) widths[i] = LabelWidth(column.m_Labels[i]);
  column.m_fWidth = RuvaFoyerScreen::ColumnWidth(widths, RuvaFoyerScreen::kNumButtons);
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance("Font", pInstance, 0, false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_Text) {
    auto* pText = static_cast<XTextInstance*>(pInstance.Get());
    for (const std::string& label : column.m_Labels) {
      pText->SetUTF8String(label.c_str(), nullptr);
      column.m_fWidestLaidOut = std::max(column.m_fWidestLaidOut, pText->GetWidth() * RuvaFoyerScreen::kButtonTextSize);
    }
  }
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  if (!pMan) return;
  pMan->ScreenStackPop();
  harness.Step(2);
  RuvaFoyerScreen::ScreenStackPush();
  harness.Step(20);
  auto* pFoyer = dynamic_cast<RuvaFoyerScreen*>(pMan->GetActiveScreen());
  GridList* pGrid = pFoyer ? pFoyer->GetGridList() : nullptr;
  if (!pGrid || !pGrid->GetItem(0)) return;
  const XVector3 at = pGrid->GetItem(0)->AbsolutePosition();
  const float cell = pGrid->GetCellWidth();
  float leftColumn = 0.0f, rightColumn = 0.0f, row = 0.0f, unused = 0.0f;
  const float centre = RuvaFoyerScreen::ColumnPosition(column.m_fWidth).x;
  if (!harness.FrontEndToPixel(XVector3{centre - cell / 2.0f, at.y, 0.0f}, leftColumn, row) ||
      !harness.FrontEndToPixel(XVector3{centre + cell / 2.0f, at.y, 0.0f}, rightColumn, unused))
    return;
  column.m_fWantLeft = leftColumn;
  column.m_fWantRight = rightColumn;
  FrontEndHarness::Frame frame;
  if (!harness.DrawFrame(frame, 1.0f, 0.0f, 1.0f)) return;
  // The highlight's gold: strong red and green, little blue.
  int32_t first = -1, last = -1;
  for (uint32_t x = 0; x < frame.m_uWidth; ++x) {
    const uint8_t* p = frame.At(int32_t(x), int32_t(row));
    if (p && p[0] > 180 && p[1] > 150 && p[2] < 120) {
      if (first < 0) first = int32_t(x);
      last = int32_t(x);
    }
  }
  column.m_bFound = first >= 0;
  column.m_fLeft = float(first);
  column.m_fRight = float(last);
}

void Drive(FrontEndHarness& harness) {
  // The game flow opens the front end on the attract screen, which waits a
  // second; then a key opens the profile.
  for (uint32_t i = 0; i < kScreenBudget && harness.GetScreenLog().empty(); ++i) harness.Step();
  if (harness.GetScreenLog() != Screens{"AttractScreen"}) return;
  harness.Step(80);
  harness.Type(FrontEndHarness::kReturn);
  WaitFor(harness, {"Select Profile", "RuvaFoyerScreen"}, g_Seen.m_ToFoyer);
  if (g_Seen.m_ToFoyer.size() < 2) return;

  // Return within the foyer's first ten updates chooses nothing.
  harness.Type(FrontEndHarness::kReturn);
  harness.Step(20);
  g_Seen.m_bEarlyReturnIgnored = harness.GetScreenLog().back() == "RuvaFoyerScreen";

  // Single Player, Career, the first course.
  harness.Type(FrontEndHarness::kReturn);
  Screens one, two, three;
  WaitFor(harness, {"RuvaSinglePlayerScreen"}, one);
  harness.Step(6);
  harness.Type(FrontEndHarness::kReturn);
  WaitFor(harness, {"CareerScreen"}, two);
  harness.Step(6);
  harness.Type(FrontEndHarness::kReturn);
  WaitFor(harness, {"SelectHoleScreen"}, three);
  for (const Screens* p : {&one, &two, &three}) g_Seen.m_ToHoles.insert(g_Seen.m_ToHoles.end(), p->begin(), p->end());
  harness.Step(6);
  g_Seen.m_bHolesOnCourse1 = SelectHoleScreen::c_ChosenCourse == 0;

  // Hole 2 of a fresh profile is locked.
  Press(harness, FrontEndHarness::kRight);
  const uint64_t mark = harness.GetLog().GetLineCount();
  const size_t screens = harness.GetScreenLog().size();
  Press(harness, FrontEndHarness::kReturn, 10);
  g_Seen.m_bRefused = LogHas(harness, kRefusal, mark);
  FrontendMan* pMan = FrontendMan::c_pTheInstance;
  g_Seen.m_bStayed = harness.GetScreenLog().size() == screens && pMan &&
                     dynamic_cast<SelectHoleScreen*>(pMan->GetActiveScreen()) != nullptr;

  // Three Escapes back to the foyer; Escape there does nothing.
  for (int i = 0; i < 3; ++i) Press(harness, FrontEndHarness::kEscape, 10);
  const Screens& log = harness.GetScreenLog();
  g_Seen.m_Back.assign(log.begin() + long(screens), log.end());
  harness.Step(10);
  const size_t inFoyer = harness.GetScreenLog().size();
  Press(harness, FrontEndHarness::kEscape, 20);
  g_Seen.m_bEscapeInFoyerIgnored = harness.GetScreenLog().size() == inFoyer;

  // The column read back for a table of labels.
  g_Seen.m_Columns = {{{"Go", "", "", "", "Quit now"}},
                      {{"Play", "A much longer label", "O", "L", "Q"}},
                      {{"Twelve chars", "", "", "", "Quite a lot longer label, this"}}};
  for (Column& column : g_Seen.m_Columns) ReadColumn(harness, column);

  // Quit, the fifth button, and Yes (the question starts on No).
  harness.Step(12);
  for (int i = 0; i < 4; ++i) Press(harness, FrontEndHarness::kDown);
  Press(harness, FrontEndHarness::kReturn, 10);
  g_Seen.m_bAlertShown = GenericScreen::IsInStack(RuvaFoyerScreen::kQuitAlert);
  Press(harness, FrontEndHarness::kLeft, 4);
  Press(harness, FrontEndHarness::kReturn, 4);
  const GameFlow* pFlow = GameFlow::c_pTheInstance;
  g_Seen.m_bQuitAsked = !pFlow || pFlow->m_nRequest == GameFlow::kRequest_Quit ||
                        pFlow->m_nState == GameFlow::kState_Quitting || !harness.IsRunning();
}

class FoyerHarnessRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (g_Seen.m_nStatus >= 0) return;
    g_Seen.m_nStatus = FrontEndHarness::PlayInFreshHome(ZYM_GAME_DIR, [](FrontEndHarness& harness) { Drive(harness); });
  }
};

TEST_F(FoyerHarnessRun, TheAttractScreenLeadsThroughTheProfileChoiceToTheFoyer) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((Screens{"Select Profile", "RuvaFoyerScreen"}), g_Seen.m_ToFoyer);
  EXPECT_TRUE(g_Seen.m_bEarlyReturnIgnored);
}

TEST_F(FoyerHarnessRun, ReturnsReachTheHoleChoiceWhereALockedHoleIsRefused) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((Screens{"RuvaSinglePlayerScreen", "CareerScreen", "SelectHoleScreen"}), g_Seen.m_ToHoles);
  EXPECT_TRUE(g_Seen.m_bHolesOnCourse1);
  EXPECT_TRUE(g_Seen.m_bRefused);
  EXPECT_TRUE(g_Seen.m_bStayed);
}

TEST_F(FoyerHarnessRun, ThreeEscapesComeBackToTheFoyerWhereEscapeDoesNothing) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_EQ((Screens{"CareerScreen", "RuvaSinglePlayerScreen", "RuvaFoyerScreen"}), g_Seen.m_Back);
  EXPECT_TRUE(g_Seen.m_bEscapeInFoyerIgnored);
}

TEST_F(FoyerHarnessRun, TheButtonColumnShowsWhereTheLayoutRulePutsIt) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  ASSERT_EQ(3u, g_Seen.m_Columns.size());
  // The widest label decides, as wide as a text instance lays it out, the
  // margin beside it.
  const Column& narrow = g_Seen.m_Columns[0];
  for (const Column& c : g_Seen.m_Columns) {
    EXPECT_GT(c.m_fWidestLaidOut, 0.0f);
    EXPECT_NEAR(c.m_fWidestLaidOut + 25.0f, c.m_fWidth, 0.01f);
  }
  EXPECT_LT(narrow.m_fWidth, g_Seen.m_Columns[1].m_fWidth);
  EXPECT_LT(g_Seen.m_Columns[1].m_fWidth, g_Seen.m_Columns[2].m_fWidth);
  ASSERT_TRUE(narrow.m_bFound);
  // The focused first button's highlight frames its cell: its left edge
  // stays where the column starts whatever the width, and its right edge
  // follows the cell's right edge (the frame's border reaching a little
  // past it on the right, the same for every width).
  const float rightOverhang = narrow.m_fRight - narrow.m_fWantRight;
  EXPECT_NEAR(narrow.m_fWantLeft, narrow.m_fLeft, 8.0f);
  EXPECT_GE(rightOverhang, 0.0f);
  EXPECT_LE(rightOverhang, 24.0f);
  for (const Column& c : g_Seen.m_Columns) {
    SCOPED_TRACE(c.m_fWidth);
    ASSERT_TRUE(c.m_bFound);
    EXPECT_NEAR(narrow.m_fLeft, c.m_fLeft, 4.0f);
    EXPECT_NEAR(c.m_fWantRight + rightOverhang, c.m_fRight, 4.0f);
  }
  // The rule itself at the extreme: all-empty labels give 25 at 42.5.
  const float empty[RuvaFoyerScreen::kNumButtons] = {};
  EXPECT_FLOAT_EQ(25.0f, RuvaFoyerScreen::ColumnWidth(empty, RuvaFoyerScreen::kNumButtons));
  EXPECT_FLOAT_EQ(42.5f, RuvaFoyerScreen::ColumnPosition(25.0f).x);
}

TEST_F(FoyerHarnessRun, QuitAndYesLeaveTheGame) {
  ASSERT_EQ(FrontEndHarness::kStatus_Done, g_Seen.m_nStatus);
  EXPECT_TRUE(g_Seen.m_bAlertShown);
  EXPECT_TRUE(g_Seen.m_bQuitAsked);
}

}  // namespace
