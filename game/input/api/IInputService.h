// IInputService: what areas below the game's input ask of it: the keyboard
// utility's frame step, the input players that the common game data binds
// to its game slots, the control-mapping item that takes every input
// message while a key is being remapped.
//
// Reached through g_Input; each method says what a caller gets while the
// input area is not registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IUnknown;
class ControlMappingItem;

class IInputService {
 public:
  // ---- Frame -------------------------------------------------------------
  // KeyboardUtil::Update, every frame. Unregistered: nothing.
  virtual void UpdateKeyboard() = 0;

  // ---- Players -----------------------------------------------------------
  // Drops the binding of every input player. Unregistered: nothing happens.
  virtual void ResetInputPlayers() = 0;
  // Binds virtual player `slot` to a game slot with the input type of the
  // slot's control, giving it player id `slot`; the player, which the slot
  // then holds. Unregistered: null, the slot has no player.
  virtual IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) = 0;

  // ---- Remapping ---------------------------------------------------------
  // Makes the item the input translator's capture item, which then receives
  // every input message (null ends the capture). Unregistered: nothing.
  virtual void SetCaptureItem(ControlMappingItem* pItem) = 0;

 protected:
  ~IInputService() = default;
};

extern GameInterfaceSlot<IInputService> g_Input;
