/*
 * Supplies the neutral answers of IComputerPlayer and defines the g_ComputerPlayer slot that falls
 * back on them.
 */
#include "ai/api/ComputerPlayerFallback.h"

namespace {
ComputerPlayerFallback l_theComputerPlayerFallback;
}  // namespace

// Objects in one source file are initialised in the order they are defined, so the fallback stands
// above the slot that takes it.
GameInterfaceSlot<IComputerPlayer> g_ComputerPlayer("IComputerPlayer", l_theComputerPlayerFallback);

bool ComputerPlayerFallback::HasShotManager() { return false; }
void ComputerPlayerFallback::PreviewWeapon(uint32_t, float, float, uint32_t, float, float) {}
void ComputerPlayerFallback::RedrawPreview(uint32_t, float, float, uint32_t, float, float) {}
uint32_t ComputerPlayerFallback::GetAIPathChunkCount() { return 0; }
// Only a placeholder: the chunk count of 0 tells callers there is no centre to use.
XVector3 ComputerPlayerFallback::GetAIPathTopChunkCentre() { return XVector3{0.0f, 0.0f, 0.0f}; }
void ComputerPlayerFallback::PopAIPathChunk() {}
bool ComputerPlayerFallback::IsAIRopePlannerBusy() { return false; }
void ComputerPlayerFallback::StartComputerPlayer(Plob*) {}
void ComputerPlayerFallback::EndComputerPlayerTurn(Plob*) {}
bool ComputerPlayerFallback::CanPlobReachBall(Plob*) { return false; }
