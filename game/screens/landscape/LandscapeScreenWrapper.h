// LandscapeScreenWrapper: the task that owns a match's landscape between
// loading and play. It builds the preview (from a seed, a mask file, a
// rope-race course or a landscape sent by the host), applies the chosen
// theme after a short delay, frames the landscape with the game camera,
// pushes the landscape set-up screen for the player who chooses, keeps
// every peer of a networked match on the host's choice, runs the
// landscape transfer once per update and finally raises its start flag,
// which the game logic waits on before it starts the game.
#pragma once

#include <cstdint>

#include "screens/landscape/CustomLandscape.h"
#include "tasks/BaseEntity.h"

struct SessionMessage;

// The rope-race landscape of the next networked game, as a position in the
// rope-race landscape order; kNoRace (255) when none is fixed. The host
// set-up writes it; while a networked match is active the wrapper loads that
// landscape instead of drawing one.
extern uint8_t g_uRopeRaceFannyLevel;

ZYM_DECLARE_CLASS(LandscapeScreenWrapper);

class LandscapeScreenWrapper : public BaseEntity {
  ZYM_CLASS_EX(LandscapeScreenWrapper, XEntityClass);

 public:
  static constexpr uint8_t kNoRace = 255;
  static constexpr uint32_t kApplyAtOnce = 10000;
  // Updates after the last theme press before the theme is applied (the
  // counter must exceed this).
  static constexpr uint32_t kThemeDelay = 15;
  static constexpr uint32_t kMaxSeed = 999999999;
  static constexpr uint8_t kNumMasks = 6;
  static constexpr uint32_t kNetAutoStart = 30000;
  // The camera sweep over a landscape taller than wide.
  static constexpr uint32_t kSweepInterval = 100;
  static constexpr int32_t kSweepStep = 10;
  static constexpr int32_t kSweepTop = 570;
  static constexpr int32_t kSweepBottom = 143;
  // The quit state of the game flow.
  static constexpr uint32_t kFlowQuitting = 12;
  // Offline match mode of the match synchronisation.
  static constexpr uint32_t kModeOffline = 5;

  // The live preview task, null when none runs (the pause menu asks).
  static LandscapeScreenWrapper* c_pTheInstance;
  // The host flag seen by the last Enable.
  static bool g_bHostSwapFanny;

  LandscapeScreenWrapper();
  ~LandscapeScreenWrapper() override;

  // Clears enabled and got set-up; the transfer starts Idle.
  void Initialize() override;
  // 16, or 1 while the game flow quits.
  int32_t LogicUpdate(uint32_t time) override;
  // Clears got set-up; the generator cleans up.
  void CleanUp() override;

  // The one-time set-up; runs again when this peer has newly become host.
  void Enable();
  // A seed above 999 999 999 reduced modulo 999 999 999.
  static uint32_t ReduceSeed(uint32_t seed);
  void GenerateLandscapeFromSeed(uint32_t seed);
  // Applies the wanted theme; true when the landscape must be regenerated.
  bool UpdateTheme(bool bRegenerate);
  void LoadRopeRace(uint8_t race);
  void UpdateLoading();
  void ResetCamera();
  void SetCameraForLandscape();
  void UpdateVerticalCamera(uint32_t time);
  // The newest queued message 143 and 144 from the host, applied on a peer
  // that is not the host; older copies are dropped.
  void ReadSetUpMessages();
  // The camera sweep's y (the statics), for the set-up screen and tests.
  static int32_t GetSweepY() { return s_iSweepY; }
  static void ResetSweep();

  // ---- State -----------------------------------------------------------
  bool IsEnabled() const { return m_uEnabled != 0; }
  bool HasCustomLandscape() const { return m_bHasCustomLandscape; }
  bool GetStartFlag() const { return m_bStart; }
  bool GotSetUp() const { return m_bGotSetUp; }
  bool IsSettled() const { return m_bSettled; }
  bool GetShowScreen() const { return m_bShowScreen; }
  void SetShowScreen(bool b) { m_bShowScreen = b; }
  bool IsLoading() const { return m_bLoading; }
  void SetLoading(bool b) { m_bLoading = b; }
  bool IsThemeFrameDirty() const { return m_bThemeFrameDirty; }
  void SetThemeFrameDirty(bool b) { m_bThemeFrameDirty = b; }
  uint8_t GetWantedTheme() const { return m_uWantedTheme; }
  void SetWantedTheme(uint8_t t) { m_uWantedTheme = t; }
  uint8_t GetAppliedTheme() const { return m_uAppliedTheme; }
  uint8_t GetMask() const { return m_uMask; }
  void SetMask(uint8_t m) { m_uMask = m; }
  uint8_t GetRopeRace() const { return m_uRopeRace; }
  void SetRopeRace(uint8_t r) { m_uRopeRace = r; }
  uint32_t GetSeed() const { return m_uSeed; }
  void SetSeed(uint32_t s) { m_uSeed = s; }
  uint32_t GetThemeCounter() const { return m_uThemeCounter; }
  void SetThemeCounter(uint32_t c) { m_uThemeCounter = c; }

  // A water level as the set-up message carries it: rounded, 0 to the
  // highest level offered.
  static uint8_t WaterLevelByte(float level);
  // A member takes the host's mines, oil barrels (on a copy of the scheme)
  // and water level from its set-up message.
  static void ApplyHostCounts(const CustomLandscape::SetUp& setUp);

 private:
  // The screen's working landscape reference made current, when it exists
  // and the mode is not the practice range.
  static void MakeScreenLandRefCurrent();
  void SendSetUp();

  uint32_t m_uEnabled = 0;
  bool m_bHasCustomLandscape = false;
  bool m_bStart = false;
  bool m_bGotSetUp = false;
  bool m_bSettled = false;
  bool m_bShowScreen = false;
  bool m_bLoading = false;
  bool m_bThemeFrameDirty = false;
  uint8_t m_uWantedTheme = 0;
  uint8_t m_uAppliedTheme = 0;
  uint8_t m_uMask = 0;
  uint8_t m_uRopeRace = kNoRace;
  uint32_t m_uSeed = 0;
  uint32_t m_uThemeCounter = 0;

  static int32_t s_iSweepY;
  static bool s_bSweepStarted;
  static uint32_t s_uSweepNext;
  static int8_t s_iSweepDirection;
};
