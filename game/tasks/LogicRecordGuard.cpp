/*
 * Capture flattens the task tree into a list and appends each task's record to one byte buffer,
 * with an entry holding its place. PutBack writes every task again into a scratch buffer, compares
 * it with the kept bytes and restores just the tasks that differ. It then checks the tree's shape
 * and puts the random state and handle counter back. Each PutBack uses up one Capture.
 */
#include "tasks/LogicRecordGuard.h"

#include <cstring>

#include "XApp/SSRandom.h"
#include "XBase/XTextStream.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/ActivityMan.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TaskMan.h"

void LogicRecordGuard::Collect(TaskObject* pRoot, std::vector<TaskObject*>& tasks) {
  if (!pRoot) return;
  tasks.push_back(pRoot);
  for (TaskObject* pChild = pRoot->GetFirstChild(); pChild; pChild = pChild->GetNextSibling()) Collect(pChild, tasks);
}

bool LogicRecordGuard::WriteRecord(TaskObject* pTask, std::vector<uint8_t>& bytes) {
  const uint32_t size = pTask->GetDataSize();
  const size_t start = bytes.size();
  // Resize may move the buffer, so the write pointer is taken from it afterwards.
  bytes.resize(start + size);
  SnapshotWriter out(bytes.data() + start, size);
  const uint32_t written = pTask->SnapshotTo(out);
  return !out.IsOverflowed() && written == size && out.GetPosition() == size;
}

bool LogicRecordGuard::Capture() {
  TaskMan* pMan = TaskMan::c_pTheInstance;
  return Capture(pMan ? pMan->GetRootTask() : nullptr);
}

bool LogicRecordGuard::Capture(TaskObject* pRoot) {
  m_Entries.clear();
  m_Records.clear();
  m_pRoot = nullptr;
  // Kept before the root is looked at, so PutBack restores the random state and handle counter
  // even when Capture returns false.
  m_Random = XApp::SSRGetLogicalState();
  m_uActivityHandle = ActivityMan::s_ActiveHandleID;
  m_bCaptured = true;
  if (!pRoot) return false;
  m_Tasks.clear();
  Collect(pRoot, m_Tasks);
  m_Entries.reserve(m_Tasks.size());
  for (TaskObject* pTask : m_Tasks) {
    Entry e;
    e.m_pTask = pTask;
    // An offset stays valid while the buffer grows, where a pointer would not. Records of 12 and 8
    // bytes get offsets 0 and 12.
    e.m_uOffset = (uint32_t)m_Records.size();
    if (!WriteRecord(pTask, m_Records)) {
      g_PlobsVAZ_LogContext.Error().PrintF("LogicRecordGuard: %s wrote a record of another length than its own\n",
                                           pTask->GetClass()->GetName());
      // Drops the records already taken. With m_pRoot still null, PutBack then compares two empty
      // lists, reports no tree change and returns 0.
      m_Entries.clear();
      m_Records.clear();
      return false;
    }
    e.m_uSize = (uint32_t)m_Records.size() - e.m_uOffset;
    m_Entries.push_back(std::move(e));
  }
  m_pRoot = pRoot;
  return true;
}

int32_t LogicRecordGuard::PutBack() {
  if (!m_bCaptured) return 0;
  m_bCaptured = false;
  int32_t restored = 0;
  bool bFailed = false;
  for (const Entry& e : m_Entries) {
    TaskObject* pTask = e.m_pTask.Get();
    m_Scratch.clear();
    const bool bWritten = WriteRecord(pTask, m_Scratch);
    // The size test comes first so that memcmp stays within both buffers; empty records count as
    // equal without calling it.
    if (bWritten && m_Scratch.size() == e.m_uSize &&
        (e.m_uSize == 0 || std::memcmp(m_Scratch.data(), m_Records.data() + e.m_uOffset, e.m_uSize) == 0))
      continue;
    // Applies in a single pass, without a checking pass first, because the bytes were written by
    // this process in Capture.
    SnapshotReader in(m_Records.data() + e.m_uOffset, e.m_uSize, true);
    const uint32_t read = pTask->RestoreFrom(in);
    if (in.IsFailed() || read != e.m_uSize) {
      g_PlobsVAZ_LogContext.Error().PrintF("LogicRecordGuard: the record of %s could not be read back\n",
                                           pTask->GetClass()->GetName());
      bFailed = true;
      continue;
    }
    ++restored;
  }
  std::vector<TaskObject*>& tasks = m_Tasks;
  tasks.clear();
  if (m_pRoot) Collect(m_pRoot, tasks);
  bool bSameTree = tasks.size() == m_Entries.size();
  // Compares position by position, so tasks that merely changed order also count as a changed
  // tree.
  for (size_t i = 0; bSameTree && i < tasks.size(); ++i) bSameTree = tasks[i] == m_Entries[i].m_pTask.Get();
  if (!bSameTree) {
    g_PlobsVAZ_LogContext.Error().PrintF("LogicRecordGuard: the task tree changed (%u tasks, %u kept)\n",
                                         (unsigned)tasks.size(), (unsigned)m_Entries.size());
    bFailed = true;
  }
  // Comes after all the restores, so nothing they do to these two values can remain.
  XApp::SSRSetLogicalState(m_Random);
  ActivityMan::s_ActiveHandleID = m_uActivityHandle;
  m_Entries.clear();
  m_Records.clear();
  m_Tasks.clear();
  m_pRoot = nullptr;
  return bFailed ? -1 : restored;
}
