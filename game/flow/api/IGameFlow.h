// IGameFlow: what areas below the game flow ask of it: the home-screen
// check and the pause state that the task manager's step reads, the flow's
// state and its change requests, the count of open modal screens, and the
// campaign movie to play next, the press that skipped a replay, and the
// loading icon hidden once a game is up.
//
// Reached through g_Flow; each method says what a caller gets while the game
// flow's area is not registered. A registered flow without its root task
// answers the same.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IGameFlow {
 public:
  // ---- Task manager ------------------------------------------------------
  // GameFlow::UpdateHomeScreen, run at the start of every logic step.
  // Unregistered: nothing.
  virtual void UpdateHomeScreen() = 0;
  // Whether the game is paused (PauseUtil). Unregistered: never.
  virtual bool IsPaused() = 0;

  // ---- State -------------------------------------------------------------
  // The flow's state; false when there is no game flow. Unregistered: false.
  virtual bool GetState(uint32_t& state) = 0;
  // GameFlow::ChangeStateRequest. Unregistered: the request is lost.
  virtual void ChangeStateRequest(uint32_t request) = 0;
  // Whether the flow counts an open modal screen. Unregistered: none is open.
  virtual bool IsModalScreenOpen() = 0;
  // The campaign movie the flow plays next. Unregistered: not handed on.
  virtual void SetPendingMovie(uint32_t movie) = 0;
  // A skip button ended a replay: the same press must not open the pause
  // menu (the flow's replay-skip flag). Unregistered: nothing.
  virtual void SetReplaySkip() = 0;

  // ---- Loading -------------------------------------------------------------
  // The loading icon hidden once a game is up. Unregistered: nothing, none
  // is shown.
  virtual void HideLoadingIcon() = 0;

 protected:
  ~IGameFlow() = default;
};

extern GameInterfaceSlot<IGameFlow> g_Flow;
