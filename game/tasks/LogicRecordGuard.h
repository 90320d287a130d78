// LogicRecordGuard: keeps the game's logic state as it was across work that
// must leave no trace in it (the aim preview's flight runs the real round,
// course objects and hazards ahead of time). Capture writes the logical
// random state, the activity handle counter and the record of every task in
// the tree; PutBack writes each record again and reads the kept bytes back
// into every task whose record changed, then puts the random state and the
// handle counter back. A whole-game snapshot taken after PutBack is then
// byte for byte the one taken before Capture. A guard kept for repeated
// captures (the aim preview flies at every change of aim) keeps its buffers'
// room between them and allocates nothing once they are large enough.
#pragma once

#include <cstdint>
#include <vector>

#include "XBase/XRandom.h"
#include "XBase/ZymPtr.h"
#include "tasks/TaskObject.h"

class LogicRecordGuard {
 public:
  LogicRecordGuard() = default;
  LogicRecordGuard(const LogicRecordGuard&) = delete;
  LogicRecordGuard& operator=(const LogicRecordGuard&) = delete;

  // Keeps the state of the task manager's tree.
  bool Capture();
  // Keeps the random state and the handle counter, and the records of the
  // tree under pRoot; false when no records are kept (no tree, or a task
  // whose record is not as long as it declares, logged).
  bool Capture(TaskObject* pRoot);
  // Puts back what Capture kept; returns the number of task records read
  // back, or -1 when a record could not be read back or the tree gained or
  // lost tasks meanwhile (each logged; the records that could be read back
  // are), with the random state and the handle counter. Nothing is done,
  // and 0 returned, without a capture. The capture is dropped either way.
  int32_t PutBack();
  bool IsCaptured() const { return m_bCaptured; }
  // Bytes of task records kept.
  uint32_t GetRecordBytes() const { return (uint32_t)m_Records.size(); }

 private:
  struct Entry {
    ZymPtr<TaskObject> m_pTask;
    uint32_t m_uOffset = 0;
    uint32_t m_uSize = 0;
  };
  // The tasks under pRoot in pre-order.
  static void Collect(TaskObject* pRoot, std::vector<TaskObject*>& tasks);
  // Writes the task's record at the end of bytes; false when the task
  // wrote another length than it declares.
  static bool WriteRecord(TaskObject* pTask, std::vector<uint8_t>& bytes);

  bool m_bCaptured = false;
  TaskObject* m_pRoot = nullptr;
  XRandom::State_t m_Random = {};
  uint32_t m_uActivityHandle = 0;
  std::vector<Entry> m_Entries;
  std::vector<TaskObject*> m_Tasks;
  std::vector<uint8_t> m_Records;
  std::vector<uint8_t> m_Scratch;
};
