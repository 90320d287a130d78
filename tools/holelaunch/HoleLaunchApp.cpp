/*
 * Runs the base start-up first, adds the launch task under the root only if that succeeded, and
 * drops its own pointer to the task before the base clean-up runs.
 */
#include "HoleLaunchApp.h"

#include "HoleLaunchTask.h"
#include "XApp/TaskManager.h"

HoleLaunchApp::HoleLaunchApp() = default;
HoleLaunchApp::~HoleLaunchApp() = default;

ZRESULT HoleLaunchApp::AppInit(bool bUnquantised) {
  ZRESULT result = PlobsVAZApp::AppInit(bUnquantised);
  if (result < 0) return result;
  m_pLaunch = ZymCreate<HoleLaunchTask>();
  if (TaskManager* pTasks = GetTaskManager()) pTasks->AddTask(m_pLaunch.Get(), TaskManager::kRootTaskId);
  return result;
}

ZRESULT HoleLaunchApp::AppCleanup() {
  m_pLaunch = nullptr;
  return PlobsVAZApp::AppCleanup();
}

PlobsVAZApp* HoleLaunchApp::Make() { return new HoleLaunchApp(); }
