// The numbers of the lobby's data and chat lines as text: a number is taken
// only as "%d" writes it (checked against the C library's own writing of
// every value tried), a setting also with its own label, and nothing else.
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "steamservice/LobbyValueText.h"
#include "steamservice/NetSteam.h"

namespace {

using LVT = LobbyValueText;

std::string Printed(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", (int)value);
  return text;
}

}  // namespace

TEST(LobbyValueText, ANumberIsReadOnlyAsPrintfWritesIt) {
  // Every value written by the C library reads back as itself.
  const int32_t values[] = {INT32_MIN, INT32_MIN + 1, -236223201,    -10,      -1, 0, 1, 9, 10,
                            99,        236223201,     INT32_MAX - 1, INT32_MAX};
  for (int32_t v : values) {
    int32_t got = 12345;
    ASSERT_TRUE(LVT::ReadNumber(Printed(v).c_str(), &got)) << v;
    EXPECT_EQ(got, v);
  }
  // And nothing else does; the output is left alone.
  for (const char* pText :
       {"",           "5x",          " 5",  "5 ",           "+5", "05",  "00",         "-0",
        "-05",        "0x5",         "5.0", "1e2",          "-",  "--5", "2147483648", "-2147483649",
        "4294967301", "99999999999", "5\t", "\xef\xbc\x95", "5:"}) {
    int32_t got = 12345;
    EXPECT_FALSE(LVT::ReadNumber(pText, &got)) << pText;
    EXPECT_EQ(got, 12345) << pText;
  }
  int32_t got = 0;
  EXPECT_FALSE(LVT::ReadNumber(nullptr, &got));
  // The leading reader stops after the number and says where.
  const char* pEnd = nullptr;
  ASSERT_TRUE(LVT::ReadLeadingNumber("42:abc", &got, &pEnd));
  EXPECT_EQ(got, 42);
  EXPECT_STREQ(pEnd, ":abc");
  EXPECT_FALSE(LVT::ReadLeadingNumber("042:abc", &got, &pEnd));
}

TEST(LobbyValueText, ASettingIsReadAloneOrWithItsOwnLabel) {
  struct Setting {
    LVT::eSetting m_setting;
    int32_t m_last;  // the last value with a label of its own
  };
  for (const Setting& s : {Setting{LVT::kSetting_SchemeMode, 9}, Setting{LVT::kSetting_GameMode, 4},
                           Setting{LVT::kSetting_GameStyle, 1}}) {
    for (int32_t v = -2; v <= s.m_last + 2; ++v) {
      char text[48];
      LVT::FormatLabelled(s.m_setting, v, text, sizeof text);
      EXPECT_EQ(std::string(text), Printed(v) + " " + LVT::Label(s.m_setting, v));
      int32_t got = 12345;
      ASSERT_TRUE(LVT::ReadSetting(s.m_setting, text, &got)) << text;
      EXPECT_EQ(got, v);
      ASSERT_TRUE(LVT::ReadSetting(s.m_setting, Printed(v).c_str(), &got));
      EXPECT_EQ(got, v);
      // Another value's label does not belong to this one.
      const std::string other = Printed(v) + " " + LVT::Label(s.m_setting, v == 1 ? 2 : 1);
      if (other != text) {
        got = 12345;
        EXPECT_FALSE(LVT::ReadSetting(s.m_setting, other.c_str(), &got)) << other;
        EXPECT_EQ(got, 12345);
      }
    }
  }
  struct Case {
    LVT::eSetting m_setting;
    const char* m_pText;
    bool m_bRead;
    int32_t m_value;
  };
  const Case cases[] = {
      {LVT::kSetting_SchemeMode, "3 Pro", true, 3},
      {LVT::kSetting_SchemeMode, "10 Unknown", true, 10},
      {LVT::kSetting_GameStyle, "1 JustforFun", true, 1},
      {LVT::kSetting_GameStyle, "2 Unknown", true, 2},
      {LVT::kSetting_SchemeMode, "3 pro", false, 0},
      {LVT::kSetting_SchemeMode, "3  Pro", false, 0},
      {LVT::kSetting_SchemeMode, "3 Pro ", false, 0},
      {LVT::kSetting_SchemeMode, "3 ", false, 0},
      {LVT::kSetting_SchemeMode, "3x", false, 0},
      {LVT::kSetting_SchemeMode, "03 Pro", false, 0},
      {LVT::kSetting_SchemeMode, "+3 Pro", false, 0},
      {LVT::kSetting_SchemeMode, "Pro", false, 0},
      {LVT::kSetting_GameStyle, "1 JustForFun", false, 0},
      {LVT::kSetting_GameMode, "2 Racingx", false, 0},
      // A number published alone takes no label.
      {LVT::kSetting_Number, "4", true, 4},
      {LVT::kSetting_Number, "4 Unknown", false, 0},
  };
  for (const Case& c : cases) {
    int32_t got = 12345;
    EXPECT_EQ(LVT::ReadSetting(c.m_setting, c.m_pText, &got), c.m_bRead) << c.m_pText;
    EXPECT_EQ(got, c.m_bRead ? c.m_value : 12345) << c.m_pText;
  }
}
