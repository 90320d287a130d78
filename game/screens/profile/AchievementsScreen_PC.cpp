/*
 * Builds a scrolling list inside a window of the layout, adds one row for each achievement and
 * binds the way back. A missing window ends the set-up early with a warning, while a missing Steam
 * client only leaves the list empty, with Circle and the back button still bound.
 */
#include "screens/profile/AchievementsScreen_PC.h"

#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "frontend/FEBind.h"
#include "frontend/FrontEndService.h"
#include "shell/api/IApplication.h"
#include "steam/SteamApi.h"
#include "widgets/AchievementRow.h"
#include "widgets/ScrolledMenu.h"

ZYM_DEFINE_CLASS_FULL(AchievementsScreen_PC, XEntityClass, BaseScreen, PlobsVAZ, kCategory_Entity, 0, nullptr,
                      0x67284AE3, 0x3B1F, 0x43CF, 0x97E1, 0x8E493EF0185A);
ZYM_INTERFACE_MAP(AchievementsScreen_PC, ZYM_INTERFACE(IXSerializable));

AchievementsScreen_PC::AchievementsScreen_PC() { m_iLayoutFile = kLayoutFileIndex; }

AchievementsScreen_PC::~AchievementsScreen_PC() = default;

void AchievementsScreen_PC::Initialize() {
  BaseScreen::Initialize();
  BaseWindow* pWindow = m_pRootWindow ? m_pRootWindow->FindChild("Achievements") : nullptr;
  if (!pWindow) {
    g_PlobsVAZ_LogContext.Warning().PrintF("AchievementsScreen_PC: the layout has no window \"Achievements\"\n");
    return;
  }
  const unsigned char layer = GetFirstLayer();
  m_pList = ScrolledMenu::Create("Achievements.List", kvRelPos, true, 200.0f, static_cast<TextJustificationEnum>(0),
                                 layer, pWindow);
  if (m_pList) {
    m_pList->SetBackground(1);
    m_pList->SetFirstElementOffset(5.0f);
    // Without a Steam client there is nothing to list.
    if (SteamUserStats()) {
      for (uint32_t i = 0; i < AchievementRow::kNumAchievements; ++i) {
        // The rows stand one layer above their list. One that cannot be made is skipped and the
        // others still follow.
        ZymPtr<AchievementRow> pRow = AchievementRow::Create(i, static_cast<unsigned char>(layer + 1), m_pList.Get());
        if (!pRow) continue;
        m_pList->AddItem(pRow.Get(), ScrolledMenu::kAppend);
        // The rows are there to be read, not chosen; the cursor is given to the list as a whole
        // further down.
        pRow->SetSelectable(false);
      }
    }
  }
  // One callback serves both Circle and the back button, so the two leave the screen in the same
  // way.
  ZymPtr<FrontEndCallback> pBack;
  if (FrontEndService* pMan = FrontEndService::Running()) pBack = pMan->PopScreenCallback();
  pWindow->SetCallbackOnCircle(pBack);
  pWindow->AddBackButton(pBack);
  g_App->SetupCameras();
  if (m_pList) SetCursor(m_pList.Get());
}

int32_t AchievementsScreen_PC::LogicUpdate(uint32_t time) {
  BaseScreen::LogicUpdate(time);
  return 16;
}

void AchievementsScreen_PC::CleanUp() {
  // The reference to the list is given up before the base class cleans up.
  m_pList = nullptr;
  BaseScreen::CleanUp();
}
