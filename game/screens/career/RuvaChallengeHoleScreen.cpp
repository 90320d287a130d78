/*
 * Lists the challenge holes of one kind in a grid and previews the one under the cursor.
 * ScreenStackPush records the kind in static members, and Initialize reads them to collect the
 * matching catalogue entries into m_aChallenges and to make one cell for each. The cell callbacks
 * carry an index into that array: OnHighlight uses it to refresh the preview, record, tick and
 * hint, and OnSelect to pass the course and hole on to the golfer choice. CleanUp stores the
 * cursor's cell for each kind, so that the next opening starts there.
 */
#include "screens/career/RuvaChallengeHoleScreen.h"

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
#include "golfhud/TimerHudRuva.h"
#include "hud/HudMan2.h"
#include "profile/UserProfileMan.h"
#include "scoring/StatsService.h"
#include "screens/golfers/PlobSelectScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(RuvaChallengeHoleScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x03A909A1, 0xCE8B, 0x416F, 0x9F5D, 0xDC363C9FE3CC);
ZYM_INTERFACE_MAP(RuvaChallengeHoleScreen, ZYM_INTERFACE(IXSerializable));

// The kind is held in statics because the screen is pushed by class, with no arguments.
// ms_uGameTypeIndex is ms_GameType less kFirstGameType, and the two are set together in
// ScreenStackPush.
uint32_t RuvaChallengeHoleScreen::ms_GameType = RuvaChallengeHoleScreen::kFirstGameType;
uint32_t RuvaChallengeHoleScreen::ms_uGameTypeIndex = 0;
// The last cell for each kind outlives the screen. It starts at 0, so a first opening goes to the
// first challenge.
uint32_t RuvaChallengeHoleScreen::ms_uLastItem[RuvaChallengeHoleScreen::kNumKinds] = {};

namespace {
const XVector3 kChallengeGridPosition = {128.0f, 143.0f, 0.0f};
const XVector2f kChallengeGridSize = {176.0f, 176.0f};
const XVector3 kChallengeScrollBarOffset = {-25.0f, -3.0f, 0.0f};
// The values follow the field order of HolePreviewPanel::Layout, so a change there must be matched
// here. The picture, the lock frame and the lock icon take scenes 23, 24 and 25.
const HolePreviewPanel::Layout kChallengePanelLayout = {{240.0f, 140.0f, 0.0f},
                                                        420.0f,
                                                        204.0f,
                                                        {82.0f, 34.0f, 0.0f},
                                                        {75.0f, 38.0f, 0.0f},
                                                        {20.0f, 20.0f, 0.0f},
                                                        23,
                                                        24,
                                                        25,
                                                        {321.0f, 90.0f, 0.0f},
                                                        {142.0f, 60.0f},
                                                        142.0f,
                                                        5.0f};
// This is 9 and 7 units off the skill icon's sprite, placed at (178, -52) in Initialize; move the
// two together.
const XVector3 kChallengeTickPosition = {187.0f, -59.0f, 0.0f};
const XVector3 kChallengeTickScale = {11.0f, 11.0f, 11.0f};
constexpr float kChallengeTitleWidth = 350.0f;
// The line that says what opens a locked challenge: across the panel's
// foot, under the grid and the facts.
const XVector3 kOpensHintPosition = {240.0f, 50.0f, 0.0f};
constexpr float kOpensHintWidth = 400.0f;
constexpr float kOpensHintSize = 13.0f;
constexpr uint8_t kOpensHintScene = 25;
constexpr uint32_t kSkillScoreKind = 3;
constexpr uint32_t kSkillScoreFrame = 4;
// Indexed by ms_uGameTypeIndex, so the order must be that of the game types from kFirstGameType
// on.
constexpr const char* kChallengeTitles[RuvaChallengeHoleScreen::kNumKinds] = {
    "FEText.SkillShot", "FEText.TimeAttack", "FEText.ChipIn", "FEText.Targets", "FEText.KeepieUppies"};

// The player's last and best time and best score of the kind on a course.
void ReadChallengeRecord(uint32_t gameType, uint32_t course, float& best, uint32_t& score) {
  // The getters hand back the last time along with the best; only the best is passed on. Both
  // results are zeroed first, so a game type outside the switch reads as no record.
  float current = 0.0f;
  best = 0.0f;
  score = 0;
  switch (gameType) {
    case CommonGameData::kRuvaGameType_SkillShot:
      UserProfileMan::SkillShotGetTimes(course, current, best);
      score = UserProfileMan::SkillShotGetScore(course);
      break;
    case CommonGameData::kRuvaGameType_TimeAttack:
      UserProfileMan::TimeAttackGetTimes(course, current, best);
      score = UserProfileMan::TimeAttackGetScore(course);
      break;
    case CommonGameData::kRuvaGameType_ChipIn:
      UserProfileMan::ChipInGetTimes(course, current, best);
      score = UserProfileMan::ChipInGetScore(course);
      break;
    case CommonGameData::kRuvaGameType_Targets:
      UserProfileMan::TargetGetTimes(course, current, best);
      score = UserProfileMan::TargetGetScore(course);
      break;
    case CommonGameData::kRuvaGameType_KeepieUppies:
      UserProfileMan::KeepUpsGetTimes(course, current, best);
      score = UserProfileMan::KeepUpsGetScore(course);
      break;
    default:
      break;
  }
}

}  // namespace

RuvaChallengeHoleScreen::RuvaChallengeHoleScreen() : m_Panel("RuvaChallengeHoleScreen", kChallengePanelLayout) {
  // Unused slots hold 0xFFFFFFFF because 0 is a real hole number. m_uCount, not this value, bounds
  // the filled part.
  for (std::array<uint32_t, 2>& pair : m_aChallenges) pair = {~0u, ~0u};
}

RuvaChallengeHoleScreen::~RuvaChallengeHoleScreen() = default;

// The statics must be set before the push, since Initialize reads them. An unknown game type falls
// back to the first kind.
void RuvaChallengeHoleScreen::ScreenStackPush(uint32_t gameType) {
  if (gameType < kFirstGameType || gameType >= kFirstGameType + kNumKinds) {
    g_PlobsVAZ_LogContext.Warning().PrintF(
        "RuvaChallengeHoleScreen: game type %u is no challenge; skill shots are shown\n", gameType);
    gameType = kFirstGameType;
  }
  ms_GameType = gameType;
  ms_uGameTypeIndex = gameType - kFirstGameType;
  BaseScreen::ScreenStackPushT(ClsInfo<RuvaChallengeHoleScreen>(), "RuvaChallengeHoleScreen");
}

XString RuvaChallengeHoleScreen::FormatTime(float milliseconds) {
  XString text;
  MyMilliSecToString(milliseconds, text);
  return text;
}

XString RuvaChallengeHoleScreen::FormatScore(uint32_t score) { return XString(HudMan2::FormatScore(score)); }

// The panel is built before the picture, icon and tick that attach to it. The remembered cell is
// highlighted last, when every part it refreshes has been made.
void RuvaChallengeHoleScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  // The index is used below for the titles and the remembered cells, so it is brought into range
  // first.
  if (ms_uGameTypeIndex >= kNumKinds) ms_uGameTypeIndex = 0;
  const uint32_t kind = ms_uGameTypeIndex;

  m_uCount = 0;
  if (const CommonGameData* pData = CommonGameData::c_pTheInstance) {
    // Stops at kMaxChallenges entries, so any further matches in the catalogue are left out.
    for (uint32_t i = 0; i < RuvaChallengeCatalogue::kNumChallenges && m_uCount < kMaxChallenges; ++i) {
      const RuvaChallengeCatalogue::RuvaChallengeInfo* pInfo = pData->GetRuvaChallengeInfo(uint8_t(i));
      // Catalogue types count from 1 and kinds from 0: kind 2, chip-in, takes the entries of type
      // 3.
      if (!pInfo || pInfo->IsEmpty() || pInfo->m_ChallengeType != kind + 1) continue;
      m_aChallenges[m_uCount] = {pInfo->m_ChallengeCourse, pInfo->m_ChallengeHole};
      ++m_uCount;
    }
  }

  m_Panel.BuildPanel(this);

  GridList* pGrid = CreateGridListBox("ChallengeGridBox", kChallengeGridPosition, kChallengeGridSize, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kChallengeScrollBarOffset, -1.0f);
    // Cursor-over calls are held back while the cells are added and their callbacks set.
    pGrid->SetForwardCursorOver(false);
    for (uint32_t i = 0; i < m_uCount; ++i) {
      // Cells are added in the order of m_aChallenges, so a cell's grid index is also its
      // challenge index. The callbacks, CleanUp and the restored cursor all rely on this.
      BaseGridItem* pCell = pGrid->AddHoleGridItem("Challenge", m_aChallenges[i][0], m_aChallenges[i][1],
                                                   FE::Bind(&RuvaChallengeHoleScreen::OnSelect, this, i), false,
                                                   GridList::kNextIdentifier);
      if (pCell) pCell->SetCallbackOnCursorOver(FE::Bind(&RuvaChallengeHoleScreen::OnHighlight, this, i));
    }
    pGrid->SetForwardCursorOver(true);
    pGrid->SetCallbackOnDown(FE::Bind(&RuvaChallengeHoleScreen::FocusOnBack, this));
  }
  AddBackButton(FE::Bind(&RuvaChallengeHoleScreen::PopScreen, this), nullptr);
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&RuvaChallengeHoleScreen::PopScreen, this));
  // The picture, facts and icons do not exist yet. OnHighlight checks each of them for null, so a
  // cursor-over call at this point does no harm.
  if (pGrid) SetCursor(pGrid);

  m_Panel.BuildPicture();
  m_Panel.BuildFacts(this, false);

  if (ZymPtr<IXResourceInstance> p = m_Panel.MakePart("HoleIcons", 23);
      p && p->GetResourceType() == kResourceDescriptorType_SpriteSet) {
    m_pSkillIcon = ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(p.Get()));
    m_Panel.Attach(m_pSkillIcon.Get());
    m_pSkillIcon->SetPosition(XVector3{0.0f, 0.0f, 0.0f}, true);
    // At scale 1 the sprite's own position and its size of 20 by 20 count directly in the panel's
    // units, unlike the lock icon, whose scale carries the size. Its colour is left to
    // OnHighlight.
    m_pSkillIcon->SetScale(XVector3{1.0f, 1.0f, 0.0f}, true);
    m_pSkillIcon->SetNumSprites(1);
    if (uint8_t* pFrames = m_pSkillIcon->EditSpriteFrames()) pFrames[0] = kSkillScoreFrame;
    if (XCoord3f* pAt = m_pSkillIcon->EditSpritePositions()) pAt[0] = XCoord3f{178.0f, -52.0f, 0.0f};
    if (XVector2f* pSizes = m_pSkillIcon->EditSpriteSizes()) pSizes[0] = XVector2f{20.0f, 20.0f};
    if (uint8_t* pVisible = m_pSkillIcon->EditSpriteVisibilities()) pVisible[0] = 1;
  }
  // Hidden until OnHighlight finds the objective of the highlighted hole met.
  if ((m_pTick = m_Panel.MakePart("Tick", 24))) {
    m_Panel.Attach(m_pTick.Get());
    m_pTick->SetPosition(kChallengeTickPosition, true);
    m_pTick->SetScale(kChallengeTickScale, true);
    m_pTick->SetVisibility(false);
  }

  SetTitleString(kChallengeTitles[kind], kChallengeTitleWidth);

  // Made empty; ShowWhatOpens fills it in and shows it only for a locked challenge.
  m_pOpensText = LimitedSizeText::Create("", kOpensHintWidth, kOpensHintSize, kOpensHintScene, kOpensHintPosition,
                                         XColor4ub{255, 255, 255, 255}, XColor4ub{0, 0, 0, 0}, false);
  if (m_pOpensText) {
    m_pOpensText->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pOpensText.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
  }

  // The remembered index may come from a longer list, so it is checked against the present count.
  // With no challenges the test is 0 < 0 and nothing is highlighted.
  if (pGrid && ms_uLastItem[kind] < m_uCount) {
    // The cell is made current first because OnHighlight clears the new mark on the grid's current
    // item, not on the cell of the index it is given.
    pGrid->SetCurrentItem(ms_uLastItem[kind]);
    OnHighlight(ms_uLastItem[kind]);
    pGrid->MakeSureCurrentItemInViewInMiddle();
    // The scroll position is set to its target at once, so the list opens with the remembered cell
    // already in view.
    pGrid->MakeCurrentTopEqualTargetTop();
  }
}

int32_t RuvaChallengeHoleScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void RuvaChallengeHoleScreen::CleanUp() {
  // The cell is read while the grid is still there. With no current cell, the value from an
  // earlier visit is kept.
  if (m_pGridList && ms_uGameTypeIndex < kNumKinds) {
    const uint32_t current = m_pGridList->GetCurrentIndex();
    if (current != kNoCell && current < m_uCount) ms_uLastItem[ms_uGameTypeIndex] = current;
  }
  // The text was also added to the task tree, so it is hidden first and does not depend on this
  // release to leave the screen.
  if (m_pOpensText) m_pOpensText->SetVisibility(false);
  m_pOpensText = nullptr;
  // The tick and the skill icon are attached to the panel, so they are released before it.
  m_pTick = nullptr;
  m_pSkillIcon = nullptr;
  m_Panel.CleanUp();
  RuvaBaseScreen::CleanUp();
}

// The course and hole come from the index but the lock state from the grid's current cell, so the
// chosen cell must be the current one.
void RuvaChallengeHoleScreen::OnSelect(uint32_t index) {
  if (index >= m_uCount) return;
  BaseGridItem* pCell = m_pGridList ? m_pGridList->GetCurrentItem() : nullptr;
  // A locked challenge chooses nothing, silently.
  if (pCell && pCell->QueryStatus(BaseGridItem::eStatusLocked)) return;
  PlobSelectScreen::ScreenStackPushSinglePlayer(ms_GameType, m_aChallenges[index][0], m_aChallenges[index][1],
                                                kReturnScreen);
}

void RuvaChallengeHoleScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

// Refreshes everything that depends on the cell under the cursor. The index is checked first,
// since it addresses m_aChallenges; without the game data only the new mark is cleared.
void RuvaChallengeHoleScreen::OnHighlight(uint32_t index) {
  if (index >= m_uCount) return;
  const uint32_t c = m_aChallenges[index][0];
  const uint32_t h = m_aChallenges[index][1];
  if (BaseGridItem* pCell = m_pGridList ? m_pGridList->GetCurrentItem() : nullptr;
      pCell && pCell->QueryStatus(BaseGridItem::eStatusNew))
    pCell->UnsetStatus(BaseGridItem::eStatusNew);

  CommonGameData* pData = CommonGameData::c_pTheInstance;
  if (!pData) return;
  // Asking with acknowledge records a newly opened hole as seen.
  const bool bLocked = pData->GetHoleUnlockStatus(c, h, true) == RuvaUnlockRules::kUnlock_Locked;
  m_Panel.ShowLocked(bLocked);
  ShowWhatOpens(bLocked, c, h);

  const RuvaCourseCatalogue::CourseInfo* pInfo = pData->GetCourseInfo(c);
  // The hole number is checked against the slots before it indexes the course's arrays. When
  // LoadPicture refuses the name, the picture and m_ShownImage stay as they were.
  if (pInfo && h < CommonGameData::kNumHoleSlots) m_Panel.LoadPicture(pInfo->m_InfoImage[h], &m_ShownImage);

  if (m_Panel.GetFacts()) {
    float best = 0.0f;
    uint32_t score = 0;
    ReadChallengeRecord(ms_GameType, c, best, score);
    // Without course data for the hole the target is shown as 0.
    const uint32_t target = pInfo && h < CommonGameData::kNumHoleSlots ? pInfo->m_ScoreThreshold[h] : 0;
    m_Panel.ClearFacts();
    // Reset together with the rows, so that m_aFactValues matches what the list shows.
    m_uFactsAdded = 0;
    // The first two rows ask for a spacer and the last does not, which puts spacers between the
    // three facts only. All three are grey while the challenge is locked.
    AddToInfoListBox(TextMan::GetText("FEText.BestTime"), FormatTime(best), true, bLocked);
    AddToInfoListBox(TextMan::GetText("FEText.BestScore"), FormatScore(score), true, bLocked);
    AddToInfoListBox(TextMan::GetText("FEText.TargetScore"), FormatScore(target), false, bLocked);
    // Applied again after each refill because the rows are new every time.
    m_Panel.MakeFactsNoneSelectable();
  }

  // The icon is white and ticked when the skill score objective is met, grey and unticked
  // otherwise, whatever the lock state.
  m_bTickShown = StatsService::Instance().IsHoleObjectiveMet(kSkillScoreKind, c, h);
  if (m_pSkillIcon && m_pSkillIcon->GetNumSprites() > 0)
    if (XColor4ub* pColours = m_pSkillIcon->EditSpriteColors())
      pColours[0] = m_bTickShown ? HolePreviewPanel::kWhite : HolePreviewPanel::kGrey;
  if (m_pTick) m_pTick->SetVisibility(m_bTickShown);
}

void RuvaChallengeHoleScreen::ShowWhatOpens(bool bLocked, uint32_t course, uint32_t hole) {
  // A locked challenge says which career hole opens it: a new player found
  // every challenge locked with nothing to go by.
  m_OpensHint = XString();
  uint32_t prerequisiteCourse = 0, prerequisiteHole = 0;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // The prerequisite course and hole are used only when the call returns non-zero. An open
  // challenge, or one without a prerequisite, leaves the hint empty and so hidden.
  if (bLocked && pData && pData->GetChallengePrerequisite(course, hole, prerequisiteCourse, prerequisiteHole) != 0) {
    const RuvaCourseCatalogue::CourseInfo* pInfo = pData->GetCourseInfo(prerequisiteCourse);
    // The course name is tried as a text key first; if that gives nothing, the name itself is
    // shown.
    XString name = pInfo ? TextMan::GetText(pInfo->m_CourseName.c_str()) : XString();
    if (name.IsEmpty() && pInfo) name = pInfo->m_CourseName;
    char number[16];
    // Hole numbers count from 0, so hole 8 is shown as "9".
    std::snprintf(number, sizeof number, "%u", prerequisiteHole + 1);
    // The inner call fills in COURSE and the outer one HOLE, so each translation of the text must
    // keep both words as they are.
    m_OpensHint = TextMan::SearchReplace(
        TextMan::SearchReplace(TextMan::GetText("FEText.ChallengeOpensAfter"), "COURSE", name.c_str()), "HOLE", number);
  }
  if (!m_pOpensText) return;
  m_pOpensText->SetUTF8String(m_OpensHint.c_str());
  m_pOpensText->SetVisibility(!m_OpensHint.IsEmpty());
}

// Keeps a copy of up to kNumFacts values beside the rows. Beyond that the row is still added, but
// its value is not kept.
void RuvaChallengeHoleScreen::AddToInfoListBox(const XString& label, const XString& value, bool bSpacer, bool bGrey) {
  if (m_uFactsAdded < kNumFacts) m_aFactValues[m_uFactsAdded++] = value;
  m_Panel.AddFact(label, value, bSpacer, bGrey);
}
