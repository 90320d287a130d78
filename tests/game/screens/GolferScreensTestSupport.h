// The golf screens' test world: the window fixture's front end with the
// golf screens serving its hooks, the common game data reset with courses
// whose holes have level names, a profile, and a game flow (in the front
// end) whose state the screens read and whose pending request they set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "XBase/ZymPtr.h"
#include "data/CommonGameData.h"
#include "flow/GameFlow.h"
#include "flow/GameFlowService.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/WindowTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"

namespace screenstest {

class ScreensFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseHooks.emplace(g_Screens, &ScreensService::Instance());
    m_UseMenus.emplace(g_Menus, &MenusService::Instance());
    m_UseAlerts.emplace(g_Alerts, &AlertsService::Instance());
    // The game's flow in the front end, served to the areas below as the
    // program serves it.
    m_pFlow = ZymCreate<GameFlow>();
    m_pFlow->m_nState = GameFlow::kState_Frontend;
    m_UseFlow.emplace(g_Flow, &GameFlowService::Instance());
    UserProfileMan::Init();
    m_pData = std::make_unique<CommonGameData>();
    m_pData->ResetAllData();
    static const char* const kFolders[] = {"England", "Funfair", "Graveyard", "PirateCave"};
    for (uint32_t c = 0; c < CommonGameData::kNumCourses; ++c) {
      CommonGameData::CourseInfo* pCourse = m_pData->GetCourseInfo(c);
      pCourse->m_CourseFolder = kFolders[c % 4];
      for (uint32_t h = 0; h < CommonGameData::kNumHoleSlots; ++h)
        pCourse->m_Level[h] = ("H" + std::to_string(h) + ".lev").c_str();
    }
  }
  void TearDown() override {
    wintest::WindowFixture::TearDown();
    m_pData.reset();
    if (UserProfileMan::GetCurrent()) UserProfileMan::Kill();
    m_UseFlow.reset();
    m_pFlow = nullptr;
    m_UseAlerts.reset();
    m_UseMenus.reset();
    m_UseHooks.reset();
  }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }

  ZymPtr<GameFlow> m_pFlow;
  std::optional<ScopedGameInterface<IScreens>> m_UseHooks;
  std::optional<ScopedGameInterface<IMenus>> m_UseMenus;
  std::optional<ScopedGameInterface<IAlerts>> m_UseAlerts;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  std::unique_ptr<CommonGameData> m_pData;
};

}  // namespace screenstest
