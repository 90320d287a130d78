// Steam ids in lines, voice messages and the lobby's "Starter": each form
// reads back only as it is written (checked against the C library's own
// writing), and no text in another form is an id.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "steamservice/SteamIdText.h"

TEST(SteamIdText, AnIdReadsBackOnlyInTheFormItIsWrittenIn) {
  for (uint64_t id : {1ull, 0xaull, 0x110000100000001ull, 0x0110000100000002ull, 0xfedcba9876543210ull, ~0ull}) {
    char text[SteamIdText::kMaxText];
    const size_t n = SteamIdText::Format(id, text);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%" PRIx64, id);
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(n, std::strlen(expected));
    uint64_t got = 0;
    ASSERT_TRUE(SteamIdText::ParseAll(text, &got)) << text;
    EXPECT_EQ(got, id);
    // Within a line: the digits, then whatever follows.
    const std::string line = std::string(text) + ":rest";
    size_t used = 0;
    ASSERT_TRUE(SteamIdText::Parse(line.c_str(), line.size(), &got, &used));
    EXPECT_EQ(used, n);

    char starter[SteamIdText::kStarterText + 1];
    SteamIdText::FormatStarter(id, starter);
    std::snprintf(expected, sizeof expected, "0x%.8X%.8X", (unsigned)(id >> 32), (unsigned)(id & 0xFFFFFFFFu));
    EXPECT_STREQ(starter, expected);
    got = 0;
    ASSERT_TRUE(SteamIdText::ParseStarter(starter, &got));
    EXPECT_EQ(got, id);
  }
  for (const char* pText : {"", "0", "0110000100000001", "110000100000001A", "ABC", "+abc", "-abc", " abc", "abc ",
                            "0xabc", "abc:", "11111111111111111", "g"}) {
    uint64_t got = 7;
    EXPECT_FALSE(SteamIdText::ParseAll(pText, &got)) << pText;
    EXPECT_EQ(got, 7u) << pText;
  }
  for (const char* pText : {"", "0x", "0x0110000100000001 ", "0x0110000100000001a", "0x110000100000001",
                            "0X0110000100000001", "0x011000010000000g", "0x011000010000000a", "110000100000001"}) {
    uint64_t got = 7;
    EXPECT_FALSE(SteamIdText::ParseStarter(pText, &got)) << pText;
    EXPECT_EQ(got, 7u) << pText;
  }
  uint64_t got = 7;
  EXPECT_FALSE(SteamIdText::ParseStarter(nullptr, &got));
}
