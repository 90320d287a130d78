// Shared by the golf settings, information and trophy screens' tests: the
// grid fixture with the golf screen base's pictures, the setting cells'
// sheet, the menu wipes of the alerts and a front end in game, a recording application for the volumes and the
// display, and helpers that push a screen and run the callback queue.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "flow/GameFlow.h"
#include "game/widgets/GridTestSupport.h"
#include "profile/UserProfileMan.h"
#include "shell/api/ApplicationFallback.h"
#include "widgets/PopUp.h"
#include "widgets/basescreens/GenericScreen.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

namespace screentest {

// The volumes handed to the audio manager and the camera set-ups asked for.
class RecordingApp : public ApplicationFallback {
 public:
  void SetZymVolumes(float music, float effects) override { m_Volumes.push_back({music, effects}); }
  void SetupCameras() override { ++m_nCameraSetUps; }
  std::vector<std::pair<float, float>> m_Volumes;
  int m_nCameraSetUps = 0;
};

constexpr ZymConfigVar kScreenPools[] = {{"GRM.MaxMeshes", "16"}, {"GRM.MaxSpriteSets", "48"}, {"GRM.MaxText", "160"},
                                         {"GRM.MaxNulls", "900"}, {"GRM.MaxBitmaps", "16"},    {nullptr, nullptr}};

class ScreenFixture : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    m_pPoolSettings = kScreenPools;
    gridtest::GridFixture::SetUp();
    if (HasFatalFailure()) return;
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    ZymPtr<XSpriteSetDescriptor> pBack = itemtest::Sheet("BackIcon", 64, 32);
    ZymPtr<XSpriteSetDescriptor> pGrass = itemtest::Sheet("TitleGrass", 64, 32);
    ZymPtr<XSpriteSetDescriptor> pIcons = itemtest::Sheet("icons05", 128, 128);
    LoadBundle("bundles:/Golf.bdl",
               {{"BackIcon", pBack.Get()}, {"TitleGrass", pGrass.Get()}, {"icons05", pIcons.Get()}});
    LoadMesh("MenuWipes", {{"Wipe", 0.5f}});
    UserProfileMan::Init();
    m_pPrevApp = g_App.Register(&m_App);
    m_pManager->InGame();
  }
  void TearDown() override {
    if (GenericScreen::GetInstance())
      for (const char* pAlert : {"ss", "vsa", "Exit", "RtDC"}) GenericScreen::HideAlertEx(pAlert);
    g_App.Register(m_pPrevApp);
    PopUp::m_CurrentLevel = 0;
    GameFlow::ResetInputBlock();
    gridtest::GridFixture::TearDown();
  }
  // The screen on top, as the class.
  template <class T>
  T* Active() {
    return dynamic_cast<T*>(m_pManager->GetActiveScreen());
  }
  // Runs the screen's logic with its grid and cells, and the queued
  // callbacks, for the number of 16 ms steps.
  void Step(BaseScreen* pScreen, uint32_t count = 1) {
    for (uint32_t k = 0; k < count; ++k) {
      m_uTime += 16;
      if (RuvaBaseScreen* p = dynamic_cast<RuvaBaseScreen*>(pScreen)) {
        if (GridList* pGrid = p->GetGridList()) {
          pGrid->LogicUpdate(m_uTime);
          for (uint32_t i = 0; i < pGrid->GetItemCount(); ++i) pGrid->GetItem(i)->LogicUpdate(m_uTime);
        }
      }
      if (pScreen) pScreen->LogicUpdate(m_uTime);
      Drain();
    }
  }
  // Answers the top alert with the option (1 yes, 2 no).
  static void Answer(int32_t option) { GenericScreen::SetOptionEx(option); }

  RecordingApp m_App;
  IApplication* m_pPrevApp = nullptr;
};

}  // namespace screentest
