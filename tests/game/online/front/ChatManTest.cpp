// The chat manager: statements counted from head to tail around the ring of
// 30, the oldest dropped when the ring is full, the history rows filled
// from the statements above the scroll offset (rows past the statements
// empty, rows reused on a re-fill), the reset, and the telephone shown for
// two seconds of game time.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/frontend/TextTestSupport.h"
#include "online/ChatMan.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace {

// Drives a live chat manager inside the text fixture's task tree and checks its ring indices, the
// menu rows it fills and its indicator timer. Say adds numbered statements, PopulateChat writes
// them into a menu from MakeMenu, and Rows reads that menu back as strings, so the number in a
// name shows which statement landed in which row. Time comes from the task manager's m_uGameClock,
// which a test sets by hand before it calls LogicUpdate.
class ChatManTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    m_pTop = MakeTop("Top");
    m_pChat = ZymCreate<ChatMan>();
    ASSERT_TRUE(m_pChat);
    ASSERT_EQ(ChatMan::c_pTheInstance, m_pChat.Get());
    m_pChat->Initialize();
    m_pTaskMan->AddChild(m_pRoot.Get(), m_pChat.Get());
  }
  void TearDown() override {
    m_pChat = nullptr;
    texttest::TextFixture::TearDown();
  }
  // Callers check for null themselves, since a function that returns a value can't use ASSERT. The
  // local ZymPtr ends here, so the raw pointer relies on another holder and isn't the caller's to
  // release.
  ScrolledMenu* MakeMenu() {
    ZymPtr<ScrolledMenu> pMenu =
        ScrolledMenu::Create("Chat", XVector3{0.0f, 0.0f, 0.0f}, false, 400.0f, kTextJustification_Left, 23, m_pTop);
    EXPECT_TRUE(pMenu);
    return pMenu.Get();
  }
  // Both ends are included. The number also goes into the colour's red byte, so a row's colour
  // identifies its statement up to 255.
  void Say(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const std::string name = "n" + std::to_string(i);
      const std::string text = "t" + std::to_string(i);
      m_pChat->AddStatement(name.c_str(), text.c_str(), XColor4ub{(uint8_t)i, 1, 2, 255});
    }
  }
  // Column texts of every row: "name|text".
  static std::vector<std::string> Rows(ScrolledMenu* pMenu) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < pMenu->CountItems(); ++i) {
      auto* p = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
      out.push_back(p ? std::string(p->GetString(0).c_str()) + "|" + p->GetString(2).c_str() : "?");
    }
    return out;
  }
  BaseWindow* m_pTop = nullptr;
  ZymPtr<ChatMan> m_pChat;
};

}  // namespace

TEST(ChatManCount, StatementsAreCountedFromHeadToTailAroundTheRing) {
  struct Case {
    uint8_t head, tail, count;
  };
  // A tail below the head wraps by 30: {28, 2} gives 2 - 28 + 30 = 4. Equal indices mean empty, so
  // the ring holds at most 29 statements.
  const Case cases[] = {{0, 0, 0}, {28, 2, 4}, {0, 29, 29}, {29, 0, 1}, {5, 5, 0}, {10, 3, 23}};
  for (const Case& c : cases) EXPECT_EQ(c.count, ChatMan::CountStatements(c.head, c.tail)) << (int)c.head;
}

TEST_F(ChatManTest, AFullRingDropsItsOldestStatement) {
  Say(1, 29);
  EXPECT_EQ(29, m_pChat->GetNumStatements());
  EXPECT_TRUE(m_pChat->HasChanged());
  // With 29 held, each further statement moves both indices: the tail goes from 29 to 0, 1, 2 and
  // the head from 0 to 3, which drops n1 to n3.
  Say(30, 32);
  EXPECT_EQ(29, m_pChat->GetNumStatements());
  EXPECT_EQ(3, m_pChat->GetHead());
  EXPECT_EQ(2, m_pChat->GetTail());
  EXPECT_STREQ("n4", m_pChat->GetStatement(0).m_strName.c_str());
  EXPECT_STREQ("t32", m_pChat->GetStatement(28).m_strText.c_str());
  // Index 29 equals the count, one past the newest statement, and must read as empty text.
  EXPECT_STREQ("", m_pChat->GetStatement(29).m_strText.c_str());

  m_pChat->Reset();
  EXPECT_EQ(0, m_pChat->GetNumStatements());
  EXPECT_FALSE(m_pChat->HasChanged());
  EXPECT_EQ(0, m_pChat->GetHead());
  EXPECT_EQ(0, m_pChat->GetTail());
}

TEST_F(ChatManTest, FiveStatementsFillFourteenRowsTheLastNineEmpty) {
  Say(1, 5);
  ScrolledMenu* pMenu = MakeMenu();
  ASSERT_NE(nullptr, pMenu);
  m_pChat->PopulateChat(pMenu, 14, 0);
  std::vector<std::string> expected = {"n1|t1", "n2|t2", "n3|t3", "n4|t4", "n5|t5"};
  expected.resize(14, "|");
  EXPECT_EQ(expected, Rows(pMenu));
  EXPECT_EQ((XColor4ub{3, 1, 2, 255}), pMenu->GetItem(2)->GetColour());
  EXPECT_EQ((XColor4ub{0, 0, 0, 0}), pMenu->GetItem(9)->GetColour());
}

TEST_F(ChatManTest, TheScrollOffsetShowsOlderStatementsInTheSameRows) {
  Say(1, 20);
  ScrolledMenu* pMenu = MakeMenu();
  ASSERT_NE(nullptr, pMenu);
  m_pChat->PopulateChat(pMenu, 14, 0);
  ASSERT_EQ(14u, pMenu->CountItems());
  // The page starts at 20 - 14 - 0 = 6, counted from zero, which is n7.
  EXPECT_EQ("n7|t7", Rows(pMenu).front());
  EXPECT_EQ("n20|t20", Rows(pMenu).back());
  // Three statements up: rows reused, no new ones.
  m_pChat->PopulateChat(pMenu, 14, 3);
  EXPECT_EQ(14u, pMenu->CountItems());
  EXPECT_EQ("n4|t4", Rows(pMenu).front());
  EXPECT_EQ("n17|t17", Rows(pMenu).back());
  // Past the oldest the page starts at the first statement.
  m_pChat->PopulateChat(pMenu, 14, 13);
  // 20 - 14 - 13 would be -7, so the start is held at 0.
  EXPECT_EQ("n1|t1", Rows(pMenu).front());
  EXPECT_EQ("n14|t14", Rows(pMenu).back());
}

TEST_F(ChatManTest, TheTelephoneShowsForTwoSecondsOfGameTime) {
  m_pTaskMan->m_uGameClock = 5000;
  m_pChat->ShowIndicator(true);
  EXPECT_TRUE(m_pChat->IsIndicatorVisible());
  EXPECT_EQ(7000u, m_pChat->GetIndicatorHideTime());
  // One tick short of 5000 + 2000 the telephone still shows; at exactly 7000 it must be gone.
  m_pTaskMan->m_uGameClock = 6999;
  EXPECT_EQ(16, m_pChat->LogicUpdate(16));
  EXPECT_TRUE(m_pChat->IsIndicatorVisible());
  m_pTaskMan->m_uGameClock = 7000;
  m_pChat->LogicUpdate(32);
  EXPECT_FALSE(m_pChat->IsIndicatorVisible());
  EXPECT_EQ(0u, m_pChat->GetIndicatorHideTime());
  m_pChat->ShowIndicator(true);
  m_pChat->ShowIndicator(false);
  EXPECT_FALSE(m_pChat->IsIndicatorVisible());
}
