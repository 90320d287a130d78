// The golfer choice: its golfer list and the new-golfer entry, naming a
// golfer on the keyboard (trimmed, refused when the name is taken, dropped
// when blank), deleting, the club change and the preview's bars, and the
// nine presses that earn credits.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/GolferScreensTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "profile/UserProfileWiz.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "widgets/GridList.h"
#include "widgets/PopUp.h"
#include "widgets/SWKeyboard2.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using Strings = std::vector<std::string>;

// Makes an 8 by 8 picture of a single frame in memory: image into texture map, map into the font's
// stages, font as the sprite shader. The name given is also the key it has in the bundle.
ZymPtr<XBitmapDescriptor> BallPicture(const char* pName) {
  ZymPtr<XImage> pImage(ZymCreate<XImage>());
  pImage->SetFormat(kImageFormat_A8R8G8B8);
  pImage->SetWidth(8);
  pImage->SetHeight(8);
  pImage->Initialize();
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetEnable(true);
  pMap->SetTexture(pImage.Get());
  pFont->GetTextureStages().Append(pMap.Get());
  ZymPtr<XBitmapDescriptor> p(ZymCreate<XBitmapDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(1);
  p->SetStoredSceneIndex(24);
  p->SetSpriteShader(pFont.Get());
  p->SetImageSize(8, 8);
  p->SetFrameGrid(1, 1, 8, 8, 1);
  return p;
}

// Opens the golfer choice over a profile whose golfers each test sets up itself with KeepGolfers()
// and AddGolfer(). That has to happen before Push(), or be followed by AddAllTheTeams(), because
// the open screen keeps the list it was filled with.
class PlobSelectTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so that the pool limits are known when it runs.
    m_pPoolSettings = kSelectPools;
    screenstest::ScreensFixture::SetUp();
    // An ASSERT that fails in the base SetUp does not stop this function, so it has to leave by
    // itself.
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    // Owns the sheets while the item list refers to them by raw pointer; it must last until
    // LoadBundle() is done.
    std::vector<ZymPtr<XSpriteSetDescriptor>> sheets;
    std::vector<std::pair<std::string, IXSerializable*>> items;
    for (const char* pName : {"FE_menus", "StatusIcons", "BackIcon", "TitleGrass", "CustomiseGolferButton",
                              "ClubButton", "DeleteGolferButton", "StartButton"}) {
      sheets.push_back(widgettest::WhiteSpriteSet(pName));
      items.push_back({pName, sheets.back().Get()});
    }
    ZymPtr<XBitmapDescriptor> pBall = BallPicture("ItemPlaceHolder15");
    items.push_back({"ItemPlaceHolder15", pBall.Get()});
    LoadBundle("bundles:/Select.bdl", items);
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    LoadMesh("flimzo", {{"Breathe", 1.0f}, {"Win", 1.0f}, {"Sneeze", 1.5f}, {"ClubIdle1", 1.0f}, {"Attention", 1.0f}});
    LoadMesh("ClubHeld", {{"ClubIdle1", 1.0f}});
    LoadTexts({{"FEText.SelectGolfer.NewGolfer", "New Golfer"},
               {"FEText.DuplicateTeamName", "%TeamName% is taken"},
               {"FEText.ConfirmDeleteGolfer", "Delete %TeamName%?"},
               {"Team.Default.Bob", "Bob"},
               {"TEXT.Driver", "Driver"},
               {"TEXT.Iron", "Iron"},
               {"TEXT.SandWedge", "Sand Wedge"},
               {"TEXT.Putter", "Putter"}});
    m_pWiz = ZymCreate<UserProfileWiz>();
    UserProfileWiz::ResetClassState();
    // The recorded presses are static and stay when a screen closes, which the last test makes use
    // of. Without this fill, presses from one test could complete the sequence in another.
    for (uint32_t& press : PlobSelectScreen::uEntered) press = 9;
    PlobSelectScreen::c_LastItem = 0;
  }
  void TearDown() override {
    // This pointer owns a reference, so it is dropped first; otherwise it would keep the screen
    // alive while the base takes down the world around it.
    m_pScreen = nullptr;
    GenericScreen::HideAlertEx(PlobSelectScreen::kDuplicateAlert);
    GenericScreen::HideAlertEx(PlobSelectScreen::kDeleteAlert);
    screenstest::ScreensFixture::TearDown();
    m_pWiz = nullptr;
    UserProfileWiz::ResetClassState();
    PopUp::m_CurrentLevel = 0;
  }

  void Push() {
    // The 20 is the return screen, which the new-golfer test finds again through
    // GetReturnScreen().
    PlobSelectScreen::ScreenStackPushSinglePlayer(1, 0, 0, 20);
    m_pManager->ScreenStackForceTransition(false);
    // Null when another class of screen is active. The ASSERT only leaves Push(), not the test
    // that called it.
    m_pScreen = dynamic_cast<PlobSelectScreen*>(m_pManager->GetActiveScreen());
    ASSERT_NE(nullptr, m_pScreen.Get());
  }
  // The golfer list's entries as shown.
  Strings Entries() {
    Strings out;
    GridList* pGrid = m_pScreen->GetGridList();
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) {
      auto* pItem = dynamic_cast<TextButtonGridItem*>(pGrid->GetItem(i));
      // An entry of another class becomes "?" and is not skipped, so the count and the positions
      // still match the grid.
      out.push_back(pItem ? pItem->GetText().c_str() : "?");
    }
    return out;
  }
  // The profile's golfer titles in stored order.
  static Strings Golfers() {
    Strings out;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    // Teams without a golfer or without a title are left out, so an index into this list need not
    // be the team's index in the profile.
    for (TeamData* p = it.Next(); p; p = it.Next())
      if (p->GetGolfer() && p->GetTitle()) out.push_back(p->GetTitle()->GetName().c_str());
    return out;
  }
  // Keeps the first n golfers of the profile.
  static void KeepGolfers(uint32_t n) {
    // Collected first and removed afterwards, as removing inside the loop would change the list
    // that the iterator is walking.
    std::vector<TeamData*> doomed;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    uint32_t i = 0;
    for (TeamData* p = it.Next(); p; p = it.Next(), ++i)
      if (i >= n) doomed.push_back(p);
    for (TeamData* p : doomed) UserProfileMan::RemoveTeam(p);
  }
  static void AddGolfer(const char* pName, bool bTranslatable = false) {
    ZymPtr<TeamData> pTeam = UserProfileMan::CreateGolferTeam();
    ZymPtr<StringName> pTitle(ZymCreate<StringName>());
    pTitle->SetName(pName);
    // A translatable title holds a text key, not the name itself: "Team.Default.Bob" is shown as
    // "Bob".
    pTitle->SetTranslatable(bTranslatable);
    pTeam->SetTitle(pTitle.Get());
    ASSERT_NE(nullptr, UserProfileMan::InsertTeam(pTeam.Get()));
  }
  // Chooses the new-golfer entry, types the text and presses Return.
  void Name(const char* pText) {
    // Takes the same way as a player: the entry opens the keyboard, and Return hands over the
    // text. The closing Drain() lets the screen deal with the name and drop the keyboard, so
    // callers can check right afterwards that it is gone.
    m_pScreen->AddNewGolfer();
    ASSERT_NE(nullptr, m_pScreen->GetKeyboard());
    m_pScreen->GetKeyboard()->SetText(pText);
    m_pScreen->GetKeyboard()->HandleKeyPress(KeyboardInputHelper::kKey_Return);
    Drain();
  }
  // A save shows only as the wizard being busy, so a test that expects one has to start with it
  // idle.
  static bool SaveRequested() { return UserProfileWiz::IsBusy(); }
  // False for a button that does not exist as well as for a disabled one.
  bool Enabled(uint32_t button) { return m_pScreen->GetButton(button) && m_pScreen->GetButton(button)->IsEnabled(); }

  static constexpr ZymConfigVar kSelectPools[] = {{"GRM.MaxMeshes", "16"},  {"GRM.MaxSpriteSets", "32"},
                                                  {"GRM.MaxText", "600"},   {"GRM.MaxNulls", "900"},
                                                  {"GRM.MaxBitmaps", "32"}, {nullptr, nullptr}};
  ZymPtr<UserProfileWiz> m_pWiz;
  // Holds its own reference, so the screen stays valid for the test's checks even if the manager
  // lets go of it.
  ZymPtr<PlobSelectScreen> m_pScreen;
};

TEST_F(PlobSelectTest, TheListShowsTheGolfersAndANewGolferEntryWhileThereIsRoom) {
  KeepGolfers(2);
  const Strings golfers = Golfers();
  ASSERT_EQ(2u, golfers.size());
  Push();
  EXPECT_EQ((Strings{golfers[0], golfers[1], "New Golfer"}), Entries());
  EXPECT_EQ(0u, m_pScreen->GetSelection());
  // The details are indexed like the list's entries, so entry 0 and details 0 must name the same
  // golfer.
  EXPECT_STREQ(golfers[0].c_str(), m_pScreen->GetDetails(0).m_Name.c_str());
  EXPECT_STREQ(golfers[1].c_str(), m_pScreen->GetDetails(1).m_Name.c_str());

  // Fifteen teams: the new-golfer entry is last; sixteen: there is none.
  for (uint32_t i = 2; i < 15; ++i) AddGolfer(("G" + std::to_string(i)).c_str());
  // AddGolfer() writes to the profile behind the screen's back, so the list is filled anew by
  // hand. Two golfers and the thirteen from G2 to G14 make fifteen, and the new-golfer entry is
  // the sixteenth.
  m_pScreen->AddAllTheTeams(XString(""));
  ASSERT_EQ(16u, Entries().size());
  EXPECT_EQ("New Golfer", Entries().back());
  AddGolfer("G15");
  m_pScreen->AddAllTheTeams(XString(""));
  // Still sixteen entries, now all golfers. The count alone cannot tell the two cases apart, so
  // the last entry is checked too.
  ASSERT_EQ(16u, Entries().size());
  EXPECT_EQ("G15", Entries().back());
}

TEST_F(PlobSelectTest, ANewNameIsTrimmedAppendedSelectedAndSaved) {
  KeepGolfers(2);
  Push();
  ASSERT_FALSE(SaveRequested());
  Name("  Ace  ");
  EXPECT_EQ(nullptr, m_pScreen->GetKeyboard());
  const Strings golfers = Golfers();
  ASSERT_EQ(3u, golfers.size());
  EXPECT_EQ("Ace", golfers.back());
  // The new golfer takes index 2, after the two kept ones, and the new-golfer entry moves behind
  // it.
  EXPECT_EQ("Ace", Entries()[2]);
  EXPECT_EQ(2u, m_pScreen->GetSelection());
  EXPECT_EQ(2u, PlobSelectScreen::c_LastItem);
  EXPECT_TRUE(SaveRequested());
}

TEST_F(PlobSelectTest, TakenOrBlankNamesAddNoGolfer) {
  KeepGolfers(1);
  AddGolfer("Team.Default.Bob", true);
  AddGolfer("Ace");
  Push();
  struct Case {
    const char* pTyped;
    const char* pAlertNames;  // null: no alert
  } cases[] = {
      {"Ace", "Ace is taken"},
      {" Ace ", "Ace is taken"},
      // A translated default title is compared as its text.
      {"Bob", "Bob is taken"},
      {"   ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.pTyped + "\"");
    // The titles are compared as a whole, so a golfer that is added, renamed or moved would be
    // noticed as well.
    const Strings before = Golfers();
    Name(c.pTyped);
    EXPECT_EQ(before, Golfers());
    EXPECT_FALSE(SaveRequested());
    EXPECT_EQ(nullptr, m_pScreen->GetKeyboard());
    // A blank name is dropped in silence: no alert, and the keyboard does not come back.
    if (!c.pAlertNames) {
      EXPECT_FALSE(GenericScreen::IsInStack(PlobSelectScreen::kDuplicateAlert));
      continue;
    }
    ASSERT_TRUE(GenericScreen::IsInStack(PlobSelectScreen::kDuplicateAlert));
    GenericScreen* pAlerts = GenericScreen::GetInstance();
    ASSERT_NE(nullptr, pAlerts);
    ASSERT_GT(pAlerts->GetAlertCount(), 0);
    // The newest alert is the last in the list. Its text is searched for the name, so words around
    // it do not matter.
    const std::string shown = pAlerts->GetAlert(uint32_t(pAlerts->GetAlertCount() - 1)).m_strText.c_str();
    EXPECT_NE(std::string::npos, shown.find(c.pAlertNames)) << shown;
    // Okay opens the keyboard again for another name.
    GenericScreen::SetOptionEx(1);
    m_pScreen->LogicUpdate(16);
    EXPECT_FALSE(GenericScreen::IsInStack(PlobSelectScreen::kDuplicateAlert));
    ASSERT_NE(nullptr, m_pScreen->GetKeyboard());
    // Closes the reopened keyboard, so that the next case starts without one.
    m_pScreen->GetKeyboard()->HandleKeyPress(KeyboardInputHelper::kKey_Escape);
    Drain();
    EXPECT_EQ(nullptr, m_pScreen->GetKeyboard());
  }
}

TEST_F(PlobSelectTest, DeletingIsRefusedBelowThreeEntriesAndOtherwiseSelectsTheFirst) {
  KeepGolfers(1);
  Push();
  // One golfer and the new-golfer entry. Deleting needs at least three entries, which means two
  // golfers, so the last golfer can never go this way.
  ASSERT_EQ(2u, Entries().size());
  EXPECT_FALSE(Enabled(2));
  EXPECT_STREQ("", m_pScreen->GetRootWindow()->GetDefButtonText(1).c_str());
  m_pScreen->DeleteTeam(0xFFFFFFFFu);
  // Answers Yes although no question should be open, to show that such an answer deletes nothing.
  GenericScreen::SetOptionEx(1);
  m_pScreen->LogicUpdate(16);
  EXPECT_EQ(1u, Golfers().size());
  EXPECT_FALSE(SaveRequested());

  AddGolfer("Ace");
  AddGolfer("Cid");
  m_pScreen->AddAllTheTeams(XString(""));
  // Selects the second golfer, Ace. The calls to DeleteTeam() below pass 0xFFFFFFFF and no index,
  // and it is this selected golfer that goes.
  m_pScreen->PlobInfoRequired(1);
  EXPECT_TRUE(Enabled(2));
  m_pScreen->DeleteTeam(0xFFFFFFFFu);
  ASSERT_TRUE(GenericScreen::IsInStack(PlobSelectScreen::kDeleteAlert));
  // "No" keeps the golfer.
  GenericScreen::SetOptionEx(2);
  m_pScreen->LogicUpdate(16);
  EXPECT_EQ(3u, Golfers().size());
  m_pScreen->DeleteTeam(0xFFFFFFFFu);
  GenericScreen::SetOptionEx(1);
  m_pScreen->LogicUpdate(16);
  // Ace, at index 1, is gone and Cid has moved up behind the first golfer.
  EXPECT_EQ((Strings{Golfers()[0], "Cid"}), Golfers());
  EXPECT_EQ(0u, m_pScreen->GetSelection());
  EXPECT_EQ(PlobPreview::kFlashTime, m_pScreen->GetPreview().GetFlashLeft());
  EXPECT_TRUE(SaveRequested());
}

TEST_F(PlobSelectTest, TheNewGolferEntryOffersNoClubDeleteOrCustomise) {
  KeepGolfers(2);
  Push();
  EXPECT_TRUE(Enabled(0));
  EXPECT_TRUE(Enabled(1));
  m_pScreen->PlobInfoRequired(PlobSelectScreen::kNewGolfer);
  EXPECT_EQ(PlobSelectScreen::kNewGolfer, m_pScreen->GetSelection());
  EXPECT_FALSE(Enabled(0));
  EXPECT_FALSE(Enabled(1));
  EXPECT_FALSE(Enabled(2));
  EXPECT_STREQ("???", m_pScreen->GetPreview().GetRowValue("ClubType").c_str());
  for (uint32_t bar = 0; bar < 3; ++bar) EXPECT_EQ(0.0f, m_pScreen->GetPreview().GetTarget(bar));
  // Starting with it chosen records the return screen and starts nothing.
  m_pScreen->StartGame();
  // The return screen is noted before the missing golfer stops the start, so it is 20 although no
  // game was requested.
  EXPECT_EQ(20u, m_pData->GetReturnScreen());
  EXPECT_FALSE(m_pScreen->IsStarting());
  EXPECT_EQ(GameFlow::kRequest_None, m_pFlow->m_nRequest);
}

// The catalogue of this world holds no control items.
TEST_F(PlobSelectTest, AMissingControlItemShowsAnErrorInTheControlRow) {
  KeepGolfers(2);
  Push();
  EXPECT_STREQ("ERROR 034", m_pScreen->GetPreview().GetRowValue("Control").c_str());
}

TEST_F(PlobSelectTest, ChangingClubFourTimesComesBackToTheDriver) {
  KeepGolfers(2);
  Push();
  Strings types;
  // Runs through the four clubs once. The first change already gives the iron, so the preview must
  // have started on the driver, and the fourth change wraps round to it.
  for (int i = 0; i < 4; ++i) {
    m_pScreen->ChangeClub();
    EXPECT_TRUE(m_pScreen->GetPreview().IsClubChanged());
    types.push_back(m_pScreen->GetPreview().GetRowValue("ClubType").c_str());
  }
  EXPECT_EQ((Strings{"Iron", "Sand Wedge", "Putter", "Driver"}), types);
  EXPECT_EQ(0u, m_pScreen->GetPreview().GetClub());
}

TEST_F(PlobSelectTest, BarsGlideAtTwentyPipsASecondAndDrawFullPartialAndEmptyPips) {
  KeepGolfers(2);
  Push();
  PlobPreview& preview = m_pScreen->GetPreview();
  XSpriteSetInstance* pPips = preview.GetPips();
  ASSERT_NE(nullptr, pPips);
  ASSERT_EQ(PlobPreview::kNumPips, pPips->GetNumSprites());
  // Shown is what the bar draws now, target is where it is heading; setting both makes the glide
  // start from a known 3.
  preview.SetShown(0, 3.0f);
  preview.SetTarget(0, 5.0f);
  // 20 pips a second for 25 ms is 0.5, so the bar stands at 3.5 of the 5 it is heading for.
  preview.UpdatePowerBars(25, 0);  // half a pip
  EXPECT_FLOAT_EQ(3.5f, preview.GetShown(0));
  const uint8_t* pVisible = pPips->EditSpriteVisibilities();
  const XColor4ub* pColours = pPips->EditSpriteColors();
  std::vector<int> alphas, visible;
  for (uint32_t i = 0; i < 10; ++i) {
    alphas.push_back(pColours[i].a);
    visible.push_back(pVisible[i]);
  }
  // At 3.5 the first three pips are full, the fourth has half of 255 cut down to 127, and the six
  // empty ones stay faintly visible at 40.
  EXPECT_EQ((std::vector<int>{255, 255, 255, 127, 40, 40, 40, 40, 40, 40}), alphas);
  EXPECT_EQ(std::vector<int>(10, 1), visible);
  // The rest of the way in one long step stops on the target.
  preview.UpdatePowerBars(1000, 0);
  EXPECT_EQ(5.0f, preview.GetShown(0));

  // Above ten: all ten full. For the new-golfer entry the empty pips hide.
  const auto full = PlobPreview::DrawBar(12.0f, false);
  for (const PlobPreview::Pip& pip : full) EXPECT_EQ(255, pip.m_uAlpha);
  const auto empty = PlobPreview::DrawBar(0.0f, true);
  for (const PlobPreview::Pip& pip : empty) EXPECT_FALSE(pip.m_bVisible);
  EXPECT_EQ(127, PlobPreview::FlashBlue(500));
  EXPECT_EQ(255, PlobPreview::FlashBlue(0));
}

TEST_F(PlobSelectTest, NinePressesOfTheSequenceEarnOneThousandCredits) {
  KeepGolfers(2);
  Push();
  UserProfileData* pProfile = UserProfileMan::GetCurrent();
  ASSERT_NE(nullptr, pProfile);
  const uint32_t before = pProfile->GetCreditsAvailable();
  // One press short, then a wrong last press: nothing.
  for (uint32_t i = 0; i + 1 < PlobSelectScreen::kNumPresses; ++i)
    m_pScreen->RequestExtra(PlobSelectScreen::kExtraSequence[i]);
  EXPECT_EQ(before, pProfile->GetCreditsAvailable());
  // The eight presses before were right, so only this ninth one keeps the credits away. The
  // sequence is made of left and right alone, as the loop at the end checks, so up can never be
  // the correct press.
  m_pScreen->RequestExtra(PlobSelectScreen::kUp);
  EXPECT_EQ(before, pProfile->GetCreditsAvailable());
  // The whole sequence, split over two openings of the screen.
  for (uint32_t i = 0; i < 4; ++i) m_pScreen->RequestExtra(PlobSelectScreen::kExtraSequence[i]);
  // The test's own reference goes before the stack is cleared, so that the first screen is really
  // closed and the four presses survive only in the static record.
  m_pScreen = nullptr;
  m_pManager->ScreenStackClear();
  m_pManager->ScreenStackForceTransition(false);
  Push();
  for (uint32_t i = 4; i < PlobSelectScreen::kNumPresses; ++i)
    m_pScreen->RequestExtra(PlobSelectScreen::kExtraSequence[i]);
  // Four presses on the first screen and five on the second complete the nine, and the credits are
  // given once.
  EXPECT_EQ(before + 1000u, pProfile->GetCreditsAvailable());
  for (uint32_t press : PlobSelectScreen::kExtraSequence)
    EXPECT_TRUE(press == PlobSelectScreen::kLeft || press == PlobSelectScreen::kRight);
}

}  // namespace
