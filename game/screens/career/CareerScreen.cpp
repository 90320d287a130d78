/*
 * Fills a grid with one button per course and keeps a side panel in step with the button under the
 * cursor. Moving onto a button runs CourseInfoRequired, which stores the course in m_uShownCourse
 * and has UpdateCourseInfo refill the panel; choosing it pushes SelectHoleScreen. Unlock states
 * and course records come from CommonGameData and progress from StatsService, and the code copes
 * with either being absent. Initialize makes the panel, its description, picture and list before
 * the first refill, and CleanUp lets go of them before the base class cleans up.
 */
#include "screens/career/CareerScreen.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapDescriptor.h"
#include "Xrm/XBitmapInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "scoring/StatsService.h"
#include "screens/career/SelectHoleScreen.h"
#include "shell/api/IApplication.h"
#include "tasks/TaskMan.h"
#include "widgets/GridList.h"
#include "widgets/ListBox.h"
#include "widgets/MenuBox.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(CareerScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x6C03E9B7,
                      0x2A4F, 0x4E18, 0xB7D3, 0x90C15A2E6F48);
ZYM_INTERFACE_MAP(CareerScreen, ZYM_INTERFACE(IXSerializable));

// Static, so the position outlives the screen: CleanUp stores it and the next Initialize puts the
// cursor back on it.
uint32_t CareerScreen::c_LastItem = 0;

namespace {
const XVector3 kGridPosition = {108.0f, 143.0f, 0.0f};
const XVector2f kGridSize = {156.0f, 204.0f};
const XVector3 kListScrollBarOffset = {-15.0f, -3.0f, 0.0f};
const XVector3 kPanelPosition = {325.0f, 140.0f, 0.0f};
constexpr float kPanelWidth = 250.0f;
constexpr float kPanelHeight = 204.0f;
const XVector2f kDescriptionPosition = {-33.0f, 74.0f};
constexpr uint8_t kDescriptionLayer = 32;
constexpr uint8_t kPictureScene = 255;
const XVector3 kPicturePosition = {-79.0f, 49.5f, 0.0f};
const XVector3 kPictureScale = {43.0f, 43.0f, 0.0f};
// The info list keeps its top edge (y 147) and ends above the lowest line
// of the window at every aspect ratio (y -13, its menu -23).
const XVector3 kInfoListPosition = {325.0f, 67.0f, 0.0f};
const XVector2f kInfoListSize = {230.0f, 160.0f};
constexpr float kCareerTitleWidth = 460.0f;
constexpr float kRowWidthExtra = 30.0f;
constexpr uint32_t kObjectiveKinds[CareerScreen::kNumObjectiveKinds] = {0, 1, 2, 3};

XString CareerPrintf(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 127 characters is cut, since vsnprintf stops at the buffer's size and ends it with a
// zero. The arguments are variadic, so an XString has to be passed as its c_str().
XString CareerPrintf(const char* pFormat, ...) {
  char text[128];
  va_list args;
  va_start(args, pFormat);
  std::vsnprintf(text, sizeof text, pFormat, args);
  va_end(args);
  return XString(text);
}

// A row's label: the key's text, or the key itself when that is empty.
XString RowLabel(const char* pKey) {
  XString text = TextMan::GetText(pKey);
  return text.IsEmpty() ? XString(pKey) : text;
}

const RuvaCourseCatalogue::CourseInfo* CourseRecord(uint32_t course) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  return pData ? pData->GetCourseInfo(course) : nullptr;
}

// Without the common game data each hole counts as locked, so no course button gets the new mark.
int32_t CourseUnlockStatus(uint32_t course, uint32_t hole) {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  return pData ? pData->GetHoleUnlockStatus(course, hole, false) : int32_t(RuvaUnlockRules::kUnlock_Locked);
}

}  // namespace

CareerScreen::CareerScreen() = default;

CareerScreen::~CareerScreen() = default;

void CareerScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<CareerScreen>(), "CareerScreen"); }

// A negative number prints its own minus sign, so only the last case writes one: -2 with 70
// strokes gives "(-2) 70", and 3 with 75 gives "(+3) 75".
XString CareerScreen::FormatCurrentPar(int32_t difference, uint32_t total, const XString& levelPar) {
  if (difference == 0) return CareerPrintf("(%s) %u", levelPar.c_str(), total);
  if (difference < 0) return CareerPrintf("(%d) %u", difference, total);
  return CareerPrintf("(+%d) %u", difference, total);
}

void CareerScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("SingleplayerIdle");
  GridList* pGrid = CreateGridListBox("CourseSelection", kGridPosition, kGridSize, 5.0f, 1.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kListScrollBarOffset, -1.0f);
    for (uint32_t course = 0; course < kNumCourses; ++course) {
      // One just-unlocked hole among the 18 is enough to mark the whole course as new.
      bool bNewHole = false;
      for (uint32_t hole = 0; hole < kNumHoles; ++hole)
        if (CourseUnlockStatus(course, hole) == RuvaUnlockRules::kUnlock_JustUnlocked) bNewHole = true;
      // A missing course record leaves the name empty, but the button is still added, so the later
      // buttons keep their places in the grid.
      const RuvaCourseCatalogue::CourseInfo* pInfo = CourseRecord(course);
      const XString name = pInfo ? pInfo->m_CourseName : XString();
      TextButtonGridItem* pButton = pGrid->AddTranslatedTextButtonGridItem(
          "Course", name, kButtonTextSize, FE::Bind(&CareerScreen::OnCareer, this, course), GridList::kNextIdentifier);
      if (!pButton) continue;
      pButton->SetCallbackOnCursorOver(FE::Bind(&CareerScreen::CourseInfoRequired, this, course));
      if (bNewHole) pButton->SetStatus(BaseGridItem::eStatusNew);
    }
    pGrid->SetCallbackOnDown(FE::Bind(&CareerScreen::FocusOnBack, this));
  }
  AddBackButton(FE::Bind(&CareerScreen::PopScreen, this), nullptr);
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&CareerScreen::PopScreen, this));

  m_pInfoPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pInfoPanel) {
    m_pInfoPanel->Initialize();
    // The panel joins two trees: the task tree as a child of this screen, and the graphics of the
    // root window, which is what it is drawn under.
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pInfoPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pInfoPanel->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pInfoPanel->SetPosition(kPanelPosition);
    m_pInfoPanel->SetSize(kPanelWidth, kPanelHeight);
    m_pInfoPanel->SetVisibility(true);
    m_pInfoPanel->SetAsListBox();
  }

  m_fDescriptionWidth = kDescriptionWidth;
  m_Description.Initialise(10.0f, 2.0f, kDescriptionPosition, kDescriptionLayer, true, 60.0f, TextJustificationEnum(4),
                           true);
  // The description lines hang on the panel's graphic, so the panel has to exist by now. The same
  // goes for the picture below.
  if (m_pInfoPanel) m_Description.AppendToResource(m_pInfoPanel->pResource());

  ZymPtr<IXResourceInstance> pPicture;
  // The resource type is checked before the cast, because CreateInstance hands back a general
  // resource instance and static_cast would not notice another kind.
  if (GRM::CreateInstance("IconPlaceHolder", pPicture, kPictureScene, false) == ZYM_OK && pPicture &&
      pPicture->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pCoursePicture = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(pPicture.Get()));
    if (m_pInfoPanel && m_pInfoPanel->pResource()) m_pInfoPanel->AttachChild(m_pCoursePicture.Get());
    m_pCoursePicture->SetPosition(kPicturePosition, true);
    m_pCoursePicture->SetScale(kPictureScale, true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("CareerScreen: no \"IconPlaceHolder\" for the course picture\n");
  }

  SetTitleString("FEText.SinglePlayer.Career", kCareerTitleWidth);

  m_pInfoList = ListBox::Create("InfoBox", kInfoListPosition, "", kInfoListSize, TextJustificationEnum(0), true,
                                m_pRootWindow.Get(), this);
  if (m_pInfoList) {
    m_pInfoList->SetFrameTransparent(true);
    if (ScrolledMenu* pMenu = m_pInfoList->pMenu()) pMenu->SetBackground(0);
  }

  if (pGrid) {
    // The remembered position may lie beyond this grid, for instance when fewer buttons could be
    // made; the first item is taken then.
    if (c_LastItem >= pGrid->GetItemCount()) c_LastItem = 0;
    pGrid->SetCurrentItem(c_LastItem);
    SetCursor(pGrid);
  }
  // A grid position serves as the course number here, which holds as long as each course got its
  // button. The range is tested again because the clamp above is skipped when there is no grid.
  m_uShownCourse = c_LastItem < kNumCourses ? c_LastItem : 0;
  // The first fill comes after the picture, the description and the list are made, since it writes
  // to all three.
  UpdateCourseInfo();
  g_App->SetupCameras();
}

int32_t CareerScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Description.Update();
  return 16;
}

void CareerScreen::CleanUp() {
  // The cursor position is read before the base class cleans up, while the grid can still be asked
  // for it.
  if (m_pGridList) c_LastItem = m_pGridList->GetCurrentIndex();
  m_Description.ReleaseLines();
  // The picture is taken off the panel while both still exist; the pointers are dropped only
  // afterwards.
  if (m_pCoursePicture && m_pInfoPanel && m_pInfoPanel->pResource()) m_pInfoPanel->RemoveChild(m_pCoursePicture.Get());
  m_pCoursePicture = nullptr;
  m_pInfoList = nullptr;
  m_pInfoPanel = nullptr;
  RuvaBaseScreen::CleanUp();
}

void CareerScreen::OnCareer(uint32_t course) { SelectHoleScreen::ScreenStackPush(course); }

void CareerScreen::CourseInfoRequired(uint32_t course) {
  m_uShownCourse = course;
  UpdateCourseInfo();
}

void CareerScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }

// Refills the panel for m_uShownCourse: first the picture, then the description and the table. It
// returns early without a picture or a course record, and after the picture when there is no list.
// A single pass over the 18 holes gathers the sums the rows show.
void CareerScreen::UpdateCourseInfo() {
  if (!m_pCoursePicture) return;
  const uint32_t c = m_uShownCourse;
  const RuvaCourseCatalogue::CourseInfo* pInfo = CourseRecord(c);
  if (!pInfo) return;
  // The course data names the picture with its extension, which the path
  // format adds.
  std::string name = pInfo->m_CourseGraphicResource.c_str();
  // "Lake.tga" becomes "Lake", and kPictureFormat then gives "common:/RuvaScreens/Lake.tga". The
  // length test keeps size() - 4 from wrapping on names under four characters. The comparison is
  // case-sensitive, so a name ending in ".TGA" keeps its ending.
  if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tga") == 0) name.resize(name.size() - 4);
  char path[256];
  const int written = std::snprintf(path, sizeof path, kPictureFormat, name.c_str());
  IXBaseResourceDescriptor* pDescriptor = m_pCoursePicture->GetDescriptor();
  // snprintf returns the length it wanted to write, so 256 or more means the path was cut. Such a
  // path is not loaded, and the picture and m_LoadedPicture stay as they were.
  if (written > 0 && size_t(written) < sizeof path && pDescriptor &&
      pDescriptor->GetType() == kResourceDescriptorType_Bitmap) {
    m_LoadedPicture = XString(path);
    static_cast<XBitmapDescriptor*>(pDescriptor)->LoadImage(path);
  }
  if (!m_pInfoList || !m_pInfoList->pMenu()) return;
  ScrolledMenu* pMenu = m_pInfoList->pMenu();
  // This runs again for each course the cursor moves onto, so the old rows go first; otherwise the
  // new ones would pile up below them.
  pMenu->ClearItems();
  m_Description.SetText(pInfo->m_CourseDescription.c_str(), m_fDescriptionWidth, 0.0f, true);

  StatsService* pProgress = StatsService::Progress();
  uint32_t met = 0, unlocked = 0, coursePar = 0, skill = 0, total = 0;
  int32_t difference = 0;
  for (uint32_t hole = 0; hole < kNumHoles; ++hole) {
    // Each hole can add up to four met objectives, which makes 72 the most for a course, the same
    // 18 * 4 the row shows as its total.
    if (pProgress)
      for (uint32_t kind : kObjectiveKinds)
        if (pProgress->IsHoleObjectiveMet(kind, c, hole)) ++met;
    // A just-unlocked hole counts as unlocked too, since only the locked state is left out.
    if (CourseUnlockStatus(c, hole) != RuvaUnlockRules::kUnlock_Locked) ++unlocked;
    // The course par is summed before the progress test, so it is complete even when there is no
    // progress to read.
    coursePar += pInfo->m_Par[hole];
    if (!pProgress) continue;
    skill += pProgress->GetHoleProgressScore(3, c, hole);
    const uint32_t strokes = pProgress->GetHoleProgressScore(0, c, hole);
    total += strokes;
    // Zero strokes means the hole has no score yet, and its par must not count as strokes saved.
    // With a par 4 played in 5, a par 3 played in 2 and the rest unplayed, the total is 7 and the
    // difference +1 - 1 = 0, which is shown as level par.
    if (strokes != 0) difference += int32_t(strokes) - int32_t(pInfo->m_Par[hole]);
  }
  // With the default description width this is 138 + 30 = 168, so the rows run wider than the
  // description's lines.
  const float width = m_fDescriptionWidth + kRowWidthExtra;
  const uint32_t percentage = pProgress ? pProgress->GetCourseCompletionPercentage(c) : 0;
  auto row = [&](const char* pId, const char* pKey, const XString& value) {
    pMenu->AddMenuItem(pId, RowLabel(pKey).c_str(), value.c_str(), width, kRowTextSize, kRowLabelShare, nullptr);
  };
  row("Overall Progress", "FEText.OverallProgress", CareerPrintf("%u%%", percentage));
  pMenu->AddTextItem("Padding", " ", kRowTextSize, nullptr);
  row("Objectives", "FEText.Objectives", CareerPrintf("%u / %u", met, kNumHoles * kNumObjectiveKinds));
  row("Holes Unlocked", "FEText.HolesUnlocked", CareerPrintf("%u / 18", unlocked));
  row("CurrentPar", "FEText.CurrentPar", FormatCurrentPar(difference, total, TextMan::GetText("FEText.LevelPar")));
  row("Course Par", "FEText.CoursePar", CareerPrintf("%u", coursePar));
  row("Skill score", "FEText.SkillScore", CareerPrintf("%u", skill));
  // Has to follow the rows, which are new on each refill; the table is only for reading, so the
  // cursor gets nothing to select in it.
  m_pInfoList->MakeNoneSelectable();
}
