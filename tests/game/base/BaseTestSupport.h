// The base area's tests need the engine's base started (its log, the
// class registry) once per program: their suites derive from this.
#pragma once

#include <gtest/gtest.h>

#include "XBase/XBaseUnit.h"
#include "XBase/ZymEngine.h"
#include "engine/XBase/LogTestSupport.h"

class EngineStartedTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ZymIsInitialized()) return;
    XBaseStartup();
    StdoutCapture quiet;
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  }
};
