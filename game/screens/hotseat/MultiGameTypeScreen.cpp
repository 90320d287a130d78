/*
 * Lets the player pick a quick game or a course from a list, and hands the pick to the hot-seat
 * set-up. Moving the list cursor runs CourseInfoRequired, which records the index and has
 * UpdateCourseInfo refresh the panel; LogicUpdate changes the picture when its time is up. A quick
 * game is written straight into MultiHotSeatScreen's static members and the screen pops, while a
 * course opens MultiHoleScreen, which writes them itself and pops both screens. The cursor
 * position outlives the screen in c_LastItem, saved by CleanUp and restored by Initialize.
 */
#include "screens/hotseat/MultiGameTypeScreen.h"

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
#include "screens/hotseat/MultiHoleScreen.h"
#include "screens/hotseat/MultiHotSeatScreen.h"
#include "tasks/TaskMan.h"
#include "widgets/BaseGridItem.h"
#include "widgets/GridList.h"
#include "widgets/MenuBox.h"
#include "widgets/TextButtonGridItem.h"

ZYM_DEFINE_CLASS_FULL(MultiGameTypeScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x2F8B6C13, 0x94D1, 0x4A7E, 0xB026, 0x5C3E9A1D84F7);
ZYM_INTERFACE_MAP(MultiGameTypeScreen, ZYM_INTERFACE(IXSerializable));

uint32_t MultiGameTypeScreen::c_LastItem = 0;

namespace {
const XVector3 kGameTypeListPosition = {108.0f, 143.0f, 0.0f};
const XVector2f kGameTypeListSize = {156.0f, 204.0f};
const XVector3 kGameTypePanelPosition = {325.0f, 140.0f, 0.0f};
const XVector3 kGameTypeEmblemPosition = {-79.0f, 44.0f, 0.0f};
const XVector3 kGameTypeEmblemScale = {43.0f, 43.0f, 0.0f};
const XVector3 kGameTypePicturePosition = {35.0f, 42.0f, 0.0f};
const XVector3 kGameTypePictureScale = {70.0f, 38.0f, 0.0f};

// CreateInstance hands back a general resource instance, so the type is checked before the cast.
// Callers must test for null: the screen then runs without that picture.
ZymPtr<XBitmapInstance> GameTypeBitmap(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> p;
  if (GRM::CreateInstance(pName, p, scene, false) != ZYM_OK || !p ||
      p->GetResourceType() != kResourceDescriptorType_Bitmap) {
    g_PlobsVAZ_LogContext.Warning().PrintF("MultiGameTypeScreen: no \"%s\"\n", pName);
    return nullptr;
  }
  return ZymPtr<XBitmapInstance>(static_cast<XBitmapInstance*>(p.Get()));
}
}  // namespace

MultiGameTypeScreen::MultiGameTypeScreen() = default;

MultiGameTypeScreen::~MultiGameTypeScreen() = default;

void MultiGameTypeScreen::ScreenStackPush() {
  BaseScreen::ScreenStackPushT(ClsInfo<MultiGameTypeScreen>(), "MultiGameTypeScreen");
}

void MultiGameTypeScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  BackdropService& backdrop = BackdropService::Instance();
  backdrop.SetMenuBackdrop("Lobby");
  backdrop.PlayMenuBackdropFocus("MultiplayerIdle");
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  GridList* pList = CreateGridListBox("CourseSelection", kGameTypeListPosition, kGameTypeListSize, 5.0f, 1.0f, this);
  if (pList) {
    pList->ShowBackground(false);
    XString quick = TextMan::GetText("FEText.QuickGame");
    // An empty translation falls back to the key itself, so the button still has a label.
    if (quick.IsEmpty()) quick = XString("FEText.QuickGame");
    if (TextButtonGridItem* p = pList->AddTextButtonGridItem_NoTranslate(
            "Quickgame", quick, 18.0f, FE::Bind(&MultiGameTypeScreen::OnType, this, kQuickGame), kQuickGame))
      p->SetCallbackOnCursorOver(FE::Bind(&MultiGameTypeScreen::CourseInfoRequired, this, kQuickGame));
    // Courses follow the quick game, so course i sits at list position i + 1 while its callbacks
    // and identifier carry i. The conversion at the end of this method depends on that offset.
    for (uint32_t i = 0; i < kNumCourses; ++i) {
      const RuvaCourseCatalogue::CourseInfo* pInfo = pData ? pData->GetCourseInfo(i) : nullptr;
      XString name = pInfo ? TextMan::GetText(pInfo->m_CourseName.c_str()) : XString("");
      if (name.IsEmpty() && pInfo) name = pInfo->m_CourseName;
      if (TextButtonGridItem* p = pList->AddTextButtonGridItem_NoTranslate(
              "Course", name, 18.0f, FE::Bind(&MultiGameTypeScreen::OnType, this, i), i))
        p->SetCallbackOnCursorOver(FE::Bind(&MultiGameTypeScreen::CourseInfoRequired, this, i));
    }
    SetCursor(pList);
    pList->SetCallbackOnDown(FE::Bind(&MultiGameTypeScreen::FocusOnBack, this));
    AddBackButton(FE::Bind(&MultiGameTypeScreen::PopScreen, this), nullptr);
  }
  if (m_pRootWindow) m_pRootWindow->SetCallbackOnCircle(FE::Bind(&MultiGameTypeScreen::PopScreen, this));

  m_pPanel = MenuBox::Create(MenuBox::kBoxType_Window);
  if (m_pPanel) {
    m_pPanel->Initialize();
    if (TaskMan* pTaskMan = TaskMan::c_pTheInstance) {
      pTaskMan->AddChild(this, m_pPanel.Get());
      pTaskMan->m_bTreeChanged = 1;
    }
    if (m_pRootWindow && m_pRootWindow->GetWindowPart().GetResource())
      m_pPanel->AttachToGraphic(m_pRootWindow->GetWindowPart().GetResource());
    m_pPanel->SetPosition(kGameTypePanelPosition);
    m_pPanel->SetSize(250.0f, 204.0f);
    m_pPanel->SetVisibility(true);
    m_pPanel->SetAsListBox();
  }
  const bool bPanel = m_pPanel && m_pPanel->pResource();
  m_Description.Initialise(10.0f, 2.0f, XVector2f{2.0f, -22.0f}, 33, true, 65.0f, TextJustificationEnum(0), true);
  if (bPanel) m_Description.AppendToResource(m_pPanel->pResource());
  if ((m_pEmblem = GameTypeBitmap("IconPlaceHolder", 255))) {
    if (bPanel) m_pPanel->AttachChild(m_pEmblem.Get());
    m_pEmblem->SetPosition(kGameTypeEmblemPosition, true);
    m_pEmblem->SetScale(kGameTypeEmblemScale, true);
  }
  if ((m_pPicture = GameTypeBitmap("InfoPlaceHolder", 23))) {
    if (bPanel) m_pPanel->AttachChild(m_pPicture.Get());
    m_pPicture->SetPosition(kGameTypePicturePosition, true);
    m_pPicture->SetScale(kGameTypePictureScale, true);
  }
  SetTitleString("FEText.GameTypeTitle");

  if (c_LastItem > kNumCourses) c_LastItem = 0;
  if (pList) pList->SetCurrentItem(c_LastItem);
  // Turns a list position into a course index: position 3 gives course 2, and position 0 wraps
  // round to 0xFFFFFFFF, which is exactly kQuickGame. Setting it here keeps the panel right even
  // if moving the list cursor ran no callback.
  m_uInfoIndex = c_LastItem - 1;
  UpdateCourseInfo();
}

int32_t MultiGameTypeScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  m_Description.Update();
  // Zero means a change is due at once, because no picture has been shown yet or because
  // DisplayNewImage had to put it off.
  if (m_uNextChange < time || m_uNextChange == 0) DisplayNewImage();
  return 16;
}

void MultiGameTypeScreen::CleanUp() {
  if (m_pGridList) {
    const uint32_t current = m_pGridList->GetCurrentIndex();
    // The test includes kNumCourses because the list has one entry more than there are courses. A
    // position outside the list leaves the earlier one in place.
    if (current <= kNumCourses) c_LastItem = current;
  }
  m_Description.ReleaseLines();
  m_pPicture = nullptr;
  m_pEmblem = nullptr;
  m_pPanel = nullptr;
  RuvaBaseScreen::CleanUp();
}

void MultiGameTypeScreen::OnType(uint32_t course) {
  if (course == kQuickGame) {
    // These go in before the pop because MultiHotSeatScreen reads them when it builds its icons
    // and ticks.
    MultiHotSeatScreen::c_uCurrentCourse = MultiHotSeatScreen::kRandomCourse;
    MultiHotSeatScreen::c_eHoleNumbers = kHoleNumbers_Random;
    MultiHotSeatScreen::c_bCourseSet = true;
    PopScreen();
    return;
  }
  if (course >= kNumCourses) return;
  MultiHoleScreen::ScreenStackPush(course);
}

void MultiGameTypeScreen::CourseInfoRequired(uint32_t course) {
  m_uInfoIndex = course;
  UpdateCourseInfo();
}

void MultiGameTypeScreen::UpdateCourseInfo() {
  // The list is filled before the emblem is created, so a cursor callback in that time just
  // records its index. Initialize calls this again once the panel is complete.
  if (!m_pEmblem) return;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // kQuickGame fails the range test, so the quick game takes the same path as absent course data:
  // null info, the QuickGame emblem and the quick-game text.
  const RuvaCourseCatalogue::CourseInfo* pInfo =
      (pData && m_uInfoIndex < kNumCourses) ? pData->GetCourseInfo(m_uInfoIndex) : nullptr;
  MultiHotSeatScreen::LoadScreenPicture(m_pEmblem.Get(), pInfo ? pInfo->m_CourseGraphicResource : XString("QuickGame"),
                                        m_EmblemPath);
  m_DescriptionKey = pInfo ? pInfo->m_CourseDescription : XString("FEText.GameTypeQuickGame");
  m_Description.SetText(m_DescriptionKey.c_str(), 230.0f, 0.0f, true);
  DisplayNewImage();
}

void MultiGameTypeScreen::DisplayNewImage() {
  if (!MultiHotSeatScreen::CanDrawLogicStream()) {
    // Built outside a logic phase: the next logic update shows the picture.
    m_uNextChange = 0;
    return;
  }
  uint32_t hole = XApp::SSRLogicalRand() % kNumHoles;
  // Keeps the same hole number from coming twice running: a draw of 17 after 17 becomes 0, since
  // (17 + 1) % 18 is 0.
  if (hole == m_uLastPicture) hole = (hole + 1) % kNumHoles;
  m_uLastPicture = hole;
  uint32_t course = m_uInfoIndex;
  // The quick game has no course of its own, so one is drawn for this picture. m_uInfoIndex stays
  // as it is, and the next change draws again.
  if (course == kQuickGame) course = XApp::SSRLogicalRand() % kNumCourses;
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  const RuvaCourseCatalogue::CourseInfo* pInfo =
      (pData && course < kNumCourses) ? pData->GetCourseInfo(course) : nullptr;
  if (m_pPicture && pInfo)
    MultiHotSeatScreen::LoadScreenPicture(m_pPicture.Get(), pInfo->m_InfoImage[hole], m_PicturePath);
  const TaskMan* pTaskMan = TaskMan::c_pTheInstance;
  // Set even when no picture was loaded, so a failure waits out the interval instead of being
  // retried on the next update.
  m_uNextChange = (pTaskMan ? pTaskMan->m_uStepClock : 0) + kPictureInterval;
}

void MultiGameTypeScreen::PopScreen() { FrontEndService::Instance().ScreenStackPop(1); }
