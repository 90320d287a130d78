// FadeMan: the screen-fade service, created once by the start-up service
// and alive until shut-down. The replay sequence asks it (through the game
// flow) to fade the screen out (kind 1) before the replay snapshot and when
// the replay ends, and in (kind 2) when the replay starts playing and after
// the game state is restored, always over kDefaultFadeTime seconds.
//
// On this platform nothing draws a fade and no caller waits for one: the
// screen never changes. The service still keeps the last fade asked for and
// answers how far it has come at a given time (0 clear to 1 covered), so a
// drawing can follow it without the callers changing. It is presentation
// only: the game logic never reads it and it takes no part in snapshots.
#pragma once

#include <cstdint>

#include "XApp/Service.h"

ZYM_DECLARE_CLASS(FadeMan);

class FadeMan : public Service {
  ZYM_CLASS_EX(FadeMan, XServiceClass);

 public:
  // The fade kinds callers pass.
  enum eFadeKind : uint32_t { kFade_None = 0, kFade_Out = 1, kFade_In = 2 };
  // Where a fade stands at a given time.
  enum eFadeState : uint32_t { kState_Clear = 0, kState_FadingOut = 1, kState_Covered = 2, kState_FadingIn = 3 };
  // Seconds of every fade the game asks for.
  static constexpr float kDefaultFadeTime = 0.5f;
  // The longest fade kept, in ms; longer requests are cut to it.
  static constexpr uint32_t kMaxFadeTime = 60000;

  static FadeMan* c_pTheInstance;

  FadeMan();
  ~FadeMan() override;

  // Starts a fade of the kind over the seconds from the engine's current
  // game time. A kind other than 1 or 2 is refused with a log line and
  // leaves the fade as it was; a duration that is not a positive number
  // gives an immediate fade. The two flags have no use on this platform.
  void StartFade(uint32_t kind, float seconds, bool bFlag1, bool bFlag2);
  // Starts the fade from the given time (StartFade's clock made explicit).
  void StartFadeAt(uint32_t kind, float seconds, uint32_t time);

  // The share of the screen's fade at the time: 0 clear, 1 covered. Before
  // any fade the screen is clear; a fade-out ends covered and stays so
  // until a fade-in clears it.
  float GetCover(uint32_t time) const;
  eFadeState GetState(uint32_t time) const;
  uint32_t GetKind() const { return m_uKind; }
  uint32_t GetDuration() const { return m_uDuration; }

  // Does nothing; 16 ms to the next call.
  int32_t LogicUpdate(uint32_t time) override;

 private:
  uint32_t m_uKind = kFade_None;
  uint32_t m_uStart = 0;
  uint32_t m_uDuration = 0;
};
