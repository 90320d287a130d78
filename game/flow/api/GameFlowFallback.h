// What callers of IGameFlow get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "flow/api/IGameFlow.h"

class GameFlowFallback : public IGameFlow {
 public:
  void UpdateHomeScreen() override;
  bool IsPaused() override;
  void HideLoadingIcon() override;
  bool GetState(uint32_t& state) override;
  void ChangeStateRequest(uint32_t request) override;
  bool IsModalScreenOpen() override;
  void SetPendingMovie(uint32_t movie) override;
  void SetReplaySkip() override;
  void RestartGame() override;
  void AddModalScreen() override;
  void RemoveModalScreen() override;
  void OpenHomeMenu() override;
  void ShowLoadingIcon(uint32_t mode) override;
  bool IsLoadingScreenUp() override;
  void ReleaseLoadingHold() override;

  virtual ~GameFlowFallback() = default;
};
