/*
 * Builds the surroundings in which the front-end manager's tests run the real manager. A
 * descriptor's Create makes a plain BaseScreen, hangs it under the manager and logs the build, and
 * its destructor logs the free; Current and LiveScreens read the result back from the manager. The
 * log and the name map are shared by all tests, so SetUp clears them before a test starts.
 */
#include "FrontendManWorld.h"

#include "XBase/Vezed.h"
#include "tasks/TaskMan.h"

namespace fetest {

std::vector<std::string> g_Log;
// Entries stay after a screen dies; a new screen at the same address overwrites the old name.
std::map<const BaseScreen*, std::string> TestDescriptor::s_Built;

TestDescriptor::~TestDescriptor() { g_Log.push_back(std::string("~") + GetName()); }

void TestDescriptor::Create() {
  g_Log.push_back(std::string("build ") + GetName());
  ZymPtr<IUnknown> pObject = ZymInternalCreateInstance(CLSID_BaseScreen);
  BaseScreen* pScreen = pObject ? ZymFromPrimaryInterface<BaseScreen>(pObject.Get()) : nullptr;
  ASSERT_NE(pScreen, nullptr);
  s_Built[pScreen] = GetName();
  pScreen->Initialize();
  TaskMan::c_pTheInstance->AddChild(FrontendMan::c_pTheInstance, pScreen);
  TaskMan::c_pTheInstance->m_bTreeChanged = 1;
}

void FrontendManWorld::SetUp() {
  wintest::WindowFixture::SetUp();
  // A fatal failure in the base only leaves the base's own SetUp.
  if (HasFatalFailure()) return;
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  m_pOldScreens = g_Screens.Register(&m_Hooks);
  m_pOldAlerts = g_Alerts.Register(&m_Hooks);
  m_pOldMenus = g_Menus.Register(&m_Hooks);
  m_pOldNetwork = g_Network.Register(&m_Hooks);
  g_Log.clear();
  TestDescriptor::s_Built.clear();
  ASSERT_EQ(FrontendMan::c_pTheInstance, m_pManager.Get());
  m_pManager->Initialize();
}

void FrontendManWorld::TearDown() {
  // The previous implementations go back in reverse order of registration.
  g_Network.Register(m_pOldNetwork);
  g_Menus.Register(m_pOldMenus);
  g_Alerts.Register(m_pOldAlerts);
  g_Screens.Register(m_pOldScreens);
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
  FrontendMan::g_iBlock[0] = 0;
  FrontendMan::g_iBlock[1] = 0;
  wintest::WindowFixture::TearDown();
}

void FrontendManWorld::Step() {
  // The pointer test's millisecond counts rely on this 16.
  m_uTime += 16;
  m_pManager->LogicUpdate(m_uTime);
}

std::string FrontendManWorld::Current() const {
  const BaseScreen* pScreen = m_pManager->GetActiveScreen();
  if (!pScreen) return "";
  auto it = TestDescriptor::s_Built.find(pScreen);
  return it == TestDescriptor::s_Built.end() ? "?" : it->second;
}

uint32_t FrontendManWorld::LiveScreens() const {
  uint32_t count = 0;
  for (TaskObject* p = m_pManager->GetFirstChild(); p; p = p->GetNextSibling())
    if (dynamic_cast<BaseScreen*>(p)) ++count;
  return count;
}

}  // namespace fetest
