/*
 * Shows one course's holes as a grid of cells, with a panel giving the highlighted hole's picture,
 * objectives and progress, and a hint line when the hole is locked. ScreenStackPush stores the
 * course in a static that the other methods read. Initialize builds the panel, grid, ticks, icons
 * and hint, then calls UpdateHoleInfo for the remembered cell; later cursor moves call it again.
 * OnHole either refuses a locked cell or goes on to the golfer choice. CleanUp records the current
 * cell for that course.
 */
#include "screens/career/SelectHoleScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XSpriteSetInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/LimitedSizeText.h"
#include "frontend/TextMan.h"
#include "scoring/HoleProgressHelper.h"
#include "scoring/StatsService.h"
#include "screens/career/HoleGridItem.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(SelectHoleScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x1D7B4E92, 0xC058, 0x4A6F, 0x83E1, 0x4B9F26D0C7A5);
ZYM_INTERFACE_MAP(SelectHoleScreen, ZYM_INTERFACE(IXSerializable));

// Zero-based, and static so that the choice survives from ScreenStackPush to Initialize and on
// through the life of the screen.
uint32_t SelectHoleScreen::c_ChosenCourse = 0;
// One remembered cell per course, zero at the start, so a course opened for the first time begins
// at its first hole.
uint32_t SelectHoleScreen::c_LastItem[SelectHoleScreen::kNumCourses] = {};

namespace {
const XVector3 kHoleGridPosition = {128.0f, 143.0f, 0.0f};
const XVector2f kHoleGridSize = {176.0f, 176.0f};
const XVector3 kGridScrollBarOffset = {-25.0f, -3.0f, 0.0f};
const XVector3 kTickScale = {11.0f, 11.0f, 11.0f};
const XVector3 kIconsPosition = {105.0f, 0.0f, 0.0f};
// Indexed by sprite number. Sprite 1 sits at 0 but is hidden by UpdateHoleInfo, which leaves the
// other four evenly 48 apart: -72, -24, 24 and 72.
constexpr float kIconX[SelectHoleScreen::kNumIcons] = {-72.0f, 0.0f, -24.0f, 24.0f, 72.0f};
constexpr float kIconY = -74.0f;
constexpr float kIconSize = 20.0f;
constexpr float kTickDx = 115.0f;
constexpr float kTickY = -82.0f;
constexpr uint8_t kLowScene = 23;
constexpr uint8_t kHighScene = 24;
// These values are matched to the Layout members purely by position, so a change to the order
// there has to be repeated here.
const HolePreviewPanel::Layout kHolePanelLayout = {{240.0f, 140.0f, 0.0f},
                                                   420.0f,
                                                   204.0f,
                                                   {105.0f, 47.0f, 0.0f},
                                                   {75.0f, 38.0f, 0.0f},
                                                   {20.0f, 20.0f, 0.0f},
                                                   kLowScene,
                                                   kHighScene,
                                                   kHighScene,
                                                   {346.0f, 93.0f, 0.0f},
                                                   {173.0f, 120.0f},
                                                   173.0f,
                                                   2.0f};
constexpr float kHoleTitleWidth = 460.0f;
// The objective each lit sprite stands for: par, (unused), coins, crates
// (gifts), skill score.
constexpr uint32_t kKindPar = 0, kKindGifts = 1, kKindCoins = 2, kKindSkill = 3;
// Kinds and sprites are numbered differently: gifts are kind 1 but sprite 3, and skill is kind 3
// but sprite 4. The StatsService calls take a kind, ShowObjective takes a sprite.
constexpr uint32_t kSpritePar = 0, kSpriteUnused = 1, kSpriteCoins = 2, kSpriteCrates = 3, kSpriteSkill = 4;

// The line under the panel that says what opens a locked hole: centred
// below the panel's right part, clear of the back button on its left.
const XVector3 kLockHintPosition = {280.0f, 22.0f, 0.0f};
constexpr float kLockHintWidth = 330.0f;
constexpr float kLockHintSize = 11.0f;
const XColor4ub kLockHintColour = {255, 255, 255, 255};
const XColor4ub kLockHintBack = {0, 0, 0, 255};

// The longest 32-bit value, 4294967295, needs 11 bytes with its terminator, so 16 are enough.
XString Number(uint32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", n);
  return XString(text);
}

// Progress against a total, so 3 and 5 give "3 / 5". Two ten-digit numbers need 24 bytes with the
// separator and terminator, well within 48.
XString Format2(uint32_t a, uint32_t b) {
  char text[48];
  std::snprintf(text, sizeof text, "%u / %u", a, b);
  return XString(text);
}

}  // namespace

SelectHoleScreen::SelectHoleScreen() : m_Panel("SelectHoleScreen", kHolePanelLayout) {}

SelectHoleScreen::~SelectHoleScreen() = default;

// Courses count from 0 here but from 1 in the log message. An unknown course falls back to the
// first one. The static is set before the push because Initialize takes its course from there.
void SelectHoleScreen::ScreenStackPush(uint32_t course) {
  if (course >= kNumCourses) {
    g_PlobsVAZ_LogContext.Warning().PrintF("SelectHoleScreen: course %u does not exist; course 1 is shown\n",
                                           course + 1);
    course = 0;
  }
  c_ChosenCourse = course;
  BaseScreen::ScreenStackPushT(ClsInfo<SelectHoleScreen>(), "SelectHoleScreen");
}

void SelectHoleScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  // Checked again because the value indexes c_LastItem below, and a static can be changed without
  // going through ScreenStackPush.
  if (c_ChosenCourse >= kNumCourses) c_ChosenCourse = 0;
  const uint32_t course = c_ChosenCourse;

  // Comes before the ticks and icons, which are attached to this panel further down.
  m_Panel.BuildPanel(this);

  GridList* pGrid = CreateGridListBox("GridBox", kHoleGridPosition, kHoleGridSize, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kGridScrollBarOffset, -1.0f);
    pGrid->SetCallbackOnDown(FE::Bind(&SelectHoleScreen::FocusOnBack, this));
    // UpdateHoleInfo acknowledges the hole it shows. A cursor-over forwarded while the cells are
    // being added would clear the newly-unlocked mark of holes the player has not looked at.
    pGrid->SetForwardCursorOver(false);
    for (uint32_t hole = 0; hole < kNumHoles; ++hole) {
      // The hole number also serves as the cell's identifier, which is how OnHole finds the cell
      // again. Since cells are added from hole 0 upwards, the grid index saved by CleanUp is the
      // hole number too.
      BaseGridItem* pCell =
          pGrid->AddHoleGridItem("Hole", course, hole, FE::Bind(&SelectHoleScreen::OnHole, this, hole), false, hole);
      if (pCell) pCell->SetCallbackOnCursorOver(FE::Bind(&SelectHoleScreen::UpdateHoleInfo, this, hole));
    }
    pGrid->SetForwardCursorOver(true);
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&SelectHoleScreen::PopScreen, this));
  if (pGrid) SetCursor(pGrid);

  m_Panel.BuildPicture();
  for (uint32_t i = 0; i < kNumIcons; ++i) {
    // A tick that cannot be made stays null, and the later uses test for that.
    if (!(m_aTicks[i] = m_Panel.MakePart("Tick", kHighScene))) continue;
    m_Panel.Attach(m_aTicks[i].Get());
    m_aTicks[i]->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    m_aTicks[i]->SetScale(kTickScale, true);
    m_aTicks[i]->SetVisibility(false);
  }
  // The cast to a sprite set is only valid once the resource type has been confirmed. Otherwise
  // m_pIcons stays null and the ticks remain at the origin.
  if (ZymPtr<IXResourceInstance> p = m_Panel.MakePart("HoleIcons", kLowScene);
      p && p->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pIcons = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(p.Get()));
    m_Panel.Attach(m_pIcons.Get());
    m_pIcons->SetPosition(kIconsPosition, true);
    m_pIcons->SetScale(XVector3{1.0f, 1.0f, 0.0f}, true);
    // The number of sprites is set before the arrays are fetched, as the loop writes kNumIcons
    // entries into each of them.
    m_pIcons->SetNumSprites(kNumIcons);
    uint8_t* pFrames = m_pIcons->EditSpriteFrames();
    XCoord3f* pAt = m_pIcons->EditSpritePositions();
    XVector2f* pSizes = m_pIcons->EditSpriteSizes();
    uint8_t* pVisible = m_pIcons->EditSpriteVisibilities();
    for (uint32_t i = 0; i < kNumIcons; ++i) {
      if (pFrames) pFrames[i] = static_cast<uint8_t>(i);
      if (pAt) pAt[i] = XCoord3f{kIconX[i], kIconY, 0.0f};
      if (pSizes) pSizes[i] = XVector2f{kIconSize, kIconSize};
      if (pVisible) pVisible[i] = 1;
      // Ticks are separate parts, not sprites, so their x has to include the set's own offset of
      // 105. For sprite 0 the tick is at 115 - 72 = 43 and the icon at 105 - 72 = 33, putting the
      // tick 10 further along.
      if (m_aTicks[i]) m_aTicks[i]->SetPosition(XVector3{kTickDx + kIconX[i], kTickY, 0.0f}, true);
    }
  }

  m_Panel.BuildFacts(this, true);

  m_pLockHint = LimitedSizeText::Create("", kLockHintWidth, kLockHintSize, kHighScene, kLockHintPosition,
                                        kLockHintColour, kLockHintBack, false);
  if (m_pLockHint) {
    m_pLockHint->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) pTaskMan->AddChild(this, m_pLockHint.Get());
    m_pLockHint->SetVisibility(false);
  }

  SetTitleString("FEText.SelectHole", kHoleTitleWidth);
  AddBackButton(FE::Bind(&SelectHoleScreen::PopScreen, this), nullptr);

  // A remembered hole outside the grid falls back to the first one.
  const uint32_t last = c_LastItem[course] < kNumHoles ? c_LastItem[course] : 0;
  if (pGrid) {
    pGrid->SetCurrentItem(last);
    // Runs only now because it writes to the picture, icons, ticks, facts and hint line, all of
    // which have been built by this point.
    UpdateHoleInfo(last);
    pGrid->MakeSureCurrentItemInViewInMiddle();
    pGrid->MakeCurrentTopEqualTargetTop();
  }
}

int32_t SelectHoleScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

// The current cell is read first, while the grid is still there; the base class cleans up last.
void SelectHoleScreen::CleanUp() {
  if (m_pGridList && c_ChosenCourse < kNumCourses) {
    const uint32_t current = m_pGridList->GetCurrentIndex();
    // No current cell (9999) leaves the remembered hole as it was.
    if (current < kNumHoles) c_LastItem[c_ChosenCourse] = current;
  }
  m_pIcons = nullptr;
  for (ZymPtr<IXResourceInstance>& p : m_aTicks) p = nullptr;
  m_pLockHint = nullptr;
  m_Panel.CleanUp();
  RuvaBaseScreen::CleanUp();
}

// A locked cell only plays a sound and leaves the screen as it is. For an open one the window is
// hidden and the golfer choice is pushed with the course, the hole and the screen to return to.
void SelectHoleScreen::OnHole(uint32_t hole) {
  BaseGridItem* pCell = m_pGridList ? m_pGridList->GetItemByID(hole) : nullptr;
  if (pCell && pCell->QueryStatus(BaseGridItem::eStatusLocked)) {
    FrontEndService::Instance().PlaySound(kLockedSound);
    return;
  }
  if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
    m_pRootWindow->GetWindowPart().GetResource()->SetVisibility(false);
  PlobSelectScreen::ScreenStackPushSinglePlayer(kCareerGameType, c_ChosenCourse, hole, kReturnScreen);
}

void SelectHoleScreen::PopScreen() {
  if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
    m_pRootWindow->GetWindowPart().GetResource()->SetVisibility(false);
  FrontEndService::Instance().ScreenStackPop(1);
}

// Colours the objective's icon white when met and grey when not, and shows or hides its tick. Icon
// and tick are guarded separately, so one still updates if the other is missing, and m_abTickShown
// records the state even without a tick graphic.
void SelectHoleScreen::ShowObjective(uint32_t sprite, bool bMet) {
  if (m_pIcons && sprite < m_pIcons->GetNumSprites())
    if (XColor4ub* pColours = m_pIcons->EditSpriteColors()) pColours[sprite] = bMet ? kWhite : kGrey;
  if (sprite < kNumIcons) {
    m_abTickShown[sprite] = bMet;
    if (m_aTicks[sprite]) m_aTicks[sprite]->SetVisibility(bMet);
  }
}

// Refills the whole panel for one hole. It returns early, leaving the previous hole on show, if
// the hole is out of range or there is no course data.
void SelectHoleScreen::UpdateHoleInfo(uint32_t hole) {
  if (hole >= kNumHoles) return;
  const uint32_t c = c_ChosenCourse;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pInfo = pData ? pData->GetCourseInfo(c) : nullptr;
  if (!pInfo) return;
  const XString& image = pInfo->m_InfoImage[hole];
  // The picture is loaded only when its name changes. The name is stored before the load, so a
  // failed picture is not retried while the same name stays current; m_uImageLoads counts
  // successful loads alone.
  if (m_Panel.GetPicture() && !(image == m_ShownImage)) {
    m_ShownImage = image;
    if (m_Panel.LoadPicture(image)) ++m_uImageLoads;
  }
  if (m_pIcons && m_pIcons->GetNumSprites() > kSpriteUnused)
    if (uint8_t* pVisible = m_pIcons->EditSpriteVisibilities()) pVisible[kSpriteUnused] = 0;
  // The four rows are added afresh on every call, so without this they would pile up as the cursor
  // moves.
  m_Panel.ClearFacts();

  // Asked without acknowledging, because this result only decides whether the rows are grey.
  const bool bGrey = pData->GetHoleUnlockStatus(c, hole, false) == RuvaUnlockRules::kUnlock_Locked;
  StatsService& progress = StatsService::Instance();
  // Both helpers fix the course and hole, and expect one of the kKind numbers.
  auto met = [&](uint32_t kind) { return progress.IsHoleObjectiveMet(kind, c, hole); };
  auto score = [&](uint32_t kind) { return progress.GetHoleProgressScore(kind, c, hole); };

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
  // The target here is the hole's score threshold, not a count of pickups. As the last row it
  // takes no spacer.
  AddToInfoListBox(TextMan::GetText("FEText.SkillScore"), Format2(score(kKindSkill), pInfo->m_ScoreThreshold[hole]),
                   false, bGrey);
  ShowObjective(kSpriteSkill, met(kKindSkill));

  // Asking with acknowledge clears the hole's newly-unlocked mark.
  const bool bOpen = pData->GetHoleUnlockStatus(c, hole, true) != RuvaUnlockRules::kUnlock_Locked;
  m_Panel.ShowLocked(!bOpen);
  if (m_pLockHint) {
    // The hint is composed only for a locked hole; for an open one the old text stays but is
    // hidden.
    if (!bOpen) m_pLockHint->SetUTF8String(LockHint(c, hole).c_str());
    m_pLockHint->SetVisibility(!bOpen);
  }
  // Has to follow the last added row, since the rows are new each time.
  m_Panel.MakeFactsNoneSelectable();
}

// Composes the hint naming the hole, and its par, that opens a locked one. Hole index 4 of a
// course names hole 4, which is index 3; hole index 0 of course index 2 names the last hole of
// course index 1.
XString SelectHoleScreen::LockHint(uint32_t course, uint32_t hole) {
  // The hole whose par opens this one: the one before it, or the previous
  // course's last for a course's first hole.
  const bool bCourse = hole == 0;
  // The very first hole has none before it, and without this return course - 1 would wrap round to
  // a huge unsigned number.
  if (bCourse && course == 0) return XString();
  const uint32_t before = bCourse ? kNumHoles - 1 : hole - 1;
  const uint32_t beforeCourse = bCourse ? course - 1 : course;
  const CommonGameData* pData = CommonGameData::c_pTheInstance;
  // Without course data the hint is still built, with a par of 0.
  const RuvaCourseCatalogue::CourseInfo* pInfo =
      pData && beforeCourse < kNumCourses ? pData->GetCourseInfo(beforeCourse) : nullptr;
  XString text = TextMan::GetText(bCourse ? "FEText.CourseLockedHint" : "FEText.HoleLockedHint");
  text = TextMan::SearchReplace(text, "HOLE", Number(before + 1).c_str());
  text = TextMan::SearchReplace(text, "PAR", Number(pInfo ? pInfo->m_Par[before] : 0).c_str());
  // The course name goes in last, so that letters inside it cannot be mistaken for the HOLE or PAR
  // placeholders.
  if (bCourse)
    text = TextMan::SearchReplace(text, "COURSE", TextMan::GetText(pInfo ? pInfo->m_CourseName.c_str() : "").c_str());
  return text;
}

void SelectHoleScreen::AddToInfoListBox(const XString& label, const XString& value, bool bSpacer, bool bGrey) {
  m_Panel.AddFact(label, value, bSpacer, bGrey);
}
