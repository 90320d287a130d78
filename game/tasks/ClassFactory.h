// Creates game objects by the name of their class through the engine's
// class registry, for callers that make objects of areas above them (the
// start-up service's services, the game flow's children): a class that is
// not built into the program gives no object and one log line naming it.
#pragma once

class BaseTask;
class TaskObject;

class ClassFactory {
 public:
  // A new task of the named class (a TaskObject), with one reference held
  // for the caller, not initialised; null when the class is not built or is
  // no task.
  static TaskObject* CreateTask(const char* pClassName);
  // A new engine service of the named class, with one reference held for
  // the caller, not yet added to the scheduler; null when the class is not
  // built or is no service.
  static BaseTask* CreateService(const char* pClassName);
};
