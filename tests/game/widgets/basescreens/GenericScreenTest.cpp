#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "flow/GameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "game/frontend/TextTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "screens/PromptScreen.h"
#include "widgets/AlertsService.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenusService.h"
#include "widgets/TextMenuItem.h"
#include "widgets/api/IAlerts.h"
#include "widgets/api/IMenus.h"
#include "widgets/basescreens/GenericScreen.h"

namespace alerttest {

// The alert screen over the monospaced "Font", the framed boxes' sheet and
// the "MenuWipes" mesh, in a task tree with a front-end manager.
class GenericScreenTest : public texttest::TextFixture {
 protected:
  void SetUp() override {
    texttest::TextFixture::SetUp();
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    ZymPtr<XSpriteSetDescriptor> pSheet = widgettest::FrameSheet();
    LoadBundle("bundles:/Menus.bdl", {{"FE_menus", pSheet.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
  }
  void TearDown() override {
    texttest::TextFixture::TearDown();
    EXPECT_EQ(nullptr, GenericScreen::GetInstance());
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
  }
  // The identifiers of the top alert's buttons, in the grid's order.
  static std::vector<std::string> Buttons() {
    GenericScreen* p = GenericScreen::GetInstance();
    GridList* pChoices = p ? p->GetChoices() : nullptr;
    std::vector<std::string> names;
    for (uint32_t i = 0; pChoices && i < pChoices->GetItemCount(); ++i)
      names.push_back(pChoices->GetItem(i)->GetIdentifier().c_str());
    return names;
  }
  // Presses Cross on the top alert's button and runs the callbacks.
  void Press(const char* pButton) {
    GenericScreen* p = GenericScreen::GetInstance();
    GridList* pChoices = p ? p->GetChoices() : nullptr;
    BaseWindow* pWindow = pChoices ? pChoices->FindChild(pButton) : nullptr;
    ASSERT_NE(nullptr, pWindow) << pButton;
    pWindow->OnCross();
    Drain();
  }
};

TEST_F(GenericScreenTest, OptionsMakeARowOrTwoByTwoAndButtonsKeepTheirOptionsPlaces) {
  struct Case {
    const char* options[4];
    uint32_t rows;
    uint32_t columns;
    std::vector<std::string> buttons;
    std::vector<int32_t> reports;
  } cases[] = {
      {{"FEText.Yes", "", "", ""}, 1, 1, {"Option0"}, {1}},
      {{"FEText.Yes", "FEText.No", "", ""}, 1, 2, {"Option0", "Option1"}, {1, 2}},
      {{"A", "B", "C", ""}, 1, 3, {"Option0", "Option1", "Option2"}, {1, 2, 3}},
      {{"A", "B", "C", "D"}, 2, 2, {"Option0", "Option1", "Option2", "Option3"}, {1, 2, 3, 4}},
      {{"", "B", "", "D"}, 1, 2, {"Option1", "Option3"}, {2, 4}},
  };
  for (const Case& c : cases) {
    GenericScreen::ShowAlertEx("Ask", "Question", c.options[0], c.options[1], c.options[2], c.options[3], false);
    GenericScreen* p = GenericScreen::GetInstance();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->GetPopUp());
    EXPECT_EQ(c.rows, p->GetPopUp()->GetButtonRows());
    EXPECT_EQ(c.rows, p->GetChoiceRows());
    EXPECT_EQ(c.columns, p->GetChoiceColumns());
    EXPECT_EQ(c.buttons, Buttons());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      Press(c.buttons[i].c_str());
      EXPECT_EQ(c.reports[i], GenericScreen::GetOptionEx("Ask")) << c.buttons[i];
      // Reported once.
      EXPECT_EQ(0, GenericScreen::GetOptionEx("Ask")) << c.buttons[i];
    }
    GenericScreen::HideAlertEx("Ask");
    EXPECT_FALSE(GenericScreen::IsOnScreen());
    EXPECT_EQ(nullptr, p->GetPopUp());
  }
  // The grid sits below the text's last line.
  GenericScreen::ShowAlertEx("Ask", "Question", "A", "B", "C", "D", false);
  GenericScreen* p = GenericScreen::GetInstance();
  const XVector3 line = p->GetPopUp()->GetLinePosition(0);
  ASSERT_NE(nullptr, p->GetChoices());
  EXPECT_NEAR(line.y - 25.0f - 17.5f - 35.0f, p->GetChoices()->RelativePosition().y, 1e-4f);
  EXPECT_NEAR(200.0f - 25.0f, p->GetChoices()->GetSize().x, 1e-4f);
  GenericScreen::HideAlertEx("Ask");
}

// Back on a question answers its second option (its "No"), reaching it from
// the button with the cursor up through every window above; a notice with
// no second option is left to its button. The cursor starts on the first
// option unless the caller moves it to another.
TEST_F(GenericScreenTest, BackAnswersTheSecondOptionAndTheCursorStartsWhereTheCallerPutsIt) {
  struct Case {
    const char* m_pOption2;
    int32_t m_nFocus;
    const char* m_pCurrent;
    int32_t m_nOnBack;
  } cases[] = {
      {"FEText.No", 0, "Option0", 2},
      {"FEText.No", 2, "Option1", 2},
      {"", 0, "Option0", 0},
      // No third button: the cursor stays.
      {"FEText.No", 3, "Option0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m_pOption2) + " focus " + std::to_string(c.m_nFocus));
    GenericScreen::ShowAlertEx("Ask", "Question", "FEText.Yes", c.m_pOption2, "", "", false);
    if (c.m_nFocus) GenericScreen::FocusOptionEx(c.m_nFocus);
    GenericScreen* p = GenericScreen::GetInstance();
    ASSERT_NE(nullptr, p);
    ASSERT_NE(nullptr, p->GetChoices());
    BaseGridItem* pCurrent = p->GetChoices()->GetCurrentItem();
    ASSERT_NE(nullptr, pCurrent);
    EXPECT_STREQ(c.m_pCurrent, pCurrent->GetIdentifier().c_str());
    for (BaseWindow* pWindow = pCurrent; pWindow; pWindow = pWindow->GetParent()) pWindow->OnCircle();
    Drain();
    EXPECT_EQ(c.m_nOnBack, GenericScreen::GetOptionEx("Ask"));
    GenericScreen::HideAlertEx("Ask");
  }
}

// The alerts take the focus from the screen on show, and the last one to go
// gives it back to the window that had it, with the cursor marks up its
// chain, unless that window has gone with its screen or the screen on show
// has put its cursor on another of its windows meanwhile.
TEST_F(GenericScreenTest, TheFocusGoesBackToTheScreensWindowWhenTheLastAlertGoes) {
  enum Meanwhile { kNothing, kSecondAlert, kCursorMoved, kScreenReplaced };
  struct Case {
    const char* m_pName;
    Meanwhile m_eMeanwhile;
    const char* m_pOptions[2];
    // The identifier of the window focused after the last alert went, and
    // whether it is the row that had the focus before.
    const char* m_pFocusAfter;
  } cases[] = {
      {"a question", kNothing, {"FEText.Yes", "FEText.No"}, "Row2"},
      {"a message without buttons", kNothing, {"", ""}, "Row2"},
      {"a question over a question", kSecondAlert, {"FEText.Yes", "FEText.No"}, "Row2"},
      {"the cursor moved by the screen", kCursorMoved, {"FEText.Okay", ""}, "Row1"},
      {"the screen replaced", kScreenReplaced, {"FEText.Okay", ""}, nullptr},
  };
  m_pManager->InGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    BaseScreen* pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, pScreen);
    BaseWindow* pRoot = pScreen->GetRootWindow();
    ASSERT_NE(nullptr, pRoot);
    BaseWindow* pList = AddTo(pRoot, "List");
    BaseWindow* pRow1 = AddTo(pList, "Row1");
    BaseWindow* pRow2 = AddTo(pList, "Row2");
    pRow2->OnCursorOver();
    Drain();
    ASSERT_EQ(pRow2, Focused());

    GenericScreen::ShowAlertEx("Ask", "Question", c.m_pOptions[0], c.m_pOptions[1], "", "", true);
    // The alert has the keys now: the screen's rows show no cursor.
    EXPECT_NE(pRow2, Focused());
    EXPECT_FALSE(pRow2->HasCursorOver());
    EXPECT_FALSE(pList->HasCursorOver());
    switch (c.m_eMeanwhile) {
      case kNothing:
        break;
      case kSecondAlert:
        GenericScreen::ShowAlertEx("More", "Another", "FEText.Okay", "", "", "", true);
        GenericScreen::HideAlertEx("More");
        // The first question has the keys again, not the screen.
        EXPECT_NE(pRow2, Focused());
        EXPECT_FALSE(pRow2->HasCursorOver());
        break;
      case kCursorMoved:
        pRow1->OnCursorOver();
        break;
      case kScreenReplaced:
        m_pManager->ScreenStackPop();
        BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
        ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
        // The new screen has not taken the focus yet.
        m_pManager->GetFocusHelper().FocusOn(nullptr, false);
        break;
    }
    GenericScreen::HideAlertEx("Ask");
    Drain();
    EXPECT_FALSE(GenericScreen::IsOnScreen());
    if (c.m_pFocusAfter) {
      ASSERT_NE(nullptr, Focused());
      EXPECT_STREQ(c.m_pFocusAfter, Focused()->GetIdentifier().c_str());
      // The marks of the cursor come back along the window's chain.
      for (BaseWindow* p = Focused(); p; p = p->GetParent())
        EXPECT_TRUE(p->HasCursorOver()) << p->GetIdentifier().c_str();
    } else {
      // The window that had it went with its screen: nothing is given the
      // focus that is not on show.
      EXPECT_EQ(nullptr, Focused());
    }
    m_pManager->ScreenStackClear();
    m_pManager->GetFocusHelper().FocusOn(nullptr, false);
  }
}

TEST_F(GenericScreenTest, AnAlertWithoutOptionsShowsItsPopUpAlone) {
  GenericScreen::ShowAlertEx("Note", "Just a note", "", "", "", "", false);
  GenericScreen* p = GenericScreen::GetInstance();
  ASSERT_NE(nullptr, p);
  ASSERT_NE(nullptr, p->GetPopUp());
  EXPECT_TRUE(p->GetPopUp()->IsVisible());
  EXPECT_EQ(1u, p->GetPopUp()->GetButtonRows());
  EXPECT_EQ(nullptr, p->GetChoices());
  EXPECT_TRUE(GenericScreen::IsOnScreen());
  GenericScreen::HideAlertEx("Note");
}

TEST_F(GenericScreenTest, OnlyTheTopAlertReportsAndHidingASharedIdentifierTakesTheLowerOne) {
  GenericScreen::ShowAlertEx("Same", "First", "A", "", "", "", false);
  GenericScreen::ShowAlertEx("Other", "Second", "A", "B", "", "", false);
  GenericScreen::ShowAlertEx("Same", "Third", "A", "B", "C", "", false);
  GenericScreen* p = GenericScreen::GetInstance();
  ASSERT_EQ(3, p->GetAlertCount());
  // A covered alert never reports.
  GenericScreen::SetOptionEx(2);
  EXPECT_EQ(0, GenericScreen::GetOptionEx("Other"));
  EXPECT_EQ(2, GenericScreen::GetOptionEx("Same"));
  GenericScreen::HideAlertEx("Same");
  ASSERT_EQ(2, p->GetAlertCount());
  EXPECT_EQ("Second", std::string(p->GetAlert(0).m_strText.c_str()));
  EXPECT_EQ("Third", std::string(p->GetAlert(1).m_strText.c_str()));
  EXPECT_EQ("NOT SET", std::string(p->GetAlert(2).m_strIdentifier.c_str()));
  // The top is still the third alert, with its three buttons.
  EXPECT_EQ((std::vector<std::string>{"Option0", "Option1", "Option2"}), Buttons());
  GenericScreen::HideAlertEx("Missing");
  EXPECT_EQ(2, p->GetAlertCount());
  GenericScreen::HideAlertEx("Same");
  EXPECT_EQ((std::vector<std::string>{"Option0", "Option1"}), Buttons());
  EXPECT_TRUE(GenericScreen::IsInStack("Other"));
  EXPECT_FALSE(GenericScreen::IsInStack("Same"));
  GenericScreen::HideAlertEx("Other");
  EXPECT_EQ(0, p->GetAlertCount());
}

TEST_F(GenericScreenTest, AFifthAlertIsRefused) {
  const char* names[] = {"One", "Two", "Three", "Four", "Five"};
  for (const char* pName : names) GenericScreen::ShowAlertEx(pName, pName, "A", "", "", "", false);
  GenericScreen* p = GenericScreen::GetInstance();
  EXPECT_EQ(4, p->GetAlertCount());
  EXPECT_TRUE(GenericScreen::IsInStack("Four"));
  EXPECT_FALSE(GenericScreen::IsInStack("Five"));
  // The top is still the fourth, and it answers.
  Press("Option0");
  EXPECT_EQ(1, GenericScreen::GetOptionEx("Four"));
  for (const char* pName : names) GenericScreen::HideAlertEx(pName);
  EXPECT_EQ(0, p->GetAlertCount());
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
}

TEST_F(GenericScreenTest, TheBlockingCountFollowsTheBlockingAlerts) {
  struct Step {
    bool bShow;
    const char* pName;
    bool bBlocking;
    int32_t count;
  } steps[] = {
      // A blocking alert below a non-blocking one: hiding it lowers once.
      {true, "Block", true, 1},
      {true, "Plain", false, 1},
      {false, "Block", false, 0},
      {false, "Plain", false, 0},
      // Uncovered again, a blocking alert is not counted twice.
      {true, "Block", true, 1},
      {true, "Plain", false, 1},
      {false, "Plain", false, 1},
      {true, "Block2", true, 2},
      {false, "Block", false, 1},
      {false, "Block2", false, 0},
  };
  for (const Step& s : steps) {
    if (s.bShow) {
      GenericScreen::ShowAlertEx(s.pName, s.pName, "A", "", "", "", s.bBlocking);
    } else {
      GenericScreen::HideAlertEx(s.pName);
    }
    EXPECT_EQ(s.count, GameFlow::GetInputBlockCount()) << (s.bShow ? "show " : "hide ") << s.pName;
  }
  // After the last alert the count is 0 whatever it was.
  GenericScreen::ShowAlertEx("Plain", "Plain", "A", "", "", "", false);
  GameFlow::RaiseInputBlock();
  GameFlow::RaiseInputBlock();
  GenericScreen::HideAlertEx("Plain");
  EXPECT_EQ(0, GameFlow::GetInputBlockCount());
}

TEST_F(GenericScreenTest, KillingRemovesEveryAlertAndTheScreenStaysOffTheStack) {
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
  m_pManager->InGame();
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
  BaseScreen* pActive = m_pManager->GetActiveScreen();
  GenericScreen::ShowAlertEx("Block", "Blocking", "A", "B", "", "", true);
  GenericScreen::ShowAlertEx("Plain", "Plain", "A", "", "", "", false);
  GenericScreen* p = GenericScreen::GetInstance();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(pActive, m_pManager->GetActiveScreen());
  EXPECT_FALSE(GenericScreen::IsUnderContruction());
  bool bUnderRoot = false;
  for (TaskObject* t = m_pRoot->GetFirstChild(); t; t = t->GetNextSibling()) bUnderRoot |= t == p;
  EXPECT_TRUE(bUnderRoot);
  EXPECT_EQ(1, GameFlow::GetInputBlockCount());
  GenericScreen::KillEx();
  EXPECT_EQ(0, p->GetAlertCount());
  EXPECT_FALSE(GenericScreen::IsOnScreen());
  EXPECT_EQ(nullptr, p->GetPopUp());
  EXPECT_EQ(nullptr, p->GetFirstChild());
  EXPECT_EQ(0, GameFlow::GetInputBlockCount());
  EXPECT_EQ(0, PopUp::m_CurrentLevel);
  EXPECT_FALSE(GenericScreen::IsKilling());
}

// The front-end manager and the game flow reach the alert screen through
// IAlerts, and the wrapped text its parent row through IMenus.
TEST_F(GenericScreenTest, TheAlertsAndMenusServicesReachTheAlertScreenAndTheMenuRows) {
  g_Alerts.Register(&AlertsService::Instance());
  g_Menus.Register(&MenusService::Instance());
  struct Unregister {
    ~Unregister() {
      g_Menus.Register(nullptr);
      g_Alerts.Register(nullptr);
    }
  } unregister;
  BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
  EXPECT_FALSE(g_Alerts->AlertScreenExists());
  EXPECT_EQ(nullptr, g_Alerts->GetAlertRoot());
  g_Alerts->EnsureAlertScreen();
  ASSERT_TRUE(g_Alerts->AlertScreenExists());
  EXPECT_FALSE(g_Alerts->IsAlertOnScreen());
  EXPECT_FALSE(g_Alerts->IsAlertScreenBeingConstructed());

  GenericScreen::ShowAlertEx("Ask", "Question", "A", "B", "", "", false);
  Drain();
  EXPECT_TRUE(g_Alerts->IsAlertOnScreen());
  EXPECT_EQ(GenericScreen::GetInstance()->GetRootWindow(), g_Alerts->GetAlertRoot());
  Press("Option1");
  EXPECT_EQ(2, g_Alerts->GetAlertOption("Ask"));
  g_Alerts->HideAlert("Ask");
  EXPECT_FALSE(GenericScreen::IsInStack("Ask"));
  EXPECT_FALSE(g_Alerts->IsAlertOnScreen());

  GenericScreen::ShowAlertEx("Other", "Question", "A", "", "", "", false);
  g_Alerts->KillAlertScreen();
  EXPECT_FALSE(GenericScreen::IsInStack("Other"));
  EXPECT_EQ(nullptr, g_Alerts->GetAlertRoot());

  BaseWindow* pMenu = MakeTop("Menu");
  ASSERT_NE(nullptr, pMenu);
  ZymPtr<TextMenuItem> pRow =
      TextMenuItem::Create("Row", "Key", static_cast<TextJustificationEnum>(0), 14.0f, 100.0f, 1.0f, 24, pMenu);
  ASSERT_TRUE(pRow);
  pRow->SetNavigable(true);
  EXPECT_FALSE(g_Menus->IsNavigableMenuItem(pRow.Get()));  // no callback yet
  pRow->SetCallbackOnCross(FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
  EXPECT_TRUE(g_Menus->IsNavigableMenuItem(pRow.Get()));
  pRow->SetNavigable(false);
  EXPECT_FALSE(g_Menus->IsNavigableMenuItem(pRow.Get()));
  EXPECT_FALSE(g_Menus->IsNavigableMenuItem(pMenu));
  EXPECT_FALSE(g_Menus->IsNavigableMenuItem(nullptr));
}

TEST_F(GenericScreenTest, AnAnsweredPromptPopsItselfAndQueuesItsCallback) {
  LoadTexts({{"Prompt.Quit", "Quit the game?"}});
  m_pManager->InGame();
  struct Case {
    const char* pButton;
    const char* pQueued;
  } cases[] = {{"Option0", "id PositiveCallback"}, {"Option1", "id NegativeCallback"}};
  for (const Case& c : cases) {
    m_Recorder.m_Runs.clear();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    PromptScreen::ScreenStackPush("Quit", "Prompt.Quit", "FEText.Yes", "FEText.No",
                                  FE::Bind(&wintest::Recorder::OnId, &m_Recorder),
                                  FE::Bind(&wintest::Recorder::OnId, &m_Recorder));
    // One screen lives at a time: the one below is made again on the pop.
    BaseScreen* pPrompt = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, pPrompt);
    ASSERT_EQ(&PromptScreen::c_class, pPrompt->GetClass());
    GenericScreen* pAlerts = GenericScreen::GetInstance();
    ASSERT_NE(nullptr, pAlerts);
    ASSERT_EQ(1, pAlerts->GetAlertCount());
    EXPECT_EQ("Confirm", std::string(pAlerts->GetAlert(0).m_strIdentifier.c_str()));
    EXPECT_EQ("Quit the game?", std::string(pAlerts->GetAlert(0).m_strText.c_str()));
    EXPECT_EQ(1, GameFlow::GetInputBlockCount());
    EXPECT_EQ((std::vector<std::string>{"Option0", "Option1"}), Buttons());
    // Unanswered, it stays.
    pPrompt->LogicUpdate(100);
    EXPECT_EQ(&PromptScreen::c_class, m_pManager->GetActiveScreen()->GetClass());
    EXPECT_TRUE(m_Recorder.m_Runs.empty());
    Press(c.pButton);
    pPrompt->LogicUpdate(116);
    ASSERT_NE(nullptr, m_pManager->GetActiveScreen());
    EXPECT_EQ(&BaseScreen::c_class, m_pManager->GetActiveScreen()->GetClass()) << c.pButton;
    EXPECT_EQ(1, m_pManager->GetStackSize());
    EXPECT_FALSE(GenericScreen::IsOnScreen());
    EXPECT_EQ(0, GameFlow::GetInputBlockCount());
    Drain();
    EXPECT_EQ(std::vector<std::string>{c.pQueued}, m_Recorder.m_Runs) << c.pButton;
    m_pManager->ScreenStackPop();
  }
}

}  // namespace alerttest
