/*
 * Schedules tasks kept in a fixed table of slots that are linked into a tree. Each update delivers
 * queued messages, runs the timed queues, applies pause requests and then runs the per-frame
 * lists; what a task's update returns decides where it goes next. Queues and lists hold task ids
 * instead of pointers, so entries of a removed task are dropped when their lookup fails. Removed
 * tasks wait on a dead list, normally until the manager's Update ends. Initialize must come before
 * the calls that need the tree.
 */
#include "XApp/TaskManager.h"

#include <cstring>
#include <new>

#include "XApp/Entity.h"
#include "XApp/LogicEntity.h"
#include "XApp/Service.h"
#include "XApp/TaskBirthMessage.h"
#include "XApp/TaskDeathMessage.h"
#include "XApp/XAppUnit.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymConfig.h"
#include "XBase/ZymMemory.h"

ZYM_DEFINE_CLASS(TaskManager, TaskManager, XApp, kCategory_Object, 0x0C6E5A93, 0x47B1, 0x4F2D, 0x9A8C, 0x35D1E07B6F24);
ZYM_INTERFACE_MAP(TaskManager, ZYM_INTERFACE(IXTypedObject));

TaskManager* TaskManager::c_pInstance = nullptr;
int32_t TaskManager::c_nTaskTreeLockCounter = 0;
uint32_t TaskManager::g_TaskManagerUpdateTypeShadow = TaskManager::kPhaseIdle;

namespace {

// Debug switch: log the queues after every timed step.
constexpr bool kLogEveryScheduledStep = false;

constexpr uint32_t kBirthFlag = 0x80000000u;
// Ids keep bit 31 clear, which leaves it free for the birth flag and means that no id can equal
// kNoTask.
constexpr uint32_t kIdMask = 0x7FFFFFFFu;

// Low bits of a queued message pointer.
constexpr uintptr_t kQueuedToClass = 1;
constexpr uintptr_t kQueuedWide = 2;

}  // namespace

// --- Scheduler entries -----------------------------------------------------

bool TaskManager::SchedulerEntry::operator<(const SchedulerEntry& other) const {
  TaskManager* pManager = c_pInstance;
  if (m_uDueTime != other.m_uDueTime || !pManager || pManager->IsUnquantised() || !pManager->m_pTree)
    return m_uDueTime < other.m_uDueTime;
  BaseTask* a = pManager->m_pTree->GetTask(m_uTaskId);
  BaseTask* b = pManager->m_pTree->GetTask(other.m_uTaskId);
  // Two stale entries yield false both ways and so count as equal. Past this line both pointers
  // can be used.
  if (!a || !b) return a != nullptr && b == nullptr;
  int c = std::strcmp(a->GetClass()->GetName(), b->GetClass()->GetName());
  if (c != 0) return c < 0;
  return a->GetCreationIndex() < b->GetCreationIndex();
}

// --- Task tree -------------------------------------------------------------

TaskManager::TaskTree::TaskTree(TaskManager* pManager, MessagePool* pPool, uint32_t maxTasks, uint32_t maxLogicTasks,
                                uint32_t maxServiceTasks)
    : m_pManager(pManager), m_pPool(pPool) {
  // The slot field of an id holds 12 bits, and every category needs a slot
  // range of its own after the root.
  ZYM_ASSERT(maxTasks <= kMaxSlots);
  ZYM_ASSERT(maxServiceTasks >= 1 && maxLogicTasks >= 1);
  // With the defaults 256, 32 and 128 the sum is 161: services get slots 1 to 32, logic entities
  // 33 to 160 and entities 161 to 255. As the last slot of a range is never handed out, 31, 127
  // and 94 tasks fit.
  ZYM_ASSERT((uint64_t)1 + maxServiceTasks + maxLogicTasks < maxTasks);

  m_nSlotCount = (uint16_t)maxTasks;
  m_nFirstService = 1;
  m_nFirstLogic = (uint16_t)(1 + maxServiceTasks);
  m_nFirstEntity = (uint16_t)(1 + maxServiceTasks + maxLogicTasks);

  // The memory is raw, so the blocks are constructed in place below and destroyed by hand in the
  // destructor before it is freed.
  m_pBlocks = static_cast<TaskControlBlock*>(zyMemAlloc(sizeof(TaskControlBlock) * maxTasks, nullptr));
  if (!m_pBlocks) {
    zyMemOutOfResource(kOutOfMemory);
    ZYM_ASSERT(m_pBlocks != nullptr);
  }
  for (uint32_t i = 0; i < maxTasks; ++i) {
    TaskControlBlock* b = new (&m_pBlocks[i]) TaskControlBlock();
    b->m_nFirstChild = 0;
    b->m_nParent = 0;
    b->m_uId = i;
    // Each range links its slots in ascending order; its last slot links to
    // itself and is never handed out.
    bool bLast = i + 1 == m_nFirstLogic || i + 1 == m_nFirstEntity || i + 1 == maxTasks;
    b->m_nNext = (uint16_t)(i == 0 ? 0 : (bLast ? i : i + 1));
  }
  // The root id has slot bits 0 and so names this block. It holds no task, which is why GetTask
  // gives null for it and SendMessage to it fails.
  m_pBlocks[0].m_uId = kRootTaskId;
  m_nFreeHead[kTaskCategoryService] = m_nFirstService;
  m_nFreeHead[kTaskCategoryLogicEntity] = m_nFirstLogic;
  m_nFreeHead[kTaskCategoryEntity] = m_nFirstEntity;

  for (uint32_t q = 0; q < 2; ++q) {
    m_pQueues[q] = static_cast<QueuedMessage*>(zyMemAlloc(sizeof(QueuedMessage) * kMaxQueuedMessages, nullptr));
    if (!m_pQueues[q]) {
      zyMemOutOfResource(kOutOfMemory);
      ZYM_ASSERT(m_pQueues[q] != nullptr);
    }
  }
  for (ScheduleState& s : m_States) s.m_pTree = this;
}

TaskManager::TaskTree::~TaskTree() {
  for (uint32_t i = 0; i < m_nSlotCount; ++i) m_pBlocks[i].~TaskControlBlock();
  zyMemFree(m_pBlocks);
  zyMemFree(m_pQueues[0]);
  zyMemFree(m_pQueues[1]);
}

TaskManager::TaskTree::TaskCategoryEnum TaskManager::TaskTree::GetTaskCategory(BaseTask* pTask) {
  switch (pTask->GetClass()->GetCategory()) {
    case kCategory_Service:
      return kTaskCategoryService;
    case kCategory_LogicEntity:
      return kTaskCategoryLogicEntity;
    case kCategory_Entity:
      return kTaskCategoryEntity;
    default:
      ZymAssertFailed("task class of an unknown category", __FILE__, __LINE__);
  }
}

TaskManager::TaskKindEnum TaskManager::TaskTree::GetTaskKind(BaseTask* pTask) {
  // The tests run in order, so a class that is both a LogicEntity and an Entity counts as a logic
  // entity. The kind picks the phase of births and messages, while the category picks the slot
  // range and the queue.
  ZymClass* pClass = pTask->GetClass();
  if (pClass->IsA(&Service::c_class)) return kTaskKindService;
  if (pClass->IsA(&LogicEntity::c_class)) return kTaskKindLogicEntity;
  if (pClass->IsA(&Entity::c_class)) return kTaskKindEntity;
  return kTaskKindNone;
}

BaseTask* TaskManager::TaskTree::GetTask(uint32_t id) {
  TaskControlBlock* b = GetTcb(id);
  return b ? b->m_pTask.Get() : nullptr;
}

void TaskManager::TaskTree::SetLogicTime(uint32_t t) {
  m_uLogicTime = t;
  m_pManager->m_uLogicTime = t;
}

void TaskManager::TaskTree::SetFrameTime(uint32_t t) {
  m_uFrameTime = t;
  m_pManager->m_uFrameTime = t;
}

uint16_t TaskManager::TaskTree::AllocTcb(TaskCategoryEnum category) {
  uint16_t head = m_nFreeHead[category];
  ZYM_ASSERT(head < m_nSlotCount);
  TaskControlBlock* b = &m_pBlocks[head];
  // The last slot of a range links to itself: the category is full.
  ZYM_ASSERT(b->m_nNext < m_nSlotCount && b->m_nNext != head);
  // Removal leaves the slot bits of an id alone, so they must still name this slot. The id stored
  // here is the one the new task gets.
  ZYM_ASSERT((b->m_uId & kSlotMask) == head);
  m_nFreeHead[category] = b->m_nNext;
  b->m_nFirstChild = 0;
  b->m_nNext = 0;
  b->m_pTask = nullptr;
  b->m_nParent = 0;
  b->m_nCategory = (uint8_t)category;
  b->m_nKind = kTaskKindNone;
  return head;
}

ZRESULT TaskManager::TaskTree::SendTaskBirthMessage(TaskControlBlock* pTcb, bool bFlag) {
  // The phase is not touched here; AddTask decides which phase the birth runs in.
  const TaskBirthMessage* pMessage = m_pPool->New<TaskBirthMessage>(pTcb->m_uId | (bFlag ? kBirthFlag : 0u));
  return pTcb->m_pTask->HandleMessage(pMessage);
}

uint32_t TaskManager::TaskTree::AddTask(BaseTask* pTask, uint32_t parentId) {
  ZYM_ASSERT(pTask != nullptr);
  TaskControlBlock* pParent = GetTcb(parentId);
  g_Global_LogContext.Message() << "TASK Created @ " << m_pManager->m_uLogicTime << " : "
                                << pTask->GetClass()->GetName() << "\r\n";
  ZYM_ASSERT(pParent != nullptr);
  uint16_t parentSlot = (uint16_t)(pParent - m_pBlocks);

  TaskCategoryEnum category = GetTaskCategory(pTask);
  uint16_t slot = AllocTcb(category);
  TaskControlBlock* b = &m_pBlocks[slot];
  b->m_nNext = pParent->m_nFirstChild;
  pParent->m_nFirstChild = slot;
  b->m_pTask = pTask;
  b->m_nParent = parentSlot;
  TaskKindEnum kind = GetTaskKind(pTask);
  b->m_nKind = kind;
  // Taken before the birth message, whose handler may remove the task and so change the id in the
  // block.
  uint32_t id = b->m_uId;

  ScheduleState& state = m_States[category];
  if (m_pManager->IsUnquantised()) {
    uint32_t type = pTask->GetUpdateType();
    // Due at the current logic time, so a task added by a timed update is due at once and can run
    // in the same pass.
    if (type & BaseTask::kUpdateTimed) state.m_Queue.push(SchedulerEntry{id, m_uLogicTime});
    if (type & BaseTask::kUpdatePerFrame) state.m_PerFrame.push_back(id);
    // Here the birth keeps the phase of whoever adds the task, so a task born in a timed update
    // may draw from the logic stream while handling it.
    SendTaskBirthMessage(b, false);
  } else {
    // Quantised mode ignores GetUpdateType: entities start on the per-frame list, services and
    // logic entities in the timed queue.
    if (category == kTaskCategoryEntity) {
      state.m_PerFrame.push_back(id);
    } else {
      state.m_Queue.push(SchedulerEntry{id, m_uLogicTime});
    }
    static constexpr uint32_t kBirthPhase[] = {kPhaseServiceBirth, kPhaseLogicEntityBirth, kPhaseEntityBirth};
    // Must come before the table is indexed, since kTaskKindNone is 3 and the table has three
    // entries.
    if (kind == kTaskKindNone) ZymAssertFailed("task class is no entity, logic entity or service", __FILE__, __LINE__);
    uint32_t phase = kBirthPhase[kind];
    uint32_t saved = m_pManager->m_uPhase;
    m_pManager->SetPhase(phase);
    SendTaskBirthMessage(b, false);
    m_pManager->SetPhase(saved);
  }
  return id;
}

// Takes out the subtree first, reading the first child anew each time, so a child that a death
// handler adds in the meantime is removed too. Entries in the timed queue and the per-frame list
// are left alone; the passes drop them when the id no longer resolves.
void TaskManager::TaskTree::RemoveTask(uint32_t id) {
  TaskControlBlock* b = GetTcb(id);
  // The root is no task and stays.
  if (!b || b == m_pBlocks) return;
  while (b->m_nFirstChild != 0) RemoveTask(m_pBlocks[b->m_nFirstChild].m_uId);

  BaseTask* pTask = b->m_pTask.Get();
  TaskCategoryEnum category = (TaskCategoryEnum)b->m_nCategory;
  // The dead list keeps the task alive until the update ends.
  m_DeadList.push_back(pTask);
  // From here on lookups of the id fail, even though its generation has not changed yet.
  b->m_pTask = nullptr;

  // The counter is -1 while the links are being changed, so a second removal starting in that
  // window would fail this assertion.
  ZYM_ASSERT(c_nTaskTreeLockCounter == 0);
  --c_nTaskTreeLockCounter;
  uint16_t slot = (uint16_t)(b - m_pBlocks);
  TaskControlBlock* pParent = &m_pBlocks[b->m_nParent];
  if (pParent->m_nFirstChild == slot) {
    pParent->m_nFirstChild = b->m_nNext;
  } else {
    uint16_t c = pParent->m_nFirstChild;
    while (c != 0 && m_pBlocks[c].m_nNext != slot) c = m_pBlocks[c].m_nNext;
    ZYM_ASSERT(c != 0);
    m_pBlocks[c].m_nNext = b->m_nNext;
  }
  b->m_nNext = m_nFreeHead[category];
  m_nFreeHead[category] = slot;
  // A new generation makes old copies of the id stale: slot 5 goes from 0x5 to 0x1005 and 0x2005.
  // The mask wraps the generation, so an id comes round again after 524288 removals from its slot.
  b->m_uId = (b->m_uId + kGenerationStep) & kIdMask;
  ++c_nTaskTreeLockCounter;

  // Sent last, when the links are whole and the counter is back at 0, so the handler may itself
  // add or remove tasks.
  pTask->HandleMessage(m_pPool->New<TaskDeathMessage>());
}

void TaskManager::TaskTree::KillAllChildren(uint32_t id) {
  TaskControlBlock* b = GetTcb(id);
  if (!b) return;
  while (b->m_nFirstChild != 0) RemoveTask(m_pBlocks[b->m_nFirstChild].m_uId);
}

void TaskManager::TaskTree::KillAllTasks() {
  KillAllChildren(kRootTaskId);
  // The dead list is released here without waiting for the end of an update, so a removed task can
  // be gone when the call returns.
  ReleaseDeadTasks();
}

void TaskManager::TaskTree::NoMessageKind() {
  ZymAssertFailed("task class is no service, logic entity or entity", __FILE__, __LINE__);
}

ZRESULT TaskManager::TaskTree::SendWide(BaseTask* pTask, const Message* pMessage, uint32_t id) {
  ZRESULT result = pTask->HandleMessage(pMessage);
  // A negative result ends the delivery, here before the children and below between them.
  // Otherwise the caller gets the result of the last handler that ran.
  if (result < 0) return result;
  // The handler may have removed the target; its children are read from
  // the block only while it still holds the id.
  uint32_t children[kMaxMessageChildren];
  uint32_t count = 0;
  TaskControlBlock* b = GetTcb(id);
  for (uint16_t c = b ? b->m_nFirstChild : 0; c != 0; c = m_pBlocks[c].m_nNext) {
    ZYM_ASSERT(count < kMaxMessageChildren);
    // The ids are copied before any child is called, so handlers may add or remove siblings: a
    // removed one is skipped, a new one is not reached.
    children[count++] = m_pBlocks[c].m_uId;
  }
  for (uint32_t i = 0; i < count; ++i) {
    BaseTask* pChild = GetTask(children[i]);
    if (!pChild) continue;
    result = pChild->HandleMessage(pMessage);
    if (result < 0) break;
  }
  return result;
}

// Walks the class's instance list instead of the tree. The phase is left alone, so the handlers
// run in the sender's phase and not in the message phase of their kind.
ZRESULT TaskManager::TaskTree::BroadcastMessage(const Message* pMessage, ZymClass* pClass) {
  ZYM_ASSERT(pClass->IsA(&BaseTask::c_class));
  for (Zym_IdObjectRootBase* p = pClass->GetFirstInstance(); p;) {
    // A handler may release the instance it runs on.
    Zym_IdObjectRootBase* pNext = ZymClass::GetNextInstance(p);
    ZRESULT result = static_cast<BaseTask*>(p)->HandleMessage(pMessage);
    if (result < 0) return result;
    p = pNext;
  }
  return ZYM_OK;
}

ZRESULT TaskManager::TaskTree::SendMessageToClassInstances(const Message* pMessage, ZymClass* pClass,
                                                           bool bDerivedClasses) {
  ZRESULT result = BroadcastMessage(pMessage, pClass);
  if (result < 0 || !bDerivedClasses) return result;
  for (ZymClass* c = ZymClassManager::GetFirstInitClass(); c; c = c->GetNext()) {
    // The class itself was served above; without this test its instances would get the message
    // twice.
    if (c == pClass || !c->IsA(pClass)) continue;
    result = BroadcastMessage(pMessage, c);
    if (result < 0) return result;
  }
  return ZYM_OK;
}

ZRESULT TaskManager::TaskTree::Post(uintptr_t message, uintptr_t target) {
  uint32_t& n = m_nQueued[m_nCurrentQueue];
  if (n >= kMaxQueuedMessages) return ZYM_E_FAIL;
  m_pQueues[m_nCurrentQueue][n++] = QueuedMessage{message, target};
  return ZYM_OK;
}

ZRESULT TaskManager::TaskTree::PostMessage(const Message* pMessage, uint32_t id, bool bAlsoChildren) {
  uintptr_t p = reinterpret_cast<uintptr_t>(pMessage);
  // The flags live in the pointer's two low bits.
  ZYM_ASSERT(pMessage != nullptr && (p & 3) == 0);
  return Post(p | (bAlsoChildren ? kQueuedWide : 0), id);
}

ZRESULT TaskManager::TaskTree::PostMessageToClassInstances(const Message* pMessage, ZymClass* pClass,
                                                           bool bDerivedClasses) {
  uintptr_t p = reinterpret_cast<uintptr_t>(pMessage);
  ZYM_ASSERT(pMessage != nullptr && (p & 3) == 0 && pClass != nullptr);
  return Post(p | kQueuedToClass | (bDerivedClasses ? kQueuedWide : 0), reinterpret_cast<uintptr_t>(pClass));
}

void TaskManager::TaskTree::SendAllQueuedMessages() {
  uint32_t delivering = m_nCurrentQueue;
  uint32_t count = m_nQueued[delivering];
  // Switching first sends whatever the handlers post to the other queue, so the array being read
  // does not change. If three messages each make a handler post one, three are delivered now and
  // three in the next update.
  m_nCurrentQueue ^= 1;
  m_nQueued[m_nCurrentQueue] = 0;
  const QueuedMessage* pEntries = m_pQueues[delivering];
  for (uint32_t i = 0; i < count; ++i) {
    uintptr_t word = pEntries[i].m_Message;
    const Message* pMessage = reinterpret_cast<const Message*>(word & ~(uintptr_t)3);
    bool bWide = (word & kQueuedWide) != 0;
    if (word & kQueuedToClass) {
      SendMessageToClassInstances(pMessage, reinterpret_cast<ZymClass*>(pEntries[i].m_Target), bWide);
    } else {
      // The result is ignored, so a message whose target has gone since it was posted is simply
      // dropped.
      SendMessage(pMessage, (uint32_t)pEntries[i].m_Target, bWide);
    }
  }
  m_nQueued[delivering] = 0;
}

void TaskManager::TaskTree::ResetTime(uint32_t t) {
  for (ScheduleState& s : m_States) {
    // A new due time changes the order, so the entries move one by one into a fresh queue instead
    // of being altered in place. Per-frame lists carry no times and stay as they are.
    xtl::priority_queue<SchedulerEntry> fresh;
    while (!s.m_Queue.empty()) {
      SchedulerEntry e = s.m_Queue.top();
      s.m_Queue.pop();
      if (e.m_uDueTime != 0xFFFFFFFFu) e.m_uDueTime = t;
      fresh.push(e);
    }
    s.m_Queue.swap(fresh);
  }
  SetLogicTime(t);
  SetFrameTime(t);
}

void TaskManager::TaskTree::ScheduleState::UpdateScheduledTasks(ScheduleState* pStates, uint32_t count,
                                                                uint32_t& time) {
  TaskTree* pTree = pStates[0].m_pTree;
  TaskManager* pManager = pTree->m_pManager;
  pManager->SetPhase(kPhaseTimedUpdate);
  // Checked before each update, so a task that calls SetPaused(true) stops the pass and the other
  // entries stay queued. Pause only files a request and does not end the pass.
  while (!pManager->m_bPaused) {
    // The earliest front entry that is due; on equal due times the lower
    // category wins, and an entry due at 0xFFFFFFFF never runs.
    uint32_t best = 0xFFFFFFFFu;
    ScheduleState* pState = nullptr;
    for (uint32_t c = 0; c < count; ++c) {
      if (pStates[c].m_Queue.empty()) continue;
      uint32_t due = pStates[c].m_Queue.top().m_uDueTime;
      if (due <= time && due < best) {
        best = due;
        pState = &pStates[c];
      }
    }
    if (!pState) break;

    SchedulerEntry e = pState->m_Queue.top();
    // The entry comes off before the update runs, because the update may add tasks and put another
    // entry at the front.
    pState->m_Queue.pop();
    BaseTask* pTask = pTree->GetTask(e.m_uTaskId);
    if (!pTask) continue;
    pTree->SetLogicTime(e.m_uDueTime);

    if (pManager->IsUnquantised()) {
      int32_t r = pTask->LogicUpdate(e.m_uDueTime);
      // A timed update must say when it wants to run again.
      ZYM_ASSERT(r != 0);
      // The next due time counts from this due time, not from the frame's time. At time 100, a
      // task due at 40 that answers 33 runs at 40 and 73 and then waits for 106. An answer of -1
      // ends its timed updates.
      if (r != -1) pState->m_Queue.push(SchedulerEntry{e.m_uTaskId, e.m_uDueTime + (uint32_t)r});
    } else {
      int32_t r = pTask->Update(e.m_uDueTime);
      if (pManager->m_bPaused) {
        pTree->SetFrameTime(e.m_uDueTime);
        // This is the caller's variable, so TaskTree::Update goes on to derive the per-frame time
        // from the moment of the pause.
        time = e.m_uDueTime;
      }
      // An answer of 0 moves the task to the per-frame list of its own category. A logic entity
      // must not give it, because TaskTree::Update asserts that the list of that category is
      // empty.
      if (r == 0) {
        g_Global_LogContext.Message() << "Task " << pTask->GetClass()->GetName()
                                      << " moves to the update-once list\r\n";
        pState->m_PerFrame.push_back(e.m_uTaskId);
      } else if (r != -1) {
        pState->m_Queue.push(SchedulerEntry{e.m_uTaskId, e.m_uDueTime + (uint32_t)r});
      }
    }
    if (kLogEveryScheduledStep) pManager->LogScheduledTasks();
  }
  pManager->SetPhase(kPhaseIdle);
}

void TaskManager::TaskTree::ScheduleState::UpdatePerFrameTasks(uint32_t time) {
  TaskManager* pManager = m_pTree->m_pManager;
  pManager->SetPhase(kPhasePerFrameUpdate);
  uint32_t i = 0;
  // The size is read again each time round, so tasks that an update adds to this list are visited
  // in the same pass. A pause does not stop this pass.
  while (i < m_PerFrame.size()) {
    uint32_t id = m_PerFrame[i];
    BaseTask* pTask = m_pTree->GetTask(id);
    if (!pTask) {
      // The last element moves here and is visited next.
      m_PerFrame.Remove(i);
      continue;
    }
    if (pManager->IsUnquantised()) {
      int32_t r = pTask->GraphicUpdate(time);
      if (r == 0) {
        ++i;
        continue;
      }
      m_PerFrame.Remove(i);
      // A per-frame update either stays (0) or leaves (-1).
      ZYM_ASSERT(r == -1);
    } else {
      int32_t r = pTask->Update(time);
      if (r == 0) {
        ++i;
        continue;
      }
      m_PerFrame.Remove(i);
      // A positive answer makes this a timed task again: 50 at frame time 132 queues it for 182.
      // With -1 it is on neither list but stays in the tree.
      if (r != -1) m_Queue.push(SchedulerEntry{id, time + (uint32_t)r});
    }
  }
  pManager->SetPhase(kPhaseIdle);
}

ZRESULT TaskManager::TaskTree::Update(uint32_t& time) {
  SendAllQueuedMessages();
  m_pPool->SetFence();
  ScheduleState::UpdateScheduledTasks(m_States, kTaskCategoryCount, time);

  // Requests are applied after the timed pass, so the call that unpauses has still skipped that
  // pass and timed updates start again in the next one. If both requests are set, the pause is
  // taken now and the unpause in the next update.
  if (m_bPauseRequest) {
    m_pManager->SetPaused(true);
    m_bPauseRequest = 0;
  } else if (m_bUnpauseRequest) {
    m_pManager->SetPaused(false);
    m_bUnpauseRequest = 0;
  }
  // With no timed service or logic entity waiting, nothing would carry logic time forward, so it
  // follows the application's time. Timed entities do not count here.
  if (m_States[kTaskCategoryService].m_Queue.empty() && m_States[kTaskCategoryLogicEntity].m_Queue.empty())
    SetLogicTime(time);

  // In quantised mode 99 stays 99 and 100 becomes 132, so the per-frame time can lie ahead of the
  // application's time.
  uint32_t frameTime = m_pManager->IsUnquantised() ? time : ((time + 32) / 33) * 33;
  SetFrameTime(frameTime);
  m_States[kTaskCategoryService].UpdatePerFrameTasks(frameTime);
  m_States[kTaskCategoryEntity].UpdatePerFrameTasks(frameTime);
  // Logic entities are never updated per frame.
  ZYM_ASSERT(m_States[kTaskCategoryLogicEntity].m_PerFrame.empty());
  return ZYM_OK;
}

// --- Task manager ----------------------------------------------------------

TaskManager::TaskManager() {
  // Only one manager may exist at a time, since static calls such as SendMessage find it through
  // this pointer.
  ZYM_ASSERT(c_pInstance == nullptr);
  c_pInstance = this;
}

TaskManager::~TaskManager() {
  // Runs while c_pInstance is still set, so handlers of death messages can still reach the
  // manager.
  Cleanup();
  c_pInstance = nullptr;
}

ZRESULT TaskManager::Initialize() {
  ZYM_ASSERT(m_pTree == nullptr);
  uint32_t bufferSize = 0x8000;
  ZymGetInternalConfigVar("Core.MessageBufferSize", &bufferSize);
  uint32_t maxTasks = 256;
  ZymGetInternalConfigVar("Core.MaxTasks", &maxTasks);
  // Derived after MaxTasks has been read, so a setting of 512 makes the default 256.
  uint32_t maxLogicTasks = maxTasks >> 1;
  ZymGetInternalConfigVar("Core.MaxLogicTasks", &maxLogicTasks);
  uint32_t maxServiceTasks = 32;
  ZymGetInternalConfigVar("Core.MaxServiceTasks", &maxServiceTasks);

  m_MessagePool.Initialize(bufferSize);
  m_pTree = new TaskTree(this, &m_MessagePool, maxTasks, maxLogicTasks, maxServiceTasks);
  m_pBlocks = m_pTree->m_pBlocks;
  m_nSlotCount = m_pTree->m_nSlotCount;
  m_bPaused = 0;
  m_uFrameTime = 0;
  m_uLogicTime = 0;
  return ZYM_OK;
}

ZRESULT TaskManager::Cleanup() {
  if (m_pTree) {
    // The block table stays in place while the tasks die, so their death handlers can still send
    // messages. It is cleared before the tree is deleted, which makes later sends fail instead of
    // reading freed slots. The pool goes last because the death messages come from it.
    m_pTree->KillAllTasks();
    m_pBlocks = nullptr;
    m_nSlotCount = 0;
    delete m_pTree;
    m_pTree = nullptr;
  }
  m_MessagePool.Cleanup();
  return ZYM_OK;
}

ZRESULT TaskManager::Update(uint32_t& time) {
  ZYM_ASSERT(m_pTree != nullptr);
  ZRESULT result = m_pTree->Update(time);
  // Released only once the tree is done, so a task that removed itself stays valid until its own
  // update or handler has returned.
  m_pTree->ReleaseDeadTasks();
  return result;
}

ZRESULT TaskManager::SetTime(uint32_t time) {
  ZYM_ASSERT(m_pTree != nullptr);
  m_pTree->ResetTime(time);
  return ZYM_OK;
}

ZRESULT TaskManager::Pause() {
  ZYM_ASSERT(m_pTree != nullptr);
  // The time is noted at once, but the pause begins only after the timed pass of the next update.
  // Unpausing goes back to the time noted here.
  m_uPausedTime = m_uLogicTime;
  m_pTree->m_bPauseRequest = 1;
  return ZYM_OK;
}

ZRESULT TaskManager::Unpause() {
  ZYM_ASSERT(m_pTree != nullptr);
  m_pTree->m_bUnpauseRequest = 1;
  return ZYM_OK;
}

ZRESULT TaskManager::SetPaused(bool bPaused) {
  // Returning early keeps an unpause of a running manager from resetting the due times.
  if ((m_bPaused != 0) == bPaused) return ZYM_OK;
  if (bPaused) {
    m_bPaused = 1;
    g_Global_LogContext.Message() << "Paused Time: " << m_uPausedTime << "\r\n";
  } else {
    m_bPaused = 0;
    // Waiting updates become due at the paused time, even those that were due later: after a pause
    // at 500, an entry due at 520 becomes due at 500.
    if (m_pTree) m_pTree->ResetTime(m_uPausedTime);
    m_uPausedTime = 0;
  }
  return ZYM_OK;
}

uint32_t TaskManager::AddTask(BaseTask* pTask, uint32_t parentId) {
  ZYM_ASSERT(m_pTree != nullptr);
  return m_pTree->AddTask(pTask, parentId);
}

ZRESULT TaskManager::KillAllChildren(uint32_t id) {
  ZYM_ASSERT(m_pTree != nullptr);
  m_pTree->KillAllChildren(id);
  return ZYM_OK;
}

ZRESULT TaskManager::KillAllTasks() {
  ZYM_ASSERT(m_pTree != nullptr);
  m_pTree->KillAllTasks();
  return ZYM_OK;
}

void TaskManager::LogScheduledTasks() {
  XTextStream& out = g_Global_LogContext.Message();
  out << "Logging Scheduled Tasks:\n";
  if (m_pTree) {
    for (uint32_t c = 0; c < TaskTree::kTaskCategoryCount; ++c) {
      out << "Category = " << c << "\r\n";
      const TaskTree::ScheduleState& s = m_pTree->m_States[c];
      // Covers the timed queues, not the per-frame lists. Entries of removed tasks can still show
      // up, because they are dropped only when they fall due.
      for (const SchedulerEntry& e : s.m_Queue) {
        BaseTask* pTask = m_pTree->GetTask(e.m_uTaskId);
        if (pTask) {
          out << "\t" << e.m_uTaskId << "\t" << e.m_uDueTime << "\t" << pTask->GetClass()->GetName() << "\r\n";
        } else {
          out << "\t" << e.m_uDueTime << "\t"
              << "Task Gone"
              << "\r\n";
        }
      }
    }
  }
  out << "Logging of scheduled tasks complete.\n";
}
