// Making tasks and services by their class name: the class's own object
// with one reference for the caller, or null with a log line for a class
// that is not built or of the wrong kind.
#include <gtest/gtest.h>
#include <string>

#include "TaskTestSupport.h"
#include "XApp/BaseTask.h"
#include "engine/XBase/LogTestSupport.h"
#include "tasks/ActivityMan.h"
#include "tasks/ClassFactory.h"
#include "tasks/TaskMan.h"

namespace {

class ClassFactoryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tasktest::StartEngine(); }
};

TEST_F(ClassFactoryTest, TasksAndServicesComeFromTheirClasses) {
  const uint16_t tasksBefore = ActivityMan::c_class.GetLiveCount();
  TaskObject* pTask = ClassFactory::CreateTask("ActivityMan");
  ASSERT_NE(pTask, nullptr);
  EXPECT_EQ(pTask->GetClass(), static_cast<ZymClass*>(&ActivityMan::c_class));
  EXPECT_EQ(ActivityMan::c_class.GetLiveCount(), tasksBefore + 1);
  // The caller holds the only reference.
  EXPECT_EQ(pTask->Release(), 0u);
  EXPECT_EQ(ActivityMan::c_class.GetLiveCount(), tasksBefore);

  BaseTask* pService = ClassFactory::CreateService("TaskMan");
  ASSERT_NE(pService, nullptr);
  EXPECT_EQ(pService->GetClass(), static_cast<ZymClass*>(&TaskMan::c_class));
  EXPECT_EQ(pService->Release(), 0u);
}

TEST_F(ClassFactoryTest, MissingAndMismatchedClassesGiveNothingAndSaySo) {
  struct Case {
    const char* pName;
    bool bTask;
    const char* pLine;
  };
  const Case cases[] = {
      {"NoSuchClass", true, "The class NoSuchClass is not built: no task is made"},
      {"NoSuchClass", false, "The class NoSuchClass is not built: no service is made"},
      // A service is no task, and a task no service.
      {"TaskMan", true, "The class TaskMan is no task: none is made"},
      {"ActivityMan", false, "The class ActivityMan is no service: none is made"},
  };
  for (const Case& c : cases) {
    StdoutCapture log;
    void* p = c.bTask ? static_cast<void*>(ClassFactory::CreateTask(c.pName))
                      : static_cast<void*>(ClassFactory::CreateService(c.pName));
    EXPECT_EQ(p, nullptr) << c.pName;
    EXPECT_NE(log.Take().find(c.pLine), std::string::npos) << c.pLine;
  }
}

}  // namespace
