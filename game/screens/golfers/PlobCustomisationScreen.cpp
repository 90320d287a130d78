/*
 * Lets the player change or delete one golfer, found anew by c_uTeamIndex whenever its record is
 * needed. ScreenStackPushPlob sets that index before Initialize reads it and builds the grid,
 * buttons and preview. Moving over a category records the equipped item in m_uItemUnderCursor,
 * which OnSelected turns into the id handed to the item gallery. LogicUpdate drives the preview
 * and polls the delete alert, and m_bPopped keeps the ways out from popping the screen stack
 * twice.
 */
#include "screens/golfers/PlobCustomisationScreen.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/StringName.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "frontend/WindowsService.h"
#include "profile/UserProfileMan.h"
#include "profile/UserProfileWiz.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "screens/golfers/SelectItemScreen.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"
#include "widgets/StaticGraphic.h"
#include "widgets/TextButtonGridItem.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(PlobCustomisationScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x12F02F2F, 0x9C6E, 0x4A2C, 0xB309, 0x221F58310614);
ZYM_INTERFACE_MAP(PlobCustomisationScreen, ZYM_INTERFACE(IXSerializable));

// The values are positional, so they must follow the field order of PlobPreview::Layout. The pair
// 5 by 7.758626 keeps the 29 to 45 shape of the pip picture; change both together.
const PlobPreview::Layout PlobCustomisationScreen::kCustomiseLayout = {"flimzo",
                                                                       "ClubHeld",
                                                                       "ItemPlaceHolder15",
                                                                       {325.0f, 140.0f, 0.0f},
                                                                       {250.0f, 204.0f},
                                                                       true,
                                                                       {5.0f, 7.758626f},
                                                                       16.0f,
                                                                       240.0f / 29.0f,
                                                                       {-63.0f, -83.0f, -103.0f},
                                                                       false,
                                                                       226.0f,
                                                                       0.5f,
                                                                       0.47f,
                                                                       8.0f,
                                                                       0.0f,
                                                                       false,
                                                                       {330.0f, 99.0f, 0.0f},
                                                                       {235.0f, 140.0f}};

uint32_t PlobCustomisationScreen::c_uTeamIndex = 0;
// Outlives the screen object, so a rebuilt screen puts the cursor back on the category that was
// opened; pushing another golfer does not reset it.
uint32_t PlobCustomisationScreen::c_uLastItemIndex = 0;
bool PlobCustomisationScreen::c_bTeamHasChanged = false;

namespace {
// The index is a position in the iteration, not a lasting id: adding or removing teams can make it
// name another golfer. Null when it lies past the last team.
TeamData* CustomisedTeamAt(uint32_t index) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == index) return pTeam;
  return nullptr;
}
}  // namespace

PlobCustomisationScreen::PlobCustomisationScreen() = default;

PlobCustomisationScreen::~PlobCustomisationScreen() = default;

void PlobCustomisationScreen::ScreenStackPushPlob(uint32_t team) {
  // Set before the push, because Initialize learns from it which golfer to show.
  c_uTeamIndex = team;
  c_bTeamHasChanged = false;
  BaseScreen::ScreenStackPushT(ClsInfo<PlobCustomisationScreen>(), "PlobCustomisationScreen");
}

void PlobCustomisationScreen::CategoryMarks(uint32_t (&marks)[kNumCategories]) {
  // Filled first so that the caller gets defined marks even without the catalogue.
  for (uint32_t& m : marks) m = kMarkAbsent;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  for (uint32_t i = 0; i < RuvaShopCatalogue::kNumShopItems; ++i) {
    const RuvaShopCatalogue::ShopItemInfo* pItem = pData->GetShopItemInfo(i);
    // The range test keeps the write inside marks. A category already marked new is settled: a
    // plain item after a just unlocked one must not lower it from 2 to 1.
    if (!pItem || pItem->m_ItemType >= kNumCategories || marks[pItem->m_ItemType] == kMarkNew) continue;
    uint32_t cost = 0;
    // Asked without acknowledging: showing the list marks nothing as seen.
    const int32_t status = pData->GetItemUnlockStatus(pItem->m_GlobalItemID, cost, false);
    marks[pItem->m_ItemType] = status == RuvaUnlockRules::kUnlock_JustUnlocked ? kMarkNew : kMarkPresent;
  }
  // Cleared last, as the loop marks this category like the others.
  marks[kUtilityCategory] = kMarkAbsent;
}

// Builds the screen in order of need: grid and buttons, then the golfer's details, then the title
// and cursor that read those details. Without a golfer it stops early, and LogicUpdate pops the
// screen.
void PlobCustomisationScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService::Instance().SetMenuBackdrop(XString("OptionsCustom"));
  m_bPopped = false;
  m_bHasGolfer = CustomisedTeamAt(c_uTeamIndex) != nullptr;
  if (!m_bHasGolfer) {
    // An index naming no golfer of the profile: nothing to customise.
    g_PlobsVAZ_LogContext.Warning().PrintF("PlobCustomisationScreen: no golfer %u in the profile; going back\n",
                                           c_uTeamIndex);
    return;
  }
  BaseWindow* pRoot = GetRootWindow();
  if (pRoot) {
    pRoot->SetDefButtonText(XString("FEText.DeleteGolfer"), 3);
    pRoot->SetDefButtonText(XString("FEText.ChngClubBtn"), 0);
  }
  m_Preview.Build(this, pRoot);

  const XVector3 scale{20.0f, 20.0f, 1.0f};
  GridList* pGrid =
      CreateGridListBox("Item selection", XVector3{108.0f, 143.0f, 0.0f}, XVector2f{156.0f, 204.0f}, 5.0f, 1.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(FE::kvListScrollBarOffset, -1.0f);
    AddAllTheItems();
    SetCursor(pGrid);
    // With a single golfer there is no delete button and no Square callback, and the null
    // m_pDelete also makes DeleteTeam do nothing.
    if (UserProfileMan::GetTeamCount(UserProfileMan::kDataAccess_Current) > 1) {
      m_pDelete = AddStaticGraphic("Delete", "DeleteGolferButton", XVector3{423.0f, 216.0f, 0.0f}, scale, 1, 0, pRoot,
                                   FE::Bind(&PlobCustomisationScreen::DeleteTeam, this), "", "",
                                   "ChangeClub,Item selection", "");
      if (m_pDelete) m_pDelete->SetCallbackOnCursorOver(FE::Bind(&PlobCustomisationScreen::OverDelete, this));
      if (pRoot) {
        pRoot->SetCallbackOnSquare(FE::Bind(&PlobCustomisationScreen::DeleteTeam, this));
        pRoot->SetDefButtonText(XString("FEText.DeleteGolfer"), 0);
      }
    }
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
    pGrid->SetCallbackOnRight(
        FE::Bind(&BaseScreen::SetCursorByName, static_cast<BaseScreen*>(this), "ChangeClub,Delete"));
  }
  AddBackButton(FE::Bind(&PlobCustomisationScreen::PopScreen, this), nullptr);
  if (pRoot) {
    pRoot->SetCallbackOnCircle(FE::Bind(&PlobCustomisationScreen::PopScreen, this));
    pRoot->SetCallbackOnTriangle(FE::Bind(&PlobCustomisationScreen::ChangeClub, this));
  }
  m_pClubButton =
      AddStaticGraphic("ChangeClub", "ClubButton", XVector3{227.0f, 216.0f, 0.0f}, scale, 1, 0, pRoot,
                       FE::Bind(&PlobCustomisationScreen::ChangeClub, this), "", "", "Item selection", "Delete");
  // Needed before the title, which uses the golfer's name, and before the OverItem call below,
  // which reads the equipped items.
  SetTeamInformation();

  XString title =
      TextMan::SearchReplace(TextMan::GetText("FEText.CustomiseTeam"), "TeamName", m_Details.m_Name.c_str());
  if (title.IsEmpty()) title = XString("FEText.CustomiseTeam");
  SetTitleString(title.c_str(), 350.0f);
  DisplayCredits(true);
  m_Preview.InitialisePowerBars();

  if (pGrid) {
    pGrid->SetCurrentItemByID(c_uLastItemIndex);
    pGrid->MakeSureCurrentItemInViewInMiddle();
    pGrid->MakeCurrentTopEqualTargetTop();
    // Called by hand so that m_uItemUnderCursor matches the restored row from the start.
    if (BaseGridItem* pCurrent = pGrid->GetCurrentItem()) OverItem(pCurrent->GetGridIdentifier());
  }
  // OverItem refreshes the preview only for the club categories, so the other rows need this call.
  PlobInfo();
}

void PlobCustomisationScreen::SetTeamInformation() {
  if (TeamData* pTeam = CustomisedTeamAt(c_uTeamIndex))
    PlobPreview::SetTeamInformation(*pTeam, m_Details, c_uTeamIndex);
}

// Each button gets its category as grid identifier, by which Initialize restores the cursor, and
// both of its callbacks are bound to the same number.
void PlobCustomisationScreen::AddAllTheItems() {
  GridList* pGrid = GetGridList();
  if (!pGrid) return;
  pGrid->ClearItems();
  uint32_t marks[kNumCategories];
  CategoryMarks(marks);
  for (uint32_t type = 0; type < kNumCategories; ++type) {
    if (marks[type] == kMarkAbsent) continue;
    TextButtonGridItem* pButton =
        pGrid->AddTextButtonGridItem_NoTranslate("Item", RuvaShopCatalogue::GetItemTypeTitles(type), 18.0f,
                                                 FE::Bind(&PlobCustomisationScreen::OnSelected, this, type), type);
    if (!pButton) continue;
    pButton->SetCallbackOnCursorOver(FE::Bind(&PlobCustomisationScreen::OverItem, this, type));
    if (marks[type] == kMarkNew) pButton->SetStatus(BaseGridItem::eStatusNew);
  }
}

// Notes which item of the category the golfer has now, so that OnSelected can pass it on. The four
// club categories also switch the preview to that club; this needs their values to be the indices
// of m_uClubSkin, in the order driver, iron, wedge, putter.
void PlobCustomisationScreen::OverItem(uint32_t type) {
  switch (type) {
    case RuvaShopCatalogue::kShopItem_Driver:
    case RuvaShopCatalogue::kShopItem_Iron:
    case RuvaShopCatalogue::kShopItem_Wedge:
    case RuvaShopCatalogue::kShopItem_Putter:
      m_Preview.SetClub(type);
      m_uItemUnderCursor = m_Details.m_uClubSkin[type];
      PlobInfo();
      break;
    case RuvaShopCatalogue::kShopItem_Ball:
      m_uItemUnderCursor = m_Details.m_uBall;
      break;
    case RuvaShopCatalogue::kShopItem_Hat:
      m_uItemUnderCursor = m_Details.m_uHat;
      break;
    case RuvaShopCatalogue::kShopItem_SpeechBank:
      m_uItemUnderCursor = m_Details.m_uSpeechBank;
      break;
    case RuvaShopCatalogue::kShopItem_Control:
      // The control method is kept as a flag, so it is turned into an item index here: 1 for
      // tap-tap, 0 otherwise.
      m_uItemUnderCursor = m_Details.m_bTapTap ? 1u : 0u;
      break;
    default:
      break;
  }
}

void PlobCustomisationScreen::OnSelected(uint32_t type) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // m_uItemUnderCursor counts within its category; the gallery is given the catalogue's global id
  // instead, or 0 without a catalogue.
  const uint32_t id = pData ? pData->GetShopItemGlobalID(type, m_uItemUnderCursor) : 0;
  c_uLastItemIndex = type;
  SelectItemScreen::ScreenStackPush(type, c_uTeamIndex, id);
}

void PlobCustomisationScreen::ChangeClub() { m_Preview.ChangeClub(c_uTeamIndex, m_Details); }

void PlobCustomisationScreen::PlobInfo() {
  if (m_bHasGolfer) m_Preview.UpdatePlobInfo(c_uTeamIndex, m_Details);
}

// Only asks. The answer comes later through the alert, which LogicUpdate polls by the same name.
void PlobCustomisationScreen::DeleteTeam() {
  if (!m_pDelete) return;
  const XString text =
      TextMan::SearchReplace(TextMan::GetText("FEText.ConfirmDeleteGolfer"), "TeamName", m_Details.m_Name.c_str());
  GenericScreen::ShowAlertEx(kDeleteAlert, text.c_str(), "FEText.Yes", "FEText.No", "", "", true);
}

void PlobCustomisationScreen::OverDelete() { m_Preview.OverDelete(); }

// Runs after a Yes. The team is removed before the save, so the save is requested for the
// shortened profile, and m_bPopped goes up before the pop so that a later PopScreen does nothing.
void PlobCustomisationScreen::DeleteGolfer() {
  if (TeamData* pTeam = CustomisedTeamAt(c_uTeamIndex)) UserProfileMan::RemoveTeam(pTeam);
  // A remembered index may no longer fit the teams once one of them is gone.
  PlobSelectScreen::c_LastItem = 0;
  c_bTeamHasChanged = true;
  UserProfileWiz::Save(0, 0);
  m_bPopped = true;
  FrontEndService::Instance().ScreenStackPop(1);
}

// The back button and Circle both come here; the flag lets only the first call save and pop.
void PlobCustomisationScreen::PopScreen() {
  if (m_bPopped) return;
  m_bPopped = true;
  if (c_bTeamHasChanged) UserProfileWiz::Save(0, 0);
  FrontEndService::Instance().ScreenStackPop(1);
}

int32_t PlobCustomisationScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  if (!m_bHasGolfer) {
    // Updates may still arrive after the pop is asked for; the flag keeps them from popping
    // another screen.
    if (!m_bPopped) {
      m_bPopped = true;
      FrontEndService::Instance().ScreenStackPop(1);
    }
    return 16;
  }
  FrontEndService* pMan = FrontEndService::Running();
  BaseWindow* pCursor = pMan ? WindowsService::Instance().GetFocusedWindow() : nullptr;
  // The null test matters: with no focused window and no delete button both sides would be null
  // and count as the cursor being on delete.
  m_Preview.IdleStep(c_uTeamIndex, pCursor && pCursor == m_pDelete.Get());
  m_Preview.UpdatePowerBars(GetElapsedTime(), c_uTeamIndex);
  const int32_t answer = GenericScreen::GetOptionEx(kDeleteAlert);
  // 1 is Yes and 2 is No, in the order of the labels given to ShowAlertEx; other values leave the
  // alert as it is.
  if (answer == 1 || answer == 2) {
    GenericScreen::HideAlertEx(kDeleteAlert);
    if (GridList* pGrid = GetGridList()) SetCursor(pGrid);
    if (answer == 1) DeleteGolfer();
  }
  return 16;
}

int32_t PlobCustomisationScreen::GraphicUpdate(uint32_t time) {
  if (m_bHasGolfer) m_Preview.GraphicUpdate(time);
  return 0;
}

void PlobCustomisationScreen::CleanUp() {
  RuvaBaseScreen::CleanUp();
  m_Preview.CleanUp();
  m_pDelete = nullptr;
  m_pClubButton = nullptr;
}
