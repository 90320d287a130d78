/*
 * Takes the list of classes before and after ZymStartup and keeps the difference, then initializes
 * the engine. The test environment does this before the first test; later StartShell calls return
 * at once. A flag set by a successful start decides whether the environment cleans up.
 */
#include "ShellTestSupport.h"

#include <gtest/gtest.h>
#include <set>

#include "XBase/XUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "engine/XBase/LogTestSupport.h"
#include "shell/PlobsVAZMain.h"

namespace shelltest {

namespace {

std::vector<RegisteredClass> l_classes;
bool l_bStartedHere = false;

class ShellEnvironment : public testing::Environment {
 public:
  void SetUp() override { StartShell(); }
  void TearDown() override {
    if (!l_bStartedHere) return;
    l_bStartedHere = false;
    StdoutCapture quiet;
    ZymCleanup();
  }
};
// Google Test owns and deletes the environment.
testing::Environment* const l_pEnvironment = testing::AddGlobalTestEnvironment(new ShellEnvironment);

}  // namespace

void StartShell() {
  static bool s_started = false;
  if (s_started) return;
  // Set before the work, so a failed start is not retried.
  s_started = true;
  ZymClass* pBefore = ZymClassManager::GetFirstClass();
  ZymStartup();
  // The list grows at its front: the last registered comes first. A class
  // registered twice would link the list into a loop.
  std::set<ZymClass*> seen;
  for (ZymClass* c = ZymClassManager::GetFirstClass(); c && c != pBefore; c = c->GetNext()) {
    if (!seen.insert(c).second) {
      ADD_FAILURE() << "class " << c->GetName() << " registered twice";
      break;
    }
    const XUnit* pUnit = c->GetInfoData()->m_pUnit;
    // Front insertion undoes the newest-first walk: C, B, A is stored as A, B, C.
    l_classes.insert(l_classes.begin(), RegisteredClass{c->GetName(), pUnit ? pUnit->m_pName : ""});
  }
  StdoutCapture quiet;
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  // Not reached when the assertion above fails, since it returns; TearDown then skips ZymCleanup.
  l_bStartedHere = true;
}

const std::vector<RegisteredClass>& StartupClasses() { return l_classes; }

}  // namespace shelltest
