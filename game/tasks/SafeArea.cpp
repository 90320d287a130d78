/*
 * A depth counter lets nested brackets share one saved value.
 */
#include "tasks/SafeArea.h"

#include "XApp/TaskManager.h"

namespace {

uint32_t s_SafeAreaCounter = 0;
uint32_t s_TaskUpdateStore = 0;

}  // namespace

void SafeAreaStart() {
  if (s_SafeAreaCounter == 0) {
    s_TaskUpdateStore = TaskManager::g_TaskManagerUpdateTypeShadow;
    TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseIdle;
  }
  ++s_SafeAreaCounter;
}

void SafeAreaEnd() {
  // Without this the unsigned counter would wrap to 4294967295, and the next start would skip its
  // save.
  if (s_SafeAreaCounter == 0) return;
  if (--s_SafeAreaCounter == 0) TaskManager::g_TaskManagerUpdateTypeShadow = s_TaskUpdateStore;
}
