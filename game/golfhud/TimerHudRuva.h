// TimerHudRuva: the golf HUD's clock bar at the top centre of the screen (HUD
// slot 0): a clock picture and a time in minutes, seconds and hundredths.
// Chip-in games show the turn logic's round time, keepie-uppies the
// current team's time, every other golf game the turn's countdown. A pulse
// also bursts the score particles and plays the timer's sound. The time
// format is shared with the tallies as MyMilliSecToString. The timer hears
// the play's chip-in time (PlayEvents) while it exists and pulses.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "base/PlayEventListener.h"
#include "golfhud/BaseRuvaHudElement.h"

class BaseParticleEffect;

// The milliseconds as "mm:ss.hh", rounded to the nearest hundredth. A
// negative time (the last second of a countdown) reads "00:00.00".
void MyMilliSecToString(float milliseconds, XString& out);

class TimerHudRuva : public BaseRuvaHudElement, public PlayEventListener {
 public:
  static constexpr uint8_t kTextScene = 21;
  static constexpr uint8_t kClockScene = 18;
  static constexpr uint8_t kEffectScene = 20;
  // The pulse's sound: the RuvaGame bank's entry.
  static constexpr uint32_t kPulseSound = 160;
  // The bar's centre: x, and the distance below the safe area's top.
  static constexpr float kAnchorX = 244.0f;
  static constexpr float kAnchorBelowTop = 13.0f;

  TimerHudRuva();
  ~TimerHudRuva() override;

  // The base's step, then the time of the game type into the text; nothing
  // while hidden.
  void LogicUpdate() override;
  // The panel, the time text, the clock picture and the pulse effect.
  void Initialize() override;
  // Releases the text and the effect (its emitters destroyed), then the
  // base's.
  void CleanUp() override;
  void SetupSprites() override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  void OnTransitionComplete() override;
  void OnTransitionBegin() override;
  // The particle burst at the bar and the sound, then the base's pulse.
  void DoPulseEffect() override;
  // Chip-in time was added: the timer pulses.
  void OnChipInTimeAdded() override { DoPulseEffect(); }

  // The milliseconds the bar shows for the running game's type.
  static float GetShownTime();

  IXResourceInstance* GetTimeText() const { return m_pTimeText.Get(); }
  IXResourceInstance* GetClock() const { return m_pClock.Get(); }
  BaseParticleEffect* GetEffect() const { return m_pEffect.Get(); }

 private:
  ZymPtr<IXResourceInstance> m_pTimeText;
  ZymPtr<IXResourceInstance> m_pClock;
  ZymPtr<BaseParticleEffect> m_pEffect;
};
