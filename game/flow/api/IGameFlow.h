// IGameFlow: what areas below the game flow ask of it: the home-screen
// check and the pause state that the task manager's step reads, the flow's
// state and its change requests, the count of open modal screens, and the
// campaign movie to play next, the press that skipped a replay, and the
// loading icon hidden once a game is up. The areas above call its service
// (GameFlowService) directly for the same and for the game's restart, the
// modal screens they open and close, the home menu, and the loading
// screen's icon, mode and hold.
//
// Reached through g_Flow; each method says what a caller gets while the game
// flow's area is not registered. A registered flow without its root task
// (or without the loading screen, for the loading methods) answers the
// same.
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
  // GameFlow::RestartGame: the game started again from its first snapshot.
  // Unregistered: nothing.
  virtual void RestartGame() = 0;
  // A modal screen opened or closed over the game (GameFlow::AddModal and
  // RemoveModal). Unregistered: nothing counted.
  virtual void AddModalScreen() = 0;
  virtual void RemoveModalScreen() = 0;
  // The home menu opened at the start of the next logic step.
  // Unregistered: nothing.
  virtual void OpenHomeMenu() = 0;

  // ---- Loading -------------------------------------------------------------
  // The loading icon hidden once a game is up. Unregistered: nothing, none
  // is shown.
  virtual void HideLoadingIcon() = 0;
  // LoadMan::ShowIcon: the loading screen up in the mode (1 loading, 2
  // busy). Unregistered: nothing shown.
  virtual void ShowLoadingIcon(uint32_t mode) = 0;
  // Whether the loading screen is up (its mode not 0). Unregistered: false.
  virtual bool IsLoadingScreenUp() = 0;
  // The hold of the game flow's first load let go and the loading screen
  // taken down, when it is held. Unregistered: nothing.
  virtual void ReleaseLoadingHold() = 0;

 protected:
  ~IGameFlow() = default;
};

extern GameInterfaceSlot<IGameFlow> g_Flow;
