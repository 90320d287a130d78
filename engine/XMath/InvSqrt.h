// Fast inverse square root: a seed from the 128-byte table g_iSqrt refined by
// two Newton steps, accurate to float precision for positive arguments.
#pragma once

#include <cstdint>

#include "XBase/ZymBase.h"

// Seed table: entry i holds the top eight mantissa bits (rounded) of 1/sqrt
// of the float with bits (i << 17) | 0x3F000000, i.e. indexed by the lowest
// exponent bit and the top six mantissa bits of the argument. Exists between
// InvSqrtInit and InvSqrtCleanup; null outside that span.
extern uint8_t* g_iSqrt;

// 1/sqrt(x) for positive x. Zero, negative, infinite and NaN arguments are
// not treated specially. Stops at an assertion when the table is missing.
float invSqrt(float x);

// Start-up and clean-up of the "InvSqrt" module of the XMath unit (priority
// 32): allocate and fill the table, and free it.
ZRESULT InvSqrtInit();
ZRESULT InvSqrtCleanup();
