// The chat screen: the history of 14 rows from the chat manager, scrolled
// back until 13 statements are hidden and forward again, re-filled when the
// manager's statements change; the anonymous, team and player items start
// the line; Return sends it to the lobby chat; the closing key keeps an
// unfinished line for the next time the screen opens.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "data/CommonGameData.h"
#include "frontend/StaticText.h"
#include "game/online/front/OnlineFrontTestSupport.h"
#include "game/steamservice/SteamServiceTestSupport.h"
#include "online/ChatMan.h"
#include "online/ChatScreen.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TabularTextItem.h"

namespace {

// Opens the chat screen on the screen stack beside a live chat manager and calls its handlers
// directly. Say feeds the manager, Push makes the screen active, and Ends reads the first and last
// speaker, which tells a test which page of the history is shown. Sent lines go through the lobby
// on the in-process hub and are recorded by Alice's link. An unfinished line passes from one
// screen to the next through a static string, which SetUp empties because it outlives a test.
class ChatScreenTest : public fronttest::AliceScreensFixture {
 protected:
  void SetUp() override {
    fronttest::AliceScreensFixture::SetUp();
    if (HasFatalFailure()) return;
    CommonGameData::GameData& data = m_pData->GetGameData();
    // The two teams and their titles are set before a test opens the screen; slot 1's title is the
    // name that OnPlayer2 writes.
    data.m_nNumTeams = 2;
    data.m_Slots[0].m_Title = XString("Ann");
    data.m_Slots[1].m_Title = XString("Bob");
    m_pChat = ZymCreate<ChatMan>();
    ASSERT_TRUE(m_pChat);
    m_pChat->Initialize();
    m_pTaskMan->AddChild(m_pRoot.Get(), m_pChat.Get());
    ChatScreen::m_strWhatWasIWriting = XString();
  }
  void TearDown() override {
    m_pChat = nullptr;
    fronttest::AliceScreensFixture::TearDown();
  }
  ChatScreen* Push() {
    ChatScreen::ScreenStackPush();
    // The cast gives null when another screen is active, so tests check the result before using
    // it.
    return dynamic_cast<ChatScreen*>(m_pManager->GetActiveScreen());
  }
  void Say(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const std::string name = "n" + std::to_string(i);
      m_pChat->AddStatement(name.c_str(), "text", XColor4ub{255, 255, 255, 255});
    }
  }
  // The speaker of the first and the last history row.
  static std::pair<std::string, std::string> Ends(ChatScreen* p) {
    ScrolledMenu* pMenu = p->GetHistory();
    // A missing or empty history gives two empty strings, while "?" marks a row of another kind.
    // The check also keeps CountItems() - 1 from wrapping below zero.
    if (!pMenu || pMenu->CountItems() == 0) return {};
    auto name = [&](uint32_t i) {
      auto* pRow = dynamic_cast<TabularTextItem*>(pMenu->GetItem(i));
      return pRow ? std::string(pRow->GetString(0).c_str()) : std::string("?");
    };
    return {name(0), name(pMenu->CountItems() - 1)};
  }
  ZymPtr<ChatMan> m_pChat;
};

}  // namespace

TEST_F(ChatScreenTest, TheHistoryScrollsBackUntilThirteenStatementsAreHidden) {
  Say(1, 20);
  ChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  ASSERT_NE(nullptr, pScreen->GetHistory());
  EXPECT_EQ(14u, pScreen->GetHistory()->CountItems());
  EXPECT_EQ(std::make_pair(std::string("n7"), std::string("n20")), Ends(pScreen));
  // Twenty steps back stop at 13. The page start would then be 20 - 14 - 13 = -7 and is held at
  // the oldest statement, so n1 to n14 show.
  for (int i = 0; i < 20; ++i) pScreen->OnHistoryBack();
  EXPECT_EQ(13u, pScreen->GetScroll());
  EXPECT_EQ(std::make_pair(std::string("n1"), std::string("n14")), Ends(pScreen));
  pScreen->OnHistoryForward();
  EXPECT_EQ(12u, pScreen->GetScroll());
  // From 12, twenty steps forward are eight too many; the scroll must stay at 0.
  for (int i = 0; i < 20; ++i) pScreen->OnHistoryForward();
  EXPECT_EQ(0u, pScreen->GetScroll());

  // A new statement re-fills the history on the next update.
  m_pChat->ClearChanged();
  Say(21, 21);
  // Say has set the changed flag again. One step re-fills the rows and clears the flag, and the
  // page now starts at 21 - 14 = 7, counted from zero, which is n8.
  Run(1);
  EXPECT_FALSE(m_pChat->HasChanged());
  EXPECT_EQ(std::make_pair(std::string("n8"), std::string("n21")), Ends(pScreen));
}

TEST_F(ChatScreenTest, WithFewStatementsTheScrollStopsBeforeTheOldest) {
  Say(1, 3);
  ChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  for (int i = 0; i < 5; ++i) pScreen->OnHistoryBack();
  // Three statements allow two steps back, although all three would fit in the 14 rows at once.
  EXPECT_EQ(2u, pScreen->GetScroll());
}

TEST_F(ChatScreenTest, ItemsStartTheLineAndReturnSendsItToTheLobbyChat) {
  m_Online.Host(*m_pAlice);
  ChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  ASSERT_EQ(2u, pScreen->GetPlayerItems().size());
  pScreen->OnTeam();
  EXPECT_STREQ("/t ", pScreen->GetText().c_str());
  pScreen->OnAnon();
  // The earlier "/t " is gone: an item replaces the whole line rather than adding to it.
  EXPECT_STREQ("/a ", pScreen->GetText().c_str());
  pScreen->OnPlayer2();
  EXPECT_STREQ("Bob: ", pScreen->GetText().c_str());
  pScreen->SetText("hello there");
  // Lines recorded so far are dropped, so the count below covers this send alone.
  m_pAlice->m_pLink->m_lines.clear();
  pScreen->KeyboardOkay();
  EXPECT_STREQ("", pScreen->GetText().c_str());
  ASSERT_EQ(1u, m_pAlice->m_pLink->m_lines.size());
  EXPECT_NE(std::string::npos, m_pAlice->m_pLink->m_lines[0].find("hello there"));
  // An empty line sends nothing.
  pScreen->KeyboardOkay();
  EXPECT_EQ(1u, m_pAlice->m_pLink->m_lines.size());
}

TEST_F(ChatScreenTest, TheClosingKeyKeepsTheUnfinishedLineForNextTime) {
  ChatScreen* pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  pScreen->SetText("half a thought");
  pScreen->HandleKeyPress(ChatScreen::kCloseKey);
  // The screen pointer from before the close isn't used after these steps; the next Push supplies
  // a new one.
  Run(2);
  EXPECT_TRUE(Stack().empty());
  EXPECT_STREQ("half a thought", ChatScreen::m_strWhatWasIWriting.c_str());
  pScreen = Push();
  ASSERT_NE(nullptr, pScreen);
  EXPECT_STREQ("half a thought", pScreen->GetText().c_str());
  // Opening the screen takes the kept line out of the static string, so it's restored once and not
  // again at a later opening.
  EXPECT_TRUE(ChatScreen::m_strWhatWasIWriting.IsEmpty());
}
