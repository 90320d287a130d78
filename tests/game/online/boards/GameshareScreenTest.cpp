// The game-share pages: paragraphs wrap at the last blank that keeps a line
// narrower than its width, a paragraph without such a blank stays on one
// line, lines lie 16 units apart and paragraphs 40 below the last line; the
// pages change every 455 updates and the third asks the game flow for the
// front end.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "online/GameshareScreen.h"

namespace boardtest {
namespace {

// Ten units per character.
float Tens(const std::string& s) { return 10.0f * float(s.size()); }

TEST(GameshareWrap, BreaksAtTheLastBlankThatFitsAndKeepsUnbreakableTextWhole) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"short line", 200.0f, {"short line"}},
      {"one two three four", 110.0f, {"one two", "three four"}},
      {"aaaa bbbb cccc dddd eeee", 100.0f, {"aaaa bbbb", "cccc dddd", "eeee"}},
      {"unbreakablewordthatiswide", 100.0f, {"unbreakablewordthatiswide"}},
      // Exactly the width is not narrower: the line breaks before it.
      {"abcd efghi", 100.0f, {"abcd", "efghi"}},
  };
  for (const Case& c : cases) EXPECT_EQ(GameshareScreen::Wrap(c.text, c.width, Tens), c.lines) << c.text;
}

class GameshareTest : public BoardsFixture {
 protected:
  ZymPtr<GameshareScreen> Make() {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_GameshareScreen);
    ZymPtr<GameshareScreen> p(pObject ? ZymFromPrimaryInterface<GameshareScreen>(pObject.Get()) : nullptr);
    EXPECT_NE(p, nullptr);
    return p;
  }
};

TEST_F(GameshareTest, ThreePagesOfFourHundredAndFiftyFiveUpdatesThenTheFrontEnd) {
  LoadTexts({{"FEText.GS.Line1", "one"},
             {"FEText.GS.Line2", "two"},
             {"FEText.GS.Line3", "three"},
             {"FEText.GS.Line7", "seven"},
             {"FEText.GS.Line8", "eight"},
             {"FEText.GS.Line9", "nine"}});
  ZymPtr<GameshareScreen> p = Make();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GameshareScreen::c_pTheInstance, p.Get());
  p->Initialize();
  EXPECT_EQ(p->GetPage(), 1u);
  // Short paragraphs: one line each, 40 apart from 240.
  std::vector<std::pair<std::string, float>> expected = {{"one", 240.0f}, {"two", 200.0f}, {"three", 160.0f}};
  EXPECT_EQ(p->GetLines(), expected);
  for (int i = 0; i < 454; ++i) p->LogicUpdate(0);
  EXPECT_EQ(p->GetPage(), 1u);
  p->LogicUpdate(0);
  EXPECT_EQ(p->GetPage(), 2u);
  for (int i = 0; i < 455; ++i) p->LogicUpdate(0);
  EXPECT_EQ(p->GetPage(), 3u);
  expected = {{"seven", 200.0f}, {"eight", 160.0f}, {"nine", 120.0f}};
  EXPECT_EQ(p->GetLines(), expected);
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
  for (int i = 0; i < 455; ++i) p->LogicUpdate(0);
  EXPECT_EQ(GameFlow::kRequest_Frontend, m_pFlow->m_nRequest);
  // Other page numbers only release the texts.
  p->DisplayScreen(4);
  EXPECT_EQ(p->GetTextCount(), 0u);
  EXPECT_TRUE(p->GetLines().empty());
}

}  // namespace
}  // namespace boardtest
