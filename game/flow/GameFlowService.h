// GameFlowService: the game flow's side of IGameFlow, the interface areas
// below the game flow reach it through. It forwards to the running game
// flow (GameFlow::c_pTheInstance) and to the pause count; without a game
// flow it answers as an unregistered interface does. The loading screen's
// icon is hidden through the running loader (LoadMan). The program's
// composition registers Instance() in g_Flow.
#pragma once

#include "flow/api/IGameFlow.h"

class GameFlowService final : public IGameFlow {
 public:
  // The program's one service.
  static GameFlowService& Instance();

  void UpdateHomeScreen() override;
  bool IsPaused() override;
  bool GetState(uint32_t& state) override;
  void ChangeStateRequest(uint32_t request) override;
  bool IsModalScreenOpen() override;
  void SetPendingMovie(uint32_t movie) override;
  void SetReplaySkip() override;
  // LoadMan::HideIcon(0): the loading wipe opens on the game (held loads
  // keep it, as the loading screen's hold flag says).
  void HideLoadingIcon() override;
};
