// GameInputService: the input area's side of IInputService, registered by the
// program's composition. It steps the keyboard utility, binds the common game
// data's slots to the player manager's virtual players and hands the
// key-binding item that waits for a new binding to the input translator,
// and hands the areas above the replay manager's recordings, play-backs
// and snapshots, and the player manager's players. Without a player manager, a translator or a replay manager
// the calls find nothing to act on: no player is bound, no capture is set
// and the replay calls answer as the fallback does.
#pragma once

#include "input/api/InputServiceFallback.h"

class GameInputService final : public InputServiceFallback {
 public:
  // The one service of the program.
  static GameInputService* Instance();
  // Instance() while a replay manager runs, else null: the door to the
  // replays for the areas above that do nothing without one.
  static GameInputService* Replays();

  void UpdateKeyboard() override;
  void ResetInputPlayers() override;
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) override;
  void SetCaptureItem(ControlMappingItem* pItem) override;

  bool IsReplaying() override;
  void CreateReplaySnapshot(uint32_t slot) override;
  void RestoreReplaySnapshot(uint32_t slot) override;
  bool IsReplaySnapshotProcessed(uint32_t slot) override;
  // ReplayMan::StartRecording (whose other argument changes nothing).
  void StartReplayRecording(bool bGameStart) override;
  void StartReplaying() override;
  void StopReplaying() override;
  void LoadReplayFile(const char* pPath, const char* pFolder, uint32_t count) override;
  bool IsReplaySegmentValid(uint32_t segment) override;
  bool PlayReplaySegment(uint32_t segment, bool bSlow) override;
  bool IsReplayBannerShown() override;
  void SuspendReplays() override;
  void ActivateReplays() override;

  // Instance() while a player manager runs, else null: the door to the
  // players for the areas above that do nothing without one.
  static GameInputService* Players();
  bool IsPhysicalPlayer(uint32_t id) override;
  bool IsPadDisconnected() override;
  bool IsComputerPlayer(uint32_t id) override;
  uint32_t GetPlayerId(uint32_t index) override;
  void SetCurrentPlayer(uint32_t id) override;
  void ForwardInput(int8_t device, VPadStatus* pStatus) override;
  bool TakeLocalPress(uint32_t buttons, uint32_t taken) override;
  bool IsTextEntryOpen() override;
};
