// Engine start-up for the type and dynamic-field tests: the suite starts
// the engine (the base unit's classes and modules, among them the type
// converter and the dynamic-field manager) and shuts it down again, so the
// engine is down between suites.
#pragma once

#include <gtest/gtest.h>

#include "LogTestSupport.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XTypeConverter.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"

class TypeEngineSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (ZymIsInitialized()) return;
    if (!IsListed(&XTypeConverter::c_class)) XBaseStartup();
    StdoutCapture quiet;
    ASSERT_EQ(ZymInitialize(0), ZYM_OK);
    s_bStarted = true;
  }
  static void TearDownTestSuite() {
    if (!s_bStarted) return;
    s_bStarted = false;
    StdoutCapture quiet;
    ZymCleanup();
  }

 private:
  static bool OnList(ZymClass* pHead, const ZymClass* c) {
    for (ZymClass* p = pHead; p; p = p->GetNext())
      if (p == c) return true;
    return false;
  }
  static bool IsListed(const ZymClass* c) {
    return OnList(ZymClassManager::GetFirstClass(), c) || OnList(ZymClassManager::GetFirstUninitClass(), c) ||
           OnList(ZymClassManager::GetFirstInitClass(), c);
  }

  static inline bool s_bStarted = false;
};
