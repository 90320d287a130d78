// IInputService: what the other areas ask of the game's input: the keyboard
// utility's frame step, the input players that the common game data binds
// to its game slots, the control-mapping item that takes every input
// message while a key is being remapped, and the replays the areas above
// record, play back and pause.
//
// Reached through g_Input; each method says what a caller gets while the
// input area is not registered.
#pragma once

#include <cstdint>

#include "base/GameInterfaceSlot.h"

class IUnknown;
class ControlMappingItem;
struct VPadStatus;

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

  // ---- Replays, for the areas above the input ----------------------------
  // Whether the replay manager plays a recording back. Unregistered: false.
  virtual bool IsReplaying() = 0;
  // A whole-game snapshot taken into, or restored from, slot 0 (the game's
  // start) or 1 (the shot's start), and whether the slot's last one is
  // done. Unregistered: nothing, false.
  virtual void CreateReplaySnapshot(uint32_t slot) = 0;
  virtual void RestoreReplaySnapshot(uint32_t slot) = 0;
  virtual bool IsReplaySnapshotProcessed(uint32_t slot) = 0;
  // A new recording (at the game's start or a shot's), playing the
  // recording back, and stopping the play-back. Unregistered: nothing.
  virtual void StartReplayRecording(bool bGameStart) = 0;
  virtual void StartReplaying() = 0;
  virtual void StopReplaying() = 0;
  // The lessons' demonstrations: a packed replay file read (ReplayMan::
  // LoadSegmentedReplayFile), whether a segment holds records, and the
  // segment played, false when it does not play. Unregistered: nothing,
  // false, false.
  virtual void LoadReplayFile(const char* pPath, const char* pFolder, uint32_t count) = 0;
  virtual bool IsReplaySegmentValid(uint32_t segment) = 0;
  virtual bool PlayReplaySegment(uint32_t segment, bool bSlow) = 0;
  // Whether the replay banner is up (started, looping or ending).
  // Unregistered: false.
  virtual bool IsReplayBannerShown() = 0;
  // The replay manager's task suspended with the game's pause and woken
  // again after it. Unregistered: nothing.
  virtual void SuspendReplays() = 0;
  virtual void ActivateReplays() = 0;

  // ---- Players, for the areas above the input ----------------------------
  // Whether id names the player of one of the machine's own pads.
  // Unregistered: false.
  virtual bool IsPhysicalPlayer(uint32_t id) = 0;
  // Whether a pad in use has been disconnected. Unregistered: false.
  virtual bool IsPadDisconnected() = 0;
  // Whether the player of id is played by the computer: of the computer's
  // input type and relaying no network or replay stream. Unregistered:
  // false.
  virtual bool IsComputerPlayer(uint32_t id) = 0;
  // The id of the player at index (the virtual players first); 0 when
  // there is none. Unregistered: 0.
  virtual uint32_t GetPlayerId(uint32_t index) = 0;
  // Each virtual player is recorded exactly when its id is id.
  // Unregistered: nothing.
  virtual void SetCurrentPlayer(uint32_t id) = 0;
  // A step's pad handed to the players of the device (-1: every device).
  // Unregistered: nothing.
  virtual void ForwardInput(int8_t device, VPadStatus* pStatus) = 0;
  // A press of one of buttons newly made on a pad of the machine: the
  // buttons taken are cleared from that pad's state; whether one was seen.
  // Unregistered: false.
  virtual bool TakeLocalPress(uint32_t buttons, uint32_t taken) = 0;
  // Whether a screen or box takes the typed text. Unregistered: false.
  virtual bool IsTextEntryOpen() = 0;

 protected:
  ~IInputService() = default;
};

extern GameInterfaceSlot<IInputService> g_Input;
