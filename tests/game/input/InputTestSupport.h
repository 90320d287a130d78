// Helpers of the input tests: the engine started once, and a fixture that
// clears every hook and the key-binding state around each test.
#pragma once

#include <gtest/gtest.h>

namespace inputtest {

// Starts the engine units and the game's classes (once).
void StartEngine();

// Clears the input hooks, the key-binding hooks and the translator's
// Control flag, and sets the live bindings to the defaults.
class InputFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace inputtest
