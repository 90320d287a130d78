// A peer's progress beats as the match follows them: which patterns of
// counts count as progress and how often (honest ones at full, caught-up
// and slow speed; hostile ones that stand, jump, go back, wrap wild or
// come in floods), and which match states head for what a wait awaits.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "match/WiFiGameMachine.h"

namespace {

using WiFiGame::BeatTrack;

ILobbyService::Beat Beat(uint32_t steps) {
  ILobbyService::Beat b;
  b.m_steps = steps;
  return b;
}

// The beats of a pattern as the machine looks at them: every update of
// 16 ms for `seconds`, the peer's latest count at that time given by the
// pattern; the verdicts tallied.
struct Tally {
  uint32_t m_moved = 0;
  uint32_t m_tooFar = 0;
  uint32_t m_still = 0;
  uint32_t m_elsewhere = 0;
  uint32_t m_base = 0;
  // The longest time between two counted moves (ms).
  uint32_t m_longestGap = 0;
};

template <typename Pattern>
Tally Follow(Pattern pattern, uint32_t seconds, bool bHeading = true) {
  BeatTrack track;
  Tally t;
  uint32_t lastMoved = 0;
  for (uint32_t now = 16; now <= seconds * 1000; now += 16) {
    switch (track.Take(Beat(pattern(now)), bHeading, now)) {
      case BeatTrack::kVerdict_Moved:
        if (lastMoved) t.m_longestGap = std::max(t.m_longestGap, now - lastMoved);
        lastMoved = now;
        ++t.m_moved;
        break;
      case BeatTrack::kVerdict_TooFar:
        ++t.m_tooFar;
        break;
      case BeatTrack::kVerdict_Still:
        ++t.m_still;
        break;
      case BeatTrack::kVerdict_Elsewhere:
        ++t.m_elsewhere;
        break;
      case BeatTrack::kVerdict_Base:
        ++t.m_base;
        break;
      case BeatTrack::kVerdict_None:
        break;
    }
  }
  return t;
}

// The count an honest sender tells: a beat a second, carrying its steps
// run so far at `rate` steps a second (its clock started with it).
auto Honest(double rate, uint32_t from = 1) {
  return [rate, from](uint32_t now) { return from + (uint32_t)((double)(now / 1000 * 1000) * rate / 1000.0); };
}

}  // namespace

// Honest patterns count once a second, however the sender's game runs: at
// full speed, three times that while it catches up, at a quarter (a busy
// machine), and through the wrap of its count. A peer that pauses 4 s in
// every 5.5 s counts whenever it runs, so that no gap reaches the time-out.
TEST(WiFiGameBeats, HonestProgressCountsOnceASecond) {
  struct Case {
    const char* m_pName;
    std::function<uint32_t(uint32_t)> m_pattern;
    uint32_t m_minMoved;
  };
  const Case cases[] = {
      {"full speed", Honest(62.5), 58},
      {"catching up at three times", Honest(187.5), 58},
      {"a quarter of the speed", Honest(15.6), 58},
      {"across the wrap of the count", Honest(62.5, 0xFFFFFF00u), 58},
      {"paused 4 s in every 5.5 s",
       [](uint32_t now) {
         // Runs 1.5 s, then stands 4 s; its beats stand with it.
         const uint32_t cycles = now / 5500, in = now % 5500;
         return 1 + cycles * 94 + (in < 1500 ? in / 16 : 94);
       },
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const Tally t = Follow(c.m_pattern, 60);
    EXPECT_EQ(1u, t.m_base);
    EXPECT_EQ(0u, t.m_tooFar);
    EXPECT_GE(t.m_moved, c.m_minMoved);
    // Never more than once a second.
    EXPECT_LE(t.m_moved, 60u);
    EXPECT_LT(t.m_longestGap, WiFiGame::Stall::kGiveUpAfter);
  }
}

// Hostile patterns: a count that stands, is 0, jumps, goes back, reads
// "negative" or huge, alternates between wild values, or floods (a new
// count every update, far more than a game steps) never counts; one that
// rises as a game would counts once a second and no more, however often
// it changes; and any of them counts not at all while the sender's match
// does not head for what is awaited.
TEST(WiFiGameBeats, HostilePatternsCountNeverOrOnceASecond) {
  struct Case {
    const char* m_pName;
    std::function<uint32_t(uint32_t)> m_pattern;
    bool m_bCounts;  // counts once a second, as an honest one would
  };
  const Case cases[] = {
      {"standing", [](uint32_t) { return 5000u; }, false},
      {"zero", [](uint32_t) { return 0u; }, false},
      {"jumping a million a second", [](uint32_t now) { return 1 + now / 1000 * 1000000u; }, false},
      {"going back", [](uint32_t now) { return 100000000u - now / 1000 * 50; }, false},
      {"\"negative\" and huge in turn",
       [](uint32_t now) { return (now / 1000) % 2 ? 0x80000000u + now : 0xFFFFFFF0u - now; }, false},
      {"wild values", [](uint32_t now) { return (now / 1000 + 1) * 2654435761u; }, false},
      {"a flood, 32 steps an update", [](uint32_t now) { return 1 + now * 2; }, false},
      {"a flood, a step an update", [](uint32_t now) { return 1 + now / 16; }, true},
      {"rising a step a second", [](uint32_t now) { return 1 + now / 1000; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    const Tally t = Follow(c.m_pattern, 60);
    if (c.m_bCounts) {
      EXPECT_GE(t.m_moved, 58u);
      EXPECT_LE(t.m_moved, 60u);
    } else {
      EXPECT_EQ(0u, t.m_moved);
    }
    // The same beats from a match that does not head for the wait.
    EXPECT_EQ(0u, Follow(c.m_pattern, 60, false).m_moved);
  }
}

// The bound on how far a count may move grows with the time since the last
// one looked at: a count that stood for a while (its sender paused) may
// then move as far as a game could have stepped meanwhile, and no further.
TEST(WiFiGameBeats, HowFarACountMayMoveGrowsWithTheTime) {
  EXPECT_EQ((1000u + BeatTrack::kSlackMs) / 4, BeatTrack::MostSteps(1000));
  // Three times the normal speed for the time, at least.
  for (uint32_t ms : {1000u, 5000u, 30000u, 600000u}) EXPECT_GE(BeatTrack::MostSteps(ms), ms * 3 / 16) << ms;
  BeatTrack track;
  EXPECT_EQ(BeatTrack::kVerdict_Base, track.Take(Beat(100), true, 1000));
  // Looked at again within the second: not yet.
  EXPECT_EQ(BeatTrack::kVerdict_None, track.Take(Beat(150), true, 1999));
  // Standing 10 s, then as far as 10 s allow.
  EXPECT_EQ(BeatTrack::kVerdict_Still, track.Take(Beat(100), true, 6000));
  EXPECT_EQ(BeatTrack::kVerdict_Moved, track.Take(Beat(100 + BeatTrack::MostSteps(10000)), true, 11000));
  // One step further than allowed: the new base, not counted; the next
  // honest move from there counts.
  const uint32_t base = 100 + BeatTrack::MostSteps(10000);
  EXPECT_EQ(BeatTrack::kVerdict_TooFar, track.Take(Beat(base + BeatTrack::MostSteps(1000) + 1), true, 12000));
  EXPECT_EQ(BeatTrack::kVerdict_Moved, track.Take(Beat(base + BeatTrack::MostSteps(1000) + 63), true, 13000));
  // No beat at all: nothing, and the base stays.
  EXPECT_EQ(BeatTrack::kVerdict_None, track.Take(Beat(0), true, 20000));
  EXPECT_EQ(base + BeatTrack::MostSteps(1000) + 63, track.m_steps);
}

// What each wait awaits of a peer, by the state and checks its beat shows:
// a hand-out's data until the peer has passed the state that sends it; a
// check's summary from a peer that has judged as many checks (or fewer)
// and has not sent it; nothing from states of no match, or in states that
// wait for no peer.
TEST(WiFiGameBeats, APeerHeadsForTheWaitUntilItHasSentWhatIsAwaited) {
  using namespace WiFiGame;
  auto beat = [](uint32_t state, uint32_t checks) {
    ILobbyService::Beat b;
    b.m_state = (uint8_t)state;
    b.m_checks = checks;
    b.m_steps = 1;
    return b;
  };
  struct Case {
    const char* m_pName;
    eState m_waiting;
    uint32_t m_checks;
    uint32_t m_peerState;
    uint32_t m_peerChecks;
    bool m_bHeads;
  };
  const Case cases[] = {
      {"game data: the host still sends it", kState_Recv_Gdata, 0, kState_Send_Gdata, 0, true},
      {"game data: the host has sent it", kState_Recv_Gdata, 0, kState_Null_Gdata, 0, false},
      {"team: the peer still reads the game data", kState_Recv_Pdata, 0, kState_Recv_Gdata, 0, true},
      {"team: the peer sends it", kState_Recv_Pdata, 0, kState_Send_Pdata, 0, true},
      {"team: the peer has sent it", kState_Recv_Pdata, 0, kState_Recv_Pdata, 0, false},
      {"team: a peer in its game", kState_Recv_Pdata, 0, kState_Exec_Lturn, 0, false},
      {"landscape: the host sends it", kState_Recv_Xdata, 0, kState_Send_Xdata, 0, true},
      {"landscape: the host is loading its game", kState_Recv_Xdata, 0, kState_Init_Round, 0, false},
      {"wagers: the peer posts its own", kState_Recv_Ag_Stats1, 0, kState_Send_Ag_Stats1, 0, true},
      {"wagers: the peer has sent them", kState_Recv_Ag_Stats1, 0, kState_Recv_Ag_Stats1, 0, false},
      {"first check: the peer loads its hole", kState_Wait_Snaps, 0, kState_Wait_Round, 0, true},
      {"first check: the peer still takes the landscape", kState_Wait_Snaps, 0, kState_Recv_Xdata, 0, true},
      {"first check: the peer plays its introduction", kState_Done_Round, 0, kState_Done_Round, 0, true},
      {"a check: the peer replays the turn", kState_Wait_Snaps, 3, kState_Exec_Tturn, 3, true},
      {"a check: the peer takes its snapshot", kState_Wait_Snaps, 3, kState_Kick_Snaps, 3, true},
      {"a check: the peer has sent its summary", kState_Wait_Snaps, 3, kState_Wait_Snaps, 3, false},
      {"a check: the peer is a check ahead", kState_Wait_Snaps, 3, kState_Exec_Tturn, 4, false},
      {"a check: the peer is a check behind", kState_Wait_Snaps, 3, kState_Wait_Snaps, 2, true},
      {"a check: the peer has left the rounds", kState_Wait_Snaps, 3, kState_Init_Gs_Stats2, 3, false},
      {"the lead's turn: the lead plays it", kState_Exec_Tturn, 2, kState_Exec_Lturn, 2, true},
      {"a state of no match", kState_Wait_Snaps, 3, kState_Count, 3, false},
      {"a byte past every state", kState_Recv_Pdata, 0, 255, 0, false},
      {"the statistics wait for no peer", kState_Init_Gs_Stats2, 3, kState_Exec_Tturn, 3, false},
      {"nor does the end", kState_Wait_Reset, 3, kState_Exec_Tturn, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m_pName);
    EXPECT_EQ(c.m_bHeads, HeadsFor(c.m_waiting, c.m_checks, beat(c.m_peerState, c.m_peerChecks)));
  }
}
