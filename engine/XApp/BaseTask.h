// BaseTask: the base of every object that the task manager schedules. A task
// learns its id from its birth message and forgets it on its death message;
// its kind (service, logic entity or entity) is the component category of its
// class. A task also keeps a list of observers: other tasks that are called
// when it sends a notification.
#pragma once

#include "XBase/IXSerializable.h"
#include "XBase/ZymObject.h"

class Message;
class BaseTask;

ZYM_DECLARE_CLASS(BaseTask);

// A message handler of a task (a member of BaseTask or of a derived class,
// through its object adjustment; virtual members dispatch virtually).
typedef ZRESULT (BaseTask::*TaskMessageHandler)(const Message* pMessage);

// Link of one observer in the observed task's list. The observer owns it;
// detaching it (or destroying the observed task) unlinks it.
class ObserverHandle {
 public:
  ObserverHandle() = default;
  ~ObserverHandle() { Detach(); }
  ObserverHandle(const ObserverHandle&) = delete;
  ObserverHandle& operator=(const ObserverHandle&) = delete;

  // Unlinks the handle from the observed task's list; a detached handle is
  // left as it is.
  void Detach();
  bool IsAttached() const { return m_pObserved != nullptr; }

  ObserverHandle* m_pNext = nullptr;
  ObserverHandle* m_pPrev = nullptr;
  BaseTask* m_pObserved = nullptr;
  BaseTask* m_pObserver = nullptr;
  uint32_t m_uTag = 0;
  TaskMessageHandler m_pHandler = nullptr;
};

class BaseTask : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(BaseTask);
  friend class ObserverHandle;

 public:
  static constexpr uint32_t kNoTask = 0xFFFFFFFFu;
  // Update-type bits returned by GetUpdateType.
  enum : uint32_t { kUpdateTimed = 2, kUpdatePerFrame = 4 };

  // Taken and incremented by every construction.
  static uint32_t c_uNextCreationIndex;

  BaseTask();
  ~BaseTask() override;

  ZRESULT Write(IXObjectOutputStream* pStream) override;
  ZRESULT Read(IXObjectInputStream* pStream) override;

  // Quantised scheduling: the single update; the result is the delay to the
  // next call, 0 for every frame, -1 to stop.
  virtual int32_t Update(uint32_t time);
  // Unquantised scheduling: the timed update returns the delay to its next
  // call or -1 to stop; the per-frame update returns 0 to stay or -1.
  virtual int32_t LogicUpdate(uint32_t time);
  virtual int32_t GraphicUpdate(uint32_t time);
  // Which of the two unquantised updates the task wants (kUpdate* bits).
  virtual uint32_t GetUpdateType();
  // Births, deaths and identity checks; other messages are accepted.
  virtual ZRESULT HandleMessage(const Message* pMessage);

  uint32_t GetTaskId() const { return m_uTaskId; }
  uint32_t GetCreationIndex() const { return m_uCreationIndex; }

  // Delivers a message at once through the task manager (inline, beside
  // the manager's own delivery, in TaskManager.h).
  static inline ZRESULT SendMessage(const Message* pMessage, uint32_t targetId, bool bAlsoChildren);
  // The engine's current game time (the timer service's).
  static uint32_t GetCurrentTime();

  // Attaches a detached handle at the head of this task's observer list. A
  // null handler stands for the observer's HandleMessage.
  ZRESULT AddObserver(BaseTask* pObserver, ObserverHandle* pHandle, uint32_t tag, TaskMessageHandler pHandler);
  // Calls every observer's handler, most recent first, stopping at the
  // first negative result; 0 when nobody observes.
  ZRESULT SendNotifyMessage(const Message* pMessage);
  ObserverHandle* GetFirstObserver() const { return m_pFirstObserver; }

 private:
  uint32_t m_uTaskId = kNoTask;
  uint32_t m_uCreationIndex;
  ObserverHandle* m_pFirstObserver = nullptr;
};

// The manager that delivers a task's messages, with the inline body of
// SendMessage.
#include "XApp/TaskManager.h"
