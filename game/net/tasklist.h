// net::tasklist: the list of every live task of the network layer (at most
// 256), with a reference on each. Once per frame net::Update steps every
// listed task, newest first, and drops the dead ones. While the kill flag
// is set (from program start until net::Startup, and again once the service
// root winds the layer down) every listed task is killed on each pass.
#pragma once

#include <cstdint>

namespace net {

class tTask;

namespace tasklist {

constexpr uint32_t g_task_limit = 256;

// Clears the kill flag.
void Init();
// Sets the kill flag.
void Kill();
bool IsKilling();
uint32_t GetCount();
// The task in the slot, or null.
tTask* GetAt(uint32_t index);
// Appends the task with a reference; stops when 256 are listed.
void Insert(tTask* pTask);
// One pass: from the last task listed at its start down to the first, kill
// (while the kill flag is set), step, and drop the task when it is dead or
// closed and held by the list alone.
void Update();

}  // namespace tasklist
}  // namespace net
