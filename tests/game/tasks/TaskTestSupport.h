// Helpers of the task tree tests: the engine started once, a task class that
// records what happens to it, and a fixture owning a game task manager.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "flow/api/GameFlowFallback.h"
#include "tasks/TaskMan.h"
#include "tasks/TaskObject.h"

namespace tasktest {

// Starts the engine units and the game's classes (once).
void StartEngine();

// Everything the test tasks report, in order: "L:a" logic update, "G:a"
// graphic update, "C:a" clean-up, "~a" destruction, "Pre:a" / "Post:a"
// around a restore.
extern std::vector<std::string> g_Events;
// The events that start with the prefix.
std::vector<std::string> Events(const std::string& prefix);

ZYM_DECLARE_CLASS(RecordingTask);

// A task that records its calls and keeps a small snapshot record of its
// own: a 32-bit value and a 16-bit level that is never above 100.
class RecordingTask : public TaskObject {
  ZYM_CLASS(RecordingTask);

 public:
  static constexpr uint16_t kMaxLevel = 100;

  explicit RecordingTask(const char* pName);
  ~RecordingTask() override;

  void Initialize() override { ++m_nInitializeCalls; }
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;
  void PreRestoreSnapshot() override;
  void PostRestoreSnapshot() override;
  uint32_t SnapshotTo(SnapshotWriter& out) override;
  uint32_t RestoreFrom(SnapshotReader& in) override;
  uint32_t GetDataSize() override;

  std::string m_Name;
  uint32_t m_uValue = 0;
  uint16_t m_nLevel = 0;
  std::vector<uint32_t> m_LogicTimes;
  std::vector<uint32_t> m_GraphicTimes;
  // Run at the end of the matching call when set.
  std::function<void(RecordingTask*)> m_OnLogic;
  std::function<void(RecordingTask*)> m_OnCleanUp;
  // Run by the destructor, after it has reported.
  std::function<void(RecordingTask*)> m_OnDestroy;
  int m_nInitializeCalls = 0;
  // Added to what GetDataSize answers: a task that misstates its size.
  int32_t m_nSizeError = 0;
};

// A game flow whose pause state the test sets.
class PausableFlow : public GameFlowFallback {
 public:
  bool IsPaused() override { return m_bPaused; }
  bool m_bPaused = false;
};

// A recording task with count 0 (the tree or the caller takes a reference).
RecordingTask* NewTask(const char* pName);

// A game task manager created and initialised for each test, with the
// scheduler's phase set to the timed update, as during a logic step.
class TaskManFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new task hung under the parent.
  RecordingTask* Add(TaskObject* pParent, const char* pName);

  ZymPtr<TaskMan> m_pMan;
  uint32_t m_uSavedPhase = 0;
};

}  // namespace tasktest
