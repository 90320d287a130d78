// VideoScreen: the display settings. The aspect ratio filters the main
// display's sizes, a size and vertical sync are chosen, and Apply shows
// the new mode at once; it must be confirmed within 15 seconds or the
// previous mode comes back. A confirmed mode is written to the user's
// configuration file so that the next start uses it. When the display has
// no size of the chosen aspect, a line under the settings says so (the
// resolution and Apply are then greyed out).
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/ZymPtr.h"
#include "platform/PlatformDisplay.h"
#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(VideoScreen);

class LimitedSizeText;

class VideoScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(VideoScreen, XEntityClass);

 public:
  // One display size.
  struct ScreenResInfo {
    uint32_t m_uWidth;
    uint32_t m_uHeight;
    // By width, then height, ascending: -1, 0 or 1.
    static int Compare(const ScreenResInfo& a, const ScreenResInfo& b);
  };
  // The source of the main display's modes; the platform layer's by
  // default.
  using ModeLister = ZRESULT (*)(PlatformDisplayMode* pModes, uint32_t capacity, uint32_t* pCount);
  static ModeLister c_pListModes;

  static constexpr uint32_t kNumAspects = 4;
  static const char* const kAspectNames[kNumAspects];
  static const float kAspectRatios[kNumAspects];
  // How far a size's ratio may lie from the aspect's.
  static constexpr float kAspectTolerance = 0.075f;
  static constexpr uint32_t kConfirmTime = 15000;
  static constexpr const char* kConfirmAlert = "vsa";
  static constexpr const char* kExitAlert = "Exit";
  // The most modes read from the display.
  static constexpr uint32_t kMaxModes = 256;

  VideoScreen();
  ~VideoScreen() override;

  static void ScreenStackPush();
  // The aspect index of a size: below 1.3 "5:4", below 1.3833333 "4:3",
  // below 1.65 "16:10", else "16:9".
  static uint32_t AspectOf(uint32_t width, uint32_t height);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void OnAspectChanged();
  void OnResolutionChanged();
  void OnGenericChanged();
  void OnApply();
  void OnCancel();
  // Rebuilds the sizes offered for the chosen aspect and picks the one
  // nearest the saved size.
  void UpdateOptions();
  // The grid width at which the resolution cell shows the widest size the
  // display lists (or the window's own) at the text size.
  static float ResolutionCellWidth();
  // Apply is enabled when a size is offered and a choice differs from the
  // applied one.
  void CheckApply();
  // Writes the mode shown to the configuration file.
  void SaveOptions();

  const std::vector<ScreenResInfo>& GetResolutions() const { return m_Resolutions; }
  uint32_t GetResolutionIndex() const { return m_uResolution; }
  uint32_t GetAspectIndex() const { return m_uAspect; }
  uint32_t GetVSync() const { return m_uVSync; }
  uint32_t GetConfirmDeadline() const { return m_uDeadline; }
  bool IsModePending() const { return m_bModePending; }
  // The line that says the display has no size of the chosen aspect.
  LimitedSizeText* GetNoSizeNote() const { return m_pNoSizeNote.Get(); }

 private:
  struct SavedMode {
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    uint32_t m_uRefresh = 0;
    uint8_t m_bFullScreen = 0;
    uint8_t m_bVSync = 0;
    uint8_t m_bBlur = 0;
    int32_t m_iPerformance = 0;
  };
  // The application's mode now.
  static SavedMode CurrentMode();
  // Puts the saved mode back on the display.
  void RestoreSavedMode();

  uint32_t m_uResolution = 0;
  uint32_t m_uAspect = 0;
  uint32_t m_uFullScreen = 0;
  uint32_t m_uVSync = 0;
  uint32_t m_uBlurOff = 0;
  int32_t m_iPerformance = 0;
  uint32_t m_uRefresh = 0;
  uint32_t m_uLastResolution = 0;
  uint32_t m_uLastFullScreen = 0;
  uint32_t m_uAppliedResolution = 0;
  uint32_t m_uAppliedAspect = 0;
  uint32_t m_uAppliedFullScreen = 0;
  uint32_t m_uAppliedVSync = 0;
  uint32_t m_uAppliedRefresh = 0;
  SavedMode m_Saved;
  bool m_bModePending = false;
  uint32_t m_uDeadline = 0;
  std::vector<ScreenResInfo> m_Resolutions;
  // The texts the resolution cell shows ("%dx%d").
  std::vector<XString> m_ResolutionNames;
  ZymPtr<LimitedSizeText> m_pNoSizeNote;
};
