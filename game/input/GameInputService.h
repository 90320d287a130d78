// GameInputService: the input area's side of IInputService, registered by the
// program's composition. It steps the keyboard utility, binds the common game
// data's slots to the player manager's virtual players and hands the
// key-binding item that waits for a new binding to the input translator.
// Without a player manager or a translator the calls find nothing to act on:
// no player is bound and no capture is set.
#pragma once

#include "input/api/InputServiceFallback.h"

class GameInputService final : public InputServiceFallback {
 public:
  // The one service of the program.
  static GameInputService* Instance();

  void UpdateKeyboard() override;
  void ResetInputPlayers() override;
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) override;
  void SetCaptureItem(ControlMappingItem* pItem) override;
};
