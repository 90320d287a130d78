// What callers of IInputService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "input/api/IInputService.h"

// Each pure virtual method of IInputService has an override here. A method added to the interface
// needs one too, or this class turns abstract and its static instance no longer compiles.
class InputServiceFallback : public IInputService {
 public:
  void UpdateKeyboard() override;
  void ResetInputPlayers() override;
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) override;
  void SetCaptureItem(ControlMappingItem* pItem) override;
  bool IsReplaying() override;
  void CreateReplaySnapshot(uint32_t slot) override;
  void RestoreReplaySnapshot(uint32_t slot) override;
  bool IsReplaySnapshotProcessed(uint32_t slot) override;
  void StartReplayRecording(bool bGameStart) override;
  void StartReplaying() override;
  void StopReplaying() override;
  void LoadReplayFile(const char* pPath, const char* pFolder, uint32_t count) override;
  bool IsReplaySegmentValid(uint32_t segment) override;
  bool PlayReplaySegment(uint32_t segment, bool bSlow) override;
  bool IsReplayBannerShown() override;
  void SuspendReplays() override;
  void ActivateReplays() override;
  bool IsPhysicalPlayer(uint32_t id) override;
  bool IsPadDisconnected() override;
  bool IsComputerPlayer(uint32_t id) override;
  uint32_t GetPlayerId(uint32_t index) override;
  void SetCurrentPlayer(uint32_t id) override;
  void ForwardInput(int8_t device, VPadStatus* pStatus) override;
  bool TakeLocalPress(uint32_t buttons, uint32_t taken) override;
  bool IsTextEntryOpen() override;

  // The interface's destructor is protected and not virtual, so nothing can be deleted through an
  // IInputService pointer. Being virtual here lets a derived fake be deleted through a pointer to
  // this class.
  virtual ~InputServiceFallback() = default;
};
