#include "net/tasklist.h"

#include "net/tDebug.h"
#include "net/tTask.h"

namespace net {
namespace tasklist {

namespace {
tTask* g_tasks[g_task_limit] = {};
uint32_t g_task_count = 0;
// Set from program start: tasks made before the layer starts are killed.
bool g_kill = true;
}  // namespace

void Init() { g_kill = false; }
void Kill() { g_kill = true; }
bool IsKilling() { return g_kill; }
uint32_t GetCount() { return g_task_count; }

tTask* GetAt(uint32_t index) { return index < g_task_count ? g_tasks[index] : nullptr; }

void Insert(tTask* pTask) {
  NET_ASSERT(g_task_count != g_task_limit);
  pTask->IncRef();
  g_tasks[g_task_count++] = pTask;
}

void Update() {
  // Tasks inserted during the pass are not stepped in it; only the slot
  // being stepped is ever emptied, so the slots below stay as they were.
  for (uint32_t i = g_task_count; i-- > 0;) {
    tTask* pTask = g_tasks[i];
    if (g_kill) pTask->Kill();
    pTask->Update();
    const bool bDead = pTask->IsInState(tTask::kState_Dead);
    const bool bOrphan = pTask->IsInState(tTask::kState_Closed) && pTask->GetRefs() == 1;
    if (!bDead && !bOrphan) continue;
    g_tasks[i] = g_tasks[g_task_count - 1];
    g_tasks[g_task_count - 1] = nullptr;
    --g_task_count;
    pTask->DecRef();
  }
}

}  // namespace tasklist
}  // namespace net
