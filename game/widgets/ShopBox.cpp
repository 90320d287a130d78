/*
 * Shows the shop's categories as tabs, one at a time, and sells their items for the current
 * profile's credits. Initialize builds the tabs, list, icons and credits, then PopulateCategory
 * fills the list; a tab switch or a completed purchase runs it again, rebuilding the rows instead
 * of editing them. A purchase spans several updates: PurchaseItem stores the item and opens an
 * alert, LogicUpdate polls the answer through HandleAlert, and PurchaseItemConfirmed spends the
 * credits. LogicUpdate also starts the introduction, whose remaining text passes from one wizard
 * box to the next.
 */
#include "widgets/ShopBox.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/BaseScreen.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/StaticText.h"
#include "frontend/TextMan.h"
#include "profile/Shop.h"
#include "profile/UserProfileMan.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "visuals/BaseMesh.h"
#include "widgets/ImageMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/ShopRow.h"
#include "widgets/TabularTextItem.h"
#include "widgets/TextMenuItem.h"
#include "widgets/WizardBox.h"
#include "widgets/basescreens/GenericScreen.h"

ZYM_DEFINE_CLASS_FULL(ShopBox, XEntityClass, WindowBox, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x48D13F6B, 0xA25E,
                      0x4C07, 0x8B91, 0x3F6E0C2A7D58);
ZYM_INTERFACE_MAP(ShopBox, ZYM_INTERFACE(IXSerializable));

// Static, so the count carries over from one box to the next: once the delay has run out, a later
// box need not wait again.
uint32_t ShopBox::s_uDelayCount = 0;

// Indexed by tab number, in step with g_vShopMeshPos and m_pTabMeshes, so an entry moved here
// moves its tab as well. The item count and the number of icon rows are separate figures and
// differ for Missions. UpdateList reads the table up to its item count, which must not exceed the
// table's length.
const ShopBox::Category ShopBox::kCategories[kNumTabs] = {
    {"FEText.Customisation", Shop::kHatItems, 116, 116}, {"FEText.Landscapes", Shop::kLandscapeItems, 6, 6},
    {"FEText.Weapons", Shop::kWeaponItems, 6, 6},        {"FEText.Missions", Shop::kCampaignItems, 5, 20},
    {"FEText.Forts", Shop::kFortItems, 26, 26},          {"FEText.Gravestones", Shop::kGravestoneItems, 28, 28},
};

// The tabs stand 40 apart and symmetric about 0, from -100 to 100.
const XVector3 ShopBox::g_vShopMeshPos[kNumTabs] = {{-100.0f, 55.0f, 0.0f}, {-60.0f, 55.0f, 0.0f},
                                                    {-20.0f, 55.0f, 0.0f},  {20.0f, 55.0f, 0.0f},
                                                    {60.0f, 55.0f, 0.0f},   {100.0f, 55.0f, 0.0f}};

namespace {

// SwitchToTab plays the front clip on the tab it selects and the back clip on the one it leaves.
// PlayTab looks the clips up by these names.
constexpr const char* kFrontClip = "BoxAfront";
constexpr const char* kBackClip = "BoxA2back";
constexpr const char* kItemIcons = "ShopItems";
constexpr const char* kCreditsIcon = "icons03";
constexpr float kTabScale = 70.0f;
// The list: its place, its greatest height and its rows' text size.
constexpr XVector3 kListPosition = {0.0f, -40.0f, 0.0f};
// Serves both as the list's maximum height and as the height LogicUpdate asks for. The menu counts
// items into its window until they reach 90 - 10 = 80.
constexpr float kListHeight = 90.0f;
constexpr float kBlankSize = 15.0f;
// Item icons: 64-texel frames, four columns of eight rows.
constexpr uint32_t kIconColumns = 4;
constexpr uint32_t kIconRows = 8;
constexpr uint32_t kIconCell = 64;
// Tab arrows: 36 x 61-texel frames, two columns of six rows; the texture
// places of a pressed and a resting arrow.
constexpr XVector2f kArrowCell = {36.0f, 61.0f};
constexpr XCoord2f kArrowPressed = {0.71484375f, 0.171875f};
// The two places lie one arrow cell apart: on a texture 256 texels wide, (0.85546875 - 0.71484375)
// * 256 = 36.
constexpr XCoord2f kArrowResting = {0.85546875f, 0.171875f};
constexpr XCoord3f kLeftArrow = {-170.0f, 55.0f, 0.0f};
constexpr XCoord3f kRightArrow = {170.0f, 55.0f, 0.0f};
constexpr float kArrowHalfWidth = 10.0f;
// Keeps the proportions of the 36 x 61 cell: 10 * 61 / 36 = 16.94.
constexpr float kArrowHalfHeight = 16.944445f;
// The credits: text scale, and the coin icon of "icons03".
constexpr float kCreditsScale = 20.0f;
// Frames count from 0, so this is the last of the eight that InitCredits sets up.
constexpr uint8_t kCoinIconFrame = 7;
// Only a starting place: while there is a credits text, LogicUpdate moves the coin beside it.
constexpr XCoord3f kCoinIconPlace = {200.0f, 55.0f, 0.0f};
constexpr float kCoinIconHalf = 16.0f;
constexpr float kIntroTextSize = 13.0f;
// A padded list stops here whatever the menu reports.
constexpr uint32_t kMaxBlanks = 64;

// The shop reads and spends the current profile's credits; a box made
// without one (a layout read before any profile is chosen) sells nothing and
// never starts its introduction.
bool HasProfile() { return UserProfileMan::GetCurrent() != nullptr; }
uint32_t Credits() { return HasProfile() ? UserProfileMan::GetCreditsAvailable() : 0; }

}  // namespace

ShopBox::ShopBox() = default;

ShopBox::~ShopBox() = default;

ZymPtr<ShopBox> ShopBox::Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                const XVector2f& size, BaseWindow* pParent, BaseScreen* pScreen) {
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_ShopBox);
  ZymPtr<ShopBox> pBox(pObject ? ZymFromPrimaryInterface<ShopBox>(pObject.Get()) : nullptr);
  if (!pBox) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopBox: the class cannot be made\n");
    return nullptr;
  }
  pBox->SetRelativePosition(position, false);
  pBox->SetTitle(pTitleKey ? pTitleKey : "");
  pBox->SetIdentifier(pIdentifier ? pIdentifier : "");
  pBox->SetSize(size);
  pBox->SetScreen(pScreen);
  pBox->SetLayer(pScreen ? pScreen->GetFirstLayer() : 0);
  // Comes last because adding the box to its parent initialises it, and Initialize already reads
  // the identifier and the layer set above.
  if (pParent) pParent->AddChildWindow(pBox.Get());
  return pBox;
}

// ---- Set-up and clean-up -------------------------------------------------------

void ShopBox::Initialize() {
  WindowBox::Initialize();
  m_uPendingUnlock = kNoUnlock;
  m_pActiveScreen = FrontEndService::Instance().GetActiveScreen();
  InitTab();
  XString listId = GetIdentifier();
  listId += ".List";
  m_pList = ScrolledMenu::Create(listId.c_str(), kListPosition, true, kListHeight, kTextJustification_Centre,
                                 GetLayer(), this);
  if (m_pList) m_pList->SetBackground(1);
  // One layer above the box, the same layer the shop rows are given.
  m_pItemIcons = MakeSprites(kItemIcons, static_cast<unsigned char>(GetLayer() + 1));
  InitCredits();
  // Comes last because it fills the list and lays out the icon sprites. Either may be missing:
  // without the icons the rows appear without pictures, without the list there are no rows.
  PopulateCategory();
}

// Returns null after a log line when the set cannot be had; the callers then carry on without
// those pictures.
ZymPtr<XSpriteSetInstance> ShopBox::MakeSprites(const char* pName, unsigned char scene) {
  ZymPtr<IXResourceInstance> pInstance;
  // The resource type is tested here because the cast below is unchecked: another kind of resource
  // under the same name would be misread as a sprite set.
  if (ZYM_FAILED(GRM::CreateInstance(pName, pInstance, scene, false)) || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopBox %s: no \"%s\" sprite set\n", GetIdentifier().c_str(), pName);
    return nullptr;
  }
  ZymPtr<XSpriteSetInstance> p(static_cast<XSpriteSetInstance*>(pInstance.Get()));
  if (m_pGraphic) m_pGraphic->AppendChild(p.Get(), nullptr);
  return p;
}

void ShopBox::InitTab() {
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  for (uint32_t i = 0; i < kNumTabs; ++i) {
    ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseMesh);
    ZymPtr<BaseMesh> pMesh(pObject ? ZymFromPrimaryInterface<BaseMesh>(pObject.Get()) : nullptr);
    if (!pMesh) {
      g_PlobsVAZ_LogContext.Error().PrintF("ShopBox %s: tab %u has no mesh\n", GetIdentifier().c_str(), i);
      // The slot stays null and the other tabs keep their numbers, so they still match their
      // categories. PlayTab and CleanUp skip null slots.
      continue;
    }
    char name[16];
    // Mesh names count from 1: tab 0 uses "ShopBox1".
    std::snprintf(name, sizeof name, "ShopBox%u", i + 1);
    pMesh->InitialiseMesh(name);
    pMesh->CreateMesh(GetLayer());
    pMesh->m_bUseStepClock = 1;
    if (XMeshInstance* pInstance = pMesh->m_pMesh.Get()) {
      pInstance->SetVisibility(true);
      pInstance->SetScale(XVector3{kTabScale, kTabScale, 0.0f}, true);
      pInstance->SetPosition(g_vShopMeshPos[i], true);
      if (m_pGraphic) m_pGraphic->AppendChild(pInstance, nullptr);
    }
    pMesh->Initialize();
    if (pTaskMan) {
      // The mesh becomes a child task of the box, which is why CleanUp has to take it out again
      // with KillChild.
      pTaskMan->AddChild(this, pMesh.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    // Stored before PlayTab is called, since PlayTab finds the mesh through this array.
    m_pTabMeshes[i] = pMesh;
    PlayTab(i, i == 0 ? kFrontClip : kBackClip);
  }
  const XString skinName = FrontEndService::Instance().GetSkinName();
  // Without a skin name the arrows come from "FEgfx".
  const XString skin = skinName.IsEmpty() ? XString("FEgfx") : skinName;
  m_pTabArrows = MakeSprites(skin.c_str(), GetLayer());
  // Two sprites over two columns of six frames, one sprite for each arrow. If the set-up fails the
  // arrows are left as they are.
  if (m_pTabArrows && ImageMenuItem::SetupSpriteSet(m_pTabArrows, 2, 2, 6, kArrowCell, 0.0f)) {
    UpdateTabArrows(false, false);
  }
  m_pTabLabels[0] = StaticText::Create("TabLeft", "FEText.LE.SelectLeft", g_vTabLeftPos, false,
                                       kTextJustification_Centre, 20.0f, this, GetLayer());
  m_pTabLabels[1] = StaticText::Create("TabRight", "FEText.LE.SelectRight", g_vTabRightPos, false,
                                       kTextJustification_Centre, 20.0f, this, GetLayer());
}

void ShopBox::InitCredits() {
  ZymPtr<IXResourceInstance> pText;
  // Without the font the figure is not drawn, but the shop still sells, because PopulateCategory
  // reads the credits for itself.
  if (GRM::CreateInstance("Font", pText, GetLayer(), false) == ZYM_OK && pText &&
      pText->GetResourceType() == kResourceDescriptorType_Text) {
    m_pCreditsText = ZymPtr<XTextInstance>(static_cast<XTextInstance*>(pText.Get()));
    m_pCreditsText->SetScale(XVector3{kCreditsScale, kCreditsScale, 0.0f}, true);
    m_pCreditsText->SetJustification(static_cast<TextJustificationEnum>(2));
    m_pCreditsText->SetVisibility(true);
    if (m_pGraphic) m_pGraphic->AppendChild(m_pCreditsText.Get(), nullptr);
    // Read now: the list, which reads them too, is filled after this.
    m_uCredits = Credits();
    UpdateCreditsText();
  } else {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopBox %s: no \"Font\" for the credits\n", GetIdentifier().c_str());
  }
  m_pCreditsIcon = MakeSprites(kCreditsIcon, GetLayer());
  if (m_pCreditsIcon && ImageMenuItem::SetupSpriteSet(m_pCreditsIcon, 1, 1, 8, 128u, 0.0f)) {
    m_pCreditsIcon->EditSpritePositions()[0] = kCoinIconPlace;
    m_pCreditsIcon->EditSpriteSizes()[0] = XVector2f{kCoinIconHalf, kCoinIconHalf};
    m_pCreditsIcon->EditSpriteFrames()[0] = kCoinIconFrame;
    m_pCreditsIcon->EditSpriteVisibilities()[0] = 1;
    m_pCreditsIcon->EditSpriteColors()[0] = XColor4ub{255, 255, 255, 255};
  }
}

void ShopBox::CleanUp() {
  TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  for (ZymPtr<BaseMesh>& pMesh : m_pTabMeshes) {
    if (!pMesh) continue;
    // The mesh is destroyed and taken out of the task tree while the array still holds its
    // reference; only then is the reference dropped.
    pMesh->DestroyMesh();
    if (pTaskMan) pTaskMan->KillChild(this, pMesh.Get());
    pMesh = nullptr;
  }
  if (m_pIntroBox) {
    // The wizard box hangs under the screen's root window and not under this box, so it has to be
    // closed explicitly.
    m_pIntroBox->Close();
    m_pIntroBox = nullptr;
  }
  m_pItemIcons = nullptr;
  m_pCreditsIcon = nullptr;
  m_pTabArrows = nullptr;
  m_pCreditsText = nullptr;
  m_pTabLabels[0] = m_pTabLabels[1] = nullptr;
  m_pList = nullptr;
  // The base class cleans up last, after the box has let go of the graphics it attached to
  // m_pGraphic.
  WindowBox::CleanUp();
}

void ShopBox::Deactivate() {
  BaseWindow::Deactivate();
  if (m_pList) m_pList->Deactivate();
}

// The focus passes straight through to the item the list offers, not to the list itself.
BaseWindow* ShopBox::ChildWindow() const { return m_pList ? m_pList->ChildWindow() : nullptr; }

// ---- The list --------------------------------------------------------------------

void ShopBox::PopulateCategory() {
  m_uCredits = Credits();
  if (m_pList) m_pList->ClearItems();
  // A tab number out of range falls back to the first category instead of reading past the table.
  const Category& category = kCategories[m_uCurrentTab < kNumTabs ? m_uCurrentTab : 0];
  const XString tab = TextMan::GetText(category.pTabText);
  // The translated shop title contains the word SubTitle as a placeholder, which the tab's name
  // replaces.
  const XString title = TextMan::SearchReplace(TextMan::GetText("FEText.TheShop"), "SubTitle", tab.c_str());
  SetTitle(title.c_str());
  // UpdateList numbers its rows from this counter, so it must restart at 0 on each refill.
  m_uRowCount = 0;
  // Must precede UpdateList, which reads the size of the sprite set to decide which rows get
  // pictures.
  UpdateReusables();
  UpdateList();
  if (!m_pList) return;
  if (!m_pList->GetScrollbarEnabled()) {
    uint32_t blanks = 0;
    // Fills a short list with blank rows. The scroll bar counts as enabled once the items
    // outnumber those the window shows, so blanks are added until one is too many. If 6 rows fit
    // and 4 are for sale, the third blank makes 7 and ends the loop, and its removal below leaves
    // exactly 6.
    while (!m_pList->GetScrollbarEnabled() && blanks < kMaxBlanks) {
      TextMenuItem* pBlank = m_pList->AddTextItem("blank", "", kBlankSize, nullptr);
      if (!pBlank) break;
      pBlank->SetNavigable(false);
      ++blanks;
    }
    // Removes the first row named "blank"; as the blanks are all alike, it does not matter which
    // one goes.
    if (m_pList->GetScrollbarEnabled()) m_pList->RemoveMenuItem("blank");
  }
  // After a move to another tab the two numbers differ, and just the list's cursor returns to the
  // top. They are equal when SwitchToTab names the tab already shown; then the screen's focus is
  // put on the list.
  if (m_uCurrentTab == m_uPreviousTab) {
    if (BaseScreen* pScreen = GetScreen()) pScreen->SetCursor(m_pList.Get());
  } else {
    m_pList->SetCursor(0);
  }
}

void ShopBox::UpdateReusables() {
  if (!m_pItemIcons) return;
  const Category& category = kCategories[m_uCurrentTab < kNumTabs ? m_uCurrentTab : 0];
  // One sprite set is reused for all the categories and sized anew for each: its icon rows times
  // the icons in a row.
  const uint32_t sprites = category.iconRows * ShopRow::c_kuIconsPerRow;
  if (!ImageMenuItem::SetupSpriteSet(m_pItemIcons, sprites, kIconColumns, kIconRows, kIconCell, 0.0f)) return;
  uint8_t* pVis = m_pItemIcons->EditSpriteVisibilities();
  XColor4ub* pColours = m_pItemIcons->EditSpriteColors();
  for (uint32_t i = 0; i < sprites; ++i) {
    // Each sprite starts hidden, so that no picture of the previous category lingers.
    pVis[i] = 0;
    pColours[i] = XColor4ub{255, 255, 255, 255};
  }
}

void ShopBox::UpdateList() {
  if (!m_pList) return;
  const Category& category = kCategories[m_uCurrentTab < kNumTabs ? m_uCurrentTab : 0];
  // Taken from the set itself, not from the category, so a missing set gives 0 and no row reaches
  // for sprites that do not exist.
  const uint32_t iconRows = m_pItemIcons ? m_pItemIcons->GetNumSprites() / ShopRow::c_kuIconsPerRow : 0;
  for (uint32_t i = 0; i < category.itemCount; ++i) {
    const Shop::ShopItem& item = category.pItems[i];
    // An item owned from the start uses up a row number but gets no row; items that are neither
    // owned nor sold use none. A table of owned, sold, sold therefore gives its two rows the
    // indices 1 and 2.
    if (item.availability == Shop::kAlwaysOwned) {
      ++m_uRowCount;
      continue;
    }
    if (item.availability != Shop::kSold) continue;
    const uint32_t index = m_uRowCount++;
    // A row past the icons' rows shows no pictures (the set has no sprites
    // for it) but is still for sale.
    ZymPtr<ShopRow> pRow = ShopRow::Create(item.name ? item.name : "", static_cast<uint8_t>(item.category),
                                           static_cast<uint8_t>(item.shopIcon), item.globalId, item.price,
                                           UserProfileMan::GetIsUnlocked(item.globalId), index,
                                           index < iconRows ? m_pItemIcons : ZymPtr<XSpriteSetInstance>(),
                                           static_cast<unsigned char>(GetLayer() + 1), m_pList.Get());
    if (!pRow) continue;
    m_pList->AddItem(pRow.Get(), ScrolledMenu::kAppend);
    pRow->SetSelectable(true);
    // Cross and the left button do the same, and each row brings its own id and price, so
    // PurchaseItem needs no list position.
    pRow->SetCallbackOn(FE::Cross, FE::Bind(&ShopBox::PurchaseItem, this, item.globalId, item.price));
    pRow->SetCallbackOn(FE::LMB, FE::Bind(&ShopBox::PurchaseItem, this, item.globalId, item.price));
  }
}

// ---- Purchases -------------------------------------------------------------------

void ShopBox::PurchaseItem(uint32_t unlockId, uint32_t price) {
  // A price equal to the credits is accepted: 100 credits buy an item at 100. This tests the
  // stored figure; the profile's own is tested again when the credits are deducted.
  if (!HasProfile() || UserProfileMan::GetIsUnlocked(unlockId) || m_uCredits < price) {
    FrontEndService::Instance().PlaySound(kRefusedSound);
    return;
  }
  // Kept in members because the answer to the alert arrives in a later update, long after this
  // call has returned.
  m_uPendingUnlock = unlockId;
  m_uPendingPrice = price;
  GenericScreen::ShowAlertEx(kAlert, "FEText.ConfirmPurchase", "FEText.Yes", "FEText.No", nullptr, nullptr, true);
}

void ShopBox::HandleAlert() {
  // Options count from 1 in the order the labels were given, so 1 is Yes and 2 is No. Any other
  // value leaves the alert up until the next update.
  const int32_t option = GenericScreen::GetOptionEx(kAlert);
  if (option == 2) {
    GenericScreen::HideAlertEx(kAlert);
  } else if (option == 1) {
    GenericScreen::HideAlertEx(kAlert);
    PurchaseItemConfirmed();
  }
}

// The deduction stands last in the condition, so no credits are taken unless the other checks
// pass, and a failed deduction unlocks nothing.
void ShopBox::PurchaseItemConfirmed() {
  // The credits may have changed since the row was chosen, or the profile
  // gone.
  if (!HasProfile() || m_uPendingUnlock == kNoUnlock || !UserProfileMan::DeductCredits(m_uPendingPrice)) return;
  UserProfileMan::SetIsUnlocked(m_uPendingUnlock, true);
  // Within this range, both ends included, a purchase unlocks two consecutive ids: the one bought
  // and the one after it.
  if (m_uPendingUnlock >= kFirstHatUnlock && m_uPendingUnlock <= kLastHatUnlock)
    UserProfileMan::SetIsUnlocked(m_uPendingUnlock + 1, true);
  m_uCredits = Credits();
  UpdateCreditsText();
  FrontEndService::Instance().PlaySound(kBoughtSound);
  // The row was built with its old unlocked state, so the list is rebuilt to show the item as
  // owned. This runs from LogicUpdate and not from the row's callback, so clearing the rows does
  // not remove one whose callback is still running.
  PopulateCategory();
}

void ShopBox::UpdateCreditsText() {
  if (!m_pCreditsText) return;
  char text[16];
  // The largest 32-bit value has ten digits, which fits the buffer with its terminator.
  std::snprintf(text, sizeof text, "%u", m_uCredits);
  m_pCreditsText->SetUTF8String(text, nullptr);
}

// ---- Tabs ------------------------------------------------------------------------

void ShopBox::PlayTab(uint32_t tab, const char* pClip) {
  BaseMesh* pMesh = tab < kNumTabs ? m_pTabMeshes[tab].Get() : nullptr;
  if (!pMesh) return;
  // A negative id means the mesh has no such clip, and the tab then keeps its present pose.
  const int32_t anim = pMesh->GetAnimID(pClip);
  if (anim >= 0) pMesh->PlayAnim(static_cast<uint32_t>(anim), 1.0f, false, false, 0.0f, false);
}

void ShopBox::SwitchToTab(unsigned int tab) {
  if (tab >= kNumTabs) {
    g_PlobsVAZ_LogContext.Error().PrintF("ShopBox %s: no tab %u\n", GetIdentifier().c_str(), tab);
    return;
  }
  // Has to come before m_uCurrentTab changes, while it still names the tab being left.
  // PopulateCategory in turn needs both tab numbers already updated.
  PlayTab(m_uCurrentTab, kBackClip);
  m_uPreviousTab = m_uCurrentTab;
  m_uCurrentTab = tab;
  PopulateCategory();
  FrontEndService::Instance().PlaySound(kTabSound);
  PlayTab(m_uCurrentTab, kFrontClip);
  UpdateTabArrows(false, true);
}

void ShopBox::UpdateTabArrows(bool bLeftPressed, bool bRightPressed) {
  XSpriteSetInstance* pArrows = m_pTabArrows.Get();
  if (!pArrows || pArrows->GetNumSprites() < 2) return;
  XCoord3f* pPositions = pArrows->EditSpritePositions();
  XVector2f* pSizes = pArrows->EditSpriteSizes();
  float* pTurns = pArrows->EditSpriteOrientations();
  uint8_t* pFrames = pArrows->EditSpriteFrames();
  uint8_t* pVis = pArrows->EditSpriteVisibilities();
  XColor4ub* pColours = pArrows->EditSpriteColors();
  pPositions[0] = kLeftArrow;
  pPositions[1] = kRightArrow;
  // A negative half-width draws the left arrow mirrored.
  pSizes[0] = XVector2f{-kArrowHalfWidth, kArrowHalfHeight};
  pSizes[1] = XVector2f{kArrowHalfWidth, kArrowHalfHeight};
  for (uint32_t i = 0; i < 2; ++i) {
    if (pTurns) pTurns[i] = 0.0f;
    // Each arrow has a frame of its own, so moving one frame's texture place below changes the
    // look of that arrow alone.
    pFrames[i] = static_cast<uint8_t>(i);
    pVis[i] = 1;
    pColours[i] = XColor4ub{255, 255, 255, 255};
  }
  if (pArrows->GetSpriteSet() && pArrows->EditFramePositions()) {
    XCoord2f* pFramePlaces = pArrows->EditFramePositions();
    pFramePlaces[0] = bLeftPressed ? kArrowPressed : kArrowResting;
    pFramePlaces[1] = bRightPressed ? kArrowPressed : kArrowResting;
  }
  // Only a press starts the timer. The call that puts the arrows back to rest leaves it alone, so
  // LogicUpdate does not set it going again.
  if (bLeftPressed || bRightPressed) m_iArrowTimer = kArrowSteps;
}

// ---- Update ----------------------------------------------------------------------

int32_t ShopBox::LogicUpdate(uint32_t time) {
  WindowBox::LogicUpdate(time);
  FrontEndService* pMan = FrontEndService::Running();
  const bool bBusy = pMan && pMan->IsScreenChanging();
  // The introduction waits until no screen change is running and a profile exists that has not
  // seen it. The test for an open box keeps a page on show from being replaced.
  if (!bBusy && HasProfile() && !UserProfileMan::GetShopIntroHasRun() && !m_pIntroBox) {
    // Tested before counting, so with a delay of 10 and a count starting at 0 the introduction
    // opens in the twelfth update.
    if (s_uDelayCount > kIntroDelay) OnShopIntro();
    ++s_uDelayCount;
  }
  HandleAlert();
  const XVector2f size = GetSize();
  if (m_pCreditsText) {
    const float width = m_pCreditsText->GetWidth();
    // Placed afresh in each update because the width changes with the digits. With a box 400 wide
    // and a text 40 wide, x is 200 - 40 = 160, and the coin's centre goes to 160 - (20 + 16) =
    // 124.
    const float x = size.x / 2.0f - width;
    m_pCreditsText->SetPosition(XVector3{x, -size.y / 2.0f + 5.0f, 0.0f}, true);
    if (m_pCreditsIcon && m_pCreditsIcon->GetNumSprites() > 0)
      m_pCreditsIcon->EditSpritePositions()[0] = XCoord3f{x - (width / 2.0f + 16.0f), -size.y / 2.0f + 11.0f, 0.0f};
  }
  if (m_pList) {
    m_pList->SetRelativePosition(kListPosition);
    // The width is taken from the items each time, since a refill can change the widest one.
    m_pList->SetSize(XVector2f{m_pList->GetWidth(true, true), kListHeight});
  }
  // Above 0 the timer counts down, at 0 the arrows return to rest, and -1 means idle, so that the
  // reset happens once. Started at 3, it resets the arrows in the fourth update.
  if (m_iArrowTimer == 0) {
    UpdateTabArrows(false, false);
    m_iArrowTimer = -1;
  } else if (m_iArrowTimer > 0) {
    --m_iArrowTimer;
  }
  return 16;
}

// ---- Introduction ----------------------------------------------------------------

void ShopBox::OnShopIntro() {
  // Holds the text still to be shown; each page leaves its remainder here for the next.
  m_strIntroText = TextMan::GetText("IntroWiz.Shop");
  OnShopIntroNext();
}

void ShopBox::OnShopIntroNext() {
  if (m_pIntroBox) {
    m_pIntroBox->Close();
    m_pIntroBox = nullptr;
  }
  // No text left means the last page has been read: the introduction is marked as run and the
  // focus returns to the list.
  if (m_strIntroText.IsEmpty()) {
    if (HasProfile()) UserProfileMan::SetShopIntroHasRun(true);
    if (BaseScreen* pScreen = GetScreen()) pScreen->SetCursor(m_pList.Get());
    return;
  }
  BaseScreen* pScreen = GetScreen();
  BaseWindow* pRoot = pScreen ? pScreen->GetRootWindow() : nullptr;
  const XVector3 centre = g_App->GetHudCentre();
  m_pIntroBox = WizardBox::Create(centre, GetLayer(), pRoot, kIntroTextSize);
  if (!m_pIntroBox) {
    // No page can be shown: the introduction ends as if read.
    m_strIntroText = "";
    if (HasProfile()) UserProfileMan::SetShopIntroHasRun(true);
    return;
  }
  m_pIntroBox->AddText(m_strIntroText.c_str());
  m_pIntroBox->AddOption("FEText.NextButton", FE::Bind(&ShopBox::OnShopIntroNext, this));
  m_pIntroBox->AddOption("FEText.Back", FE::Bind(&ShopBox::OnShopIntroClose, this));
  m_pIntroBox->Show(true);
  // Replaces the text with what did not fit on this page, so the next call either shows the rest
  // or, with nothing left, ends the introduction.
  m_pIntroBox->GetOverflow(m_strIntroText);
  if (m_strIntroText.IsEmpty()) {
    if (TabularTextItem* pHints = m_pIntroBox->GetOptionRow()) {
      // On the last page the hint for Next becomes one for closing and the second hint is blanked.
      // The callback stays the same: OnShopIntroNext finds no text and ends.
      pHints->SetString(0, TextMan::GetText("FEText.CloseCross").c_str());
      pHints->SetString(1, "");
    }
  }
}

void ShopBox::OnShopIntroClose() {
  // Dropping the remaining text sends OnShopIntroNext down its ending branch, so an introduction
  // left early also counts as run.
  m_strIntroText = "";
  OnShopIntroNext();
}
