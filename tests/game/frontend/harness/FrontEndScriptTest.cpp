// The front-end driver's script reader: every action read with its values
// and line, and bad text refused with the line and what is wrong, keeping
// nothing.
#include <gtest/gtest.h>
#include <string>

#include "FrontEndScript.h"

namespace {

// Parses one script that holds each action, with and without its optional value, then compares the
// actions read against a table row by row. The same script object is parsed again at the end, once
// for each key name.
TEST(FrontEndScript, ReadsEveryActionWithItsValuesAndLine) {
  const std::string text =
      "# a comment line\n"
      "wait 12\n"
      "key return\n"
      "key r 40   # held\n"
      "\n"
      "mouse -100 320\n"
      "mouse 599.25 0.5\n"
      "click\n"
      "click right\n"
      "screen BlankUtilityScreen\n"
      "screen Ruva_Foyer2 9\n"
      "shot front-end_1.bmp\n"
      "help\n"
      "help 500\n"
      "turn\n"
      "turn 4000\n"
      "ready\n"
      "ready 50\n"
      "playerturn\n"
      "playerturn 70\n"
      "computerturn\n"
      "computerturn 9000\n"
      "computer 2\n"
      "computer 16\n"
      "card\n"
      "type Robo2\n"
      "members 2\n"
      "members 4 900\n"
      "games 1 600\n"
      "chat 300\n"
      "readied 2 50\n"
      "netplay\n"
      "netplay 7000\n"
      "alert\n"
      "alert 40\n"
      "noalert\n"
      "noalert 7\n"
      "keys\n"
      "display 1280 800\n"
      "rows\n";
  FrontEndScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  // One row holds the fields of every kind of action. A field that the kind has no use for is
  // written as 0 or "", and the loop below leaves some of these out of the comparison.
  struct Expected {
    FrontEndScript::Kind m_eKind;
    uint32_t m_uCount, m_uWhich;
    float m_fX, m_fY;
    const char* m_pText;
    uint32_t m_uLine;
  };
  // The optional last number of a line goes to the count and the required one to the which field:
  // "members 4 900" gives count 900 and which 4, while "chat 300" gives which 300 and the default
  // wait as its count. "key r 40" gives count 40 and which 7, the place of "r" in the key list
  // below, and a key without a number counts 1. A display's width and height come back in the two
  // floats.
  const Expected expected[] = {
      {FrontEndScript::kWait, 12, 0, 0, 0, "", 2},
      {FrontEndScript::kKey, 1, 0, 0, 0, "", 3},
      {FrontEndScript::kKey, 40, 7, 0, 0, "", 4},
      {FrontEndScript::kMouse, 0, 0, -100.0f, 320.0f, "", 6},
      {FrontEndScript::kMouse, 0, 0, 599.25f, 0.5f, "", 7},
      {FrontEndScript::kClick, 0, FrontEndScript::kLeftButton, 0, 0, "", 8},
      {FrontEndScript::kClick, 0, FrontEndScript::kRightButton, 0, 0, "", 9},
      {FrontEndScript::kScreen, FrontEndScript::kDefaultScreenWait, 0, 0, 0, "BlankUtilityScreen", 10},
      {FrontEndScript::kScreen, 9, 0, 0, 0, "Ruva_Foyer2", 11},
      {FrontEndScript::kShot, 0, 0, 0, 0, "front-end_1.bmp", 12},
      {FrontEndScript::kHelp, FrontEndScript::kDefaultHelpWait, 0, 0, 0, "", 13},
      {FrontEndScript::kHelp, 500, 0, 0, 0, "", 14},
      {FrontEndScript::kTurn, FrontEndScript::kDefaultTurnWait, 0, 0, 0, "", 15},
      {FrontEndScript::kTurn, 4000, 0, 0, 0, "", 16},
      {FrontEndScript::kReady, FrontEndScript::kDefaultReadyWait, 0, 0, 0, "", 17},
      {FrontEndScript::kReady, 50, 0, 0, 0, "", 18},
      {FrontEndScript::kPlayerTurn, FrontEndScript::kDefaultTurnWait, 0, 0, 0, "", 19},
      {FrontEndScript::kPlayerTurn, 70, 0, 0, 0, "", 20},
      {FrontEndScript::kComputerTurn, FrontEndScript::kDefaultTurnWait, 0, 0, 0, "", 21},
      {FrontEndScript::kComputerTurn, 9000, 0, 0, 0, "", 22},
      {FrontEndScript::kComputer, 0, 2, 0, 0, "", 23},
      {FrontEndScript::kComputer, 0, 16, 0, 0, "", 24},
      {FrontEndScript::kCard, 0, 0, 0, 0, "", 25},
      {FrontEndScript::kType, 0, 0, 0, 0, "Robo2", 26},
      {FrontEndScript::kMembers, FrontEndScript::kDefaultOnlineWait, 2, 0, 0, "", 27},
      {FrontEndScript::kMembers, 900, 4, 0, 0, "", 28},
      {FrontEndScript::kGames, 600, 1, 0, 0, "", 29},
      {FrontEndScript::kChat, FrontEndScript::kDefaultOnlineWait, 300, 0, 0, "", 30},
      {FrontEndScript::kReadied, 50, 2, 0, 0, "", 31},
      {FrontEndScript::kNetPlay, FrontEndScript::kDefaultOnlineWait, 0, 0, 0, "", 32},
      {FrontEndScript::kNetPlay, 7000, 0, 0, 0, "", 33},
      {FrontEndScript::kAlert, FrontEndScript::kDefaultAlertWait, 0, 0, 0, "", 34},
      {FrontEndScript::kAlert, 40, 0, 0, 0, "", 35},
      {FrontEndScript::kNoAlert, FrontEndScript::kDefaultAlertWait, 0, 0, 0, "", 36},
      {FrontEndScript::kNoAlert, 7, 0, 0, 0, "", 37},
      {FrontEndScript::kKeys, 0, 0, 0, 0, "", 38},
      {FrontEndScript::kDisplay, 0, 0, 1280.0f, 800.0f, "", 39},
      {FrontEndScript::kRows, 0, 0, 0, 0, "", 40},
  };
  // This has to stop the test on a mismatch, because the loop indexes the actions by the table's
  // size.
  ASSERT_EQ(std::size(expected), script.GetActions().size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const FrontEndScript::Action& a = script.GetActions()[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.m_eKind, a.m_eKind);
    // The count is not compared for mouse, shot and click, so the 0 in those rows says nothing
    // about what the reader leaves there.
    if (e.m_eKind != FrontEndScript::kMouse && e.m_eKind != FrontEndScript::kShot &&
        e.m_eKind != FrontEndScript::kClick) {
      EXPECT_EQ(e.m_uCount, a.m_uCount);
    }
    // Only these seven kinds have their which field compared. A new kind that carries a number
    // there must be added to this condition, or a wrong value would pass unseen.
    if (e.m_eKind == FrontEndScript::kKey || e.m_eKind == FrontEndScript::kClick ||
        e.m_eKind == FrontEndScript::kComputer || e.m_eKind == FrontEndScript::kMembers ||
        e.m_eKind == FrontEndScript::kGames || e.m_eKind == FrontEndScript::kChat ||
        e.m_eKind == FrontEndScript::kReadied) {
      EXPECT_EQ(e.m_uWhich, a.m_uWhich);
    }
    // Exact comparison works for these floats because the values in the table, such as 599.25 and
    // 0.5, have exact binary forms.
    EXPECT_EQ(e.m_fX, a.m_fX);
    EXPECT_EQ(e.m_fY, a.m_fY);
    EXPECT_EQ(e.m_pText, a.m_Text);
    EXPECT_EQ(e.m_uLine, a.m_uLine);
  }
  // Every key by its name, in the harness's order.
  const char* const keys[] = {"return", "escape", "left",   "right",    "up",     "down",
                              "space",  "r",      "lookup", "lookdown", "zoomin", "zoomout"};
  // Adding a key to the script reader stops the build here until its name is listed, which also
  // keeps the loop below inside the array.
  static_assert(sizeof(keys) / sizeof(keys[0]) == FrontEndScript::kNumKeys, "every key named");
  for (uint32_t k = 0; k < FrontEndScript::kNumKeys; ++k) {
    // The text has no newline at its end, so this also shows that a last line without one is read.
    // Each parse must replace the actions of the one before, otherwise the first action would
    // still be the "wait 12" from above.
    ASSERT_TRUE(script.Parse("key " + std::string(keys[k]), error)) << keys[k];
    EXPECT_EQ(k, script.GetActions()[0].m_uWhich);
  }
}

// Each bad text gets a script of its own, and three things must hold: the parse fails, the error
// contains the expected words, and no action is left.
TEST(FrontEndScript, RefusesBadTextNamingTheLineAndKeepsNothing) {
  struct Case {
    // A string and not a pointer, since some texts are put together at run time to reach 65
    // characters.
    std::string m_Text;
    // Only a part of the message, looked for anywhere in it, so the rest of the wording may change
    // freely.
    const char* m_pError;
  };
  const Case cases[] = {
      {"", "no action"},
      {"# only a comment\n\n", "no action"},
      {"wait 3\njump 4\n", "line 2: unknown action \"jump\""},
      {"wait\n", "line 1: \"wait\""},
      {"wait 0\n", "line 1: \"wait\""},
      {"wait 100001\n", "line 1: \"wait\""},
      {"wait 12x\n", "line 1: \"wait\""},
      {"wait -3\n", "line 1: \"wait\""},
      {"wait 3 4\n", "line 1: \"wait\""},
      {"wait 9999999999\n", "line 1: \"wait\""},
      {"key\n", "line 1: \"key\""},
      {"key tab\n", "line 1: \"key\""},
      {"key Return\n", "line 1: \"key\""},
      {"key up 0\n", "line 1: \"key\""},
      {"key up 3 4\n", "line 1: \"key\""},
      {"mouse 10\n", "line 1: \"mouse\""},
      {"mouse 600.01 10\n", "line 1: \"mouse\""},
      {"mouse -100.5 10\n", "line 1: \"mouse\""},
      {"mouse 10 320.5\n", "line 1: \"mouse\""},
      {"mouse 10 -1\n", "line 1: \"mouse\""},
      {"mouse 1e2 10\n", "line 1: \"mouse\""},
      {"mouse nan 10\n", "line 1: \"mouse\""},
      {"mouse 10. 10\n", "line 1: \"mouse\""},
      {"mouse .5 10\n", "line 1: \"mouse\""},
      {"mouse - 10\n", "line 1: \"mouse\""},
      {"mouse 1.2.3 10\n", "line 1: \"mouse\""},
      {"click middle\n", "line 1: \"click\""},
      {"click left right\n", "line 1: \"click\""},
      {"screen\n", "line 1: \"screen\""},
      {"screen Bad-Name\n", "line 1: \"screen\""},
      {"screen A 0\n", "line 1: \"screen\""},
      {"screen " + std::string(65, 'A') + "\n", "line 1: \"screen\""},
      {"shot\n", "line 1: \"shot\""},
      {"shot a.png\n", "line 1: \"shot\""},
      {"shot ../a.bmp\n", "line 1: \"shot\""},
      {"shot /tmp/a.bmp\n", "line 1: \"shot\""},
      {"shot .bmp\n", "line 1: \"shot\""},
      {"shot .hidden.bmp\n", "line 1: \"shot\""},
      {"shot a b.bmp\n", "line 1: \"shot\""},
      {"help 0\n", "line 1: \"help\""},
      {"help Intro\n", "line 1: \"help\""},
      {"wait 1\nturn 100001\n", "line 2: \"turn\""},
      {"turn 3 4\n", "line 1: \"turn\""},
      {"turn -5\n", "line 1: \"turn\""},
      {"ready 0\n", "line 1: \"ready\""},
      {"ready now\n", "line 1: \"ready\""},
      {"playerturn 0\n", "line 1: \"playerturn\""},
      {"playerturn 1 2\n", "line 1: \"playerturn\""},
      {"computerturn x\n", "line 1: \"computerturn\""},
      {"computerturn 100001\n", "line 1: \"computerturn\""},
      {"computer\n", "line 1: \"computer\""},
      {"computer 0\n", "line 1: \"computer\""},
      {"computer 17\n", "line 1: \"computer\""},
      {"computer 2 3\n", "line 1: \"computer\""},
      {"computer Wumble\n", "line 1: \"computer\""},
      {"card 1\n", "line 1: \"card\""},
      {"alert 0\n", "line 1: \"alert\""},
      {"alert ConfirmQuit\n", "line 1: \"alert\""},
      {"noalert 1 2\n", "line 1: \"noalert\""},
      {"noalert 100001\n", "line 1: \"noalert\""},
      {"keys all\n", "line 1: \"keys\""},
      {"rows SteamMatchSetUp\n", "line 1: \"rows\""},
      {"display\n", "line 1: \"display\""},
      {"display 1280\n", "line 1: \"display\""},
      {"display 319 800\n", "line 1: \"display\""},
      {"display 1280 4097\n", "line 1: \"display\""},
      {"display 1280x800\n", "line 1: \"display\""},
      {"display 1280 800 60\n", "line 1: \"display\""},
      {"type\n", "line 1: \"type\""},
      {"type two words\n", "line 1: \"type\""},
      {"type Rob-o\n", "line 1: \"type\""},
      {"type " + std::string(65, 'a') + "\n", "line 1: \"type\""},
      {"members\n", "line 1: \"members\""},
      {"members 0\n", "line 1: \"members\""},
      {"members 5\n", "line 1: \"members\""},
      {"members 2 0\n", "line 1: \"members\""},
      {"members 2 3 4\n", "line 1: \"members\""},
      {"games 51\n", "line 1: \"games\""},
      {"games x\n", "line 1: \"games\""},
      {"chat 301\n", "line 1: \"chat\""},
      {"chat 1 100001\n", "line 1: \"chat\""},
      {"readied 5\n", "line 1: \"readied\""},
      {"readied -1\n", "line 1: \"readied\""},
      {"netplay 0\n", "line 1: \"netplay\""},
      {"netplay 1 2\n", "line 1: \"netplay\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Text);
    FrontEndScript script;
    std::string error;
    // A failed check here does not end the loop, so one run reports every text that is wrongly
    // accepted.
    EXPECT_FALSE(script.Parse(c.m_Text, error));
    EXPECT_NE(std::string::npos, error.find(c.m_pError)) << error;
    EXPECT_TRUE(script.GetActions().empty());
  }
}

// One script object goes through all the steps, so each step starts from what the one before left
// in it.
TEST(FrontEndScript, HoldsToItsBounds) {
  FrontEndScript script;
  std::string error;
  std::string text;
  // One action to a line, filled exactly to the limit, which must still be accepted.
  for (uint32_t i = 0; i < FrontEndScript::kMaxActions; ++i) text += "wait 1\n";
  EXPECT_TRUE(script.Parse(text, error)) << error;
  EXPECT_EQ(FrontEndScript::kMaxActions, script.GetActions().size());
  text += "wait 1\n";
  EXPECT_FALSE(script.Parse(text, error));
  // With one action on each line, the first one over the limit stands on line kMaxActions + 1, and
  // that is the line the error has to name.
  EXPECT_NE(std::string::npos, error.find("line " + std::to_string(FrontEndScript::kMaxActions + 1))) << error;
  // The script held a full set of actions from the parse before, so being empty now shows that a
  // refused text also clears what was there earlier.
  EXPECT_TRUE(script.GetActions().empty());
  // A single comment one byte over the size limit. Without the size check it would still be
  // refused, but for having no action, so the message is what tells the two apart.
  EXPECT_FALSE(script.Parse(std::string(FrontEndScript::kMaxBytes + 1, '#'), error));
  EXPECT_NE(std::string::npos, error.find("larger than")) << error;
  // A file that cannot be opened is reported through the same error string, which must replace the
  // "larger than" message left from the step above.
  EXPECT_FALSE(script.Load("/no/such/folder/script.txt", error));
  EXPECT_NE(std::string::npos, error.find("cannot open")) << error;
}

}  // namespace
