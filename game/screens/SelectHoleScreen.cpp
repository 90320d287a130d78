/*
 * Puts up the career hole choice for one course: a grid of hole cells beside a panel with the
 * picture, lock, objectives and facts of the hole under the cursor. ScreenStackPush stores the
 * course in a static, Initialize builds the parts and fills them for the hole last left on that
 * course, and moving onto a cell runs UpdateHoleInfo to refill them. Choosing an unlocked hole
 * pushes PlobSelectScreen, while CleanUp notes the cursor's hole for the next visit. A part whose
 * resource fails to load stays null, so later code tests each pointer before use.
 */
#include "screens/SelectHoleScreen.h"

#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextDescriptor.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "frontend/TextMan.h"
#include "scoring/HoleProgressHelper.h"
#include "screens/HoleGridItem.h"
#include "screens/PlobSelectScreen.h"
#include "screens/ScreensHooks.h"
#include "tasks/TaskMan.h"
#include "widgets/EditMenuItem.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(SelectHoleScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1D7B4E92, 0xC058, 0x4A6F, 0x83E1, 0x4B9F26D0C7A5);
ZYM_INTERFACE_MAP(SelectHoleScreen, ZYM_INTERFACE(IXSerializable));

const XColor4ub SelectHoleScreen::kWhite = {255, 255, 255, 255};
const XColor4ub SelectHoleScreen::kGrey = {128, 128, 128, 255};
const XColor4ub SelectHoleScreen::kLockedPicture = {100, 100, 100, 255};

uint32_t SelectHoleScreen::c_ChosenCourse = 0;
// One zero-based hole per course, written by CleanUp and read by Initialize. Being static, it
// survives the screen and lasts as long as the program runs.
uint32_t SelectHoleScreen::c_LastItem[SelectHoleScreen::kNumCourses] = {};

namespace {
const XVector3 kHolePanelPosition = {240.0f, 140.0f, 0.0f};
constexpr float kHolePanelWidth = 420.0f;
constexpr float kHolePanelHeight = 204.0f;
const XVector3 kHoleGridPosition = {128.0f, 143.0f, 0.0f};
const XVector2f kHoleGridSize = {176.0f, 176.0f};
const XVector3 kGridScrollBarOffset = {-25.0f, -3.0f, 0.0f};
const XVector3 kHolePicturePosition = {105.0f, 47.0f, 0.0f};
const XVector3 kHolePictureScale = {75.0f, 38.0f, 0.0f};
const XVector3 kLockIconScale = {20.0f, 20.0f, 0.0f};
const XVector3 kTickScale = {11.0f, 11.0f, 11.0f};
const XVector3 kIconsPosition = {105.0f, 0.0f, 0.0f};
// Indexed by sprite number. Sprite 1 is hidden by UpdateHoleInfo, so the four left sit evenly 48
// apart at -72, -24, 24 and 72.
constexpr float kIconX[SelectHoleScreen::kNumIcons] = {-72.0f, 0.0f, -24.0f, 24.0f, 72.0f};
constexpr float kIconY = -74.0f;
constexpr float kIconSize = 20.0f;
constexpr float kTickDx = 115.0f;
constexpr float kTickY = -82.0f;
constexpr uint8_t kLowScene = 23;
constexpr uint8_t kHighScene = 24;
const XVector3 kFactsPosition = {346.0f, 93.0f, 0.0f};
const XVector2f kFactsSize = {173.0f, 120.0f};
constexpr float kHoleTitleWidth = 460.0f;
// The objective each lit sprite stands for: par, (unused), coins, crates
// (gifts), skill score.
constexpr uint32_t kKindPar = 0, kKindGifts = 1, kKindCoins = 2, kKindSkill = 3;
// Sprite and kind numbers do not line up: gifts are kind 1 but sprite 3, and skill is kind 3 but
// sprite 4. ShowObjective takes a sprite, while met and score in UpdateHoleInfo take a kind.
constexpr uint32_t kSpritePar = 0, kSpriteUnused = 1, kSpriteCoins = 2, kSpriteCrates = 3, kSpriteSkill = 4;

// Returns null after a warning when the resource cannot be made, so the screen still opens with
// that part left out.
ZymPtr<IXResourceInstance> MakeHolePart(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, scene, false) != ZYM_OK || !p) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SelectHoleScreen: no \"%s\"\n", pName);
    return nullptr;
  }
  return p;
}

// Gives the width at text size 1, which the caller multiplies by its row size. A missing font, or
// one that is not a text descriptor, measures as 0.
float MeasureFact(const char* pText) {
  IXBaseResourceDescriptor* pDescriptor = GRM::GetResourceDescriptor("Font");
  if (!pDescriptor || pDescriptor->GetType() != kResourceDescriptorType_Text) return 0.0f;
  return static_cast<XTextDescriptor*>(pDescriptor)->GetUTF8Width(pText);
}

XString Format2(uint32_t a, uint32_t b) {
  // Two ten-digit numbers, the separator and the terminator need 24 characters, so 48 cannot
  // overflow.
  char text[48];
  std::snprintf(text, sizeof text, "%u / %u", a, b);
  return XString(text);
}

}  // namespace

SelectHoleScreen::SelectHoleScreen() = default;

SelectHoleScreen::~SelectHoleScreen() = default;

void SelectHoleScreen::ScreenStackPush(uint32_t course) {
  if (course >= kNumCourses) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SelectHoleScreen: course %u does not exist; course 1 is shown\n",
                                           course + 1);
    course = 0;
  }
  // Must be set before the push: the screen is created from its class info alone, with no argument
  // for the course, and Initialize reads it from here.
  c_ChosenCourse = course;
  BaseScreen::ScreenStackPushT(ClsInfo<SelectHoleScreen>(), "SelectHoleScreen");
}

void SelectHoleScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  if (RuvaBackgroundMan* pBackground = RuvaBackgroundMan::c_pTheInstance) {
    pBackground->SetBackgroundMesh("Lobby");
    pBackground->PlayFocusAnim("SingleplayerIdle");
  }
  // The course indexes c_LastItem further down, so the static is checked again here and not just
  // in ScreenStackPush.
  if (c_ChosenCourse >= kNumCourses) c_ChosenCourse = 0;
  const uint32_t course = c_ChosenCourse;

  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      // Tells the task manager that its tree has a new child.
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pPanel->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pPanel->SetPosition(kHolePanelPosition);
    m_pPanel->SetSize(kHolePanelWidth, kHolePanelHeight);
    m_pPanel->SetVisibility(true);
    m_pPanel->SetAsListBox();
  }

  GridList* pGrid = CreateGridListBox("GridBox", kHoleGridPosition, kHoleGridSize, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kGridScrollBarOffset, -1.0f);
    pGrid->SetCallbackOnDown(FE::Bind(&SelectHoleScreen::FocusOnBack, this));
    // Cursor-over forwarding is off while cells are added, because their callback, UpdateHoleInfo,
    // fills parts that are made further down. Initialize calls it directly once those exist.
    pGrid->SetForwardCursorOver(false);
    for (uint32_t hole = 0; hole < kNumHoles; ++hole) {
      // The hole number is bound into both callbacks and also given to the grid, which lets OnHole
      // find the cell again with GetItemByID.
      BaseGridItem* pCell =
          pGrid->AddHoleGridItem("Hole", course, hole, FE::Bind(&SelectHoleScreen::OnHole, this, hole), false, hole);
      if (pCell) pCell->SetCallbackOnCursorOver(FE::Bind(&SelectHoleScreen::UpdateHoleInfo, this, hole));
    }
    pGrid->SetForwardCursorOver(true);
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&SelectHoleScreen::PopScreen, this));
  if (pGrid) SetCursor(pGrid);

  const bool bPanel = m_pPanel && m_pPanel->pResource();
  // The type is checked before the static_cast, since the name alone does not prove that the
  // resource is a bitmap. The sprite sets below are treated the same way.
  if (ZymPtr<IXResourceInstance> p = MakeHolePart("InfoPlaceHolder", kLowScene);
      p && p->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pHolePicture = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(p.Get()));
    if (bPanel) m_pPanel->AttachChild(m_pHolePicture.Get());
    m_pHolePicture->SetPosition(kHolePicturePosition, true);
    m_pHolePicture->SetScale(kHolePictureScale, true);
  }
  if ((m_pLockFrame = MakeHolePart("PreviewFrame", kHighScene))) {
    if (bPanel) m_pPanel->AttachChild(m_pLockFrame.Get());
    m_pLockFrame->SetPosition(kHolePicturePosition, true);
    m_pLockFrame->SetScale(kHolePictureScale, true);
    m_pLockFrame->SetVisibility(false);
  }
  if (ZymPtr<IXResourceInstance> p = MakeHolePart("StatusIcons", kHighScene);
      p && p->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pLockIcon = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(p.Get()));
    if (bPanel) m_pPanel->AttachChild(m_pLockIcon.Get());
    m_pLockIcon->SetPosition(kHolePicturePosition, true);
    m_pLockIcon->SetScale(kLockIconScale, true);
    m_pLockIcon->SetVisibility(false);
    m_pLockIcon->SetNumSprites(1);
    if (uint8_t* pFrames = m_pLockIcon->EditSpriteFrames()) pFrames[0] = BaseGridItem::eStatusLocked;
    if (XCoord3f* pAt = m_pLockIcon->EditSpritePositions()) pAt[0] = XCoord3f{0.0f, 0.0f, 0.0f};
    // Size 1 under the set's scale of 20 makes a 20-unit icon; the objective icons reach the same
    // size the other way, with scale 1 and size 20.
    if (XVector2f* pSizes = m_pLockIcon->EditSpriteSizes()) pSizes[0] = XVector2f{1.0f, 1.0f};
    if (XColor4ub* pColours = m_pLockIcon->EditSpriteColors()) pColours[0] = kWhite;
    if (uint8_t* pVisible = m_pLockIcon->EditSpriteVisibilities()) pVisible[0] = 1;
  }
  for (uint32_t i = 0; i < kNumIcons; ++i) {
    if (!(m_aTicks[i] = MakeHolePart("Tick", kHighScene))) continue;
    if (bPanel) m_pPanel->AttachChild(m_aTicks[i].Get());
    m_aTicks[i]->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_aTicks[i]->SetScale(kTickScale, true);
    m_aTicks[i]->SetVisibility(false);
  }
  if (ZymPtr<IXResourceInstance> p = MakeHolePart("HoleIcons", kLowScene);
      p && p->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pIcons = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(p.Get()));
    if (bPanel) m_pPanel->AttachChild(m_pIcons.Get());
    m_pIcons->SetPosition(kIconsPosition, true);
    m_pIcons->SetScale(XVector3{1.0f, 1.0f, 0.0f}, true);
    m_pIcons->SetNumSprites(kNumIcons);
    uint8_t* pFrames = m_pIcons->EditSpriteFrames();
    XCoord3f* pAt = m_pIcons->EditSpritePositions();
    XVector2f* pSizes = m_pIcons->EditSpriteSizes();
    uint8_t* pVisible = m_pIcons->EditSpriteVisibilities();
    for (uint32_t i = 0; i < kNumIcons; ++i) {
      // Sprite i shows frame i, so the kSprite constants also fix the order of the frames in the
      // art.
      if (pFrames) pFrames[i] = static_cast<uint8_t>(i);
      if (pAt) pAt[i] = XCoord3f{kIconX[i], kIconY, 0.0f};
      if (pSizes) pSizes[i] = XVector2f{kIconSize, kIconSize};
      if (pVisible) pVisible[i] = 1;
      // Ticks hang on the panel, not on the icon set, so the offset includes the set's own x of
      // 105. For sprite 0 the icon lies at 105 - 72 = 33 and its tick at 115 - 72 = 43, which is
      // 10 to the right.
      if (m_aTicks[i]) m_aTicks[i]->SetPosition(XVector3{kTickDx + kIconX[i], kTickY, 0.0f}, true);
    }
  }

  m_pFacts = ListBox::Create("InfoBox", kFactsPosition, "", kFactsSize, TextJustificationEnum(4), true,
                             m_pRootWindow.Get(), this);
  if (m_pFacts) {
    m_pFacts->MakeNoneSelectable();
    m_pFacts->SetFrameTransparent(true);
    if (ScrolledMenu* pMenu = m_pFacts->pMenu()) pMenu->SetBackground(0);
  }

  SetTitleString("FEText.SelectHole", kHoleTitleWidth);
  AddBackButton(FE::Bind(&SelectHoleScreen::PopScreen, this), nullptr);

  // A remembered hole outside the grid falls back to the first one.
  const uint32_t last = c_LastItem[course] < kNumHoles ? c_LastItem[course] : 0;
  if (pGrid) {
    pGrid->SetCurrentItem(last);
    // Called here because the picture, icons, ticks and facts list are all in place by now, so the
    // panel starts out matching the current cell.
    UpdateHoleInfo(last);
    pGrid->MakeSureCurrentItemInViewInMiddle();
    pGrid->MakeCurrentTopEqualTargetTop();
  }
}

int32_t SelectHoleScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void SelectHoleScreen::CleanUp() {
  // The cursor is read before anything is released, as the base clean-up runs last. Leaving the
  // second course on its fifth hole stores 4 in c_LastItem[1].
  if (m_pGridList && c_ChosenCourse < kNumCourses) {
    const uint32_t current = m_pGridList->GetCurrentIndex();
    // No current cell (9999) leaves the remembered hole as it was.
    if (current < kNumHoles) c_LastItem[c_ChosenCourse] = current;
  }
  // Parts are let go in the reverse of the order they were made, the panel they are attached to
  // last.
  m_pFacts = nullptr;
  m_pIcons = nullptr;
  for (ZymPtr<IXResourceInstance>& p : m_aTicks) p = nullptr;
  m_pLockIcon = nullptr;
  m_pLockFrame = nullptr;
  m_pHolePicture = nullptr;
  m_pPanel = nullptr;
  RuvaBaseScreen::CleanUp();
}

// Runs when a cell is chosen. A locked hole just plays a sound and leaves the screen as it is.
void SelectHoleScreen::OnHole(uint32_t hole) {
  BaseGridItem* pCell = m_pGridList ? m_pGridList->GetItemByID(hole) : nullptr;
  if (pCell && pCell->QueryStatus(BaseGridItem::eStatusLocked)) {
    FrontendMan::PlaySound(kLockedSound);
    return;
  }
  // This screen's graphics are hidden before the next one is pushed; PopScreen does the same
  // before it leaves.
  if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
    m_pRootWindow->GetWindowPart().GetResource()->SetVisibility(false);
  PlobSelectScreen::ScreenStackPushSinglePlayer(kCareerGameType, c_ChosenCourse, hole, kReturnScreen);
}

void SelectHoleScreen::PopScreen() {
  if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
    m_pRootWindow->GetWindowPart().GetResource()->SetVisibility(false);
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->ScreenStackPop();
}

// Lights or greys one objective icon and shows or hides its tick. The two parts are guarded
// separately, so either works without the other, and m_abTickShown records the state even when no
// tick was made.
void SelectHoleScreen::ShowObjective(uint32_t sprite, bool bMet) {
  if (m_pIcons && sprite < m_pIcons->GetNumSprites())
    if (XColor4ub* pColours = m_pIcons->EditSpriteColors()) pColours[sprite] = bMet ? kWhite : kGrey;
  if (sprite < kNumIcons) {
    m_abTickShown[sprite] = bMet;
    if (m_aTicks[sprite]) m_aTicks[sprite]->SetVisibility(bMet);
  }
}

// Refills the whole panel for one hole, from the grid's cursor-over callback and once from
// Initialize. A hole out of range, or a course without data, leaves the panel showing what it had.
void SelectHoleScreen::UpdateHoleInfo(uint32_t hole) {
  if (hole >= kNumHoles) return;
  const uint32_t c = c_ChosenCourse;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pInfo = pData ? pData->GetCourseInfo(c) : nullptr;
  if (!pInfo) return;
  const XString& image = pInfo->m_InfoImage[hole];
  // Moving between holes that share a picture skips the load. The name is noted before loading, so
  // it is not tried again while the cursor stays on holes with that picture.
  if (m_pHolePicture && !(image == m_ShownImage)) {
    m_ShownImage = image;
    // The course data names the picture with its extension, which the path
    // format adds.
    std::string name = image.c_str();
    // Turns "abc.tga" into "abc". The length test comes first because size() - 4 would wrap round
    // on a shorter name; the match is case-sensitive.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0) name.resize(name.size() - 4);
    char path[256];
    const int written = std::snprintf(path, sizeof path, kPictureFormat, name.c_str());
    IXBaseResourceDescriptor* pDescriptor = m_pHolePicture->GetDescriptor();
    // snprintf returns the length it needed, so 256 or more means the path was cut short; the load
    // is then skipped and the earlier image stays.
    if (written > 0 && size_t(written) < sizeof path && pDescriptor &&
        pDescriptor->GetType() == kResourceDescriptorType_Bitmap) {
      static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
      ++m_uImageLoads;
    }
  }
  // Initialize made all five sprites visible, so the one without an objective is hidden here.
  if (m_pIcons && m_pIcons->GetNumSprites() > kSpriteUnused)
    if (uint8_t* pVisible = m_pIcons->EditSpriteVisibilities()) pVisible[kSpriteUnused] = 0;
  ScrolledMenu* pMenu = m_pFacts ? m_pFacts->pMenu() : nullptr;
  if (pMenu) pMenu->ClearItems();

  // Passing false merely looks, leaving the newly-unlocked mark for the acknowledging call further
  // down. The fact rows of a locked hole are drawn grey.
  const bool bGrey = pData->GetHoleUnlockStatus(c, hole, false) == RuvaUnlockRules::kUnlock_Locked;
  const HoleProgressHelper* pProgress = HoleProgressHelper::c_pTheInstance;
  // Without a progress helper each objective counts as not met and each score as 0, so the rows
  // still appear.
  auto met = [&](uint32_t kind) { return pProgress && pProgress->IsUnlocked(kind, c, hole); };
  auto score = [&](uint32_t kind) { return pProgress ? pProgress->GetProgressScore(kind, c, hole) : 0u; };

  ShowObjective(kSpritePar, met(kKindPar));
  char par[16];
  std::snprintf(par, sizeof par, "%u", pInfo->m_Par[hole]);
  AddToInfoListBox(TextMan::GetText("FEText.Par"), XString(par), true, bGrey);
  AddToInfoListBox(TextMan::GetText("FEText.CoinsCollected"),
                   Format2(score(kKindCoins),
                           HoleProgressHelper::GetTotalObjectivesForHole(HoleProgressHelper::kPickupCoin, c, hole)),
                   true, bGrey);
  ShowObjective(kSpriteCoins, met(kKindCoins));
  AddToInfoListBox(TextMan::GetText("FEText.CratesCollected"),
                   Format2(score(kKindGifts),
                           HoleProgressHelper::GetTotalObjectivesForHole(HoleProgressHelper::kPickupGift, c, hole)),
                   true, bGrey);
  ShowObjective(kSpriteCrates, met(kKindGifts));
  AddToInfoListBox(TextMan::GetText("FEText.SkillScore"), Format2(score(kKindSkill), pInfo->m_ScoreThreshold[hole]),
                   false, bGrey);
  ShowObjective(kSpriteSkill, met(kKindSkill));

  // Asking with acknowledge clears the hole's newly-unlocked mark.
  const bool bOpen = pData->GetHoleUnlockStatus(c, hole, true) != RuvaUnlockRules::kUnlock_Locked;
  m_bLockShown = !bOpen;
  if (m_pLockFrame) m_pLockFrame->SetVisibility(!bOpen);
  if (m_pLockIcon) m_pLockIcon->SetVisibility(!bOpen);
  // A locked hole keeps its picture but tints it with 100 per channel in place of 255, under the
  // frame and lock icon.
  if (m_pHolePicture) m_pHolePicture->SetColor(bOpen ? kWhite : kLockedPicture);
  // Repeated from Initialize because the rows were cleared and built anew above.
  if (m_pFacts) m_pFacts->MakeNoneSelectable();
}

void SelectHoleScreen::AddToInfoListBox(const XString& label, const XString& value, bool bSpacer, bool bGrey) {
  ScrolledMenu* pMenu = m_pFacts ? m_pFacts->pMenu() : nullptr;
  if (!pMenu) return;
  const float labelWidth = MeasureFact(label.c_str()) * kRowTextSize;
  const float valueWidth = MeasureFact(value.c_str()) * kRowTextSize;
  // The label's part of the row width: a label of 90 and a value of 24 give 90 / 120 = 0.75. The
  // added 6 leaves a gap and keeps the divisor above zero when both texts measure 0.
  const float share = labelWidth / (valueWidth + labelWidth + 6.0f);
  if (EditMenuItem* pRow =
          pMenu->AddMenuItem("TextValueItem", label.c_str(), value.c_str(), kRowWidth, kRowTextSize, share, nullptr)) {
    pRow->SetValueJustification(TextJustificationEnum(8));
    if (bGrey) pRow->SetColour(kGrey);
  }
  // A thin blank row separates the facts; the last one, the skill score, passes false and gets
  // none.
  if (bSpacer) pMenu->AddTextItem("Padding", " ", 2.0f, nullptr, ScrolledMenu::kAppend, 0.0f);
}
