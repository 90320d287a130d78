// WiFiError: watches the network layer while it is in use and, when the
// connection is lost or a networked game cannot go on, tears the layer
// down, shows one error alert ("wfe"), takes the player out of a networked
// game back to the front end and cleans the screen stack: every screen
// down to the lowest one that asked to go with an error is popped and the
// screen below is rebuilt. One global step machine, run every frame.
#pragma once

#include <cstdint>

class WiFiError {
 public:
  // Set while the game search results screen exists: an error that ends
  // in infrastructure mode then leaves the screen stack to that screen.
  static bool g_hold_for_find_games;
  static void SetHoldForFindGames(bool bHold) { g_hold_for_find_games = bHold; }

  // The text keys of the errors.
  static constexpr const char* kError_NotAvailable = "FEText.Lobby.NotAvailable";
  static constexpr const char* kError_Sleep = "Net.Err.Sleep";
  static constexpr const char* kError_LanSwitch = "Net.Err.LanSwitch";
  // The identifier of the error alert.
  static constexpr const char* kAlert = "wfe";

  // Once per frame: watches the network switch while connected, then runs
  // the current step.
  static void Update();
  // Starts the error sequence with the text key; while one runs the new
  // error is dropped (the first one is shown).
  static void SetError(const char* pKey);
  // An error sequence runs.
  static bool IsBusy();
  // The connection to the online service was lost under the network layer
  // in infrastructure mode: the layer is shut down and the error "the
  // connection to the network was lost" starts, as when the layer's gamer
  // dies. The watch looks every frame; the match, the lobby and the set-up
  // look first in their own steps, so that this error, not the lobby's or
  // the match's "no longer available", is the one shown. True while an
  // error sequence runs.
  static bool CheckHub();
  // A screen that must go when an error ends raises the count when it is
  // pushed (true) and lowers it when its stack entry goes (false).
  static void Enpopificate(bool bOn);

  // The pending error's key ("" when none) and the count, for the screens
  // and the tests.
  static const char* GetError();
  static int32_t GetPopification();
  // Back to the idle watch with nothing pending (the program's start and
  // the tests).
  static void Reset();

 private:
  static void Update_Idle();
  static void Update_Infra_1();
  static void Update_Infra_2();
  static void Update_Infra_3();
  static void Update_Adhoc_1();
  static void Update_Error_1();
  static void Update_Error_2();
  static void Update_Error_3();

  // Whether the machine's network switch is on.
  static bool IsLanSwitchOn();
  // Whether a game slot is played from the network.
  static bool IsNetworkSlotPlayed();
  // The game flow's state, or 0 without a flow.
  static uint32_t GetFlowState();
};
