/*
 * Builds a small menu for choosing a course and a hole, then starts a game with them. Initialize
 * makes the number labels and gives the menu pointers to the two choice members, which
 * StartCampaign reads when the start entry is used. StartCampaign fills the common game data first
 * and only then requests the state change.
 */
#include "screens/CampaignScreen.h"

#include <cstdio>

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "backdrop/RuvaBackgroundMan.h"
#include "base/PlobsVAZUnit.h"
#include "data/CommonGameData.h"
#include "data/TeamData.h"
#include "frontend/BaseWindowImpl.h"
#include "frontend/ClsInfo.h"
#include "frontend/FEBind.h"
#include "frontend/FrontendMan.h"
#include "profile/UserProfileMan.h"
#include "tasks/IApplication.h"
#include "tasks/IGameFlow.h"
#include "widgets/ListBox.h"
#include "widgets/OptionMenuItem.h"
#include "widgets/ScrolledMenu.h"
#include "widgets/TextMenuItem.h"

ZYM_DEFINE_CLASS_FULL(CampaignScreen, XEntityClass, RuvaBaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x9B2E5D70,
                      0x6A13, 0x4D2C, 0xB7E4, 0x58C0F1A2D39E);
ZYM_INTERFACE_MAP(CampaignScreen, ZYM_INTERFACE(IXSerializable));

CampaignScreen::CampaignScreen() = default;

CampaignScreen::~CampaignScreen() = default;

void CampaignScreen::ScreenStackPush() { BaseScreen::ScreenStackPushT(ClsInfo<CampaignScreen>(), "CampaignScreen"); }

void CampaignScreen::Initialize() {
  RuvaBaseScreen::Initialize();
  if (RuvaBackgroundMan* pBackground = RuvaBackgroundMan::c_pTheInstance) {
    pBackground->SetBackgroundMesh("Lobby");
    pBackground->PlayFocusAnim("SingleplayerIdle");
    pBackground->ShowLogo();
  }
  // Room for the longest label, "18", and its terminator, with space to spare.
  char text[8];
  for (uint32_t i = 1; i <= kNumCourses; ++i) {
    std::snprintf(text, sizeof text, "%u", i);
    m_CourseNames.PushBack(text);
  }
  for (uint32_t i = 1; i <= kNumHoles; ++i) {
    std::snprintf(text, sizeof text, "%u", i);
    m_HoleNames.PushBack(text);
  }
  // The pointers are taken only after both name lists are full, so they do not depend on whether
  // OptionNames moves its strings while it grows.
  for (uint32_t i = 0; i < m_CourseNames.GetCount(); ++i) m_CourseTexts.push_back(m_CourseNames[i]);
  for (uint32_t i = 0; i < m_HoleNames.GetCount(); ++i) m_HoleTexts.push_back(m_HoleNames[i]);

  m_pList = ListBox::Create("CampaignSelect", g_App->GetHudCentre(), "FEText.Campaign", XVector2f{20.0f, 10.0f},
                            TextJustificationEnum(0), false, m_pRootWindow.Get(), this);
  ScrolledMenu* pMenu = m_pList ? m_pList->pMenu() : nullptr;
  if (m_pList && pMenu) {
    m_pList->SetCallbackOnCircle(FE::Bind(&CampaignScreen::PopScreen, this));
    // The menu gets the address of m_uCourse and the label array's data, so both have to stay in
    // place while the list is in use. The choice is a zero-based index: label "3" goes with value
    // 2.
    if (OptionMenuItem* p = pMenu->AddOptionItem("Course", "FEText.Course", m_CourseTexts.data(), kNumCourses, 280.0f,
                                                 &m_uCourse, 15.0f, nullptr, nullptr, 0.6f))
      p->SetDefButtonText(XString("FEText.Back"), 1);
    if (OptionMenuItem* p = pMenu->AddOptionItem("Hole", "FEText.Hole", m_HoleTexts.data(), kNumHoles, 280.0f, &m_uHole,
                                                 15.0f, nullptr, nullptr, 0.6f))
      p->SetDefButtonText(XString("FEText.Back"), 1);
    if (TextMenuItem* p =
            pMenu->AddTextItem("Start", "FEText.Continue", 15.0f, FE::Bind(&CampaignScreen::StartCampaign, this))) {
      p->SetDefButtonText(XString("FEText.Select"), 0);
      p->SetDefButtonText(XString("FEText.Back"), 1);
    }
    SetCursor(m_pList.Get());
  }
}

void CampaignScreen::StartCampaign() {
  CommonGameData* pData = CommonGameData::c_pTheInstance;
  // Without the common game data the start entry does nothing, not even play the refusal sound.
  if (!pData) return;
  // Without teams the game keeps the teams, scheme and landscape it already
  // holds; with none held there is nothing to start.
  if (!CommonGameData::GetScheme() || !CommonGameData::GetLandRefData()) {
    g_PlobsVAZ_LogContext.Warning().PrintF("CampaignScreen: no game is set up to continue; nothing starts\n");
    FrontendMan::PlaySound(kRefusedSound);
    return;
  }
  pData->SetReturnScreen(kReturnScreen);
  // SetChoice stores its values unchecked, so the range is enforced here, each value on its own. A
  // choice of course 4 and hole 17 becomes course 0 with hole 17 kept, since courses run from 0 to
  // 3 and holes from 0 to 17.
  pData->SetupRuvaGame(kCampaignType, m_uCourse < kNumCourses ? m_uCourse : 0, m_uHole < kNumHoles ? m_uHole : 0,
                       nullptr, 0);
  g_Flow->ChangeStateRequest(kLoadGameRequest);
}

int32_t CampaignScreen::LogicUpdate(uint32_t time) {
  RuvaBaseScreen::LogicUpdate(time);
  return 16;
}

void CampaignScreen::CleanUp() { RuvaBaseScreen::CleanUp(); }

void CampaignScreen::PopScreen() {
  if (FrontendMan* pMan = FrontendMan::c_pTheInstance) pMan->ScreenStackPop();
}
