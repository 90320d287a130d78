// Shared by the landscape tests: the engine and the game's units started
// once for the program, landscapes of a level's size at the game's 0.24
// world units per pixel made blank and painted through the pixel
// operations, and a mask settled by running the updates until no chunk is
// stale or edited.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "XBase/IXSerializable.h"
#include "landscape/PCLandscape.h"

namespace landtest {

// Starts the engine's units, has the areas the program tests register their
// classes and initialises the engine, once per program.
void StartEngine();

// Hands the classes of the areas the program tests to the class manager:
// each program that uses this support defines it (the landscape's own tests
// the areas up to the landscape, the physics' up to the physics), so that
// an area's tests show that it stands on its own.
void RegisterAreas();

// A blank landscape of the size at 0.24 world units per pixel (its log
// lines, such as the missing resource manager's, are swallowed).
std::unique_ptr<PCLandscape> MakeLandscape(uint32_t width = 2560, uint32_t height = 1280);

// Writes the colour into every pixel of [x0, x1) x [row0, row1) through
// SetPixel (mask and image together).
void Fill(BaseLandscape& land, int32_t x0, int32_t row0, int32_t x1, int32_t row1, XColor4ub colour);
// Solid land: alpha 255.
constexpr XColor4ub kRock = {90, 60, 30, 255};

// The bytes of every tile image, in tile order.
std::vector<uint8_t> ImageBytes(const PCLandscape& land);

// Every mask word, chunk by chunk.
std::vector<uint32_t> MaskWords(const BaseLandscape& land);

// Runs UpdateCollisionMap until no chunk is stale or edited.
void Settle(BaseLandscape& land);
// Whether any chunk is in the state.
bool AnyChunkIn(const BaseLandscape& land, uint32_t state);

// Coordinates no pixel conversion can use.
inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The object written by the engine's binary archive writer.
std::string Archive(IXSerializable* pRoot);

// Runs f with standard output (where the engine log goes) captured; the
// captured text.
std::string Logged(const std::function<void()>& f);

}  // namespace landtest
