// TaskManager: the engine's scheduler. It owns the task tree, in which every
// engine task hangs under a parent, and runs once per application frame, in
// this order: the queued messages, every timed logic update that has fallen
// due (earliest due time first, a late task catching up at its exact due
// times), and the per-frame updates.
//
// In unquantised mode (the game's) timed updates call LogicUpdate with the
// exact due time and per-frame updates call GraphicUpdate; in quantised mode
// every call goes to Update and per-frame time is rounded up to a multiple of
// 33 ms. The manager records the phase of the frame it is in, so that the
// synchronised random streams can check who draws from them.
#pragma once

#include "XApp/BaseTask.h"
#include "XApp/MessagePool.h"
#include "XApp/XtlPriorityQueue.h"
#include "XApp/XtlVector.h"
#include "XBase/ZymPtr.h"
#include "XBase/ZymRefArray.h"

ZYM_DECLARE_CLASS(TaskManager);

class TaskManager : public IXTypedObject, public ZymObjectBase {
  ZYM_CLASS(TaskManager);

 public:
  // Task ids: bits 0 to 11 the slot, bits 12 to 30 the slot's generation.
  static constexpr uint32_t kNoTask = 0xFFFFFFFFu;
  static constexpr uint32_t kRootTaskId = 0xBABE000u;
  static constexpr uint32_t kSlotMask = 0xFFFu;
  static constexpr uint32_t kMaxSlots = 4096;
  static constexpr uint32_t kGenerationStep = 0x1000u;
  // Most direct children one message fan-out reaches.
  static constexpr uint32_t kMaxMessageChildren = 256;

  // Phases of the frame (the phase field and its global copy).
  enum : uint32_t {
    kPhaseIdle = 1,
    kPhaseTimedUpdate = 2,
    kPhasePerFrameUpdate = 4,
    kPhaseLogicEntityBirth = 8,
    kPhaseEntityBirth = 16,
    kPhaseServiceBirth = 32,
    kPhaseLogicEntityMessage = 64,
    kPhaseEntityMessage = 128,
    kPhaseServiceMessage = 256,
  };

  // One queued timed update.
  struct SchedulerEntry {
    uint32_t m_uTaskId;
    uint32_t m_uDueTime;
    // Unquantised: earlier due time first. Quantised, on equal due times:
    // live tasks before stale ones, then class names (strcmp), then
    // creation order.
    bool operator<(const SchedulerEntry& other) const;
  };

  // What a task is by its class: a service, a logic entity or an entity
  // (the first base of the three it derives from), or none of them. Worked
  // out once when the task is added, so that sending it a message walks no
  // class chain.
  enum TaskKindEnum : uint8_t {
    kTaskKindService = 0,
    kTaskKindLogicEntity = 1,
    kTaskKindEntity = 2,
    kTaskKindNone = 3,
  };

  // One slot of the task tree.
  struct TaskControlBlock {
    uint16_t m_nFirstChild;  // most recent child; 0 ends (the root is never a child)
    uint16_t m_nNext;        // next older sibling while in use, next free slot while free
    ZymPtr<BaseTask> m_pTask;
    uint16_t m_nParent;
    // The task's category (TaskTree::TaskCategoryEnum, from its class's
    // component category) and kind (TaskKindEnum), set when it is added.
    uint8_t m_nCategory;
    uint8_t m_nKind;
    uint32_t m_uId;
  };

  // The per-frame list of one category: unordered, removal swaps in the last
  // element.
  class UpdateOnceList {
   public:
    uint32_t size() const { return m_Ids.size(); }
    bool empty() const { return m_Ids.empty(); }
    uint32_t operator[](uint32_t i) const { return m_Ids[i]; }
    const uint32_t* begin() const { return m_Ids.begin(); }
    const uint32_t* end() const { return m_Ids.end(); }
    void push_back(uint32_t id) { m_Ids.push_back(id); }
    void Remove(uint32_t* it) {
      *it = m_Ids.back();
      m_Ids.pop_back();
    }
    void Remove(uint32_t index) { Remove(m_Ids.begin() + index); }

   private:
    xtl::vector<uint32_t> m_Ids;
  };

  class TaskTree {
   public:
    enum TaskCategoryEnum : uint32_t {
      kTaskCategoryService = 0,
      kTaskCategoryLogicEntity = 1,
      kTaskCategoryEntity = 2,
      kTaskCategoryCount = 3,
    };

    struct ScheduleState {
      xtl::priority_queue<SchedulerEntry> m_Queue;
      UpdateOnceList m_PerFrame;
      TaskTree* m_pTree = nullptr;

      // The timed pass over count states: due updates in due-time order
      // until none is due at time. In quantised mode a task that pauses the
      // manager moves time back to its due time.
      static void UpdateScheduledTasks(ScheduleState* pStates, uint32_t count, uint32_t& time);
      // The per-frame pass over this state's list.
      void UpdatePerFrameTasks(uint32_t time);
    };

    // A queued message: the message pointer with two flags in its low bits
    // (bit 0: the target is a class, bit 1: the children or the derived
    // classes are reached too) and the target (a task id or a class).
    struct QueuedMessage {
      uintptr_t m_Message;
      uintptr_t m_Target;
    };
    static constexpr uint32_t kMaxQueuedMessages = 1024;

    TaskTree(TaskManager* pManager, MessagePool* pPool, uint32_t maxTasks, uint32_t maxLogicTasks,
             uint32_t maxServiceTasks);
    ~TaskTree();
    TaskTree(const TaskTree&) = delete;
    TaskTree& operator=(const TaskTree&) = delete;

    // Adds a task under a live parent and returns its id; the task receives
    // its birth message at once.
    uint32_t AddTask(BaseTask* pTask, uint32_t parentId);
    // Removes a task and its subtree (newest child first); each gets its
    // death message at once and is kept alive until the dead list is
    // released. A missing or stale id, or the root, does nothing.
    void RemoveTask(uint32_t id);
    void KillAllChildren(uint32_t id);
    void KillAllTasks();
    // Delivers at once to a task (and its direct children); 0x80004005 when
    // the target is missing. Inline: a message to one task costs little
    // more than the virtual call of its handler.
    inline ZRESULT SendMessage(const Message* pMessage, uint32_t id, bool bAlsoChildren);
    ZRESULT SendMessageToClassInstances(const Message* pMessage, ZymClass* pClass, bool bDerivedClasses);
    ZRESULT BroadcastMessage(const Message* pMessage, ZymClass* pClass);
    // Queue a message for delivery at the start of the next update. The
    // message must stay valid until then (a pool message does); 0x80004005
    // when the queue is full.
    ZRESULT PostMessage(const Message* pMessage, uint32_t id, bool bAlsoChildren);
    ZRESULT PostMessageToClassInstances(const Message* pMessage, ZymClass* pClass, bool bDerivedClasses);
    void SendAllQueuedMessages();
    ZRESULT SendTaskBirthMessage(TaskControlBlock* pTcb, bool bFlag);
    uint16_t AllocTcb(TaskCategoryEnum category);
    // Every queued timed update becomes due at t (entries due at 0xFFFFFFFF
    // stay); logic and frame time become t.
    void ResetTime(uint32_t t);
    ZRESULT Update(uint32_t& time);

    // The block of a live id, null for -1 and stale ids (the root is live).
    TaskControlBlock* GetTcb(uint32_t id) {
      if (id == kNoTask) return nullptr;
      const uint32_t slot = id & kSlotMask;
      ZYM_ASSERT(slot < m_nSlotCount);
      TaskControlBlock* b = &m_pBlocks[slot];
      if (b->m_uId != id) return nullptr;
      // A free slot holds the id it will hand out next; it is not a live task.
      if (slot != 0 && !b->m_pTask) return nullptr;
      return b;
    }
    BaseTask* GetTask(uint32_t id);
    // Releases the tasks removed since the last release.
    void ReleaseDeadTasks() { m_DeadList.ReleaseData(); }

    static TaskCategoryEnum GetTaskCategory(BaseTask* pTask);
    static TaskKindEnum GetTaskKind(BaseTask* pTask);

    uint32_t GetSlotCount() const { return m_nSlotCount; }
    uint32_t GetFirstServiceSlot() const { return m_nFirstService; }
    uint32_t GetFirstLogicSlot() const { return m_nFirstLogic; }
    uint32_t GetFirstEntitySlot() const { return m_nFirstEntity; }
    const ScheduleState& GetScheduleState(TaskCategoryEnum c) const { return m_States[c]; }
    uint32_t GetDeadCount() const { return m_DeadList.GetCount(); }
    uint32_t GetFrameTime() const { return m_uFrameTime; }
    uint32_t GetLogicTime() const { return m_uLogicTime; }
    uint32_t GetQueuedMessageCount() const { return m_nQueued[m_nCurrentQueue]; }
    bool IsPauseRequested() const { return m_bPauseRequest != 0; }
    bool IsUnpauseRequested() const { return m_bUnpauseRequest != 0; }

   private:
    friend class TaskManager;
    void SetLogicTime(uint32_t t);
    void SetFrameTime(uint32_t t);
    ZRESULT Post(uintptr_t message, uintptr_t target);
    // SendMessage to a task and then its direct children, in the phase the
    // caller set.
    ZRESULT SendWide(BaseTask* pTask, const Message* pMessage, uint32_t id);
    // A task of no kind was sent a message: an invariant violation.
    [[noreturn]] static void NoMessageKind();
    // The phase a message to a task of each kind is delivered in.
    static constexpr uint32_t kMessagePhase[] = {kPhaseServiceMessage, kPhaseLogicEntityMessage, kPhaseEntityMessage};

    TaskControlBlock* m_pBlocks;
    uint16_t m_nFreeHead[kTaskCategoryCount];
    uint16_t m_nFirstLogic;
    uint16_t m_nFirstEntity;
    uint16_t m_nFirstService;
    uint16_t m_nSlotCount;
    uint8_t m_bPauseRequest = 0;
    uint8_t m_bUnpauseRequest = 0;
    QueuedMessage* m_pQueues[2];
    uint32_t m_nQueued[2] = {0, 0};
    uint32_t m_nCurrentQueue = 0;
    uint32_t m_uFrameTime = 0;
    uint32_t m_uLogicTime = 0;
    ScheduleState m_States[kTaskCategoryCount];
    ZymRefArray<IXTypedObject> m_DeadList;
    TaskManager* m_pManager;
    MessagePool* m_pPool;
  };

  // The one manager.
  static TaskManager* c_pInstance;
  // Guards the relinking done by a removal against re-entry.
  static int32_t c_nTaskTreeLockCounter;
  // Global copy of the phase field, written together with it.
  static uint32_t g_TaskManagerUpdateTypeShadow;

  TaskManager();
  ~TaskManager() override;

  // Reads the Core.* settings, builds the tree and the message pool.
  virtual ZRESULT Initialize();
  // Kills every task, frees the pool and the tree.
  virtual ZRESULT Cleanup();
  // One frame at the given application time (milliseconds).
  virtual ZRESULT Update(uint32_t& time);
  virtual ZRESULT SetTime(uint32_t time);
  // Pausing and unpausing take effect in the next update.
  virtual ZRESULT Pause();
  virtual ZRESULT Unpause();
  virtual ZRESULT SetPaused(bool bPaused);

  uint32_t AddTask(BaseTask* pTask, uint32_t parentId);
  ZRESULT KillAllChildren(uint32_t id);
  ZRESULT KillAllTasks();
  // Delivers at once through the manager's tree; 0x80004005 without one.
  // A message to one task goes straight through the tree's block table.
  static ZRESULT SendMessage(const Message* pMessage, uint32_t targetId, bool bAlsoChildren) {
    TaskManager* pManager = c_pInstance;
    if (!pManager || !pManager->m_pBlocks) return ZYM_E_FAIL;
    if (bAlsoChildren) return pManager->m_pTree->SendMessage(pMessage, targetId, true);
    return pManager->SendToOne(pMessage, targetId);
  }
  // Writes every queue to the log.
  void LogScheduledTasks();

  TaskTree* GetTaskTree() const { return m_pTree; }
  MessagePool& GetMessagePool() { return m_MessagePool; }
  uint32_t GetFrameTime() const { return m_uFrameTime; }
  uint32_t GetLogicTime() const { return m_uLogicTime; }
  uint32_t GetPausedTime() const { return m_uPausedTime; }
  bool IsPaused() const { return m_bPaused != 0; }
  bool IsUnquantised() const { return m_bUnquantised != 0; }
  void SetUnquantised(bool bUnquantised) { m_bUnquantised = bUnquantised ? 1 : 0; }
  uint32_t GetPhase() const { return m_uPhase; }
  // Sets the phase field and its global copy.
  void SetPhase(uint32_t phase) {
    m_uPhase = phase;
    g_TaskManagerUpdateTypeShadow = phase;
  }

 private:
  friend class TaskTree;

  // The message to one live task, in the phase of its kind.
  inline ZRESULT SendToOne(const Message* pMessage, uint32_t id);

  TaskTree* m_pTree = nullptr;
  // The tree's block table and its size while the tree exists, at hand for
  // SendMessage: a message then reaches its task in as few steps as a call.
  TaskControlBlock* m_pBlocks = nullptr;
  uint32_t m_nSlotCount = 0;
  MessagePool m_MessagePool;
  uint32_t m_uFrameTime = 0;
  uint32_t m_uLogicTime = 0;
  uint32_t m_uPausedTime = 0;
  uint8_t m_bPaused = 0;
  uint8_t m_bUnquantised = 0;
  uint32_t m_uPhase = kPhaseIdle;
};

inline ZRESULT TaskManager::TaskTree::SendMessage(const Message* pMessage, uint32_t id, bool bAlsoChildren) {
  TaskControlBlock* b = GetTcb(id);
  if (!b || !b->m_pTask) return ZYM_E_FAIL;
  if (b->m_nKind == kTaskKindNone) NoMessageKind();
  // The phase of the sender comes back once the message is delivered, so a
  // timed update that sends a message may still draw from the logic stream.
  TaskManager* pManager = m_pManager;
  const uint32_t saved = pManager->m_uPhase;
  pManager->SetPhase(kMessagePhase[b->m_nKind]);
  BaseTask* pTask = b->m_pTask.Get();
  const ZRESULT result = bAlsoChildren ? SendWide(pTask, pMessage, id) : pTask->HandleMessage(pMessage);
  pManager->SetPhase(saved);
  return result;
}

inline ZRESULT TaskManager::SendToOne(const Message* pMessage, uint32_t id) {
  const uint32_t slot = id & kSlotMask;
  if (id == kNoTask) return ZYM_E_FAIL;
  ZYM_ASSERT(slot < m_nSlotCount);
  TaskControlBlock* b = &m_pBlocks[slot];
  // A stale id, or a free slot (it holds the id it hands out next).
  BaseTask* pTask = b->m_pTask.Get();
  if (b->m_uId != id || !pTask) return ZYM_E_FAIL;
  if (b->m_nKind == kTaskKindNone) TaskTree::NoMessageKind();
  // The phase of the sender comes back once the message is delivered.
  const uint32_t saved = m_uPhase;
  SetPhase(TaskTree::kMessagePhase[b->m_nKind]);
  const ZRESULT result = pTask->HandleMessage(pMessage);
  SetPhase(saved);
  return result;
}

// Sending from a task costs no call of its own.
inline ZRESULT BaseTask::SendMessage(const Message* pMessage, uint32_t targetId, bool bAlsoChildren) {
  return TaskManager::SendMessage(pMessage, targetId, bAlsoChildren);
}
