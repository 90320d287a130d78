// The golfer customisation and its item gallery: the categories the shop
// catalogue holds (no utilities), the category opened last, the club the
// preview holds following the cursor, buying with credits after the
// question (refused one credit short, and refused when the credits drop
// while the question waits), equipping into the golfer record under its
// ident, the one save on leaving after a change and none without, the
// deletion of a golfer, and an index that names no golfer.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XTexFont.h"
#include "Xrm/XBitmapDescriptor.h"
#include "data/PickupDataPick.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/FrontendMan.h"
#include "game/frontend/TextTestSupport.h"
#include "game/screens/GolferScreensTestSupport.h"
#include "game/widgets/MenuItemTestSupport.h"
#include "game/widgets/WidgetsTestSupport.h"
#include "profile/ProfileService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/golfers/SelectItemScreen.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/PopUp.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

namespace {

using CustomStrings = std::vector<std::string>;
using CustomIds = std::vector<uint32_t>;

// Builds an 8 by 8 picture of one frame with no file behind it. The image goes into a texture map,
// the map into the font's texture stages, and the font serves as the sprite shader. The name
// becomes the resource id, and SetUp registers the picture in the bundle under that same name, so
// the two must stay equal.
ZymPtr<XBitmapDescriptor> CustomPicture(const char* pName) {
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

// One shop item of the test catalogue.
struct CustomItem {
  // The order of these fields is the order of the catalogue rows below: {3, 0, 2, 5, 10300} is
  // item 3 of type 0, type id 2, costing 5, with prerequisite 10300.
  uint32_t m_Id, m_Type, m_TypeId, m_Cost, m_Prerequisite;
};

// Gives each test a small known catalogue and a profile that owns three items of it. The screens
// keep their cursor and change flags in class statics, which outlive a screen and a test, so SetUp
// puts back the ones the tests depend on. Tests open a screen through PushCustomise(), read its
// grid with Cells() and answer its questions with Answer().
class CustomisationTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    // Chosen before the base SetUp runs, so that it already finds the limits of kCustomPools.
    m_pPoolSettings = kCustomPools;
    screenstest::ScreensFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function. Without this check the
    // code below would go on with a world that was not built.
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    // The item list holds raw pointers, so these two vectors own the descriptors and must live
    // until LoadBundle() has returned. Growing a vector moves the owning pointers but not the
    // objects, so the addresses taken earlier stay valid.
    std::vector<ZymPtr<XSpriteSetDescriptor>> sheets;
    std::vector<ZymPtr<XBitmapDescriptor>> pictures;
    std::vector<std::pair<std::string, IXSerializable*>> items;
    for (const char* pName : {"FE_menus", "StatusIcons", "BackIcon", "TitleGrass", "ClubButton", "DeleteGolferButton",
                              "CustomisationPlaceHolder1"}) {
      sheets.push_back(widgettest::WhiteSpriteSet(pName));
      items.push_back({pName, sheets.back().Get()});
    }
    // Sixteen pictures, ItemPlaceHolder0 to ItemPlaceHolder15, each registered under its own
    // resource id.
    for (int i = 0; i < 16; ++i) {
      pictures.push_back(CustomPicture(("ItemPlaceHolder" + std::to_string(i)).c_str()));
      items.push_back({"ItemPlaceHolder" + std::to_string(i), pictures.back().Get()});
    }
    LoadBundle("bundles:/Custom.bdl", items);
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    LoadMesh("flimzo", {{"Breathe", 1.0f}, {"Sneeze", 1.5f}, {"ClubIdle1", 1.0f}, {"Attention", 1.0f}});
    LoadMesh("ClubHeld", {{"ClubIdle1", 1.0f}});
    LoadTexts({{"FEText.DriversGallery", "Drivers"},
               {"FEText.BallsGallery", "Balls"},
               {"FEText.Control", "Control"},
               {"FEText.ConfirmDeleteGolfer", "Delete %TeamName%?"}});
    // A locked driver before the bought-for-credits one in catalogue
    // order; no hats; a utility that is never offered.
    const CustomItem catalogue[] = {{1, 0, 0, 0, 0},  {3, 0, 2, 5, 10300}, {2, 0, 1, 20, 0},   {10, 6, 0, 0, 0},
                                    {11, 6, 1, 0, 0}, {20, 9, 0, 0, 0},    {700, 11, 0, 0, 0}, {701, 11, 1, 0, 0}};
    // The eight rows fill slots 0 to 7 in array order, which puts the locked driver 3 in slot 1
    // ahead of driver 2 in slot 2. The buying test relies on the gallery turning that order round.
    uint32_t slot = 0;
    for (const CustomItem& c : catalogue) {
      RuvaShopCatalogue::ShopItemInfo& item = *m_pData->GetShopItemInfo(slot++);
      item.m_GlobalItemID = c.m_Id;
      item.m_ItemType = c.m_Type;
      // The golfer record stores this type id, not the global id: equipping item 2 makes
      // GetDriver() return 1, and equipping item 11 makes GetBalls() return 1.
      item.m_ItemTypeID = c.m_TypeId;
      item.m_Cost = c.m_Cost;
      item.m_UnlockPrerequisite = c.m_Prerequisite;
      item.m_ItemName = XString(("Item" + std::to_string(c.m_Id)).c_str());
    }
    // Items 1, 10 and 11 are owned from the start. Item 2 is left unbought so that it can be paid
    // for, and 3 stays behind its prerequisite.
    UserProfileMan::SetRuvaShopItemBought(1);
    UserProfileMan::SetRuvaShopItemBought(10);
    UserProfileMan::SetRuvaShopItemBought(11);
    m_pWiz = ZymCreate<UserProfileWiz>();
    UserProfileWiz::ResetClassState();
    // Both statics decide where a newly opened screen puts its cursor, so a value left by an
    // earlier test would change what the next one sees.
    PlobCustomisationScreen::c_uLastItemIndex = 0;
    SelectItemScreen::c_uLastFocused = SelectItemScreen::kNoItem;
    // The log text of sounds 9 and 10 is recorded once here, and the tests compare against it
    // instead of spelling out the log format.
    m_Refused = itemtest::SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(9); }));
    m_Bought = itemtest::SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(10); }));
  }
  // Runs even when an ASSERT has cut the test short, so a question may still be open. The alerts
  // are hidden while the screens exist, and the wizard is let go only after the base has torn its
  // world down.
  void TearDown() override {
    GenericScreen::HideAlertEx(SelectItemScreen::kBuyAlert);
    GenericScreen::HideAlertEx(PlobCustomisationScreen::kDeleteAlert);
    screenstest::ScreensFixture::TearDown();
    m_pWiz = nullptr;
    UserProfileWiz::ResetClassState();
    PopUp::m_CurrentLevel = 0;
  }
  // Works in two passes, because removing a team while the iterator walks the list would change
  // the list under it. With five teams and n = 2, the teams at 2, 3 and 4 are collected and then
  // removed; with n or fewer teams nothing happens.
  static void KeepCustomGolfers(uint32_t n) {
    std::vector<TeamData*> doomed;
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    uint32_t i = 0;
    for (TeamData* p = it.Next(); p; p = it.Next(), ++i)
      if (i >= n) doomed.push_back(p);
    for (TeamData* p : doomed) UserProfileMan::RemoveTeam(p);
  }
  // Finds a golfer by its present position, and returns null past the end. After a deletion the
  // later golfers move down, so an index may name somebody else than before.
  static TeamData* Golfer(uint32_t index) {
    UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
    uint32_t i = 0;
    for (TeamData* p = it.Next(); p; p = it.Next(), ++i)
      if (i == index) return p;
    return nullptr;
  }
  // Empties the account before adding, so the result is the exact amount whatever the profile
  // held.
  static void SetCredits(uint32_t credits) {
    UserProfileMan::DeductCredits(UserProfileMan::GetCreditsAvailable());
    UserProfileMan::AwardCredits(credits);
  }
  // The forced transition makes the pushed screen active before the function returns. The result
  // is null when the active screen is of another class, so callers assert on it first.
  PlobCustomisationScreen* PushCustomise(uint32_t team) {
    PlobCustomisationScreen::ScreenStackPushPlob(team);
    m_pManager->ScreenStackForceTransition(false);
    return dynamic_cast<PlobCustomisationScreen*>(m_pManager->GetActiveScreen());
  }
  // Null unless a gallery is the active screen. The tests call Drain() between OnSelected() and
  // this, so that the gallery has had its turn to open.
  SelectItemScreen* Items() { return dynamic_cast<SelectItemScreen*>(m_pManager->GetActiveScreen()); }
  // The identifiers in grid order. A missing screen or grid gives an empty list, which fails the
  // comparison in the test instead of crashing it.
  static CustomIds Cells(RuvaBaseScreen* pScreen) {
    CustomIds ids;
    GridList* pGrid = pScreen ? pScreen->GetGridList() : nullptr;
    for (uint32_t i = 0; pGrid && i < pGrid->GetItemCount(); ++i) ids.push_back(pGrid->GetItem(i)->GetGridIdentifier());
    return ids;
  }
  // The sounds a step plays.
  template <class F>
  std::string Sounds(F f) {
    // Drain() runs inside the logged part, so sounds played by work that f only queued are counted
    // as well.
    return itemtest::SoundsIn(vistest::Logged([&] {
      f();
      Drain();
    }));
  }
  // The answer to the alert, then the screen's logic step that reads it.
  void Answer(int32_t option) {
    // The tests use 1 for Yes and 2 for No. Setting the option does nothing by itself: the active
    // screen picks it up in its next LogicUpdate(), and Drain() then runs what that queued.
    GenericScreen::SetOptionEx(option);
    if (BaseScreen* p = m_pManager->GetActiveScreen()) p->LogicUpdate(16);
    Drain();
  }

  // The pair of nulls ends the table. It is handed on as a bare pointer without a length, so the
  // pair has to stay last.
  static constexpr ZymConfigVar kCustomPools[] = {{"GRM.MaxMeshes", "16"},  {"GRM.MaxSpriteSets", "48"},
                                                  {"GRM.MaxText", "600"},   {"GRM.MaxNulls", "900"},
                                                  {"GRM.MaxBitmaps", "48"}, {nullptr, nullptr}};
  ZymPtr<UserProfileWiz> m_pWiz;
  std::string m_Refused, m_Bought;
  // As a member it is in force from the fixture's construction, before SetUp, until its
  // destruction after TearDown, so both run against this profile service.
  ScopedGameInterface<IProfileService> m_UseCustomProfile{g_Profile, &ProfileService::Instance()};
};

TEST_F(CustomisationTest, OnlyCategoriesWithItemsAreListedAndNeverTheUtilities) {
  KeepCustomGolfers(2);
  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  // Types 0, 6 and 11 have items. Type 9 has one too, item 20, but is left out as the utility, and
  // type 8 has none in this catalogue.
  EXPECT_EQ((CustomIds{0, 6, 11}), Cells(pScreen));
  EXPECT_NE(nullptr, pScreen->GetDeleteButton()) << "two golfers: one may go";
  // The list starts on the category opened last.
  PlobCustomisationScreen::c_uLastItemIndex = 6;
  // The first screen is closed before the second is pushed, since the starting cell is chosen
  // while a screen is being set up.
  m_pManager->ScreenStackPop();
  pScreen = PushCustomise(1);
  ASSERT_NE(nullptr, pScreen);
  // The static holds a category, the grid an index: category 6 is the second cell of {0, 6, 11},
  // hence 1.
  EXPECT_EQ(1u, pScreen->GetGridList()->GetCurrentIndex());
}

// The information list: the seven rows with a spacer between each two and
// no name line (the title names the golfer), placed where the rows meet
// the three bars, every row shown. With the golfer choice's list (a name
// line, narrower spacers) each bar stood a row above its label.
TEST_F(CustomisationTest, TheInformationListsRowsStepWithTheBarsUnderNoNameLine) {
  KeepCustomGolfers(1);
  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  ListBox* pInfo = pScreen->GetPreview().GetInfoList();
  ASSERT_TRUE(pInfo && pInfo->pMenu());
  EXPECT_EQ(330.0f, pInfo->RelativePosition().x);
  EXPECT_EQ(99.0f, pInfo->RelativePosition().y);
  ScrolledMenu* pMenu = pInfo->pMenu();
  std::vector<std::string> rows;
  for (uint32_t i = 0; i < pMenu->CountItems(); ++i) rows.push_back(pMenu->GetItem(i)->GetIdentifier().c_str());
  EXPECT_EQ((std::vector<std::string>{"Control", "Pad", "SpeechBank", "Pad", "ClubType", "Pad", "ClubName", "Pad",
                                      "Power", "Pad", "Charge", "Pad", "Difficulty"}),
            rows);
  // Seven labels and six spacers make thirteen rows, and the list must be tall enough to show them
  // without scrolling.
  EXPECT_EQ(pMenu->CountItems(), pMenu->NumVisibleItems());
}

TEST_F(CustomisationTest, HoveringTheClubCategoriesChangesThePreviewedClub) {
  KeepCustomGolfers(1);
  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(nullptr, pScreen->GetDeleteButton()) << "the last golfer cannot be deleted";
  // Each step asks for another club than the step before, so a hover that is ignored shows up. The
  // walk ends on 0, which the checks on the balls and on ChangeClub() start from.
  for (uint32_t club : {3u, 1u, 2u, 0u}) {
    pScreen->OverItem(club);
    EXPECT_EQ(club, pScreen->GetPreview().GetClub());
  }
  pScreen->OverItem(6);
  EXPECT_EQ(0u, pScreen->GetPreview().GetClub()) << "balls leave the club as it was";
  // Triangle four times comes back to the same club.
  for (int i = 0; i < 4; ++i) pScreen->ChangeClub();
  EXPECT_EQ(0u, pScreen->GetPreview().GetClub());
}

// Takes one driver through every outcome: too few credits, locked, credits gone while the question
// waits, and bought. After each refusal the profile, the record and the change flag must be as
// they were, since the next step builds on that.
TEST_F(CustomisationTest, BuyingNeedsThePriceAndTheQuestionAndLeavingSavesOnce) {
  KeepCustomGolfers(2);
  TeamData* pGolfer = Golfer(0);
  ASSERT_NE(nullptr, pGolfer);
  // Kept to show later that the equip changed this golfer's record and did not put another golfer
  // in its place.
  const uint32_t ident = pGolfer->GetIdent();
  ASSERT_EQ(0u, pGolfer->GetDriver());
  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  pScreen->OverItem(0);
  pScreen->OnSelected(0);
  Drain();
  SelectItemScreen* pItems = Items();
  ASSERT_NE(nullptr, pItems);
  // The record's driver is 0, and the item of type 0 with type id 0 is item 1, so the gallery
  // opens with that one as equipped.
  EXPECT_EQ(1u, SelectItemScreen::c_uGlobalID);
  // Available first, the locked driver last.
  EXPECT_EQ((CustomIds{1, 2, 3}), Cells(pItems));

  // 19 credits for a 20-credit driver: refused, no question.
  SetCredits(19);
  EXPECT_EQ(m_Refused, Sounds([&] { pItems->OnItemSelected(2); }));
  EXPECT_FALSE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));
  // The locked one: refused too.
  SetCredits(500);
  EXPECT_EQ(m_Refused, Sounds([&] { pItems->OnItemSelected(3); }));
  EXPECT_FALSE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));

  // 20: the question; the credits drop before Yes: nothing is bought.
  SetCredits(20);
  pItems->OnItemSelected(2);
  Drain();
  EXPECT_TRUE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));
  // The gallery stops following the cursor while the question is up. The check after the refused
  // answer makes sure that it starts again even when nothing was bought.
  EXPECT_FALSE(pItems->IsFocusTracking());
  // Leaves 15 of the 20 credits. The price was met when the question opened, so the refusal shows
  // that it is tested again on Yes.
  UserProfileMan::DeductCredits(5);
  EXPECT_EQ(m_Refused, Sounds([&] { Answer(1); }));
  EXPECT_EQ(15u, UserProfileMan::GetCreditsAvailable());
  EXPECT_FALSE(UserProfileMan::IsRuvaShopItemBought(2));
  EXPECT_EQ(1u, SelectItemScreen::c_uGlobalID);
  EXPECT_EQ(0u, Golfer(0)->GetDriver());
  // This flag is what makes leaving the customisation save, so a refused purchase must not raise
  // it.
  EXPECT_FALSE(PlobCustomisationScreen::c_bTeamHasChanged);
  EXPECT_TRUE(pItems->IsFocusTracking());

  // 20 again, Yes: bought, paid, equipped into the record.
  SetCredits(20);
  pItems->OnItemSelected(2);
  Drain();
  ASSERT_TRUE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));
  EXPECT_EQ(m_Bought, Sounds([&] { Answer(1); }));
  // 20 credits less the price of 20: the driver is paid for once, and the account ends at exactly
  // 0.
  EXPECT_EQ(0u, UserProfileMan::GetCreditsAvailable());
  EXPECT_TRUE(UserProfileMan::IsRuvaShopItemBought(2));
  EXPECT_EQ(2u, SelectItemScreen::c_uGlobalID);
  auto* pCell = dynamic_cast<CustomiseGridItem*>(pItems->GetGridList()->GetItemByID(2));
  ASSERT_NE(nullptr, pCell);
  // Looked up again instead of going through pGolfer, so the checks do not depend on the old
  // record object surviving the equip.
  TeamData* pAfter = Golfer(0);
  ASSERT_NE(nullptr, pAfter);
  EXPECT_EQ(ident, pAfter->GetIdent());
  EXPECT_EQ(1u, pAfter->GetDriver());
  EXPECT_TRUE(PlobCustomisationScreen::c_bTeamHasChanged);
  EXPECT_FALSE(UserProfileWiz::IsBusy()) << "nothing is saved by the gallery";

  // Back to the rebuilt customisation, then out of it: the save.
  pItems->PopScreen();
  Drain();
  m_pManager->ScreenStackForceTransition(false);
  pScreen = dynamic_cast<PlobCustomisationScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  EXPECT_EQ(1u, pScreen->GetDetails().m_uClubSkin[0]);
  EXPECT_FALSE(UserProfileWiz::IsBusy());
  // No Drain() follows, so the save has to be requested inside PopScreen() itself.
  pScreen->PopScreen();
  EXPECT_TRUE(UserProfileWiz::IsBusy());
}

// Visits the ball gallery twice with the same golfer. The first visit picks what is already
// equipped and must leave no trace; the second picks another owned ball and must change the record
// of that golfer alone.
TEST_F(CustomisationTest, EquippingAnOwnedItemWritesTheRecordAndLeavingWithoutSavesNothing) {
  KeepCustomGolfers(2);
  PlobCustomisationScreen* pScreen = PushCustomise(1);
  ASSERT_NE(nullptr, pScreen);
  pScreen->OverItem(6);
  pScreen->OnSelected(6);
  Drain();
  SelectItemScreen* pItems = Items();
  ASSERT_NE(nullptr, pItems);
  EXPECT_EQ(6u, PlobCustomisationScreen::c_uLastItemIndex);
  // This golfer's balls are 0, and the item of type 6 with type id 0 is item 10.
  EXPECT_EQ(10u, SelectItemScreen::c_uGlobalID);
  // The equipped ball again: sound 1, nothing changes.
  const std::string same = itemtest::SoundsIn(vistest::Logged([] { FrontendMan::PlaySound(1); }));
  EXPECT_EQ(same, Sounds([&] { pItems->OnItemSelected(10); }));
  EXPECT_FALSE(PlobCustomisationScreen::c_bTeamHasChanged);
  pItems->PopScreen();
  Drain();
  m_pManager->ScreenStackForceTransition(false);
  pScreen = dynamic_cast<PlobCustomisationScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  pScreen->PopScreen();
  EXPECT_FALSE(UserProfileWiz::IsBusy()) << "no equip, no save";

  // An owned ball: equipped at once, no question, no credits taken.
  SetCredits(7);
  pScreen = PushCustomise(1);
  ASSERT_NE(nullptr, pScreen);
  pScreen->OverItem(6);
  pScreen->OnSelected(6);
  Drain();
  pItems = Items();
  ASSERT_NE(nullptr, pItems);
  pItems->OnItemSelected(11);
  Drain();
  EXPECT_FALSE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));
  EXPECT_EQ(7u, UserProfileMan::GetCreditsAvailable());
  // Item 11 has type id 1 and was marked as bought in SetUp, so the record goes from 0 to 1
  // without a question.
  EXPECT_EQ(1u, Golfer(1)->GetBalls());
  EXPECT_EQ(0u, Golfer(0)->GetBalls()) << "only the customised golfer";
  EXPECT_TRUE(PlobCustomisationScreen::c_bTeamHasChanged);
}

TEST_F(CustomisationTest, DeletingAsksThenRemovesSavesAndTheGolferChoiceStartsOnItsFirstEntry) {
  KeepCustomGolfers(2);
  // The title is remembered because the golfer moves from position 1 to 0 once the first one is
  // gone. The conditional avoids following a null golfer or title.
  const std::string second = Golfer(1) && Golfer(1)->GetTitle() ? Golfer(1)->GetTitle()->GetName().c_str() : "";
  // Starts away from 0, or the check that the deletion resets it to 0 would pass without any
  // reset.
  PlobSelectScreen::c_LastItem = 1;
  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  pScreen->DeleteTeam();
  Drain();
  ASSERT_TRUE(GenericScreen::IsInStack(PlobCustomisationScreen::kDeleteAlert));
  Answer(2);
  EXPECT_NE(nullptr, Golfer(1)) << "No keeps the golfer";
  pScreen->DeleteTeam();
  Drain();
  Answer(1);
  // Position 1 is empty again, so exactly one golfer is left; the title check below shows that it
  // is the right one.
  EXPECT_EQ(nullptr, Golfer(1));
  ASSERT_NE(nullptr, Golfer(0));
  ASSERT_NE(nullptr, Golfer(0)->GetTitle());
  EXPECT_EQ(second, Golfer(0)->GetTitle()->GetName().c_str());
  EXPECT_EQ(0u, PlobSelectScreen::c_LastItem);
  EXPECT_TRUE(UserProfileWiz::IsBusy());
  // A confirmed deletion also closes the screen, since the golfer it was showing no longer exists.
  EXPECT_EQ(0, m_pManager->GetStackSize());
}

TEST_F(CustomisationTest, ANewlyUnlockedItemMarksItsCategoryUntilItIsChosen) {
  KeepCustomGolfers(1);
  // Two hats: one owned, one opened by the first gift of the first hole,
  // collected just now.
  const CustomItem hats[] = {{31, 8, 0, 0, 0}, {30, 8, 1, 0, 10101}};
  // Slots 20 and 21 lie beyond the eight rows that SetUp wrote, so no catalogue item is
  // overwritten.
  for (uint32_t i = 0; i < 2; ++i) {
    RuvaShopCatalogue::ShopItemInfo& item = *m_pData->GetShopItemInfo(20 + i);
    item.m_GlobalItemID = hats[i].m_Id;
    item.m_ItemType = hats[i].m_Type;
    item.m_ItemTypeID = hats[i].m_TypeId;
    item.m_Cost = hats[i].m_Cost;
    item.m_UnlockPrerequisite = hats[i].m_Prerequisite;
  }
  UserProfileMan::SetRuvaShopItemBought(31);
  // The pickup is described twice, and both sides must name the same one: the course data says
  // that hazard 0 of hole 0 is a gift, and the profile's pick at course 0, hole 0, place 0 holds
  // whether it was collected. GetPickupId(0, 0, 0) ties them together.
  CommonGameData::CourseInfo* pCourse = m_pData->GetCourseInfo(0);
  pCourse->m_NumHazards[0] = 1;
  pCourse->m_Hazards[0][0].m_HazardType = CommonGameData::kHazardType_Pickup;
  pCourse->m_Hazards[0][0].m_HazardSubType = CommonGameData::kPickupSubType_Gift;
  PickupDataPick* pPick = UserProfileMan::GetPickupData()->m_Courses[0]->m_Holes[0]->m_Picks[0];
  ASSERT_NE(nullptr, pPick);
  pPick->Setid(CommonGameData::GetPickupId(0, 0, 0));
  // Has to be set before the screen is pushed, as the categories get their marks when the grid is
  // filled.
  pPick->SetStatus(kRecentlyCollected);

  PlobCustomisationScreen* pScreen = PushCustomise(0);
  ASSERT_NE(nullptr, pScreen);
  ASSERT_EQ((CustomIds{0, 6, 8, 11}), Cells(pScreen));
  EXPECT_TRUE(pScreen->GetGridList()->GetItemByID(8)->QueryStatus(BaseGridItem::eStatusNew));
  EXPECT_FALSE(pScreen->GetGridList()->GetItemByID(6)->QueryStatus(BaseGridItem::eStatusNew));
  pScreen->OverItem(8);
  pScreen->OnSelected(8);
  Drain();
  SelectItemScreen* pItems = Items();
  ASSERT_NE(nullptr, pItems);
  // The owned hat comes first although its id is the higher one, so the cells are not sorted by
  // id.
  EXPECT_EQ((CustomIds{31, 30}), Cells(pItems));
  // Shown and under the cursor: still new.
  pItems->OnItemFocused(30);
  Drain();
  EXPECT_EQ(30u, pItems->GetFocusedID());
  EXPECT_EQ(kRecentlyCollected, pPick->GetStatus());
  // Chosen: seen (the purchase question is answered No).
  pItems->OnItemSelected(30);
  Drain();
  // The pick changes as soon as the hat is chosen, before the question is answered, so the No
  // further down does not bring the mark back. Hat 30 costs nothing, yet it still asks, because it
  // is not owned.
  EXPECT_EQ(kCollected, pPick->GetStatus());
  ASSERT_TRUE(GenericScreen::IsInStack(SelectItemScreen::kBuyAlert));
  Answer(2);
  EXPECT_FALSE(UserProfileMan::IsRuvaShopItemBought(30));
  pItems->PopScreen();
  Drain();
  m_pManager->ScreenStackForceTransition(false);
  pScreen = dynamic_cast<PlobCustomisationScreen*>(m_pManager->GetActiveScreen());
  ASSERT_NE(nullptr, pScreen);
  // Category 8 is the third cell of {0, 6, 8, 11}, hence index 2.
  EXPECT_EQ(2u, pScreen->GetGridList()->GetCurrentIndex()) << "the hats, opened last";
  EXPECT_FALSE(pScreen->GetGridList()->GetItemByID(8)->QueryStatus(BaseGridItem::eStatusNew));
}

// Needs no fixture, because ComparePips() works on its two numbers alone and touches no screen.
TEST(CustomisationPips, TheBarsShowWhatTheFocusedClubGainsAndLoses) {
  const XColor4ub w = SelectItemScreen::kBothPip, g = SelectItemScreen::kGainedPip, r = SelectItemScreen::kLostPip,
                  z = SelectItemScreen::kEmptyPip;
  auto fade = [](XColor4ub c, uint8_t a) {
    c.a = a;
    return c;
  };
  // Only the leading pips are listed for each case. For 1 against 2.5 the first pip is common to
  // both, the second is gained in full and the third by half, with alpha 127 (255 times 0.5, cut
  // off). For 3.5 against 1 the second and third are lost in full and the fourth by half.
  struct Case {
    float equipped, focused;
    std::vector<XColor4ub> first;
  } cases[] = {
      {3.0f, 3.0f, {w, w, w, z}}, {2.0f, 4.0f, {w, w, g, g, z}},         {4.0f, 2.0f, {w, w, r, r, z}},
      {0.0f, 0.0f, {z, z}},       {1.0f, 2.5f, {w, g, fade(g, 127), z}}, {3.5f, 1.0f, {w, r, r, fade(r, 127), z}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.equipped) + " against " + std::to_string(c.focused));
    const auto pips = SelectItemScreen::ComparePips(c.equipped, c.focused);
    for (size_t i = 0; i < c.first.size(); ++i) {
      EXPECT_TRUE(pips[i].m_bVisible) << i;
      // Compared as four ints, so that a mismatch prints the channels as numbers.
      EXPECT_EQ((std::vector<int>{c.first[i].r, c.first[i].g, c.first[i].b, c.first[i].a}),
                (std::vector<int>{pips[i].m_Colour.r, pips[i].m_Colour.g, pips[i].m_Colour.b, pips[i].m_Colour.a}))
          << i;
    }
    // No case goes beyond four pips, so the tenth must be empty in all of them.
    EXPECT_EQ(z.a, pips[9].m_Colour.a);
  }
}

TEST_F(CustomisationTest, FocusingAClubComparesItsRatingsAndEquippingMakesThemAgree) {
  KeepCustomGolfers(1);
  // The modifiers are indexed by type id: entry 0 belongs to item 1 and entry 1 to item 2. Going
  // from the first to the second, power rises from 3 to 6, charge falls from 5 to 4 and difficulty
  // stays at 2, so each kind of pip turns up.
  auto& weak = m_pData->m_ClubTweakModifiers[0];
  auto& strong = m_pData->m_ClubTweakModifiers[1];
  weak.m_StatMaxPower = 3;
  weak.m_StatPowerUpRate = 5;
  weak.m_StatShotDifficulty = 2;
  strong.m_StatMaxPower = 6;
  strong.m_StatPowerUpRate = 4;
  strong.m_StatShotDifficulty = 2;
  // Owned in advance, so that choosing it below equips it at once with no question in between.
  UserProfileMan::SetRuvaShopItemBought(2);
  SelectItemScreen::ScreenStackPush(0, 0, 1);
  m_pManager->ScreenStackForceTransition(false);
  SelectItemScreen* pItems = Items();
  ASSERT_NE(nullptr, pItems);
  // The grid's first report of the cell under the cursor.
  Drain();
  EXPECT_EQ(
      (std::vector<float>{3, 5, 2}),
      (std::vector<float>{pItems->GetEquippedTarget(0), pItems->GetEquippedTarget(1), pItems->GetEquippedTarget(2)}));
  pItems->OnItemFocused(2);
  Drain();
  EXPECT_EQ((std::vector<float>{6, 4, 2}), (std::vector<float>{pItems->GetFocusedTarget(0), pItems->GetFocusedTarget(1),
                                                               pItems->GetFocusedTarget(2)}));
  // The ratings' rows, the difficulty lit for a club that has one.
  ASSERT_NE(nullptr, pItems->GetInfoList());
  ASSERT_NE(nullptr, pItems->GetDifficultyRow());
  EXPECT_STREQ("Difficulty", pItems->GetDifficultyRow()->GetIdentifier().c_str());
  EXPECT_EQ(255, pItems->GetDifficultyRow()->GetColour().a);
  // A second report of the same cell previews nothing again.
  const uint32_t previews = pItems->GetPreviewCount();
  pItems->OnItemFocused(2);
  EXPECT_EQ(previews, pItems->GetPreviewCount());
  // A club without shot difficulty (the third, unrated) dims the row.
  pItems->OnItemFocused(3);
  EXPECT_EQ(160, pItems->GetDifficultyRow()->GetColour().a);
  pItems->OnItemFocused(2);
  EXPECT_EQ(255, pItems->GetDifficultyRow()->GetColour().a);
  // A second of steps: the bars reach their targets.
  for (int i = 0; i < 70; ++i) pItems->UpdatePowerBars(16);
  ASSERT_NE(nullptr, pItems->GetPips());
  // The pointer is kept and read again after the equip, so it has to show the live colours, not a
  // copy.
  XColor4ub* pColours = pItems->GetPips()->EditSpriteColors();
  ASSERT_NE(nullptr, pColours);
  // Each bar has ten pips, so bar b starts at 10 * b. Power goes from 3 to 6, which makes indices
  // 3 to 5 gained, and 4 is the middle one. Charge goes from 5 to 4, which loses its fifth pip,
  // index 10 + 4.
  EXPECT_EQ(SelectItemScreen::kGainedPip.g, pColours[4].g) << "power: the focused club gains pips 4 to 6";
  EXPECT_EQ(SelectItemScreen::kLostPip.r, pColours[10 + 4].r) << "charge: it loses pip 5";
  EXPECT_EQ(SelectItemScreen::kLostPip.a, pColours[10 + 4].a);
  // Equipping it: both bar sets agree, every lit pip white.
  pItems->OnItemSelected(2);
  Drain();
  EXPECT_EQ(2u, SelectItemScreen::c_uGlobalID);
  for (int i = 0; i < 70; ++i) pItems->UpdatePowerBars(16);
  // Samples of the pips that must be lit at 6, 4 and 2: power covers 0 to 5, charge 10 to 13 and
  // difficulty 20 and 21. Index 14 is left out, as the equipped charge is now 4.
  for (uint32_t k : {0u, 4u, 5u, 10u, 13u, 20u, 21u}) {
    EXPECT_EQ(255, pColours[k].r) << k;
    EXPECT_EQ(255, pColours[k].g) << k;
    EXPECT_EQ(255, pColours[k].a) << k;
  }
  EXPECT_EQ(1u, Golfer(0)->GetDriver());
}

TEST_F(CustomisationTest, AnIndexNamingNoGolferPopsAtOnce) {
  KeepCustomGolfers(2);
  // With two golfers only 0 and 1 are valid. The screen still opens for 5, but holds no golfer,
  // and it closes itself in its first logic step.
  PlobCustomisationScreen* pScreen = PushCustomise(5);
  ASSERT_NE(nullptr, pScreen);
  EXPECT_FALSE(pScreen->HasGolfer());
  pScreen->LogicUpdate(16);
  Drain();
  EXPECT_EQ(0, m_pManager->GetStackSize());
  EXPECT_FALSE(UserProfileWiz::IsBusy());
}

}  // namespace
