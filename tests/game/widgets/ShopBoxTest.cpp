// The shop box over the real shop catalogue and a real profile: which items
// become rows, the list padded to exactly full, purchases refused, confirmed
// through the alert or dropped when the credits changed meanwhile, a hat
// bought with its twin, the tabs, and the introduction shown once per
// profile, page by page.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "data/UserProfileData.h"
#include "flow/GameFlow.h"
#include "frontend/BaseScreen.h"
#include "frontend/ClsInfo.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "visuals/BaseMesh.h"
#include "widgets/PopUp.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/ShopBox.h"
#include "widgets/ShopRow.h"
#include "widgets/TabularTextItem.h"
#include "widgets/WizardBox.h"
#include "widgets/basescreens/GenericScreen.h"

namespace shoptest {

using itemtest::SoundsIn;

// Returns the logged form of one front-end sound, for comparison with the sounds the box makes.
std::string FrontEndSound(uint32_t index) {
  return SoundsIn(vistest::Logged([&] { FrontendMan::PlaySound(index); }));
}

// The characters a text instance shows (one glyph code each here).
std::string Glyphs(XTextInstance* pText) {
  // Each glyph code is narrowed to one char, which works as long as the texts shown keep to
  // single-byte codes. A null text gives an empty string.
  std::string text;
  if (pText)
    for (uint16_t c : pText->GetGlyphCodes()) text += static_cast<char>(c);
  return text;
}

// Runs a real ShopBox on the root window of a pushed screen, with the catalogue in Shop and the
// current user profile behind it. A test sets up the profile first, makes the box, drives it with
// Step, which also delivers the queued messages, and then reads rows, sounds, credits and unlock
// bits. The order matters because the box reads the profile while it is being made.
class ShopBoxTest : public itemtest::ItemFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kShopPools;
    itemtest::ItemFixture::SetUp();
    if (HasFatalFailure()) return;
    // These are statics that outlive a single test, so each test has to start them afresh. The
    // delay count decides on which step the introduction opens.
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    ShopBox::s_uDelayCount = 0;
    ZymPtr<XSpriteSetDescriptor> pFrames = widgettest::FrameSheet();
    ZymPtr<XSpriteSetDescriptor> pSkin = itemtest::Sheet("FEgfx", 512, 512);
    ZymPtr<XSpriteSetDescriptor> pItems = itemtest::Sheet("ShopItems", 256, 512);
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("icons03", 128, 1024);
    LoadBundle(
        "bundles:/Shop.bdl",
        {{"FE_menus", pFrames.Get()}, {"FEgfx", pSkin.Get()}, {"ShopItems", pItems.Get()}, {"icons03", pIcons.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    // Each of the six box meshes gets two clips, one that turns its front forward and one that
    // turns it back. The tab switch test tells by the playing clip which tab is in front.
    for (int i = 1; i <= 6; ++i)
      LoadMesh(("ShopBox" + std::to_string(i)).c_str(), {{"BoxAfront", 0.25f}, {"BoxA2back", 0.25f}});
    // The title's placeholder is filled with the name of the open tab, which gives "Shop: Hats"
    // for the first one.
    LoadTexts({{"FEText.TheShop", "Shop: %SubTitle%"},
               {"FEText.Customisation", "Hats"},
               {"FEText.Forts", "Forts"},
               {"FEText.CloseCross", "Close"},
               {"IntroWiz.Shop", m_strIntro}});
    // The box takes credits, owned items and the introduction flag from the current profile, so
    // one has to exist before any test makes a box.
    UserProfileMan::Init();
    ASSERT_NE(nullptr, UserProfileMan::GetCurrent());
    m_pManager->InGame();
    BaseScreen::ScreenStackPushT(ClsInfo<BaseScreen>(), "BaseScreen");
    m_pScreen = m_pManager->GetActiveScreen();
    ASSERT_NE(nullptr, m_pScreen);
    ASSERT_NE(nullptr, m_pScreen->GetRootWindow());
  }
  void TearDown() override {
    // Released here because a member of the fixture would otherwise live until after TearDown,
    // when the profile and the base fixture's set-up are already gone.
    m_pBox = nullptr;
    UserProfileMan::Kill();
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    itemtest::ItemFixture::TearDown();
  }

  // The profile's own unlock bit (the look-up also counts items every
  // profile owns).
  static bool UnlockBit(uint32_t id) {
    const UserProfileData* p = UserProfileMan::GetCurrent();
    // The list packs 32 items into a word: item 43 is bit 11 of word 1 and its twin 44 is bit 12.
    // An id beyond the list, or no profile at all, counts as locked.
    const uint32_t word = id / 32;
    return p && word < p->m_UnlockableList.GetCount() && (p->m_UnlockableList[word] & (1u << (id % 32))) != 0;
  }
  void SetCredits(uint32_t credits) { UserProfileMan::GetCurrent()->SetCreditsAvailable(credits); }
  // The box "Shop" on the screen's root, the introduction already seen
  // unless asked for.
  ShopBox* MakeBox(bool bIntroSeen = true) {
    // Written to the profile before the box exists. A current profile is needed, so the test
    // without one calls Create itself.
    UserProfileMan::SetShopIntroHasRun(bIntroSeen);
    m_pBox = ShopBox::Create("Shop", XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{400.0f, 200.0f},
                             m_pScreen->GetRootWindow(), m_pScreen);
    EXPECT_TRUE(m_pBox);
    return m_pBox.Get();
  }
  // Runs the box's logic in steps of 16 ms and drains the queue after each one, so that messages
  // sent in one step are handled before the next. The box must exist.
  void Step(uint32_t count = 1) {
    for (uint32_t i = 0; i < count; ++i) {
      m_uTime += 16;
      m_pBox->LogicUpdate(m_uTime);
      Drain();
    }
  }
  // Walks the list anew on each call and leaves out the blank padding, which is not made of
  // ShopRow items. The pointers belong to the list, so after a tab switch or a purchase a test
  // should ask again.
  std::vector<ShopRow*> Rows() const {
    std::vector<ShopRow*> rows;
    ScrolledMenu* pList = m_pBox->GetList();
    for (uint32_t i = 0; pList && i < pList->CountItems(); ++i)
      if (auto* p = dynamic_cast<ShopRow*>(pList->GetItem(i))) rows.push_back(p);
    return rows;
  }
  // Returns null when the open tab has no row for the item.
  ShopRow* RowOf(uint32_t unlockId) const {
    for (ShopRow* p : Rows())
      if (p->GetUnlockId() == unlockId) return p;
    return nullptr;
  }
  // Answers the shop's alert with the option and lets the box read it.
  void Answer(int32_t option) {
    // The box looks for the answer in its logic update, so the option has to be set before the
    // step. 1 accepts the purchase and 2 declines it.
    GenericScreen::SetOptionEx(option);
    Step();
  }

  static constexpr ZymConfigVar kShopPools[] = {{"GRM.MaxMeshes", "16"}, {"GRM.MaxSpriteSets", "24"},
                                                {"GRM.MaxText", "160"},  {"GRM.MaxNulls", "900"},
                                                {"GRM.MaxBitmaps", "8"}, {nullptr, nullptr}};
  // SetUp loads this text, so a test that changes it afterwards has to load the texts again.
  std::string m_strIntro = "First page.";
  BaseScreen* m_pScreen = nullptr;
  ZymPtr<ShopBox> m_pBox;
  uint32_t m_uTime = 0;
};

TEST_F(ShopBoxTest, OnlyItemsForSaleBecomeRowsAndAShortListIsPaddedExactlyFull) {
  SetCredits(25);
  ShopBox* pBox = MakeBox();
  ASSERT_NE(nullptr, pBox);
  ASSERT_NE(nullptr, pBox->GetList());
  EXPECT_EQ(ShopBox::kNoUnlock, pBox->GetPendingUnlock());
  EXPECT_STREQ("Shop: Hats", pBox->GetTitleKey().c_str());

  // The hats: the ten sold ones, at 20 credits, in catalogue order; each
  // row's index counts the free hats before it too.
  std::vector<uint32_t> ids;
  // Counts sold and always owned hats alike, while only the sold ones become rows. If one free hat
  // came first, the first row would have index 1 and the identifier ShopRow1. Items of other kinds
  // are not counted at all.
  uint32_t index = 0;
  std::vector<uint32_t> indices;
  for (const Shop::ShopItem& item : Shop::kHatItems) {
    if (item.availability == Shop::kSold) {
      ids.push_back(item.globalId);
      indices.push_back(index);
    }
    if (item.availability == Shop::kSold || item.availability == Shop::kAlwaysOwned) ++index;
  }
  ASSERT_EQ(10u, ids.size());
  const std::vector<ShopRow*> rows = Rows();
  ASSERT_EQ(ids.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ids[i], rows[i]->GetUnlockId());
    EXPECT_EQ(20u, rows[i]->GetPrice());
    EXPECT_EQ(indices[i], rows[i]->GetRowIndex());
    EXPECT_EQ("ShopRow" + std::to_string(indices[i]), rows[i]->GetIdentifier().c_str());
    EXPECT_TRUE(rows[i]->IsNavigable());
    EXPECT_FALSE(rows[i]->IsOwned());
  }
  // Item 43 is the first hat for sale, the one the purchase tests use.
  EXPECT_EQ(43u, ids[0]);
  // Ten rows overflow the list: no padding.
  EXPECT_EQ(rows.size(), pBox->GetList()->CountItems());
  // The sprite set is much larger than the ten rows on show need.
  EXPECT_EQ(116u * ShopRow::c_kuIconsPerRow, pBox->GetItemIcons()->GetNumSprites());

  // The forts: three rows, then blank rows up to exactly full.
  pBox->SwitchToTab(4);
  // Fetched after the switch, so that the checks look at the list of the new tab.
  ScrolledMenu* pList = pBox->GetList();
  EXPECT_STREQ("Shop: Forts", pBox->GetTitleKey().c_str());
  EXPECT_EQ(3u, Rows().size());
  ASSERT_GT(pList->CountItems(), 3u);
  // Together with the last check of this test this pins the padding from both sides: the list as
  // filled does not scroll, and one more blank row makes it scroll.
  EXPECT_FALSE(pList->GetScrollbarEnabled());
  for (uint32_t i = 3; i < pList->CountItems(); ++i) {
    EXPECT_STREQ("blank", pList->GetItem(i)->GetIdentifier().c_str());
    EXPECT_FALSE(pList->GetItem(i)->IsNavigable());
  }
  // The cursor moving down stays on the rows.
  pList->SetCursor(2);
  pList->OnDown();
  EXPECT_NE(nullptr, dynamic_cast<ShopRow*>(pList->GetItem(pList->GetCursor())));
  // One more blank overflows it.
  pList->AddTextItem("blank", "", 15.0f, nullptr);
  EXPECT_TRUE(pList->GetScrollbarEnabled());
}

TEST_F(ShopBoxTest, PurchasesAreRefusedOrConfirmedThroughTheAlert) {
  const std::string refused = FrontEndSound(ShopBox::kRefusedSound);
  const std::string bought = FrontEndSound(ShopBox::kBoughtSound);
  // Makes sure that both sounds were really logged. Two empty strings would let the refusal cases
  // pass in silence.
  ASSERT_NE(std::string::npos, refused.find("Audio/"));
  ASSERT_NE(std::string::npos, bought.find("Audio/"));
  ASSERT_NE(refused, bought);

  struct Case {
    const char* pName;
    uint32_t credits;
    bool bOwnedBefore;
    int32_t answer;          // 0: no alert expected
    uint32_t creditsMidway;  // credits when the answer comes
    uint32_t creditsAfter;
    bool bOwnedAfter;
    // What is heard after the click that a cross press makes, either at the press or once the
    // alert is answered.
    std::string sounds;
  };
  // The hat costs 20 credits, so 19 is one too few and 20 is just enough, leaving 0.
  const Case cases[] = {
      {"too dear", 19, false, 0, 19, 19, false, refused},
      {"already owned", 100, true, 0, 100, 100, true, refused},
      {"yes", 20, false, 1, 20, 0, true, bought},
      {"no", 20, false, 2, 20, 20, false, ""},
      {"credits spent meanwhile", 20, false, 1, 5, 5, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Starts each case with a fresh profile, since a hat bought in one case would otherwise still
    // be owned in the next.
    UserProfileMan::Kill();
    UserProfileMan::Init();
    // Credits and ownership are set before the box is made, because that is when it reads the
    // credits it shows.
    SetCredits(c.credits);
    if (c.bOwnedBefore) UserProfileMan::SetIsUnlocked(43, true);
    ShopBox* pBox = MakeBox();
    ASSERT_NE(nullptr, pBox);
    Step();
    ShopRow* pRow = RowOf(43);
    ASSERT_NE(nullptr, pRow);
    // Cross on any window clicks first.
    std::string sounds = SoundsIn(vistest::Logged([&] {
      // The press only queues its message, and draining the queue lets the box act on it, so both
      // belong inside the logged part.
      pRow->OnCross();
      Drain();
    }));
    const std::string click = "Audio/FrontEnd/Select.wav;";
    // Has to be fatal: substr throws when its start lies beyond the end of the string, which a
    // missing click could cause two lines down.
    ASSERT_EQ(click, sounds.substr(0, click.size()));
    sounds = sounds.substr(click.size());
    if (c.answer == 0) {
      EXPECT_EQ(c.sounds, sounds);
      EXPECT_FALSE(GenericScreen::IsInStack(ShopBox::kAlert));
      EXPECT_EQ(ShopBox::kNoUnlock, pBox->GetPendingUnlock());
    } else {
      EXPECT_EQ("", sounds);
      EXPECT_TRUE(GenericScreen::IsInStack(ShopBox::kAlert));
      // While the alert is open the box remembers the item and its price. Nothing is paid or
      // unlocked until the answer comes.
      EXPECT_EQ(43u, pBox->GetPendingUnlock());
      EXPECT_EQ(20u, pBox->GetPendingPrice());
      // Changes the credits behind the open alert. With 5 left, a yes no longer covers the price
      // of 20, and the purchase is dropped without a sound.
      SetCredits(c.creditsMidway);
      sounds = SoundsIn(vistest::Logged([&] { Answer(c.answer); }));
      EXPECT_EQ(c.sounds, sounds);
      EXPECT_FALSE(GenericScreen::IsInStack(ShopBox::kAlert));
    }
    EXPECT_EQ(c.creditsAfter, UserProfileMan::GetCreditsAvailable());
    EXPECT_EQ(c.bOwnedAfter, UnlockBit(43));
    // Its twin goes with the hat, and only with it.
    EXPECT_EQ(c.bOwnedAfter && !c.bOwnedBefore, UnlockBit(44));
    // Looked up again, because the row pressed earlier need not be the one on show after a
    // purchase.
    ShopRow* pAfter = RowOf(43);
    ASSERT_NE(nullptr, pAfter);
    EXPECT_EQ(c.bOwnedAfter, pAfter->IsOwned());
    if (c.bOwnedAfter) {
      EXPECT_EQ(ShopRow::c_DisabledColour, pAfter->GetColour());
    }
    // After a purchase the text shows what is left, 0 here. When the credits were spent meanwhile
    // it still shows the 20 read at the start, though the profile holds 5.
    EXPECT_EQ(std::to_string(c.bOwnedAfter && !c.bOwnedBefore ? c.creditsAfter : c.credits),
              Glyphs(pBox->GetCreditsText()))
        << "the credits shown are read when the box is made and after a purchase";
    // The box is closed and released before the next case ends the profile it works on.
    m_pBox->Close();
    m_pBox = nullptr;
  }
}

TEST_F(ShopBoxTest, ATabSwitchTurnsTheMeshesAndPressesTheRightArrowForFiveSteps) {
  SetCredits(0);
  ShopBox* pBox = MakeBox();
  ASSERT_NE(nullptr, pBox);
  // Returns the clip a tab's mesh is playing, or -2 if the tab has no mesh.
  auto clip = [&](uint32_t tab) {
    BaseMesh* pMesh = pBox->GetTabMesh(tab);
    return pMesh ? pMesh->GetCurrentAnim() : -2;
  };
  // At the start only the first tab faces front; the others play the clip that turns them back.
  for (uint32_t tab = 0; tab < ShopBox::kNumTabs; ++tab) {
    ASSERT_NE(nullptr, pBox->GetTabMesh(tab)) << tab;
    EXPECT_EQ(pBox->GetTabMesh(tab)->GetAnimID(tab == 0 ? "BoxAfront" : "BoxA2back"), clip(tab)) << tab;
  }
  const std::string tabSound = FrontEndSound(ShopBox::kTabSound);
  const std::string sounds = SoundsIn(vistest::Logged([&] { pBox->SwitchToTab(2); }));
  EXPECT_EQ(tabSound, sounds);
  EXPECT_EQ(2u, pBox->GetCurrentTab());
  EXPECT_EQ(0u, pBox->GetPreviousTab());
  EXPECT_EQ(pBox->GetTabMesh(0)->GetAnimID("BoxA2back"), clip(0));
  EXPECT_EQ(pBox->GetTabMesh(2)->GetAnimID("BoxAfront"), clip(2));
  // Six weapons, all too dear with no credits.
  EXPECT_EQ(6u, Rows().size());
  // With no credits each row is drawn in the same disabled colour that an owned item gets.
  for (ShopRow* p : Rows()) EXPECT_EQ(ShopRow::c_DisabledColour, p->GetColour());

  XSpriteSetInstance* pArrows = pBox->GetTabArrows();
  ASSERT_NE(nullptr, pArrows);
  // These fractions are exact in binary, 183/256, 219/256 and 11/64, so they can be compared
  // without a tolerance. An arrow is shown as pressed by moving its frame to another place on the
  // sheet.
  const XCoord2f pressed = {0.71484375f, 0.171875f};
  const XCoord2f resting = {0.85546875f, 0.171875f};
  auto place = [&](uint32_t frame) { return pArrows->EditFramePositions()[frame]; };
  // Frame 0 belongs to the left arrow, which stays at rest when the switch goes to a higher tab.
  EXPECT_EQ(resting.x, place(0).x);
  EXPECT_EQ(pressed.x, place(1).x);
  EXPECT_EQ(pressed.y, place(1).y);
  EXPECT_EQ(-10.0f, pArrows->EditSpriteSizes()[0].x) << "the left arrow is mirrored";
  Step(5);
  EXPECT_EQ(pressed.x, place(1).x) << "still pressed after five steps";
  // The sixth step puts the frame back, and the timer then reads -1, its idle value.
  Step();
  EXPECT_EQ(resting.x, place(1).x);
  EXPECT_EQ(-1, pBox->GetArrowTimer());
  // A tab that does not exist changes nothing.
  pBox->SwitchToTab(ShopBox::kNumTabs);
  EXPECT_EQ(2u, pBox->GetCurrentTab());
}

TEST_F(ShopBoxTest, TheIntroductionStartsOnTheTenthStepPagesThroughAndIsShownOncePerProfile) {
  // Three pages of text: each page holds what fits.
  m_strIntro.clear();
  // 60 sentences of 30 characters make 1800 characters, too many for one page.
  for (int i = 0; i < 60; ++i) m_strIntro += "The shop sells hats and more. ";
  // SetUp has already loaded the short text, so the long one must replace it before the box is
  // made.
  LoadTexts({{"IntroWiz.Shop", m_strIntro}, {"FEText.CloseCross", "Close"}});
  ShopBox* pBox = MakeBox(false);
  ASSERT_NE(nullptr, pBox);
  // SetUp set the shared count to zero, so nine steps stop just short of the opening.
  Step(9);
  EXPECT_EQ(nullptr, pBox->GetIntroBox());
  Step();
  WizardBox* pPage = pBox->GetIntroBox();
  ASSERT_NE(nullptr, pPage) << "the tenth step opens the first page";
  EXPECT_FALSE(pBox->GetIntroText().IsEmpty()) << "text left for a later page";
  EXPECT_STREQ("FEText.NextButton", pPage->GetOptionKey(0).c_str());
  uint32_t pages = 1;
  // Each call shows the next page and takes its text from what is left. The limit of 20 ends the
  // loop even if the text never runs out, and the check after it then fails.
  while (!pBox->GetIntroText().IsEmpty() && pages < 20) {
    pBox->OnShopIntroNext();
    ++pages;
  }
  ASSERT_LT(pages, 20u);
  EXPECT_GT(pages, 1u);
  ASSERT_NE(nullptr, pBox->GetIntroBox());
  ASSERT_NE(nullptr, pBox->GetIntroBox()->GetOptionRow());
  EXPECT_STREQ("Close", pBox->GetIntroBox()->GetOptionRow()->GetString(0).c_str()) << "the last page";
  // Reaching the last page is not enough. The profile is marked only when that page is left.
  EXPECT_FALSE(UserProfileMan::GetShopIntroHasRun());
  pBox->OnShopIntroNext();
  EXPECT_EQ(nullptr, pBox->GetIntroBox());
  EXPECT_TRUE(UserProfileMan::GetShopIntroHasRun());
  // Twice the number of steps that opened the introduction the first time.
  Step(20);
  EXPECT_EQ(nullptr, pBox->GetIntroBox()) << "once per profile";

  // Another profile that has not seen it: Circle on the first page ends it
  // as the last page does.
  m_pBox->Close();
  m_pBox = nullptr;
  UserProfileMan::SetShopIntroHasRun(false);
  pBox = MakeBox(false);
  // A single step is enough here, because the count went past ten with the first box and is not
  // reset for a new one.
  Step();
  ASSERT_NE(nullptr, pBox->GetIntroBox()) << "the count is shared and keeps running";
  pBox->OnShopIntroClose();
  EXPECT_EQ(nullptr, pBox->GetIntroBox());
  EXPECT_TRUE(UserProfileMan::GetShopIntroHasRun());
}

TEST_F(ShopBoxTest, WithoutAProfileTheBoxSellsNothingAndShowsNoIntroduction) {
  // The box is made directly below because MakeBox would write the introduction flag to the
  // profile that has just been removed.
  UserProfileMan::Kill();
  m_pBox = ShopBox::Create("Shop", XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{400.0f, 200.0f},
                           m_pScreen->GetRootWindow(), m_pScreen);
  ASSERT_TRUE(m_pBox);
  // Two steps more than the introduction needs to open when there is a profile.
  Step(12);
  EXPECT_EQ(nullptr, m_pBox->GetIntroBox());
  EXPECT_EQ(0u, m_pBox->GetCredits());
  ShopRow* pRow = RowOf(43);
  // The hats are listed even without a profile, but with 0 credits a press opens no alert.
  ASSERT_NE(nullptr, pRow);
  pRow->OnCross();
  Drain();
  EXPECT_FALSE(GenericScreen::IsInStack(ShopBox::kAlert));
  // Puts a profile back, so that the Kill in TearDown has one to end.
  UserProfileMan::Init();
}

}  // namespace shoptest
