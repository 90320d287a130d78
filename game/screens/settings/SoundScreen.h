// SoundScreen: the audio settings. Two volume cells set the music and the
// effects volume of the current profile in five levels each; every step is
// heard at once, Accept stores the levels in the profile and saves it, and
// leaving with unsaved levels asks whether to drop them (and then brings
// back the volumes heard before).
#pragma once

#include <cstdint>

#include "widgets/basescreens/RuvaBaseScreen.h"

ZYM_DECLARE_CLASS(SoundScreen);

class SoundScreen : public RuvaBaseScreen {
  ZYM_CLASS_EX(SoundScreen, XEntityClass);

 public:
  // The accept cell's identifier in the grid.
  static constexpr uint32_t kAcceptId = 2;
  // The discard question.
  static constexpr const char* kDiscardAlert = "ss";

  SoundScreen();
  ~SoundScreen() override;

  // Pushes the descriptor "SoundScreen".
  static void ScreenStackPush();
  // The level (0 to 4) of a profile volume (0 to 1): four times it,
  // truncated, and 0 when that is not positive.
  static uint32_t LevelOf(float volume);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  // A volume cell moved: the volumes are heard at once and Accept follows
  // whether a level differs from where it started.
  void Adjust();
  // Accept: stores the levels and saves the profile, or pops when nothing
  // changed.
  void Confirm();
  // Back and Circle: pops, or asks first when a level changed.
  void Discard();

  uint32_t GetMusicLevel() const { return m_uMusic; }
  uint32_t GetEffectsLevel() const { return m_uEffects; }
  bool IsChanged() const { return m_bChanged; }
  bool IsAlertPending() const { return m_iAlertPending == -1; }

 private:
  uint32_t m_uMusic = 0;
  uint32_t m_uEffects = 0;
  int32_t m_iPushToTalk = 1;
  uint32_t m_uInitialMusic = 0;
  uint32_t m_uInitialEffects = 0;
  bool m_bChanged = false;
  int32_t m_iAlertPending = 0;
};
