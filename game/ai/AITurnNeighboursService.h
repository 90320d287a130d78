// AITurnNeighboursService: the turn logic's neighbours with the computer
// player's part: a computer creature's turn started and ended through the
// computer player's manager, the golfer's walk to its ball tried on the
// phantom creature, and the running lesson (BaseTutorial, Tutorial3). Everything else is the front-end widgets', the
// battle weapons', the course's, the intro camera's and the HUD's answer,
// from whose service it derives. The program's composition registers
// Instance() in g_TurnNeighbours.
#pragma once

#include "widgets/WidgetsTurnNeighboursService.h"

class AITurnNeighboursService : public WidgetsTurnNeighboursService {
 public:
  static AITurnNeighboursService& Instance();

  // AIMan::StartTurn, when the computer player exists. A golf game has no
  // plan to start: the manager ends such a turn at its next update.
  void StartComputerPlayer(Plob* pPlob) override;
  // AIMan::EndTurn, when the computer player exists.
  void EndComputerPlayerTurn(Plob* pPlob) override;

  // NodeMan::CanPlobReachBall: whether the golfer can walk to its ball.
  bool CanPlobReachBall(Plob* pPlob) override;

  // The running lesson: its wind, its input (before the practice range's),
  // the third lesson's pages, the credits and the unlock of the next.
  bool GetTutorialWind(float& wind) override;
  void ForwardInputToTutorials(uint32_t time, uint32_t mask, uint32_t player) override;
  bool IsTutorialWaiting() override;
  bool GetTutorialCredits(uint32_t& credits) override;
  bool IsTutorial3Running() override;
  void UnlockNextTutorial() override;
};
