// Shared by the data resource manager's tests: a fixture that makes the
// manager singleton with a settings table of its own, initialises it and
// destroys it at the end, with the engine log captured.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "GrmTestFixture.h"
#include "XBase/Vezed.h"
#include "XBase/ZymConfig.h"
#include "Xrm/XDataResourceManager.h"

namespace DrmTest {

class ManagerFixture : public testing::Test {
 protected:
  void TearDown() override {
    Flush();
    ZymSetConfigVarsOverride(nullptr);
  }

  // Constructs and initialises the manager with the settings table (null:
  // no settings); the statistics start from zero.
  XDataResourceManager* Make(const ZymConfigVar* pSettings) {
    Flush();
    XDataResourceManager::ClearStatistics();
    GrmTest::SettingsTable() = pSettings;
    ZymSetConfigVarsOverride(&GrmTest::Settings);
    XDataResourceManager* p = nullptr;
    GrmTest::Logged([&] { p = ZymGetDrm(); });
    EXPECT_EQ(ZYM_OK, p->Initialize());
    return p;
  }
  // Destroys the manager; returns what it logged.
  std::string Flush() {
    if (!XDataResourceManager::c_pInstance) return "";
    return GrmTest::Logged([] { ZymGetVezed()->FlushSingleton(CLSID_XDataResourceManager); });
  }
};

// A settings table with the given table and hook sizes.
struct Sizes {
  explicit Sizes(const char* pInstances, const char* pHooks = "256")
      : table{{"DRM.MaxInstances", pInstances}, {"DRM.MaxHooks", pHooks}, {nullptr, nullptr}} {}
  ZymConfigVar table[3];
};

}  // namespace DrmTest
