#include "input/GameInputService.h"

#include "input/KeyboardUtil.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"

GameInputService* GameInputService::Instance() {
  static GameInputService s_service;
  return &s_service;
}

void GameInputService::UpdateKeyboard() { KeyboardUtil::Update(); }

void GameInputService::ResetInputPlayers() {
  if (PlayerMan* pMan = PlayerMan::c_pTheInstance) pMan->Reset();
}

IUnknown* GameInputService::BindSlotPlayer(uint32_t slot, uint32_t inputType) {
  PlayerMan* pMan = PlayerMan::c_pTheInstance;
  return pMan ? pMan->BindSlotPlayer(slot, inputType) : nullptr;
}

void GameInputService::SetCaptureItem(ControlMappingItem* pItem) {
  if (RawInputTranslator* pTranslator = RawInputTranslator::GetInstance()) pTranslator->SetCaptureItem(pItem);
}
