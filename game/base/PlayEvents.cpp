/*
 * Passes each play event on to the registered listeners, synchronously and in the order they
 * joined. Every public event method wraps its arguments in a lambda and hands it to Raise, which
 * copies the listener table and calls the lambda for each entry still listening. The table, its
 * count and the mask of events already logged as unheard are file-wide state with no locking, so
 * calls must not overlap across threads.
 */
#include "base/PlayEvents.h"

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {

// The events' kinds, for the one log line of an event nobody hears.
enum Kind : uint32_t {
  // The value indexes kKindNames and is also a bit number in s_uUnheardNoted, so new kinds must be
  // added to both lists at the same place, and 32 is the limit.
  kTurnBegan,
  kPowerLevel,
  kStrokeCharging,
  kClubChanged,
  kUtilityChanged,
  kChipInTimeAdded,
  kBallPanel,
  kDamage,
  kPlobRenamed,
  kCommentary,
  kCommentaryNumber,
  kNumKinds
};

constexpr const char* kKindNames[kNumKinds] = {
    "TurnBegan", "PowerLevel", "StrokeCharging", "ClubChanged", "UtilityChanged",   "ChipInTimeAdded",
    "BallPanel", "Damage",     "PlobRenamed",    "Commentary",  "CommentaryNumber",
};

// Entries below s_uNumListeners are in use without gaps; the rest are null.
PlayEventListener* s_pListeners[PlayEvents::kMaxListeners] = {};
uint32_t s_uNumListeners = 0;
uint32_t s_uUnheardNoted = 0;

// Calls `hear` on every listener listening when the raise began and still
// listening when its turn comes.
template <class Hear>
void Raise(Kind kind, Hear hear) {
  if (s_uNumListeners == 0) {
    // One bit per kind, never cleared: kClubChanged is 3, so its mask is 8, and a second unheard
    // club change logs nothing.
    if ((s_uUnheardNoted & (1u << kind)) == 0) {
      s_uUnheardNoted |= 1u << kind;
      g_PlobsVAZ_LogContext.Detail().PrintF("PlayEvents: %s raised with nothing listening\n", kKindNames[kind]);
    }
    return;
  }
  // A handler may call Unlisten, which shifts the table. With A, B, C listening, if A removes
  // itself, B moves to index 0 and a walk of the live table would go on to C, skipping B. The copy
  // also leaves anyone who joins during the raise to wait for the next one.
  PlayEventListener* pAtStart[PlayEvents::kMaxListeners];
  const uint32_t n = s_uNumListeners;
  for (uint32_t i = 0; i < n; ++i) pAtStart[i] = s_pListeners[i];
  // The check compares addresses only and never dereferences the pointer, so a listener destroyed
  // by an earlier handler is skipped, provided it was unlistened first.
  for (uint32_t i = 0; i < n; ++i)
    if (PlayEvents::IsListening(pAtStart[i])) hear(*pAtStart[i]);
}

}  // namespace

bool PlayEvents::Listen(PlayEventListener* pListener) {
  // When the table is full, the message says so even if the listener is already in it, as that
  // test comes first.
  if (!pListener || IsListening(pListener) || s_uNumListeners >= kMaxListeners) {
    g_PlobsVAZ_LogContext.Error().PrintF("PlayEvents: listener refused (%s)\n", !pListener ? "null"
                                                                                : s_uNumListeners >= kMaxListeners
                                                                                    ? "table full"
                                                                                    : "already listening");
    return false;
  }
  s_pListeners[s_uNumListeners++] = pListener;
  return true;
}

void PlayEvents::Unlisten(PlayEventListener* pListener) {
  for (uint32_t i = 0; i < s_uNumListeners; ++i) {
    if (s_pListeners[i] != pListener) continue;
    // Closes the gap by shifting, not by moving the last entry into it, because the calling order
    // must survive a removal.
    for (uint32_t j = i + 1; j < s_uNumListeners; ++j) s_pListeners[j - 1] = s_pListeners[j];
    s_pListeners[--s_uNumListeners] = nullptr;
    return;
  }
}

bool PlayEvents::IsListening(const PlayEventListener* pListener) {
  for (uint32_t i = 0; i < s_uNumListeners; ++i)
    if (s_pListeners[i] == pListener) return true;
  return false;
}

uint32_t PlayEvents::GetNumListeners() { return s_uNumListeners; }

void PlayEvents::TurnBegan() {
  Raise(kTurnBegan, [](PlayEventListener& l) { l.OnTurnBegan(); });
}

void PlayEvents::PowerLevel(float level) {
  // Capturing by reference is enough here and below, since Raise finishes every call before it
  // returns and keeps nothing.
  Raise(kPowerLevel, [&](PlayEventListener& l) { l.OnPowerLevel(level); });
}

void PlayEvents::StrokeCharging(bool bCharging) {
  Raise(kStrokeCharging, [&](PlayEventListener& l) { l.OnStrokeCharging(bCharging); });
}

void PlayEvents::ClubChanged(uint32_t club) {
  Raise(kClubChanged, [&](PlayEventListener& l) { l.OnClubChanged(club); });
}

void PlayEvents::UtilityChanged() {
  Raise(kUtilityChanged, [](PlayEventListener& l) { l.OnUtilityChanged(); });
}

void PlayEvents::ChipInTimeAdded() {
  Raise(kChipInTimeAdded, [](PlayEventListener& l) { l.OnChipInTimeAdded(); });
}

void PlayEvents::BallPanel(PlayEventListener::BallPanel what) {
  Raise(kBallPanel, [&](PlayEventListener& l) { l.OnBallPanel(what); });
}

void PlayEvents::Damage(const XVector3& position, int32_t amount, bool bOption1, bool bOption2) {
  Raise(kDamage, [&](PlayEventListener& l) { l.OnDamage(position, amount, bOption1, bOption2); });
}

void PlayEvents::PlobRenamed(uint32_t index) {
  Raise(kPlobRenamed, [&](PlayEventListener& l) { l.OnPlobRenamed(index); });
}

void PlayEvents::Commentary(const XString& text, bool bFlush, bool bInstant) {
  // Listeners get a reference to the caller's text, so one that queues the line must keep its own
  // copy.
  Raise(kCommentary, [&](PlayEventListener& l) { l.OnCommentary(text, bFlush, bInstant); });
}

void PlayEvents::CommentaryNumber(uint32_t number) {
  Raise(kCommentaryNumber, [&](PlayEventListener& l) { l.OnCommentaryNumber(number); });
}
