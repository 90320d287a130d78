// The golf screens' test world: the window fixture's front end with the
// golf screens serving its hooks, the common game data reset with courses
// whose holes have level names, a profile, the game flow's requests
// recorded, and the state the game flow reports.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/CommonGameData.h"
#include "flow/api/GameFlowFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/frontend/WindowTestSupport.h"
#include "profile/UserProfileMan.h"
#include "screens/ScreensService.h"
#include "widgets/AlertsService.h"
#include "widgets/MenusService.h"

namespace screenstest {

// The game flow as the screens see it: its state, and the requests made.
class RecordingFlow : public GameFlowFallback {
 public:
  bool GetState(uint32_t& state) override {
    state = m_uState;
    return true;
  }
  void ChangeStateRequest(uint32_t request) override { m_Requests.push_back(request); }
  uint32_t m_uState = 3;
  std::vector<uint32_t> m_Requests;
};

class ScreensFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    m_UseHooks.emplace(g_Screens, &ScreensService::Instance());
    m_UseMenus.emplace(g_Menus, &MenusService::Instance());
    m_UseAlerts.emplace(g_Alerts, &AlertsService::Instance());
    m_UseFlow.emplace(g_Flow, &m_Flow);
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
    m_UseAlerts.reset();
    m_UseMenus.reset();
    m_UseHooks.reset();
  }
  CommonGameData::GameData& Game() { return m_pData->GetGameData(); }

  RecordingFlow m_Flow;
  std::optional<ScopedGameInterface<IScreens>> m_UseHooks;
  std::optional<ScopedGameInterface<IMenus>> m_UseMenus;
  std::optional<ScopedGameInterface<IAlerts>> m_UseAlerts;
  std::optional<ScopedGameInterface<IGameFlow>> m_UseFlow;
  std::unique_ptr<CommonGameData> m_pData;
};

}  // namespace screenstest
