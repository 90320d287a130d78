// The golf screen base on a screen of the front end: the outlined title and
// its fit, the credits counter and its text, the back button's pulse, its
// hiding under an alert and its moves, the neighbour lists of pictures and
// the list box's items.
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "flow/GameFlow.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "game/widgets/GridTestSupport.h"
#include "widgets/AlertsService.h"
#include "widgets/BackButton.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/ListBox.h"
#include "widgets/MenusService.h"
#include "widgets/PopUp.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TextMenuItem.h"
#include "widgets/api/IAlerts.h"
#include "widgets/api/IMenus.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace ruvatest {

// Fixture that puts a fresh RuvaBaseScreen on top of the stack before each test and hands it over
// as m_pScreen. The tests call the screen and its widgets directly, then read back positions,
// scales, frames, focus and the runs noted by m_Recorder.
class RuvaBaseScreenTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    gridtest::GridFixture::SetUp();
    // A failed ASSERT in the base only returns from the base's own SetUp, so this one has to look
    // for it and stop before it uses the manager.
    if (HasFatalFailure()) return;
    ZymPtr<XSpriteSetDescriptor> pBack = itemtest::Sheet("BackIcon", 64, 32);
    ZymPtr<XSpriteSetDescriptor> pGrass = itemtest::Sheet("TitleGrass", 64, 32);
    LoadBundle("bundles:/Golf.bdl", {{"BackIcon", pBack.Get()}, {"TitleGrass", pGrass.Get()}});
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<RuvaBaseScreen>(), "RuvaBaseScreen");
    // The cast also gives null when another kind of screen is active. The two asserts then fail
    // SetUp, and gtest skips the test body, so tests may use m_pScreen and its root window
    // unchecked.
    m_pScreen = dynamic_cast<RuvaBaseScreen*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, m_pScreen);
    ASSERT_NE(nullptr, m_pScreen->GetRootWindow());
  }
  // The alert and menu services, the pop-up level and the input block are global and would carry
  // over into the next test. They are reset after every test, whether or not it showed an alert,
  // and before the base takes down the rest.
  void TearDown() override {
    g_Alerts.Register(nullptr);
    g_Menus.Register(nullptr);
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    gridtest::GridFixture::TearDown();
  }
  // The back button's icon after a graphic update at the time.
  XSpriteSetInstance* DrawBack(uint32_t time) {
    // The time is passed in, so a test can ask for any moment of the pulse without waiting. Null
    // means that no back button has been added yet.
    BackButton* pButton = m_pScreen->GetBackButton();
    if (!pButton) return nullptr;
    pButton->GraphicUpdate(time);
    return pButton->GetIcon();
  }
  // A missing icon or frame array gives 255, which matches neither frame 0 nor frame 1, so the
  // back button's checks fail instead of crashing.
  static uint32_t Frame(XSpriteSetInstance* pIcon) {
    uint8_t* pFrames = pIcon ? pIcon->EditSpriteFrames() : nullptr;
    return pFrames ? pFrames[0] : 255u;
  }

  // Borrowed from the front-end manager and not released here; set anew by each SetUp.
  RuvaBaseScreen* m_pScreen = nullptr;
};

TEST_F(RuvaBaseScreenTest, TheTitleFitsItsWidthBetweenTenAndThirtyOneWithEightOutlineCopies) {
  // Every character of the test font is one unit wide at scale 1: the size
  // is (width - 1) / characters, bounded.
  struct Case {
    // At width 400, two characters give 399 / 2 = 199.5, cut to 31; twenty give 19.95, inside the
    // bounds; a hundred give 3.99, raised to 10.
    std::string text;
    float size;
  } cases[] = {{"Go", 31.0f}, {std::string(20, 'x'), 399.0f / 20.0f}, {std::string(100, 'x'), 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FLOAT_EQ(c.size, RuvaBaseScreen::GetGoodFontSize(c.text.c_str(), 400.0f, 31.0f, 10.0f));
    m_pScreen->SetTitleString(c.text.c_str());
    // The outline copies must carry the same text and size as the main text, or the outline would
    // not line up with it.
    for (uint32_t i = 0; i < RuvaBaseScreen::kTitleTexts; ++i) {
      LimitedSizeText* pText = m_pScreen->GetTitleText(i);
      ASSERT_NE(nullptr, pText) << i;
      EXPECT_STREQ(c.text.c_str(), pText->GetText().c_str());
      EXPECT_FLOAT_EQ(c.size, pText->GetMaxScale()) << i;
    }
  }
  // The main text last, at (41, 284), orange; the copies 1.86 round it in
  // the dark outline colour, all on a transparent back.
  LimitedSizeText* pMain = m_pScreen->GetTitleText(8);
  EXPECT_EQ("(41, 284, 0)", itemtest::V(pMain->GetPosition()));
  EXPECT_EQ(RuvaBaseScreen::kTitleColour, Colour(pMain));
  EXPECT_EQ(RuvaBaseScreen::kTitleBackColour, BackColour(pMain));
  // The loop above left the title at size 10, yet the expected offset is still 0.06 of the largest
  // size, 31: 1.86 units however small the text was fitted.
  const float step = 0.06f * 31.0f;
  // Three of the eight directions stand for the rest. Copy 0 goes left and up: x is 41 - 1.86 =
  // 39.14 and y is 284 + 1.86 = 285.86.
  struct Copy {
    uint32_t index;
    float dx, dy;
  } copies[] = {{0, -1, 1}, {4, 1, 0}, {7, 1, -1}};
  for (const Copy& c : copies) {
    LimitedSizeText* pCopy = m_pScreen->GetTitleText(c.index);
    // Floats near 284 lie about 0.00003 apart, so the tolerance allows a few steps of rounding and
    // no real shift.
    EXPECT_NEAR(41.0f + c.dx * step, pCopy->GetPosition().x, 1e-4f) << c.index;
    EXPECT_NEAR(284.0f + c.dy * step, pCopy->GetPosition().y, 1e-4f) << c.index;
    EXPECT_EQ(RuvaBaseScreen::kTitleOutlineColour, Colour(pCopy)) << c.index;
  }
  // The grass is made once, beside the title.
  XSpriteSetInstance* pGrass = m_pScreen->GetTitleGraphic();
  ASSERT_NE(nullptr, pGrass);
  EXPECT_EQ("(63, 285, 0)", itemtest::V(pGrass->GetPosition()));
  EXPECT_EQ("(50, 25, 1)", itemtest::V(pGrass->GetScale()));
  m_pScreen->SetTitleString("Again");
  EXPECT_EQ(pGrass, m_pScreen->GetTitleGraphic());
}

TEST_F(RuvaBaseScreenTest, TheTitleIsTranslatedOrItsKeyAndTheCounterLaysItOutNarrower) {
  LoadTexts({{"Golf.Title", std::string(20, 'y')}});
  m_pScreen->SetTitleString("");
  EXPECT_EQ(nullptr, m_pScreen->GetTitleText(8)) << "an empty key shows nothing";
  m_pScreen->SetTitleString("Golf.Title");
  EXPECT_STREQ(std::string(20, 'y').c_str(), m_pScreen->GetTitleText(8)->GetText().c_str());
  // The size comes from the translated text, not the key: the ten characters of "Golf.Title" would
  // give 39.9, cut to 31, where the twenty shown give 19.95.
  EXPECT_FLOAT_EQ(399.0f / 20.0f, m_pScreen->GetTitleText(8)->GetMaxScale());
  // The counter takes room: the title is shown again at width 280.
  m_pScreen->SetCoinAmount(5.0f, true);
  // No new SetTitleString call is made here: SetCoinAmount itself has to fit the current title
  // again, now to 279 / 20 = 13.95.
  EXPECT_FLOAT_EQ(279.0f / 20.0f, m_pScreen->GetTitleText(8)->GetMaxScale());
  // The same text is laid out again at the new size.
  ASSERT_NE(nullptr, m_pScreen->GetTitleText(8)->GetTextInstance());
  // The maximum scale is only a limit on the text. The instance's own scale shows that the text
  // was really laid out again.
  EXPECT_FLOAT_EQ(279.0f / 20.0f, m_pScreen->GetTitleText(8)->GetTextInstance()->GetScale().y);
  m_pScreen->SetTitleString("No.Such.Key");
  EXPECT_STREQ("No.Such.Key", m_pScreen->GetTitleText(0)->GetText().c_str());
  // The key itself is measured when it has no translation: eleven characters at width 280 give
  // about 25.4. Copy 0 is read here, so the outline is covered as well as the main text.
  EXPECT_FLOAT_EQ(279.0f / 11.0f, m_pScreen->GetTitleText(0)->GetMaxScale());
}

TEST_F(RuvaBaseScreenTest, TheCounterMovesATenthOfTheWayEachUpdateThenSnaps) {
  // With true the amount is taken at once; with false, as further down, the shown value walks
  // towards it.
  m_pScreen->SetCoinAmount(0.0f, true);
  XSpriteSetInstance* pIcon = m_pScreen->GetCoinIcon();
  ASSERT_NE(nullptr, pIcon);
  ASSERT_NE(nullptr, m_pScreen->GetCoinText());
  EXPECT_EQ("(452.5, 286, 0)", itemtest::V(pIcon->GetPosition()));
  EXPECT_EQ(RuvaBaseScreen::kCoinFrame, Frame(pIcon));
  m_pScreen->UpdateCoins();
  EXPECT_EQ(0.0f, m_pScreen->GetCoinShown()) << "a snapped amount is reached at the next update";
  EXPECT_STREQ("0", m_pScreen->GetCoinText()->GetText().c_str());

  m_pScreen->SetCoinAmount(1000.0f, false);
  // Each update adds a tenth of what is left: 0 + 1000 / 10 = 100, then 100 + 900 / 10 = 190, then
  // 190 + 810 / 10 = 271.
  const struct {
    float shown;
    const char* text;
  } steps[] = {{100.0f, "100"}, {190.0f, "190"}, {271.0f, "271"}};
  for (const auto& s : steps) {
    m_pScreen->UpdateCoins();
    EXPECT_FLOAT_EQ(s.shown, m_pScreen->GetCoinShown());
    EXPECT_STREQ(s.text, m_pScreen->GetCoinText()->GetText().c_str());
    EXPECT_FLOAT_EQ(RuvaBaseScreen::kCoinScale, pIcon->GetScale().x) << "larger while it moves";
  }
  // The distance left shrinks to nine tenths each time, so from 271 the counter needs roughly 64
  // more updates. The limit of 200 keeps a counter that never arrives from looping forever; the
  // check after the loop then fails.
  uint32_t updates = 0;
  while (m_pScreen->GetCoinShown() != 1000.0f && updates < 200) {
    // Read before the update, because the step the counter takes depends on the distance left at
    // that moment.
    const float before = m_pScreen->GetCoinShown();
    m_pScreen->UpdateCoins();
    ++updates;
    // It snaps exactly when the step would be 0.1 or less.
    const float step = (1000.0f - before) / 10.0f;
    if (m_pScreen->GetCoinShown() == 1000.0f) {
      EXPECT_LE(step, 0.1f);
    } else {
      EXPECT_GT(step, 0.1f);
    }
  }
  // Exact equality is meant: the last update puts the counter on the target itself, not merely
  // close to it.
  EXPECT_EQ(1000.0f, m_pScreen->GetCoinShown());
  EXPECT_STREQ("1,000", m_pScreen->GetCoinText()->GetText().c_str());
  EXPECT_FLOAT_EQ(RuvaBaseScreen::kCoinScaleSettled, pIcon->GetScale().x);
  // Settled: the screen's update leaves it alone.
  m_pScreen->LogicUpdate(16);
  EXPECT_EQ(1000.0f, m_pScreen->GetCoinShown());

  m_pScreen->DisplayCredits(false);
  EXPECT_FALSE(pIcon->GetVisibility());
}

// The fraction is dropped, not rounded, so 999.9 stays "999"; the moving counter passes through
// such values, 343.9 right after 271. Groups after the first keep their zeros, as in "1,005", and
// a negative amount shows as "0".
TEST_F(RuvaBaseScreenTest, CreditsShowWithThousandsSeparators) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{1234567.0f, "1,234,567"}, {1005.0f, "1,005"},        {999.0f, "999"}, {999.9f, "999"},
               {1000.0f, "1,000"},        {1000000.0f, "1,000,000"}, {0.0f, "0"},     {-5.0f, "0"}};
  for (const Case& c : cases) EXPECT_STREQ(c.text, RuvaBaseScreen::FormatCoins(c.value).c_str()) << c.value;
}

TEST_F(RuvaBaseScreenTest, TheBackButtonPulsesOnlyWithTheFocusAndHidesUnderAnAlert) {
  m_pScreen->AddBackButton(FE::Bind(&wintest::Recorder::OnId, &m_Recorder), nullptr);
  BackButton* pButton = m_pScreen->GetBackButton();
  ASSERT_NE(nullptr, pButton);
  EXPECT_STREQ("BackButton", pButton->GetIdentifier().c_str());
  EXPECT_EQ(m_pScreen->GetRootWindow(), pButton->GetParent());
  EXPECT_FALSE(pButton->IsUsedInScreenCalculations());
  EXPECT_EQ("(40, 40)", itemtest::V(pButton->GetSize()));
  EXPECT_EQ(BackButton::kCrossSound, pButton->GetCrossSound());

  // Without the focus: scale 20 and frame 0 at any time.
  for (uint32_t time : {0u, 300u, 1000u}) {
    XSpriteSetInstance* pIcon = DrawBack(time);
    ASSERT_NE(nullptr, pIcon);
    EXPECT_EQ(20.0f, pIcon->GetScale().x) << time;
    EXPECT_EQ(0u, Frame(pIcon)) << time;
    EXPECT_TRUE(pIcon->GetVisibility());
  }
  m_pScreen->FocusOnBack();
  ASSERT_TRUE(m_pScreen->DoesBackButtonHaveFocus());
  // With it: 20 + |4 cos(time / 275)|, lit frame, between 20 and 24.
  float least = 100.0f, most = 0.0f;
  // The pulse repeats every 275 * pi, about 864, so the range holds more than two. Time 0 gives
  // cos 0 = 1 and exactly 24; the sample at 1295 falls next to a zero of the cosine and gives
  // about 20.01.
  for (uint32_t time = 0; time < 2000; time += 37) {
    XSpriteSetInstance* pIcon = DrawBack(time);
    const float expected = 20.0f + std::fabs(4.0f * std::cos(float(time) / 275.0f));
    EXPECT_FLOAT_EQ(expected, pIcon->GetScale().x) << time;
    EXPECT_FLOAT_EQ(expected, pIcon->GetScale().y) << time;
    EXPECT_EQ(1u, Frame(pIcon)) << time;
    least = std::min(least, pIcon->GetScale().x);
    most = std::max(most, pIcon->GetScale().x);
  }
  EXPECT_EQ(24.0f, most);
  EXPECT_NEAR(20.0f, least, 0.2f);

  // An alert takes the front end's input: the icon hides until it goes.
  LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
  // The services are registered only from here on, so everything above ran without an alert;
  // TearDown takes them out again.
  g_Menus.Register(&MenusService::Instance());
  g_Alerts.Register(&AlertsService::Instance());
  GenericScreen::ShowAlertEx("Ask", "Question", "FEText.Yes", "", "", "", false);
  // The button is drawn again before each look, since the icon's visibility is read as the latest
  // graphic update left it.
  EXPECT_FALSE(DrawBack(100)->GetVisibility());
  GenericScreen::HideAlertEx("Ask");
  EXPECT_TRUE(DrawBack(100)->GetVisibility());
  // Hidden with its parent, too.
  m_pScreen->GetRootWindow()->SetVisible(false);
  EXPECT_FALSE(DrawBack(100)->GetVisibility());
}

TEST_F(RuvaBaseScreenTest, UpOnTheBackButtonReachesTheGridUnlessAnUpCallbackIsGiven) {
  GridList* pGrid =
      m_pScreen->CreateGridListBox("Grid", XVector3{0.0f, 0.0f, 0.0f}, XVector2f{200.0f, 60.0f}, 1.0f, 3.0f, nullptr);
  ASSERT_NE(nullptr, pGrid);
  EXPECT_EQ(pGrid, m_pScreen->GetGridList());
  EXPECT_EQ(m_pScreen, pGrid->GetScreen()) << "the current screen when none is given";
  Fill(pGrid, 3);
  m_pScreen->AddBackButton(FE::Bind(&wintest::Recorder::OnId, &m_Recorder), nullptr);
  BackButton* pButton = m_pScreen->GetBackButton();
  m_pScreen->FocusOnBack();
  ASSERT_EQ(pButton, Focused());

  // No up callback was given, so Up falls back to the screen's grid.
  pButton->OnUp();
  Drain();
  BaseWindow* pFocused = Focused();
  ASSERT_NE(nullptr, pFocused);
  // The cursor may rest on the grid itself or on one of its items; both count as reaching it.
  EXPECT_TRUE(pFocused == pGrid || pFocused->GetParent() == pGrid) << pFocused->GetIdentifier().c_str();
  EXPECT_FALSE(m_pScreen->DoesBackButtonHaveFocus());

  // Cross and the left mouse button run the select callback.
  pButton->OnCross();
  Drain();
  EXPECT_EQ(std::vector<std::string>{"id BackButton"}, m_Recorder.m_Runs);

  // Again with an up callback: the same button, rebound; Up and the wheel
  // run the callback and the cursor stays.
  const uint32_t children = m_pScreen->GetRootWindow()->GetChildCount();
  m_pScreen->AddBackButton(FE::Bind(&wintest::Recorder::OnA, &m_Recorder),
                           FE::Bind(&wintest::Recorder::OnB, &m_Recorder));
  EXPECT_EQ(pButton, m_pScreen->GetBackButton());
  EXPECT_EQ(children, m_pScreen->GetRootWindow()->GetChildCount());
  m_Recorder.m_Runs.clear();
  m_pScreen->FocusOnBack();
  pButton->OnUp();
  pButton->OnMouseWheelUp();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"b", "b"}), m_Recorder.m_Runs);
  EXPECT_TRUE(m_pScreen->DoesBackButtonHaveFocus());
}

TEST_F(RuvaBaseScreenTest, PicturesMoveTheCursorToTheFirstUsableNeighbourOfEachList) {
  BaseWindow* pRoot = m_pScreen->GetRootWindow();
  StaticGraphic* pOther = m_pScreen->AddStaticGraphic("Other", "StatusIcons", XVector3{100.0f, 0.0f, 0.0f},
                                                      XVector3{8.0f, 8.0f, 1.0f}, 0, 1, pRoot, nullptr, "", "", "", "");
  StaticGraphic* pHidden =
      m_pScreen->AddStaticGraphic("Hidden", "StatusIcons", XVector3{0.0f, 50.0f, 0.0f}, XVector3{8.0f, 8.0f, 1.0f}, 0,
                                  1, pRoot, nullptr, "", "", "", "");
  // The four lists at the end are for up, down, left and right, in that order. Up has to pass over
  // a name that no window has and a window that is hidden before it reaches "Other".
  StaticGraphic* pPicture = m_pScreen->AddStaticGraphic(
      "Picture", "StatusIcons", XVector3{0.0f, 0.0f, 0.0f}, XVector3{8.0f, 8.0f, 1.0f}, 0, 1, pRoot,
      FE::Bind(&wintest::Recorder::OnId, &m_Recorder), "Missing,Hidden,Other", "Other", "", "Hidden");
  ASSERT_NE(nullptr, pOther);
  ASSERT_NE(nullptr, pHidden);
  ASSERT_NE(nullptr, pPicture);
  // Hidden only after the picture was given its lists, so the neighbour's visibility has to be
  // judged at the press and not when the picture is made.
  pHidden->SetVisible(false);

  struct Case {
    void (BaseWindow::*press)();
    const char* name;
    BaseWindow* expected;
  } cases[] = {
      {&BaseWindow::OnUp, "Up", pOther},       {&BaseWindow::OnMouseWheelUp, "wheel up", pOther},
      {&BaseWindow::OnDown, "Down", pOther},   {&BaseWindow::OnMouseWheelDown, "wheel down", pOther},
      {&BaseWindow::OnLeft, "Left", pPicture}, {&BaseWindow::OnRight, "Right", pPicture},
  };
  for (const Case& c : cases) {
    // Up and Down move the cursor away, so each case puts it back on the picture first.
    m_pScreen->SetCursor(pPicture);
    ASSERT_EQ(pPicture, Focused());
    (pPicture->*c.press)();
    Drain();
    EXPECT_EQ(c.expected, Focused()) << c.name;
  }
  // Left and Right both leave the cursor where it is, but for different reasons: Left has no
  // callback at all, while the list for Right names only a hidden window.
  EXPECT_FALSE(pPicture->GetCallbackOn(FE::Left)) << "an empty list binds nothing";
  pPicture->OnLMB();
  Drain();
  // One entry in all: none of the six direction presses ran the select callback.
  EXPECT_EQ(std::vector<std::string>{"id Picture"}, m_Recorder.m_Runs);
}

TEST_F(RuvaBaseScreenTest, ListItemsRunTheirCursorOverCallbackAndTheFocusAnimationWhenGiven) {
  ListBox* pBox = m_pScreen->CreateListBox("List", XVector3{0.0f, 0.0f, 0.0f}, 80.0f, kTextJustification_Left);
  ASSERT_NE(nullptr, pBox);
  EXPECT_EQ(pBox, m_pScreen->GetListBox());
  EXPECT_TRUE(pBox->IsFrameTransparent());
  // The four cases cover each mix of callback and animation. An empty animation name and a null
  // one both count as none; with the animation alone the slot is filled, but the recorder notes
  // nothing.
  struct Case {
    const char* id;
    bool bCursorOver;
    const char* pAnim;
    bool bFilled;
    std::vector<std::string> runs;
  } cases[] = {{"Both", true, "Focus", true, {"a"}},
               {"OverOnly", true, "", true, {"a"}},
               {"AnimOnly", false, "Focus", true, {}},
               {"Neither", false, nullptr, false, {}}};
  for (const Case& c : cases) {
    m_Recorder.m_Runs.clear();
    TextMenuItem* pItem = m_pScreen->AddListBoxItem(
        c.id, c.id, c.pAnim, FE::Bind(&wintest::Recorder::OnId, &m_Recorder),
        c.bCursorOver ? FE::Bind(&wintest::Recorder::OnA, &m_Recorder) : ZymPtr<FrontEndCallback>(), 100.0f);
    ASSERT_NE(nullptr, pItem) << c.id;
    ZymPtr<FrontEndCallback>& pOver = pItem->GetCallbackOn(FE::CursorOver);
    EXPECT_EQ(c.bFilled, bool(pOver)) << c.id;
    // Run directly instead of by moving the cursor. The select callback would be noted with an
    // "id" entry, so the expected runs also show that it stays out of this slot.
    if (pOver) pOver->execute();
    EXPECT_EQ(c.runs, m_Recorder.m_Runs) << c.id;
  }
}

}  // namespace ruvatest
