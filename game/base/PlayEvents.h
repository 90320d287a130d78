// PlayEvents: what the play tells whoever shows it, without knowing who
// that is. The creatures, the golf, the turn logic, the course objects and
// the scoring raise an event when something a player sees changes (the
// power meter's level, the club in hand, a commentary line); the HUD and its
// elements listen while they exist. A raise calls every listener at once,
// in the order they began to listen, so whatever a listener writes is
// written at the same point of the logic step as the play that raised it.
// With nothing listening (no HUD: the front end, a headless test) an event
// is dropped; the first such of each kind is logged.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XMath/XVector3.h"
#include "base/PlayEventListener.h"

class PlayEvents {
 public:
  // Listeners at once: the HUD manager and its few listening elements.
  static constexpr uint32_t kMaxListeners = 8;

  // Adds a listener, heard after those before it; false (logged) when it
  // is null, already listening, or the table is full.
  static bool Listen(PlayEventListener* pListener);
  // Removes a listener; nothing when it is not listening. Safe from inside
  // an event: a raise under way calls those listening when it began, less
  // any removed since.
  static void Unlisten(PlayEventListener* pListener);
  static bool IsListening(const PlayEventListener* pListener);
  static uint32_t GetNumListeners();

  static void TurnBegan();
  static void PowerLevel(float level);
  static void StrokeCharging(bool bCharging);
  static void ClubChanged(uint32_t club);
  static void UtilityChanged();
  static void ChipInTimeAdded();
  static void BallPanel(PlayEventListener::BallPanel what);
  static void Damage(const XVector3& position, int32_t amount, bool bOption1, bool bOption2);
  static void PlobRenamed(uint32_t index);
  static void Commentary(const XString& text, bool bFlush = false, bool bInstant = false);
  static void CommentaryNumber(uint32_t number);
};
