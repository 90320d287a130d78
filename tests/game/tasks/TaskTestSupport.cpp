/*
 * Gives the task tree tests a real engine and tasks that leave a trace. Each recording task
 * appends its calls to one shared event list, which the fixture empties before each test and tests
 * read back by prefix. Hooks let a test act from inside a call, and a small record exercises
 * snapshots.
 */
#include "TaskTestSupport.h"

#include "XApp/TaskManager.h"
#include "XApp/XAppUnit.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XCtr/XCtrUnit.h"
#include "XNet/XNetUnit.h"
#include "base/PlobsVAZUnit.h"
#include "tasks/SnapshotReader.h"
#include "tasks/SnapshotWriter.h"
#include "tasks/TasksClasses.h"

namespace tasktest {

ZYM_DEFINE_ABSTRACT_CLASS(RecordingTask, TaskObject, PlobsVAZ, kCategory_Object, 0x0B6E2D91, 0x7C33, 0x4F58, 0x9A21,
                          0xD3E48F07B6C5);
ZYM_INTERFACE_MAP(RecordingTask, ZYM_INTERFACE(IXSerializable));

std::vector<std::string> g_Events;

void StartEngine() {
  static bool s_started = false;
  if (s_started) return;
  s_started = true;
  XBaseStartup();
  XCtrStartup();
  XNetStartup();
  XAppStartup();
  RegisterTasksClasses();
  ASSERT_EQ(ZymInitialize(0), ZYM_OK);
  ZymClassManager::InitAllClasses();
}

std::vector<std::string> Events(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& e : g_Events)
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  return out;
}

RecordingTask::RecordingTask(const char* pName) : m_Name(pName) {}
// This body runs before the TaskObject destructor, so a parent reports ahead of tasks released
// through its links.
RecordingTask::~RecordingTask() {
  g_Events.push_back("~" + m_Name);
  if (m_OnDestroy) m_OnDestroy(this);
}

int32_t RecordingTask::LogicUpdate(uint32_t time) {
  g_Events.push_back("L:" + m_Name);
  // Recorded before the hook runs, so a hook sees a size of 1 during the task's first step.
  m_LogicTimes.push_back(time);
  if (m_OnLogic) m_OnLogic(this);
  return 16;
}

int32_t RecordingTask::GraphicUpdate(uint32_t time) {
  g_Events.push_back("G:" + m_Name);
  m_GraphicTimes.push_back(time);
  return 0;
}

void RecordingTask::CleanUp() {
  g_Events.push_back("C:" + m_Name);
  if (m_OnCleanUp) m_OnCleanUp(this);
}

void RecordingTask::PreRestoreSnapshot() { g_Events.push_back("Pre:" + m_Name); }
void RecordingTask::PostRestoreSnapshot() { g_Events.push_back("Post:" + m_Name); }

uint32_t RecordingTask::SnapshotTo(SnapshotWriter& out) {
  uint32_t n = out.PutU32(m_uValue);
  n += out.PutU16(m_nLevel);
  return n + TaskObject::SnapshotTo(out);
}

// Reads in the order SnapshotTo writes: value, level, then the base record, 4 + 2 + 1 = 7 bytes.
// Locals hold the input so that a checking pass or a failed read leaves both members untouched; a
// level of 101 fails, 100 passes.
uint32_t RecordingTask::RestoreFrom(SnapshotReader& in) {
  uint32_t value;
  uint16_t level;
  uint32_t n = in.GetU32(value);
  n += in.GetU16(level);
  if (level > kMaxLevel) in.Fail();
  if (in.IsApplying() && !in.IsFailed()) {
    m_uValue = value;
    m_nLevel = level;
  }
  return n + TaskObject::RestoreFrom(in);
}

// With m_nSizeError at 2 this declares 9 bytes while SnapshotTo still writes 7.
uint32_t RecordingTask::GetDataSize() { return (uint32_t)(6 + m_nSizeError) + TaskObject::GetDataSize(); }

RecordingTask* NewTask(const char* pName) { return ZymCreate<RecordingTask>(pName); }

void TaskManFixture::SetUp() {
  StartEngine();
  g_Events.clear();
  m_uSavedPhase = TaskManager::g_TaskManagerUpdateTypeShadow;
  TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseTimedUpdate;
  m_pMan = ZymCreate<TaskMan>();
  ASSERT_EQ(TaskMan::c_pTheInstance, m_pMan.Get());
  m_pMan->Initialize();
}

void TaskManFixture::TearDown() {
  m_pMan->KillAll();
  m_pMan = nullptr;
  EXPECT_EQ(TaskMan::c_pTheInstance, nullptr);
  // Catches leaked tasks: a reference still held here keeps its task alive and fails the test.
  EXPECT_EQ(RecordingTask::c_class.GetLiveCount(), 0u);
  TaskManager::g_TaskManagerUpdateTypeShadow = m_uSavedPhase;
}

RecordingTask* TaskManFixture::Add(TaskObject* pParent, const char* pName) {
  RecordingTask* p = NewTask(pName);
  p->Initialize();
  m_pMan->AddChild(pParent, p);
  return p;
}

}  // namespace tasktest
