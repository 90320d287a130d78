// Shared by the graphical resource manager's tests: a fixture that makes the
// manager singleton with a settings table of its own, initialises it with a
// cull-sort action, loads bundles of null descriptors through it and
// flushes it at the end (the log it writes is captured).
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/Vezed.h"
#include "XBase/ZymConfig.h"
#include "XS/XCullSortAction.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XNullDescriptor.h"
#include "Xrm/XrmUnit.h"
#include "XrmTestSupport.h"

namespace GrmTest {

// Runs f with standard output (where the engine log goes) captured; the
// log's text without its stamps.
inline std::string Logged(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return XrmTest::WithoutStamps(testing::internal::GetCapturedStdout());
}

inline const ZymConfigVar*& SettingsTable() {
  static const ZymConfigVar* s_pTable = nullptr;
  return s_pTable;
}
inline const ZymConfigVar* Settings(int) { return SettingsTable(); }

class ManagerFixture : public testing::Test {
 protected:
  void SetUp() override { m_nDescriptors = XNullDescriptor::c_class.GetLiveCount(); }
  void TearDown() override {
    Flush();
    ZymSetConfigVarsOverride(nullptr);
    EXPECT_EQ(m_nDescriptors, XNullDescriptor::c_class.GetLiveCount());
  }

  // Constructs the manager with the settings table (null: no settings).
  XGraphicalResourceManager* Make(const ZymConfigVar* pSettings) {
    SettingsTable() = pSettings;
    ZymSetConfigVarsOverride(&Settings);
    testing::internal::CaptureStdout();
    XGraphicalResourceManager* p = ZymGetGrm();
    testing::internal::GetCapturedStdout();
    return p;
  }
  XGraphicalResourceManager* MakeInitialised(const ZymConfigVar* pSettings) {
    XGraphicalResourceManager* p = Make(pSettings);
    m_pCullSort = ZymCreate<XCullSortAction>();
    EXPECT_EQ(ZYM_OK, p->Initialise(m_pCullSort.Get()));
    return p;
  }
  // Destroys the manager; returns what it logged.
  std::string Flush() {
    if (!XGraphicalResourceManager::c_pInstance) return "";
    return Logged([] { ZymGetVezed()->FlushSingleton(CLSID_XGraphicalResourceManager); });
  }
  // Loads a bundle of null descriptors with the given names.
  void LoadNullBundle(XGraphicalResourceManager* pManager, const char* pBundle, std::vector<const char*> names) {
    std::vector<XrmTest::Item> items;
    std::vector<ZymPtr<XNullDescriptor>> descriptors;
    for (const char* pName : names) {
      ZymPtr<XNullDescriptor> p(ZymCreate<XNullDescriptor>());
      p->SetResourceId(pName);
      descriptors.push_back(p);
      items.push_back({GUID_GraphicalResource, p.Get(), pName});
    }
    std::string bytes = XrmTest::BundleBytes(items);
    ZRESULT r = ZYM_E_FAIL;
    Logged(
        [&] { r = pManager->LoadBundle(pBundle, reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()); });
    ASSERT_EQ(ZYM_OK, r);
  }

  ZymPtr<XCullSortAction> m_pCullSort;
  uint16_t m_nDescriptors = 0;
};

}  // namespace GrmTest
