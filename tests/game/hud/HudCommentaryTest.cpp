// The commentary banner: its queue of four, the category lines drawn from
// the logic stream, text keys and literal texts, the creature placeholders,
// the slide timing step by step, flushes, and its text and tweaks.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ElementsTestSupport.h"
#include "Xrm/XTextInstance.h"
#include "core/ParserMan.h"
#include "creatures/Plob.h"
#include "creatures/PlobMan.h"
#include "hud/HudCommentary.h"
#include "hud/HudMan2.h"
#include "hud/HudService.h"

using namespace elementstest;

namespace {

class HudCommentaryTest : public ElementsFixture {
 protected:
  void SetUp() override {
    ElementsFixture::SetUp();
    vistest::Logged([&] { m_Banner.Initialize(); });
  }
  void TearDown() override {
    m_Banner.CleanUp();
    ElementsFixture::TearDown();
  }
  // The waiting messages, oldest first.
  std::vector<std::string> Queue() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < m_Banner.GetQueueCount(); ++i) out.push_back(m_Banner.GetQueued(i).c_str());
    return out;
  }
  // One manager step with the commentary component on (or off).
  void Step(bool bOn = true) {
    if (bOn)
      m_Banner.Show(BaseHud::kTransition_Animated);
    else
      m_Banner.Hide(BaseHud::kTransition_Animated);
    m_Banner.LogicUpdate();
  }
  // The positions after each of n steps.
  std::vector<int> Positions(int n, bool bOn = true) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      Step(bOn);
      out.push_back(m_Banner.GetPosition());
    }
    return out;
  }

  HudCommentary m_Banner;
};

TEST_F(HudCommentaryTest, TheQueueKeepsFourMessagesAndAFifthDropsTheOldestWaiting) {
  for (const char* p : {"one", "two", "three", "four"}) m_Banner.QueuePush(XString(p));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"one", "two", "three", "four"}));
  m_Banner.QueuePush(XString("five"));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"two", "three", "four", "five"}));
  m_Banner.QueuePush(XString("six"));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"three", "four", "five", "six"}));

  // The oldest goes up first and leaves the queue as it starts to slide in;
  // a push then has room again without dropping anything.
  Step();
  EXPECT_STREQ(m_Banner.GetCurrentText().c_str(), "three");
  m_Banner.QueuePush(XString("seven"));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"four", "five", "six", "seven"}));
}

TEST_F(HudCommentaryTest, CategoryLinesAreDrawnFromTheLogicStreamOncePerMessage) {
  struct Case {
    uint32_t category;
    uint32_t word;  // the logic stream's next word
    const char* key;
  } cases[] = {
      {0, 0x00000000, "Com.LandDeath.1"},
      // The top byte of a word does not count.
      {0, 0xFF000000, "Com.LandDeath.1"},
      // A half of 20 lines: index 10, line 11.
      {1, 0x00800000, "Com.TeamDeath.11"},
      // The largest fraction stays within the lines.
      {3, 0x00FFFFFE, "Com.WaterDeath.19"},
      {21, 0x00FFFFFE, "Com.TeamWin.11"},
      // A quarter of 16 would be 4 exactly; 0x3FFFFF is just under it.
      {16, 0x003FFFFF, "Com.WeaponsCrateDrop.1"},
      {16, 0x00400000, "Com.WeaponsCrateDrop.2"},
      // Seven eighths of 7 lines: index 6, the last line.
      {14, 0x00E00000, "Com.3MinsLeft.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    m_Banner.Flush(true);
    SetNextLogicWord(c.word);
    const XRandom::State_t before = XApp::SSRGetLogicalState();
    m_Banner.Show(c.category, false, false);
    EXPECT_EQ(DrawsBetween(before, XApp::SSRGetLogicalState()), 1);
    // Keys without an entry come back as the key and are shown as such.
    EXPECT_EQ(Queue(), (std::vector<std::string>{c.key}));
  }
}

TEST_F(HudCommentaryTest, ASeededStreamPicksTheSameLineEveryTime) {
  // Two runs from one seed give the same lines; another seed, other lines.
  auto lines = [&](uint32_t seed) {
    XApp::SSRCreateLogicalState(seed);
    m_Banner.Flush(true);
    for (uint32_t category = 0; category < 4; ++category) m_Banner.Show(category, false, false);
    return Queue();
  };
  const std::vector<std::string> a = lines(12345);
  EXPECT_EQ(a, lines(12345));
  EXPECT_NE(a, lines(54321));
  ASSERT_EQ(a.size(), 4u);
  const char* prefixes[] = {"Com.LandDeath.", "Com.TeamDeath.", "Com.GameDrawn.", "Com.WaterDeath."};
  const int counts[] = {17, 20, 6, 19};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(a[i].rfind(prefixes[i], 0), 0u) << a[i];
    const int line = std::stoi(a[i].substr(std::string(prefixes[i]).size()));
    EXPECT_GE(line, 1);
    EXPECT_LE(line, counts[i]);
  }
}

TEST_F(HudCommentaryTest, AnEmptyLineIsDroppedWithoutFlushingAndAnUnknownCategoryDrawsNothing) {
  m_Texts.m_Texts["Com.GameDrawn.1"] = "";
  m_Banner.QueuePush(XString("waiting"));
  SetNextLogicWord(0);
  m_Banner.Show(2, true, true);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"waiting"}));
  EXPECT_TRUE(m_Banner.IsShown()) << "no flush hid the banner";

  const XRandom::State_t before = XApp::SSRGetLogicalState();
  vistest::Logged([&] { m_Banner.Show(22u, true, false); });
  EXPECT_EQ(DrawsBetween(before, XApp::SSRGetLogicalState()), 0);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"waiting"}));
}

TEST_F(HudCommentaryTest, TextsAreLookedUpAndShownAsTheyAreWhenNoKey) {
  m_Texts.m_Texts["Com.Club.Driver"] = "Driver!";
  m_Texts.m_Texts["Com.Blank"] = "";
  m_Banner.Show(XString("Com.Club.Driver"), false, false);
  m_Banner.Show(XString("Nice shot, 100%"), false, false);
  m_Banner.Show(XString("Com.Blank"), false, false);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"Driver!", "Nice shot, 100%", "Com.Blank"}));
  // With flush the queue goes first.
  m_Banner.Show(XString("Com.Club.Driver"), true, false);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"Driver!"}));
}

TEST_F(HudCommentaryTest, PlaceholdersTakeTheCurrentCreaturesNameAndTeamName) {
  struct Case {
    const char* text;
    const char* withCreature;
  } cases[] = {
      {"%PlobName% drowns", "Bob drowns"},   {"%PlobName% and %PlobName%", "Bob and Bob"},
      {"%TeamName%'s %PlobName%", "'s Bob"}, {"PlobName 50% %PlobName", "PlobName 50% %PlobName"},
      {"%plobname%", "%plobname%"},
  };
  // No creature manager: the placeholders stay.
  for (const Case& c : cases) {
    m_Banner.Flush(true);
    m_Banner.QueuePush(XString(c.text));
    EXPECT_EQ(Queue(), (std::vector<std::string>{c.text}));
  }
  MakePlobs({"Bob", "%PlobName%"});
  for (const Case& c : cases) {
    m_Banner.Flush(true);
    m_Banner.QueuePush(XString(c.text));
    EXPECT_EQ(Queue(), (std::vector<std::string>{c.withCreature}));
  }
  // A name holding the placeholder is put in once, not searched again.
  vistest::Logged([&] { m_pPlobs->SetCurrentPlob(1); });
  m_Banner.Flush(true);
  m_Banner.QueuePush(XString("[%PlobName%]"));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"[%PlobName%]"}));
  // A result longer than a string may hold leaves the text as it was.
  m_pPlobs->GetPlob(0)->m_sPlobName.Set(std::string(1000, 'x').c_str());
  vistest::Logged([&] { m_pPlobs->SetCurrentPlob(0); });
  std::string many;
  for (int i = 0; i < 70; ++i) many += "%PlobName%";
  m_Banner.Flush(true);
  vistest::Logged([&] { m_Banner.QueuePush(XString(many.c_str())); });
  EXPECT_EQ(Queue(), (std::vector<std::string>{many}));
  m_pPlobs->GetPlob(0)->m_sPlobName.Set("Bob");
  // Looked-up texts get the name as well.
  m_Banner.Flush(true);
  m_Texts.m_Texts["Com.Poisoned"] = "%PlobName% is poisoned";
  vistest::Logged([&] { m_pPlobs->SetCurrentPlob(0); });
  m_Banner.Show(XString("Com.Poisoned"), false, false);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"Bob is poisoned"}));
}

TEST_F(HudCommentaryTest, MessagesSlideInStayForTheCountdownAndSlideOut) {
  m_Banner.m_uSlideFrames = 4;
  m_Banner.m_uDelayFrames = 3;
  m_Banner.QueuePush(XString("first"));
  m_Banner.QueuePush(XString("second"));
  // The first message after Initialize meets the countdown at 1: fully out
  // for one step. The second meets it at 0: reloaded, out for 3 + 1 steps.
  // Each comes up in the step in which the banner is back at 0.
  const std::vector<int> expected = {1, 2, 3, 4, 3, 2, 1, 0,           // first
                                     1, 2, 3, 4, 4, 4, 4, 3, 2, 1, 0,  // second
                                     0, 0};
  EXPECT_EQ(Positions((int)expected.size()), expected);
  EXPECT_EQ(m_Banner.GetQueueCount(), 0u);

  // With no delay, a message meeting the countdown at 0 stays until hidden.
  m_Banner.m_uDelayFrames = 0;
  m_Banner.QueuePush(XString("third"));
  EXPECT_EQ(Positions(10), (std::vector<int>{1, 2, 3, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(Positions(3, false), (std::vector<int>{3, 2, 1}));
  // Shown again before it is in, it goes on sliding in: a message hidden
  // before its time is over is not shown again, and the next one comes.
  m_Banner.QueuePush(XString("fourth"));
  EXPECT_EQ(Positions(3), (std::vector<int>{0, 1, 2}));
  EXPECT_STREQ(m_Banner.GetCurrentText().c_str(), "fourth");
}

TEST_F(HudCommentaryTest, TheQueueWaitsWhileTheComponentIsOff) {
  m_Banner.m_uSlideFrames = 2;
  m_Banner.QueuePush(XString("held"));
  EXPECT_EQ(Positions(3, false), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(Queue(), (std::vector<std::string>{"held"}));
  EXPECT_EQ(Positions(1), (std::vector<int>{1}));
  EXPECT_STREQ(m_Banner.GetCurrentText().c_str(), "held");
}

TEST_F(HudCommentaryTest, AFlushWithInstantShowsTheNewMessageFullyAtTheNextStep) {
  m_Banner.m_uSlideFrames = 10;
  m_Banner.m_uDelayFrames = 5;
  m_Banner.QueuePush(XString("old"));
  m_Banner.QueuePush(XString("older"));
  Positions(4);
  m_Banner.Show(XString("news"), true, true);
  EXPECT_EQ(m_Banner.GetPosition(), 0) << "hidden at once";
  EXPECT_EQ(m_Banner.GetCountdown(), 5u);
  EXPECT_EQ(Queue(), (std::vector<std::string>{"news"}));
  Step();
  EXPECT_EQ(m_Banner.GetPosition(), 10);
  EXPECT_STREQ(m_Banner.GetCurrentText().c_str(), "news");
  // The reloaded countdown: out for 5 steps in all, then sliding out.
  EXPECT_EQ(Positions(5), (std::vector<int>{10, 10, 10, 10, 9}));

  // Without instant the banner slides out and the next comes up sliding.
  m_Banner.Show(XString("later"), true, false);
  EXPECT_FALSE(m_Banner.IsShown());
  EXPECT_EQ(Positions(3, true), (std::vector<int>{8, 7, 6}));
}

TEST_F(HudCommentaryTest, ImmediateShowAndHideJumpToTheEnds) {
  m_Banner.m_uSlideFrames = 6;
  m_Banner.Show(BaseHud::kTransition_Immediate);
  EXPECT_EQ(m_Banner.GetPosition(), 6);
  EXPECT_EQ(m_Banner.GetTarget(), 6);
  m_Banner.Hide(BaseHud::kTransition_Immediate);
  EXPECT_EQ(m_Banner.GetPosition(), 0);
  EXPECT_FALSE(m_Banner.IsShown());
  // Animated: only the flag; repeated calls change nothing more.
  m_Banner.Show(BaseHud::kTransition_Animated);
  m_Banner.Show(BaseHud::kTransition_Animated);
  EXPECT_EQ(m_Banner.GetPosition(), 0);
  EXPECT_TRUE(m_Banner.IsShown());
}

TEST_F(HudCommentaryTest, IsShowingOnceMoreThanATenthIsOut) {
  m_Banner.m_uSlideFrames = 100;
  m_Banner.m_uDelayFrames = 1000;
  m_Banner.QueuePush(XString("x"));
  Positions(10);
  EXPECT_EQ(m_Banner.GetPosition(), 10);
  EXPECT_FALSE(m_Banner.IsShowing());
  Step();
  EXPECT_EQ(m_Banner.GetPosition(), 11);
  EXPECT_TRUE(m_Banner.IsShowing());
}

TEST_F(HudCommentaryTest, TheTextEasesFromTheHidePositionToTheShowPosition) {
  LoadFont();
  vistest::Logged([&] { m_Banner.Initialize(); });
  ASSERT_NE(m_Banner.GetText(), nullptr);
  auto* pText = static_cast<XTextInstance*>(m_Banner.GetText());
  EXPECT_FALSE(pText->GetVisibility());
  EXPECT_EQ(pText->GetScale().x, 15.0f);
  EXPECT_EQ(pText->GetScale().y, 15.0f);
  EXPECT_EQ(pText->GetSceneIndex(), 18);
  m_Banner.m_uSlideFrames = 4;
  m_Banner.m_uDelayFrames = 100;
  m_Banner.m_ShowPos = {100.0f, 200.0f};
  m_Banner.m_HidePos = {100.0f, 300.0f};
  m_Banner.QueuePush(XString("AB"));
  // f = 1 - (1 - t)^2 at t = 1/4, 2/4, 3/4, 1.
  const float eased[] = {300.0f - 100.0f * 0.4375f, 300.0f - 100.0f * 0.75f, 300.0f - 100.0f * 0.9375f, 200.0f};
  for (float y : eased) {
    Step();
    EXPECT_TRUE(pText->GetVisibility());
    EXPECT_FLOAT_EQ(pText->GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(pText->GetPosition().y, y);
    EXPECT_EQ(pText->GetPosition().z, 0.0f);
  }
  EXPECT_EQ(pText->GetTextLength(), 2u);
  // Slid in with the component off, the text stays until a shown step
  // finds nothing waiting.
  m_Banner.Flush(false);
  Positions(4, false);
  EXPECT_TRUE(pText->GetVisibility());
  EXPECT_FLOAT_EQ(pText->GetPosition().y, 300.0f);
  Step();
  EXPECT_FALSE(pText->GetVisibility());
}

TEST_F(HudCommentaryTest, TweaksComeFromTheTweakText) {
  ZymPtr<ParserMan> pParser = ZymCreate<ParserMan>();
  m_Banner.InitTweaks(pParser.Get());
  const char kText[] =
      "CommentaryShowPos = (240, 40)\r\nCommentaryHidePos = (240, -20)\r\nCommentarySlideFrames = 12\r\n"
      "CommentaryDelayFrames = 90\r\n";
  ASSERT_TRUE(pParser->ParseBuffer(kText, sizeof(kText) - 1));
  m_Banner.DoneTweaks();
  EXPECT_EQ(m_Banner.m_ShowPos.x, 240.0f);
  EXPECT_EQ(m_Banner.m_ShowPos.y, 40.0f);
  EXPECT_EQ(m_Banner.m_HidePos.y, -20.0f);
  EXPECT_EQ(m_Banner.GetSlideFrames(), 12);
  EXPECT_EQ(m_Banner.m_uDelayFrames, 90u);

  // A slide of no steps would divide by zero: it becomes one step.
  m_Banner.InitTweaks(pParser.Get());
  const char kZero[] = "CommentarySlideFrames = 0\r\n";
  ASSERT_TRUE(pParser->ParseBuffer(kZero, sizeof(kZero) - 1));
  vistest::Logged([&] { m_Banner.DoneTweaks(); });
  EXPECT_EQ(m_Banner.GetSlideFrames(), 1);
  m_Banner.QueuePush(XString("x"));
  Step();
  EXPECT_EQ(m_Banner.GetPlacement().y, 40.0f);
}

// A manager whose only element is a commentary banner.
class BannerHudMan : public HudMan2 {
 protected:
  BaseHud* CreateElement(Component c) override { return c == kComponent_Commentary ? new HudCommentary : nullptr; }
};

// The areas above the HUD (the tutorials' prompt) ask the HUD's service
// whether the manager's banner is out, as the banner itself answers.
TEST_F(HudCommentaryTest, TheServiceSaysWhetherTheManagersBannerIsOut) {
  HudService& s = HudService::Instance();
  ZymPtr<BannerHudMan> pHud = ZymCreate<BannerHudMan>();
  vistest::Logged([&] { pHud->Initialize(); });
  auto* pBanner = dynamic_cast<HudCommentary*>(pHud->GetElement(HudMan2::kComponent_Commentary));
  ASSERT_NE(pBanner, nullptr);
  pBanner->m_uSlideFrames = 6;
  EXPECT_FALSE(s.IsCommentaryShowing());
  pBanner->Show(BaseHud::kTransition_Immediate);
  EXPECT_TRUE(pBanner->IsShowing());
  EXPECT_TRUE(s.IsCommentaryShowing());
  pBanner->Hide(BaseHud::kTransition_Immediate);
  EXPECT_FALSE(s.IsCommentaryShowing());
  pBanner->Show(BaseHud::kTransition_Immediate);
  pHud->CleanUp();
  pHud = nullptr;
  EXPECT_FALSE(s.IsCommentaryShowing());
}

}  // namespace
