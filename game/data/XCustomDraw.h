// A shape that hands its drawing to a game task: the draw action calls the
// task's drawing with the action and the shape, and the task tells its
// shapes apart by UserId. The shape holds a reference to its task (and the
// task, through its custom graph, holds the shape); removing the custom
// draw sets the task to none, which breaks that cycle.
#pragma once

#include "XCtr/XFieldDescriptor.h"
#include "XS/XShape.h"

class TaskObject;

ZYM_DECLARE_CLASS(XCustomDraw);
ZYM_DECLARE_SUBTYPE(TaskObject);

class XCustomDraw : public XShape {
  ZYM_CONTAINER(XCustomDraw);

 public:
  explicit XCustomDraw(uint32_t id = c_class.GetId()) : XShape(id) {}
  // Releases the task before the shape part goes.
  ~XCustomDraw() override;

  TaskObject* GetTask() const { return m_pTask; }
  // Adds a reference to the new task, then releases the old one.
  void SetTask(TaskObject* pTask);
  unsigned int GetUserId() const { return m_nUserId; }
  void SetUserId(unsigned int id) { m_nUserId = id; }

 private:
  // The "Task" field's registration record.
  static const void* TaskFieldInfo(uint32_t id);

  TaskObject* m_pTask = nullptr;
  unsigned int m_nUserId = 0;
};
