/*
 * Offers the hole choices of the course in c_ChosenCourse as a grid and previews the one under the
 * cursor. ScreenStackPush sets the course before pushing, because Initialize reads it for the
 * cells and the saved position. UpdateHoleInfo turns a choice code into a first and last hole, and
 * DisplayNewImage moves within that range, called again by LogicUpdate once the interval has
 * passed. OnHole stores the result in MultiHotSeatScreen's static members.
 */
#include "screens/hotseat/MultiHoleScreen.h"

#include "XApp/SSRandom.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "backdrop/BackdropService.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "frontend/TextMan.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"

ZYM_DEFINE_CLASS_FULL(MultiHoleScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x8D41E7A2,
                      0x5C09, 0x47B3, 0xA1F8, 0x2E6B9D07C34A);
ZYM_INTERFACE_MAP(MultiHoleScreen, ZYM_INTERFACE(IXSerializable));

uint32_t MultiHoleScreen::c_ChosenCourse = 0;
// Holds grid positions, not choice codes: in the cell order below, position 0 is code 23 and
// position 10 is code 0. Changing that order changes what a saved position means.
uint32_t MultiHoleScreen::c_LastItem[MultiHoleScreen::kNumCourses] = {};

namespace {
const XVector3 kHoleChoiceBoxPosition = {240.0f, 140.0f, 0.0f};
const XVector3 kHoleChoiceGridPosition = {128.0f, 143.0f, 0.0f};
const XVector2f kHoleChoiceGridSize = {176.0f, 176.0f};
const XVector3 kHoleChoiceSliderOffset = {-25.0f, -3.0f, 0.0f};
const XVector3 kHoleChoicePreviewPosition = {95.0f, 44.0f, 0.0f};
const XVector3 kHoleChoicePreviewScale = {85.0f, 42.0f, 0.0f};
// The cells in grid order: the random hole, the nines, all eighteen and the
// runs of three, then the single holes.
constexpr uint32_t kHoleChoiceCodes[] = {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 0,  1,  2,  3,
                                         4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17};
constexpr uint32_t kNumHoleChoices = sizeof kHoleChoiceCodes / sizeof kHoleChoiceCodes[0];
}  // namespace

MultiHoleScreen::MultiHoleScreen() = default;

// The text lines and the preview hang on the menu box, so they are released before it.
MultiHoleScreen::~MultiHoleScreen() {
  m_Info.ReleaseLines();
  m_pPreview = nullptr;
  m_pMenuBox = nullptr;
}

void MultiHoleScreen::ScreenStackPush(uint32_t course) {
  if (course >= kNumCourses) {
    g_PlobsVAZ_LogContext.Warning().PrintF("MultiHoleScreen: course %u does not exist; course 1 is shown\n",
                                           course + 1);
    course = 0;
  }
  c_ChosenCourse = course;
  BaseScreen::ScreenStackPushT(ClsInfo<MultiHoleScreen>(), "MultiHoleScreen");
}

void MultiHoleScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("MultiplayerIdle");
  if (c_ChosenCourse >= kNumCourses) c_ChosenCourse = 0;

  m_pMenuBox = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pMenuBox) {
    m_pMenuBox->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pMenuBox.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pMenuBox->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pMenuBox->SetPosition(kHoleChoiceBoxPosition);
    m_pMenuBox->SetSize(420.0f, 204.0f);
    m_pMenuBox->SetVisibility(true);
    m_pMenuBox->SetAsListBox();
  }

  GridList* pGrid = CreateGridListBox("GridBox", kHoleChoiceGridPosition, kHoleChoiceGridSize, 3.0f, 3.0f, this);
  if (pGrid) {
    pGrid->ShowBackground(false);
    pGrid->SetSliderPosition(kHoleChoiceSliderOffset, -1.0f);
    // Cursor-over forwarding is off while the cells are added: UpdateHoleInfo writes to m_Info,
    // which is initialised further down.
    pGrid->SetForwardCursorOver(false);
    for (uint32_t code : kHoleChoiceCodes) {
      // The code is passed both to OnHole and as the cell's identifier, which is how the end of
      // this method finds the code of the restored cell.
      BaseGridItem* pCell = pGrid->AddHoleGridItem("Hole", c_ChosenCourse, code,
                                                   FE::Bind(&MultiHoleScreen::OnHole, this, code), true, code);
      if (pCell) pCell->SetCallbackOnCursorOver(FE::Bind(&MultiHoleScreen::UpdateHoleInfo, this, code));
    }
    pGrid->SetForwardCursorOver(true);
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&MultiHoleScreen::PopScreen, this));
  if (pGrid) pGrid->SetCallbackOnDown(FE::Bind(&MultiHoleScreen::FocusOnBack, this));
  AddBackButton(FE::Bind(&MultiHoleScreen::PopScreen, this), nullptr);
  if (pGrid) SetCursor(pGrid);

  const bool bBox = m_pMenuBox && m_pMenuBox->pResource();
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance("InfoPlaceHolder", p, 23, false) == ZYM_OK && p &&
      p->GetResourceType() == kResourceDescriptorType_Bitmap) {
    m_pPreview = ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(p.Get()));
    if (bBox) m_pMenuBox->AttachChild(m_pPreview.Get());
    m_pPreview->SetPosition(kHoleChoicePreviewPosition, true);
    m_pPreview->SetScale(kHoleChoicePreviewScale, true);
  } else {
    g_PlobsVAZ_LogContext.Warning().PrintF("MultiHoleScreen: no \"InfoPlaceHolder\"\n");
  }
  SetTitleString("FEText.SelectMatch", 460.0f);
  m_Info.Initialise(10.0f, 2.0f, XVector2f{95.0f, -17.0f}, 33, true, 65.0f, TextJustificationEnum(0), true);
  if (bBox) m_Info.AppendToResource(m_pMenuBox->pResource());

  if (pGrid) {
    // A saved position beyond the 28 cells falls back to the first cell, the random hole.
    const uint32_t last = c_LastItem[c_ChosenCourse] < kNumHoleChoices ? c_LastItem[c_ChosenCourse] : 0;
    pGrid->SetCurrentItem(last);
    // The panel is filled directly from the current cell, now that the preview and text block have
    // been set up. Position 11, for example, carries code 1.
    if (BaseGridItem* pCurrent = pGrid->GetCurrentItem()) UpdateHoleInfo(pCurrent->GetGridIdentifier());
    pGrid->MakeSureCurrentItemInViewInMiddle();
    pGrid->MakeCurrentTopEqualTargetTop();
  }
}

int32_t MultiHoleScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Info.Update();
  if (time > m_uNextChange || m_uNextChange == 0) DisplayNewImage();
  return 16;
}

void MultiHoleScreen::CleanUp() {
  if (m_pGridList && c_ChosenCourse < kNumCourses) {
    // Saved under the course being left, so the four courses remember their cursors separately.
    const uint32_t current = m_pGridList->GetCurrentIndex();
    if (current < kNumHoleChoices) c_LastItem[c_ChosenCourse] = current;
  }
  RuvaBaseScreen::CleanUp();
}

void MultiHoleScreen::UpdateHoleInfo(uint32_t code) {
  m_uCode = code;
  // Cleared first because GetHoleRange leaves its outputs alone for a code it does not know; the
  // range is then hole 0 by itself.
  m_uFirst = m_uLast = 0;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pInfo = pData ? pData->GetCourseInfo(c_ChosenCourse) : nullptr;
  XString key;
  if (code <= kHoleNumbers_LastHole) {
    if (pInfo) key = pInfo->m_CourseSingleHoleDesc;
    m_uFirst = m_uLast = code;
  } else if (code == kHoleNumbers_Random) {
    if (pInfo) key = pInfo->m_CourseRandomHoleDesc;
    m_uFirst = 0;
    m_uLast = kNumHoles - 1;
  } else {
    if (pInfo) key = pInfo->m_CourseRangeHoleDesc;
    MultiHotSeatScreen::GetHoleRange(code, m_uFirst, m_uLast);
  }
  m_InfoText = TextMan::GetText(key.c_str());
  // Without a translation the key is shown; without course data the key is empty too, and so is
  // the text.
  if (m_InfoText.IsEmpty()) m_InfoText = key;
  m_Info.SetText(m_InfoText.c_str(), 170.0f, 0.0f, true);
  DisplayNewImage();
}

void MultiHoleScreen::DisplayNewImage() {
  // A shown hole outside the new range is moved to its last hole, so the step below wraps to the
  // first. Going from hole 3 to the range 9 to 17 gives 17, then 18, then 9. A hole already inside
  // the range just steps on: 4 in the range 3 to 5 becomes 5.
  if (m_uShownHole < m_uFirst || m_uShownHole > m_uLast) m_uShownHole = m_uLast;
  if (m_uCode == kHoleNumbers_Random) {
    if (!MultiHotSeatScreen::CanDrawLogicStream()) {
      // Built outside a logic phase: the next logic update draws the hole.
      m_uNextChange = 0;
      return;
    }
    // Both ends are included: for holes 0 to 17 the remainder is taken by 18. The same hole may
    // come up again.
    m_uShownHole = m_uFirst + XApp::SSRLogicalRand() % (m_uLast - m_uFirst + 1);
  } else {
    ++m_uShownHole;
    // A single hole steps past its end and straight back, so 7 becomes 8 and then 7 again.
    if (m_uShownHole > m_uLast) m_uShownHole = m_uFirst;
  }
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pInfo = pData ? pData->GetCourseInfo(c_ChosenCourse) : nullptr;
  if (pInfo && m_uShownHole < kNumHoles) {
    const XString& name = pInfo->m_InfoImage[m_uShownHole];
    // The picture is loaded only when its name changes, so a single hole is not reloaded every
    // interval. The name is kept before the load, so a failed load is not tried again until
    // another name has been shown.
    if (!(name == m_ShownImage) && m_pPreview) {
      m_ShownImage = name;
      if (MultiHotSeatScreen::LoadScreenPicture(m_pPreview.Get(), name, m_PreviewPath)) ++m_uImageLoads;
    }
  }
  const TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  m_uNextChange = (pTaskMan ? pTaskMan->m_uStepClock : 0) + kPictureInterval;
}

void MultiHoleScreen::OnHole(uint32_t code) {
  // The choice is stored before the pops because the set-up screen reads it in its Initialize. Two
  // pops are needed: one for this screen and one for the course list under it. With no front end
  // running the choice is still kept.
  MultiHotSeatScreen::c_uCurrentCourse = c_ChosenCourse;
  MultiHotSeatScreen::c_eHoleNumbers = static_cast<HoleNumbersEnum>(code);
  MultiHotSeatScreen::c_bCourseSet = true;
  if (FrontEndService* pMan = FrontEndService::Running()) {
    pMan->ScreenStackPop(1);
    pMan->ScreenStackPop(1);
  }
}

void MultiHoleScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }
