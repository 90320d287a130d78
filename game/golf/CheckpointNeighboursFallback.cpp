/*
 * Answers false and leaves the caller's float unwritten, so callers must test the result before
 * using x.
 */
#include "golf/CheckpointNeighboursFallback.h"

namespace {
CheckpointNeighboursFallback l_theCheckpointNeighboursFallback;
}  // namespace

GameInterfaceSlot<ICheckpointNeighbours> g_CheckpointNeighbours("ICheckpointNeighbours",
                                                                l_theCheckpointNeighboursFallback);

bool CheckpointNeighboursFallback::GetCurrentPlobX(float&) { return false; }
