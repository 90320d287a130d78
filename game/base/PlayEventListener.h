// PlayEventListener: what a listener to the play's events hears (see
// PlayEvents). Each event has an empty default, so a listener overrides only
// those it shows: the HUD manager a new turn, the ball-control pad, the
// ball panel, damage numbers, name tags and commentary; the golf HUD's power
// bar, bag and timer their own.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"

class PlayEventListener {
 public:
  // What the ball panel shows.
  enum BallPanel : uint32_t {
    kBallPanel_LayOfLand = 1,
    kBallPanel_Watch = 2,
    kBallPanel_InteractiveObject = 3,
  };

  // A turn began: its creature is the current one.
  virtual void OnTurnBegan() {}
  // The power meter of the stroke (or of an interactive object powering up)
  // stands at a level from 0 to 1; 0 when nothing charges.
  virtual void OnPowerLevel(float) {}
  // The current creature began to charge its stroke (true) or released it.
  virtual void OnStrokeCharging(bool) {}
  // The club in hand changed.
  virtual void OnClubChanged(uint32_t) {}
  // The current creature's golf utility changed.
  virtual void OnUtilityChanged() {}
  // Chip-in time was added to the turn's timer.
  virtual void OnChipInTimeAdded() {}
  // Something for the ball panel: the lay of the land where the ball lies,
  // a golf utility's watch, an interactive object taken.
  virtual void OnBallPanel(BallPanel) {}
  // A creature took damage at a point: the amount and the two display
  // options of its number.
  virtual void OnDamage(const XVector3&, int32_t, bool, bool) {}
  // The creature at an index has a new name.
  virtual void OnPlobRenamed(uint32_t) {}
  // A commentary line: bFlush drops the lines still queued, bInstant shows
  // it at once instead of sliding it in.
  virtual void OnCommentary(const XString&, bool, bool) {}
  // A commentary line by its number.
  virtual void OnCommentaryNumber(uint32_t) {}

 protected:
  ~PlayEventListener() = default;
};
