// What callers of IInputService get while nothing is registered; tests derive
// their fakes from it and override what they need.
#pragma once

#include "input/api/IInputService.h"

class InputServiceFallback : public IInputService {
 public:
  void UpdateKeyboard() override;
  void ResetInputPlayers() override;
  IUnknown* BindSlotPlayer(uint32_t slot, uint32_t inputType) override;
  void SetCaptureItem(ControlMappingItem* pItem) override;

  virtual ~InputServiceFallback() = default;
};
