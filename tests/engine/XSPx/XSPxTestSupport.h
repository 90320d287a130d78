// Shared by the particle unit's tests: the engine started once for the
// program with the units the particle code uses, archive round trips, log
// capture and particle-set helpers.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/IXSerializable.h"
#include "XBase/ZymPtr.h"
#include "XS/XParticleSet.h"
#include "XSPx/XParticleEmitter.h"

namespace XSPxTest {

// The object written as a binary archive.
std::string Archive(IXSerializable* pRoot);
// Loads a binary archive image; the root on success (with a reference for
// the caller), null on failure with the status in *pResult.
IXSerializable* Load(const std::string& bytes, ZRESULT* pResult);
// Log text without the time stamp and kind mark in front of each line.
std::string WithoutStamps(const std::string& log);
// The particle random generator's draws after seeding, computed as the
// lagged sequence it is: Y[0] = seed (30 bits), Y[1] = 1,
// Y[k] = Y[k-1] + Y[k-2] for k < 55, then Y[m] = Y[m-24] + Y[m-55]
// (mod 2^30); draw n is Y[55 + n] >> 6.
std::vector<uint32_t> ReferenceDraws(uint32_t seed, size_t count);
// A draw scaled as RandomPercentage and as PosRandomPercentage.
inline float ReferenceR(uint32_t draw) { return (float)draw / 8388607.0f - 1.0f; }
inline float ReferenceP(uint32_t draw) { return (float)draw / 16777215.0f; }
// Gives the emitter a new particle set.
void GiveParticleSet(XParticleEmitter* pEmitter);

}  // namespace XSPxTest
