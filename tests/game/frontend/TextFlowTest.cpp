// The front end's text layouts: TextFlow and FirstLine (word wrapping, the
// line-break escape, cuts of long first words at character boundaries,
// widths equal to the maximum, the height limit, leading and trailing empty
// lines, words that fit nowhere, text that is not UTF-8) and MultiLineText
// (its own breaking rule, the separator, the 400-line limit and the
// credits-like roll).
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "frontend/MultiLineText.h"
#include "frontend/TextFlow.h"

namespace texttest {
namespace {

using Lines = std::vector<std::string>;

class TextFlowTest : public TextFixture {
 protected:
  static constexpr uint32_t kCapacity = 10;

  // Lays the text out at size 10 (10 units a character) into m_Lines.
  uint32_t Flow(const std::string& text, float width, float height = 0.0f, float size = 10.0f) {
    return TextFlow(XString(text.c_str()), m_Fitted, m_Rest, XVector2f{width, height}, XVector3{5.0f, 100.0f, 0.0f},
                    size, 22, kTextJustification_Left, true, m_Lines, kCapacity);
  }
  Lines Shown(uint32_t count) const {
    Lines lines;
    for (uint32_t i = 0; i < count; ++i) lines.push_back(texttest::Shown(m_Lines[i].Get()));
    return lines;
  }
  uint32_t HeldLines() const {
    uint32_t held = 0;
    for (const auto& p : m_Lines) held += p ? 1 : 0;
    return held;
  }

  // The instances go back to their pool before the resource manager goes.
  void TearDown() override {
    for (auto& p : m_Lines) p = nullptr;
    TextFixture::TearDown();
  }

  ZymPtr<XTextInstance> m_Lines[kCapacity];
  XString m_Fitted;
  XString m_Rest;
};

struct FlowCase {
  const char* m_pName;
  std::string m_Text;
  float m_fWidth;
  float m_fHeight;
  float m_fSize;
  Lines m_Lines;
  std::string m_Rest;
};

TEST_F(TextFlowTest, LaysTextOutByTheBreakingRule) {
  const std::string middle3 = std::string(kMiddleUTF8) + kMiddleUTF8 + kMiddleUTF8;
  const std::string e = "\xC3\xA9";
  std::string e12;
  for (int i = 0; i < 12; ++i) e12 += e;
  const std::vector<FlowCase> cases = {
      {"words wrap", "one two three four", 110, 0, 10, {"one two", "three four"}, ""},
      {"a leading escape is dropped", "\\nabc def", 200, 0, 10, {"abc def"}, ""},
      {"several leading escapes", "\\n\\n\\nabc", 200, 0, 10, {"abc"}, ""},
      {"an escape breaks the line", "abc\\ndef", 200, 0, 10, {"abc", "def"}, ""},
      {"a space before an escape gives an empty line", "abc \\ndef", 200, 0, 10, {"abc", "", "def"}, ""},
      {"a width equal to the maximum does not fit", "abc def", 70, 0, 10, {"abc", "def"}, ""},
      {"just under the maximum fits", "abc def", 70.5f, 0, 10, {"abc def"}, ""},
      {"height 100 at size 20 holds 4 lines", "a b c d e f", 30, 100, 20, {"a", "b", "c", "d"}, "e f"},
      {"a 12-character word is cut at a character boundary, no hyphen",
       middle3 + "abcdefghi",
       75,
       0,
       10,
       {middle3, "ab", "cdefghi"},
       ""},
      {"a word of 12 two-byte characters", e12, 75, 0, 10, {e + e + e + e + e, e + e + e + e + e + e + e}, ""},
      {"trailing escapes leave no empty lines", "abc\\n\\n\\n", 200, 0, 10, {"abc"}, ""},
      {"a backslash without n belongs to its word", "a\\b cd", 200, 0, 10, {"a\\b cd"}, ""},
      {"the line capacity ends the layout", "a b c d e f g h i j k l", 15, 0, 10,
       Lines{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "k l"},
      {"bytes that are not UTF-8 are left out",
       "ab\xFF"
       "cd \xC3(ef\xE4\xB8",
       200,
       0,
       10,
       {"abcd (ef"},
       ""},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const uint32_t count = Flow(c.m_Text, c.m_fWidth, c.m_fHeight, c.m_fSize);
    EXPECT_EQ(c.m_Lines, Shown(count));
    EXPECT_EQ(c.m_Rest, m_Rest.c_str());
    EXPECT_EQ(count, HeldLines()) << "the instances beyond the result are released";
    // Nothing is lost: the fitted text and the rest make the converted text.
    EXPECT_EQ(std::string(ConvertibleUTF8(c.m_Text.c_str()).c_str()), std::string(m_Fitted.c_str()) + m_Rest.c_str());
  }
}

TEST_F(TextFlowTest, AnEmptyTextLaysNoLineAndReleasesEveryInstance) {
  ASSERT_EQ(2u, Flow("abc\\ndef", 200));
  EXPECT_EQ(0u, Flow("", 200));
  EXPECT_EQ(0u, HeldLines());
  EXPECT_STREQ("", m_Fitted.c_str());
  EXPECT_STREQ("", m_Rest.c_str());
}

TEST_F(TextFlowTest, AFirstLineThatTakesNoWordEndsTheLayout) {
  // A short word wider than the width, and a width narrower than one
  // character: both would restart line 0 at the same place for ever.
  const std::vector<std::pair<std::string, float>> cases = {{"abc def", 20}, {"abcdefghijkl", 5}, {"a", 0}, {"a", -1}};
  for (const auto& [text, width] : cases) {
    SCOPED_TRACE(text + " in " + std::to_string(width));
    EXPECT_EQ(0u, Flow(text, width));
    EXPECT_STREQ("", m_Fitted.c_str());
    EXPECT_EQ(text, m_Rest.c_str());
    EXPECT_EQ(0u, HeldLines());
  }
}

TEST_F(TextFlowTest, LinesArePlacedDownwardBySizeJustifiedAndShownAsAsked) {
  ASSERT_EQ(3u, Flow("aa bb cc", 25, 0, 10));
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    XTextInstance* pLine = m_Lines[i].Get();
    EXPECT_EQ(5.0f, pLine->GetPosition().x);
    EXPECT_EQ(100.0f - 10.0f * (float)i, pLine->GetPosition().y);
    EXPECT_EQ(10.0f, pLine->GetScale().x);
    EXPECT_EQ(kTextJustification_Left, pLine->GetJustification());
    EXPECT_TRUE(pLine->GetVisibility());
    EXPECT_EQ(20.0f, pLine->GetWidth());
  }
  XString fitted, rest;
  ASSERT_EQ(1u, TextFlow(XString("aa"), fitted, rest, XVector2f{100, 0}, XVector3{0, 0, 0}, 10, 22,
                         kTextJustification_Centre, false, m_Lines, kCapacity));
  EXPECT_FALSE(m_Lines[0]->GetVisibility());
  EXPECT_EQ(1u, HeldLines());
}

TEST_F(TextFlowTest, FirstLineSplitsOffWhatFitsTheWidth) {
  struct Case {
    std::string m_Text;
    float m_fWidth;
    std::string m_First;
    std::string m_Rest;
  };
  const std::vector<Case> cases = {
      {"hello world foo", 120, "hello world", "foo"},
      {"hello world", 110, "hello", "world"},
      {"abc\\ndef", 200, "abc", "def"},
      {"abc \\ndef", 200, "abc", "\\ndef"},
      // A first word of at most 6 bytes wider than the width.
      {"abc def", 20, "", "abc def"},
      {"", 100, "", ""},
      {"abcdefghijkl", 75, "ab", "cdefghijkl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Text);
    XString first, rest;
    FirstLine(XString(c.m_Text.c_str()), first, rest, XVector2f{c.m_fWidth, 0}, 10);
    EXPECT_EQ(c.m_First, first.c_str());
    EXPECT_EQ(c.m_Rest, rest.c_str());
  }
}

// ---- MultiLineText ----------------------------------------------------------

class MultiLineTextTest : public TextFixture {
 protected:
  // Lines 10 high, 2 apart, from (0, 100), an area of 2 lines.
  void Start(bool bLoop = false, float area = 20.0f) {
    m_Text->Initialise(10.0f, 2.0f, XVector2f{0.0f, 100.0f}, 22, true, area, kTextJustification_Centre, bLoop);
  }
  Lines Shown() const {
    Lines lines;
    for (uint32_t i = 0; i < m_Text->GetLineCount(); ++i) lines.push_back(texttest::Shown(m_Text->GetLine(i)));
    return lines;
  }

  void TearDown() override {
    m_Text.reset();
    TextFixture::TearDown();
  }

  std::unique_ptr<MultiLineText> m_Text = std::make_unique<MultiLineText>();
};

TEST_F(MultiLineTextTest, BreaksAfterSpacesCommasAndFullStopsAndAtEscapes) {
  struct Case {
    std::string m_Text;
    float m_fWidth;
    Lines m_Lines;
  };
  const std::vector<Case> cases = {
      {"one two three", 80, {"one two ", "three"}},
      {"one,two.three", 80, {"one,two.", "three"}},
      {"ab\\ncd", 200, {"ab", "cd"}},
      {"ab\\n\\ncd", 200, {"ab", "", "cd"}},
      // A segment wider than the width alone: as many characters as fit.
      {"abcdefghij", 45, {"abcd", "efgh", "ij"}},
      {std::string("a") + kMiddleUTF8 + kMiddleUTF8 + "bcd", 35, {std::string("a") + kMiddleUTF8 + kMiddleUTF8, "bcd"}},
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_Text);
    Start(false, 1000.0f);
    m_Text->SetText(c.m_Text.c_str(), c.m_fWidth, 0.0f, false);
    EXPECT_EQ(c.m_Lines, Shown());
  }
}

TEST_F(MultiLineTextTest, ATextThatDoesNotFitGetsTheSeparatorLines) {
  Start();
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
  EXPECT_EQ((Lines{"aaa ", "bbb ", "ccc", "", "~~~~~~~~~~"}), Shown());
  // The first two show in the area; the rest wait below it, hidden.
  for (uint32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i < 2, m_Text->GetLine(i)->GetVisibility());
    EXPECT_EQ(100.0f - 12.0f * (float)i, m_Text->GetLinePosition(i).y);
  }
  // Without the flag, or when everything fits, no separator.
  Start();
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, false);
  EXPECT_EQ(3u, m_Text->GetLineCount());
  Start(false, 40.0f);
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
  EXPECT_EQ(3u, m_Text->GetLineCount());
  // A shorter text empties and hides the lines it no longer uses.
  Start();
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
  m_Text->SetText("aaa", 50.0f, 0.0f, true);
  EXPECT_EQ(1u, m_Text->GetLineCount());
  EXPECT_EQ("", texttest::Shown(m_Text->GetLine(4)));
  EXPECT_FALSE(m_Text->GetLine(4)->GetVisibility());
  EXPECT_EQ(0.0f, m_Text->GetLinePosition(MultiLineText::kMaxLines).y);
}

TEST_F(MultiLineTextTest, TheLayoutStopsAt400LinesSeparatorsIncluded) {
  std::string text;
  for (int i = 0; i < 450; ++i) text += "ab ";
  for (bool bSeparator : {false, true}) {
    SCOPED_TRACE(bSeparator);
    Start();
    m_Text->SetText(text.c_str(), 35.0f, 0.0f, bSeparator);
    ASSERT_EQ(MultiLineText::kMaxLines, m_Text->GetLineCount());
    EXPECT_EQ(MultiLineText::kMaxLines, m_Text->GetCreatedCount());
    EXPECT_EQ(bSeparator ? "~~~~~~~~~~" : "ab ", texttest::Shown(m_Text->GetLine(399)));
    EXPECT_EQ(bSeparator ? "" : "ab ", texttest::Shown(m_Text->GetLine(398)));
    EXPECT_EQ("ab ", texttest::Shown(m_Text->GetLine(397)));
  }
}

TEST_F(MultiLineTextTest, ASegmentOfWhichNoCharacterFitsEndsTheLayout) {
  Start();
  m_Text->SetText("abc def", 5.0f, 0.0f, true);
  EXPECT_EQ(0u, m_Text->GetLineCount());
  m_Text->SetText("ab abcdef", 25.0f, 0.0f, false);
  EXPECT_EQ((Lines{"ab", " ", "ab", "cd", "ef"}), Shown());
}

TEST_F(MultiLineTextTest, RollingWaits201UpdatesThenMovesEveryLineUp) {
  Start();
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
  std::vector<float> before;
  for (uint32_t i = 0; i < 5; ++i) before.push_back(m_Text->GetLinePosition(i).y);
  for (int k = 0; k < 201; ++k) m_Text->Update();
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(before[i], m_Text->GetLinePosition(i).y) << i;
  m_Text->Update();
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(before[i] + 0.125f, m_Text->GetLinePosition(i).y) << i;
  // A text that fits does not roll.
  Start(false, 100.0f);
  m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
  for (int k = 0; k < 300; ++k) m_Text->Update();
  EXPECT_EQ(100.0f, m_Text->GetLinePosition(0).y);
}

TEST_F(MultiLineTextTest, LinesLeaveAtTheTopAndComeBackFromBelowShownOnlyWhenLooping) {
  for (bool bLoop : {false, true}) {
    SCOPED_TRACE(bLoop);
    Start(bLoop);
    m_Text->SetText("aaa bbb ccc", 50.0f, 0.0f, true);
    XTextInstance* pFirst = m_Text->GetLine(0);
    // Line 0 rises above the top, shrinking, until half a step above it,
    // where it is hidden and moved below the other lines.
    int k = 0;
    while (m_Text->GetLinePosition(0).y <= 100.0f && k < 1000) m_Text->Update(), ++k;
    m_Text->Update();
    EXPECT_LT(pFirst->GetScale().y, 10.0f);
    while (m_Text->GetLinePosition(0).y > 50.0f && k < 2000) m_Text->Update(), ++k;
    EXPECT_FALSE(pFirst->GetVisibility());
    EXPECT_NEAR(100.0f + 6.0f - 6.0f * 12.0f, m_Text->GetLinePosition(0).y, 0.2f);
    // Back in the area: it comes back; without loop it stays hidden.
    while (m_Text->GetLinePosition(0).y <= 100.0f - 2 * 12.0f + 0.5f && k < 3000) m_Text->Update(), ++k;
    EXPECT_TRUE(m_Text->HasComeBack());
    EXPECT_EQ(bLoop, pFirst->GetVisibility());
  }
}

}  // namespace
}  // namespace texttest
