// The synchronised random streams. The logic stream must give the same
// numbers on every peer, so it may only be drawn in logic phases of the task
// manager (timed updates, births and messages of logic entities, messages of
// services); drawing it elsewhere stops the program. The graphics stream is
// for presentation.
#pragma once

#include "XBase/XRandom.h"

extern XRandom g_LogicalRandomGenerator;
extern XRandom g_GraphicalRandomGenerator;

namespace XApp {

// Phases in which each stream may be drawn: 2 + 8 + 64 + 256 and
// 4 + 16 + 128 + 256.
extern uint32_t g_uLogicalMask;
extern uint32_t g_uGraphicalMask;

uint32_t SSRLogicalRand();
// An integer in [0, n) for small n (see SSRGraphicalRandUInt).
uint32_t SSRLogicalRandUInt(uint32_t n);
// A float in [0, 16777214 / 16777215].
float SSRLogicalRandFloat();
void SSRCreateLogicalState(uint32_t seed);
XRandom::State_t& SSRGetLogicalState();
void SSRSetLogicalState(const XRandom::State_t& state);

// Not checked: any phase.
uint32_t SSRGraphicalRand();
// Checked against the graphics phases. The product is taken in single
// precision, so for large n the result can equal n.
uint32_t SSRGraphicalRandUInt(uint32_t n);
// Not checked: any phase.
float SSRGraphicalRandFloat();

// A null path clears the logic generator's debug stream; any other path
// does nothing.
void SetLogicalRandLog(const char* pPath);

}  // namespace XApp
