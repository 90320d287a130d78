// The background sound script's reader: records of the two shapes, tokens
// that touch, records cut short by the end of the text, and the refusals of
// text the script may not hold (with the line they name).
#include <gtest/gtest.h>
#include <string>

#include "backdrop/RevaruSoundScript.h"

namespace {

uint32_t Parse(RevaruSoundScript& script, const std::string& text, RevaruSoundScript::Status expected) {
  EXPECT_EQ(expected, script.Parse(text.data(), (uint32_t)text.size())) << text;
  return script.GetNumRecords();
}

TEST(RevaruSoundScriptTest, ReadsBothShapesAndTokensThatTouch) {
  RevaruSoundScript script;
  const std::string text =
      "SD SuddentDeath true 0 0.2 2.5 0.5 Centre\r\n"
      "HalfTime(StartRount,false)<1=2>3 4 5.5 6 7\n";
  ASSERT_EQ(2u, Parse(script, text, RevaruSoundScript::kStatus_Ok));
  const RevaruSoundScript::Record& node = script.GetRecord(0);
  EXPECT_TRUE(node.m_bNodeAnchored);
  EXPECT_EQ(1u, node.m_uLine);
  EXPECT_STREQ("SD", node.m_Tokens[0]);
  EXPECT_STREQ("Centre", node.m_Tokens[7]);
  const RevaruSoundScript::Record& point = script.GetRecord(1);
  EXPECT_FALSE(point.m_bNodeAnchored);
  EXPECT_EQ(2u, point.m_uLine);
  EXPECT_STREQ("StartRount", point.m_Tokens[1]);
  EXPECT_STREQ("5.5", point.m_Tokens[7]);
  EXPECT_STREQ("7", point.m_Tokens[9]);

  float start, fadeIn, hold, end;
  RevaruSoundScript::ReadTimes(node, start, fadeIn, hold, end);
  EXPECT_FLOAT_EQ(0.0f, start);
  EXPECT_FLOAT_EQ(0.2f, fadeIn);
  EXPECT_FLOAT_EQ(2.7f, hold);
  EXPECT_FLOAT_EQ(3.2f, end);
  // A number token with two points counts to the second.
  EXPECT_FLOAT_EQ(1.5f, RevaruSoundScript::ReadNumber("1.5.25"));
}

TEST(RevaruSoundScriptTest, ARecordNeedsACharacterAfterItsLastToken) {
  RevaruSoundScript script;
  const std::string record = "SD SuddentDeath true 0 0 0 0 Centre";
  struct Case {
    std::string text;
    uint32_t records;
  } cases[] = {
      {record, 0},
      {record + "\n", 1},
      {record + " ", 1},
      // A point-anchored record waiting for its last numbers at the end.
      {"A B c 1 2 3 4 5 6", 0},
      {"A B c 1 2 3 4 5 6 7\r\n", 1},
      {"", 0},
      {" \r\n\t ", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.records, Parse(script, c.text, RevaruSoundScript::kStatus_Ok)) << c.text;
}

TEST(RevaruSoundScriptTest, ARecordOfNeitherShapeIsSkipped) {
  RevaruSoundScript script;
  // The second token is a number: both shapes fail on it, and reading
  // starts again with the next token.
  ASSERT_EQ(1u, Parse(script, "SD 5\nSD SuddentDeath true 0 0 0 0 Centre\n", RevaruSoundScript::kStatus_Ok));
  EXPECT_EQ(1u, script.GetNumSkipped());
  EXPECT_EQ(2u, script.GetRecord(0).m_uLine);
}

TEST(RevaruSoundScriptTest, TextTheScriptMayNotHoldIsRefusedWithItsLine) {
  const std::string good = "SD SuddentDeath true 0 0 0 0 Centre\n";
  std::string many;
  for (int i = 0; i < 33; ++i) many += good;
  std::string enough;
  for (int i = 0; i < 32; ++i) enough += good;
  struct Case {
    std::string text;
    RevaruSoundScript::Status status;
    uint32_t line;
  } cases[] = {
      {good + "# a comment\n", RevaruSoundScript::kStatus_BadCharacter, 2},
      {good + good + "SD Sound .5 0 0 0 0 Centre\n", RevaruSoundScript::kStatus_BadCharacter, 3},
      {std::string("SD\x80 x\n"), RevaruSoundScript::kStatus_BadCharacter, 1},
      {"\n\n" + std::string(32, 'a') + " B c 1 2 3 4 d\n", RevaruSoundScript::kStatus_TokenTooLong, 3},
      {many, RevaruSoundScript::kStatus_TooManyRecords, 33},
  };
  for (const Case& c : cases) {
    RevaruSoundScript script;
    EXPECT_EQ(0u, Parse(script, c.text, c.status));
    EXPECT_EQ(c.line, script.GetErrorLine());
  }
  RevaruSoundScript script;
  EXPECT_EQ(32u, Parse(script, enough, RevaruSoundScript::kStatus_Ok));
  EXPECT_EQ(1u, Parse(script, std::string(31, 'a') + " B c 1 2 3 4 d\n", RevaruSoundScript::kStatus_Ok));
}

}  // namespace
