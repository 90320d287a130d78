// The characters a font holds, gathered from texts: every printable
// Latin-1 character, and each 16-bit character of the texts once, controls
// left out; malformed UTF-8 and characters beyond 16 bits are refused
// with the byte at fault and take nothing.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "FontCharacters.h"

namespace {

std::vector<uint16_t> Latin1Printable() {
  std::vector<uint16_t> codes;
  for (uint16_t c = 0x20; c < 0x7F; ++c) codes.push_back(c);
  for (uint16_t c = 0xA0; c < 0x100; ++c) codes.push_back(c);
  return codes;
}

TEST(FontCharacters, GathersEachCharacterOnceAfterThePrintableLatin1) {
  FontCharacters characters;
  EXPECT_EQ(Latin1Printable(), characters.Get());
  std::string error;
  // "Café", a tab, a newline, DEL, U+0085 (a control), "€" and "あ" twice.
  ASSERT_TRUE(characters.Add("Caf\xC3\xA9\t\n\x7F\xC2\x85 \xE2\x82\xAC\xE3\x81\x82\xE3\x81\x82", &error)) << error;
  std::vector<uint16_t> expected = Latin1Printable();
  expected.insert(expected.end(), {0x20AC, 0x3042});
  EXPECT_EQ(expected, characters.Get());
  // Written out, the set reads back as itself.
  FontCharacters again;
  ASSERT_TRUE(again.Add(characters.ToText(), &error)) << error;
  EXPECT_EQ(expected, again.Get());
  EXPECT_EQ(std::string(" !\"#"), characters.ToText().substr(0, 4));
}

TEST(FontCharacters, RefusesWhatIsNoSixteenBitTextAndTakesNothingFromIt) {
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {"ok \xF0\x9F\x98\x80", "byte 5: not a character"},  // beyond 16 bits
      {"\x80", "byte 2: not a character"},                 // a stray continuation
      {"\xC0\xAF", "byte 2: not a character"},             // overlong two bytes
      {"\xE0\x80\xAF", "byte 2: a malformed character"},   // overlong three bytes
      {"\xED\xA0\x80", "byte 2: a malformed character"},   // a surrogate half
      {"ab\xC3", "byte 4: a character cut short"},
      {"\xE2\x82x", "byte 2: a malformed character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    FontCharacters characters;
    std::string error;
    // A good character first: nothing of the text is taken.
    EXPECT_FALSE(characters.Add("\xC3\xA9" + c.text, &error));
    EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    EXPECT_EQ(Latin1Printable(), characters.Get());
  }
}

}  // namespace
