// DebugScreen: the developers' debug menu. One list starts a game with the
// current set-up or with the recorded replay, tries the on-screen keyboard,
// chooses the landscape theme for whatever starts next, starts the test
// area (directly or after freeing the front end) or the particle viewer,
// and reloads the front-end layout and tweak files.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(DebugScreen);

class DebugScreen : public BaseScreen {
  ZYM_CLASS_EX(DebugScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 18;
  static constexpr uint32_t kNumThemes = 17;
  // The game-flow requests of the start actions.
  static constexpr uint32_t kRequestLoadGame = 2;
  static constexpr uint32_t kRequestTestArea = 3;
  static constexpr uint32_t kRequestFreeThenLoad = 4;
  static constexpr uint32_t kRequestParticleViewer = 5;
  // The front-end text files the tweak reload re-reads, then the themes'.
  static constexpr int32_t kFirstFrontEndFile = 13;
  static constexpr int32_t kLastFrontEndFile = 119;
  static constexpr int32_t kThemeFile = 11;
  // The theme labels, by theme number.
  static const char* const kThemeNames[kNumThemes];

  DebugScreen();
  ~DebugScreen() override;

  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Actions -----------------------------------------------------------
  void StartGame();
  void LoadReplay();
  void Keyboard();
  void StartGameAndTestArea();
  void StartParticleViewer();
  void StartTestArea();
  // Re-reads the front-end layout files and "Theme.txt" and registers the
  // themes' colours again. A file with no loose copy to read keeps the
  // text it has (the packed one), so no screen loses its layout.
  void ReloadFETweaks();
  void BackToOptions();

  uint32_t GetThemeIndex() const { return m_uTheme; }
  // The number of files the last tweak reload read again.
  uint32_t GetFilesReread() const { return m_uFilesReread; }

 private:
  void SetThemeAndRequest(uint32_t request);

  uint32_t m_uTheme = 0;
  uint32_t m_uFilesReread = 0;
};
