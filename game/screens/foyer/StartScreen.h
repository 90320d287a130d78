// StartScreen: a developer's start menu, made by class only: run the
// first-run wizard, open the local match set-up, open the debug menu, or
// load the test mission "MissionTest.mss" straight into a game.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(StartScreen);

class StartScreen : public BaseScreen {
  ZYM_CLASS_EX(StartScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 13;
  static constexpr const char* kTestMission = "MissionTest.mss";
  static constexpr uint32_t kLoadRequest = 2;

  StartScreen();
  ~StartScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void OnIntroWizard();
  void OnPlayGame();
  void OnDebugOptions();
  void OnLoadMission();

 private:
  void Pop();
};
