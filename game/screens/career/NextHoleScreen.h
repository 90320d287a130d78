// NextHoleScreen: the invisible screen that starts the next golf game
// between two holes. The return from a game pushes it above the golf foyer
// when the scorecard's choice continues play (the next hole, a challenge
// offered after a career hole, the career hole after that challenge, a
// restart of a hot-seat match or a replay of the hole); it is built at once,
// writes the next game into the common game data and asks the game flow to
// load it. It shows nothing and takes no input.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(NextHoleScreen);

class NextHoleScreen : public BaseScreen {
  ZYM_CLASS_EX(NextHoleScreen, XEntityClass);

 public:
  static constexpr uint32_t kNoChallenge = 0xFFFFFFFFu;
  // Score card of a hot-seat match.
  static constexpr uint32_t kHotSeatScoreCard = 11;

  // Set by the return from a game just before the push; cleared by the start
  // that uses them.
  static uint8_t ms_bRestartStandardMatch;
  static uint8_t ms_bReplayCareerHole;

  // Pushes the "NextHoleScreen" descriptor with the challenge (-1 none) and
  // the after-challenge flag and builds the screen at once.
  static void ScreenStackPush(int32_t challenge, bool bAfterChallenge);

  int32_t LogicUpdate(uint32_t time) override;
  // The screen base's set-up, no button hints, then StartNextHole.
  void Initialize() override;

  // Sets up the next game and makes request 2.
  void StartNextHole();

  void SetArguments(uint32_t challenge, bool bAfterChallenge) {
    m_uChallenge = challenge;
    m_bAfterChallenge = bAfterChallenge ? 1 : 0;
  }
  uint32_t GetChallenge() const { return m_uChallenge; }
  bool IsAfterChallenge() const { return m_bAfterChallenge != 0; }

 private:
  uint32_t m_uChallenge = kNoChallenge;
  uint8_t m_bAfterChallenge = 0;
};
