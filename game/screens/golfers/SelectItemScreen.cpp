/*
 * Lets the shop items of one category be previewed, bought and equipped for one golfer.
 * ScreenStackPush leaves the category, golfer and equipped item in static members, which
 * Initialize reads to build the grid and the preview panel. Grid callbacks drive the rest:
 * focusing a cell previews it, and choosing one equips it, refuses it or raises a purchase
 * question. The answer arrives later, in LogicUpdate, so m_bFocusTracking freezes the focused id
 * until then. BuyCurrentItem and EquipCurrentItem both act on that id, and an equip stores a
 * changed clone of the golfer in the profile.
 */
#include "screens/golfers/SelectItemScreen.h"

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XSound/SoundInstance.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "online/api/INetwork.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreenText.h"
#include "screens/golfers/PlobCustomisationScreen.h"
#include "sound/SoundMan.h"
#include "sound/SoundService.h"
#include "tasks/TaskMan.h"
#include "widgets/CustomiseGridItem.h"
#include "widgets/EditMenuItem.h"
#include "widgets/FrontEndLayout.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(SelectItemScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1CAC125E, 0xE96D, 0x4A29, 0xAE11, 0xF88B6621FE4B);
ZYM_INTERFACE_MAP(SelectItemScreen, ZYM_INTERFACE(IXSerializable));

// The entries are distinct, which PlaySpeechSample relies on when it looks up the last sample's
// position to step to the following one.
const uint32_t SelectItemScreen::kSamples[kNumSamples] = {1, 2, 4, 10, 16, 27, 28, 30, 31, 42};

const XColor4ub SelectItemScreen::kBothPip = {255, 255, 255, 255};
const XColor4ub SelectItemScreen::kGainedPip = {99, 209, 62, 255};
const XColor4ub SelectItemScreen::kLostPip = {220, 36, 31, 150};
const XColor4ub SelectItemScreen::kEmptyPip = {255, 255, 255, 40};

uint32_t SelectItemScreen::c_uItemType = 0;
uint32_t SelectItemScreen::c_uTeamIndex = 0;
uint32_t SelectItemScreen::c_uGlobalID = 0;
// Starts at kNoItem so that OnItemFocused does not mistake the first reported cell for a repeat.
uint32_t SelectItemScreen::c_uLastFocused = SelectItemScreen::kNoItem;

namespace {
constexpr uint8_t kItemScene = 23;

// The index is a position in the iteration over the current profile's teams, not a stored id, so
// it is valid only while that order stays the same. An index past the last team gives null.
TeamData* ItemTeamAt(uint32_t index) {
  UserProfileMan::TeamIter it(UserProfileMan::kDataAccess_Current);
  uint32_t i = 0;
  for (TeamData* pTeam = it.Next(); pTeam; pTeam = it.Next(), ++i)
    if (i == index) return pTeam;
  return nullptr;
}

// Gives null while there is no common game data, so callers have to test the result before using
// it.
const RuvaShopCatalogue::ShopItemInfo* ItemFromID(uint32_t id) {
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  return pData ? pData->GetShopItemFromID(id) : nullptr;
}

// The golfer record's field of the category takes the item's value; false
// for a category the record has no field for.
bool WriteItem(TeamData& team, uint32_t type, uint32_t value) {
  // Only the low byte reaches the numeric fields: 300 would be stored as 44. The control category
  // tests the full value instead.
  const auto v = static_cast<unsigned char>(value);
  switch (type) {
    case RuvaShopCatalogue::kShopItem_Driver:
      team.SetDriver(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Iron:
      team.SetIron(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Wedge:
      team.SetWedge(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Putter:
      team.SetPutter(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Ball:
      team.SetBalls(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Hat:
      team.SetHelmet(v);
      return true;
    case RuvaShopCatalogue::kShopItem_SpeechBank:
      team.SetSpeechBank(v);
      return true;
    case RuvaShopCatalogue::kShopItem_Control:
      team.SetbRuvaTeamControlTapTap(value != 0);
      return true;
    default:
      return false;
  }
}
}  // namespace

SelectItemScreen::SelectItemScreen() = default;

SelectItemScreen::~SelectItemScreen() = default;

// The statics must be set before the push, because the new screen gets no arguments and reads them
// in Initialize. c_uGlobalID does not stay as passed: an equip moves it to the new item.
void SelectItemScreen::ScreenStackPush(uint32_t type, uint32_t team, uint32_t globalId) {
  c_uItemType = type;
  c_uTeamIndex = team;
  c_uGlobalID = globalId;
  BaseScreen::ScreenStackPushT(ClsInfo<SelectItemScreen>(), "SelectItemScreen");
}

// Walks both values down by one per pip. Equipped 2.5 against focused 4 gives three white pips,
// one green and six faint; equipped 3.5 against focused 2 gives two white, one red, one faded red
// and six faint. Values above 10 simply run out of pips.
std::array<SelectItemScreen::Pip, SelectItemScreen::kPipsPerBar> SelectItemScreen::ComparePips(float equipped,
                                                                                               float focused) {
  std::array<Pip, kPipsPerBar> pips;
  float e = equipped, f = focused;
  // The longer bar decides how many pips are lit; e and f on their own decide only the colour. A
  // pip the shorter value reaches only in part therefore still counts as reached by both.
  float h = e > f ? e : f;
  for (Pip& pip : pips) {
    if (h <= 0.0f) {
      pip = Pip{true, kEmptyPip};
    } else {
      pip.m_bVisible = true;
      pip.m_Colour = e > 0.0f && f > 0.0f ? kBothPip : (f > 0.0f ? kGainedPip : kLostPip);
      // Less than a whole pip is left, so the fraction replaces the colour's alpha: 0.5 gives 127.
      // Setting h to zero makes the remaining pips empty.
      if (h < 1.0f) {
        pip.m_Colour.a = static_cast<uint8_t>(h * 255.0f);
        h = 0.0f;
      } else {
        h -= 1.0f;
      }
    }
    e = e > 1.0f ? e - 1.0f : 0.0f;
    f = f > 1.0f ? f - 1.0f : 0.0f;
  }
  return pips;
}

// Builds the pips of all bars as one sprite set, attached to the panel. On failure m_pPips stays
// null: UpdatePowerBars then does nothing, and the next club preview tries again.
void SelectItemScreen::InitialisePowerBars() {
  ZymPtr<IXResourceInstance> pInstance;
  if (ZYM_FAILED(GRM::CreateInstance("FE_menus", pInstance, kItemScene, false)) || !pInstance) return;
  auto* pSet = dynamic_cast<XSpriteSetInstance*>(pInstance.Get());
  if (!pSet) return;
  m_pPips = pSet;
  pSet->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
  pSet->SetScale(XVector3{1.0f, 1.0f, 1.0f}, true);
  pSet->SetVisibility(true);
  if (m_pPanel) m_pPanel->AttachChild(pSet);
  pSet->SetNumSprites(kNumBars * kPipsPerBar);
  pSet->SetNumFrames(1);
  if (XCoord2f* pFrame = pSet->EditFramePositions()) pFrame[0] = XCoord2f{6.0f / 512.0f, 9.0f / 512.0f};
  if (XVector2f* pFrameSize = pSet->EditFrameSizes()) pFrameSize[0] = XVector2f{29.0f / 512.0f, 45.0f / 512.0f};
  uint8_t* pFrames = pSet->EditSpriteFrames();
  XColor4ub* pColours = pSet->EditSpriteColors();
  uint8_t* pVisible = pSet->EditSpriteVisibilities();
  XVector2f* pSizes = pSet->EditSpriteSizes();
  XCoord3f* pPositions = pSet->EditSpritePositions();
  const float kY[kNumBars] = {-37.0f, -59.0f, -81.0f};
  // Sprites are stored bar after bar, the same layout UpdatePowerBars writes to. Sprite 23 is pip
  // 3 of bar 2, placed at x = 102 + 3 * 240 / 29, about 126.8, and y = -81.
  for (uint32_t k = 0; k < kNumBars * kPipsPerBar; ++k) {
    const uint32_t bar = k / kPipsPerBar, i = k % kPipsPerBar;
    if (pFrames) pFrames[k] = 0;
    if (pColours) pColours[k] = kBothPip;
    // Pips start hidden; the first UpdatePowerBars that finds a change in their bar gives them
    // their real colour and visibility.
    if (pVisible) pVisible[k] = 0;
    // Keeps the proportions of the 29 by 45 frame: 5 * 45 / 29 is about 7.7586.
    if (pSizes) pSizes[k] = XVector2f{5.0f, 7.758626f};
    if (pPositions) pPositions[k] = XCoord3f{102.0f + float(i) * 240.0f / 29.0f, kY[bar], 0.0f};
  }
}

void SelectItemScreen::UpdatePowerBars(uint32_t elapsed) {
  if (!m_pPips) return;
  // The step is in pips, so the speed does not depend on the update rate: 16 ms moves a value by
  // 0.64.
  const float step = float(elapsed) / 1000.0f * kPipsPerSecond;
  if (step <= 0.0f) return;
  // Moves one step towards the target and lands on it exactly once it is within a step, so the
  // value cannot swing around it. With a step of 0.64, a value of 2.0 reaches 3.0 through 2.64.
  // The result tells whether a redraw is needed.
  auto move = [step](float& shown, float target) {
    const float before = shown;
    if (shown < target - step)
      shown += step;
    else if (shown > target + step)
      shown -= step;
    else
      shown = target;
    return shown != before;
  };
  uint8_t* pVisible = m_pPips->EditSpriteVisibilities();
  XColor4ub* pColours = m_pPips->EditSpriteColors();
  for (uint32_t bar = 0; bar < kNumBars; ++bar) {
    const bool bEquipped = move(m_fEquippedShown[bar], m_fEquipped[bar]);
    const bool bFocused = move(m_fFocusedShown[bar], m_fFocused[bar]);
    // Settled bars are skipped. The shown values start at 0.01 rather than 0, so even a bar whose
    // targets are both zero changes once and gets its empty pips drawn.
    if (!bEquipped && !bFocused) continue;
    const std::array<Pip, kPipsPerBar> pips = ComparePips(m_fEquippedShown[bar], m_fFocusedShown[bar]);
    for (uint32_t i = 0; i < kPipsPerBar; ++i) {
      const uint32_t k = bar * kPipsPerBar + i;
      if (pVisible) pVisible[k] = pips[i].m_bVisible ? 1 : 0;
      if (pColours) pColours[k] = pips[i].m_Colour;
    }
  }
}

// The targets are cleared first, so an unknown item, a category that is not a club or an index
// beyond the tweak table leaves three zeros instead of the previous club's ratings.
void SelectItemScreen::ClubTargets(uint32_t globalId, float (&targets)[3]) const {
  targets[0] = targets[1] = targets[2] = 0.0f;
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaShopCatalogue::ShopItemInfo* pItem = ItemFromID(globalId);
  if (!pData || !pItem || !IsClubCategory(c_uItemType) || pItem->m_ItemTypeID >= ClubTweakCatalogue::kClubsPerKind)
    return;
  const ClubTweakCatalogue::ClubTweakModifiers& club = pData->GetClubTweakModifiers(c_uItemType, pItem->m_ItemTypeID);
  // This order fixes the bar numbers and has to match the Power, Charge and Difficulty rows made
  // in Preview, which also reads entry 2 as the difficulty.
  targets[0] = club.m_StatMaxPower;
  targets[1] = club.m_StatPowerUpRate;
  targets[2] = club.m_StatShotDifficulty;
}

void SelectItemScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  m_bFocusTracking = true;
  // Sets the equipped side of the comparison; the focused side is filled by Preview.
  if (IsClubCategory(c_uItemType)) ClubTargets(c_uGlobalID, m_fEquipped);
  DisplayCredits(true);
  BackdropService::Instance().SetMenuBackdrop(XString("OptionsCustom"));

  GridList* pGrid =
      CreateGridListBox("GridBox", XVector3{128.0f, 143.0f, 0.0f}, XVector2f{176.0f, 176.0f}, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(FE::kvGridScrollBarOffset, -1.0f);
    pGrid->SetMoveSound(false);
    AddAllTheItems();
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaBaseScreen::FocusOnBack, static_cast<RuvaBaseScreen*>(this)));
  }
  if (BaseWindow* pRoot = GetRootWindow()) pRoot->SetCallbackOnCircle(FE::Bind(&SelectItemScreen::PopScreen, this));
  AddBackButton(FE::Bind(&SelectItemScreen::PopScreen, this), nullptr);
  if (pGrid) SetCursor(pGrid);

  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  // The panel has to exist before the Preview call at the end, since InitialisePowerBars attaches
  // the pips to it.
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pPanel->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pPanel->SetPosition(XVector3{240.0f, 140.0f, 0.0f});
    m_pPanel->SetSize(420.0f, 204.0f);
    m_pPanel->SetVisibility(true);
    m_pPanel->SetAsListBox();
  }
  // Without a panel this is null, and the name and description are created but not attached to any
  // graphic.
  IXResourceInstance* pPanelGraphic = m_pPanel ? m_pPanel->pResource() : nullptr;
  m_pName = LimitedSizeText::Create("", 190.0f, 18.0f, kItemScene, XVector3{95.0f, 89.0f, 0.0f},
                                    XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 255}, false);
  if (m_pName) {
    m_pName->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pName.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (pPanelGraphic) m_pName->AppendToResource(pPanelGraphic);
  }
  // Clubs pass 60 where other categories pass 120; their preview also shows the rating rows and
  // pips.
  m_Description.Initialise(14.0f, 2.0f, XVector2f{0.0f, 40.0f}, kItemScene, true,
                           IsClubCategory(c_uItemType) ? 60.0f : 120.0f, TextJustificationEnum(4), true);
  if (pPanelGraphic) m_Description.AppendToResource(pPanelGraphic);
  SetTitleString(RuvaShopCatalogue::GetItemTypeTitles(c_uItemType).c_str(), 350.0f);

  if (pGrid) pGrid->SetCurrentItemByID(c_uGlobalID);
  m_uFocusedID = c_uGlobalID;
  // Previews directly instead of waiting for a focus report: c_uLastFocused survives from an
  // earlier visit, so OnItemFocused would ignore a report for that same cell.
  Preview(c_uGlobalID);
}

// Sorts the category's items into two lists before making cells, which puts available items first
// and keeps catalogue order within each group. Both arrays have room for the whole catalogue, so
// neither can overflow.
void SelectItemScreen::AddAllTheItems() {
  GridList* pGrid = GetGridList();
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pGrid || !pData) return;
  pGrid->SetForwardCursorOver(false);
  pGrid->ClearItems();
  uint32_t available[RuvaShopCatalogue::kNumShopItems];
  uint32_t locked[RuvaShopCatalogue::kNumShopItems];
  uint32_t nAvailable = 0, nLocked = 0;
  for (uint32_t i = 0; i < RuvaShopCatalogue::kNumShopItems; ++i) {
    const RuvaShopCatalogue::ShopItemInfo* pItem = pData->GetShopItemInfo(i);
    if (!pItem || pItem->m_ItemType != c_uItemType) continue;
    uint32_t cost = 0;
    // Showing an item does not mark it as seen.
    if (pData->GetItemUnlockStatus(pItem->m_GlobalItemID, cost, false) == RuvaUnlockRules::kUnlock_Locked)
      locked[nLocked++] = pItem->m_GlobalItemID;
    else
      available[nAvailable++] = pItem->m_GlobalItemID;
  }
  for (uint32_t k = 0; k < nAvailable + nLocked; ++k) {
    const bool bAvailable = k < nAvailable;
    // Indices past the available items continue into the locked list: with 5 available and 3
    // locked, k = 6 picks locked[1].
    const uint32_t id = bAvailable ? available[k] : locked[k - nAvailable];
    CustomiseGridItem* pCell =
        pGrid->AddCustomiseGridItem("Custom", id, FE::Bind(&SelectItemScreen::OnItemSelected, this, id), id);
    if (!pCell) continue;
    pCell->SetCallbackOnCursorOver(FE::Bind(&SelectItemScreen::OnItemFocused, this, id));
    // Only the screen's own sounds for the cells that can be chosen.
    if (bAvailable) pCell->SetSoundOn(FE::Cross, BaseWindow::kSilent);
    if (id == c_uGlobalID) pCell->SetEquippedStatus(true);
  }
  pGrid->SetForwardCursorOver(true);
}

// Fills the panel for one item. An unknown id returns early and leaves the previous preview in
// place. For clubs the pips and rating rows are made on first use and then kept, and later
// previews only change the targets that UpdatePowerBars moves towards.
void SelectItemScreen::Preview(uint32_t globalId) {
  const RuvaShopCatalogue::ShopItemInfo* pItem = ItemFromID(globalId);
  if (!pItem) return;
  ++m_uPreviews;
  XString name = ScreenText::Translate(pItem->m_ItemName.c_str());
  if (IsClubCategory(pItem->m_ItemType)) {
    if (!m_pPips) InitialisePowerBars();
    ClubTargets(globalId, m_fFocused);
    if (!m_pInfoList) {
      m_pInfoList = ListBox::Create("InfoBox", XVector3{345.0f, 58.0f, 0.0f}, "", XVector2f{195.0f, 120.0f},
                                    TextJustificationEnum(0), true, m_pRootWindow.Get(), this);
      if (m_pInfoList) {
        m_pInfoList->SetFrameTransparent(true);
        ScrolledMenu* pMenu = m_pInfoList->pMenu();
        if (pMenu) pMenu->SetBackground(0);
        // Rows are added only to an empty menu, so they cannot be doubled.
        if (pMenu && pMenu->CountItems() == 0) {
          const char* const rows[3][2] = {
              {"Power", "FEText.Power"}, {"Charge", "FEText.Charge"}, {"Difficulty", "FEText.ShotDifficulty"}};
          for (const auto& row : rows) {
            EditMenuItem* pRow =
                pMenu->AddMenuItem(row[0], ScreenText::Translate(row[1]).c_str(), "", 220.0f, 13.0f, 0.5f, nullptr);
            if (pRow) {
              pRow->SetJustification(TextJustificationEnum(8));
              pRow->SetColumnRatio(0.43f, 0.43f);
            }
            pMenu->AddMenuItem_Padding("Pad", 18.0f);
            // Overwritten on each pass, so it ends up pointing at the last row, Difficulty. A
            // change to the row order would dim the wrong one.
            m_pDifficulty = pRow;
          }
          pMenu->MakeNoneSelectable();
        }
      }
    }
    // A club without shot difficulty shows the row dimmed.
    if (m_pDifficulty)
      m_pDifficulty->SetColour(m_fFocused[2] == 0.0f ? XColor4ub{255, 255, 255, 160} : XColor4ub{255, 255, 255, 255});
    const CommonGameData* pData = CommonGameData::c_pTheInstance;
    // A club takes its name from the tweak table in place of the shop item's name; the description
    // still comes from the shop item.
    if (pData && pItem->m_ItemTypeID < ClubTweakCatalogue::kClubsPerKind)
      name = ScreenText::Translate(pData->GetClubTweakModifiers(pItem->m_ItemType, pItem->m_ItemTypeID).m_Name.c_str());
  }
  m_ShownName = name;
  if (m_pName) {
    m_pName->SetUTF8String(name.c_str());
    m_pName->SetJustification(TextJustificationEnum(4));
  }
  m_Description.SetText(pItem->m_ItemDesc.c_str(), 190.0f, 0.0f, true);
}

// Repeated reports of the same cell are dropped, so its preview and voice sample do not restart.
// While a purchase question is open the cell is recorded but not previewed, and m_uFocusedID keeps
// naming the item being asked about.
void SelectItemScreen::OnItemFocused(uint32_t globalId) {
  if (globalId == c_uLastFocused) return;
  if (m_bFocusTracking) {
    m_uFocusedID = globalId;
    Preview(globalId);
    if (c_uItemType == RuvaShopCatalogue::kShopItem_SpeechBank) PlaySpeechSample(true);
  }
  c_uLastFocused = globalId;
}

// The checks run in a fixed order: already equipped, locked, owned, too expensive, and only then
// the purchase question. An owned item is therefore equipped without looking at the credits.
void SelectItemScreen::OnItemSelected(uint32_t globalId) {
  const bool bSpeech = c_uItemType == RuvaShopCatalogue::kShopItem_SpeechBank;
  // The choice is made on the cell under the cursor.
  m_uFocusedID = globalId;
  if (bSpeech) PlaySpeechSample(false);
  if (globalId == c_uGlobalID) {
    // For voices the sample just played is the response, so the front-end sound is left out.
    if (!bSpeech) FrontEndService::Instance().PlaySound(kSameItemSound);
    return;
  }
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData || !ItemFromID(globalId)) return;
  uint32_t price = 0;
  // Choosing a newly unlocked item marks it as seen.
  const int32_t status = pData->GetItemUnlockStatus(globalId, price, true);
  if (status == RuvaUnlockRules::kUnlock_Locked) {
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  }
  if (UserProfileMan::IsRuvaShopItemBought(static_cast<uint16_t>(globalId))) {
    FrontEndService::Instance().PlaySound(kEquipSound);
    EquipCurrentItem();
    return;
  }
  // The price was filled in by GetItemUnlockStatus above. Credits equal to the price are enough.
  if (UserProfileMan::GetCreditsAvailable() < price) {
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  }
  GenericScreen::ShowAlertEx(kBuyAlert, "PCFEText.ConfirmPurchase", "FEText.Yes", "FEText.No", "", "", true);
  // The question does not block; LogicUpdate picks up the answer. Until then, focus changes must
  // not replace the item to be bought.
  m_bFocusTracking = false;
}

// Runs after a "Yes" and works on m_uFocusedID. The cell, game data and item are all checked
// before any credits are taken, so a missing one costs nothing.
void SelectItemScreen::BuyCurrentItem() {
  GridList* pGrid = GetGridList();
  auto* pCell = pGrid ? dynamic_cast<CustomiseGridItem*>(pGrid->GetItemByID(m_uFocusedID)) : nullptr;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pCell || !pData || !ItemFromID(m_uFocusedID)) return;
  uint32_t price = 0;
  // The price is asked for again, as OnItemSelected does not keep it.
  pData->GetItemUnlockStatus(m_uFocusedID, price, true);
  // The credits may have changed since the question was asked: without
  // enough of them nothing is bought.
  if (!UserProfileMan::DeductCredits(price)) {
    FrontEndService::Instance().PlaySound(kRefusedSound);
    UpdateCredits();
    return;
  }
  UpdateCredits();
  UserProfileMan::SetRuvaShopItemBought(static_cast<uint16_t>(m_uFocusedID));
  pCell->UpdateItemStatus(true);
  EquipCurrentItem();
  FrontEndService::Instance().PlaySound(kBoughtSound);
  g_Network->AwardAchievement(kPurchaseAchievement);
}

// Makes the focused item the equipped one. Both cells must be found, or nothing changes.
// c_uGlobalID still names the old item when the cells are looked up, so it may be updated only
// after that.
void SelectItemScreen::EquipCurrentItem() {
  GridList* pGrid = GetGridList();
  auto* pOld = pGrid ? dynamic_cast<CustomiseGridItem*>(pGrid->GetItemByID(c_uGlobalID)) : nullptr;
  auto* pNew = pGrid ? dynamic_cast<CustomiseGridItem*>(pGrid->GetItemByID(m_uFocusedID)) : nullptr;
  if (!pOld || !pNew) return;
  c_uGlobalID = m_uFocusedID;
  pOld->SetEquippedStatus(false);
  pNew->SetEquippedStatus(true);
  // Gives the bars a new equipped target, so they slide to the new comparison in the following
  // updates.
  if (IsClubCategory(c_uItemType)) ClubTargets(c_uGlobalID, m_fEquipped);
  const RuvaShopCatalogue::ShopItemInfo* pItem = ItemFromID(c_uGlobalID);
  TeamData* pTeam = ItemTeamAt(c_uTeamIndex);
  if (!pItem || !pTeam) return;
  // The value is written to a clone, and only InsertTeam puts it into the profile. A category that
  // WriteItem does not know ends here with nothing stored.
  ZymPtr<TeamData> pClone = UserProfileMan::CloneTeam(pTeam);
  if (!pClone || !WriteItem(*pClone, c_uItemType, pItem->m_ItemTypeID)) return;
  if (!UserProfileMan::InsertTeam(pClone.Get())) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SelectItemScreen: the golfer record could not be stored\n");
    return;
  }
  // Reached only after the record was stored, so a failed equip does not report a change to the
  // customisation screen.
  PlobCustomisationScreen::c_bTeamHasChanged = true;
}

// Plays a line in the voice of the item m_uFocusedID names, so callers set that id first. With
// bFixed it is the same sample each time, used for focusing; otherwise a random one, used for
// choosing.
void SelectItemScreen::PlaySpeechSample(bool bFixed) {
  int32_t sample = int32_t(kFocusSample);
  if (!bFixed) {
    sample = int32_t(kSamples[XApp::SSRLogicalRandUInt(kNumSamples - 1)]);
    if (sample == m_nLastSample) {
      // A repeat moves on to the next table entry, wrapping at the end: 16 becomes 27, and 42
      // becomes 1. Two random picks in a row thus differ.
      uint32_t next = 0;
      for (uint32_t i = 0; i < kNumSamples; ++i)
        if (int32_t(kSamples[i]) == sample) next = (i + 1) % kNumSamples;
      sample = int32_t(kSamples[next]);
    }
    m_nLastSample = sample;
  }
  // The old sample is stopped before its bank is freed below.
  if (m_pSample) {
    m_pSample->Stop();
    m_pSample = nullptr;
  }
  const RuvaShopCatalogue::ShopItemInfo* pItem = ItemFromID(m_uFocusedID);
  if (!pItem) return;
  const int32_t bank = int32_t(pItem->m_ItemTypeID);
  SoundService* pSound = SoundService::Running();
  if (bank != m_nLoadedBank && pSound) {
    // Banks need no loading on this platform; the calls keep the pairing.
    if (m_nLoadedBank >= 0) pSound->FreeBank(uint32_t(m_nLoadedBank));
    pSound->LoadBank(uint32_t(bank), true, nullptr);
    // Remembered so that the next voice, or CleanUp, frees exactly the bank loaded here. Without a
    // running sound service it stays unchanged.
    m_nLoadedBank = bank;
  }
  m_pSample = SoundMan::CreateSound(SoundMan::BankID(SoundMan::GetZymBankID(SoundMan::BankID(bank))), uint32_t(sample));
  if (m_pSample) m_pSample->Play(kAudioCategory_GameSfx);
}

int32_t SelectItemScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Description.Update();
  UpdatePowerBars(GetElapsedTime());
  const int32_t answer = GenericScreen::GetOptionEx(kBuyAlert);
  // 1 is the "Yes" button and 2 the "No" button; with other values there is nothing to handle yet.
  if (answer == 1 || answer == 2) {
    GenericScreen::HideAlertEx(kBuyAlert);
    // The cursor returns to the grid while tracking is still off, so a focus report it causes
    // cannot change m_uFocusedID before BuyCurrentItem uses it. Tracking resumes last for the same
    // reason.
    if (GridList* pGrid = GetGridList()) SetCursor(pGrid);
    if (answer == 1) BuyCurrentItem();
    m_bFocusTracking = true;
  }
  return 16;
}

void SelectItemScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

// Releases in dependency order: the sample stops before its bank is freed, and the screen's own
// widgets go before the base class cleans up.
void SelectItemScreen::CleanUp() {
  if (m_pSample) {
    m_pSample->Stop();
    m_pSample = nullptr;
  }
  if (SoundService* pSound = SoundService::Running(); pSound && m_nLoadedBank >= 0)
    pSound->FreeBank(uint32_t(m_nLoadedBank));
  // Marks no bank as loaded, so a second call does not free it again.
  m_nLoadedBank = -1;
  m_Description.ReleaseLines();
  m_pPips = nullptr;
  // A plain pointer to a row of the info list's menu, cleared before the list is let go so that it
  // cannot dangle.
  m_pDifficulty = nullptr;
  m_pInfoList = nullptr;
  m_pName = nullptr;
  m_pPanel = nullptr;
  RuvaBaseScreen::CleanUp();
}
