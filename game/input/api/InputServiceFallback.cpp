/*
 * Gives g_Input a stateless default, so calls made while no input area is registered do nothing
 * and return false, 0 or null.
 */
#include "input/api/InputServiceFallback.h"

#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"

namespace {
InputServiceFallback l_theInputServiceFallback;
}  // namespace

// Defined after the fallback it is given: objects in one source file are constructed in order of
// definition, so the fallback exists first.
GameInterfaceSlot<IInputService> g_Input("IInputService", l_theInputServiceFallback);

void InputServiceFallback::UpdateKeyboard() {}
void InputServiceFallback::ResetInputPlayers() {}
IUnknown* InputServiceFallback::BindSlotPlayer(uint32_t, uint32_t) { return nullptr; }
void InputServiceFallback::SetCaptureItem(ControlMappingItem*) {}
bool InputServiceFallback::IsReplaying() { return false; }
void InputServiceFallback::CreateReplaySnapshot(uint32_t) {}
void InputServiceFallback::RestoreReplaySnapshot(uint32_t) {}
// Stays false even after CreateReplaySnapshot, so a caller must not loop until it turns true.
bool InputServiceFallback::IsReplaySnapshotProcessed(uint32_t) { return false; }
void InputServiceFallback::StartReplayRecording(bool) {}
void InputServiceFallback::StartReplaying() {}
void InputServiceFallback::StopReplaying() {}
void InputServiceFallback::LoadReplayFile(const char*, const char*, uint32_t) {}
bool InputServiceFallback::IsReplaySegmentValid(uint32_t) { return false; }
bool InputServiceFallback::PlayReplaySegment(uint32_t, bool) { return false; }
bool InputServiceFallback::IsReplayBannerShown() { return false; }
void InputServiceFallback::SuspendReplays() {}
void InputServiceFallback::ActivateReplays() {}
bool InputServiceFallback::IsPhysicalPlayer(uint32_t) { return false; }
bool InputServiceFallback::IsPadDisconnected() { return false; }
bool InputServiceFallback::IsComputerPlayer(uint32_t) { return false; }
// 0 is also the id that BindSlotPlayer's contract gives to slot 0, so the value alone does not
// show that there is no player.
uint32_t InputServiceFallback::GetPlayerId(uint32_t) { return 0; }
void InputServiceFallback::SetCurrentPlayer(uint32_t) {}
void InputServiceFallback::ForwardInput(int8_t, VPadStatus*) {}
bool InputServiceFallback::TakeLocalPress(uint32_t, uint32_t) { return false; }
bool InputServiceFallback::IsTextEntryOpen() { return false; }
