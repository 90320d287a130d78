// ReplayHudRuva: the golf HUD's replay button in the lower right corner, left
// of the ball control card (HUD slot 18). It follows the turn logic's
// replay request, which the player toggles with a pad button or by clicking
// the button: it pulses whenever the request changes, and its icon throbs
// while a replay is requested.
#pragma once

#include <cstdint>

#include "golfhud/BaseRuvaHudElement.h"

class ReplayHudRuva : public BaseRuvaHudElement {
 public:
  static constexpr uint32_t kIconSprite = 9;
  static constexpr uint8_t kIconFrame = 20;
  // The icon's size at rest, and how far it throbs either way.
  static constexpr float kIconSize = 8.0f;
  static constexpr float kThrob = 0.5f;
  // Radians of the throb per millisecond of the game clock.
  static constexpr float kThrobRate = 0.02f;
  static constexpr uint32_t kAppearDelay = 12;

  ReplayHudRuva();
  ~ReplayHudRuva() override;

  // The base's step, the turn logic's request followed, the throb.
  void LogicUpdate() override;
  // The base's; no request shown.
  void Initialize() override;
  void SetupSprites() override;
  void OnTransitionBegin() override;

  // Shows the request with a pulse; the icon back to rest when cleared.
  void SetReplayRequested(bool bRequested);
  bool IsReplayRequested() const { return m_bRequested; }
  // The icon's size for the game clock while a replay is requested.
  static float GetThrobSize(uint32_t clock);

 private:
  bool m_bRequested = false;
};
