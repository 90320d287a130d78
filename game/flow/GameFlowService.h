// GameFlowService: the game flow's side of IGameFlow, the interface areas
// below the game flow reach it through and the areas above call directly.
// It forwards to the running game flow (GameFlow::c_pTheInstance) and to
// the pause count; without a game flow it answers as an unregistered
// interface does. The loading screen's icon, mode and hold go to the
// running loader (LoadMan), with the same answers without one. The
// program's composition registers Instance() in g_Flow.
#pragma once

#include "flow/api/IGameFlow.h"

class GameFlowService final : public IGameFlow {
 public:
  // The program's one service.
  static GameFlowService& Instance();
  // Instance() while a game flow runs, else null: the door for the areas
  // above that do nothing without one.
  static GameFlowService* Running();

  void UpdateHomeScreen() override;
  bool IsPaused() override;
  bool GetState(uint32_t& state) override;
  void ChangeStateRequest(uint32_t request) override;
  bool IsModalScreenOpen() override;
  void SetPendingMovie(uint32_t movie) override;
  void SetReplaySkip() override;
  void RestartGame() override;
  void AddModalScreen() override;
  void RemoveModalScreen() override;
  void OpenHomeMenu() override;
  // LoadMan::HideIcon(0): the loading wipe opens on the game (held loads
  // keep it, as the loading screen's hold flag says).
  void HideLoadingIcon() override;
  void ShowLoadingIcon(uint32_t mode) override;
  bool IsLoadingScreenUp() override;
  void ReleaseLoadingHold() override;
};
