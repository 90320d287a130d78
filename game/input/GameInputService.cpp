#include "input/GameInputService.h"

#include "input/KeyboardUtil.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "input/ReplayMan.h"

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

GameInputService* GameInputService::Replays() { return ReplayMan::c_pTheInstance ? Instance() : nullptr; }

bool GameInputService::IsReplaying() {
  const ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  return pReplay && pReplay->GetState() == ReplayMan::kState_Replaying;
}

void GameInputService::CreateReplaySnapshot(uint32_t slot) {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->CreateSnapshot(slot);
}

void GameInputService::RestoreReplaySnapshot(uint32_t slot) {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->RestoreSnapshot(slot);
}

bool GameInputService::IsReplaySnapshotProcessed(uint32_t slot) {
  const ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  return pReplay && pReplay->IsProcessed(slot);
}

void GameInputService::StartReplayRecording(bool bGameStart) {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->StartRecording(bGameStart, 0xFFFFFFFFu);
}

void GameInputService::StartReplaying() {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->StartReplaying();
}

void GameInputService::StopReplaying() {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->StopReplaying();
}

void GameInputService::LoadReplayFile(const char* pPath, const char* pFolder, uint32_t count) {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->LoadSegmentedReplayFile(pPath, pFolder, count);
}

bool GameInputService::IsReplaySegmentValid(uint32_t segment) {
  const ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  return pReplay && pReplay->ReplayValid(segment);
}

bool GameInputService::PlayReplaySegment(uint32_t segment, bool bSlow) {
  ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  return pReplay && ZYM_SUCCEEDED(pReplay->PlayReplay(segment, bSlow));
}

bool GameInputService::IsReplayBannerShown() {
  const ReplayMan* pReplay = ReplayMan::c_pTheInstance;
  return pReplay && pReplay->GetBannerState() != 0;
}

void GameInputService::SuspendReplays() {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->Suspend();
}

void GameInputService::ActivateReplays() {
  if (ReplayMan* pReplay = ReplayMan::c_pTheInstance) pReplay->Activate();
}
