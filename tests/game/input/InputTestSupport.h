// Helpers of the input tests: the engine started once, and a fixture that
// resets the key-binding state around each test.
#pragma once

#include <gtest/gtest.h>

namespace inputtest {

// Starts the engine units and the game's classes (once).
void StartEngine();

// Moves the input service's pointer (InputService::c_pTheInstance, whose
// messages need a message pool) by whole window units to the nearest place
// of the front-end position: the translator maps the window's width to
// -100..600 and its height to 320..0.
void PointAt(float x, float y);

// Clears the translator's Control flag and sets the live bindings to the
// defaults.
class InputFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace inputtest
