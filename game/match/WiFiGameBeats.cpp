// Following a peer's progress beats: what a beat may show and how often it
// may count.
#include "match/WiFiGame.h"

namespace WiFiGame {

uint32_t BeatTrack::MostSteps(uint32_t elapsedMs) { return (uint32_t)(((uint64_t)elapsedMs + kSlackMs) / 4); }

BeatTrack::eVerdict BeatTrack::Take(const ILobbyService::Beat& beat, bool bHeading, uint32_t now) {
  if (beat.m_steps == 0) return kVerdict_None;
  if (m_steps == 0) {
    m_steps = beat.m_steps;
    m_at = now;
    return kVerdict_Base;
  }
  // One look a second at most: a beat that comes more often counts no
  // more often.
  if (now - m_at < kEvery) return kVerdict_None;
  // Counted on unsigned 32 bits: a count that went back moved "far".
  const uint32_t moved = beat.m_steps - m_steps;
  if (moved == 0) return kVerdict_Still;
  const uint32_t elapsed = now - m_at;
  m_steps = beat.m_steps;
  m_at = now;
  if (moved > MostSteps(elapsed)) return kVerdict_TooFar;
  return bHeading ? kVerdict_Moved : kVerdict_Elsewhere;
}

}  // namespace WiFiGame
