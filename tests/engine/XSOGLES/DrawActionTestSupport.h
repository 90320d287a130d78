// Shared by the draw action's tests: new containers and draw actions, and a
// fixture that draws whole frames through a draw action into the headless
// OpenGL window and reads the result back.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "OglTestSupport.h"
#include "XBase/ZymPtr.h"
#include "XSOGLES/XOglContext.h"
#include "XSOGLES/XOglDrawAction.h"

namespace drawactiontest {

// A new instance of T, held.
template <class T>
ZymPtr<T> New() {
  return ZymPtr<T>(ZymCreate<T>());
}

// A new OpenGL draw action made through its class id (the engine started
// first); the test fails when none is made.
ZymPtr<XOglDrawAction> NewDrawAction();

// A draw action bound to a context object over the fixture's 64 x 48
// window, with depth testing (less or equal) on and black as the clear
// colour.
class FrameTest : public ogltest::GLTest {
 protected:
  static constexpr uint32_t kWidth = 64;
  static constexpr uint32_t kHeight = 48;

  void SetUp() override;
  void TearDown() override;

  // The RGB of the pixel in the middle row of the column.
  std::vector<int> ColumnPixel(int column);

  // Colour channels within the tolerance of the expected values.
  static void ExpectColour(const std::vector<int>& actual, const std::vector<int>& expected, const char* pWhat,
                           int tolerance = 1);

  ZymPtr<XOglContext> m_pContext;
  ZymPtr<XOglDrawAction> m_pAction;
};

}  // namespace drawactiontest
