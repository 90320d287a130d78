// AITurnNeighboursService: the turn logic's neighbours with the computer
// player's part: a computer creature's turn started and ended through the
// computer player's manager, and the golfer's walk to its ball tried on
// the phantom creature. Everything else is the front-end widgets', the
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
};
