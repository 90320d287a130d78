// The lessons' key-script reader: every action read with its keys, step and
// counts, and bad text refused with the line and what is wrong, keeping
// nothing.
#include <gtest/gtest.h>
#include <string>

#include "FrontEndScript.h"
#include "LessonKeyScript.h"

namespace {

// The key bit of a harness key name, from the front-end script's own key
// list (the order the harness presses them in).
uint32_t Bit(const char* pName) {
  // The index k doubles as the bit position, so the third name in the list gives 1u << 2 = 4, and
  // masks for several keys are built by OR-ing the results.
  for (uint32_t k = 0; k < FrontEndScript::kNumKeys; ++k)
    if (std::string(FrontEndScript::KeyName(k)) == pName) return 1u << k;
  // ADD_FAILURE marks the test failed without returning, which a function with a return value
  // needs; the 0 then adds no key to the caller's mask.
  ADD_FAILURE() << pName;
  return 0;
}

TEST(LessonKeyScript, ReadsEveryActionWithItsValuesAndLine) {
  const std::string text =
      "# the lesson's keys\n"
      "answer\n"
      "answer 20   # a short wait\n"
      "until Task1_2\n"
      "\n"
      "until Task1_2 7\n"
      "hold left Task1_6\n"
      "hold up+right Task1_7 400\n"
      "key zoomout\n"
      "key space+lookup+zoomin 64\n"
      "wait 10\n";
  LessonKeyScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, error)) << error;
  // A count left out of the text takes a default that depends on the action: kDefaultAnswerWait
  // for answer, kDefaultStepWait for until and hold, 1 for key.
  struct Expected {
    LessonKeyScript::Kind m_eKind;
    uint32_t m_uCount, m_uKeys;
    const char* m_pStep;
    uint32_t m_uLine;
  } expected[] = {
      {LessonKeyScript::kAnswer, LessonKeyScript::kDefaultAnswerWait, 0, "", 2},
      {LessonKeyScript::kAnswer, 20, 0, "", 3},
      {LessonKeyScript::kUntil, LessonKeyScript::kDefaultStepWait, 0, "Task1_2", 4},
      {LessonKeyScript::kUntil, 7, 0, "Task1_2", 6},
      {LessonKeyScript::kHold, LessonKeyScript::kDefaultStepWait, Bit("left"), "Task1_6", 7},
      {LessonKeyScript::kHold, 400, Bit("up") | Bit("right"), "Task1_7", 8},
      {LessonKeyScript::kKey, 1, Bit("zoomout"), "", 9},
      {LessonKeyScript::kKey, 64, Bit("space") | Bit("lookup") | Bit("zoomin"), "", 10},
      {LessonKeyScript::kWait, 10, 0, "", 11},
  };
  // This has to stop the test on a mismatch, because the loop indexes the parsed actions by the
  // table's size.
  ASSERT_EQ(script.GetActions().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const LessonKeyScript::Action& a = script.GetActions()[i];
    const Expected& e = expected[i];
    EXPECT_EQ(a.m_eKind, e.m_eKind);
    EXPECT_EQ(a.m_uCount, e.m_uCount);
    EXPECT_EQ(a.m_uKeys, e.m_uKeys);
    EXPECT_EQ(a.m_Step, e.m_pStep);
    EXPECT_EQ(a.m_uLine, e.m_uLine);
  }
}

TEST(LessonKeyScript, RefusesBadTextNamingTheLineAndKeepsNothing) {
  struct Case {
    std::string m_Text;
    const char* m_pError;
  };
  // The two-line cases start with a valid line, so they show that an action already read is
  // dropped when a later line fails. 9999999999 does not fit in 32 bits, whose largest value is
  // 4294967295.
  const Case cases[] = {
      {"", "no action"},
      {"# only a comment\n", "no action"},
      {"wait 3\nfire 4\n", "line 2: unknown action \"fire\""},
      {"wait 0\n", "line 1: \"wait\""},
      {"wait 100001\n", "line 1: \"wait\""},
      {"key\n", "line 1: \"key\""},
      {"key tab\n", "line 1: \"key\""},
      {"key up+\n", "line 1: \"key\""},
      {"key +up\n", "line 1: \"key\""},
      {"key up++down\n", "line 1: \"key\""},
      {"key up+up\n", "line 1: \"key\""},
      {"key up 0\n", "line 1: \"key\""},
      {"key up 3 4\n", "line 1: \"key\""},
      {"answer 0\n", "line 1: \"answer\""},
      {"answer 3 4\n", "line 1: \"answer\""},
      {"until\n", "line 1: \"until\""},
      {"until Task-1\n", "line 1: \"until\""},
      {"until Task1 0\n", "line 1: \"until\""},
      {"until " + std::string(65, 'A') + "\n", "line 1: \"until\""},
      {"hold left\n", "line 1: \"hold\""},
      {"hold tab Task1\n", "line 1: \"hold\""},
      {"hold left Task.1\n", "line 1: \"hold\""},
      {"hold left Task1 9999999999\n", "line 1: \"hold\""},
      {"wait 2\nhold left Task1 2 3\n", "line 2: \"hold\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Text);
    LessonKeyScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.m_Text, error));
    // Only a part of the message is matched, so its remaining wording can change freely.
    EXPECT_NE(std::string::npos, error.find(c.m_pError)) << error;
    EXPECT_TRUE(script.GetActions().empty());
  }
}

// The same script object is parsed twice, so the refused second text must also clear the actions
// the first one stored.
TEST(LessonKeyScript, HoldsToItsActionBound) {
  LessonKeyScript script;
  std::string error;
  std::string text;
  for (uint32_t i = 0; i < LessonKeyScript::kMaxActions; ++i) text += "answer\n";
  EXPECT_TRUE(script.Parse(text, error)) << error;
  EXPECT_EQ(LessonKeyScript::kMaxActions, script.GetActions().size());
  text += "answer\n";
  EXPECT_FALSE(script.Parse(text, error));
  // Each line holds one action, so the first action over the bound sits on line kMaxActions + 1.
  EXPECT_NE(std::string::npos, error.find("line " + std::to_string(LessonKeyScript::kMaxActions + 1))) << error;
  EXPECT_TRUE(script.GetActions().empty());
}

}  // namespace
