// The rank entry window, created by class inside a screen as an owner
// would: its nine digits from the rank it starts with, Up and Down wrapping
// a digit, Left and Right wrapping the column, Cross accepting a rank from 1
// to the largest (else one range alert naming the largest), Circle
// cancelling, and a held Up stepping after 2 s and then every 200 ms.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "BoardsTestSupport.h"
#include "frontend/LimitedSizeText.h"
#include "online/WiFiBoardRankSelectScreen.h"
#include "online/WiFiBoardSnapshotViewScreen.h"
#include "widgets/GridMenu.h"
#include "widgets/TextMenuItem.h"

namespace boardtest {
namespace {

using Rank = WiFiBoardRankSelectScreen;

class RankSelectTest : public BoardsFixture {
 protected:
  void SetUp() override {
    BoardsFixture::SetUp();
    if (HasFatalFailure()) return;
    LoadTexts({{"WiFi.Err.EnterRank", "Enter a rank from 1 to %RANK%."}});
    // Any screen of the front end serves as the owner.
    WiFiBoardSnapshotViewScreen::ScreenStackPush(net::hFile());
    m_pManager->ScreenStackForceTransition();
    Drain();
    m_pOwner = m_pManager->GetActiveScreen();
    ASSERT_NE(m_pOwner, nullptr);
  }
  void TearDown() override {
    GenericScreen::HideAlertEx(Rank::kAlert);
    if (m_pWindow) m_pWindow->Close();
    m_pWindow = nullptr;
    Drain();
    Rank::g_rank = 0;
    Rank::g_stop = 0;
    Rank::g_busy = false;
    BoardsFixture::TearDown();
  }
  Rank* Open(uint64_t rank, uint64_t stop) {
    Rank::g_rank = rank;
    Rank::g_stop = stop;
    Rank::g_busy = true;
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_WiFiBoardRankSelectScreen);
    m_pWindow = pObject ? ZymFromPrimaryInterface<Rank>(pObject.Get()) : nullptr;
    EXPECT_NE(m_pWindow, nullptr);
    if (!m_pWindow) return nullptr;
    m_pWindow->SetScreen(m_pOwner);
    m_pWindow->SetLayer(m_pOwner->GetFirstLayer());
    // Adding the window to the owner's root initialises it.
    m_pOwner->GetRootWindow()->AddChildWindow(m_pWindow.Get());
    m_pOwner->SetCursor(m_pWindow.Get());
    Drain();
    return m_pWindow.Get();
  }
  static std::string Digits(const Rank* p) {
    std::string s;
    for (uint32_t i = 0; i < Rank::kDigits; ++i) s += char('0' + p->GetDigit(i));
    return s;
  }
  // The digits the grid's items show.
  static std::string Shown(Rank* p) {
    std::string s;
    for (uint32_t i = 0; p->GetMenu() && i < p->GetMenu()->GetItemCount(); ++i) {
      auto* pItem = dynamic_cast<TextMenuItem*>(p->GetMenu()->GetItem(i));
      s += pItem && pItem->GetText() ? pItem->GetText()->GetText().c_str() : "?";
    }
    return s;
  }
  // Enters the rank digit by digit from the window's current digits.
  static void Enter(Rank* p, const char* pDigits) {
    for (uint32_t column = 0; column < Rank::kDigits; ++column) {
      while (p->GetColumn() != column) p->OnRight();
      while (p->GetDigit(column) != uint32_t(pDigits[column] - '0')) p->OnUp();
    }
  }

  BaseScreen* m_pOwner = nullptr;
  ZymPtr<Rank> m_pWindow;
};

TEST_F(RankSelectTest, ShowsTheNineLowestDigitsAndWrapsDigitsAndColumns) {
  Rank* p = Open(1234567890123ull, 1000);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Rank::g_this, p);
  EXPECT_EQ(Digits(p), "567890123");
  EXPECT_EQ(Shown(p), "567890123");
  EXPECT_EQ(p->GetColumn(), 8u);
  p->OnRight();
  EXPECT_EQ(p->GetColumn(), 0u);
  p->OnLeft();
  EXPECT_EQ(p->GetColumn(), 8u);
  p->OnUp();  // 3 -> 4
  EXPECT_EQ(p->GetDigit(8), 4u);
  p->OnLeft();
  p->OnUp();  // 2 -> 3
  p->OnLeft();
  for (int i = 0; i < 2; ++i) p->OnDown();  // 1 -> 0 -> 9
  EXPECT_EQ(Digits(p), "567890934");
  EXPECT_EQ(Shown(p), "567890934");
  p->OnLeft();
  p->OnUp();  // 0 -> 1
  p->OnLeft();
  p->OnUp();  // 9 -> 0
  EXPECT_EQ(Digits(p), "567801934");
}

TEST_F(RankSelectTest, AcceptsRanksFromOneToTheLargestAndNamesTheLargestOtherwise) {
  Rank* p = Open(0, 5000);
  ASSERT_NE(p, nullptr);
  // Rank 0 is never accepted; a second Cross while the alert is up adds none.
  p->OnAccept();
  EXPECT_TRUE(Rank::g_busy);
  EXPECT_EQ(AlertId(), Rank::kAlert);
  EXPECT_EQ(AlertText(), "Enter a rank from 1 to 5000.");
  p->OnAccept();
  EXPECT_EQ(AlertCount(), 1);
  // Any answer closes it, leaving the digits.
  Answer(2);
  p->LogicUpdate(16);
  EXPECT_FALSE(Rank::IsAlertUp());
  EXPECT_EQ(AlertCount(), 0);

  Enter(p, "000005001");
  p->OnAccept();
  EXPECT_TRUE(Rank::g_busy);
  EXPECT_EQ(Rank::g_rank, 5001u);
  EXPECT_EQ(AlertText(), "Enter a rank from 1 to 5000.");
  Answer(1);
  p->LogicUpdate(32);
  EXPECT_EQ(Digits(p), "000005001");

  Enter(p, "000005000");
  p->OnAccept();
  EXPECT_FALSE(Rank::g_busy);
  EXPECT_EQ(Rank::g_rank, 5000u);
  EXPECT_EQ(AlertCount(), 0);
}

TEST_F(RankSelectTest, CancelClearsTheRankAndTheBusyFlag) {
  Rank* p = Open(42, 100);
  ASSERT_NE(p, nullptr);
  p->OnCircle();
  Drain();
  EXPECT_FALSE(Rank::g_busy);
  EXPECT_EQ(Rank::g_rank, 0u);
}

TEST_F(RankSelectTest, AHeldUpStepsAfterTwoSecondsThenEveryTwoHundredMilliseconds) {
  Rank* p = Open(0, 100);
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->HasCursorOver());
  uint32_t time = 1000;
  p->LogicUpdate(time);
  m_pOwner->GetRootWindow()->ButtonDown(Rank::kButtonUp);
  const uint32_t start = time + 16;
  std::vector<uint32_t> steps;
  uint32_t last = p->GetDigit(8);
  for (time = start; time <= start + 3000; time += 16) {
    p->LogicUpdate(time);
    if (p->GetDigit(8) != last) {
      steps.push_back(time - start);
      last = p->GetDigit(8);
    }
  }
  m_pOwner->GetRootWindow()->ButtonUp(Rank::kButtonUp);
  // Once just after 2 s, then about every 200 ms: six steps within 3 s.
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_GT(steps[0], 2000u);
  EXPECT_LE(steps[0], 2016u);
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(steps[i] - steps[i - 1], 200u) << i;
    EXPECT_LE(steps[i] - steps[i - 1], 216u) << i;
  }
  EXPECT_EQ(p->GetDigit(8), 5u);
  // Released: no further steps.
  for (int i = 0; i < 200; ++i) p->LogicUpdate(time += 16);
  EXPECT_EQ(p->GetDigit(8), 5u);
}

}  // namespace
}  // namespace boardtest
