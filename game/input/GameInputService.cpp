/*
 * Forwards input requests to the player manager, the replay manager, the raw input translator and
 * the keyboard helpers. The managers are looked up anew on each call and no pointer to them is
 * kept, so they may come and go between calls. When the one needed does not exist, commands do
 * nothing and queries return false, null or 0. Replays and Players let a caller tell that case
 * apart, as they return null without their manager and otherwise the one shared service.
 */
#include "input/GameInputService.h"

#include "input/KeyboardInputHelper.h"
#include "input/KeyboardUtil.h"
#include "input/Player.h"
#include "input/PlayerMan.h"
#include "input/RawInputTranslator.h"
#include "input/ReplayMan.h"

GameInputService* GameInputService::Instance() {
  // Constructed on the first call and shared by all callers, who must not delete it.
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

// False can mean either not processed yet or no replay manager, so code that waits for true should
// first check that Replays is not null.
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
  // The replay manager returns a result code, reduced here to success or failure; the reason for a
  // failure is lost.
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

// ---- Players ---------------------------------------------------------------

GameInputService* GameInputService::Players() { return PlayerMan::c_pTheInstance ? Instance() : nullptr; }

bool GameInputService::IsPhysicalPlayer(uint32_t id) {
  const PlayerMan* pMan = PlayerMan::c_pTheInstance;
  return pMan && pMan->GetPhysicalPlayerFromID(id);
}

bool GameInputService::IsPadDisconnected() {
  const PlayerMan* pMan = PlayerMan::c_pTheInstance;
  return pMan && pMan->IsPadDisconnect();
}

bool GameInputService::IsComputerPlayer(uint32_t id) {
  const PlayerMan* pMan = PlayerMan::c_pTheInstance;
  const Player* pPlayer = pMan ? pMan->GetPlayerFromID(id) : nullptr;
  // The input type alone does not decide: a player flagged as replaying or network is not counted
  // as a computer player, even with the computer as its source.
  return pPlayer && !(pPlayer->m_uFlags & (Player::kFlag_Replaying | Player::kFlag_Network)) &&
         pPlayer->m_nInputType == VPadStatus::kSource_Computer;
}

uint32_t GameInputService::GetPlayerId(uint32_t index) {
  const PlayerMan* pMan = PlayerMan::c_pTheInstance;
  const Player* pPlayer = pMan ? pMan->GetPlayer(index) : nullptr;
  // 0 also stands for no manager or no player at the index, so it does not prove that a player
  // exists.
  return pPlayer ? pPlayer->m_nId : 0;
}

void GameInputService::SetCurrentPlayer(uint32_t id) {
  if (PlayerMan* pMan = PlayerMan::c_pTheInstance) pMan->SetCurrentPlayer(id);
}

void GameInputService::ForwardInput(int8_t device, VPadStatus* pStatus) {
  if (PlayerMan* pMan = PlayerMan::c_pTheInstance) pMan->ForwardInput(device, pStatus);
}

bool GameInputService::TakeLocalPress(uint32_t buttons, uint32_t taken) {
  const PlayerMan* pMan = PlayerMan::c_pTheInstance;
  if (!pMan) return false;
  for (uint32_t i = 0; i < PlayerMan::kNumVirtual; ++i) {
    // The players searched are those from index kNumVirtual up to 2 * kNumVirtual - 1; lower
    // indices are not looked at.
    Player* p = pMan->GetPlayer(PlayerMan::kNumVirtual + i);
    if (!p) continue;
    // Only buttons that went down since the previous state count. With current 0b0110 and previous
    // 0b0010, pressed is 0b0100, so the held button is ignored.
    const uint32_t pressed = p->m_Current.m_uButtons & ~p->m_Previous.m_uButtons;
    if (!(pressed & buttons)) continue;
    // Only the first matching player loses the bits, and a press by another player is left for a
    // later call. If `taken` does not cover the matched button, the same press matches again on
    // the next call.
    p->m_Current.m_uButtons &= ~taken;
    return true;
  }
  return false;
}

// The helper's existence is itself the open state; there is no separate flag.
bool GameInputService::IsTextEntryOpen() { return KeyboardInputHelper::c_pTheInstance != nullptr; }
