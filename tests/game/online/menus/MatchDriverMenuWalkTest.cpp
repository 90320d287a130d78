// The menu walk's hands on the connection choice and its questions: a row is
// found by its text key, a disabled or missing row is not pressed, a press
// moves the cursor to the row and runs the row's own choice, and an alert is
// answered by the button the player would press, so that "No" starts
// nothing and "Yes" starts the connection.
#include <gtest/gtest.h>
#include <string>

#include "MenusTestSupport.h"
#include "online/MatchDriverMenuWalk.h"
#include "widgets/ScrolledMenu.h"

namespace menustest {
namespace {

using Walk = MatchDriverMenuWalk;

class MatchDriverMenuWalkTest : public MenusFixture {};

TEST_F(MatchDriverMenuWalkTest, PressesOnlyRowsThatCanBeChosenAndAnswersByTheAlertsButtons) {
  WiFiSelectScreen::ScreenStackPush();
  WiFiSelectScreen* pSelect = Top<WiFiSelectScreen>();
  ASSERT_NE(pSelect, nullptr);
  ScrolledMenu* pMenu = MenuOf(WiFiSelectScreen::kListName);
  ASSERT_NE(pMenu, nullptr);
  EXPECT_EQ(Walk::Keys(pMenu), "Net.Opt.Adhoc Net.Opt.Infra -Net.Opt.DisNil");
  EXPECT_EQ(Walk::Keys(nullptr), "");
  EXPECT_EQ(Walk::FindItem(pMenu, "Net.Opt.Infra"), pMenu->GetItem(1));
  EXPECT_EQ(Walk::FindItem(pMenu, "Net.Opt"), nullptr);
  EXPECT_EQ(Walk::FindItem(nullptr, "Net.Opt.Infra"), nullptr);

  // Neither a disabled row nor a missing one is pressed.
  for (const char* pKey : {"Net.Opt.DisNil", "Net.Opt.DisInfra"}) {
    EXPECT_FALSE(Walk::Press(pMenu, pKey)) << pKey;
    Drain();
    Run(pSelect);
    EXPECT_EQ(AlertCount(), 0) << pKey;
    EXPECT_FALSE(pSelect->IsBusy()) << pKey;
  }
  EXPECT_FALSE(Walk::AnswerAlert(0));

  // The press runs the row's choice: the ad hoc question.
  ASSERT_TRUE(Walk::Press(pMenu, "Net.Opt.Adhoc"));
  EXPECT_EQ(pMenu->GetCursor(), 0u);
  Drain();
  EXPECT_EQ(AlertText(), "Net.Req.ConAdhoc");
  EXPECT_TRUE(Walk::AlertShows("Net.Req.ConAdhoc"));
  EXPECT_FALSE(Walk::AlertShows("Net.Req.DisAdhoc"));
  // Two buttons: Yes and No.
  EXPECT_FALSE(Walk::AnswerAlert(2));
  ASSERT_TRUE(Walk::AnswerAlert(1));
  Drain();
  Run(pSelect);
  EXPECT_EQ(AlertCount(), 0);
  EXPECT_FALSE(Walk::AlertShows("Net.Req.ConAdhoc"));
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_EQ(net::GetMode(), 0);

  // Yes starts the connection, which says it is under way.
  ASSERT_TRUE(Walk::Press(pMenu, "Net.Opt.Adhoc"));
  Drain();
  ASSERT_TRUE(Walk::AnswerAlert(0));
  Drain();
  Run(pSelect);
  EXPECT_TRUE(pSelect->IsBusy());
  EXPECT_EQ(AlertText(), "Net.Pen.ConAdhoc");
  // The dead transport ends it in the failure message, as for a player.
  for (int i = 0; i < 8 && AlertText() != "Net.Err.ConAdhoc"; ++i) Run(pSelect);
  EXPECT_TRUE(Walk::AlertShows("Net.Err.ConAdhoc"));
  ASSERT_TRUE(Walk::AnswerAlert(0));
  Drain();
  Run(pSelect);
  EXPECT_FALSE(pSelect->IsBusy());
  EXPECT_EQ(AlertCount(), 0);
}

}  // namespace
}  // namespace menustest
